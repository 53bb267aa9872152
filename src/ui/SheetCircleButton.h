#pragma once

#include "KitButton.h"

class ShadowCaster;

// A 36-point round icon button; the label is a localizable key used for accessibility.
class SheetCircleButton : public KitButton
{
    Q_OBJECT
public:
    SheetCircleButton(const QString &systemName, const QString &label, QWidget *parent = nullptr);

    QString systemName() const { return m_systemName; }
    void setSystemName(const QString &systemName);

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintButton(QPainter &painter) override;

private:
    QString m_systemName;
};
