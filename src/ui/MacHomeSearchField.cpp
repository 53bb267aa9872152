/*
 * Sets up a frameless line edit and gives it its colours through applyLook(), which runs at
 * construction and again after syncText() and setSearchPlaceholder().
 */
#include "MacHomeSearchField.h"

#include "FieldColors.h"
#include "KelvraFonts.h"
#include "Palette.h"

#include <QKeyEvent>

MacHomeSearchField::MacHomeSearchField(const QString &text, const QString &placeholder,
                                       QWidget *parent)
    : QLineEdit(text, parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAutoFillBackground(false);
    setFont(searchFont());
    setPlaceholderText(placeholder);
    applyLook();
}

QColor MacHomeSearchField::searchPlaceholderColor()
{
    return Palette::withOpacity(Palette::inkColor(), 0.58);
}

QFont MacHomeSearchField::searchFont()
{
    return KelvraFonts::system(14, QFont::Medium);
}

void MacHomeSearchField::syncText(const QString &text)
{
    // setText() also clears the undo history, which an owner echoing back the typed text would
    // otherwise cost the user.
    if (this->text() != text)
        setText(text);
    applyLook();
}

void MacHomeSearchField::setSearchPlaceholder(const QString &placeholder)
{
    setPlaceholderText(placeholder);
    applyLook();
}

void MacHomeSearchField::applyLook()
{
    FieldColors::apply(this, Palette::inkColor(), searchPlaceholderColor());
}

void MacHomeSearchField::keyPressEvent(QKeyEvent *event)
{
    // Key_Enter is the keypad's key. The base class does not see either one, so QLineEdit's
    // returnPressed() is not emitted for them; listeners need submitted().
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Handled here: no line break and no default button of the window.
        event->accept();
        emit submitted();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
