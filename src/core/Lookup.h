#pragma once
// Code look-ups in the code tables (any table of the main database with a
// text key Codice, a text Descrizione, an index "primaria" on Codice and an
// index "secondaria" on Descrizione), and the product windows opened as
// pickers. Results travel through the hand-over globals: gsCodiceTrovato /
// gsDescrizioneTrovata for a look-up, gsCodiceScelto / gsDescrizioneScelta
// for a picker.
#include <QString>
#include <functional>

class QWidget;

namespace vestra {

// Looks the text up in the table named by gsNomeTabella: mode 1 by code
// (exact), mode 2 by description (equal on the first 17 characters, case
// counting). The table stays open in grsTabella on the row found; a failed
// look-up leaves gyTabellaAperta at 9 so that the next one reopens it. Any
// other mode only opens the table.
void CercaCodiceTabella(const QString& testo, int modo);
// True when the code in gsCodiceScelto is missing from the table named by
// gsNomeTabella (or blank, when vuotoMancante is not 0). On false the
// description is in gsDescrizioneTrovata. Closes the code table.
bool CaricaDescrizioneCodice(int vuotoMancante);

// The product search window: shown modally with its mode, the caller's extra
// condition and whether closed products are listed too; it sets
// gsCodiceScelto / gsDescrizioneScelta when the user confirms a product.
using FinestraRicProd = std::function<void(int plModo, const QString& plSqlRic, int plAncheClose)>;
// The product editor: shown modally in mode plGestIns on product plCodProd;
// returns its change flag pgChange.
using FinestraGesProd = std::function<int(const QString& plGestIns, const QString& plCodProd)>;
// The product windows register themselves here (they belong to the product
// subsystem); without one, the pickers open nothing and choose nothing.
void ImpostaFinestraRicProd(FinestraRicProd f);
void ImpostaFinestraGesProd(FinestraGesProd f);

void RicercaProdotto(QWidget* finestra, const QString& condizione, int modo, int ancheChiusi);
int ApriGestioneProdotti(QWidget* finestra, const QString& codice);

// Number of coupon rows of a mandate (callers test it for 0).
int ContaCedoleMandato(const QString& mandato);

} // namespace vestra
