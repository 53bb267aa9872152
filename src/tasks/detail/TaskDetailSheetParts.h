#pragma once

#include <QString>

#include <optional>

class QLabel;
class QWidget;

// Small pieces the task detail sheet's sections share.
namespace TaskDetailSheetParts {

QString text(const char *key);
// A red hint line, hidden until it has a text.
QLabel *hintLabel(QWidget *parent, const QString &objectName);
void showHint(QLabel *label, const std::optional<QString> &hint);

} // namespace TaskDetailSheetParts
