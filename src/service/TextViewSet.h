#pragma once

#include <QStringView>

#include <vector>

// A set of views of texts held elsewhere that stay where they are (the ids of the records a sync
// has read so far). Tens of thousands of ids go in at a time: each slot of the open table keeps
// the hash of its text beside the view, so that an insert compares texts only where the hashes
// agree and touches, as a rule, one slot and no text; a QSet compares the text of every slot it
// passes.
class TextViewSet
{
public:
    // Room for `count` texts in all without growing.
    void reserve(qsizetype count);
    // Whether the text was new; the set then holds the view.
    bool insert(QStringView text);
    qsizetype size() const { return m_count; }

private:
    struct Slot
    {
        // 0 for a free slot; a hash has its top bit set.
        size_t hash = 0;
        QStringView text;
    };
    void rehash(size_t size);

    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};
