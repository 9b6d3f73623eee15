#pragma once
// The list of personalised clients (CliCkPersCli: every client with at
// least one row of limits, with the outcome of its last check), how it is
// rebuilt, filtered and sorted, its counters, and the deletion of a
// client's personalisation.
#include <QString>
#include <QVector>
#include <array>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// Outcome kinds 0..4 (CliOut0..CliOut4): mandates, groups, portfolio
// outside their performance limits; mandates, groups outside their
// allocation limits.
constexpr int kTipiEsito = 5;
inline const std::array<QString, kTipiEsito> kLettereEsito = {
    QStringLiteral("M"), QStringLiteral("G"), QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("G")};

// One client of the list.
struct ClientePers {
    int codice = 0;
    QString ragsoc, indirizzo, cap, localita, provincia;
    std::array<QString, kTipiEsito> esiti;   // CliOut0..4: the letter, or " "
    QString check;                           // CliCheck: "C" once checked
    std::optional<double> investito, saldo, differenza, diffPerc, percPrfMin, percPrfMax;   // empty after a rebuild
    // A flag counts as set when it holds more than a blank.
    bool esito(int tipo) const { return esiti[tipo] > QStringLiteral(" "); }
    bool analizzato() const { return check == QStringLiteral("C"); }
};

// Empties and refills the list from the limits and the client master data:
// one row per client with limits (a client missing from Clienti gives none),
// flags and CliCheck blank, amounts empty. One transaction: a row that
// cannot be written fails the whole rebuild and leaves the list as it was.
Esito RicreaElencoClientiPers();

// The list's sort: the grid column chosen (0 to 18), its direction, and the
// field last sorted on (column 11 and unknown columns keep it).
struct OrdineElencoPers {
    int colonna = 1;
    bool ascendente = true;
    QString campo = QStringLiteral("CliCodice");
};

// Field of a grid column (0 CliCodice ... 18 CliCheck), or the empty text
// for column 11 and any column without a field.
QString CampoColonnaElencoPers(int colonna);

// The list's statement: every client, or (soloFuori) the clients with a
// flag among kinds 0..2, and 3..4 too when conAllocazione (chkCheCK(3));
// ordered by the column's field (clients with equal flags by name). The
// field used is written back into ordine.campo.
QString SqlElencoClientiPers(bool soloFuori, bool conAllocazione, OrdineElencoPers& ordine);

// Reads the clients of a statement from SqlElencoClientiPers.
struct ElencoClientiPers {
    QVector<ClientePers> clienti;
    Esito esito;
};
ElencoClientiPers LeggiElencoClientiPers(const QString& sql);

// The counters beside the list.
struct ConteggioEsiti {
    int fuori = 0;        // clients with a set flag among the ticked kinds
    int totali = 0;       // all clients
    int analizzati = 0;   // clients checked since the last rebuild
    // optCli(0) "Solo oltre i limiti": offered only once every client has
    // been checked and at least one is outside; otherwise left as it is.
    enum class Filtro { Nascondi, Mostra, Invariato };
    Filtro filtroSoloFuori = Filtro::Invariato;
    Esito esito;          // a read failure: the counters are those read until then
};
ConteggioEsiti ContaEsitiClienti(const std::array<bool, kTipiEsito>& spunte);

// The navigation controls: the arrow panel and the first/last images.
struct NavigazioneClienti {
    bool pannello = false;         // pctUpDw(1) visible
    bool primo = false;            // imgPrimo enabled
    bool ultimo = false;           // imgUltimo enabled
};
// scorri: two clients at least and a window opened for all clients.
NavigazioneClienti StatoNavigazioneClienti(bool scorri, int posizione, int totali, int righeMostrate);

// Removes a client's personalisation: its row of the list and every row of
// its limits, in one transaction (all or nothing).
Esito CancellaPersonalizzazione(int cliente);
// The question the windows ask first, and its title.
QString DomandaCancellaPersonalizzazione(int cliente, const QString& nome);
inline const QString kTitoloCancellaPersonalizzazione = QStringLiteral("VESTRA - CANCELLA PERSONALIZZAZIONE");

} // namespace vestra
