#include "ProjectTile.h"

#include "KitLocale.h"
#include "KitText.h"
#include "ProjectTileCard.h"

ProjectTile::ProjectTile(const ProjectCard &card, bool isSelected, QWidget *parent)
    : PressScaleButton(Style::TaskCardPressStyle, nullptr, parent)
    , m_face(new ProjectTileCard)
    , m_selected(isSelected)
{
    setFixedHeight(tileHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    setContent(m_face);
    // Checkable only so that assistive technology reads the selection; clicks never toggle it.
    setCheckable(true);
    m_face->setCard(card);
    connect(this, &QAbstractButton::clicked, this, &ProjectTile::selectRequested);
    refreshLook();
}

const ProjectCard &ProjectTile::card() const
{
    return m_face->card();
}

void ProjectTile::setCard(const ProjectCard &card)
{
    m_face->setCard(card);
    refreshLook();
}

void ProjectTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    refreshLook();
}

QString ProjectTile::accessibilityHint() const
{
    return m_selected ? kitText(QT_TRANSLATE_NOOP("Kelvra", "再点一次看全部今日待办"))
                      : kitText(QT_TRANSLATE_NOOP("Kelvra", "只看这个项目的今日待办"));
}

void ProjectTile::nextCheckState()
{ }

void ProjectTile::refreshLook()
{
    setChecked(m_selected);
    m_face->setHighlightedAnimated(isHighlighted());
    setAccessibleName(KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%@，%lld个待办")),
                                           {card().name, QString::number(card().todoCount)}));
    setAccessibleDescription(accessibilityHint());
}

void ProjectTile::enterEvent(QEnterEvent *event)
{
    PressScaleButton::enterEvent(event);
    m_hovering = true;
    refreshLook();
}

void ProjectTile::leaveEvent(QEvent *event)
{
    PressScaleButton::leaveEvent(event);
    m_hovering = false;
    refreshLook();
}
