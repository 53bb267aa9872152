#pragma once

#include <QWidget>

class MacFormActionButton;
class ProgressSpinner;
class QLabel;
class TaskDetailModel;
class TaskRecordPublicationAlert;

// The foot of the task detail overlay: the red hint line, "记录发布" where the task may be
// published directly, and the primary button, whose title says what a press does and which shows
// a spinner while a press or a stage operation runs.
class TaskActionBar : public QWidget
{
    Q_OBJECT
public:
    explicit TaskActionBar(TaskDetailModel *model, QWidget *parent = nullptr);

    QLabel *hintLine() const { return m_hint; }
    MacFormActionButton *primaryButton() const { return m_primary; }
    MacFormActionButton *recordButton() const { return m_record; }
    TaskRecordPublicationAlert *alert() const { return m_alert; }
    ProgressSpinner *spinner() const { return m_spinner; }

    void render();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeSpinner();
    void renderAlert();

    TaskDetailModel *m_model;
    QLabel *m_hint = nullptr;
    MacFormActionButton *m_record = nullptr;
    MacFormActionButton *m_primary = nullptr;
    TaskRecordPublicationAlert *m_alert = nullptr;
    ProgressSpinner *m_spinner = nullptr;
};
