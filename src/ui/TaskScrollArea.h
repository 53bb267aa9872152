#pragma once

class QScrollArea;
class QWidget;

// The vertical scroll areas of the task pages: no frame, no bars, the page wash showing
// through, content as wide as the view.
class TaskScrollArea
{
public:
    static QScrollArea *create(QWidget *parent);
};
