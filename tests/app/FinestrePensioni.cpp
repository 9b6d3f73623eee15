// The pension window on the small book, opened from the client situation's
// client and period.
#include <QAction>
#include <QCoreApplication>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/Sessione.h"
#include "pensions/ui/Pensioni.h"
#include "platform/db/Database.h"

namespace vestra::test {
namespace {

// A pension fund of the client, with deposits of each kind and options, so
// that the grid shows its mandate, option, subtotal and summary rows.
void fondo(int cliente, int dataDa)
{
    // The product stands for the whole set: once FP01 exists nothing more is written. Both
    // builders call this, and most inserts below have fixed codes and no guard of their own. The
    // client and dates of the first call therefore stay, even if a later call passes others.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'FP01'")).toInt() > 0)
        return;
    // VES is added only if the book lacks it. The first movement below uses VER, which is not
    // inserted here and has to come from the book.
    db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) SELECT 'VES',"
                             " 'VERSAMENTO SUCCESSIVO', '+', 'V', 1 WHERE NOT EXISTS (SELECT 1 FROM TabCausali"
                             " WHERE Codice = 'VES')"));
    db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale) VALUES ('PREV',"
                             " 'FONDI PENSIONE', 'T', '1')"));
    db().exec(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, BuoniCattivi)"
                             " VALUES ('FP01', 'FONDO PENSIONE APERTO BILANCIATO', 'EUR', 0, 'PREV', '8')"));
    // One price lies before the start of the period and one after it, so the fund's value changes
    // from 10 to 11.5 across the two dates.
    db().exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                             " VALUES ('FP01', ?, 10, 'EUR', 10), ('FP01', ?, 11.5, 'EUR', 11.5)"),
              {dataDa - 400, dataDa + 200});
    db().exec(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManChiuso, ManNote, ManPeriodo,"
                             " ManTipoPeriodo) VALUES ('900000001', 'FP01', 'F', ' ', 'nota', 3, 2)"));
    // This row is what ties the mandate to the client; the mandate itself carries no client code.
    db().exec(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('900000001', ?, 0)"),
              {cliente});
    // The amounts fit the prices: 50000 over 5000 units is 10, the price set 100 days earlier, and
    // 12000 over 1100 is about 10.91, between the two prices. One deposit falls before the period
    // starts and one after.
    db().exec(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote,"
                             " MovSpese, MovCommissioni, MovTipo) VALUES (8000001, '900000001', 'VER', ?, 50000, 5000,"
                             " 50, 0, 'N'), (8000002, '900000001', 'VES', ?, 12000, 1100, 12, 0, 'N')"),
              {dataDa - 300, dataDa + 100});
    db().exec(QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3, FpImporto4,"
                             " FpImporto5, FpImporto6, FpImporto7, FpImporto8) VALUES ('900000001', 3600, 2400, 1800,"
                             " 1200, 0, 40000, 60000, 80000)"));
}

const RegistraFinestra kPensioni{"Pensioni", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    // The fund is written before the window exists, so that its movements are already there when
    // the window makes its copy.
    fondo(ProgrammaProva::kCliente, p.dataDa());
    sessione().gyChiamante = 0;   // its own copy of the client's movements
    auto* w = new Pensioni(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    return w;
}};

// The print panel of the movement detail, with its movement kinds.
const RegistraFinestra kPensioniStampe{"PensioniStampe", [](ProgrammaProva& p) -> QWidget* {
    p.suCliente();
    fondo(ProgrammaProva::kCliente, p.dataDa());
    sessione().gyChiamante = 0;
    auto* w = new Pensioni(&p.frame());
    w->show();
    QCoreApplication::processEvents();
    // Triggering the action does what choosing the menu entry would, on a window already shown. If
    // no entry has that name, the window is returned without the panel.
    if (QAction* a = w->voce(QStringLiteral("Msc_DMCliente")))
        a->trigger();
    // Gives the panel opened by the action its own round of events before the window is handed
    // back.
    QCoreApplication::processEvents();
    return w;
}};

} // namespace
} // namespace vestra::test
