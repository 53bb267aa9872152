/*
 * Builds one form row from a title, a line edit and a clear button, and reports what the person
 * does in it through signals. Typed text passes through onEdited, which may filter it before
 * textEdited goes out. Text set by code skips that path and only updates the clear button, so an
 * owner can write a value back without causing another edit signal.
 */
#include "AuthTextRow.h"

#include "LanguageFollower.h"

#include "AuthInputRules.h"
#include "FieldColors.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "LineFieldStart.h"
#include "Palette.h"
#include "PlainLabel.h"
#include "PlainSymbolButton.h"

#include "OneLineText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>

AuthTextRow::AuthTextRow(const QString &titleKey, const QString &placeholderKey, AuthField field,
                         Options options, QWidget *parent)
    : QWidget(parent)
    , m_field(field)
    , m_options(options)
    , m_title(new PlainLabel(kitText(titleKey), 13, QFont::Medium,
                             Palette::withOpacity(Palette::inkColor(), 0.46), this))
    , m_edit(new QLineEdit(this))
    , m_clear(new PlainSymbolButton(QStringLiteral("xmark"), 11, QSize(22, 22), this))
{
    setMinimumHeight(48);
    OneLineText::apply(m_edit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_title->setFixedWidth(64);
    m_title->setWordWrap(true);
    // Room for two wrapped lines in the 64-point column, with 2 points to spare.
    m_title->setMaximumHeight(m_title->fontMetrics().lineSpacing() * 2 + 2);

    m_edit->setFrame(false);
    m_edit->setFont(KelvraFonts::system(15));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setAccessibleName(kitText(titleKey));
    FieldColors::apply(m_edit, Palette::inkColor(), Palette::withOpacity(Palette::inkColor(), 0.3));
    m_edit->setPlaceholderText(kitText(placeholderKey));
    Qt::InputMethodHints hints = Qt::ImhNone;
    // The first match wins: a secure row gets the password hints even if it is also marked as
    // e-mail.
    if (options.secure) {
        m_edit->setEchoMode(QLineEdit::Password);
        hints |= Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText;
    } else if (options.isEmail) {
        hints |= Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText;
    } else if (field == AuthField::Code) {
        hints |= Qt::ImhDigitsOnly;
    } else if (field == AuthField::Phone) {
        hints |= Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText;
    }
    m_edit->setInputMethodHints(hints);
    m_edit->installEventFilter(this);
    LineFieldStart::keep(m_edit);
    // textEdited fires for the person's edits alone, textChanged also for setText and clear, so
    // the clear button follows both.
    connect(m_edit, &QLineEdit::textEdited, this, &AuthTextRow::onEdited);
    connect(m_edit, &QLineEdit::textChanged, this, &AuthTextRow::refreshClear);
    connect(m_edit, &QLineEdit::returnPressed, this, &AuthTextRow::submitted);

    m_clear->setSymbolColor(Palette::withOpacity(Palette::inkColor(), 0.46));
    m_clear->setAccessibleName(
        kitText(QT_TRANSLATE_NOOP("Kelvra", "清除%1")).arg(kitText(titleKey)));
    // Clicking the button leaves the focus, and so the typing, in the field.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setCursor(Qt::PointingHandCursor);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_edit->clear();
        // QLineEdit::clear does not emit textEdited, so the row reports the emptied text itself.
        emit textEdited(QString());
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_title, 0, Qt::AlignVCenter | Qt::AlignLeft);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_clear, 0, Qt::AlignVCenter);
    // No textChanged has come yet, so the empty row hides its button here.
    refreshClear();
    m_placeholderKey = placeholderKey;
    // The title key is fixed and captured by value; the placeholder key is read from the member
    // because setPlaceholderKey can replace it.
    LanguageFollower::follow(this, [this, titleKey] {
        m_title->setText(kitText(titleKey));
        m_edit->setAccessibleName(kitText(titleKey));
        m_edit->setPlaceholderText(kitText(m_placeholderKey));
        m_clear->setAccessibleName(
            kitText(QT_TRANSLATE_NOOP("Kelvra", "清除%1")).arg(kitText(titleKey)));
    });
}

QString AuthTextRow::text() const
{
    return m_edit->text();
}

void AuthTextRow::setText(const QString &text)
{
    // QLineEdit::setText moves the cursor to the end and clears the undo history, so writing the
    // same text back must do nothing.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void AuthTextRow::focusField()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

void AuthTextRow::setPlaceholderKey(const QString &placeholderKey)
{
    m_placeholderKey = placeholderKey;
    m_edit->setPlaceholderText(kitText(placeholderKey));
}

void AuthTextRow::onEdited(const QString &text)
{
    QString kept = text;
    if (m_options.secure && m_options.filtersPassword)
        kept = AuthInputRules::filteredPasswordInput(text);
    if (kept != text) {
        // Read before setText moves the cursor, then moved back by the number of characters
        // dropped: pasting "ab cd" leaves the cursor at 5, and "abcd" puts it at 4. The setText
        // below does not emit textEdited, so this slot is not entered again.
        const int cursor = m_edit->cursorPosition() - int(text.size() - kept.size());
        m_edit->setText(kept);
        m_edit->setCursorPosition(qMax(0, cursor));
    }
    emit textEdited(kept);
}

void AuthTextRow::refreshClear()
{
    // The layout gives a hidden button's space to the edit.
    m_clear->setVisible(!m_edit->text().isEmpty());
}

bool AuthTextRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn)
        emit focusEntered(m_field);
    // The event is only observed; the edit still receives it and takes the focus as usual.
    return QWidget::eventFilter(watched, event);
}
