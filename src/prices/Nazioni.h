#pragma once
// The nations and their currencies (TabNazioni): the key is the currency
// code the whole program uses, also the nation of a client's address.
// Look-ups by prefix and in code order, the save and the guarded delete.
// Failures of the reads raise ErroreDati; the writes give an Esito.
#include <QString>
#include <optional>

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"

namespace vestra {

// The position a currency newly admitted to rate keeping gets, before the
// user places it in the exchange-rate list.
inline constexpr int kGesCmbNuova = 999;

struct Nazione {
    QString codice;      // as stored (a write is given its code apart)
    QString descrizione;
    QString codiceISO;
    QString codiceISTAT;
    QString tipoNaz;     // "S" in the euro area, "N" outside
    int gesCmb = 0;      // 0 no rates kept; else the position in the rate list
};

int ContaNazioni();
// The row of the code itself (in whichever shape it is stored), else the
// first row whose code begins with the text, blanks around a stored code
// and case aside (core/CodiciTabelle, TrovaCodiceCheInizia); nothing when
// there is none.
std::optional<Nazione> CercaNazione(const QString& prefisso);
// The row with the next higher (successiva) or lower code than the text.
std::optional<Nazione> NazioneAdiacente(const QString& codice, bool successiva);
// The row the code names (core/CodiciTabelle: a stored key given back finds
// its own row).
std::optional<Nazione> LeggiNazione(const QString& codice);

// Stores the row the code names (the row a window shows, else the code
// typed: a new one, or the stored row changed, its key kept) in one
// transaction; n.codice is not read. A new row's code is stored trimmed and its blank texts as " ".
// A stored row gets only the columns that read otherwise than it is shown
// (texts trimmed, a euro flag other than "S" as "N", a Null rate position as
// 0): what was not changed stays as stored, a Null included.
Esito SalvaNazione(const CodiceIndicato& codice, const Nazione& n);

// Where the row the code names is in use: products, rates, unit values,
// clients' nations, each read by the rule every look-up reads a code by.
// Empty when nowhere.
QString UsoNazione(const QString& codice);
// Deletes the row the code names, and only it, unless it is in use
// ("NON CANCELLO " + code).
Esito EliminaNazione(const CodiceIndicato& codice);

} // namespace vestra
