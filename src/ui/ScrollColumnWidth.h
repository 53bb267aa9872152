#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

// Keeps a column that holds a vertical scroll area at least as wide as the area's content
// needs, within the column's own bounds. Such an area never scrolls sideways, so content that
// grows wider than its view (figures that gain digits, a language with longer words) would be
// squeezed and cut at the edge.
class ScrollColumnWidth : public QObject
{
public:
    // The column's minimum and maximum width as they stand are the bounds; `area` is laid out
    // in the column and already holds its content. Owned by the area.
    ScrollColumnWidth(QWidget *column, QScrollArea *area);

    // After the content changed: the column follows once the content's layout has taken the
    // change in (its layouts ask for their new sizes on the loop's next turn).
    void followSoon();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QWidget *m_column;
    QScrollArea *m_area;
    // Held apart from the area, whose content may still take events while the area goes.
    QPointer<QWidget> m_content;
    int m_lower;
    int m_upper;
    bool m_pending = false;
};
