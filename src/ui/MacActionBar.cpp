#include "MacActionBar.h"

#include "KelvraFonts.h"
#include "MacFormActionButton.h"
#include "Palette.h"
#include "PlainTextButton.h"
#include "ProgressSpinner.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int primaryHeight = 52;
constexpr int secondaryHeight = 44;
constexpr int spinnerGap = 8;

} // namespace

MacActionBar::MacActionBar(const QString &secondaryTitle, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("actionBarHint"));
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setFont(KelvraFonts::system(12, QFont::DemiBold));
    QPalette palette = m_hint->palette();
    palette.setColor(QPalette::WindowText, Palette::dangerRed());
    m_hint->setPalette(palette);
    m_hint->hide();
    layout->addWidget(m_hint);

    m_secondary = new PlainTextButton(secondaryTitle, this);
    m_secondary->setTextColor(Palette::inkColor());
    m_secondary->setTextFont(KelvraFonts::system(15, QFont::Medium));
    m_secondary->setMinimumHeight(secondaryHeight);
    m_secondary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_secondary->hide();
    layout->addWidget(m_secondary);
    connect(m_secondary, &QAbstractButton::clicked, this, &MacActionBar::secondaryClicked);

    m_primary = new MacFormActionButton(QString(), true, false, primaryHeight, this);
    m_primary->setFont(KelvraFonts::system(17, QFont::DemiBold));
    m_primary->installEventFilter(this);
    layout->addWidget(m_primary);
    connect(m_primary, &QAbstractButton::clicked, this, &MacActionBar::primaryClicked);

    m_spinner = new ProgressSpinner(ProgressSpinner::ControlSize::Small, m_primary);
    m_spinner->setTint(Qt::white);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
}

void MacActionBar::setHint(const std::optional<QString> &hint)
{
    const QString text = hint.value_or(QString());
    if (m_hint->text() != text)
        m_hint->setText(text);
    m_hint->setVisible(hint.has_value());
}

void MacActionBar::setSecondary(bool shown, bool enabled)
{
    m_secondary->setVisible(shown);
    m_secondary->setEnabled(enabled);
}

void MacActionBar::setPrimary(const QString &title, bool enabled, bool busy)
{
    if (m_primary->text() != title) {
        m_primary->setText(title);
        m_primary->setAccessibleName(title);
    }
    m_primary->setEnabled(enabled);
    m_spinner->setVisible(busy);
    placeSpinner();
}

bool MacActionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_primary && event->type() == QEvent::Resize)
        placeSpinner();
    return QWidget::eventFilter(watched, event);
}

// 8 before the title, which the button keeps centred.
void MacActionBar::placeSpinner()
{
    const QSize size = m_spinner->sizeHint();
    const int textWidth = m_primary->fontMetrics().horizontalAdvance(m_primary->text());
    const int x = (m_primary->width() - textWidth) / 2 - spinnerGap - size.width();
    const int y = (m_primary->height() - size.height()) / 2;
    m_spinner->setGeometry(QRect(QPoint(x, y), size));
}
