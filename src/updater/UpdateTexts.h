#pragma once

#include <QString>

// The updater's user texts. The update sheet shows them as written, in every language.
namespace UpdateTexts {

QString feedTooLarge();
QString feedSignatureInvalid();
QString releaseVersionInvalid();
QString releaseFileInvalid();
QString feedUnreadable();
QString checkFailed();
QString upToDate();
// Placeholder %1: the lowest Debian release of the newer build.
QString systemTooOld();
QString releaseChanged();
QString nothingToInstall();
// Placeholder %1: the layer's own description of the failure.
QString installFailed();
QString installStopped();
QString installCancelled();
QString cannotUpdateThisCopy();

// Descriptions of the install layer's failures, shown inside installFailed().
QString downloadFailed();
QString downloadMismatch();
QString archiveRefused();
QString installTreeUnwritable();
QString relaunchFailed();

} // namespace UpdateTexts
