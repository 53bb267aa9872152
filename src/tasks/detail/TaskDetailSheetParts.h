#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

// Small pieces the task detail sheet's sections share.
namespace TaskDetailSheetParts {

QString text(const char *key);
// A red hint line, hidden until it has a text.
QLabel *hintLabel(QWidget *parent, const QString &objectName);
void showHint(QLabel *label, const std::optional<QString> &hint);

// Clicks on a plain widget (a chip) run an action while the widget is enabled.
class ClickRelay : public QObject
{
public:
    ClickRelay(QWidget *widget, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_action;
};

} // namespace TaskDetailSheetParts
