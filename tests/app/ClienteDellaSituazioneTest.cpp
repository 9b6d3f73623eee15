// The client situation tells of its own client whatever situation the user
// opens from it: another client's (from the holders of a product) or his
// own again (from his appointment list).
// Back in the first situation its caption (last visit, risk class), its
// header and its grid are those it showed before; and the situation opened
// from it gives back, as it closes, the client record its opener left. The
// book gives the first client a visit and a risk class, the other one
// neither, so that a caption telling of the other client shows.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "agenda/ElencoAppuntamenti.h"
#include "agenda/ui/EleAppun.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/StradeSituazione.h"
#include "core/Sessione.h"
#include "movements/ui/MovxProd.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "prices/ui/GesIndici.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Messaggi.h"

namespace vestra::test {
namespace {

// What a situation shows of its client.
struct Mostrato {
    QString titolo;
    QStringList testata;
    QStringList righe;
};

Mostrato mostrato(SitCliente* sit)
{
    Mostrato m;
    m.titolo = sit->windowTitle();
    for (int i = 1; i <= 11; ++i)
        m.testata << sit->campo(i)->text();
    for (int r = 0; r < sit->modello()->rowCount(); ++r)
        m.righe << sit->modello()->riga(r).celle.join(QLatin1Char('|'));
    return m;
}

// What a road met on its way: the other client's situation, its caption
// and the client record's code as its opener left it and as it closed.
struct Incontrato {
    bool aperta = false;
    QString titolo;
    std::optional<int> recordAllApertura, recordAllaChiusura;
};

// The situation `apri` opens (not the first one, `prima`): its caption
// read, then its "Uscita".
void situazioneAperta(MenuDellaFinestra menu, SitCliente* prima, Incontrato* x,
    const std::function<void()>& apri, const std::function<void(SitCliente*)>& dentro = {})
{
    quandoApre<SitCliente>(
        [x, menu, dentro](SitCliente* altra) {
            x->titolo = altra->windowTitle();
            if (dentro)
                dentro(altra);
            allaChiusura() = [x, altra](QDialog* d) {
                if (d == altra)
                    x->recordAllaChiusura = sessione().gCliente.CliCodice;
            };
            attivazioniDate();
            menu(altra, { QStringLiteral("Uscita") });
        },
        &x->aperta, prima);
    x->recordAllApertura = sessione().gCliente.CliCodice;
    apri();
    attivazioniDate();
    allaChiusura() = nullptr;
}

// The third client of the book, co-holder of a mandate of each of the two.
int gCointestatario = 0;

// The co-holder list of a situation: its button, then the third client's
// row; the situation values him.
void cointestatarioScelto(SitCliente* sit)
{
    auto* pulsante = sit->findChild<QAbstractButton*>(QStringLiteral("cmdSquad"));
    auto* lista = sit->findChild<QListWidget*>(QStringLiteral("ListSquad"));
    ASSERT_TRUE(pulsante && lista);
    ASSERT_TRUE(pulsante->isVisible()) << "no co-holders";
    clic(pulsante);
    ASSERT_TRUE(prova::finche([lista] { return lista->isVisible(); }));
    QListWidgetItem* voce = nullptr;
    for (int i = 0; i < lista->count() && !voce; ++i)
        if (lista->item(i)->text().section(QLatin1Char('-'), 0, 0).trimmed().toInt() == gCointestatario)
            voce = lista->item(i);
    ASSERT_NE(voce, nullptr) << "the co-holder is not listed";
    const int calcoli = sit->calcoli();
    lista->scrollToItem(voce);
    clic(lista->viewport(), lista->visualItemRect(voce).center());
    prova::finche([sit, calcoli] { return sit->calcoli() > calcoli; });
    prova::calma();
}

void titolariDelProdotto(MenuDellaFinestra menu, SitCliente* sit, int altro, Incontrato* x,
    const std::function<void(SitCliente*)>& dentro)
{
    QStringList comuni;
    {
        QSqlQuery q
            = db().query(QStringLiteral("SELECT DISTINCT ManProdotto FROM Mandati INNER JOIN Cointestatari"
                                        " ON CoMandato = ManMandato WHERE CoCliente = ? AND ManProdotto IN"
                                        " (SELECT ManProdotto FROM Mandati INNER JOIN Cointestatari"
                                        " ON CoMandato = ManMandato WHERE CoCliente = ?)"),
                { ProgrammaProva::kCliente, altro });
        while (q.next())
            comuni << q.value(0).toString().trimmed();
    }
    bool indici = false, titolari = false;
    quandoApre<GesIndici>(
        [&](GesIndici* g) {
            int r = -1;
            for (int i = 0; i < int(g->modello()->righe().size()) && r < 0; ++i)
                if (comuni.contains(g->modello()->righe()[i].codice.trimmed()))
                    r = i;
            if (r < 0) {
                ADD_FAILURE() << "no product of both clients among the unit values";
            } else {
                titolariDellaRiga(
                    g, r,
                    [&](MovxProd* m) {
                        premi(m, QStringLiteral("&ESTRAI"));
                        int riga = -1;
                        for (int i = 0; i < m->modello()->rowCount() && riga < 0; ++i)
                            if (m->modello()->righe().at(i).cliente == altro)
                                riga = i;
                        if (riga < 0) {
                            ADD_FAILURE() << "the other client is not among the holders";
                            return;
                        }
                        QTableView* t = m->TDBGrid1();
                        const QModelIndex cella = m->modello()->index(riga, 2);
                        t->scrollTo(cella);
                        situazioneAperta(
                            menu, sit, x, [&] { doppioClic(t->viewport(), t->visualRect(cella).center()); },
                            dentro);
                    },
                    &titolari);
                EXPECT_TRUE(titolari) << "no holders of the product";
            }
            premi(g, QStringLiteral("&USCITA"));
        },
        &indici);
    menu(sit, { QStringLiteral("Impostazioni..."), QStringLiteral("Indici dei Titoli") });
    EXPECT_TRUE(indici) << "no unit values";
}

struct Strada {
    const char* nome;
    // Walks from the situation `sit` to client `altro` and back.
    std::function<void(MenuDellaFinestra, SitCliente* sit, int altro, Incontrato*)> percorri;
    // The situation it opens is the other client's (else the first one's).
    bool diAltroCliente = true;
    // The first situation shows a co-holder picked from its list first.
    bool cointestatarioPrima = false;
    // The situation it opens moves to another client before it closes.
    bool spostataDentro = false;
};

const Strada kStrade[] = {
    // "Impostazioni..." > "Indici dei Titoli", a right click on a product
    // both clients hold, "Movimenti per il prodotto", "ESTRAI", a double
    // click on the other client's row.
    { "TheHoldersOfAProduct",
        [](MenuDellaFinestra menu, SitCliente* sit, int altro, Incontrato* x) {
            titolariDelProdotto(menu, sit, altro, x, {});
        } },
    // The same, the other client's situation moved to his co-holder before
    // it closes: a client the opener may follow, whose record stays.
    { "TheHoldersOfAProductMovedToACoHolder",
        [](MenuDellaFinestra menu, SitCliente* sit, int altro, Incontrato* x) {
            titolariDelProdotto(menu, sit, altro, x, [](SitCliente* altra) {
                const int prima = altra->campo(1)->text().toInt();
                cointestatarioScelto(altra);
                EXPECT_NE(altra->campo(1)->text().toInt(), prima)
                    << "the situation did not move to the co-holder";
            });
        },
        true, false, true },
    // The first situation shows a co-holder picked from its list ("Sqd.=").
    { "TheHoldersOfAProductSeenFromACoHolder",
        [](MenuDellaFinestra menu, SitCliente* sit, int altro, Incontrato* x) {
            titolariDelProdotto(menu, sit, altro, x, {});
        },
        true, true },
    // "Varie..." > "Imposta Appuntamento": the list of the client's own
    // appointments; a double click on his code opens his situation again.
    { "TheAppointmentList",
        [](MenuDellaFinestra menu, SitCliente* sit, int, Incontrato* x) {
            bool elenco = false;
            quandoApre<EleAppun>(
                [&](EleAppun* w) {
                    Griglia* g = w->TDBGrid1();
                    QAbstractItemModel* m = g->model();
                    int riga = -1;
                    for (int r = 0; r < m->rowCount() && riga < 0; ++r)
                        if (m->index(r, PaCodice).data().toString().trimmed()
                            == QString::number(ProgrammaProva::kCliente))
                            riga = r;
                    if (riga < 0) {
                        ADD_FAILURE() << "the client's appointment is not listed";
                    } else {
                        const QModelIndex cella
                            = m->index(riga, g->isColumnHidden(PaCodice) ? PaRagsoc : PaCodice);
                        g->scrollTo(cella);
                        situazioneAperta(
                            menu, sit, x, [&] { doppioClic(g->viewport(), g->visualRect(cella).center()); });
                    }
                    esci(w);
                },
                &elenco);
            menu(sit, { QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento") });
            EXPECT_TRUE(elenco) << "no appointments";
        },
        false },
};
class ClienteDellaSituazione : public ProgrammaProva,
                               public ::testing::WithParamInterface<std::tuple<int, Riattivazione>> {
protected:
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        // Another client holding a product of the first one.
        m_altro = db().scalar(QStringLiteral(
                                  "SELECT MIN(b.CoCliente) FROM Cointestatari a INNER JOIN Mandati ma"
                                  " ON ma.ManMandato = a.CoMandato, Cointestatari b INNER JOIN Mandati mb"
                                  " ON mb.ManMandato = b.CoMandato WHERE a.CoCliente = ? AND b.CoCliente <> ?"
                                  " AND mb.ManProdotto = ma.ManProdotto"),
                          { kCliente, kCliente })
                      .toInt();
        ASSERT_GT(m_altro, 0) << "no other holder of the client's products";
        // The first client visited and with a risk class, the other neither.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET CliRischio = 'M', CliRischioData = ?"
                                             " WHERE CliCodice = ?"),
            { dayNumber(QDate(2024, 1, 10)), kCliente }));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET CliRischio = ' ', CliRischioData = 0"
                                             " WHERE CliCodice = ?"),
            { m_altro }));
        ASSERT_TRUE(db().exec(
            QStringLiteral("DELETE FROM VisiteN WHERE VsCliente IN (?, ?)"), { kCliente, m_altro }));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData) VALUES (?, ?)"),
            { kCliente, dayNumber(QDate(2025, 11, 17)) }));
        // A third client, with a risk class of his own, co-holder of a
        // mandate of each.
        const int terzo
            = db().scalar(QStringLiteral("SELECT MAX(CliCodice) FROM Clienti WHERE CliCodice NOT IN (?, ?)"),
                      { kCliente, m_altro })
                  .toInt();
        ASSERT_GT(terzo, 0);
        gCointestatario = terzo;
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET CliRischio = 'B', CliRischioData = ?"
                                             " WHERE CliCodice = ?"),
            { dayNumber(QDate(2023, 2, 1)), terzo }));
        for (const int cliente : { kCliente, m_altro }) {
            const QString mandato
                = db().scalar(QStringLiteral("SELECT MIN(CoMandato) FROM Cointestatari WHERE CoCliente = ?"
                                             " AND CoMandato NOT IN (SELECT CoMandato FROM Cointestatari"
                                             " WHERE CoCliente <> ?)"),
                          { cliente, cliente })
                      .toString();
            ASSERT_FALSE(mandato.isEmpty()) << "no mandate of client " << cliente << " alone";
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato,"
                                         " CoChiuso) VALUES (?, ?, 0, 'N')"),
                    { mandato, terzo }));
        }
        // The client's appointment, in his list from today.
        ASSERT_NO_FATAL_FAILURE(appuntamentoDelCliente(kCliente));
    }
    void TearDown() override
    {
        allaChiusura() = nullptr;
        riattivazione() = Riattivazione::NellaChiusura;
        ProgrammaProva::TearDown();
    }
    static void voce(QWidget* finestra, const QStringList& voci) { menu(finestra, voci); }

    int m_altro = 0;
};

TEST_P(ClienteDellaSituazione, TheSituationShowsItsOwnClientAfterAnotherOne)
{
    const auto [indice, attivazione] = GetParam();
    const Strada& strada = kStrade[indice];
    riattivazione() = attivazione;
    std::optional<Mostrato> prima, dopo;
    Incontrato x;
    bool aperta = false;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            prova::finche([sit] { return sit->calcoli() > 0; });
            prova::calma();
            if (strada.cointestatarioPrima)
                cointestatarioScelto(sit);
            prima = mostrato(sit);
            strada.percorri(&voce, sit, m_altro, &x);
            attivazioniDate();
            prova::calma();
            dopo = mostrato(sit);
            voce(sit, { QStringLiteral("Uscita") });
        },
        &aperta);
    apriSituazione(kCliente);
    attivazioniDate();
    ASSERT_TRUE(aperta) << "no situation; " << messaggi().toStdString();
    ASSERT_TRUE(prima && dopo);
    // The book shows: the caption tells of the client's visit and risk,
    // or of the co-holder picked and his risk.
    if (strada.cointestatarioPrima) {
        EXPECT_TRUE(prima->titolo.contains(QStringLiteral("| Sqd.= "))) << prima->titolo.toStdString();
        EXPECT_TRUE(prima->titolo.contains(QStringLiteral("Risc.= B - 01/02/23")))
            << prima->titolo.toStdString();
    } else {
        EXPECT_TRUE(prima->titolo.contains(QStringLiteral("ultima visita  17/11/2025")))
            << prima->titolo.toStdString();
        EXPECT_TRUE(prima->titolo.contains(QStringLiteral("Risc.= M - 10/01/24")))
            << prima->titolo.toStdString();
    }
    ASSERT_FALSE(prima->righe.isEmpty()) << "nothing valued";
    ASSERT_TRUE(x.aperta) << "no situation from the road; " << messaggi().toStdString();
    if (strada.diAltroCliente) {
        EXPECT_FALSE(x.titolo.contains(QStringLiteral("ultima visita"))) << x.titolo.toStdString();
        EXPECT_FALSE(x.titolo.contains(QStringLiteral("Risc."))) << x.titolo.toStdString();
    }
    ASSERT_TRUE(x.recordAllApertura && x.recordAllaChiusura) << "the situation was not seen closing";
    if (!strada.spostataDentro) {
        EXPECT_EQ(*x.recordAllaChiusura, *x.recordAllApertura)
            << "the situation did not give back the client record its opener left";
    }
    EXPECT_EQ(dopo->titolo.toStdString(), prima->titolo.toStdString());
    EXPECT_EQ(dopo->testata.join('|').toStdString(), prima->testata.join('|').toStdString());
    EXPECT_EQ(dopo->righe.join('\n').toStdString(), prima->righe.join('\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Strade, ClienteDellaSituazione,
    ::testing::Combine(::testing::Range(0, int(std::size(kStrade))),
        ::testing::Values(Riattivazione::NellaChiusura, Riattivazione::ComeGestoreFinestre)),
    [](const ::testing::TestParamInfo<std::tuple<int, Riattivazione>>& i) {
        return std::string(kStrade[std::get<0>(i.param)].nome)
            + (std::get<1>(i.param) == Riattivazione::NellaChiusura ? "_ActivatedInsideTheClose"
                                                                    : "_ActivatedAsAWindowManagerDoes");
    });

} // namespace
} // namespace vestra::test
