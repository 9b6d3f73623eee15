#pragma once
// Reading back a stored situation file ("SxC" from the client situation,
// "SfP" from the pension-fund situation): lines ended by CR LF, every field
// followed by ";" (the caption line whole); a field holding ";", a double
// quote or a line break is enclosed in double quotes (quotes inside
// doubled), as the writers put it.
#include <QByteArray>
#include <QStringList>
#include <vector>

namespace vestra {

// The file split back: one list of fields per line (line 1 whole).
std::vector<QStringList> LeggiMemoSituazione(const QByteArray& contenuto);

} // namespace vestra
