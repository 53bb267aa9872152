#pragma once

#include "AppTab.h"

struct PageDescriptor;
class ValueAnimator;

#include <QAbstractButton>

// One 48-point sidebar button: the page's glyph, coloured while selected or hovered, on the
// selection chrome when selected and a faint tint while hovered (both fading in and out with the
// pointer unless motion is reduced); pressing does not dim it. A
// page that carries a dot shows it while told to.
class MacSidebarTabButton : public QAbstractButton
{
    Q_OBJECT
public:
    // `page` outlives the button.
    explicit MacSidebarTabButton(const PageDescriptor &page, QWidget *parent = nullptr);

    AppTab item() const;
    bool isSelected() const { return m_selected; }
    // The selection chrome and the coloured glyph come and go along the sidebar's spring
    // (response 0.28 s, damping 0.86) while the button is on screen, at once under reduced
    // motion.
    void setSelected(bool selected);
    // How far the selected look has come in: 0 not selected, 1 selected.
    double selectedAmount() const;
    ValueAnimator *selectionAnimator() const { return m_selectedAmount; }
    bool showsDot() const { return m_showsDot; }
    void setShowsDot(bool showsDot);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    // The page's name, or its name with something waiting while it shows its dot.
    QString title() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void changeEvent(QEvent *event) override;

private:
    void refreshTexts();

    const PageDescriptor &m_page;
    bool m_selected = false;
    bool m_showsDot = false;
    bool m_hovered = false;
    ValueAnimator *m_hoverAmount;
    ValueAnimator *m_selectedAmount;
};
