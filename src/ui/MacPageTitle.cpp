/*
 * Paints a page's title and keeps its text in step with the key and the language. Both the
 * language callback and outside callers go through setTitleKey(), which looks the key up, then
 * updates the accessible name and repaints. A transparent-to-layout child is stretched over the
 * whole band on each resize to take the window drag.
 */
#include "MacPageTitle.h"

#include "LanguageFollower.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "MacWindowMoveFill.h"
#include "Palette.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>

namespace {

QAccessibleInterface *titleAccessible(const QString &className, QObject *object)
{
    // Null for other classes lets Qt go on to other factories.
    if (className == QLatin1String("MacPageTitle") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Heading);
    return nullptr;
}

} // namespace

MacPageTitle::MacPageTitle(const QString &titleKey, QWidget *parent)
    : QWidget(parent)
    , m_moveFill(new MacWindowMoveFill(this))
{
    // A static initialiser runs once per process, so further titles don't install the factory
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(titleAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_moveFill->setObjectName(QStringLiteral("pageTitleMoveFill"));
    LanguageFollower::follow(this, [this, titleKey] {
        // Clearing the old text gets the new lookup past the equality test in setTitleKey(). The
        // constructor's key serves only until a key has been stored.
        m_title.clear();
        setTitleKey(m_titleKey.isNull() ? titleKey : m_titleKey);
    });
}

void MacPageTitle::setTitleKey(const QString &titleKey)
{
    // Stored before the early return: two keys may read the same in one language and differ in the
    // next.
    m_titleKey = titleKey;
    const QString title = kitText(titleKey);
    if (title == m_title)
        return;
    m_title = title;
    setAccessibleName(title);
    update();
}

QFont MacPageTitle::titleFont()
{
    return KelvraFonts::system(13, QFont::Medium);
}

QColor MacPageTitle::titleColor()
{
    return Palette::withOpacity(Palette::inkColor(), 0.48);
}

QSize MacPageTitle::sizeHint() const
{
    const QFontMetrics metrics(titleFont());
    return {metrics.horizontalAdvance(m_title), topPadding + metrics.height() + bottomPadding};
}

QSize MacPageTitle::minimumSizeHint() const
{
    // Zero width lets a narrow page shrink the band; paintEvent() then elides the title.
    return {0, sizeHint().height()};
}

void MacPageTitle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(titleFont());
    p.setPen(titleColor());
    const QRect band = rect().adjusted(0, topPadding, 0, -bottomPadding);
    const QFontMetrics metrics(titleFont());
    p.drawText(band, Qt::AlignCenter | Qt::TextSingleLine,
               metrics.elidedText(m_title, Qt::ElideRight, band.width()));
}

void MacPageTitle::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_moveFill->setGeometry(rect());
    m_moveFill->raise();
}
