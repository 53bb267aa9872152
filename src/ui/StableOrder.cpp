/*
 * Orders rows by key: keys absent from the previous result come first, then the remembered ones in
 * their old order, and the result is remembered in turn.
 */
#include "StableOrder.h"

#include <QHash>
#include <QSet>

// After a and b were shown, the keys c, b, a, b give the positions 0, 2, 1, 3.
QList<qsizetype> StableOrder::arrange(const QStringList &keys)
{
    QHash<QString, QList<qsizetype>> positions;
    for (qsizetype i = 0; i < keys.size(); ++i)
        positions[keys.at(i)] << i;
    const QSet<QString> known(m_shown.cbegin(), m_shown.cend());
    QList<qsizetype> order;
    order.reserve(keys.size());
    QStringList shown;
    QSet<QString> placed;
    // New rows first, as the list gives them.
    for (const QString &key : keys) {
        if (known.contains(key) || placed.contains(key))
            continue;
        placed.insert(key);
        shown << key;
        // All rows of a repeated key are added at once.
        order << positions.value(key);
    }
    // Then the rows shown before, where they stood.
    for (const QString &key : std::as_const(m_shown)) {
        const auto found = positions.constFind(key);
        if (found == positions.cend() || placed.contains(key))
            continue;
        placed.insert(key);
        shown << key;
        order << *found;
    }
    m_shown = shown;
    return order;
}
