#pragma once
// The annual yield of the portfolio check: the stepping solver over a flow
// set, with the check's own treatment of a failed computation.
#include <QHash>
#include <QString>
#include <optional>

#include "personalisation/CopiaLavoro.h"
#include "services/valuation/Tir.h"

namespace vestra {

// Label of a solve that reports nothing (groups, the whole portfolio).
inline const QString kEtichettaSilenziosa = QStringLiteral("!");

struct RendimentoPers {
    double tir = 0;         // annual yield in percent
    QString messaggio;      // for the window: "MANDATO <code>: OLTRE IL 100%" after a failure of a mandate's solve
};

// Title of the window's message box for messaggio.
inline const QString kTitoloErroreRendimento = QStringLiteral("VESTRA - ERRORE");

// Solves the flows from the direction segno (-1, 0, 1): rate segno x 10 %,
// steps of 9 points, back to the last accepted rate and a third of the step
// after a worse or sign-changing sum; stops within 0.01 of zero or after 100
// sums. Simple interest up to day 365, compound beyond. Moves flow 1 to day
// 0 in place when the last flow lies before day 365. Flows of one sign give
// 0. A computation that fails (the rate falls to -100 % or below beyond a
// year, a zero divisor, an overflow) gives 0 for the label "!" and 100 with
// the message for a mandate code.
RendimentoPers CalcolaTirPersonalizzazione(FlussiTir& flussi, int segno, const QString& etichetta);

// What the check's group and client yields read; the window fills it.
struct OpzioniRendimento {
    int cliente = 0;
    int dataDa = 0;                  // period start
    int dataA = 0;                   // valuation day
    bool nettoCliente = true;        // the window's net/gross letter is "N" (client yield)
    bool lordoGruppo = false;        // the gross choice shared with the situation screens (group yield)
    // The per-client limits window's group yield: every row whose sign is not
    // "+" goes out, and the closing value comes from the units rounded to
    // three decimals (the check screen moves no money on a sign other than
    // "+" or "-" and values the unrounded units).
    bool editorLimiti = false;
    QString codEuro = QStringLiteral("EUR");
    QString tabMovimenti = QStringLiteral("Movimenti");   // the active movement table
    QString tabLavoro = QStringLiteral("MovCkPersCli");   // the check's work copy
};

// The window's flow set and the direction the next solve starts from, which
// carries over from one computation to the next as the builders leave it.
struct FlussiRendimento {
    FlussiTir flussi;
    int segno = 0;
};

// The flows of every product group of the work copy (period movements and
// opening positions), read in one pass, each solved when asked for: the
// same yield as CalcolaTirGruppo for each group, without reading the work
// copy once per group. Group codes compare without regard to case. A
// database failure raises ErroreDati.
class RendimentiGruppi
{
public:
    // soloGruppo: the rows of that group only (bound); nothing without a client.
    static RendimentiGruppi leggi(const OpzioniRendimento& opzioni, const QString* soloGruppo = nullptr);
    // The same over the work copy's movements already read.
    static RendimentiGruppi leggi(const OpzioniRendimento& opzioni, const QVector<MovimentoCopia>& movimenti,
                                  AnagraficheCopia& anagrafiche, const QString* soloGruppo = nullptr);
    // The group's yield, solved silently from the direction its own last
    // mandate left (or the one stato carries); the flows end in stato. 0
    // for a group without rows.
    double risolvi(const QString& gruppo, FlussiRendimento& stato) const;

private:
    struct Gruppo {
        FlussiTir flussi;
        std::optional<int> segno;
    };
    QHash<QString, Gruppo> gruppi_;
};

// Yield of one product group over the work copy (period movements and
// opening positions), solved silently; 0 without a client. The group code
// is bound. A database failure raises ErroreDati.
double CalcolaTirGruppo(const OpzioniRendimento& opzioni, const QString& gruppo, FlussiRendimento& stato);

// Yield of every mandate the client holds in person, from all its stored
// movements (active movement table) up to the valuation day; a mandate held
// before the start enters with its value on the day before. Solved
// silently. A database failure raises ErroreDati.
double CalcolaTirPortafoglio(const OpzioniRendimento& opzioni, FlussiRendimento& stato);
// The same with the master rows of a valuation already under way.
double CalcolaTirPortafoglio(const OpzioniRendimento& opzioni, AnagraficheCopia& anagrafiche, FlussiRendimento& stato);
// The same over the movements LeggiMovimentiPortafoglio gives (or the same
// rows read otherwise, in the same order).
double CalcolaTirPortafoglio(const OpzioniRendimento& opzioni, const QVector<MovimentoCopia>& movimenti,
                             AnagraficheCopia& anagrafiche, FlussiRendimento& stato);
// The movements the portfolio's yield reads: every movement up to the
// valuation day of the mandates the client holds in person, by mandate then
// date (active movement table). A database failure raises ErroreDati.
QVector<MovimentoCopia> LeggiMovimentiPortafoglio(const OpzioniRendimento& opzioni);

} // namespace vestra
