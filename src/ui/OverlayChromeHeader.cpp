#include "OverlayChromeHeader.h"

#include "LanguageFollower.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "SheetCircleButton.h"
#include "TailElidedLabel.h"

#include <QHBoxLayout>

OverlayChromeHeader::OverlayChromeHeader(const QString &title, const QString &closeLabel,
                                         bool showsClose, QWidget *accessory, QWidget *parent)
    : QWidget(parent)
    , m_titleKey(title)
    , m_title(new TailElidedLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 16);
    layout->setSpacing(8);
    m_title->setFont(KelvraFonts::system(22, QFont::DemiBold));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Palette::inkColor());
    m_title->setPalette(palette);
    m_title->setMinimumWidth(40);
    LanguageFollower::follow(m_title, [this] { m_title->setFullText(kitText(m_titleKey)); });
    // The title takes its own width (cut at its end when the row is short), so the accessory
    // stands right after it and the room left over goes to the space before the close button.
    layout->addWidget(m_title);
    if (accessory)
        layout->addWidget(accessory);
    layout->addItem(new QSpacerItem(8, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    if (showsClose) {
        m_close = new SheetCircleButton(QStringLiteral("xmark"), closeLabel, this);
        connect(m_close, &QAbstractButton::clicked, this, &OverlayChromeHeader::closeRequested);
        layout->addWidget(m_close);
    }
}

void OverlayChromeHeader::setTitle(const QString &title)
{
    m_titleKey = title;
    m_title->setFullText(kitText(title));
}

QLabel *OverlayChromeHeader::titleLabel() const
{
    return m_title;
}

void OverlayChromeHeader::setCloseDisabled(bool disabled)
{
    if (m_close)
        m_close->setEnabled(!disabled);
}
