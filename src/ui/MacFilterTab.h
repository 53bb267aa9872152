#pragma once

#include <QAbstractButton>

class ShadowCaster;

// A filter tab: a 48 × 29 capsule, white text on ink when on; reports clicks and never
// changes the selection itself.
class MacFilterTab : public QAbstractButton
{
    Q_OBJECT
public:
    explicit MacFilterTab(const QString &title, bool isOn = false, QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override { return {48, 29}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyShadow();

    bool m_on;
    ShadowCaster *m_shadow = nullptr;
    bool m_hovered = false;
};
