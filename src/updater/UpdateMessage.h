#pragma once

#include <QString>
#include <QStringList>

// The updater's one-line outcome: a key of the interface language with the values of its
// placeholders (themselves keys where they are texts of ours).
struct UpdateMessage
{
    QString key;
    QStringList arguments {};

    bool isEmpty() const { return key.isEmpty(); }
    bool operator==(const UpdateMessage &) const = default;
};
