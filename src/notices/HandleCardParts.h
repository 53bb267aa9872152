#pragma once

class QColor;
class QPushButton;
class QString;
class QWidget;
class TaskSurfaceCard;

// Small pieces the handle card's header, details and dispatch form are built from.
namespace HandleCardParts {

QColor ink(double opacity);
TaskSurfaceCard *surfaceCard(double spacing);
// The labelled box of the title, caption and script-link rows.
QWidget *fieldBox(const QString &labelKey, QWidget *content);
QPushButton *flatButton(QWidget *parent = nullptr);

} // namespace HandleCardParts
