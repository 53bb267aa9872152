#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class DetailRowLabel;
class PersonNameChip;
class PlainSymbolButton;
class QLineEdit;
class QVBoxLayout;
class SoftTimeCapsule;
class TaskDetailModel;
struct TodayTask;

// The lines of one subtask in the task detail: done circle, title and delete; the person and
// deadline chips while people or times are split; caption and publish link in the publish
// stage. Renders the model's values and forwards input to it.
class TaskSubtaskRow : public QWidget
{
    Q_OBJECT
public:
    TaskSubtaskRow(TaskDetailModel &model, const QString &childId, QWidget *parent = nullptr);

    QString childId() const { return m_childId; }
    void render(int row, const TodayTask &child);

    QWidget *personAnchor() const;
    QWidget *deadlineAnchor() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static void setFieldText(QLineEdit *field, const QString &text);
    std::optional<TodayTask> child() const;

    TaskDetailModel &m_model;
    QString m_childId;
    int m_row = 0;
    PlainSymbolButton *m_circle;
    QLineEdit *m_title;
    PlainSymbolButton *m_delete;
    QWidget *m_assignment;
    PersonNameChip *m_person;
    SoftTimeCapsule *m_deadline;
    QWidget *m_captionLine;
    QLineEdit *m_caption;
    QWidget *m_linkLine;
    DetailRowLabel *m_linkLabel;
    QLineEdit *m_link;
};
