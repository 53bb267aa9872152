#pragma once

#include "HoverCardSurface.h"
#include "NoticeItem.h"

class NoticeRowBody;
class NoticeRowHeader;
class QVariantAnimation;
class ScaleEffect;

// One tile of the handle grid: the project, the kind and the notice's age over the task's title
// and its work items' notes (or the notice's detail text for the notice kinds). Tappable and lit
// under the pointer only when it has an open action.
class NoticeRow : public HoverCardSurface
{
    Q_OBJECT
public:
    static constexpr int tileHeight = 146;

    explicit NoticeRow(const Clock &clock, QWidget *parent = nullptr);

    // Shows the item with its project's name as of `now`; costs nothing when nothing changed.
    void setItem(const NoticeItem &item, const QDateTime &now, const QString &project);
    const NoticeItem &item() const { return m_item; }
    void setOpenable(bool openable);
    bool isOpenable() const { return m_openable; }

    QString titleText() const;
    QString noteText() const;
    QString ageText() const;
    QString kindText() const;
    // The scale the press feedback draws now (1 at rest).
    double pressScale() const;

signals:
    void openRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Shrinks the card while it is pressed, as the task cards do; at once under reduced motion.
    void animatePress(bool pressed);
    void settlePress();

    const Clock &m_clock;
    NoticeItem m_item;
    QString m_shownSignature;
    bool m_openable = false;
    bool m_pressed = false;
    NoticeRowHeader *m_header;
    NoticeRowBody *m_body;
    // Only while the card is pressed or springs back, so that resting rows paint directly.
    ScaleEffect *m_pressEffect = nullptr;
    QVariantAnimation *m_pressAnimation = nullptr;
};
