#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>

// One downloadable file of a release as the feed describes it.
struct MacUpdateFile
{
    QUrl url;
    QString sha256;
    qint64 bytes = 0;

    bool operator==(const MacUpdateFile &) const = default;
};
