#pragma once

#include <QWidget>

class ProgressSpinner;

// A small spinner that shows, without blocking anything, that data is being synchronised.
// It keeps its 16 x 16 place whether shown or not.
class QuietBusyMark : public QWidget
{
    Q_OBJECT
public:
    explicit QuietBusyMark(bool visible = false, QWidget *parent = nullptr);

    bool isMarkVisible() const { return m_visible; }
    void setMarkVisible(bool visible);

private:
    ProgressSpinner *m_spinner;
    bool m_visible = false;
};
