#pragma once
// What the product editor asks of the data: the checks of its boxes, the
// fee shares it shows, the save of the product with its split and export row,
// and the deletion of a product with everything that hangs on it.
#include "core/lookups/ErroreDati.h"
#include "mandates/products/EsportazioneProdotto.h"
#include "mandates/products/RecordProdotto.h"
#include "mandates/products/RipartizioneProdotto.h"

#include <QString>
#include <QVector>

namespace vestra {

// The editor's 22 boxes (index 1..22; element 0 unused).
using CaselleProdotto = QVector<QString>;

// The check of box i when it is left (the currency box already holding the
// euro code when it was blank): 0 when right, else the number of the box in
// error. Currencies other than the euro code must be in TabNazioni; days
// up to 31, months up to 12; the year box checks the whole date, which may
// also be all blank or 00/00/0000; a price, rate or percentage box holds a
// figure or nothing (a text no reading of numbers fits, "1,2,3", is wrong).
int ControllaCampoProdotto(int i, const CaselleProdotto& caselle, const QString& codEuro);
// The price, rate and percentage boxes, in the order they are met.
const QList<int>& CampiCifraProdotto();
// The message of an error number ("" for a number without one).
QString TestoErroreProdotto(int numero);
// The box the focus goes back to: the day box of a wrong date.
int CampoErroreProdotto(int numero);

// True when a stored product is that code as every look-up reads it
// (TrovaCodice: any shape, "12" beside a stored "0012"). ErroreDati when
// the table cannot be read.
bool ProdottoEsiste(const QString& codice);

// A confirmation of the editor.
struct SalvataggioProdotto {
    RecProdotto prodotto;                  // code: the one typed
    // The stored row the editor shows, which the save writes (its key kept
    // beside any twin); none for a new product and for a duplicate.
    std::optional<CodiceMemorizzato> riga;
    // The columns of a stored product the user changed (a duplicate is a new
    // row: every column).
    ColonneScritte colonne = ColonneScritte::tutte();
    QVector<RigaRipartizione> ripartizione;
    bool scriviRipartizione = true;        // false: the split stays as stored
    bool duplicato = false;                // saved under a new code
    RigheEsportazione* esportazione = nullptr;
    QString codEuro;
};
// In one transaction: the product row; its split (replaced, or for a
// duplicate copied onto the new code's rows); for a duplicate whose code fits
// the export table, its export row; the unit-value step. A failure leaves
// every table as it was and says why; `esportazione` keeps a row only once
// committed.
Esito SalvaProdotto(const SalvataggioProdotto& s);

// The product deleted with its mandates, in one transaction: the movements
// of those mandates in the movement table named (Movimenti or Movimenti_CV
// only), their holders, plans and coupons, the mandates, the split rows and
// the product row, then the unit-value step with the choice shown. A failure
// keeps everything and says why.
Esito CancellaProdotto(const CodiceIndicato& codice, const QString& tabellaMovimenti, int sceltaIndici);

} // namespace vestra
