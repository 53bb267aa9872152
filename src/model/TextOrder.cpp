/*
 * Composing first makes a precomposed letter and its base letter with a combining accent tie:
 * neither is less.
 */
#include "TextOrder.h"

#include <QList>

#include <algorithm>

bool TextOrder::scalarLess(const QString &a, const QString &b)
{
    const QList<uint> x = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> y = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}
