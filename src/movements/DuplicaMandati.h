#pragma once
// The copy of a client's mandates onto a fictitious client: each mandate
// valued at a start date (by balance, or by the money effectively put in),
// then, for the mandates chosen, a new mandate under the source code and
// the first free letter, held by the target client, with one opening
// movement carrying the figures of the list.
//
// The movement copy of the client goes into a work table of its own
// (MovPersCli); the valuation reads only that table.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "services/SaldiIniziali.h"

namespace vestra {

inline const QString kTabMovPersCli = QStringLiteral("MovPersCli");

// What the valuation works with (the window takes it from its fields and
// the settings).
struct OpzioniCopiaMan {
    int cliente = 0;
    bool investito = false;         // effective investment, else balance
    bool cointestati = false;       // jointly held mandates too
    int dataIniziale = 0;           // day number of the start date
    int dataRegistrazione = 0;      // day number of the opening movements
    bool lordo = false;             // effective investment summed gross
    int saldoIniOggi = 0;           // 1: the opening position includes the start day
    int decimaliIndice = 2;         // unit values are shown (and copied) as amounts
    QString tabLavoro = kTabMovPersCli;
    OpzioniIndici indici;
    // The movement table and the opening rows' causals and euro code (the
    // window takes them from the settings); the client, the work table and
    // saldoIniOggi above hold over theirs.
    OpzioniSaldiIniziali saldi;
};

// A start date typed as day, month and year: the day number, or nothing
// when the three texts are no valid date.
std::optional<int> DataDaTesti(const QString& giorno, const QString& mese, const QString& anno);

// Refills the work table with the client's movements the mode needs: by
// balance, the start day's movements (from the day the opening position
// leaves off) and one opening row per mandate held before; by effective
// investment, every movement up to the start date. One transaction: a
// failure leaves the table as it was and says why.
Esito PreparaMovimentiLavoro(const OpzioniCopiaMan& o);

// One listed mandate, with the figures its copy starts from, rounded as the
// list shows them.
struct RigaCopiaMan {
    QString mandato, gruppo, prodotto, descrizione, moneta;
    double importo = 0;     // balance or effective investment, to the cent
    double quote = 0;       // to three decimals
    double indice = 0;      // rounded as amounts
    bool perImporto = false;  // the product is valued by amount (unit value 1)
};

struct ValutazioneCopiaMan {
    QVector<RigaCopiaMan> righe;   // by product group, then mandate
    double totale = 0;             // of the amounts
    bool movimenti = false;        // the work table had rows to value
};

// Values every mandate of the work table from its rows (one walk, by group,
// mandate and date) and lists those still holding units. Raises ErroreDati.
ValutazioneCopiaMan CalcolaSaldiMandati(const OpzioniCopiaMan& o);

// The first free code for a copy of a mandate: the code followed by "A".."Z",
// then "a".."z"; the codes compare without regard to case, as the mandate
// key does. Nothing when all 52 are taken.
std::optional<QString> CodiceLiberoMandato(const QString& sorgente);

// The mandate that receives the copies of a source mandate in the movement
// duplication: a new code, the product given, fixed blank values, and the
// holder row of the client. Runs inside the caller's transaction; nothing
// (and nothing written) when no code is free. Raises ErroreDati.
std::optional<QString> CreaMandatoCopia(const QString& sorgente, const QString& prodotto, int cliente);

// The mandates the client holds, alone or jointly, closed ones included, in
// the order of the file. Raises ErroreDati.
QStringList MandatiCliente(int cliente);

// One listed mandate to copy, with the figures of its opening movement.
struct MandatoDaCopiare {
    QString mandato, prodotto, moneta;
    double importo = 0, quote = 0, indice = 1;
};

struct EsitoDuplica {
    Esito esito;
    QString nuovoMandato;    // "" when nothing was written
};

inline const QString kNessunCodiceLibero = QStringLiteral("NESSUN CODICE LIBERO PER IL MANDATO ");

// The copy of one mandate onto the client: the source row under the new
// code, the client's holder row and the opening movement (causal "001",
// MovTipo "I", rate 1) dated on the registration day, all in one
// transaction. valutaBase names the amount's currency; fattoreValuta turns
// the euro amount into it (1 for the euro).
EsitoDuplica DuplicaMandato(const MandatoDaCopiare& m, int cliente, int dataRegistrazione,
                            const QString& valutaBase, double fattoreValuta = 1);

} // namespace vestra
