#pragma once
// The good/bad ("Buoni e Cattivi") classification of the client shown, or of
// the client's team: every mandate of the situation's movements valued at
// the situation date and summed by good/bad class (1 to 9), the classes
// grouped into three asset kinds (fixed income "O", equity "A", pension and
// policies "P") with their weights and ranking and, for a print, the
// four-level pyramid. The result is the work table BuoniCattivi, read by the
// good/bad reports, the category summary and the risk panel.
//
// Headless: the print panel's boxes arrive in PannelloBuoniCattivi, the
// situation's state in ContestoBuoniCattivi; what the window must change on
// its panel comes back in the result, with the message to show.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "services/SaldiIniziali.h"
#include "situation/DistinteCliente.h"

namespace vestra {

inline const QString kTabMovCliBC = QStringLiteral("MovCliBC");

// The titles, amounts and boxes of the print panel in its good/bad form.
struct PannelloBuoniCattivi {
    QString titoloScadenza1, titoloScadenza2;      // "Totale a Scadenza" titles
    double totaleAScadenza = 0;                    // its amount (class 8)
    QString titoloDescrittivo1, titoloDescrittivo2;
    double importoDescrittivo = 0;                 // class 9
    QString titoloAggiunto1, titoloAggiunto2;      // "Importo da aggiungere ai totali"
    double importoAggiunto = 0;
    QString titoloTotale1, titoloTotale2;          // the two pyramid totals
    QString titolo04a, titolo04b;                  // "Saldo04" line
    double saldo04 = 0;
    QString titoloMonetario1, titoloMonetario2;    // "Ulteriore Monetario" (kept as typed)
    double ulterioreMonetario = 0;
    bool totAScade = false;                        // chkTotAScade "Totalizzalo"
    bool dueTotali = false;                        // chk2Totali "Esponi 2 Tot."
    bool totUltMon = false;                        // chkTotUltMon "Totalizzalo"
    bool riga04 = false;                           // chk04
    bool par[3] = {true, true, true};              // chkPar(1..3): kinds O, A, P included
};

// The situation the classification runs on.
struct ContestoBuoniCattivi {
    int cliente = 0;                // the client shown
    int squadra = 0;                // the team shown in lbTeam (0: none)
    bool situazioneSquadra = false; // the situation is the whole team's: its copy holds every member
    bool cointestati = false;       // chkMarry
    bool modoVisita = false;        // the print records a visit
    bool netto = true;              // net view (the effective investment of a fund valued by amount)
    int dataSituazione = 0;
    int dataInizio = 0;             // opening balances of the members copied here
    int dataMovimenti = 0;          // first day of their copied movements
    int dataVisita = 0;             // 0: none
    int oggi = 0;
    QString tabLavoro = QStringLiteral("MovCliente");   // the situation's copy
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString fileIni;                // BUONCATT names and note
    QString suffissoRete;
    QString cartellaReportOperatore, cartellaReport;
    OpzioniIndici indici;
    // The opening rows of the members copied (causals, currency, day shift;
    // client, tables and team are set per member).
    OpzioniSaldiIniziali saldi;
    // Records the visit of a client (the window's visit routine); unset: no
    // visit is recorded.
    std::function<void(int cliente)> registraVisita;
};

struct EsitoBuoniCattivi {
    enum class Errore {
        Nessuno,
        Pulizia,        // emptying BuoniCattivi or PrtTesta
        Generazione,    // emptying or filling MovCliBC
        Copia,          // a member's movements could not be copied
        Aggiornamento,  // reading the movements or writing the rows: all rolled back
        Testata         // the class names could not be written for the reports
    };
    Errore errore = Errore::Nessuno;
    Esito esito;                    // the message for the user when not ok
    bool vuota = false;             // no classified movement: nothing written, nothing to print
    int righe = 0;                  // rows of BuoniCattivi
    double classi[10] = {};         // class sums as written (8: maturity total, 9: descriptive amount)
    QString clienti;                // ClaCodici
    // What the panel must show afterwards.
    bool parSpuntati = false;       // compute-only run: chkPar(1..3) ticked
    bool scadenzaTolta = false;     // maturity total 0: chkTotAScade and chk2Totali unticked
    double ulterioreMonetario = 0;  // mdUlterioreMonetario (0 unless chkTotUltMon)
    // Print mode: the layouts to run, in order.
    QStringList report;
    // Print mode in visit mode: the late movements counted were marked with
    // the classification date in MovDataBc (all or none).
    Esito esitoDate;
    int movimentiMarcati = 0;

    bool ok() const { return errore == Errore::Nessuno; }
};

// One run. stampa: print mode (visits, pyramid, header row, reports, dates);
// otherwise only BuoniCattivi (and MovCliBC) are refilled, with every kind
// included. The session is left alone.
EsitoBuoniCattivi CalcolaBuoniCattivi(bool stampa, const ContestoBuoniCattivi& c, const PannelloBuoniCattivi& p);

// What the "Stampa Buoni/Cattivi" entry prepares before the panel opens in
// its good/bad form: the remittance total of the client, or of every member
// of the team shown (summed, then rounded to whole units), the print kind
// and the three asset-kind boxes with their captions, all ticked.
struct RichiestaBuoniCattivi {
    Esito esito;                    // a failed remittance read (the total counts 0 for it)
    double saldo04 = 0;             // mdSaldo04
    int modoStampa = 3;             // the good/bad analysis
    QString titolo = QStringLiteral("Stampa \"Buoni e Cattivi\"");
    QString didascalie[3] = {QStringLiteral("Peso % OBBLIGAZIONARIO"), QStringLiteral("Peso % AZIONARIO"),
                             QStringLiteral("Peso % PREVIDENZIALE")};
    bool par[3] = {true, true, true};
};
RichiestaBuoniCattivi PreparaRichiestaBuoniCattivi(int cliente, int squadra, int dataSituazione,
                                                  const OpzioniDistinte& distinte);

// Marks with the day, in MovDataBc of the stored movements, those of
// MovCliBC dated after it (the late movements the classification counted).
// One transaction: on failure nothing changes.
Esito SegnaDataBuoniCattivi(const QString& tabMovimenti, int data, int* marcati = nullptr);

} // namespace vestra
