#pragma once
// The client statement printed from the situation: the header row of
// PrtTesta (the totals both ways, then the transfers and the effective
// investment of the view in use), the body rows of PrtCorpo (one per valued
// mandate, or every movement of every mandate), the summary row of PrtPiede
// (exchange rates, switch balances, the categories of the classes left out
// of the situation), the contract parties in QMandati and the report to run.
// Everything it prints comes in as values: the totals of the valuation and
// of the grid's summary, the print options and the settings. No widget and
// no message: the window runs the report and tells the user.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "situation/GrigliaSituazione.h"
#include "situation/RiepilogoSituazione.h"
#include "situation/TotaliCategoria.h"

namespace vestra {

// The failure texts of the print preparation, by stage.
inline const QString kStampaSitErrore1 = QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA");
inline const QString kStampaSitErrore2 = QStringLiteral("ERRORE 2: APERTURA TEMPORANEI DI STAMPA");
inline const QString kStampaSitErrore3 = QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
inline const QString kStampaSitNessuno = QStringLiteral("NESSUN MOVIMENTO PER I DATI IMPOSTATI");

// Report keys.
inline const QString kModuloSitxcli = QStringLiteral("Sitxcli");
inline const QString kModuloSitxclid = QStringLiteral("sitxclid");
inline const QString kModuloSitxCat = QStringLiteral("SitxCat");

// Which body the print writes.
enum class CorpoStampa { Mandati, Movimenti };

// The totals of the situation shown, as the valuation and the grid's
// summary left them.
struct TotaliStampaSituazione {
    double versLordo = 0, versNetto = 0, prelievi = 0, saldo = 0;
    double trasfLordoP = 0, trasfLordoN = 0, trasfNettoP = 0, trasfNettoN = 0;   // out negative
    double effettLordo = 0, effettNetto = 0;
    double percTotale = 0, tirTotale = 0;     // percent, two decimals
    double switchNetto = 0, switchLordo = 0;
};

struct ContestoStampaSituazione {
    // Header of the window.
    QString codiceTesto;           // the client code box as shown
    QString nomeTesto;             // the client name box as shown
    int dataInizio = 0;            // period start
    int dataSituazione = 0;        // valuation date
    int dataMovimenti = 0;         // first date of the copied movements
    int dataVisita = 0;            // 0: none
    double dataPrimoMovimento = 0; // the client's first movement
    int dataUltimoMovimento = 0;   // the client's latest movement (unit value without a dated row)
    QString ultIndOggi;
    int dataProposta = 0, dataUltimoIndice = 0;
    QString rischio;               // CliRischio
    int rischioData = 0;           // CliRischioData, 0 when unset
    QString tipoEC;                // the statement type of the situation
    int periodo = 0, anno = 0;     // the period option (3: a whole year) and its year

    // Print options.
    CorpoStampa corpo = CorpoStampa::Mandati;
    int opzioneSelezionata = 0;    // 0 "EC", 1 "Mov.", -1 neither
    int percAssoluta = 0, rendComposto = 0, note = 0;
    int tipoCausale = 0;           // 0 all, 1..5 the causal kinds of the detail

    // What the valuation and the grid left.
    TotaliStampaSituazione totali;
    CambiUsati cambi;
    std::vector<SlotCategoria> categorie;   // investito: the category's effective investment in the view
    QStringList classi;                     // closed by the blank sentinel
    std::vector<TotaleClasse> totaliClassi;
    std::vector<TotaleGruppo> gruppi;       // index 0: the blank group

    // Settings.
    QString nettoLordo = QStringLiteral("N");
    bool lordo = false;
    QString percAss = QStringLiteral("I");
    int versTrasf = 0;
    QString vitaRiv;               // product codes, each followed by "|"
    OpzioniIndici indici;
    QString valutaBase = QStringLiteral("EUR");
    QString tabMovimenti = QStringLiteral("Movimenti");    // stored movements
    QString tabLavoro = QStringLiteral("MovCliente");      // the client's copy
    int raggruppamento = 0;
    QString chiaveColonne = kModuloSitxcli;
    // Rates of categories and groups (read once per print); none: 0.
    TotaliCategoria* tassi = nullptr;
    CacheIndici* cache = nullptr;
};

struct EsitoStampaSituazione {
    Esito esito;                   // a failure: the stage's text and the engine's reason
    bool vuota = false;            // no valued mandate: nothing to say, nothing to print
    bool registraVisita = false;   // the body was written: the window records the visit now
    int righe = 0;                 // PrtCorpo rows
    bool nessunMovimento = false;  // rows 0: kStampaSitNessuno, no report
    QString modulo;                // the report file to run
    QString avvisoModuli;          // Moduli could not be read: tell the user
    bool estratto = false;         // a statement by mandate (the category summary may follow)
};

// Empties and refills PrtTesta, PrtCorpo, PrtPiede (one transaction) and,
// when rows were written, QMandati; chooses the report. A failure leaves
// the print tables as they were and runs nothing.
EsitoStampaSituazione PreparaStampaSituazione(const ContestoStampaSituazione& c);

// The clients of a group (modo 1, table Squadre) or of a visit matching
// (modo 2, table AbbVisite), in the order they were written; none for any
// other mode or a code of 0 or less. A failed read raises ErroreDati.
std::vector<int> MembriEstrattiConto(int modo, int codice);

// ---- Helpers of the statement, public for their own tests ---------------------

// The deviation percentage of a mandate, category or group: the plus/minus
// over the effective investment, or over the deposit base when the setting
// or the ceiling says so (see the statement's rows).
struct BaseScostamento {
    double effettivo = 0;
    double vers = 0, trasfP = 0, trasfN = 0;    // of the view
};
struct Scostamento {
    double p = 0;
    bool daInvestito = false;     // step 1 gave it
    bool conDivisore = false;     // some divisor applied
};
Scostamento PercentualeScostamento(double plusMinus, const BaseScostamento& b, const QString& percAss, int versTrasf);

// "#0.00" followed by "%".
QString TestoPercento(double v);
// The same, "   0,00%" for 0.
QString TestoPercentoZero(double v);

// Whether a product is listed in the "|"-separated list (whole codes).
bool ProdottoInElenco(const QString& prodotto, const QString& elenco);

// Maturity of the mandate "dd/mm/yy", " " when absent or below 1.
QString ScadenzaMandato(const QString& mandato);

// Position of the category's class among the classes before the sentinel,
// 0 when absent.
int ClasseDellaCategoria(const std::vector<SlotCategoria>& categorie, int indice, const QStringList& classi);

// The currency list of the summary: "USD = 1,1  -  CHF = 0,95".
QString TestoCambi(const CambiUsati& cambi);

// The report file for the statement: the Moduli file of the key cut before
// ".rpt" (any case), "Ini" when the first movement precedes the period,
// then ".rpt".
QString ModuloEstratto(const QString& file, double dataPrimoMovimento, int dataInizio);

} // namespace vestra
