#pragma once

#include <QString>

// One line of a project's collections as the projects pages show it.
struct CycleReceiptRow
{
    QString id;
    QString title;
    QString detail;
    qint64 amount = 0;
    bool isCollected = false;

    bool operator==(const CycleReceiptRow &other) const = default;
};
