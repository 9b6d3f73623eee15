#pragma once
// The good/bad classes as the prints name them, the report header row that
// carries those names, and the reports the good/bad print runs.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// Display names of classes 1 to 16 (index 0 = class 1): section BUONCATT of
// the settings file, key "NOMEBC" + network suffix + class number, trimmed.
QStringList NomiClassiBC(const QString& fileIni, const QString& suffissoRete);

// A good/bad class text ("0".."9") as a number; anything else is class 0.
int ClasseBC(const QVariant& v);

// The shares of a product split over categories (class "9"): the class of
// each category of TabMultiPartner and its percentage, as stored in single
// precision. A database failure raises ErroreDati.
std::vector<std::pair<int, float>> RipartizioneBC(const QString& prodotto);

// How many rows one classification run writes into BuoniCattivi. The
// six-row form only served a second report engine; our one renderer prints
// the pyramid from a single row.
int ContaRighePiramide();

// PrtTesta emptied and given one row whose TCampo1..TCampo16 hold the class
// names. A database failure gives the engine's reason.
Esito ScriviTestataClassi(const QStringList& nomi);

// The layouts the good/bad print runs, in order: the pyramid (the report file
// of key "Piramide" in Moduli) only when its layout is in the operator's or
// the general report folder, then "BuoCatX", or "BuoCatX2T" with the two
// pyramid totals.
QStringList ReportBuoniCattivi(bool dueTotali, const QString& cartellaOperatore, const QString& cartellaGenerale);

} // namespace vestra
