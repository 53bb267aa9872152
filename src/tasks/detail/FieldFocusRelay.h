#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Two-way focus binding of one field: reports the field's focus to the model and lets the
// model's value move the focus. Focus lost to a popover or another window is not reported,
// so a field keeps its place while a picker is open.
class FieldFocusRelay : public QObject
{
public:
    FieldFocusRelay(QWidget *field, std::function<void(bool)> focusChanged);

    // Gives the field the focus, or takes it away, when the model says so.
    static void apply(QWidget *field, bool focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(bool)> m_focusChanged;
};
