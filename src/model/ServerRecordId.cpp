#include "ServerRecordId.h"

#include <QString>
#include <QStringView>

bool isServerRecordId(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String("rec")))
        return false;
    qsizetype scalars = 0;
    for (char32_t c : QStringView(trimmed).toUcs4()) {
        if (!QChar::isLetterOrNumber(c) && !QChar::isMark(c))
            return false;
        ++scalars;
    }
    return scalars > 7;
}
