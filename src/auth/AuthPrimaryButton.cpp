#include "AuthPrimaryButton.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "ProgressSpinner.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

AuthPrimaryButton::AuthPrimaryButton(const QString &titleKey, QWidget *parent)
    : KitButton(0.97, Motion::pressEaseOut(), parent)
    , m_spinner(new ProgressSpinner(ProgressSpinner::ControlSize::Small, this))
{
    m_spinner->setTint(Qt::white);
    m_spinner->hide();
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setTitleKey(titleKey);
}

void AuthPrimaryButton::setTitleKey(const QString &titleKey)
{
    const QString title = kitText(titleKey);
    if (title == m_title)
        return;
    m_title = title;
    setText(title);
    setAccessibleName(title);
    placeSpinner();
    update();
}

void AuthPrimaryButton::setWorking(bool working)
{
    if (working == m_working)
        return;
    m_working = working;
    m_spinner->setVisible(working);
    placeSpinner();
    update();
}

QSize AuthPrimaryButton::sizeHint() const
{
    return {300, 52};
}

QSize AuthPrimaryButton::minimumSizeHint() const
{
    return {120, 52};
}

void AuthPrimaryButton::resizeEvent(QResizeEvent *event)
{
    KitButton::resizeEvent(event);
    placeSpinner();
}

void AuthPrimaryButton::placeSpinner()
{
    const QFontMetricsF metrics(KelvraFonts::system(17, QFont::DemiBold));
    const double textWidth = metrics.horizontalAdvance(m_title);
    const int d = m_spinner->diameter();
    const double total = textWidth + d + 8;
    const double left = (width() - total) / 2;
    m_spinner->setGeometry(qRound(left), (height() - d) / 2, d, d);
}

void AuthPrimaryButton::paintButton(QPainter &painter)
{
    const QRectF box = QRectF(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    QColor fill = Palette::inkFillColor();
    if (m_working)
        fill = Palette::withOpacity(fill, 0.28);
    painter.fillPath(capsule, fill);
    painter.setPen(Qt::white);
    painter.setFont(KelvraFonts::system(17, QFont::DemiBold));
    QRectF textBox = box;
    if (m_working) {
        const double shift = (m_spinner->diameter() + 8) / 2.0;
        textBox.translate(shift, 0);
    }
    painter.drawText(textBox, Qt::AlignCenter, m_title);
}
