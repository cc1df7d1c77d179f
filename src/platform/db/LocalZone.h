#pragma once
// Every date a set reads becomes a local date-time, one mktime each. With TZ unset the C library
// looks at /etc/localtime again on every call (a stat per date, a quarter of filling a long list);
// named once, the zone is read once.

namespace db {

// Names the system's zone file in TZ when TZ is unset. Once, at the program's start, before any
// thread reads local time.
void keepLocalZone();

} // namespace db
