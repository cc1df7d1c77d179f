#pragma once
// Private-profile settings files as Windows reads and writes them: "[section]" lines and
// "key=value" lines. Section and key names match without regard to case and keep their inner
// blanks; values are taken literally (no escapes, so "c:\" stays "c:\"), with the blanks around
// them dropped and one pair of enclosing quotes removed. Files are UTF-8 (a leading byte-order mark
// is skipped and kept), as the set-up writes them; a file that is not valid UTF-8 (an older one in
// the single-byte code page) reads as Latin-1. CRLF or LF. A bare file name lives in the settings
// folder, which stands in for the Windows folder.
#include <QString>

namespace ini {

// The settings folder: $QUORVALINDO_HOME, else ~/.config/quorvalindo. Not created here.
QString settingsFolder();

// Where a settings file of that name lives: an absolute path is taken as it is; any other name
// lives under the settings folder.
QString settingsPath(const QString& fileName);

// False when a file of that name is there but cannot be read (a folder, no permission). A file read
// is kept for the reads that follow, as readString keeps it.
bool readable(const QString& fileName);

// The value of the key, at most bufferSize - 1 characters of it (the caller's buffer holds the
// terminating NUL); `defaultValue` when the file, the section or the key does not exist.
QString readString(const QString& fileName, const QString& section, const QString& key,
                   const QString& defaultValue = {}, int bufferSize = 128);

// Writes the key, creating the file, the section or the key as needed; every other line, comments
// included, stays as it was. Returns false when the file cannot be written.
bool writeString(const QString& fileName, const QString& section, const QString& key, const QString& value);

} // namespace ini
