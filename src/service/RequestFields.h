#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>

#include <optional>

// Puts a field of a request value into its body only when the field is present.
template<typename T>
void insertPresent(QJsonObject &body, const char *key, const std::optional<T> &value)
{
    if (value)
        body.insert(QLatin1String(key), QJsonValue(*value));
}
