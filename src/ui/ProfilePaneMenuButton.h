#pragma once

#include <QAbstractButton>

// A 28-point icon button, such as the menu button of a row; lit under the pointer.
class ProfilePaneMenuButton : public QAbstractButton
{
    Q_OBJECT
public:
    ProfilePaneMenuButton(const QString &systemName, const QString &title,
                          QWidget *parent = nullptr);

    QString symbolName() const { return m_symbol; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_symbol;
    bool m_hovered = false;
};
