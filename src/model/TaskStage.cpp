/*
 * Turns a phase text into a set of bits, one per stage whose word it holds, and keeps apart the
 * stage whose word it equals. The questions about first, last and production stages then walk a
 * fixed order and test bits, so the text is not read again.
 */
#include "TaskStage.h"

#include <QCoreApplication>

#include <array>

namespace {

// The order decides what first() and last() answer, and each row of stageUnits must stay at the
// index of its stage here.
constexpr std::array<Stage, 6> allStages {Stage::Topic, Stage::Script, Stage::Shoot,
                                          Stage::Edit,  Stage::Review, Stage::Publish};
// The words of allStages, as word() gives them, unit by unit.
constexpr char16_t stageUnits[6][2] {{u'选', u'题'}, {u'脚', u'本'}, {u'拍', u'摄'},
                                     {u'剪', u'辑'}, {u'审', u'核'}, {u'发', u'布'}};

} // namespace

TaskStage::TaskStage(QStringView phase)
{
    // Every word is two UTF-16 units: one pass over the phase's pairs finds them all. Read for
    // every task of every fold and filter, so no text is made here.
    const char16_t *units = phase.utf16();
    // Pairs overlap, so a word is found at any offset: "剪辑中" gives the pairs "剪辑" and "辑中", and
    // the first sets the bit of Edit. An empty or one-unit phase has no pair and names nothing.
    for (qsizetype i = 0; i + 1 < phase.size(); ++i) {
        for (qsizetype s = 0; s < qsizetype(allStages.size()); ++s) {
            if (units[i] == stageUnits[s][0] && units[i + 1] == stageUnits[s][1])
                m_named |= bit(allStages[s]);
        }
    }
    // Nothing is trimmed here: "剪辑中" or a word with a space after it names Edit, but is() stays
    // false.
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

// Review is passed over: "审核发布" gives Publish here, while first() gives Review.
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
    // Reached only by a value outside the enumeration.
    return QString();
}

std::optional<Stage> TaskStage::fromWord(QStringView text)
{
    if (text.size() != 2)
        return std::nullopt;
    const char16_t *units = text.utf16();
    for (qsizetype s = 0; s < qsizetype(allStages.size()); ++s) {
        if (units[0] == stageUnits[s][0] && units[1] == stageUnits[s][1])
            return allStages[s];
    }
    return std::nullopt;
}
