#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// app/finance/: the ledger (read, create, edit, move to the trash), the task choices and the
// categories. Amounts are integer cents; members whose ledger amounts are hidden get records
// without "amountCents" and "amount". An edit with a stale "version" is answered 409.
class FinanceRoutes
{
public:
    static void install(LocalService &service);

    static LocalReply transactions(const LocalCall &call);
    static LocalReply create(const LocalCall &call);
    static LocalReply update(const LocalCall &call);
    static LocalReply trash(const LocalCall &call);
    static LocalReply taskChoices(const LocalCall &call);
    static LocalReply categories(const LocalCall &call);
    static LocalReply addCategory(const LocalCall &call);

    static QString conflictMessage();
};
