#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// Writes to the published videos that the projects hold: the gift flag and the trash.
class VideoRoutes
{
public:
    static void install(LocalService &service);

    // PATCH app/videos/<id> {"gift": "是"|"否"}: answers the changed video.
    static LocalReply update(const LocalCall &call);
    // DELETE app/videos/<id>/trash: the video leaves its project for the trash.
    static LocalReply trash(const LocalCall &call);
};
