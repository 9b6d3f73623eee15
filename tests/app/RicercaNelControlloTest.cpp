// The check on a client, another client picked in the client search of its
// code box (F4): as the search closes, the name and the figures the check
// shows are both the picked client's, the same a check opened on him by his
// code shows, whenever the check is activated again; leaving the name box
// afterwards changes nothing.
#include <QScopeGuard>
#include <QTest>

#include "app/CalendarioControllo.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "clients/ui/ChkCli.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "support/Tasti.h"

namespace vestra::test {
namespace {

class RicercaNelControllo : public ProgrammaProva {};

// What the check shows: the client's code and name, then every cell of its
// three grids as shown.
std::string mostrato(CkPersCl* ck)
{
    QStringList t{ck->Txt(1)->text().trimmed(), ck->Txt(2)->text().trimmed()};
    for (int g = 0; g < 3; ++g) {
        const ModelloRigheControllo* m = ck->modelloRighe(g);
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList riga;
            for (int c = 0; c < m->columnCount(); ++c)
                riga << m->testo(r, c);
            t << QString::number(g) + QLatin1Char(':') + riga.join(QLatin1Char('|'));
        }
    }
    return t.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RicercaNelControllo, AClientPickedInTheSearchIsShownWithHisOwnFigures)
{
    // Another client with limits of his own on his mandates.
    const int altro = db().scalar(QStringLiteral("SELECT MIN(c.CoCliente) FROM Cointestatari c INNER JOIN Clienti k"
                                                 " ON k.CliCodice = c.CoCliente WHERE c.CoCliente <> ?"
                                                 " AND c.CoIntestato < 1 AND trim(k.CliRagsoc) <> ''"),
                                  {kCliente})
                          .toInt();
    ASSERT_GT(altro, 0);
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin,"
                                         " PpPercPrfMax, PpPercAlcMin, PpPercAlcMax, PpPercRendim, PpPercVarian,"
                                         " PpData, PpOut) SELECT CoCliente, CoMandato, -4, 9, 0, 50, 3, 5, ?, ' '"
                                         " FROM Cointestatari WHERE CoCliente = ? AND CoIntestato < 1"),
                          {dataA(), altro}));

    // The check as the other client's code typed shows him.
    CkPersCl* ck = nullptr;
    ASSERT_NO_FATAL_FAILURE(controlloDelCliente(frame(), &ProgrammaProva::menu, altro, &ck));
    const std::string atteso = mostrato(ck);
    ASSERT_TRUE(ck->modelloRighe(2)->rowCount() > 0) << "no figures for client " << altro;

    const QString nomeAltro =
        db().scalar(QStringLiteral("SELECT trim(CliRagsoc) FROM Clienti WHERE CliCodice = ?"), {altro}).toString();
    const auto ripristina = qScopeGuard([] { riattivazione() = Riattivazione::NellaChiusura; });
    // The check activated again inside the search's close, and later, as a
    // window manager activates it.
    for (Riattivazione r : {Riattivazione::NellaChiusura, Riattivazione::ComeGestoreFinestre}) {
        SCOPED_TRACE(r == Riattivazione::NellaChiusura ? "activated inside the close" : "activated later");
        riattivazione() = r;
        // Back on the first client, by his code.
        prova::riscrivi(ck->Txt(1), QString::number(kCliente));
        prova::tab(ck->Txt(1));
        ASSERT_TRUE(prova::finche([ck] { return ck->clienteCorrente() == kCliente; }));
        prova::calma();
        ASSERT_NE(mostrato(ck), atteso) << "the two clients show the same";

        // F4 in the code box; in the search, the other client's name typed
        // for the first one's it proposes, the clients listed and his row
        // double clicked.
        bool aperta = false;
        quandoApre<ChkCli>(
            [&](ChkCli* w) {
                // The first client's tax code the search proposes goes too.
                for (int b : {1, 2})
                    if (!w->Btxt(b)->text().trimmed().isEmpty())
                        prova::riscrivi(w->Btxt(b), QString());
                prova::riscrivi(w->Btxt(3), nomeAltro);
                premi(w, QStringLiteral("&ESEGUI"));
                const ModelloRicercaClienti* m = w->modello();
                int riga = -1;
                for (int i = 0; i < m->rowCount(); ++i)
                    if (const ClienteTrovato* c = m->cliente(i); c && c->codice == altro)
                        riga = i;
                if (riga < 0) {
                    ADD_FAILURE() << "client " << altro << " not listed";
                    w->reject();
                    return;
                }
                Griglia* g = w->GridRic();
                g->scrollTo(m->index(riga, ModelloRicercaClienti::Ragsoc));
                doppioClic(g->viewport(), g->visualRect(m->index(riga, ModelloRicercaClienti::Ragsoc)).center());
            },
            &aperta);
        clic(ck->Txt(1));
        prova::tasto(ck->Txt(1), Qt::Key_F4);
        attivazioniDate();
        ASSERT_TRUE(aperta) << "no client search from the code box";
        prova::calma();
        EXPECT_EQ(ck->clienteCorrente(), altro);
        EXPECT_EQ(mostrato(ck), atteso) << "after the pick";

        // The name box left: the client is already the one shown.
        prova::tab(ck->Txt(2));
        prova::calma();
        EXPECT_EQ(mostrato(ck), atteso) << "after the name box is left";
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    }
}

} // namespace
} // namespace vestra::test
