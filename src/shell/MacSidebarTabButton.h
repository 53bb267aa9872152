#pragma once

#include "AppTab.h"

#include <QAbstractButton>

// One 48-point sidebar button: the tab's glyph, coloured while selected or hovered, on the
// selection chrome when selected and a faint tint while hovered; pressing does not dim it.
class MacSidebarTabButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit MacSidebarTabButton(AppTab item, QWidget *parent = nullptr);

    AppTab item() const { return m_item; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool showsDot() const { return m_showsDot; }
    void setShowsDot(bool showsDot);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    // "处理中心，有待处理" for the notice button with its dot, else the page's name.
    QString title() const;
    static QString titleKey(AppTab item, bool showsDot);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void changeEvent(QEvent *event) override;

private:
    void refreshTexts();

    AppTab m_item;
    bool m_selected = false;
    bool m_showsDot = false;
    bool m_hovered = false;
};
