#pragma once
// The per-client limits window's engine: one client's portfolio valued
// into WkPersPortafoglio with the limits of every row beside the figures
// (the client's saved limits, else its products' defaults), and the save of
// the rows as the client's limits in PersPortafoglio.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "personalisation/Limiti.h"
#include "personalisation/ValutazionePers.h"
#include "services/SaldiIniziali.h"

namespace vestra {

// The work table of the window.
inline const QString kTabLavoroPersPort = QStringLiteral("WkPersPortafoglio");

// The limits a row of the window starts from.
struct LimitiCaricati {
    LimitiPers limiti;
    bool salvati = false;    // the client has saved limits under the key
    int data = 0;            // PpData of the saved row (day number), 0 without
};

// The client's saved row under the key; without one, for a mandate key, the
// defaults of the mandate's product (Performance), with no adjustment
// limits; 0 everywhere for a group or portfolio key without a saved row.
// The mandate code is bound. A database failure raises ErroreDati.
LimitiCaricati CaricaLimitiMandato(int cliente, const QString& chiave);

struct OpzioniPortafoglioPers {
    int cliente = 0;
    int dataDa = 0, dataA = 0;       // period start, valuation day
    bool netto = true;               // view "N" (else "L")
    bool percSuInvestito = true;     // base "I" (else "V")
    bool cointestati = false;        // "marriage": jointly held mandates count too
    bool tipoPerformance = true;     // else Rendimenti: yields computed and shown as the percentage
    bool lordoGruppo = false;        // the gross choice shared with the situation screens (group yield)
    QString codEuro = QStringLiteral("EUR");
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString cauPlus = QStringLiteral("PM+"), cauMinus = QStringLiteral("PM-");
    OpzioniSaldiIniziali saldi;      // the work copy's options as the window takes them (OpzioniMovimentiCheck)
};

struct EsitoPortafoglioPers {
    bool eseguito = false;           // false: no client, nothing built
    int cliente = 0;                 // the client whose rows the table holds
    bool conMovimenti = false;
    int righeGruppo = 0;             // group rows written
    int ultimaImpostazione = 0;      // latest saved day among the mandate rows, 0 for none
    bool senzaLimiti = true;         // no row of the client had saved limits
    QStringList messaggi;            // failed mandate yields (Rendimenti), for the window
    Esito esito;                     // a database failure: the table is as it was
    // "Ultima impostazione:  dd/mm/yy", or "" when no mandate row was saved.
    QString testoUltimaImpostazione() const;
};

// Builds the window's rows: first the client's own copy of its movements
// for the period (without coupons), then the valuation of every mandate,
// group and the portfolio with the limits of each row. The table is
// refilled in one transaction.
EsitoPortafoglioPers CalcolaPortafoglioPers(const OpzioniPortafoglioPers& opzioni);

// The window's rows as they stand (the user's edits included), ordered by
// group and product; the total row has no colour. A database failure
// raises ErroreDati.
QVector<RigaPers> LeggiRighePortafoglioPers();

// The entries of the window's list of personalised clients, by name: the
// code right-aligned in nine characters, "-", the name in sixty, "-", the
// address, "-", the town, ">", the first three characters of the extended
// name. A database failure raises ErroreDati.
QStringList ElencoClientiPersPort();
QString VoceClientePersPort(const QVariant& codice, const QVariant& ragsoc, const QVariant& indirizzo,
                            const QVariant& localita, const QVariant& estesa);
// Position after a move through the list of n entries: "P" first, "U" last,
// "+" next (the last wraps to the first), "-" previous (wrapping back),
// anything else the same.
int PosizioneDopoMossa(const QString& mossa, int posizione, int n);

// True for a limit field of the window's rows (the cells the user types).
bool CampoLimitePersPort(const QString& campo);
// The value an emptied limit cell takes, by its field: an open lower bound
// (-99999) for a minimum, an open upper bound (+99999) for a maximum and
// for the upper deviation, 0 for the yield, the variance and the
// adjustments, and 0 for the lower deviation, which means that the general
// deviation applies (an open bound there would put the lower limit above
// the upper one). Nothing for a field that is not a limit.
std::optional<double> ValoreLimiteSvuotato(const QString& campo);
// Writes one limit of a row of the window. A field that is not a limit is
// refused.
Esito ScriviLimitePersPort(const QString& chiave, const QString& campo, double valore);

// Empties the window's rows.
Esito SvuotaRigheLavoro();

struct EsitoSalvataggioPers {
    bool salvato = false;
    bool primaVolta = false;         // the client had no saved limits before
    int righe = 0;                   // rows written
    Esito esito;
};

// Saves every row of the window as the limits of the client the rows were
// built for (clienteRighe), dated today. The code typed in the client field
// must name that same client: another code (or text that is not a code)
// is refused with a message, and nothing is written. One transaction: a
// failure writes nothing. Code 0: nothing to save.
EsitoSalvataggioPers SalvaPersonalizzazione(int clienteRighe, const QString& codiceCampo);

// The refusal when the client field names another client than the rows.
inline const QString kMessaggioClienteCambiato =
    QStringLiteral("IL CODICE CLIENTE NON CORRISPONDE AI DATI MOSTRATI: LIMITI NON SALVATI");

// The header of the print of the window's rows: the client fields and the
// date fields as they stand (TestoDataStampa), the view letter.
struct TestataStampaLimiti {
    QString codice, nome;
    QString dataDa, dataA;
    QString nettoLordo;   // "N" or "L"
};
// Fills the print work tables of the report "PersClGS": PrtTesta gets the
// header row (in one transaction), PrtCorpo a copy of every row of the
// window (mandates, groups and the total) by group, product and key. A
// failure gives the step's text; nothing should then be printed. When the
// body fails the committed header stays.
Esito PreparaStampaLimitiCliente(const TestataStampaLimiti& testata);
inline const QString kModuloLimitiCliente = QStringLiteral("PersClGS");

} // namespace vestra
