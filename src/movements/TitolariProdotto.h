#pragma once
// The holders of one product: the work table WMovXprod with one row per
// mandate of the product and holder client, each with its position at the
// day before the start date and at the end date; its order, its marks, and
// the print tables of the holders print (the marked holders with their
// balances, or every movement of their mandates in the period).
#include <QString>
#include <QVector>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"

namespace vestra {

// What the extraction works with (the window takes it from its fields and
// the settings).
struct OpzioniTitolari {
    QString prodotto;
    int dataInizio = 0;             // 0: no start date
    int dataFine = 0;
    bool chiusi = false;            // closed clients and closed positions stay
    QString causali0;               // causals that end a listed product's position
    QString prodottiQuotati;        // product codes followed by "|" (gsVitaRiv + gsBancaRete)
    QString tabMovimenti = QStringLiteral("Movimenti");
    bool netto = true;              // net view: the effective investment a fund valued by amount is worth
    double fattoreValutaBase = 1;   // euro -> display currency
    OpzioniIndici indici;
};

// The rates the balances are divided by: looked up whenever the product's
// currency is not the euro, else 0 (no division).
struct CambiTitolari {
    double iniziale = 0, finale = 0;
    bool euro = true;               // a euro product (no rate looked up)
};
CambiTitolari CambiProdotto(const QString& moneta, int dataInizio, int dataFine, const OpzioniIndici& o);

// Rebuilds WMovXprod: every mandate of the product with a movement, once per
// holder client (closed clients only with chiusi), then the balances of each
// mandate (its movements read once, by date then code) and the removal of
// closed positions. One transaction: a failure leaves the list as it was.
Esito CaricaTitolari(const OpzioniTitolari& o);

// The ORDER BY tail of the list for a column (0..11) and a mouse button
// (1 ascending, 2 descending).
QString OrdineTitolari(int colonna, int verso);

struct RigaTitolare {
    qint64 id = 0;                  // the row of WMovXprod
    QString sel;
    double saldoIni = 0, saldo = 0, spese = 0;
    QString mandato;
    int cliente = 0;
    QString ragsoc, estesa, indirizzo, localita, cap, provincia;
};
// The rows of WMovXprod in the order given. Raises ErroreDati.
QVector<RigaTitolare> LeggiTitolari(const QString& ordine);

// Marks: every row, or the rows given by id; inversion of every mark.
Esito MarcaTitolari(bool marcati);
Esito MarcaTitolare(qint64 id, bool marcato);
Esito InvertiTitolari();

// The holders print: false when no row is marked (nothing written).
struct OpzioniStampaTitolari {
    bool dettaglio = false;         // every movement, else the totals
    bool lordo = false;             // detail amounts gross, else net of fees
    QString ordine;                 // the list's ORDER BY tail
    QString prodotto, descrizione;
    int dataInizio = 0, dataFine = 0;
    QString tabMovimenti = QStringLiteral("Movimenti");
};
struct EsitoStampaTitolari {
    Esito esito;
    bool marcati = true;
};
inline const QString kNessunTitolare = QStringLiteral("Nessun Cliente è stato selezionato");
EsitoStampaTitolari StampaTitolari(const OpzioniStampaTitolari& o);

} // namespace vestra
