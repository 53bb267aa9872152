#pragma once

#include <QString>

// An option of the multi-choice menu: reported by `id`; `title` is a key when localized.
struct KelvraChoiceItem
{
    QString id;
    QString title;
    bool localizesTitle = false;

    bool operator==(const KelvraChoiceItem &other) const = default;
};
