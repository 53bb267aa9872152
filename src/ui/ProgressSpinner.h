#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// An indeterminate circular progress indicator: twelve spokes turning while visible; still when
// motion is reduced.
class ProgressSpinner : public QWidget
{
    Q_OBJECT
public:
    enum class ControlSize { Small, Regular };

    explicit ProgressSpinner(ControlSize size = ControlSize::Small, QWidget *parent = nullptr);

    void setTint(const QColor &tint);
    QColor tint() const { return m_tint; }
    ControlSize controlSize() const { return m_size; }
    int diameter() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ControlSize m_size;
    QColor m_tint;
    QTimer *m_timer;
    int m_step = 0;
};
