#pragma once

#include "KitButton.h"

#include <QColor>

// The icon button of the finance page's toolbars: a symbol, optionally on a round plate,
// tinted with the accent while active or hovered; faded while disabled.
class FinanceLedgerIcon : public KitButton
{
    Q_OBJECT
public:
    FinanceLedgerIcon(const QString &systemName, const QString &titleKey, bool bordered,
                      QWidget *parent = nullptr);

    static QColor accent() { return QColor::fromRgbF(0.1, 0.55, 0.58); }
    QString systemName() const { return m_systemName; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter &painter) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_systemName;
    bool m_bordered;
    bool m_active = false;
    bool m_hovered = false;
};
