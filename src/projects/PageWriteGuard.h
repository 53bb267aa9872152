#pragma once

#include <QtGlobal>

// What a page's running write checks when it ends: the page still shown as it was when the
// write began (not shown afresh since) and the same account signed in. A write that ends
// otherwise changes nothing of the page.
class PageWriteGuard
{
public:
    // The page shown afresh, or another account: writes in flight go stale.
    void advance() { ++m_epoch; }
    quint64 epoch() const { return m_epoch; }

    struct Ticket
    {
        quint64 epoch = 0;
        quint64 account = 0;
    };
    Ticket ticket(quint64 accountGeneration) const { return {m_epoch, accountGeneration}; }
    bool holds(const Ticket &ticket, quint64 accountGeneration) const
    {
        return ticket.epoch == m_epoch && ticket.account == accountGeneration;
    }

private:
    quint64 m_epoch = 0;
};
