#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// What a one-line field takes in: line breaks and tabs, typed or pasted, become spaces as they
// arrive, so a title never stores them.
class OneLineText : public QValidator
{
    Q_OBJECT
public:
    explicit OneLineText(QObject *parent = nullptr);

    // Gives `field` the rule; its own validator, if any, is left alone.
    static void apply(QLineEdit *field);
    // The text with each line break (CR LF counts once) and tab as one space.
    static QString flattened(const QString &text);

    State validate(QString &input, int &position) const override;
};
