#pragma once
// The pension-fund valuation: the work copy MovPensione (movements of the
// period and opening rows) turned into one MovimentiFinti row per mandate
// of product class "8", with the screen's totals. Headless: the window
// builds the options, shows the messages and fills the grid.
//
// MovimentiFinti fields carry the pension meanings here: FinRlordo the
// balance, FinRNetto the plus/minus sum (kept out of the balance),
// FinVLordo/FinVNetto the first deposits, FinTLordP/FinTLordN the subsequent
// deposits and FinTNettP/FinTNettN the additional deposits (gross/net),
// FinPLordo/FinPNetto the withdrawals, FinEffett the effective investment
// of the view, FinIndice 0; FinCedole and FinSaldo are left Null.
#include <QString>
#include <vector>

#include "core/lookups/Indici.h"

namespace vestra {

struct OpzioniFondi {
    int cliente = 0;                 // 0: nothing is computed
    int dataFine = 0;                // the valuation day
    int dataPrima = 0;               // the period's first day, lowered by earlier movements
    bool lordo = false;              // gross view (else net)
    bool chiusi = false;             // CheckClose: also mandates without units
    QString tabMovimenti = QStringLiteral("MovPensione");
    QString cauSaldoIniPiu = QStringLiteral("SI+");
    QString cauSaldoIniMeno = QStringLiteral("SI-");
    OpzioniIndici indici;            // its codEuro goes into FinMoneta
};

// One mandate as written (FinCodice = its position + 1).
struct FondoValutato {
    QString mandato, prodotto, descrizione, classe, categoria, gruppo;
    double quote = 0, saldo = 0, plusMinus = 0, indice = 0;
    double primoLordo = 0, primoNetto = 0;
    double successivoLordo = 0, successivoNetto = 0;
    double aggiuntivoLordo = 0, aggiuntivoNetto = 0;
    double prelevatoLordo = 0, prelevatoNetto = 0;
    double saldoIniziale = 0, effettivo = 0;
};

struct AvvisoFondi {
    QString testo, titolo;
};

struct RisultatoFondi {
    bool calcolata = false;          // SituazioneCalcolata
    bool riuscita = false;           // the rows are written: fill the grid
    std::vector<AvvisoFondi> avvisi; // in the order met (a failure last)
    std::vector<FondoValutato> fondi;
    double totaleSaldo = 0;
    double totaleSaldoIniziale = 0;
    int dataPrima = 0;
    long long righe = 0;             // movement rows read
};

// Empties MovimentiFinti and writes this valuation's rows in one
// transaction; a failure while writing rolls back (the table stays empty).
// With a cache its look-ups are reused (made with o.indici).
RisultatoFondi CalcolaSituazioneFondi(const OpzioniFondi& o, CacheIndici* cache = nullptr);

} // namespace vestra
