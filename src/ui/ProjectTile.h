#pragma once

#include "KitMetrics.h"
#include "PressScaleButton.h"
#include "ProjectCard.h"

class ProjectTileCard;

// The tile-high project tile of the home carousel; a toggle whose selection the page owns.
class ProjectTile : public PressScaleButton
{
    Q_OBJECT
public:
    static constexpr int tileHeight = KitMetrics::tileHeight;

    explicit ProjectTile(const ProjectCard &card = {}, bool isSelected = false,
                         QWidget *parent = nullptr);

    const ProjectCard &card() const;
    void setCard(const ProjectCard &card);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovering() const { return m_hovering; }
    bool isHighlighted() const { return m_selected || m_hovering; }
    ProjectTileCard *face() const { return m_face; }
    // "再点一次看全部今日待办" when selected, else "只看这个项目的今日待办".
    QString accessibilityHint() const;

signals:
    // Every click; the page toggles its filter.
    void selectRequested();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void nextCheckState() override;

private:
    void refreshLook();

    ProjectTileCard *m_face;
    bool m_selected;
    bool m_hovering = false;
};
