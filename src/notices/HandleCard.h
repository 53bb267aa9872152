#pragma once

#include <QPointer>
#include <QWidget>

class KelvraAnchoredPopover;
class KelvraFeedback;
class MacFormActionButton;
class NoticePageModel;
class QAbstractButton;
class QLayout;
class QVBoxLayout;
struct TodayTask;

// The card of an open handle item, in its review or its dispatch configuration: the header, the
// task's details with the dispatch form, the message line and the buttons. Shows the state of the
// page's flows and forwards every edit and press to their commands.
class HandleCard : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Review, Dispatch };

    HandleCard(NoticePageModel *model, Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }

private:
    TodayTask cardTask() const;
    QList<TodayTask> shownWorkItems() const;
    bool busy() const;
    // What decides the card's rows; the card is built again when it changes.
    QString structure() const;
    void rebuild();
    void sync();
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildFooter();
    QWidget *buildStageCard(const TodayTask &task);
    QWidget *buildSummaryCard(const TodayTask &task);
    QWidget *buildWorkItemsCard(const TodayTask &task);
    QWidget *buildScriptLinksCard();
    QWidget *buildWorkItemRow(const TodayTask &item);
    void addSplitToggles(QLayout *row);
    QWidget *personControl(const QString &key);
    QWidget *timePicker(const QString &key);
    void syncPopovers();

    QPointer<NoticePageModel> m_model;
    Mode m_mode;
    QString m_structure;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    QList<QWidget *> m_editables;
    QList<QAbstractButton *> m_actions;
    QList<std::function<void()>> m_syncs;
    KelvraFeedback *m_hint = nullptr;
    MacFormActionButton *m_primary = nullptr;
    QAbstractButton *m_close = nullptr;
    QHash<QString, QAbstractButton *> m_personButtons;
    QHash<QString, QAbstractButton *> m_timeButtons;
    QPointer<KelvraAnchoredPopover> m_personPopover;
    QString m_personPopoverKey;
    QPointer<KelvraAnchoredPopover> m_timePopover;
    QString m_timePopoverKey;
};
