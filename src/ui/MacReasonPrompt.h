#pragma once

#include <QWidget>

#include <optional>

class KelvraFeedback;
class MacFormActionButton;
class QLabel;
class QPlainTextEdit;

// A short form that asks for a written reason: a title, a multi-line field, the caller's message
// line and "取消" / confirm. The text, the message and the busy flag belong to the caller; the
// confirm button stays disabled while the trimmed reason is empty or longer than the limit.
class MacReasonPrompt : public QWidget
{
    Q_OBJECT
public:
    MacReasonPrompt(const QString &title, int maxLength, const QString &busyTitle,
                    QWidget *parent = nullptr);

    QString reason() const;
    // Replaces the field's text only when it differs, so typing keeps the caret.
    void setReason(const QString &reason);
    void setHint(const std::optional<QString> &hint);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    int maxLength() const { return m_maxLength; }

    // Trimmed, counted as the user sees characters, within 1 and the limit.
    static bool acceptsReason(const QString &reason, int maxLength);
    bool canConfirm() const;

signals:
    void reasonEdited(const QString &reason);
    void cancelled();
    void confirmed();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    void refresh();

    int m_maxLength;
    QString m_busyTitle;
    bool m_busy = false;
    QLabel *m_title;
    QPlainTextEdit *m_field;
    KelvraFeedback *m_hint;
    MacFormActionButton *m_cancel;
    MacFormActionButton *m_confirm;
};
