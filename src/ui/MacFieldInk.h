#pragma once

#include <QColor>
#include <QWidget>

class QLineEdit;

// An invisible anchor placed beside a line field: it finds that field through its ancestors
// and gives it the ink colour, a clear background and a coloured placeholder. Inking runs
// one event-loop turn after the anchor is shown or reparented and after every colour change.
class MacFieldInk : public QWidget
{
    Q_OBJECT
public:
    MacFieldInk(const QColor &ink, const QColor &placeholder, QWidget *parent = nullptr);

    QColor ink() const { return m_ink; }
    QColor placeholder() const { return m_placeholder; }
    // Stores both colours and inks the field again on the next turn.
    void setColors(const QColor &ink, const QColor &placeholder);

    // Queues one run of applyInk(); nothing runs if the anchor is gone by then.
    void scheduleInk();
    void applyInk();

    // The field the anchor inks: the nearest ancestor that is a line field, else the first
    // line field (depth first, pre-order) under the nearest ancestor that holds one.
    static QLineEdit *findField(const QWidget *anchor);

protected:
    bool event(QEvent *event) override;

private:
    QColor m_ink;
    QColor m_placeholder;
};
