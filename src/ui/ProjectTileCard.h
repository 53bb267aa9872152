#pragma once

#include "HoverCardSurface.h"
#include "ProjectCard.h"

class AvatarStack;

// The face of a project tile: level and to-do count, name and people, progress or monthly
// count, period and status, painted on the hover card.
class ProjectTileCard : public HoverCardSurface
{
    Q_OBJECT
public:
    explicit ProjectTileCard(QWidget *parent = nullptr);

    const ProjectCard &card() const { return m_card; }
    void setCard(const ProjectCard &card);
    AvatarStack *avatarStack() const { return m_avatars; }
    // Geometry of the painted parts, for tests and hit areas.
    QRectF dateCapsuleRect() const;
    QRectF statusCapsuleRect() const;

protected:
    void paintBackground(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeAvatars();

    ProjectCard m_card;
    AvatarStack *m_avatars;
};
