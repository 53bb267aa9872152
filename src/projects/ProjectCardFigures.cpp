/*
 * Works out what a project's card and cycle bar display, so that the widgets only draw finished
 * values. ProjectCardFigures::of gathers the card's texts, colours and counts and calls
 * ProjectCycleProgress::of when there is a bar to show. Both rest on the same cycle arithmetic
 * over the counted videos and the quota. Nothing is kept between calls.
 */
#include "ProjectCardFigures.h"

#include "AccountProject.h"
#include "AccountProjectRules.h"
#include "KitLocale.h"
#include "KitText.h"
#include "StatusPalette.h"

#include <algorithm>

namespace ProjectFigures {

// With a quota of 8 and 19 counted videos this gives 2, and currentCycleCount the 3 left over. The
// check for a quota below 1 also keeps the division from meeting zero.
qint64 completedCycles(const AccountProject &project)
{
    return project.quotaCount < 1 ? 0 : qint64(project.countedVideoCount()) / project.quotaCount;
}

// Starts again at 0 when a cycle fills up: 16 videos on a quota of 8 are 2 completed cycles and 0
// current ones.
qint64 currentCycleCount(const AccountProject &project)
{
    return project.quotaCount < 1 ? 0 : qint64(project.countedVideoCount()) % project.quotaCount;
}

bool isSelfOperated(const AccountProject &project)
{
    return AccountProjectRules::isSelfOperated(project.operationMode);
}

} // namespace ProjectFigures

ProjectCycleProgress ProjectCycleProgress::of(const AccountProject &project, const Clock &clock)
{
    ProjectCycleProgress progress;
    // A publication target wins over the quota, even when the project has both. A ratio of 1.3
    // draws a full bar, while the text is passed on uncapped.
    if (const auto target = project.publicationTargetProgress()) {
        progress.fraction = std::min(1.0, target->ratio);
        progress.text = target->text;
        progress.color = StatusPalette::statusGreen();
        return progress;
    }
    const qint64 quota = project.quotaCount;
    // The casts to double keep the fraction: 3 of 8 gives 0.375, where integers would give 0.
    progress.fraction = quota < 1
        ? 0
        : std::min(1.0, double(ProjectFigures::currentCycleCount(project)) / double(quota));
    progress.text = project.cycleProgressText();
    progress.color = project.cycleBarColor(clock);
    return progress;
}

ProjectCardFigures ProjectCardFigures::of(const AccountProject &project, const Clock &clock)
{
    ProjectCardFigures f;
    f.selfOperated = ProjectFigures::isSelfOperated(project);
    if (f.selfOperated)
        f.level = kitText(QT_TRANSLATE_NOOP("Kelvra", "自运营"));
    else if (!project.level.isEmpty())
        f.level = kitText(project.level);
    f.billingType = project.billingType;
    f.producer = project.producer;
    f.producerAvatarUrl = project.producerAvatarUrl;
    f.producerAvatarColor = project.producerAvatarColor;
    f.producerId = project.producerId.value_or(QString());
    f.name = project.name;
    f.completedCycles = ProjectFigures::completedCycles(project);
    f.currentCycleCount = ProjectFigures::currentCycleCount(project);
    // The condition matches the two sources ProjectCycleProgress::of can draw from. Without
    // either, progress stays unset and only a self-operated project gets a summary line.
    if (project.publicationTargetProgress() || project.quotaCount >= 1)
        f.progress = ProjectCycleProgress::of(project, clock);
    else if (f.selfOperated)
        f.summary = project.todoAndMonthlySummary();
    // Reads f.completedCycles, so the counts must be filled in before this step.
    if (!f.selfOperated)
        f.bottomCaption
            = kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "已完成 %lld 个周期"), f.completedCycles);
    else
        f.bottomCaption = project.nextTaskCaption().value_or(QString());
    f.status = kitText(project.cycleHealthLabel(clock));
    f.statusColor = project.cycleHealthColor(clock);

    if (f.selfOperated) {
        f.accessibleName
            = KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "打开%@，自运营，%@")),
                                   {project.name, project.todoAndMonthlySummary()});
    } else {
        f.accessibleName = KitLocale::formatted(
            kitText(QT_TRANSLATE_NOOP(
                "Kelvra", "打开%@，%@，%@，项目负责人%@，已完成%@个周期，当前%@条，共%@条")),
            {project.name, project.level, project.status, project.producer,
             QString::number(f.completedCycles), QString::number(f.currentCycleCount),
             QString::number(project.quotaCount)});
    }
    return f;
}
