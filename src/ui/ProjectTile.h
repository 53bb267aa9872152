#pragma once

#include "KitButton.h"
#include "KitMetrics.h"
#include "ProjectCard.h"
#include "ProjectTileLayout.h"

#include <memory>
#include <vector>

class AvatarPicture;
class ValueAnimator;

// The tile-high project tile of the home carousel; a toggle whose selection the page owns. It
// paints its card itself: level and to-do count, name and people, progress or monthly count,
// period and status, on the hover card.
class ProjectTile : public KitButton
{
    Q_OBJECT
public:
    static constexpr int tileHeight = KitMetrics::tileHeight;

    explicit ProjectTile(const ProjectCard &card = {}, bool isSelected = false,
                         QWidget *parent = nullptr);
    ~ProjectTile() override;

    const ProjectCard &card() const { return m_card; }
    void setCard(const ProjectCard &card);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovering() const { return m_hovering; }
    bool isHighlighted() const { return m_selected || m_hovering; }
    // The wash drawn now, 0 at rest and 1 when highlighted.
    double washAmount() const;
    // "再点一次看全部今日待办" when selected, else "只看这个项目的今日待办".
    QString accessibilityHint() const;
    // Where the parts are drawn at the present width.
    const ProjectTileLayout &layout() const;
    // The people's avatars as drawn, in the card's order; empty when colour dots stand in.
    QList<const AvatarPicture *> avatars() const;

signals:
    // Every click; the page toggles its filter.
    void selectRequested();

protected:
    void paintButton(QPainter &painter) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void nextCheckState() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshLook();
    void loadAvatars();
    void paintAvatars(QPainter &painter, const ProjectTileLayout &layout);

    ProjectCard m_card;
    bool m_selected;
    bool m_hovering = false;
    mutable ProjectTileLayout m_layout;
    mutable QSize m_layoutSize;
    ValueAnimator *m_wash;
    std::vector<std::unique_ptr<AvatarPicture>> m_avatars;
};
