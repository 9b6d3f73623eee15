// The unit-value and exchange-rate windows, the nations form, the histories
// and the currency notice.
#include <QCoreApplication>
#include <QLineEdit>
#include <QSqlQuery>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/Sessione.h"
#include "platform/db/Database.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "prices/Cambi.h"
#include "prices/ui/AggNazioni.h"
#include "prices/ui/FinestreStorici.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/VarIndici.h"

namespace vestra::test {
namespace {

// The book's currencies as nations with a rate position, and the euro.
void nazioni()
{
    // Rows that clash with a unique key are skipped, so this may run again when the walk opens a
    // window a second time on the same book. DISTINCT gives one nation for each currency, however
    // many dated rates it has: USD becomes "VALUTA USD" with GesCmb 1.
    db().exec(QStringLiteral("INSERT OR IGNORE INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb)"
                             " SELECT DISTINCT CmbMoneta, 'VALUTA ' || CmbMoneta, 'N', 1 FROM TabCambi"));
    // The euro gets a row of its own, since the statement above adds only currencies that have
    // rows in TabCambi.
    db().exec(QStringLiteral("INSERT OR IGNORE INTO TabNazioni (Codice, Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb)"
                             " VALUES ('EUR', 'EURO', 'EU', '000', 'S', 99)"));
}

QString primoProdotto()
{
    // MIN picks the same product at every run on the same book, whatever order the rows are stored
    // in. Rows dated 2 or less don't count, and if no others exist the answer is an empty string.
    return db().scalar(QStringLiteral("SELECT MIN(IndProdotto) FROM Indici WHERE IndData > 2")).toString();
}

const RegistraFinestra kGesIndici{"GesIndici", [](ProgrammaProva& p) -> QWidget* {
    return mostra(new GesIndici(kIndiciDaMovimenti, &p.frame()));
}};

const RegistraFinestra kGesCambi{"GesCambi", [](ProgrammaProva& p) -> QWidget* {
    nazioni();
    return mostra(new GesCambi(kCambiDatati, p.dataA(), false, &p.frame()));
}};

const RegistraFinestra kGesCambiRicerca{"GesCambiRicerca", [](ProgrammaProva& p) -> QWidget* {
    nazioni();
    // Differs from kGesCambi in the mode and in the flag, so both forms of the same class are
    // measured.
    return mostra(new GesCambi(kCambiRicerca, p.dataA(), true, &p.frame()));
}};

const RegistraFinestra kAggNazioni{"AggNazioni", [](ProgrammaProva& p) -> QWidget* {
    nazioni();
    auto* w = mostra(new AggNazioni(&p.frame()));
    w->Cod1()->setText(QStringLiteral("EUR"));
    // Setting text from code doesn't make a line edit report that editing is finished, so the step
    // for leaving the code box is called by hand, once the code is in.
    w->esciCodice();
    return w;
}};

const RegistraFinestra kVValute{"VValute", [](ProgrammaProva& p) -> QWidget* {
    nazioni();
    // The lowest code in text order: with CHF and USD in the book, CHF.
    const QString moneta = db().scalar(QStringLiteral("SELECT MIN(CmbMoneta) FROM TabCambi")).toString();
    return mostra(new VValute(moneta, 0, 0, &p.frame()));
}};

const RegistraFinestra kVIndProd{"VIndProd", [](ProgrammaProva& p) -> QWidget* {
    return mostra(new VIndProd(primoProdotto(), QStringLiteral("PRODOTTO"), 0, 0, &p.frame()));
}};

const RegistraFinestra kEspMonB{"EspMonB", [](ProgrammaProva& p) -> QWidget* {
    return mostra(new EspMonB(QStringLiteral("EUR"), &p.frame()));
}};

const RegistraFinestra kVarIndici{"VarIndici", [](ProgrammaProva& p) -> QWidget* {
    return mostra(new VarIndici(&p.frame()));
}};

const RegistraFinestra kGesIndiciEsportazione{"GesIndiciEsportazione", [](ProgrammaProva& p) -> QWidget* {
    auto* w = mostra(new GesIndici(kIndiciDaMovimenti, &p.frame()));
    // Opened once the window is shown. The walk still gets the GesIndici itself, so that is the
    // widget it measures, closes and deletes.
    w->ApriEsportazione();
    return w;
}};

} // namespace
} // namespace vestra::test
