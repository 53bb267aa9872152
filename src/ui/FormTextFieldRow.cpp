/*
 * Builds one row from a caption label and a frameless line edit, and passes what the user types on
 * as the row's own signal. The translated texts are set inside a callback that holds the two keys,
 * not the words, so each run looks them up afresh.
 */
#include "FormTextFieldRow.h"

#include "LanguageFollower.h"

#include "FieldColors.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "LineFieldStart.h"
#include "Palette.h"

#include "OneLineText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

FormTextFieldRow::FormTextFieldRow(const QString &label, const QString &prompt, QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel(kitText(label), this))
    , m_field(new QLineEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    setMinimumHeight(52);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(KelvraFonts::system(13, QFont::Medium));
    FieldColors::applyRole(m_caption, QPalette::WindowText,
                           Palette::withOpacity(Palette::inkColor(), 0.46));
    m_caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_field->setFrame(false);
    OneLineText::apply(m_field);
    m_field->setFont(KelvraFonts::system(13, QFont::Medium));
    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The keys are captured by copy because the constructor's references may no longer be valid
    // when the callback runs later.
    LanguageFollower::follow(this, [this, label, prompt] {
        m_caption->setText(kitText(label));
        m_field->setPlaceholderText(kitText(prompt));
        m_field->setAccessibleName(kitText(label));
    });
    FieldColors::apply(m_field, Palette::inkColor());
    m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    LineFieldStart::keep(m_field);
    layout->addWidget(m_caption, 0, Qt::AlignVCenter);
    layout->addWidget(m_field, 1, Qt::AlignVCenter);
    // QLineEdit emits textEdited for user edits but not for its own setText, so a value set by
    // code is not reported as an edit.
    connect(m_field, &QLineEdit::textEdited, this, &FormTextFieldRow::textEdited);
}

QString FormTextFieldRow::text() const
{
    return m_field->text();
}

void FormTextFieldRow::setText(const QString &text)
{
    // QLineEdit::setText moves the caret to the end and clears the selection and undo history, so
    // an equal text is not set again.
    if (m_field->text() != text)
        m_field->setText(text);
}
