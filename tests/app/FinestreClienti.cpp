// The client search and the list of clients found by a code.
#include <QCoreApplication>
#include <QSqlQuery>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/EleCli.h"
#include "clients/StatoClienti.h"
#include "clients/ui/AggLocalita.h"
#include "clients/ui/Abbinamenti.h"
#include "clients/ui/GesCli.h"
#include "clients/ui/GesCliC.h"
#include "clients/ui/GesLocalita.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "platform/db/Database.h"
#include "services/RicercaPartitaIva.h"

namespace vestra::test {
namespace {

// Registers the client windows under a name, each with a builder that returns the window already
// on screen. A builder first puts the rows it needs in the database and the choices in the shared
// session or client state, then constructs the window, loads it where it has a Carica, shows it
// and runs the event loop. The state comes before the constructor because the windows take little
// more than the frame as argument. That state outlives each builder, so a builder sets or clears
// the fields it relies on.
const RegistraFinestra kChkCli{"ChkCli", [](ProgrammaProva& p) -> QWidget* {
    // After a search over every client, the grid filled.
    auto* w = new ChkCli(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    // The search runs on a window already shown and settled, with nothing typed in its boxes; the
    // second round of events lets the filled grid be drawn.
    w->EseguiRicerca();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kEleCli{"EleCli", [](ProgrammaProva& p) -> QWidget* {
    // The clients as the fiscal-code search lists them.
    QVector<RigaRicercaCodice> righe;
    // The reads below go by column position, 0 for CliCodice up to 4 for CliProvincia, so a change
    // to the select list must be followed there. The ordering keeps the rows in the same sequence
    // from run to run.
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT CliCodice, CliRagsoc, CliIndirizzo, CliLocalita, CliProvincia FROM Clienti ORDER BY CliCodice"));
    // The client code goes in twice, as the row's own number and inside the text line. The fiscal
    // code is the same constant for every client, and an empty table simply gives an empty list.
    while (q.next())
        righe.push_back({q.value(0).toInt(),
                         RigaElencoCodice(q.value(0).toInt(), QStringLiteral("RSSMRA70A01H501U"), q.value(1).toString(),
                                          q.value(2).toString(), q.value(3).toString(), q.value(4).toString())});
    auto* w = new EleCli(&p.frame(), righe, QStringLiteral("CODICE FISCALE"));
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

// The client editors on the book's first client, after their first
// activation.
QWidget* editoreCliente(ProgrammaProva& p, EdizioneCliente ed)
{
    // Neither the constructor nor Carica is handed a client code, so the session must name the
    // client before both.
    sessione().glCliCodice = ProgrammaProva::kCliente;
    auto* w = new GesCli(ed, &p.frame());
    w->Carica();
    w->show();
    QCoreApplication::processEvents();
    // A second round picks up work that the handlers of the first one put off.
    QCoreApplication::processEvents();
    return w;
}
const RegistraFinestra kGesCli{"GesCli", [](ProgrammaProva& p) { return editoreCliente(p, EdizioneCliente::Standard); }};
const RegistraFinestra kGesCliB{"GesCliB", [](ProgrammaProva& p) { return editoreCliente(p, EdizioneCliente::Rete); }};

// The towns of the demo: the picker on "MI", the editor on its own.
void scriviCitta()
{
    // Rows that clash with a key already in the table are skipped, so both town builders can call
    // this. All three names begin with "MI", while only MILANO also has MI as its province.
    db().exec(QStringLiteral("INSERT OR IGNORE INTO LOCALITA (LocLocalita, LocCAP, LocProvincia, LocPrefisso, LocRegione)"
                             " VALUES ('MILANO', '20121', 'MI', '02', 'LOM'), ('MILANO MARITTIMA', '48015', 'RA', '0544',"
                             " 'EMI'), ('MIRANO', '30035', 'VE', '041', 'VEN')"));
}
const RegistraFinestra kGesLocalita{"GesLocalita", [](ProgrammaProva& p) -> QWidget* {
    scriviCitta();
    // The text to look for travels in the shared client state, so it is set before the picker is
    // built and loaded.
    statoClienti().gsLocalita = QStringLiteral("MI");
    auto* w = new GesLocalita(&p.frame());
    w->Carica();
    w->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kAggLocalita{"AggLocalita", [](ProgrammaProva& p) -> QWidget* {
    scriviCitta();
    // The picker's builder leaves "MI" in this shared state; clearing it keeps the editor from
    // depending on which window was built before.
    statoClienti().gsLocalita.clear();
    statoClienti().gsCap.clear();
    auto* w = new AggLocalita(&p.frame());
    w->Carica();
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

// The linked persons of the book's first client: the search on them and the
// editor on the first one.
void scriviCollegati()
{
    // Both persons hang on base client 1 with codes 1 and 2. The base is a literal here, while the
    // builders select ProgrammaProva::kCliente, so the two must be kept in step.
    db().exec(QStringLiteral("INSERT OR IGNORE INTO CliCollegati (CliCodice, CliBase, CliRagsoc, CliIndirizzo, CliLocalita,"
                             " CliCap, CliProvincia, CliCodiceFiscale, CliSesso, CliNatoA, CliNatoIl, CliTipoCollegamento)"
                             " VALUES (1, 1, 'ROSSI ANNA', 'VIA VERDI 3', 'MILANO', '20121', 'MI', 'RSSNNA75C41F205X', 'F',"
                             " 'MILANO', 27500, 'CONIUGE'), (2, 1, 'ROSSI LUCA', 'VIA VERDI 3', 'MILANO', '20121', 'MI',"
                             " 'RSSLCU02A01F205X', 'M', 'MILANO', 37257, 'FIGLIO')"));
    // The inner select wraps the union so that the one condition governs both numbers; without it
    // the condition would bind to the second row alone. One phone already stored for code 1 keeps
    // both out.
    db().exec(QStringLiteral("INSERT INTO TabTelColl (TelCliente, TelTipo, TelNumero) SELECT * FROM (SELECT 1,"
                             " 'CELLULARE', '333 1234567' UNION ALL SELECT 1, 'UFFICIO', '02 5550001')"
                             " WHERE NOT EXISTS (SELECT 1 FROM TabTelColl WHERE TelCliente = 1)"));
}
const RegistraFinestra kChkCliC{"ChkCliC", [](ProgrammaProva& p) -> QWidget* {
    scriviCollegati();
    sessione().glCliCodice = ProgrammaProva::kCliente;
    // The same search class as ChkCli, switched to the linked persons by its second argument; here
    // it is shown as it opens, without running the search.
    auto* w = new ChkCli(&p.frame(), RicercaDi::Collegati);
    w->show();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kGesCliC{"GesCliC", [](ProgrammaProva& p) -> QWidget* {
    scriviCollegati();
    sessione().glCliCodice = ProgrammaProva::kCliente;
    // Two codes are needed: the base client in glCliCodice and the linked person here. Code 1 is
    // ROSSI ANNA, written by scriviCollegati.
    sessione().gClienteCollegato.CliCodice = 1;
    auto* w = new GesCliC(&p.frame());
    w->Carica();
    w->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return w;
}};

// The pairing and team windows of the book's first client.
QWidget* gruppoCliente(ProgrammaProva& p, Raggruppamento r)
{
    sessione().glCliCodice = ProgrammaProva::kCliente;
    // Besides setting the code in the session, this builder has the client read before the window
    // is constructed and loaded.
    LeggiCliente(ProgrammaProva::kCliente);
    auto* w = new Abbinamenti(r, &p.frame());
    w->Carica();
    w->show();
    QCoreApplication::processEvents();
    return w;
}
// Both names open the Abbinamenti class; only the grouping passed to it differs.
const RegistraFinestra kAbbinamenti{"Abbinamenti", [](ProgrammaProva& p) { return gruppoCliente(p, Raggruppamento::Visite); }};
const RegistraFinestra kGesTeam{"GesTeam", [](ProgrammaProva& p) { return gruppoCliente(p, Raggruppamento::Squadre); }};

} // namespace
} // namespace vestra::test
