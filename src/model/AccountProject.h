#pragma once

#include "CooperationPhase.h"
#include "CycleReceiptRow.h"
#include "FinanceReceipt.h"
#include "OptionalText.h"
#include "ProjectCycleSchedule.h"
#include "ProjectPerson.h"
#include "PublishedVideo.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class QLocale;

class Clock;
struct KelvraAccount;
struct KelvraProjectRecord;
struct TodayTask;

// The app-wide value of one project: a client account under contract.
struct AccountProject
{
    QString id;
    QString name;
    QString customer;
    QString level;
    QString status;
    QColor statusColor;
    QString cooperationStatus;
    QString billingType;
    QString signedOn; // "yyyy.MM.dd"
    std::optional<qint64> termMonths;
    qint64 quotaCount = 0;
    qint64 cycleAmount = 0;
    std::optional<qint64> completedCycles;
    qint64 currentCycleDone = 0;
    qint64 publishedCount = 0;
    qint64 giftCount = 0;
    std::optional<QString> warning;
    std::optional<qint64> daysSinceLastPublish;
    std::optional<qint64> cycleElapsedDays;
    std::optional<qint64> receivable;
    std::optional<qint64> collected;
    qint64 inProgressCount = 0;
    qint64 doneCount = 0;
    qint64 cancelledCount = 0;
    qint64 settledCount = 0;
    qint64 todoCount = 0;
    QString producer;
    QList<QColor> avatarColors;
    QList<PublishedVideo> videos; // newest first
    QList<FinanceReceipt> receipts;
    bool metricsKnown = false;
    OptionalText producerAvatarUrl;
    QString producerAvatarColor;
    OptionalText producerId;
    QList<ProjectPerson> memberAvatars;
    QList<ProjectPerson> owners;
    QSet<QString> hiddenStaffIds;
    QSet<QString> hiddenStaffNames;
    QSet<QString> employedStaffIds;
    QString cycleStart; // "MM.dd"
    std::optional<QDateTime> cycleEnd;
    std::optional<double> tableProgress;
    std::optional<qint64> currentCycleFromTable;
    std::optional<qint64> elapsedDaysFromTable;
    bool isPlaceholder = false;
    std::optional<qint64> cloudElapsedMonths;
    std::optional<QDateTime> cooperationStartAt;
    std::optional<QDateTime> cooperationEndAt;
    std::optional<bool> cloudDurationEnded;
    QString durationRule;
    std::optional<QString> operationMode;
    std::optional<qint64> openTaskCount;
    std::optional<QDateTime> nextTaskAt;
    std::optional<qint64> monthlyPublishedCount;
    std::optional<qint64> publicationTarget;
    std::optional<QString> projectCategoryId;
    std::optional<QString> contractTypeId;
    qint64 version = 0;

    struct TargetProgress
    {
        QString text;
        double ratio = 0;
    };
    struct PublicationSpan
    {
        QDateTime earliest;
        QDateTime latest;
    };

    // Mapping from the server record.
    static AccountProject fromRecord(const KelvraProjectRecord &record);
    static std::optional<QString> recognizedCooperationStatus(const std::optional<QString> &status);
    static QString captionForCycleHealth(const std::optional<QString> &word);
    static QColor colorForCycleHealth(const std::optional<QString> &word);
    bool hasCategory(const QString &optionId) const;
    bool hasContractType(const QString &optionId) const;
    QList<CycleReceiptRow> receiptRows() const;
    // The name of a referenced project, else a given name that is no record id, else "无"
    // (looked up in the locale, the interface language's when none is given).
    static QString projectDisplayName(const std::optional<QString> &projectId,
                                      const std::optional<QString> &projectName,
                                      const QList<AccountProject> &projects);
    static QString projectDisplayName(const std::optional<QString> &projectId,
                                      const std::optional<QString> &projectName,
                                      const QList<AccountProject> &projects, const QLocale &locale);

    // Cycle schedule and health. The card's label and the captions are data words, looked up
    // when shown.
    QList<PublishedVideo> countedVideos() const;
    qsizetype countedVideoCount() const;
    ProjectCycleSchedule cycleSchedule(const QDateTime &at) const;
    CooperationPhase cooperationPhase() const;
    // The cooperation has ended ("已结束", "结束" or "已终止").
    bool isEnded() const;
    // Counted among the projects waiting for cooperation to start.
    bool isWaitingForCooperation() const;
    QString cycleHealthLabel(const Clock &clock) const;
    QColor cycleHealthColor(const Clock &clock) const;
    QColor cycleBarColor(const Clock &clock) const;
    // The same from a schedule made once, for a caller that reads several of them: the schedule
    // of the counted videos is made anew by every form that takes a clock.
    QString cycleHealthLabel(const ProjectCycleSchedule &schedule) const;
    QColor cycleHealthColor(const ProjectCycleSchedule &schedule) const;

    // Figures and texts.
    std::optional<TargetProgress> publicationTargetProgress() const;
    QString cycleProgressText() const;
    std::optional<qint64> currentCycleIndex() const;
    static QString countWithUnit(const std::optional<qint64> &count, const QString &unit);
    static QString yuanAmountText(qint64 amount);
    QString cycleStartText(const Clock &clock) const;
    QString cycleEndText(const Clock &clock) const;
    // Texts in the locale, or in the interface language's locale when none is given.
    QString cycleRangeText(const Clock &clock) const;
    QString cycleRangeText(const Clock &clock, const QLocale &locale) const;
    QString cycleStartText(const ProjectCycleSchedule &schedule) const;
    QString cycleEndText(const ProjectCycleSchedule &schedule) const;
    QString cycleRangeText(const ProjectCycleSchedule &schedule, const QLocale &locale) const;
    std::optional<QString> nextTaskCaption() const;
    std::optional<QString> nextTaskCaption(const QLocale &locale) const;
    QString todoAndMonthlySummary() const;
    QString todoAndMonthlySummary(const QLocale &locale) const;

    // Publication span and cooperation length.
    std::optional<PublicationSpan> publicationSpan() const;
    std::optional<QDateTime> publicationSpanEnd(const Clock &clock) const;
    std::optional<QDateTime> lastPublishedOn() const;
    // Whole Shanghai days from the latest publication to the span's end; 0 below one day.
    qint64 publicationSpanDays(const Clock &clock) const;
    qint64 cooperationDays(const Clock &clock) const;
    qint64 cooperationMonths(const Clock &clock) const;

    // Merges; each returns a changed copy or, in its second form, changes the project itself.
    AccountProject applyingAccountAvatar(const KelvraAccount *account) const;
    void applyAccountAvatar(const KelvraAccount *account);
    AccountProject inheritingProducer(const AccountProject *previous) const;
    void inheritProducer(const AccountProject *previous);
    AccountProject addingTaskAssignees(const QList<TodayTask> &projectTasks,
                                       const QList<TodayTask> &relatedTasks) const;
    // Same, in place, over tasks held elsewhere.
    void addTaskAssignees(const QList<const TodayTask *> &projectTasks,
                          const QList<const TodayTask *> &relatedTasks);
    AccountProject applyingMetrics(const AccountProject &fresh) const;
    AccountProject merging(const AccountProject &fresh) const;

    // People.
    QList<ProjectPerson> cardPeople() const;
    bool isPersonHidden(const ProjectPerson &person) const;
    bool isProducerHidden() const;

    bool operator==(const AccountProject &other) const = default;

private:
    bool serverDurationAgrees() const;
};
