#pragma once

#include <QPlainTextEdit>

// The multi-line remark editor: plain text that wraps at the view's width and scrolls
// vertically, bound to a text that it writes back on every change made in it.
class MacScrollableRemarkField : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MacScrollableRemarkField(const QString &text = QString(), bool editable = true,
                                      QWidget *parent = nullptr);

    // The bound text.
    QString text() const { return m_text; }
    // Replaces the editor's text only when it differs, so an equal text keeps the caret.
    void setText(const QString &text);

    // Changes are allowed while editable and enabled; the text stays selectable either way.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);

signals:
    // The text typed into the editor, on every change.
    void textEdited(const QString &text);
    // True when focus enters the editor, false when it leaves.
    void focusChanged(bool focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void applyEditability();
    void editorChanged();

    // A disabled widget gets no input from Qt, so selecting is handled here while disabled.
    bool selectWhileDisabled(QEvent *event);
    void copySelection() const;

    QString m_text;
    bool m_editable;
    bool m_dragSelecting = false;
};
