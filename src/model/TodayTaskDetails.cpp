/*
 * Backs the task details with copy-on-write: both block types come from object pools, a writer
 * gets a block no other copy shares, and a copy without a block reads one static set of defaults.
 */
#include "TodayTaskDetails.h"

#include "BlockPool.h"

void *TodayTaskDetails::Held::operator new(std::size_t size)
{
    Q_ASSERT(size == sizeof(Held));
    return PooledObjects<Held>::allocate();
}

void TodayTaskDetails::Held::operator delete(void *block)
{
    PooledObjects<Held>::release(block);
}

void *TodayTaskDetails::RareHeld::operator new(std::size_t size)
{
    Q_ASSERT(size == sizeof(RareHeld));
    return PooledObjects<RareHeld>::allocate();
}

void TodayTaskDetails::RareHeld::operator delete(void *block)
{
    PooledObjects<RareHeld>::release(block);
}

TodayTaskDetails::Fields &TodayTaskDetails::edit()
{
    if (!m_held)
        m_held = new Held;
    else
        m_held.detach();
    return m_held->fields;
}

TodayTaskDetails::RareFields &TodayTaskDetails::editRare()
{
    // The outer block must be detached first: its copy still points to the same rare block, which
    // raises that block's count so the detach below copies it too.
    edit();
    QExplicitlySharedDataPointer<RareHeld> &rare = m_held->rare;
    if (!rare)
        rare = new RareHeld;
    else
        rare.detach();
    return rare->fields;
}

const TodayTaskDetails::Fields &TodayTaskDetails::empty()
{
    static const Fields none;
    return none;
}

const TodayTaskDetails::RareFields &TodayTaskDetails::emptyRare()
{
    static const RareFields none;
    return none;
}
