#pragma once

#include <QAbstractButton>

// A row of the identity card that opens a panel: the title, the value on one line cut in the
// middle, and a chevron.
class AccountLinkRow : public QAbstractButton
{
    Q_OBJECT
public:
    AccountLinkRow(const QString &titleKey, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString &value);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_titleKey;
    QString m_value;
};
