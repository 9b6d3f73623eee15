#pragma once
// The two prints of the pension window, both from the valuation rows the
// last pension valuation left in MovimentiFinti: the situation of the funds
// (PrtPensioni, report "Pensioni") and the detail of their movements
// (PrtCorpo, report "sitxclid"). PrtTesta, PrtCorpo and PrtPensioni are
// emptied and refilled in one transaction; any failure rolls back, names
// its step and leaves nothing to print. Headless: the window builds the
// request, runs the report and tells the user.
#include <QString>
#include <array>
#include <map>

#include "core/lookups/ErroreDati.h"

namespace vestra {

inline const QString kModuloPensioni = QStringLiteral("Pensioni");
inline const QString kModuloDettaglioFondi = QStringLiteral("sitxclid");
inline const QString kStampaFondiNessuno = QStringLiteral("NESSUN MOVIMENTO PER I DATI IMPOSTATI");

// The header row (PrtTesta). Amounts in euro: the print converts them.
struct TestataStampaFondi {
    QString codice, nome;        // the client boxes as shown
    int dataPrima = 0;           // TCampo3
    int dataStampa = 0;          // TCampo4
    QString nettoLordo = QStringLiteral("N");
    // TNumero1..TNumero10: first deposits gross and net, withdrawals of the
    // view, the total balance (as the grid shows it), subsequent and
    // additional deposits (gross, net), the effective investment reckoned
    // gross and net.
    std::array<double, 10> numeri{};
};

struct OpzioniStampaFondi {
    bool dettaglio = false;      // false "EC" (the situation), true "Mov."
    QChar tipoCausale = QLatin1Char(' ');   // the detail's movement kind: V, P, R, S, T; blank every kind
    bool lordo = false;          // the view of the deposit and withdrawal amounts
    double fattoreValuta = 1;    // the display currency's factor (lire), units excepted
    QString tabMovimenti = QStringLiteral("Movimenti");   // stored movements: each mandate's first date
    QString tabLavoro = QStringLiteral("MovPensione");    // the client's copy: the detail's movements
    std::array<QString, 4> opzioni{QStringLiteral("TOTALE"), QStringLiteral("1/3"), QStringLiteral("1/2"),
                                   QStringLiteral("2/3")};
    TestataStampaFondi testa;
    // Each mandate's balance as the grid shows it (by trimmed code); a
    // mandate not listed prints its valued balance with its plus/minus.
    std::map<QString, double> saldi;
};

struct EsitoStampaFondi {
    Esito esito;                 // a failure: the step's text and the reason
    bool vuota = false;          // no valuation row: nothing printed, nothing said
    int righe = 0;               // rows written (0: kStampaFondiNessuno, no report)
    QString ultimoMandato;       // the last mandate printed
};

EsitoStampaFondi PreparaStampaFondi(const OpzioniStampaFondi& o);

// The report file of a key: with ".rpt" appended unless the name holds it
// (any case).
QString FileModuloFondi(const QString& file);

} // namespace vestra
