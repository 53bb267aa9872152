/*
 * Keeps an editor and its bound text equal in both directions: setText() writes into the editor
 * quietly, and editorChanged() writes typed text back and reports it. Whether the editor is
 * writable is derived from two inputs, the caller's flag and the widget's enabled state, and is
 * worked out again when either changes. While the widget is disabled, a filter on the viewport
 * takes over mouse selection and the copy menu.
 */
#include "MacScrollableRemarkField.h"

#include "LanguageFollower.h"

#include "FieldColors.h"
#include "KelvraFonts.h"
#include "KitText.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

MacScrollableRemarkField::MacScrollableRemarkField(const QString &text, bool editable,
                                                   QWidget *parent)
    : QPlainTextEdit(parent)
    , m_editable(editable)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(true);
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setFont(KelvraFonts::system(13));
    document()->setDefaultTextOption(QTextOption(Qt::AlignLeft));
    document()->setDocumentMargin(8);
    // The platform's label colour: black at 0.85.
    FieldColors::apply(this, QColor::fromRgbF(0, 0, 0, 0.85f));
    LanguageFollower::follow(
        this, [this] { setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "任务备注"))); });
    connect(this, &QPlainTextEdit::textChanged, this, &MacScrollableRemarkField::editorChanged);
    // Event filters run before QWidget::event(), which drops mouse input for a disabled widget, so
    // the filter still sees it.
    viewport()->installEventFilter(this);
    applyEditability();
    setText(text);
}

void MacScrollableRemarkField::setText(const QString &text)
{
    // Set before the editor's text, so the textChanged that follows finds both equal and
    // textEdited() isn't emitted for the caller's own text.
    m_text = text;
    if (toPlainText() != text)
        setPlainText(text);
}

void MacScrollableRemarkField::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    applyEditability();
}

void MacScrollableRemarkField::applyEditability()
{
    // m_editable keeps the caller's wish apart from the enabled state: an editable field that is
    // disabled turns read-only and is writable again once enabled.
    const bool writable = m_editable && isEnabled();
    setReadOnly(!writable);
    // Must follow setReadOnly(), which sets interaction flags of its own; this keeps keyboard
    // selection in the read-only state.
    setTextInteractionFlags(writable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void MacScrollableRemarkField::editorChanged()
{
    const QString current = toPlainText();
    // Stops the echo of setText() and also a textChanged that came from formatting and left the
    // text as it was.
    if (current == m_text)
        return;
    // Stored before the signal, so a listener that passes the same text back to setText() doesn't
    // disturb the caret.
    m_text = current;
    emit textEdited(current);
}

bool MacScrollableRemarkField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && !isEnabled() && selectWhileDisabled(event))
        return true;
    return QPlainTextEdit::eventFilter(watched, event);
}

bool MacScrollableRemarkField::selectWhileDisabled(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        QTextCursor cursor = cursorForPosition(mouse->position().toPoint());
        if (mouse->modifiers() & Qt::ShiftModifier) {
            // Shift extends the selection from its old anchor: with the anchor at 3, a click at 10
            // selects 3 to 10.
            cursor.setPosition(textCursor().anchor());
            cursor.setPosition(cursorForPosition(mouse->position().toPoint()).position(),
                               QTextCursor::KeepAnchor);
        }
        setTextCursor(cursor);
        m_dragSelecting = true;
        return true;
    }
    case QEvent::MouseMove: {
        // Only a drag begun by a left press here may move the selection.
        if (!m_dragSelecting)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        QTextCursor cursor = textCursor();
        cursor.setPosition(cursorForPosition(mouse->position().toPoint()).position(),
                           QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragSelecting)
            return false;
        m_dragSelecting = false;
        return true;
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        QTextCursor cursor = cursorForPosition(mouse->position().toPoint());
        // A double click arrives in place of the second press and doesn't start a drag, so moving
        // the mouse before the release keeps the word selected.
        cursor.select(QTextCursor::WordUnderCursor);
        setTextCursor(cursor);
        return true;
    }
    case QEvent::ContextMenu: {
        auto *request = static_cast<QContextMenuEvent *>(event);
        QMenu menu;
        QAction *copy = menu.addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "复制")));
        copy->setEnabled(textCursor().hasSelection());
        // exec() blocks until the menu closes and returns null when it is dismissed, which matches
        // no action.
        if (menu.exec(request->globalPos()) == copy)
            copySelection();
        return true;
    }
    default:
        return false;
    }
}

void MacScrollableRemarkField::copySelection() const
{
    QString selected = textCursor().selectedText();
    // QTextCursor separates paragraphs with U+2029, which other programs may not show as a line
    // break.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QGuiApplication::clipboard()->setText(selected);
}

void MacScrollableRemarkField::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // Qt also sends this when a parent is enabled or disabled.
    if (event->type() == QEvent::EnabledChange)
        applyEditability();
}

void MacScrollableRemarkField::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    // A context menu taking focus for a moment neither ends nor begins an edit.
    if (event->reason() != Qt::PopupFocusReason)
        emit focusChanged(true);
}

void MacScrollableRemarkField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Leaves out the same reason as focusInEvent(), so the true and false signals stay paired.
    if (event->reason() != Qt::PopupFocusReason)
        emit focusChanged(false);
}
