// The visit windows on the small book: the visits of the client, with a few
// visits and the edit panel open.
#include <QCoreApplication>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/Sessione.h"
#include "platform/db/Database.h"
#include "platform/util/DayNumber.h"
#include "visits/ui/EleMFee.h"
#include "visits/ui/EleVisit.h"
#include "visits/ui/GesVisit.h"
#include "visits/ui/SitAnnua.h"
#include "visits/ui/SitCliSt.h"
#include "core/Percorsi.h"

#include <QDir>
#include <QFile>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace vestra::test {
namespace {

void visite(int cliente)
{
    // A fixed day, so that the rows don't change with the date the test is run on.
    const int g = int(dayNumber(QDate(2025, 6, 30)));
    // Three visits 120 days apart: 30 June 2025, 2 March 2025 and 2 November 2024, each with its
    // balance dated the day before. The amounts grow with i (paid in 1234567.89, 2469135.78,
    // 3703703.67), which gives the columns long figures to hold. Rows that clash with a unique key
    // are skipped, so a second opening can call this again.
    for (int i = 0; i < 3; ++i)
        db().exec(QStringLiteral("INSERT OR IGNORE INTO VisiteN (VsCliente, VsData, VsVersato, VsPrelevato,"
                                 " VsTrasferitoP, VsTrasferitoN, VsSaldo, VsDataSaldo, VsPercAss, VsPercTir,"
                                 " VsTipoElenco) VALUES (?, ?, ?, 1500.5, 2000, -1250.75, ?, ?, -12.34, 5.67, 'TUTTO')"),
                  {cliente, g - 120 * i, 1234567.89 * (i + 1), 9876543.21 * (i + 1), g - 120 * i - 1});
}

const RegistraFinestra kGesVisit{"GesVisit", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    // Read after suCliente(), so that the visits go to the client the window is about to open on.
    visite(sessione().glCliCodice);
    auto* w = new GesVisit(&p.frame());
    w->show();
    w->cmdCli_Click(4);
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kGesVisitRelativi{"GesVisitRelativi", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    visite(sessione().glCliCodice);
    auto* w = new GesVisit(&p.frame());
    w->show();
    // click() and not setChecked(), which would change the button without emitting clicked().
    w->Option1(1)->click();
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kEleVisit{"EleVisit", [](ProgrammaProva& p) -> QWidget* {
    // Two clients with three visits each, so the list has rows from more than one client.
    visite(1);
    visite(2);
    auto* w = new EleVisit(&p.frame());
    w->chkCol(0)->setChecked(true);
    w->chkCol(3)->setChecked(true);
    w->chkCol(4)->setChecked(true);
    w->show();
    // The columns are ticked first, then the layout is confirmed, and only then is the button
    // clicked, so the list is asked for with the chosen columns.
    w->ConfermaLayout();
    w->Command1(1)->click();
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kEleVisitLayout{"EleVisitLayout", [](ProgrammaProva& p) -> QWidget* {
    auto* w = new EleVisit(&p.frame());
    w->show();
    w->Command1(3)->click();
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kSitAnnua{"SitAnnua", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    auto* w = new SitAnnua(0, &p.frame());
    w->show();
    w->cmdParam()->click();
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kSitCliSt{"SitCliSt", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    // Opening a file for writing doesn't create its folder, so the folder is made first.
    QDir().mkpath(percorsi().gsCartellaLavoro);
    // The client code is padded to six digits: client 1 gives SxC000001251231Prova.csv. The prefix
    // is the same one passed to SitCliSt below, so the two must change together.
    QFile f(percorsi().gsCartellaLavoro + QStringLiteral("SxC") + QStringLiteral("%1").arg(sessione().glCliCodice, 6, 10, QLatin1Char('0'))
            + QStringLiteral("251231Prova.csv"));
    // WriteOnly empties a file left by an earlier opening, so the content is the same each time.
    if (f.open(QIODevice::WriteOnly))
        f.write("SITUAZIONE DEL CLIENTE\r\n1;CLIENTE;01/01/2025;31/12/2025;31/12/2025;1;1;Lordo;\r\n"
                "3;1;1000;2860;1500;\r\n#;1;1;7;\r\nMANDATO;PRODOTTO;SALDO;\r\nM1;FONDO A;1.000,00;\r\n");
    // Closing writes out what is still buffered, so the file is complete on disk before the window
    // is built.
    f.close();
    auto* w = new SitCliSt(QStringLiteral("SxC"), 0, 0, &p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

const RegistraFinestra kEleMFee{"EleMFee", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    auto* w = new EleMFee(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
