#pragma once

#include <QPlainTextEdit>

// A one-paragraph text field that wraps at its width and grows with its text from one line up
// to a number of lines, then scrolls. Return ends no line; it is left to the form around it.
class GrowingTextField : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit GrowingTextField(int maxLines = 2, QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    // Replaces the text only when it differs, so an equal text keeps the caret.
    void setText(const QString &text);
    // The lines the text takes at the current width, at least one.
    int lineCount() const;
    int maxLines() const { return m_maxLines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Every change typed or pasted into the field, not those made through setText.
    void textEdited(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int heightFor(int lines) const;
    void fitHeight();

    int m_maxLines;
    bool m_settingText = false;
};
