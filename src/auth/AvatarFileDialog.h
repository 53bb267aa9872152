#pragma once

#include <QString>

class QWidget;

// Asks for one picture file ("选择头像"); empty when the person cancels.
QString pickAvatarFile(QWidget *parent);
