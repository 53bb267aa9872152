#pragma once

#include <QWidget>

#include <optional>

class ProfilePaneMenuButton;

// An entry of a pane's left-hand source list: an optional symbol, the title and a detail
// line, indented by level, with a menu button when a menu symbol and action are given.
class ProfilePaneSourceRow : public QWidget
{
    Q_OBJECT
public:
    ProfilePaneSourceRow(const QString &title, const QString &detail,
                         const std::optional<QString> &systemImage, double indent,
                         QWidget *parent = nullptr);

    void setSelected(bool selected);
    QString detail() const { return m_detail; }
    void setDetail(const QString &detail);
    bool isSelected() const { return m_selected; }
    // Shows the menu button; its clicks come out as menuClicked().
    void setMenu(const QString &menuSymbol, const QString &menuLabel);
    ProfilePaneMenuButton *menuButton() const { return m_menu; }
    bool isHovered() const { return m_hovered; }
    QColor fillColor() const;

    QSize sizeHint() const override;

signals:
    void clicked();
    void menuClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    double contentLeft() const;
    double rowHeight() const;
    // The title, then "，" and the detail when there is one.
    void nameForAccessibility();

    QString m_title;
    QString m_detail;
    std::optional<QString> m_systemImage;
    double m_indent;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
    ProfilePaneMenuButton *m_menu = nullptr;
};
