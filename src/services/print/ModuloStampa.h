#pragma once
// Where a report's layout is and how many copies a request asks for: the
// checks of a print request before anything is read or painted. (The request
// itself, with its messages, is services/ui/StampaReport.h.)
#include <QString>
#include <QVariant>

#include <optional>

namespace vestra {

enum class RicercaModulo { Trovato, Mancante, Rifiutato };

// Where the layout of a report file name is: the operator's folder first,
// then the general one. A name that is not a plain file name, or that
// resolves outside its folder, is refused. *path is the file found, or the
// one looked for in the general folder when it is missing.
RicercaModulo cercaModulo(const QString& nome, const QString& cartellaOperatore,
                          const QString& cartellaGenerale, QString* path);

// Copies asked for: a value that reads as 0 (also an empty or non-numeric
// text) gives 1; otherwise it is rounded and must lie in 0..255. None when
// out of range.
std::optional<int> copieDiStampa(const QVariant& v);

} // namespace vestra
