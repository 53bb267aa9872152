#pragma once

#include <QWidget>

// A transparent wrapper that shows its content as it is: no padding, background or frame.
class KelvraOverlayStack : public QWidget
{
    Q_OBJECT
public:
    explicit KelvraOverlayStack(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }

private:
    QWidget *m_content;
};
