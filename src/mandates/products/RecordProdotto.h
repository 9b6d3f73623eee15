#pragma once
// The product master row (TabProdotti) and what a product does to the
// shared unit-value table Indici: a product whose unit values are held by
// date owns a marker row (its code, day 2, 999999999, its currency, 0) and
// every unit value of it carries the product's currency.
//
// Codes are trimmed before every seek and write and always bound, so a code
// with an apostrophe ("P'01") is an ordinary code. The writers run inside
// the caller's Transaction, apart from ConfermaProdotto and
// EliminaProdotto, which open their own.
#include <QString>
#include <optional>

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/ColonneScritte.h"

namespace vestra {

// Unit-value handling of a product (NoIndici, the list "Gestione Indici").
enum SceltaIndici : int { kIndiciSi = 0, kIndiciNo = 1, kIndiciChiuso = 2 };

// The marker row of a product among its unit values.
inline constexpr int kDataSegnaIndici = 2;                 // 01/01/1900
inline constexpr double kValoreSegnaIndici = 999999999;

// One TabProdotti row. Texts trimmed ("" for blank or Null); dates are day
// numbers, 0 none.
struct RecProdotto {
    QString codice;
    QString chiave;            // as stored, blanks included; empty for a row not read
    QString descrizione;
    QString descrDitta;
    QString finanziaria = QStringLiteral("R");
    QString categoria;
    QString gruppo;
    QString gruppo2;
    QString moneta;
    QString isin;
    double periodo = 0;
    int tipoPeriodo = 0;       // 0 none, 1 days, 2 months, 3 years
    int acqInvEff = 0;         // 0 "No", 1 "Si"
    QString buoniCattivi;      // "0".."9"
    int noIndici = kIndiciSi;
    int emissioneDat = 0;
    double emissioneImp = 0;
    int acquistoDat = 0;
    double acquistoImp = 0;
    int scadenzaDat = 0;
    double scadenzaImp = 0;
    double tasso = 0;
    double tassazione = 0;
    double perc1 = 0, perc2 = 0, percSpese = 0, perc3 = 0, perc4 = 0;
    bool percSpeseNulla = false;   // PercSpese Null: the fee statement takes the default
    QString categMacro, categAssoGest, codiceRKT;
};

// The stored key of the product a code names (the row a window shows, else
// the code typed), by the rule of every code look-up (the row stored
// exactly in the shape given first, so a key read back names its own row
// beside a twin); the code trimmed when no row is that code. Raises
// ErroreDati when the table cannot be read.
QString ChiaveProdotto(const CodiceIndicato& codice);

// The product a code names (see ChiaveProdotto); none when there is no such
// row. Raises ErroreDati when the table cannot be read.
std::optional<RecProdotto> LeggiProdotto(const QString& codice);

// Writes the row the code names (ChiaveProdotto; edit, or add under the
// trimmed code). A stored row gets
// only the columns named; a missing one is added whole. The three network
// fields (CategMacro, CategAssoGest, CodiceRKT) are never written: they come
// with the product table. Inside the caller's Transaction.
bool ScriviProdotto(const RecProdotto& p, QString* errore = nullptr,
                    const ColonneScritte& colonne = ColonneScritte::tutte());

// The sizes of the code and description boxes: the declared sizes of the
// columns, else 10 and 60 (a description is never longer than 60).
int LunghezzaCodiceProdotto();
int LunghezzaDescrizioneProdotto();

// The unit-value step after a product was written (conferma) or deleted:
// nothing unless the choice is "Si"; a deletion removes the marker row
// (the dated rows stay); a confirmation adds the marker when missing and
// sets the currency (blank: the euro code) on every row of the code. Inside
// the caller's Transaction; false with the Italian text when refused.
bool PassoIndiciProdotto(const QString& codice, bool conferma, int scelta, const QString& moneta,
                         const QString& codEuro, QString* errore = nullptr);

// A product confirmed: the row and its unit-value step in one transaction
// (a failure leaves both tables as they were).
Esito ConfermaProdotto(const RecProdotto& p, const QString& codEuro);
// The row of the code deleted and, when one was deleted, its unit-value
// step with the choice shown, in one transaction. `eliminato` tells whether
// a row went.
Esito EliminaProdotto(const QString& codice, int scelta, bool* eliminato = nullptr);

} // namespace vestra
