#include "TaskStage.h"

#include <QCoreApplication>

#include <array>

namespace {

constexpr std::array<Stage, 6> allStages {Stage::Topic, Stage::Script, Stage::Shoot,
                                          Stage::Edit,  Stage::Review, Stage::Publish};

} // namespace

TaskStage::TaskStage(QStringView phase)
{
    for (Stage stage : allStages) {
        const QString stageWord = word(stage);
        if (phase.contains(stageWord))
            m_named |= bit(stage);
    }
    m_exact = fromWord(phase);
}

std::optional<Stage> TaskStage::first() const
{
    for (Stage stage : allStages) {
        if (names(stage))
            return stage;
    }
    return std::nullopt;
}

std::optional<Stage> TaskStage::last() const
{
    for (auto it = allStages.rbegin(); it != allStages.rend(); ++it) {
        if (names(*it))
            return *it;
    }
    return std::nullopt;
}

std::optional<Stage> TaskStage::firstProduction() const
{
    for (Stage stage : productionStages()) {
        if (names(stage))
            return stage;
    }
    return std::nullopt;
}

const QList<Stage> &TaskStage::productionStages()
{
    static const QList<Stage> stages {Stage::Topic, Stage::Script, Stage::Shoot, Stage::Edit,
                                      Stage::Publish};
    return stages;
}

const QStringList &TaskStage::productionWords()
{
    static const QStringList words = [] {
        QStringList made;
        for (Stage stage : productionStages())
            made << word(stage);
        return made;
    }();
    return words;
}

QString TaskStage::word(Stage stage)
{
    switch (stage) {
    case Stage::Topic:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选题"));
    case Stage::Script:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "脚本"));
    case Stage::Shoot:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "拍摄"));
    case Stage::Edit:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "剪辑"));
    case Stage::Review:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核"));
    case Stage::Publish:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布"));
    }
    return QString();
}

std::optional<Stage> TaskStage::fromWord(QStringView text)
{
    for (Stage stage : allStages) {
        if (text == word(stage))
            return stage;
    }
    return std::nullopt;
}
