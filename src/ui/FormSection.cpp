/*
 * Stacks an optional caption above a card that takes the content.
 */
#include "FormSection.h"

#include "LanguageFollower.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "TaskSurfaceCard.h"

#include <QLabel>
#include <QVBoxLayout>

FormSection::FormSection(const QString &title, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_card(new TaskSurfaceCard(0, 8, 16, 28))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    if (!title.isEmpty()) {
        m_caption = new QLabel(this);
        // The title is a key, captured so that it can be looked up again when the language
        // changes.
        LanguageFollower::follow(
            m_caption, [caption = m_caption, title] { caption->setText(kitText(title)); });
        // Keeps Qt from reading a title that looks like markup as rich text.
        m_caption->setTextFormat(Qt::PlainText);
        m_caption->setFont(KelvraFonts::system(13, QFont::Normal));
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), 0.46));
        m_caption->setPalette(palette);
        layout->addWidget(m_caption);
    }
    // The card was made without a parent; adding it to the layout makes it this section's child.
    layout->addWidget(m_card);
    if (content)
        m_card->addContent(content);
}
