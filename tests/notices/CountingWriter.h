#pragma once

#include "NoticeMemory.h"
#include "NoticeSettingsFile.h"

#include <QList>
#include <QVariantMap>

// Counts a notice memory's writes and passes them on to the notice settings file.
struct CountingWriter
{
    QList<QVariantMap> writes;

    NoticeMemory::Writer writer()
    {
        return [this](const QVariantMap &values) {
            writes << values;
            NoticeSettingsFile::write(values);
        };
    }
};
