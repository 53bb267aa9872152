#pragma once

#include <QWidget>

class ValueAnimator;

// The 48-point round glass face of icon buttons, washed while the pointer is over it.
class GlassCircleIcon : public QWidget
{
    Q_OBJECT
public:
    explicit GlassCircleIcon(const QString &systemName, QWidget *parent = nullptr);

    QString systemName() const { return m_systemName; }
    void setSystemName(const QString &systemName);
    bool isHovering() const { return m_hovering; }
    double washOpacity() const;

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovering(bool hovering);

    QString m_systemName;
    bool m_hovering = false;
    ValueAnimator *m_wash;
};
