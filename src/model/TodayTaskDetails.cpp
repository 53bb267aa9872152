#include "TodayTaskDetails.h"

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
