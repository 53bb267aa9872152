#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// A labelled text field row of the forms: caption on the left, value right-aligned, at least
// 52 high. Label and prompt are localizable keys.
class FormTextFieldRow : public QWidget
{
    Q_OBJECT
public:
    FormTextFieldRow(const QString &label, const QString &prompt, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *field() const { return m_field; }
    QLabel *caption() const { return m_caption; }

signals:
    void textEdited(const QString &text);

private:
    QLabel *m_caption;
    QLineEdit *m_field;
};
