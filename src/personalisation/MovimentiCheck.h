#pragma once
// The check's period and its work copy of a client's movements, the
// emptying of the check rows, and the value of everything the client holds
// in the products of a second statement type (balance-deviation analysis).
#include <QDate>
#include <QString>
#include <QVector>
#include <memory>

#include "core/lookups/ErroreDati.h"
#include "personalisation/CopiaLavoro.h"
#include "services/SaldiIniziali.h"

namespace vestra {

class LibroCheck;
struct OpzioniLibroCheck;

// The work table the check values (shared with the per-client limits window).
inline const QString kTabMovimentiCheck = QStringLiteral("MovCkPersCli");
// Statement-type slots of the check: the products valued, and the products
// of the balance-deviation total.
constexpr int kTipoECCheck = 4;
constexpr int kTipoECSaldo = 5;

// A date as typed in three fields (day, month, year).
struct CampiData {
    QString giorno, mese, anno;
};

// The period read from the fields, with the fields as they are to be shown.
struct PeriodoCheck {
    int dataDa = 0;
    int dataA = 0;
    CampiData da;
    CampiData a;
};

// The date of three fields, strict day/month/year with a four-digit year
// (an invalid QDate otherwise).
QDate DataDaCampi(const CampiData& campi);

// Strict day/month/year (year in four digits). An invalid start becomes
// 01/01/1900 with blank fields (" "); an invalid valuation date becomes
// today, its fields filled with today's "dd", "mm", "yyyy".
PeriodoCheck LeggiDatePeriodo(const CampiData& da, const CampiData& a);

struct OpzioniMovimentiCheck {
    int cliente = 0;
    bool cointestati = false;  // "Marriage": jointly held mandates count too
    bool cedole = false;       // coupons lower the opening values
    int dataDa = 0;
    int dataA = 0;
    // The run over all clients: the period's movements come back in the
    // result instead of being written into the work table, which then holds
    // only the opening rows; the run writes the whole table again for the
    // client it stops on. Ignored while a team is current.
    bool copiaInMemoria = false;
    // The copy's and opening rows' options as the window takes them (team,
    // day shift, movements table, causals; client and work table are set
    // here). A team makes copiaInMemoria ignored.
    OpzioniSaldiIniziali saldi;
    // With copiaInMemoria, the run's book read once (LeggiLibroCheck): the
    // client's rows come from it instead of his own read, and when none of
    // his mandates has movements before the cut-off day the work table is
    // left alone (no opening rows to work out). Ignored when it was read
    // with other options or without the client.
    std::shared_ptr<const LibroCheck> libro;
};

struct EsitoPreparazioneCheck {
    bool eseguita = false;         // false: no client, nothing done
    bool clienteInLista = false;   // the client is among the personalised clients (CliCkPersCli)
    EsitoSaldiIniziali esito;      // the copy and the opening rows (all or nothing)
    // With copiaInMemoria: the work copy as LeggiCopiaLavoro reads it back
    // from a full table (period movements and opening rows, by mandate then
    // date, in the order they would have been written); nothing when the
    // table was written in full after all.
    std::shared_ptr<const QVector<MovimentoCopia>> copia;
    // Read in the same pass: the rows of LeggiMovimentiPortafoglio for the
    // client and valuation day, from the active movement table.
    std::shared_ptr<const QVector<MovimentoCopia>> portafoglio;
    bool ok() const { return esito.ok(); }
};

// Makes the client current (glCliCodice, gsTabMovLavoro = MovCkPersCli)
// and rebuilds the work copy: the movements of the period in the products
// of statement type 4 plus one opening position per mandate held before the
// start. On failure the work table is as it was and the result says why.
// With copiaInMemoria the movements of the period stay out of the table
// (see copia).
EsitoPreparazioneCheck PreparaMovimentiCliente(const OpzioniMovimentiCheck& opzioni);

// What the book read of a run over all clients shares with each client's
// copy (the client ignored): the period's first day and cut-off day by the
// settings, the active movement table, the check's statement-type filter.
OpzioniLibroCheck OpzioniLibroMovimenti(const OpzioniMovimentiCheck& opzioni);
// The book read once for the clients of a run (nothing when it cannot be
// read: each client then reads his own rows, and reports his own failure).
std::shared_ptr<const LibroCheck> LeggiLibroCheck(const OpzioniMovimentiCheck& base, const QVector<int>& clienti);

struct EsitoSaldoTipoEC {
    double totale = 0;
    Esito esito;
};

// Value at the valuation day, in euro, of every mandate of the client (as
// holder or as the real holder of another's) in the products of the
// statement type: units up to that day of every causal by its sign, times
// the unit value, through the rate for another currency; a euro fund valued
// by amount is worth what was put in it in the view (netto), whatever its
// units, as in the situation. Read from the active movement table
// (gsTabMovimenti). A read failure fails the whole total (totale 0 and the
// reason), never a partial sum.
EsitoSaldoTipoEC SaldoClienteTipoEC(int cliente, int dataA, bool netto, int tipoEC = kTipoECSaldo);

// Empties the table of check rows (WWkPersCli by default).
Esito SvuotaRisultati(const QString& tabRisultati = QStringLiteral("WWkPersCli"));

} // namespace vestra
