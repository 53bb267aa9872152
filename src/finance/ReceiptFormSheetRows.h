#pragma once

#include <QList>
#include <QString>

class QLabel;
class QWidget;
class TaskSurfaceCard;

// The record sheet's rows, shared by the sheet and its sections.
namespace ReceiptSheetRows {

constexpr int rowHeight = 52;

QLabel *rowTitle(const QString &key, QWidget *parent, double opacity = 0.46);
// Rows one under the other with a divider between each two.
void addRows(TaskSurfaceCard *card, const QList<QWidget *> &rows);

} // namespace ReceiptSheetRows
