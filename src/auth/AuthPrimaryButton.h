#pragma once

#include "BusyLabelRow.h"
#include "KitButton.h"

// The full-width primary button of the sign-in forms: an ink capsule 52 high with a white
// title, faded with a spinner while `working`. It never disables itself.
class AuthPrimaryButton : public KitButton
{
    Q_OBJECT

public:
    explicit AuthPrimaryButton(const QString &titleKey, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitleKey(const QString &titleKey);
    bool isWorking() const { return m_busyRow.isBusy(); }
    void setWorking(bool working);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_titleKey;
    QString m_title;
    BusyLabelRow m_busyRow;
};
