#pragma once
// Settings-file access with the Windows profile-string semantics the program
// relies on: case-insensitive sections and keys, values cut at a tab or at
// " ;", trimmed, at most 149 characters; writes keep every other line as it
// was; files are Windows-1252 with CRLF line ends. A file that starts with
// the UTF-8 byte-order mark (as some editors save it) is read and written as
// UTF-8 and keeps its mark; no other file gets one.
#include <QByteArray>
#include <QString>

namespace vestra {

// The value of key in section of file: at most 149 characters, cut at the
// first tab, then at the first " ;", trimmed. A missing file, section or key
// (or an unreadable file) reads as "". Parsed files are cached by path,
// modification time and size, so repeated reads do not touch the disk again.
QString LeggiIni(const QString& file, const QString& section, const QString& key);
// Writes value exactly as given (an empty value leaves "key="), replacing the
// key's value or creating the key, the section or the file; every other line
// stays byte-for-byte. A key whose line already reads as value (what
// LeggiIni gives) is left as it stands, comment, quotes and a value longer
// than 149 characters included, and the file is not written. Programs
// writing one file at once take turns through a lock file beside it (file +
// ".lock"; one whose writer's process is gone is taken over at once), and
// the new text replaces the old in one step (temporary file + rename). A
// refused write (read-only file or folder, missing folder, a file that
// cannot be read, the lock not free within 15 s) is silently lost and leaves
// the file as it was. Pending events run afterwards when an application
// exists.
void ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value);

// The "Windows folder": environment variable VESTRA_WINDIR, else the user's
// configuration folder, with a trailing "/". Unlike the original the case is
// kept: upper-casing a path breaks it on a case-sensitive file system.
QString CartellaWindows();
// The logged-on user's name, case unchanged; "" when unknown.
QString NomeUtenteWindows();
// What comes before the first Chr(0), or the whole text.
QString TroncaAlNull(const QString& s);
// The operating system's version as major + minor / 100, formatted "Fixed"
// ("6,01"); VersioneDos derives a figure from the build number the same way
// the original did from the upper half of its version word.
QString VersioneWindows();
QString VersioneDos();

// Windows-1252 text conversion (0x80-0x9F mapped by hand; characters that
// the code page lacks become "?").
QString fromWindows1252(const QByteArray& bytes);
QByteArray toWindows1252(const QString& text);

} // namespace vestra
