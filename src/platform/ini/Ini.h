#pragma once
// Settings-file access with the Windows profile-string semantics the program
// relies on: case-insensitive sections and keys, values cut at a tab or at
// " ;", trimmed, at most 149 characters; writes keep every other line as it
// was; files are Windows-1252 with CRLF line ends.
#include <QString>

namespace vestra {

QString LeggiIni(const QString& file, const QString& section, const QString& key);
void ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value);

// The "Windows folder": environment variable VESTRA_WINDIR, else the user's
// configuration folder; in capitals with a trailing separator as callers expect.
QString CartellaWindows();
QString NomeUtenteWindows();
QString TroncaAlNull(const QString& s);

} // namespace vestra
