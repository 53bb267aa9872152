#pragma once

#include <QWidget>

class MacHomeSearchField;
class QAbstractButton;

// The home task search: a 48-point white capsule with a magnifying glass, the field and, while
// there is text, a clear button. Return and the clear button take the focus away.
class HomeSearchCapsule : public QWidget
{
    Q_OBJECT
public:
    explicit HomeSearchCapsule(QWidget *parent = nullptr);

    MacHomeSearchField *field() const { return m_field; }
    QAbstractButton *clearButton() const { return m_clear; }
    QString text() const;
    void setText(const QString &text);

signals:
    void textEdited(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshClear();

    MacHomeSearchField *m_field;
    QAbstractButton *m_clear;
};
