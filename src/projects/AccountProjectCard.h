#pragma once

#include "AccountProject.h"
#include "AccountProjectCardLayout.h"
#include "KitButton.h"
#include "ProjectCardFigures.h"

#include <functional>
#include <memory>

class AvatarPicture;
class Clock;
class QMenu;
class ValueAnimator;

// A project at a glance, 172 points high: level and billing capsules and the producer, the
// name, the cycle's progress, the completed cycles and the cycle's health. Paints itself on the
// hover card; a click is the host's to decide, and so is its context menu.
class AccountProjectCard : public KitButton
{
    Q_OBJECT
public:
    // Makes the context menu of the card's project, or null for none.
    using MenuFactory = std::function<QMenu *(const AccountProject &project)>;

    explicit AccountProjectCard(const Clock &clock, QWidget *parent = nullptr);
    ~AccountProjectCard() override;

    const AccountProject &project() const { return m_project; }
    void setProject(const AccountProject &project);
    void setSelection(bool selecting, bool selected);
    void setMenuFactory(MenuFactory factory) { m_menuFactory = std::move(factory); }

    const ProjectCardFigures &figures() const { return m_figures; }
    const AccountProjectCardLayout &layout() const;
    QColor titleColor() const;
    // The menu the card would open now; the caller owns it.
    QMenu *makeContextMenu() const;

signals:
    void openRequested();

protected:
    void paintButton(QPainter &painter) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void loadAvatar();

    const Clock &m_clock;
    AccountProject m_project;
    ProjectCardFigures m_figures;
    bool m_selecting = false;
    bool m_selected = false;
    mutable AccountProjectCardLayout m_layout;
    mutable QSize m_layoutSize;
    ValueAnimator *m_wash;
    std::unique_ptr<AvatarPicture> m_avatar;
    MenuFactory m_menuFactory;
};
