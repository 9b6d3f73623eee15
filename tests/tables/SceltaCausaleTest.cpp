// The causal picker reached from the movement search: F4 on its causal
// field opens the causal list; a double click brings the code back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/StatoCore.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "movements/ui/ChkMov.h"
#include "movements/ui/HooksMovimenti.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "support/Attese.h"
#include "support/TestEnv.h"
#include "tables/ui/GesCaus.h"
#include "tables/ui/RegistraTabelle.h"

using namespace vestra;

// Drives the whole path of a causal code picked from the movement search: F4 in the search's box 4
// opens a modal list, a double click on the PRE row ends it, and the code lands in the box. The
// database, the causals and the two hooks are set up before the window is shown, because the key
// press relies on them.
TEST(SceltaCausaleTest, F4OnTheMovementSearchCausalPicksFromTheList)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ASSERT_TRUE(CreaDatabaseMancanti());
    if (!statoCore().gfDbDatiAperto)
        ApriDataBase(nullptr);
    ASSERT_TRUE(db().isOpen());
    msgbox_script::enable();
    msgbox_script::clear();
    fissaOggi(QDate(2024, 3, 15));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
                                         " ('VER', 'VERSAMENTO', '+', 'V', 0), ('PRE', 'PRELIEVO', '-', 'P', 10)")));
    registraTabelle(&hooksMovimenti().gesTabel, &hooksMovimenti().gesCaus);
    {
        auto w = std::make_unique<ChkMov>();
        w->show();
        ASSERT_TRUE(prova::attivata(w.get()));
        bool scelta = false;
        // Queued before F4 because the key click does not return while the modal list is open; the
        // timer then fires inside the list's own event loop. An ASSERT in here leaves just the
        // lambda, so scelta stays false and the check after the key fails too.
        QTimer::singleShot(0, [&scelta] {
            auto* g = qobject_cast<GesCaus*>(QApplication::activeModalWidget());
            ASSERT_NE(g, nullptr);
            auto* griglia = g->findChild<Griglia*>(QStringLiteral("TDBGrid1"));
            const ModelloCausali* m = g->modello();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->riga(r).codice == QLatin1String("PRE"))
                    griglia->setCurrentIndex(m->index(r, 0));
            Q_EMIT griglia->doubleClicked(griglia->currentIndex());
            scelta = true;
        });
        w->Txt(4)->setFocus();
        QTest::keyClick(w->Txt(4), Qt::Key_F4);
        EXPECT_TRUE(scelta);
        EXPECT_EQ(w->Txt(4)->text(), QStringLiteral("PRE"));
    }
    // The inner block has already destroyed the window, so it is gone before the database closes.
    fissaOggi(QDate());
    msgbox_script::clear();
    ChiudiDataBase();
}
