#pragma once

#include "NoticeMemory.h"

#include <QList>
#include <QSettings>
#include <QVariantMap>

// Counts a notice memory's writes and passes them on to the settings file.
struct CountingWriter
{
    QList<QVariantMap> writes;

    NoticeMemory::Writer writer()
    {
        return [this](const QVariantMap &values) {
            writes << values;
            QSettings settings;
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                settings.setValue(it.key(), it.value());
        };
    }
};
