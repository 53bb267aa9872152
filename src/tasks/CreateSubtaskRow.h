#pragma once

#include "CreateSubtask.h"
#include "Motion.h"

#include <QWidget>

#include <optional>

class Clock;
class KelvraAvatar;
class KelvraLineField;
class PlainSymbolButton;
class PressScaleButton;
class QAbstractButton;
class QStackedWidget;
class SoftTimeCapsule;

// One row of the new-task sheet: the title field, the row's deadline chip while times are
// split, its person chip while people are split, and the delete button while there are two
// rows or more. Reports its edits; the sheet applies them to the form.
class CreateSubtaskRow : public QWidget
{
    Q_OBJECT
public:
    CreateSubtaskRow(const QUuid &id, const Clock &clock, QWidget *parent = nullptr);

    QUuid id() const { return m_id; }
    // The chips and the delete button that come or go fade along `curve` when there is one.
    void render(const CreateSubtask &row, qsizetype index, const QString &kindWord, bool splitTimes,
                bool splitWriters, bool deletable,
                const std::optional<Motion::Curve> &curve = std::nullopt);

    KelvraLineField *titleField() const { return m_title; }
    QAbstractButton *deadlineButton() const;
    QAbstractButton *personButton() const;
    QAbstractButton *deleteButton() const;

signals:
    void titleEdited(const QUuid &id, const QString &title);
    void deadlineRequested(const QUuid &id, QWidget *anchor);
    void personRequested(const QUuid &id, QWidget *anchor);
    void deleteRequested(const QUuid &id);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QUuid m_id;
    const Clock &m_clock;
    KelvraLineField *m_title;
    SoftTimeCapsule *m_dueCapsule;
    PressScaleButton *m_due;
    QAbstractButton *m_person;
    QStackedWidget *m_personFace;
    KelvraAvatar *m_avatar;
    PlainSymbolButton *m_delete;
};
