#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// app/film-studies: list, create, edit, delete and restore. Edits, deletions and restores carry
// the record's "version"; a stale one is answered 409.
class FilmStudyRoutes
{
public:
    static void install(LocalService &service);

    static LocalReply list(const LocalCall &call);
    static LocalReply create(const LocalCall &call);
    static LocalReply update(const LocalCall &call);
    static LocalReply remove(const LocalCall &call);
    static LocalReply restore(const LocalCall &call);

    static QString conflictMessage();
};
