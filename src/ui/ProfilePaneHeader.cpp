#include "ProfilePaneHeader.h"

#include "Palette.h"
#include "PlainTextLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ProfilePaneHeader::ProfilePaneHeader(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_title(plainTextLabel(QString(), 17, QFont::DemiBold, Palette::inkColor(), this))
    , m_subtitle(plainTextLabel(QString(), 13, QFont::Normal,
                                Palette::withOpacity(Palette::inkColor(), 0.46), this))
    , m_trailing(new QHBoxLayout)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(28, 28, 12, 16);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    m_texts = texts;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts);
    row->addSpacing(8);
    row->addStretch(1);
    m_trailing->setSpacing(8);
    row->addLayout(m_trailing);
    setTitle(title);
    setSubtitle(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void ProfilePaneHeader::setTitle(const QString &title)
{
    if (m_title->text() != title)
        m_title->setText(title);
}

void ProfilePaneHeader::setSubtitle(const QString &subtitle)
{
    if (m_subtitle->text() != subtitle)
        m_subtitle->setText(subtitle);
    // No second line is reserved for an empty subtitle.
    m_subtitle->setVisible(!subtitle.isEmpty());
    // The hint must follow before the next layout pass.
    m_texts->invalidate();
    layout()->invalidate();
}

void ProfilePaneHeader::addTrailing(QWidget *widget)
{
    m_trailing->addWidget(widget);
    // Content that scrolls under the header stays beneath it.
    raise();
}

void ProfilePaneHeader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Above siblings added after it, such as the pane's list.
    raise();
}
