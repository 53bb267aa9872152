#pragma once

#include <QWidget>

class MacActionBar;
class MacFormActionButton;
class PlainTextButton;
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

    QLabel *hintLine() const;
    MacFormActionButton *primaryButton() const;
    PlainTextButton *recordButton() const;
    ProgressSpinner *spinner() const;
    TaskRecordPublicationAlert *alert() const { return m_alert; }

    void render();

private:
    void renderAlert();

    TaskDetailModel *m_model;
    MacActionBar *m_bar;
    TaskRecordPublicationAlert *m_alert = nullptr;
};
