#pragma once
// The year-by-year situation of a client: one valuation per calendar year
// (1 January to 31 December) from the year of the period's start to the
// year of its end, with cumulative columns from the first year shown, all
// in one valuation pass; the rows for the print work tables (PrtCorpo, one
// per valued year, and the PrtTesta header) and the summary export.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "core/lookups/ErroreDati.h"
#include "services/valuation/Valutazione.h"

namespace vestra {

struct OpzioniSitAnnua {
    OpzioniValutazione valutazione;   // client, views, list-type filter
    int dataInizio = 0;               // the table's start (day number)
    int dataFine = 0;                 // the table's end
    QString percAss = QStringLiteral("I");
    float percMax = 95.0f;
    int versTrasf = 0;
};

struct RigaSitAnnua {
    int anno = 0;
    double saldoIniziale = 0, versato = 0, trasferitoP = 0, trasferitoN = 0, prelevato = 0;
    double riferimento = 0;           // effective investment + opening balance
    double saldoFinale = 0, plusMinus = 0, plusMinusCumulato = 0, cedole = 0;
    double percentuale = 0;           // not rounded
    double percentualeCumulata = 0;   // rounded to 2
    double tir = 0, tirCumulato = 0;
};

struct EsitoSitAnnua {
    bool ok = true;
    QString errore;
    QVector<RigaSitAnnua> righe;
    double versato = 0, trasferitoP = 0, trasferitoN = 0, prelevato = 0, cedole = 0;   // cumulative
};

// The table. A failed valuation stops it (ok false, errore why).
EsitoSitAnnua CalcolaSitAnnua(const OpzioniSitAnnua& o);

// What the header carries beside the figures.
struct TestataSitAnnua {
    QString nome, codice, inizio, ultimo, nettoLordo;
    QString totali;                   // SitAnnuaTotali: character i "1" keeps option i
    std::array<bool, 9> caselle{};    // chkParam(1..9) as ticked
};

// PrtCorpo and PrtTesta emptied and written in one transaction (amount
// texts by FormattaImporto width 12, percentages "#,###,###,##0.00").
Esito ScriviSitAnnua(const EsitoSitAnnua& e, const TestataSitAnnua& t);

// True when character i (1..9) of the totals option string is "1".
bool OpzioneTotali(const QString& totali, int i);

// The rows of PrtCorpo as the window's grid shows them: the fifteen text
// fields in the grid's order (year, opening, deposits, transfers in and
// out, withdrawals, investment, final, plus/minus, cumulative plus/minus,
// coupons, %, cumulative %, rate, cumulative rate). ErroreDati on a failed read.
QVector<QStringList> RigheSitAnnua();

// The summary export of the rows in PrtCorpo: header "ANNO;SALDO INIZIALE;...",
// columns 2-5 of the grid left out, the last four fields followed by "%";
// an amount of 0 an empty field. Empty when PrtCorpo has no row.
// ErroreDati on a failed read.
QByteArray ContenutoSitAnnuaSintesi();

} // namespace vestra
