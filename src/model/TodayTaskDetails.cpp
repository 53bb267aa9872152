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

TodayTaskDetails::Fields &TodayTaskDetails::edit()
{
    if (!m_held)
        m_held = new Held;
    else
        m_held.detach();
    return m_held->fields;
}

const TodayTaskDetails::Fields &TodayTaskDetails::empty()
{
    static const Fields none;
    return none;
}
