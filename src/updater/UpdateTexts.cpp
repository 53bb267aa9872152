/*
 * Hands out the updater's messages as fixed Chinese strings. QT_TRANSLATE_NOOP only marks a
 * literal for the translation tools and yields it unchanged, so no translation is looked up here.
 * Two of the texts carry a %1 that the caller has to fill in, and the failure descriptions at the
 * end are worded to go into one of them.
 */
#include "UpdateTexts.h"

namespace UpdateTexts {

QString feedTooLarge()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更新信息太大，请稍后重试"));
}

QString feedSignatureInvalid()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更新信息校验失败，请稍后重试"));
}

QString releaseVersionInvalid()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更新版本信息无效，请稍后重试"));
}

QString releaseFileInvalid()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更新文件信息无效，请稍后重试"));
}

QString feedUnreadable()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "暂时无法读取更新，请稍后重试"));
}

QString checkFailed()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "检查更新失败，请检查网络后重试"));
}

QString upToDate()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "当前已是最新版本"));
}

// Returned with %1 still in place; the caller puts in the release number.
QString systemTooOld()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "新版需要 Debian %1 或更高版本"));
}

QString releaseChanged()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更新信息已变化，请重新检查更新"));
}

QString nothingToInstall()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "暂时没有可安装的更新，请重新检查"));
}

// %1 takes a whole sentence with its own full stop, because another sentence follows it. With
// downloadFailed() the result reads 更新未完成：无法下载更新文件。 当前版本仍可继续使用。
QString installFailed()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更新未完成：%1 当前版本仍可继续使用。"));
}

QString installStopped()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更新已停止，当前版本仍可使用"));
}

QString installCancelled()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更新已取消，可稍后重试"));
}

QString cannotUpdateThisCopy()
{
    return QStringLiteral(
        QT_TRANSLATE_NOOP("Kelvra", "此安装不能自行更新，请通过安装它的方式更新"));
}

// This text and the four after it end in a full stop, since installFailed() goes on after them. A
// new description needs one too.
QString downloadFailed()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无法下载更新文件。"));
}

QString downloadMismatch()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "下载的更新文件与更新信息不符。"));
}

QString archiveRefused()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更新文件无法安装。"));
}

QString installTreeUnwritable()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无法写入安装目录。"));
}

QString relaunchFailed()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无法打开新版本。"));
}

} // namespace UpdateTexts
