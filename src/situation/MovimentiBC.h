#pragma once
// The movements of a period by good/bad class: for the client shown, or for
// every member of the team shown, what each class 1 to 9 held at the start,
// what flowed in and out, what it holds at the end and the plus/minus. The
// copy is the work table MovMovBC; the figures go to PrtTesta (class names)
// and one PrtPiede row for the layout "MovMovBC".
#include <QString>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "services/SaldiIniziali.h"

namespace vestra {

inline const QString kTabMovMovBC = QStringLiteral("MovMovBC");

// Appends to a movement work table the client's movements, in the products
// listed in the settings vitariv and tlmbank (each kept when the situation's
// statement type keeps it), dated from dataDa to dataDa + 30. A movement the
// table already holds is not copied again. The mandates are the client's
// holder rows, or with squadra above 0 those of that team's copy, as the
// copy they join takes them (mandatiProdottiElencati,
// situation/MovimentiSituazione.h). Returns the rows added; a database
// failure raises ErroreDati.
int AggiungiMovProdottiElencati(const QString& tabella, const QString& tabMovimenti, int cliente, bool cointestati,
                                int dataDa, int squadra = 0);
// The same for the movements dated after dataA, when today is at most 30
// days after it (none otherwise): the late movements a situation counts.
int AggiungiMovSuccessivi(const QString& tabella, const QString& tabMovimenti, int cliente, bool cointestati,
                          int dataA, int oggi, int squadra = 0);

struct ContestoMovMovBC {
    int cliente = 0;                // the client shown
    int squadra = 0;                // the team shown (0: none)
    // The co-holder whose view the situation shows (0: none): his copy (its
    // period's movements, opening rows and listed products) takes his team
    // rule (mandatiSquadra), as the situation's copy does, so that a mandate
    // he holds jointly under another holder reads as in the holder's own;
    // every other client's copy takes his own holder rows.
    int cointestatario = 0;
    bool cointestati = false;       // chkMarry
    bool netto = true;              // net amounts in the flows
    QString percAss = QStringLiteral("I");
    QString cauSaldoIniPiu = QStringLiteral("SI+");
    QString tabLavoro = QStringLiteral("MovCliente");   // the situation's copy
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString fileIni;
    QString suffissoRete;
    OpzioniIndici indici;
    // The opening rows of the members copied (causals, currency, day shift;
    // client, tables and team are set per member).
    OpzioniSaldiIniziali saldi;
};

// One class's figures, two decimals.
struct ClasseMovBC {
    double iniziale = 0, versamenti = 0, prelievi = 0, trasfP = 0, trasfN = 0, finale = 0;
    double flussi() const { return versamenti - prelievi + trasfP - trasfN; }
};

struct EsitoMovMovBC {
    enum class Errore { Nessuno, Pulizia, Copia, Aggiornamento };
    Errore errore = Errore::Nessuno;
    Esito esito;
    bool vuota = false;             // nothing classified: nothing written, nothing to print
    QString clienti;                // PCampo1
    ClasseMovBC classi[10];         // index 0: unclassified (never printed)
    QString report;                 // the layout to run when ok and not empty

    bool ok() const { return errore == Errore::Nessuno; }
};

// Builds MovMovBC for the period dal..al, sums it by class and fills the
// print tables. The session is left alone.
EsitoMovMovBC CalcolaMovMovBC(int dal, int al, const ContestoMovMovBC& c);

// The percentage text of a class ("#0.00" and "%"), "" when there is none:
// on the invested amount when percAss is "I" and the variation stays under
// the ceiling, else on the opening balance.
QString PercentualeClasseMovBC(double plusMinus, double investito, double iniziale, const QString& percAss);

} // namespace vestra
