#pragma once

#include <QString>

#include <optional>

class KelvraFeedback;
class QLabel;
class QWidget;

// Small pieces the task detail sheet's sections share.
namespace TaskDetailSheetParts {

QString text(const char *key);
// A red hint line, hidden until it has a text.
KelvraFeedback *hintLabel(QWidget *parent, const QString &objectName);
void showHint(KelvraFeedback *label, const std::optional<QString> &hint);

} // namespace TaskDetailSheetParts
