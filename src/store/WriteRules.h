#pragma once

// How one write of the store behaves around its single request. The defaults are those of the
// task writes; each area names where its writes differ.
struct WriteRules
{
    // Who may send: a signed-in account with a token, or any session token.
    enum class Sender { Account, Token };
    // What must still hold when the answer arrives: nothing, the same token, the same token of a
    // signed-in account, or the same token and authentication generation.
    enum class Guard { None, Token, Account, Session };
    // What a failed guard does to the answer.
    enum class Ended { Dropped, Unauthorized, AccountSwitched };
    // What follows a normal end.
    enum class After { Nothing, Pull, FullRefresh };

    Sender sender = Sender::Account;
    Guard guard = Guard::Account;
    Ended ended = Ended::Dropped;
    After after = After::Pull;
    // The busy mark and writeError ("无网络" after an uncertain failure, none after a success).
    bool busyMark = true;
    // A refused token signs out while the session that sent it still holds; otherwise it is
    // handed on untouched.
    bool refusalSignsOut = true;

    // A read or a write of the work areas outside the task frame: any session token, no busy
    // mark, its answer only for the same session.
    static constexpr WriteRules read()
    {
        WriteRules rules;
        rules.sender = Sender::Token;
        rules.guard = Guard::Session;
        rules.ended = Ended::Unauthorized;
        rules.after = After::Nothing;
        rules.busyMark = false;
        return rules;
    }
    // The same, its answer handed back whatever the session does meanwhile.
    static constexpr WriteRules unguarded()
    {
        WriteRules rules = read();
        rules.guard = Guard::None;
        return rules;
    }
    // A task write whose answer, after an account change, is refused with "账号已切换".
    static constexpr WriteRules taskWrite(Ended ended = Ended::Dropped)
    {
        WriteRules rules;
        rules.ended = ended;
        return rules;
    }
    constexpr WriteRules then(After next) const
    {
        WriteRules rules = *this;
        rules.after = next;
        return rules;
    }
};

// What follows a batch of writes.
enum class BatchEnd {
    // A full refresh while the batch's session still holds; a session that ended fails the batch
    // with unauthorized (unless a request failed first).
    RefreshSameSession,
    // The same, and a session that ended during the refresh fails the batch with unauthorized.
    RefreshSameSessionChecked,
    // A full refresh of whichever account is signed in now.
    RefreshAnySession,
    // A full refresh only after a failure, while the session holds; a success refreshes nothing
    // (the caller applies it) and a session that ended fails with unauthorized.
    RefreshAfterFailure,
    // Nothing: the caller reads again what it shows. A session that ended fails the batch with
    // unauthorized (unless a request failed first).
    Nothing,
};
