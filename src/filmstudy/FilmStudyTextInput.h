#pragma once

#include <QPlainTextEdit>

// The form's multi-line plain-text input. Qt keeps input-method pre-edit text out of the
// document, so the bound text never holds half-composed input; the binding is written after
// each change and when a composition ends, and is not read back while one is open. Its height
// follows the text between two bounds, optionally with short text centred.
class FilmStudyTextInput : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int fontSize = 15;
    // Used while the input has no width of its own yet.
    static constexpr int defaultWidth = 320;

    explicit FilmStudyTextInput(QWidget *parent = nullptr);

    void setBounds(int minimumHeight, int maximumHeight, bool verticallyCentered);
    // The bound text from the form; ignored while a composition is open.
    void setBoundText(const QString &text);
    // Editable, or only selectable.
    void setEditable(bool editable);
    bool isComposing() const { return !m_preedit.isEmpty(); }
    // Commits an open composition, keeping the composed text, then writes the binding.
    void finishComposition();
    // The height for a width: max(minimum, min(natural, maximum)).
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The bound text changed by the member.
    void textEdited(const QString &text);

public:
    // Paste and drop take plain text only.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int naturalHeight(int width) const;
    void syncText();
    void fitHeight();

    QString m_bound;
    QString m_preedit;
    int m_minimumHeight = 24;
    int m_maximumHeight = 200;
    bool m_centred = false;
    bool m_applying = false;
};
