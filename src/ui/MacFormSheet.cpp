/*
 * Stacks a title row, optional content and a stretch, and turns the close button and the Escape
 * key into one closeRequested() signal. The sheet does not close itself; that is left to whoever
 * listens. The title is stored as a key, from which retranslate() derives the label and the close
 * button's accessible name.
 */
#include "MacFormSheet.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "SheetCircleButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

MacFormSheet::MacFormSheet(const QString &title, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_titleKey(title)
    , m_titleLabel(new QLabel(this))
    , m_close(new SheetCircleButton(QStringLiteral("xmark"), QString(), this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(40, 40, 40, 40);
    m_layout->setSpacing(24);
    auto *row = new QHBoxLayout;
    QLabel *titleLabel = m_titleLabel;
    // Plain text, so that a title with angle brackets is not read as rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(KelvraFonts::system(20, QFont::DemiBold));
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::inkColor());
    titleLabel->setPalette(palette);
    row->addWidget(titleLabel);
    row->addStretch(1);
    m_close->setObjectName(QStringLiteral("formSheetClose"));
    connect(m_close, &QAbstractButton::clicked, this, &MacFormSheet::closeRequested);
    row->addWidget(m_close);
    m_layout->addLayout(row);
    if (content)
        m_layout->addWidget(content);
    // Takes up the spare height below the content. A widget appended later through contentLayout()
    // lands beneath this stretch.
    m_layout->addStretch(1);
    retranslate();
}

void MacFormSheet::setTitle(const QString &titleKey)
{
    if (m_titleKey == titleKey)
        return;
    m_titleKey = titleKey;
    retranslate();
}

void MacFormSheet::retranslate()
{
    m_titleLabel->setText(kitText(m_titleKey));
    // "关闭" directly followed by the title, as the design asks.
    m_close->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭")) + kitText(m_titleKey));
}

void MacFormSheet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MacFormSheet::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    // This stops only the button; Escape is held back separately by the m_busy test in
    // keyPressEvent().
    m_close->setEnabled(!busy);
}

void MacFormSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (!m_busy)
            emit closeRequested();
        // Accepted even while busy, so the key does not travel on to a parent that might act on
        // it.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
