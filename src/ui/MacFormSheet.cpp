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
    , m_close(new SheetCircleButton(QStringLiteral("xmark"), QString(), this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(40, 40, 40, 40);
    m_layout->setSpacing(24);
    auto *row = new QHBoxLayout;
    auto *titleLabel = new QLabel(kitText(title), this);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(KelvraFonts::system(20, QFont::DemiBold));
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::inkColor());
    titleLabel->setPalette(palette);
    row->addWidget(titleLabel);
    row->addStretch(1);
    // "关闭" directly followed by the title, as the design asks.
    m_close->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭")) + kitText(title));
    m_close->setObjectName(QStringLiteral("formSheetClose"));
    connect(m_close, &QAbstractButton::clicked, this, &MacFormSheet::closeRequested);
    row->addWidget(m_close);
    m_layout->addLayout(row);
    if (content)
        m_layout->addWidget(content);
    m_layout->addStretch(1);
}

void MacFormSheet::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    m_close->setEnabled(!busy);
}

void MacFormSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (!m_busy)
            emit closeRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
