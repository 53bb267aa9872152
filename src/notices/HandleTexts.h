#pragma once

#include <QString>

// The handle centre keeps its hints as text keys; the widgets translate them where they show them.
namespace HandleTexts {

inline const char *const changedTask = QT_TRANSLATE_NOOP("Kelvra", "任务已变化，请关闭后重新查看");
inline const char *const changedRights
    = QT_TRANSLATE_NOOP("Kelvra", "任务或权限已变化，请关闭后重新查看");

inline QString key(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace HandleTexts
