#pragma once

#include "NoticeSettingsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

// Settings of this test process alone, so that what a test stores (the interface language) is
// read by no other suite that runs at the same time; the files go with `dropPrivateSettings`.
inline void usePrivateSettings(const char *suite)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests"));
    QCoreApplication::setApplicationName(QString::fromLatin1(suite) + QLatin1Char('-')
                                         + QString::number(QCoreApplication::applicationPid()));
}

inline void dropPrivateSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
    QFile::remove(settings.fileName());
    QFile::remove(NoticeSettingsFile::fileName());
}
