#pragma once

#include <QList>

class QWidget;

// The Tab order of controls made after the widgets around them: Qt puts a new widget at the end
// of its window's focus chain, wherever it stands on the screen.
namespace FocusChain {

// Whether Tab stops at `widget` by its focus policy.
bool takesTab(const QWidget *widget);

// Puts those of `stops` that Tab stops at, each followed by the stops inside it, into the focus
// chain in their order, where `holder` stands in it: right after the last stop before `holder`
// that is not one of its own.
void placeRun(QWidget *holder, const QList<QWidget *> &stops);

} // namespace FocusChain
