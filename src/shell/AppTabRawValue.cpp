#include "AppTabRawValue.h"

#include <QCoreApplication>

QString AppTabRawValue::of(AppTab tab)
{
    switch (tab) {
    case AppTab::Home:
        return QStringLiteral("home");
    case AppTab::Tasks:
        return QStringLiteral("tasks");
    case AppTab::Notice:
        return QStringLiteral("notice");
    case AppTab::Projects:
        return QStringLiteral("projects");
    case AppTab::FilmStudies:
        return QStringLiteral("filmStudies");
    case AppTab::Finance:
        return QStringLiteral("finance");
    case AppTab::Profile:
        return QStringLiteral("profile");
    }
    return QString();
}

std::optional<AppTab> AppTabRawValue::from(const QString &raw)
{
    for (AppTab tab : allAppTabs()) {
        if (of(tab) == raw)
            return tab;
    }
    return std::nullopt;
}

QString AppTabRawValue::titleKey(AppTab tab)
{
    switch (tab) {
    case AppTab::Home:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "首页"));
    case AppTab::Tasks:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务"));
    case AppTab::Notice:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "处理中心"));
    case AppTab::Projects:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目"));
    case AppTab::FilmStudies:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "拉片"));
    case AppTab::Finance:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "财务"));
    case AppTab::Profile:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "我的"));
    }
    return QString();
}
