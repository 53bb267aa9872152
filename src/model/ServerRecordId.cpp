#include "ServerRecordId.h"
#include "TrimmedKey.h"

#include <QChar>
#include <QString>
#include <QStringView>

bool isServerRecordId(const QString &text)
{
    // Read in place: the check runs over every task of a refresh, and most texts are not ids.
    const QStringView trimmed = quickTrimmed(text);
    if (!trimmed.startsWith(QLatin1String("rec")))
        return false;
    qsizetype scalars = 0;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        char32_t c = trimmed.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < trimmed.size()
            && trimmed.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(trimmed.at(i), trimmed.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate is no character.
            return false;
        }
        if (!QChar::isLetterOrNumber(c) && !QChar::isMark(c))
            return false;
        ++scalars;
    }
    return scalars > 7;
}
