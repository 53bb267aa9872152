#pragma once

#include <QWidget>

class ProgressSpinner;

// A dimming cover with a spinner over the whole of its parent while a write must finish first.
// While shown it swallows every click; while hidden clicks reach the content.
class BlockingBusyCover : public QWidget
{
    Q_OBJECT
public:
    BlockingBusyCover(const QString &label, QWidget *parent);

    bool isCoverVisible() const { return m_visible; }
    void setCoverVisible(bool visible);
    QString label() const { return m_label; }
    void setLabel(const QString &label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void cover();

    ProgressSpinner *m_spinner;
    QString m_label;
    bool m_visible = false;
};
