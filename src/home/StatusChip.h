#pragma once

#include <QColor>
#include <QWidget>

// One home counter: a glowing status light and a short text in a white capsule.
class StatusChip : public QWidget
{
    Q_OBJECT
public:
    StatusChip(const QColor &color, const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QString m_text;
};
