#pragma once

#include <QWidget>

// A 1-point separator of a pane, across or down.
class ProfilePaneHairline : public QWidget
{
    Q_OBJECT
public:
    explicit ProfilePaneHairline(bool vertical = false, QWidget *parent = nullptr);

    bool isVertical() const { return m_vertical; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_vertical;
};
