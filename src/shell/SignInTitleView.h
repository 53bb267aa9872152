#pragma once

#include <QWidget>

class MacTrafficLights;

// The sign-in side of the window while its flow is not built: the window buttons and the
// welcome title on the page background; empty areas move the window.
class SignInTitleView : public QWidget
{
    Q_OBJECT
public:
    explicit SignInTitleView(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QWidget *m_wash;
    MacTrafficLights *m_lights;
};
