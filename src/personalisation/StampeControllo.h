#pragma once
// What the check screen prints and exports: the check rows of the client
// shown as a CSV file, and the print work tables of its three prints (the
// check of the client, the list of personalised clients; the mandates
// inside their limits read the deviation table as the checks left it).
#include <QByteArray>
#include <QString>
#include <array>

#include "core/lookups/ErroreDati.h"
#include "personalisation/ClientiPersonalizzati.h"

namespace vestra {

// gsCartellaTemp + "expppc" + the client's code + ".csv".
QString PercorsoRigheCheckCsv(int cliente);

// The check rows whose WkColore is a number (the rows marked "N..." as
// inside their limits are left out), by group and product: a heading of the
// field names without their "Wk", in capitals, then one line per row, every
// value followed by ";", lines ending CR LF. Empty when there is no row.
struct ContenutoCheckCsv {
    QByteArray contenuto;
    int righe = 0;
    Esito esito;
};
ContenutoCheckCsv ContenutoRigheCheckCsv();

// The header of the print of one client's check (PrtTesta TCampo1..14).
struct TestataStampaCheck {
    QString codice, nome;
    QString dataDa, dataA;            // the date boxes as they stand, trimmed, joined by "/"
    QString nettoLordo;               // "N" or "L"
    std::array<QString, 4> fuori;     // investment, balance, difference, percentage outside the limits
    std::array<QString, 4> totale;    // the same over the whole client
    bool soloOltreLimiti = false;     // "Solo oltre i limiti" for mandates
};
// The three boxes of a date joined as they stand: "5/3/2024".
QString TestoDataStampa(const QString& giorno, const QString& mese, const QString& anno);

// The failure texts of the print preparation, by step.
inline const QString kErrorePuliziaStampa = QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA");
inline const QString kErroreAperturaStampa = QStringLiteral("ERRORE 2: APERTURA TEMPORANEI DI STAMPA");
inline const QString kErroreAggiornamentoStampa = QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
inline const QString kErroreAggiornamentoElenco = QStringLiteral("ERRORE 2: AGGIORNAMENTO TEMPORANEI DI STAMPA");

// Copies the check rows into WkPersCli and writes the header row. The
// header is written in one transaction; on a failure nothing is printed and
// the result holds the step's text.
Esito PreparaStampaPersonalizzazione(const TestataStampaCheck& testata);

// Fills PrtCorpo from the list of personalised clients: every client, or
// with soloOltreLimiti the clients with a non-blank outcome among the ticked
// kinds (every client when none is ticked), in the list's last sort.
Esito PreparaStampaElencoPers(bool soloOltreLimiti, const std::array<bool, kTipiEsito>& spunte,
                              const OrdineElencoPers& ordine);

// Report keys and file.
inline const QString kModuloControlloCliente = QStringLiteral("PersClCK");
inline const QString kModuloElencoPers = QStringLiteral("PersELEN");
inline const QString kModuloScostamentoSaldo = QStringLiteral("CkScSald.rpt");

} // namespace vestra
