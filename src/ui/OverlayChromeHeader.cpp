#include "OverlayChromeHeader.h"

#include "LanguageFollower.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "SheetCircleButton.h"

#include <QHBoxLayout>
#include <QLabel>

OverlayChromeHeader::OverlayChromeHeader(const QString &title, const QString &closeLabel,
                                         bool showsClose, QWidget *accessory, QWidget *parent)
    : QWidget(parent)
    , m_titleText(kitText(title))
    , m_title(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 16);
    layout->setSpacing(8);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(KelvraFonts::system(22, QFont::DemiBold));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Palette::inkColor());
    m_title->setPalette(palette);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setMinimumWidth(40);
    LanguageFollower::follow(m_title, [this, title] {
        m_titleText = kitText(title);
        m_title->setText(m_titleText);
    });
    layout->addWidget(m_title, 1);
    if (accessory)
        layout->addWidget(accessory);
    layout->addSpacing(8);
    if (showsClose) {
        m_close = new SheetCircleButton(QStringLiteral("xmark"), closeLabel, this);
        connect(m_close, &QAbstractButton::clicked, this, &OverlayChromeHeader::closeRequested);
        layout->addWidget(m_close);
    }
}

void OverlayChromeHeader::setCloseDisabled(bool disabled)
{
    if (m_close)
        m_close->setEnabled(!disabled);
}

void OverlayChromeHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elide();
}

void OverlayChromeHeader::elide()
{
    const QFontMetrics m(m_title->font());
    m_title->setText(m.elidedText(m_titleText, Qt::ElideRight, m_title->width()));
}
