#pragma once

class LocalService;

// The update host's role: the feed at /updates/linux/latest.json and the release files directly
// in /updates/linux, with the content a test sets (LocalService::setUpdateFile). Not under app/:
// no token is asked for.
namespace UpdateHostRoutes {

void install(LocalService &service);

} // namespace UpdateHostRoutes
