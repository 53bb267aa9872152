#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The file patterns the picker lists: the picture types that can be read here, in either
// letter case.
QStringList avatarFilePatterns();

// Asks for one picture file ("选择头像"); empty when the person cancels.
QString pickAvatarFile(QWidget *parent);
