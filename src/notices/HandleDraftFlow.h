#pragma once

#include "TodayTask.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

struct HandleFlowContext;

// The open item's edits: its work items' titles and captions, the remark, and the versions the
// item was opened at; saved before a pass or a dispatch. Keys are task server ids.
class HandleDraftFlow : public QObject
{
    Q_OBJECT

public:
    struct State
    {
        QHash<QString, qint64> openedVersions;
        QHash<QString, QString> reviewCaptionDrafts;
        QString remarkDraft;
        QHash<QString, QString> handleTitles;
        QString openedRemark;
        bool remarkFocused = false;
        std::optional<QString> reviewCaptionFocus;
        QStringList reviewOptions {QStringLiteral("待审核"), QStringLiteral("审核中"),
                                   QStringLiteral("审核通过")};
    };

    HandleDraftFlow(const HandleFlowContext &context, QObject *parent);

    const State &state() const { return m_state; }
    // Back to the defaults; the page emits.
    void reset();
    // Starts the drafts of an opened item from its work items; the caller emits.
    void startFor(const QList<TodayTask> &work);

    QString handleTitle(const TodayTask &task) const;
    void setHandleTitle(const QString &key, const QString &text);
    QString captionText(const TodayTask &task) const;
    bool isCaptionMissing(const TodayTask &task) const;
    void setCaptionDraft(const QString &key, const QString &text);
    // The focus marks change nothing shown, so they emit nothing.
    void setCaptionFocus(const std::optional<QString> &key);
    void setRemarkDraft(const QString &text);
    void setRemarkFocused(bool focused);

    // The version the task was opened at, or the one the last save left.
    qint64 expectedVersion(const TodayTask &task) const;
    // Sends each task's edits that differ from the store's copy once trimmed.
    QCoro::Task<void> saveHandleEdits(QList<TodayTask> tasks);

private:
    const HandleFlowContext &m_context;
    State m_state;
};
