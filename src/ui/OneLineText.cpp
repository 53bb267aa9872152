/*
 * Rewrites a line edit's input in place from within its validator, so typed and pasted text take
 * the same path.
 */
#include "OneLineText.h"

#include <QLineEdit>

OneLineText::OneLineText(QObject *parent)
    : QValidator(parent)
{ }

void OneLineText::apply(QLineEdit *field)
{
    if (field && !field->validator())
        field->setValidator(new OneLineText(field));
}

QString OneLineText::flattened(const QString &text)
{
    QString result = text;
    // Pairs go first, or the loop would make two spaces of each.
    result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : result) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return result;
}

QValidator::State OneLineText::validate(QString &input, int &position) const
{
    const qsizetype before = input.size();
    input = flattened(input);
    // A CR LF pair became one space: the caret moves back with it.
    position = int(qMin<qsizetype>(position - (before - input.size()), input.size()));
    if (position < 0)
        position = 0;
    return Acceptable;
}
