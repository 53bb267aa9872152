#pragma once

#include "AuthField.h"

#include <QWidget>

class PlainLabel;
class PlainSymbolButton;
class QLineEdit;

// One labelled input row of the sign-in forms: a 64-wide title, a borderless field (plain,
// e-mail or secure) and a clear button while it holds text. Secure rows with `filtersPassword`
// keep only ASCII that is not white space.
class AuthTextRow : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        bool secure = false;
        bool isEmail = false;
        bool isNewPassword = false;
        bool filtersPassword = false;
        bool go = false;
    };

    AuthTextRow(const QString &titleKey, const QString &placeholderKey, AuthField field,
                Options options, QWidget *parent = nullptr);

    AuthField field() const { return m_field; }
    const Options &options() const { return m_options; }
    QString text() const;
    // Sets the text without reporting it as edited.
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }
    PlainSymbolButton *clearButton() const { return m_clear; }
    void focusField();
    void setPlaceholderKey(const QString &placeholderKey);

signals:
    // The person changed the text (typing, pasting or the clear button); already filtered.
    void textEdited(const QString &text);
    void submitted();
    void focusEntered(AuthField field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEdited(const QString &text);
    void refreshClear();

    AuthField m_field;
    Options m_options;
    QString m_placeholderKey;
    PlainLabel *m_title;
    QLineEdit *m_edit;
    PlainSymbolButton *m_clear;
};
