// The client search and the list of clients found by a code.
#include <QCoreApplication>
#include <QSqlQuery>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/EleCli.h"
#include "clients/StatoClienti.h"
#include "clients/ui/AggLocalita.h"
#include "clients/ui/GesCli.h"
#include "clients/ui/GesLocalita.h"
#include "core/Sessione.h"
#include "platform/db/Database.h"
#include "services/RicercaPartitaIva.h"

namespace vestra::test {
namespace {

const RegistraFinestra kChkCli{"ChkCli", [](ProgrammaProva& p) -> QWidget* {
    // After a search over every client, the grid filled.
    auto* w = new ChkCli(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    w->EseguiRicerca();
    QCoreApplication::processEvents();
    return w;
}};
const RegistraFinestra kEleCli{"EleCli", [](ProgrammaProva& p) -> QWidget* {
    // The clients as the fiscal-code search lists them.
    QVector<RigaRicercaCodice> righe;
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT CliCodice, CliRagsoc, CliIndirizzo, CliLocalita, CliProvincia FROM Clienti ORDER BY CliCodice"));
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
    sessione().glCliCodice = ProgrammaProva::kCliente;
    auto* w = new GesCli(ed, &p.frame());
    w->Carica();
    w->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return w;
}
const RegistraFinestra kGesCli{"GesCli", [](ProgrammaProva& p) { return editoreCliente(p, EdizioneCliente::Standard); }};
const RegistraFinestra kGesCliB{"GesCliB", [](ProgrammaProva& p) { return editoreCliente(p, EdizioneCliente::Rete); }};

// The towns of the demo: the picker on "MI", the editor on its own.
void scriviCitta()
{
    db().exec(QStringLiteral("INSERT OR IGNORE INTO LOCALITA (LocLocalita, LocCAP, LocProvincia, LocPrefisso, LocRegione)"
                             " VALUES ('MILANO', '20121', 'MI', '02', 'LOM'), ('MILANO MARITTIMA', '48015', 'RA', '0544',"
                             " 'EMI'), ('MIRANO', '30035', 'VE', '041', 'VEN')"));
}
const RegistraFinestra kGesLocalita{"GesLocalita", [](ProgrammaProva& p) -> QWidget* {
    scriviCitta();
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
    statoClienti().gsLocalita.clear();
    statoClienti().gsCap.clear();
    auto* w = new AggLocalita(&p.frame());
    w->Carica();
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
