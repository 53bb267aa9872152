#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;
class QPushButton;

// A dialog of the task detail shown inside the overlay: it dims the sheet under it and holds a
// title, an optional message, optional content and a row of buttons.
class TaskDetailPanel : public QWidget
{
    Q_OBJECT
public:
    TaskDetailPanel(const QString &titleKey, const QString &messageKey, QWidget *parent);

    QVBoxLayout *contentLayout() const { return m_content; }
    // The text is a localisation key; `escape` makes the button the one Escape presses.
    QPushButton *addButton(const QString &objectName, const QString &textKey,
                           std::function<void()> action, bool escape = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_box;
    QVBoxLayout *m_content;
    QHBoxLayout *m_buttons;
    QPushButton *m_escape = nullptr;
};
