#pragma once

#include "JsonTree.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// Texts that repeat across the records of one answer (kinds, project names, people), each made
// once: every record that reads the same string holds a shared copy of one text rather than a
// text of its own. Lives no longer than the reading of one answer, or of one sync's pages.
//
// Each place a text is read at keeps its own tally. A place whose texts turn out not to repeat
// (an organisation that names a project of its own in every task) reads them plainly from then
// on: the table holds what repeats, stays small enough to be found in the cache, and a text read
// once costs no more than a text read alone.
class JsonSharedTexts
{
public:
    // Where in a record a text is read.
    enum class Place : quint8 {
        TaskKind,
        TaskProject,
        TaskReviewStatus,
        TaskTerminatedReason,
        TaskDispatchNext,
        TaskProjectId,
        PersonName,
        PersonId,
        PersonAvatar,
        PersonAvatarColor,
        PersonProfileId,
        // Not a place: the number of places, whose tallies are kept.
        Count,
    };
    // How many texts a place reads before its tally is judged, and how many of those may be new
    // for it to go on sharing: a place that mostly repeats a few hundred texts is kept, one whose
    // texts are nearly all new reads plainly.
    static constexpr quint32 judgedAfter = 4096;
    static constexpr quint32 newAllowed = judgedAfter * 3 / 4;

    // The string's text, as JsonNode::toString() gives it.
    QString text(const JsonNode &string, Place place);
    // jsonText over the shared texts: absent for any value but a string.
    std::optional<QString> optionalText(const JsonNode &value, Place place);
    // The list of the string's text alone, one shared list per text (lists of one id repeat
    // across records as their texts do).
    QStringList textList(const JsonNode &string, Place place);
    // The number of texts held.
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    // A text made once, with the bytes it was made of; the entries lie in the order made.
    struct Entry
    {
        QByteArray bytes;
        QString text;
        // Made when first asked for.
        QStringList list;
    };
    // An open-addressed table at most half full, each slot holding its bytes' hash and the number
    // of its entry (0 for a free slot): a lookup compares bytes only where the hashes agree, and
    // is made tens of thousands of times. Growing moves the small slots alone, never a text.
    struct Slot
    {
        size_t hash = 0;
        quint32 entry = 0;
    };
    struct Tally
    {
        quint32 read = 0;
        quint32 made = 0;
        bool plain = false;
    };

    // Whether the place's texts are still shared.
    bool shares(Place place) const { return !m_tallies[int(place)].plain; }
    // The entry of the string's bytes, made when they are new; valid until the next call.
    Entry &entryOf(const JsonNode &string, Place place);
    void grow();

    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
    std::array<Tally, size_t(Place::Count)> m_tallies {};
};
