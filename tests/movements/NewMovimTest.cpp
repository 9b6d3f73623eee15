// The movements between two visits: which movements the work table takes,
// the list's colours and the round trip through the movement editor.
#include <gtest/gtest.h>

#include <QBrush>
#include <QLabel>
#include <QTableView>

#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "movements/MovimentiTraVisite.h"
#include "movements/ui/NewMovim.h"

namespace vestra::test {
namespace {

// Both tests share these rows and a session set to client 100 and the period 15 March to 15 June.
// The first calls the work table functions directly with its own arguments, while the window test
// relies on the session values.
class TraVisite : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        msgbox_script::enable();
        menuHooks() = MenuHooks{};
        cliente({100, QStringLiteral("BIANCHI LUCA")});
        cliente({200, QStringLiteral("ROSSI MARIO")});
        run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES "
                           "('VER', 'VERSAMENTO', '+', 'V'), ('PRE', 'PRELIEVO', '-', 'P')"));
        prodotto(QStringLiteral("0012"));
        run(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO PROVA'"));
        // M1 his own; M2 held by 200 in name, 100 also holding it in his own
        // row; M3 of another client only.
        mandato(QStringLiteral("M1"), QStringLiteral("0012"), {{100, 0}});
        // Client 100 is reached through both rows, once as holder and once as the second number of
        // the row of 200. A plain join would return movement 4 twice.
        mandato(QStringLiteral("M2"), QStringLiteral("0012"), {{100, 0}, {200, 100}});
        mandato(QStringLiteral("M3"), QStringLiteral("0012"), {{200, 0}});
        // Codes follow the order of these calls, and the tests refer to movements by code, so a
        // new one belongs at the end.
        movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(15, 3), 1000, 10);   // 1: first day
        movimento(QStringLiteral("M1"), QStringLiteral("PRE"), d(15, 6), 300, 3);     // 2: last day
        movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(16, 6), 50, 1);      // 3: after
        movimento(QStringLiteral("M2"), QStringLiteral("VER"), d(1, 4), 500, 5);      // 4: once
        movimento(QStringLiteral("M3"), QStringLiteral("VER"), d(1, 4), 700, 7);      // 5: not his
        Sessione& s = sessione();
        s.glCliCodice = 100;
        s.glDataDa = d(15, 3);
        s.glDataA = d(15, 6);
    }
    void TearDown() override
    {
        // The hook set by a test captures its local variables by reference, so it must not outlive
        // that test.
        menuHooks() = MenuHooks{};
        LookupDb::TearDown();
    }
    static QList<int> codici(const QVector<RigaMovCliInd>& righe)
    {
        QList<int> l;
        for (const RigaMovCliInd& r : righe)
            l << r.codice;
        return l;
    }
};

TEST_F(TraVisite, TheTableTakesEachMovementOfTheClientsMandatesOnceWithBothEnds)
{
    ASSERT_TRUE(CaricaMovCliInd(QStringLiteral("Movimenti"), 100, d(15, 3), d(15, 6)).ok);
    // The order is by date, not by code: 15 March, 1 April, 15 June. Movement 3 falls one day past
    // the end.
    EXPECT_EQ(codici(LeggiMovCliInd()), (QList<int>{1, 4, 2}));
    // The real holder named in another's row sees the mandate too.
    ASSERT_TRUE(CaricaMovCliInd(QStringLiteral("Movimenti"), 200, d(15, 3), d(15, 6)).ok);
    EXPECT_EQ(codici(LeggiMovCliInd()), (QList<int>{4, 5}));

    // A failed rebuild leaves the table as it was.
    run(QStringLiteral("CREATE TRIGGER lavoro.rifiuta BEFORE INSERT ON MovCliInd BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const Esito e = CaricaMovCliInd(QStringLiteral("Movimenti"), 100, d(15, 3), d(15, 6));
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliInd");
    // The two rows are those of client 200 from the previous load. An emptied table would give 0,
    // so the deletion must be undone together with the failed insert.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCliInd")), 2);
    // The period 0 to 1 contains no movement, so the trigger, still in place, cannot be what makes
    // this call fail: the table name is.
    EXPECT_FALSE(CaricaMovCliInd(QStringLiteral("Movimenti x"), 100, 0, 1).ok);
}

TEST_F(TraVisite, WindowColoursWithdrawalsAndRebuildsAfterASave)
{
    int aperture = 0;
    // Plays the part of the movement editor: it checks which movement it was given, then leaves
    // behind the changes that the window has to handle on return.
    menuHooks().apriGesMovim = [&](QWidget*) {
        ++aperture;
        EXPECT_EQ(sessione().glMovimento, 2);
        // Overwrites the current client on purpose; the later check for 100 passes only if the
        // window puts it back.
        sessione().glCliCodice = 999;
        // Changes the database alone, so 333 can reach the grid only through a reload, which the
        // flag set next asks for.
        run(QStringLiteral("UPDATE Movimenti SET MovImporto = 333 WHERE MovCodice = 2"));
        sessione().gyRicalcola = 1;
    };
    {
        NewMovim w;
        EXPECT_EQ(w.findChild<QLabel*>("Label2(0)")->text(), "15/03/2024");
        ASSERT_EQ(w.modello()->rowCount(), 3);
        auto colore = [&](int riga) {
            return w.modello()->data(w.modello()->index(riga, 0), Qt::ForegroundRole).value<QBrush>().color();
        };
        EXPECT_EQ(colore(0), QColor(Qt::black));
        EXPECT_EQ(colore(2), QColor(Qt::red));
        // The current row selects the movement to open: row 2 holds movement 2, the withdrawal,
        // and the hook expects that code.
        w.TDBGrid1()->setCurrentIndex(w.modello()->index(2, 0));
        w.ApriMovimento();
        EXPECT_EQ(aperture, 1);
        EXPECT_EQ(sessione().glCliCodice, 100);
        EXPECT_DOUBLE_EQ(w.modello()->righe().at(2).importo, 333);
        w.reject();
    }
    // Once the window has been closed and destroyed, the period no longer remains in the session.
    EXPECT_EQ(sessione().glDataDa, 0);
    EXPECT_EQ(sessione().glDataA, 0);
}

} // namespace
} // namespace vestra::test
