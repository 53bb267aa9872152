#include "MacScrollableRemarkField.h"

#include "KelvraFonts.h"
#include "KitText.h"

#include <QEvent>
#include <QFocusEvent>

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
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    // The platform's label colour: black at 0.85.
    p.setColor(QPalette::Text, QColor::fromRgbF(0, 0, 0, 0.85f));
    setPalette(p);
    setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "任务备注")));
    connect(this, &QPlainTextEdit::textChanged, this, &MacScrollableRemarkField::editorChanged);
    applyEditability();
    setText(text);
}

void MacScrollableRemarkField::setText(const QString &text)
{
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
    const bool writable = m_editable && isEnabled();
    setReadOnly(!writable);
    setTextInteractionFlags(writable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void MacScrollableRemarkField::editorChanged()
{
    const QString current = toPlainText();
    if (current == m_text)
        return;
    m_text = current;
    emit textEdited(current);
}

void MacScrollableRemarkField::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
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
    if (event->reason() != Qt::PopupFocusReason)
        emit focusChanged(false);
}
