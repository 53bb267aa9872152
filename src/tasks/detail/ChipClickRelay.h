#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Clicks on a plain widget (a chip) run an action while the widget is enabled.
class ChipClickRelay : public QObject
{
public:
    ChipClickRelay(QWidget *widget, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_action;
};
