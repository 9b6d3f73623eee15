#pragma once
// The two product groupings (TabGruppi, TabGruppi2: a one-character code and
// a description) and their shared colours (ColoriGrp: one colour per bare
// code, whichever grouping it belongs to).
#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"

#include <QString>
#include <optional>

namespace vestra {

// "TabGruppi" followed by "" or "2"; anything else is not a grouping.
QString TabellaGruppi(const QString& qualeGruppo);
bool QualeGruppoValido(const QString& qualeGruppo);

struct RecordGruppo {
    QString codice;
    QString descrizione;             // trimmed
    std::optional<qint64> colore;    // ColoriGrp; nothing when no row or no value
};

// The stored key of the code itself (in whichever shape it is stored), else
// of the first code that begins with testo, blanks around a stored code and
// case aside (core/CodiciTabelle, TrovaCodiceCheInizia).
std::optional<QString> CercaCodiceGruppo(const QString& qualeGruppo, const QString& testo);
// The next code after / the last code before `codice` (blank: from the start
// / nothing before).
std::optional<QString> GruppoSuccessivo(const QString& qualeGruppo, const QString& codice);
std::optional<QString> GruppoPrecedente(const QString& qualeGruppo, const QString& codice);
std::optional<RecordGruppo> LeggiGruppo(const QString& qualeGruppo, const QString& codice);
int ContaGruppi(const QString& qualeGruppo);

// The group row and, when a colour is given, its ColoriGrp row, in one
// transaction: both are written or neither. A blank description is stored
// as one blank. The row the code names (the row a window shows, else the
// code typed) keeps its stored key; a new code is stored trimmed, in
// capitals.
Esito SalvaGruppo(const QString& qualeGruppo, const CodiceIndicato& codice, const QString& descrizione,
                  std::optional<qint64> colore);
// Deletes the group row the code names only: its colour and the products
// keep the code.
Esito EliminaGruppo(const QString& qualeGruppo, const CodiceIndicato& codice);

} // namespace vestra
