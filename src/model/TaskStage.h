#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The production stages of a task, from topic to publish, with review between edit and publish.
enum class Stage : quint8 { Topic, Script, Shoot, Edit, Review, Publish };

// What a task's phase says about its stage. The service sends the phase as free text ("剪辑",
// "剪辑中" …): a phase names a stage when it holds the stage's word, may name several or none,
// and the text itself is kept as it came. Read once from the text; compared without it.
class TaskStage
{
public:
    TaskStage() = default;
    explicit TaskStage(QStringView phase);

    // The phase holds the stage's word.
    bool names(Stage stage) const { return m_named & bit(stage); }
    // The phase is the stage's word and nothing else.
    bool is(Stage stage) const { return m_exact && *m_exact == stage; }
    // The first stage it names, topic to publish; absent when it names none.
    std::optional<Stage> first() const;
    // The last stage it names, publish back to topic; absent when it names none.
    std::optional<Stage> last() const;
    bool namesNone() const { return m_named == 0; }

    // The first production stage it names (review is none), topic to publish.
    std::optional<Stage> firstProduction() const;

    // "选题", "脚本", "拍摄", "剪辑", "审核" or "发布".
    static QString word(Stage stage);
    // The stages a task is made in, topic to publish: every stage but review.
    static const QList<Stage> &productionStages();
    // Their words, in that order.
    static const QStringList &productionWords();
    // The stage whose word `text` is, exactly.
    static std::optional<Stage> fromWord(QStringView text);

private:
    static constexpr quint8 bit(Stage stage) { return quint8(1u << quint8(stage)); }

    quint8 m_named = 0;
    std::optional<Stage> m_exact;
};
