#pragma once

#include <QAbstractButton>
#include <QWidget>

// The window's own close, minimise and zoom buttons; hovering the row shows all three symbols.
class MacTrafficLights : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Close, Miniaturize, Zoom };

    explicit MacTrafficLights(QWidget *parent = nullptr);

    bool isHovering() const { return m_hovering; }
    QAbstractButton *button(Kind kind) const;
    // The button's action on the application's main window.
    static void act(Kind kind);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovering(bool hovering);

    bool m_hovering = false;
    QList<QAbstractButton *> m_buttons;
};
