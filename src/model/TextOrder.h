#pragma once

#include <QString>

// The order of texts where no locale collation applies: the canonically composed forms
// compared Unicode scalar by scalar (so characters above U+FFFF and above U+E000 order by their
// code points, unlike UTF-16 units), a proper prefix first.
namespace TextOrder {
bool scalarLess(const QString &a, const QString &b);
} // namespace TextOrder
