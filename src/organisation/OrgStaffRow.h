#pragma once

#include "AppStaffRecord.h"

#include <QPoint>
#include <QWidget>

#include <optional>

class KelvraAvatar;
class ProfilePaneMenuButton;

// One member of the organisation's member list: the selection mark in selection mode, avatar,
// name with the department and job chip, the e-mail line, and the menu button. It decides
// nothing: clicks, the menu and a drag come out as signals.
class OrgStaffRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 56;

    explicit OrgStaffRow(QWidget *parent = nullptr);

    struct Inputs
    {
        AppStaffRecord row;
        QString job;
        QString email;
        std::optional<QString> avatarURL;
        QString avatarColor;
        std::optional<QString> departmentName;
        bool selected = false;
        bool selecting = false;
        bool canSelect = true;
        bool showsMenu = true;
        bool disabled = false;
        bool draggable = false;
    };
    void setInputs(const Inputs &inputs);
    const Inputs &inputs() const { return m_inputs; }
    const AppStaffRecord &member() const { return m_inputs.row; }
    ProfilePaneMenuButton *menuButton() const { return m_menu; }
    bool isHovered() const { return m_hovered; }
    // The background as the rules give it.
    QColor fillColor() const;
    // "checkmark.circle.fill" or "circle"; empty outside selection mode.
    QString markSymbol() const;
    bool showsChip() const;

signals:
    void clicked();
    void menuClicked();
    void dragStarted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int contentLeft() const;
    void placeChildren();

    Inputs m_inputs;
    KelvraAvatar *m_avatar;
    ProfilePaneMenuButton *m_menu;
    bool m_hovered = false;
    std::optional<QPoint> m_pressAt;
    // The member the row showed when the press came, on the row and on its menu.
    QString m_pressedId;
    std::optional<QString> m_menuPressedId;
};
