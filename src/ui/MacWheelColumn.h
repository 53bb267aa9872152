#pragma once

#include <QStringList>
#include <QWidget>

class WheelScrollColumn;

// A wheel column of a fixed width and height whose rows fade into the panel towards the top
// and the bottom; its object name is the column's identifier.
class MacWheelColumn : public QWidget
{
    Q_OBJECT
public:
    MacWheelColumn(const QString &columnId, double width, double viewport,
                   QWidget *parent = nullptr);

    void setContent(const QStringList &titles, int selectedIndex);
    WheelScrollColumn *scrollColumn() const { return m_column; }

signals:
    // The column settled on a row (also on its current one).
    void settled(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WheelScrollColumn *m_column;
    QWidget *m_fade;
};
