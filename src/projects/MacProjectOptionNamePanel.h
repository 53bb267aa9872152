#pragma once

#include <QWidget>

class FormTextFieldRow;
class KelvraFeedback;
class MacFormActionButton;
class OverlayChromeHeader;

// The panel that names an option value: its title, the name field, the failure line, and
// "取消" and "确认" ("保存中…" while the write runs). Writes nothing itself.
class MacProjectOptionNamePanel : public QWidget
{
    Q_OBJECT
public:
    explicit MacProjectOptionNamePanel(const QString &title, QWidget *parent = nullptr);

    void setName(const QString &name);
    void setBusy(bool busy);
    void setFeedback(const QString &feedback);
    FormTextFieldRow *nameRow() const { return m_name; }
    MacFormActionButton *confirmButton() const { return m_confirm; }

signals:
    void nameEdited(const QString &name);
    void cancelled();
    void confirmed();

private:
    void refreshConfirm();

    OverlayChromeHeader *m_header;
    FormTextFieldRow *m_name;
    KelvraFeedback *m_feedback;
    MacFormActionButton *m_cancel;
    MacFormActionButton *m_confirm;
    bool m_busy = false;
};
