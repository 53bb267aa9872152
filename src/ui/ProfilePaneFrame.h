#pragma once

#include <QString>

#include <functional>

class BlockingBusyCover;
class KelvraFeedback;
class ProfilePaneHeader;
class ProfilePaneIcon;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The frame every profile pane shares: the header over a hairline, then what the pane adds
// (its message line, its body), and the busy cover over the whole pane. Built once, in the
// pane's constructor; the widgets belong to the pane.
class ProfilePaneFrame
{
public:
    // Names `pane`, gives it the light chip surface and a header whose texts (translation keys)
    // follow the language.
    ProfilePaneFrame(QWidget *pane, const QString &name, const char *titleKey,
                     const char *subtitleKey);

    ProfilePaneHeader *header() const { return m_header; }
    // A header icon (after those added before) that calls `pressed`.
    ProfilePaneIcon *addIcon(const QString &systemName, const char *titleKey, const QString &name,
                             std::function<void()> pressed);
    // The red message line, under what was added before.
    KelvraFeedback *addHint(const QString &name);
    // The body, under what was added before; it takes the remaining height.
    void addBody(QWidget *body);
    BlockingBusyCover *addCover(const char *labelKey, const QString &name);

    // A filter column, a vertical hairline and the main column, which stretches.
    static QWidget *twoColumns(QWidget *side, QWidget *main, QWidget *parent);

    // The filter column's scroll area of fixed width, without scroll bars, over the pane's wash;
    // `layout` stacks the column's rows.
    struct FilterColumn
    {
        QScrollArea *scroll;
        QWidget *column;
        QVBoxLayout *layout;
    };
    static FilterColumn filterColumn(const QString &name, QWidget *parent);

private:
    QWidget *m_pane;
    QVBoxLayout *m_layout;
    ProfilePaneHeader *m_header;
};
