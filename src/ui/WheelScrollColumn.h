#pragma once

#include <QStringList>
#include <QWidget>

class WheelScrollModel;

// One wheel: rows drawn by hand around a middle band, scrolled with the mouse wheel or the
// touchpad, snapping to whole rows; reports the row it settled on.
class WheelScrollColumn : public QWidget
{
    Q_OBJECT
public:
    explicit WheelScrollColumn(QWidget *parent = nullptr);

    QStringList titles() const { return m_titles; }
    // Places the column at the index unless the user is scrolling it.
    void setContent(const QStringList &titles, int selectedIndex);

    WheelScrollModel *model() const { return m_model; }
    // The row drawn as the centred row.
    int centeredRow() const;
    // The y of the document at a y of the widget.
    double documentY(double widgetY) const;

    QSize sizeHint() const override;

signals:
    void settled(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QRectF rowRect(int row) const;

    QStringList m_titles;
    WheelScrollModel *m_model;
};
