// The client situation tells of its own client whatever situation the user
// opens from it: another client's (from the holders of a product) or his
// own again (from his appointment list). The copies a co-holder's view or a
// whole team's view makes for its prints, exports and period are the
// view's own too.
// Back in the first situation its caption (last visit, risk class), its
// header, its grid and the work tables its prints and exports read are
// those it showed before, for the client, a co-holder or the whole team it
// showed; and the situation opened
// from it gives back, as it closes, the client record its opener left. The
// book gives the first client a visit and a risk class, the other one
// neither, so that a caption telling of the other client shows.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "agenda/ElencoAppuntamenti.h"
#include "agenda/ui/EleAppun.h"
#include "clients/ui/EleCli.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/MovimentiCliente.h"
#include "app/EsportazioneSaldi.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/StradeSituazione.h"
#include "core/Sessione.h"
#include "movements/ui/MovxProd.h"
#include "pensions/ui/Pensioni.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "prices/ui/GesIndici.h"
#include "support/Libro.h"
#include "support/TestiTagliati.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/PannelloEsportaSaldi.h"
#include "situation/ui/PannelloStampe.h"
#include "situation/ui/RipartizioneRischio.h"
#include "situation/ui/SitCliente.h"
#include "support/Messaggi.h"
#include "tables/ui/GesColon.h"

namespace vestra::test {
namespace {

// What a situation shows of its client, and what its prints and exports
// read: the valued mandates (MovimentiFinti) and the copy of movements
// they were valued from (MovCliente), row by row.
struct Mostrato {
    QString titolo;
    QStringList testata;
    QStringList righe;
    QStringList lette;
};

QStringList righeTabella(const QString& sql)
{
    QStringList out;
    QSqlQuery q = db().query(sql);
    while (q.next()) {
        QStringList celle;
        for (int i = 0; i < q.record().count(); ++i)
            celle << q.value(i).toString();
        out << celle.join(QLatin1Char('|'));
    }
    return out;
}

// The first row where two readings part ("" when they agree).
std::string primaDifferenza(const QStringList& dopo, const QStringList& prima)
{
    for (qsizetype i = 0; i < std::max(dopo.size(), prima.size()); ++i)
        if (dopo.value(i) != prima.value(i))
            return QStringLiteral("row %1 of %2 reads \"%3\", was \"%4\" (of %5)")
                .arg(i).arg(dopo.size()).arg(dopo.value(i), prima.value(i)).arg(prima.size())
                .toStdString();
    return {};
}

// Two readings of a situation alike: its header, its grid and, with
// `lette`, the rows its prints and exports read.
void comeMostrato(const Mostrato& dopo, const Mostrato& prima, bool lette = true)
{
    EXPECT_EQ(dopo.testata.join('|').toStdString(), prima.testata.join('|').toStdString()) << "the header";
    EXPECT_EQ(dopo.righe.join('\n').toStdString(), prima.righe.join('\n').toStdString()) << "the grid";
    if (lette) {
        EXPECT_EQ(primaDifferenza(dopo.lette, prima.lette), "")
            << "a print or an export reads other rows than the view was made of";
    }
}

Mostrato mostrato(SitCliente* sit)
{
    Mostrato m;
    m.titolo = sit->windowTitle();
    for (int i = 1; i <= 11; ++i)
        m.testata << sit->campo(i)->text();
    for (int r = 0; r < sit->modello()->rowCount(); ++r)
        m.righe << sit->modello()->riga(r).celle.join(QLatin1Char('|'));
    m.lette = righeTabella(QStringLiteral("SELECT * FROM MovimentiFinti ORDER BY FinMandato"));
    m.lette << righeTabella(QStringLiteral("SELECT * FROM MovCliente ORDER BY MovCodice"));
    return m;
}

// What a road met on its way: the other client's situation, its caption
// and the client record's code as its opener left it and as it closed.
struct Incontrato {
    bool aperta = false;
    QString titolo;
    std::optional<int> recordAllApertura, recordAllaChiusura;
    // The client it showed as it closed, and the risk class of the client
    // record it left.
    int clienteAllaChiusura = 0;
    QString rischioAllaChiusura;
    // Runs just before the step that opens it.
    std::function<void()> primaDiAprire;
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
                if (d != altra)
                    return;
                x->recordAllaChiusura = sessione().gCliente.CliCodice;
                x->rischioAllaChiusura = sessione().gCliente.CliRischio.trimmed();
                x->clienteAllaChiusura = altra->campo(1)->text().toInt();
            };
            attivazioniDate();
            menu(altra, { QStringLiteral("Uscita") });
        },
        &x->aperta, prima);
    x->recordAllApertura = sessione().gCliente.CliCodice;
    if (x->primaDiAprire)
        x->primaDiAprire();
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

// The team the first client belongs to (the test book's, with the other
// client).
constexpr int kSquadra = 1;

// The whole team of the situation's client: "Varie..." > "Componenti del
// Gruppo" (while the team is shown, a click on its number beside
// "gruppo"), "&GRUPPO" in the members' list; the situation values the team.
void squadraScelta(MenuDellaFinestra menu, SitCliente* sit)
{
    bool elenco = false;
    const int calcoli = sit->calcoli();
    quandoApre<EleCli>([](EleCli* e) { premi(e, QStringLiteral("&GRUPPO")); }, &elenco);
    if (sit->campo(1)->text().trimmed().isEmpty())
        clic(sit->findChild<QLabel*>(QStringLiteral("lbTeam")));
    else
        menu(sit, { QStringLiteral("Varie..."), QStringLiteral("Componenti del Gruppo") });
    attivazioniDate();
    ASSERT_TRUE(elenco) << "no members' list";
    ASSERT_TRUE(prova::finche([sit, calcoli] { return sit->calcoli() > calcoli; })) << "the team was not valued";
    prova::calma();
    ASSERT_EQ(sit->campo(2)->text().toStdString(), "GRUPPO " + std::to_string(kSquadra));
}

// The first row of "GESTIONE INDICI" whose product is one of `prodotti`
// (codes compared trimmed); -1 when none is listed.
int rigaTraGliIndici(GesIndici* g, const QStringList& prodotti)
{
    for (int i = 0; i < int(g->modello()->righe().size()); ++i)
        if (prodotti.contains(g->modello()->righe()[i].codice.trimmed()))
            return i;
    return -1;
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
            const int r = rigaTraGliIndici(g, comuni);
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
    // It opens another window, no situation.
    bool senzaSituazione = false;
    // The first situation shows its client's whole team first.
    bool squadraPrima = false;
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
    // The first situation shows the client's whole team, whose code box is
    // empty.
    { "TheHoldersOfAProductSeenFromTheTeam",
        [](MenuDellaFinestra menu, SitCliente* sit, int altro, Incontrato* x) {
            titolariDelProdotto(menu, sit, altro, x, {});
        },
        true, false, false, false, true },
    // "Varie..." > "Fondi Pensione" and its "Uscita": the pension funds
    // borrow the co-holder shown and give him back.
    { "ThePensionFundsSeenFromACoHolder",
        [](MenuDellaFinestra menu, SitCliente* sit, int, Incontrato* x) {
            quandoApre<Pensioni>(
                [menu](Pensioni* p) {
                    attivazioniDate();
                    menu(p, { QStringLiteral("Uscita") });
                },
                &x->aperta);
            menu(sit, { QStringLiteral("Varie..."), QStringLiteral("Fondi Pensione") });
            attivazioniDate();
        },
        false, true, false, true },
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
// The book of these tests: the first client, another one holding a product
// of his, and a third one, co-holder of a mandate of each.
class LibroDellaSituazione : public ProgrammaProva {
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
        // mandate of each: of the first client's jointly, under him (his
        // own situation leaves it out, his co-holder view lists it), of the
        // other one's in his own name too.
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
                                         " CoChiuso) VALUES (?, ?, ?, 'N')"),
                    { mandato, terzo, cliente == kCliente ? kCliente : 0 }));
            if (cliente == kCliente)
                m_congiunto = mandato.trimmed();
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

    // The first client's situation as the user opens it (apriSituazione),
    // once it has valued: `passo` runs in it, then its "Uscita". False when
    // none opened.
    bool nellaSituazione(const std::function<void(SitCliente*)>& passo)
    {
        bool aperta = false;
        quandoApre<SitCliente>(
            [&passo](SitCliente* sit) {
                prova::finche([sit] { return sit->calcoli() > 0; });
                prova::calma();
                passo(sit);
                voce(sit, { QStringLiteral("Uscita") });
            },
            &aperta);
        apriSituazione(kCliente);
        attivazioniDate();
        return aperta;
    }

    // A writer of movements whose codes follow the book's last one.
    static Libro libroDopoLUltimoMovimento()
    {
        Libro libro;
        libro.prossimoMovimento(db().scalar(QStringLiteral("SELECT MAX(MovCodice) FROM Movimenti")).toInt() + 1);
        return libro;
    }

    // The test book's team, when it has none: the first client and the
    // other one.
    void squadraNelLibro()
    {
        if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM Squadre")).toInt() == 0)
            Libro::squadra(kSquadra, { kCliente, m_altro });
    }

    int m_altro = 0;
    QString m_congiunto;   // the first client's mandate the third one holds jointly
};

class ClienteDellaSituazione : public LibroDellaSituazione,
                               public ::testing::WithParamInterface<std::tuple<int, Riattivazione>> {};

TEST_P(ClienteDellaSituazione, TheSituationShowsItsOwnClientAfterAnotherOne)
{
    const auto [indice, attivazione] = GetParam();
    const Strada& strada = kStrade[indice];
    riattivazione() = attivazione;
    if (strada.squadraPrima) {
        ASSERT_NO_FATAL_FAILURE(squadraNelLibro());
    }
    std::optional<Mostrato> prima, dopo;
    Incontrato x;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        if (strada.cointestatarioPrima)
            cointestatarioScelto(sit);
        if (strada.squadraPrima)
            squadraScelta(&voce, sit);
        prima = mostrato(sit);
        strada.percorri(&voce, sit, m_altro, &x);
        attivazioniDate();
        prova::calma();
        dopo = mostrato(sit);
    })) << "no situation; " << messaggi().toStdString();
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
    ASSERT_TRUE(x.aperta) << "no window from the road; " << messaggi().toStdString();
    if (strada.diAltroCliente) {
        EXPECT_FALSE(x.titolo.contains(QStringLiteral("ultima visita"))) << x.titolo.toStdString();
        EXPECT_FALSE(x.titolo.contains(QStringLiteral("Risc."))) << x.titolo.toStdString();
    }
    ASSERT_TRUE(strada.senzaSituazione || (x.recordAllApertura && x.recordAllaChiusura))
        << "the situation was not seen closing";
    if (strada.senzaSituazione) {
    } else if (!strada.spostataDentro) {
        EXPECT_EQ(*x.recordAllaChiusura, *x.recordAllApertura)
            << "the situation did not give back the client record its opener left";
    } else {
        // Moved to another client there: his record stays, for the opener
        // to follow him.
        EXPECT_EQ(*x.recordAllaChiusura, x.clienteAllaChiusura)
            << "the situation gave back its opener's record though the user moved to another client there";
    }
    if (strada.cointestatarioPrima) {
        // The co-holder view lists the mandate he holds jointly under the
        // first client, which his own view leaves out.
        EXPECT_TRUE(prima->righe.join('\n').contains(m_congiunto)) << "the joint mandate is not listed";
    }
    ASSERT_FALSE(prima->lette.isEmpty());
    EXPECT_EQ(dopo->titolo.toStdString(), prima->titolo.toStdString());
    comeMostrato(*dopo, *prima);
}

// A situation of the same client opened over his own (from his appointment
// list) reads his record afresh: a risk class stored meanwhile (say from
// another workstation) shows there. As it closes it leaves that record,
// not the older one its opener held, and the first situation tells the new
// class too.
class RecordDellaSituazione : public LibroDellaSituazione {};

TEST_F(RecordDellaSituazione, ASituationOfTheSameClientLeavesHisRecordAsItReadIt)
{
    const Strada* strada = nullptr;
    for (const Strada& s : kStrade)
        if (std::string(s.nome) == "TheAppointmentList")
            strada = &s;
    ASSERT_NE(strada, nullptr);
    Incontrato x;
    x.primaDiAprire = [] {
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET CliRischio = 'A', CliRischioData = ?"
                                             " WHERE CliCodice = ?"),
            { dayNumber(QDate(2025, 6, 30)), kCliente }));
    };
    std::optional<Mostrato> dopo;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        strada->percorri(&voce, sit, m_altro, &x);
        attivazioniDate();
        prova::calma();
        dopo = mostrato(sit);
    })) << "no situation; " << messaggi().toStdString();
    ASSERT_TRUE(x.aperta && dopo) << "no situation from the appointment list; " << messaggi().toStdString();
    EXPECT_TRUE(x.titolo.contains(QStringLiteral("Risc.= A - 30/06/25"))) << x.titolo.toStdString();
    EXPECT_EQ(x.rischioAllaChiusura.toStdString(), "A")
        << "the situation gave back its opener's older record of the same client";
    EXPECT_TRUE(dopo->titolo.contains(QStringLiteral("Risc.= A - 30/06/25"))) << dopo->titolo.toStdString();
}

// The situation opened from the check values the check's own copy of the
// client's movements, here of the check's statement type (equity funds
// only). The client picked again in his visit-matching list changes
// nothing: after another client's situation ran over the work tables, the
// situation works out the same view again, from the check's copy, not a
// copy of every mandate from the book.
TEST_F(RecordDellaSituazione, TheClientPickedAgainInHisListKeepsTheCopyOfTheCheck)
{
    modificaImpostazioni().gasTipoEC[4] = QStringLiteral("SOLOAZ");
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('SOLOAZ', 'AZI')")));
    ASSERT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Cointestatari INNER JOIN Mandati ON ManMandato"
                                         " = CoMandato INNER JOIN TabProdotti ON Codice = ManProdotto"
                                         " WHERE CoCliente = ? AND Categoria <> 'AZI'"),
                  { kCliente })
                  .toInt(),
        0)
        << "the client holds equity funds only";
    ASSERT_TRUE(db().exec(
        QStringLiteral("UPDATE Clienti SET CliAbbinamento = 7 WHERE CliCodice IN (?, ?)"), { kCliente, m_altro }));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (7, ?), (7, ?)"),
        { kCliente, m_altro }));
    std::optional<Mostrato> prima, dopo;
    Incontrato x;
    bool elenco = false;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        prima = mostrato(sit);
        quandoApre<EleCli>(
            [](EleCli* e) {
                QListWidget* l = e->Lista1();
                for (int i = 0; i < l->count(); ++i)
                    if (l->item(i)->text().left(6).trimmed().toInt() == kCliente) {
                        l->scrollToItem(l->item(i));
                        clic(l->viewport(), l->visualItemRect(l->item(i)).center());
                    }
                premi(e, QStringLiteral("&CONFERMA"));
            },
            &elenco);
        voce(sit, { QStringLiteral("Varie..."), QStringLiteral("Elenco abbinati per visita") });
        attivazioniDate();
        titolariDelProdotto(&voce, sit, m_altro, &x, {});
        attivazioniDate();
        prova::calma();
        dopo = mostrato(sit);
    })) << "no situation; " << messaggi().toStdString();
    ASSERT_TRUE(elenco) << "no visit-matching list";
    ASSERT_TRUE(x.aperta && prima && dopo) << "no situation from the holders; " << messaggi().toStdString();
    comeMostrato(*dopo, *prima, false);
}

INSTANTIATE_TEST_SUITE_P(Strade, ClienteDellaSituazione,
    ::testing::Combine(::testing::Range(0, int(std::size(kStrade))), riattivazioni()),
    [](const ::testing::TestParamInfo<std::tuple<int, Riattivazione>>& i) {
        return std::string(kStrade[std::get<0>(i.param)].nome) + "_" + nomeRiattivazione(std::get<1>(i.param));
    });

// The whole team shown ("Varie..." > "Componenti del Gruppo" > "&GRUPPO"),
// then its risk split ("Varie..." > "Ripartizione rischio"): the rows the
// panel is read from carry the codes of the team's members, in the team's
// order.
class RischioDellaSquadra : public LibroDellaSituazione {};

TEST_F(RischioDellaSquadra, TheTeamViewsRiskRowsCarryTheTeamsCodes)
{
    ASSERT_NO_FATAL_FAILURE(squadraNelLibro());
    QStringList membri;
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT Cliente FROM Squadre WHERE Squadra = ?"), { kSquadra });
        while (q.next())
            membri << q.value(0).toString();
    }
    ASSERT_GE(membri.size(), 2);
    QStringList codici;
    bool pannello = false;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        squadraScelta(&voce, sit);
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM BuoniCattivi")));
        voce(sit, { QStringLiteral("Varie..."), QStringLiteral("Ripartizione rischio") });
        auto* rischio = sit->findChild<RipartizioneRischio*>();
        pannello = rischio && prova::finche([rischio] { return rischio->isVisible(); });
        codici = righeTabella(QStringLiteral("SELECT DISTINCT ClaCodici FROM BuoniCattivi"));
        if (pannello)
            clic(rischio->Command1());
    })) << "no situation; " << messaggi().toStdString();
    ASSERT_TRUE(pannello) << "no risk split; " << messaggi().toStdString();
    EXPECT_EQ(codici.join('|').toStdString(), membri.join(QStringLiteral(", ")).toStdString());
}

// The whole team shown, and a unit value of a product its mandates hold
// typed from there ("Impostazioni..." > "Indici dei Titoli"): back in the
// team view its figures, and the rows its prints and exports read, are the
// team's with that unit value, as "&GRUPPO" pressed again works them out.
class SquadraDellaSituazione : public LibroDellaSituazione,
                               public ::testing::WithParamInterface<Riattivazione> {};

TEST_P(SquadraDellaSituazione, TheTeamViewFollowsAUnitValueTypedOverIt)
{
    riattivazione() = GetParam();
    ASSERT_NO_FATAL_FAILURE(squadraNelLibro());
    std::optional<Mostrato> prima, dopo, nuova;
    bool indici = false;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        squadraScelta(&voce, sit);
        prima = mostrato(sit);
        const QStringList prodotti
            = righeTabella(QStringLiteral("SELECT DISTINCT FinProdottoCod FROM MovimentiFinti"));
        quandoApre<GesIndici>(
            [&](GesIndici* g) {
                const int r = rigaTraGliIndici(g, prodotti);
                if (r < 0) {
                    ADD_FAILURE() << "no product of the team among the unit values";
                    premi(g, QStringLiteral("&USCITA"));
                } else {
                    // Its confirm closes the window.
                    valoreNellaCella(g, r, QStringLiteral("123,45"));
                }
            },
            &indici);
        voce(sit, { QStringLiteral("Impostazioni..."), QStringLiteral("Indici dei Titoli") });
        attivazioniDate();
        prova::calma();
        dopo = mostrato(sit);
        squadraScelta(&voce, sit);
        nuova = mostrato(sit);
    })) << "no situation; " << messaggi().toStdString();
    ASSERT_TRUE(indici) << "no unit values";
    ASSERT_TRUE(prima && dopo && nuova);
    EXPECT_NE(nuova->righe, prima->righe) << "the unit value typed changed nothing";
    comeMostrato(*dopo, *nuova);
}

INSTANTIATE_TEST_SUITE_P(Attivazioni, SquadraDellaSituazione, riattivazioni(), nomeDellaRiattivazione);

// The third client holding nothing but the first client's mandate he holds
// jointly under him: his co-holder view lists that mandate alone, and
// whatever of it a copy of the view leaves out is missed.
class CopieDellaVista : public LibroDellaSituazione {
protected:
    void SetUp() override
    {
        LibroDellaSituazione::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Cointestatari WHERE CoCliente = ? AND TRIM(CoMandato) <> ?"),
            { gCointestatario, m_congiunto }));
        m_prodotto = db().scalar(QStringLiteral("SELECT TRIM(ManProdotto) FROM Mandati WHERE TRIM(ManMandato) = ?"),
                             { m_congiunto })
                         .toString();
        m_codiceCongiunto = db().scalar(QStringLiteral("SELECT ManMandato FROM Mandati WHERE TRIM(ManMandato) = ?"),
                                    { m_congiunto })
                                .toString();
        ASSERT_FALSE(m_prodotto.isEmpty());
        // No dialog asks for a printer.
        report::print_script::clear();
        report::print_script::setCartella(m_env->root());
        report::print_script::setStampanti({ QStringLiteral("Ufficio") }, QStringLiteral("Ufficio"));
        modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    }
    void TearDown() override
    {
        shell::impostaApritore({});
        LibroDellaSituazione::TearDown();
    }
    // A deposit in the joint mandate on `giorno`, 1,000.00 for 10 units.
    void depositoNelCongiunto(const QDate& giorno)
    {
        Libro libro = libroDopoLUltimoMovimento();
        libro.movimento(m_codiceCongiunto, QStringLiteral("VER"), dayNumber(giorno), 1000, 10);
    }
    // The day of the joint mandate's first movement.
    QDate primoMovimentoDelCongiunto() const
    {
        return dateFromDayNumber(
            db().scalar(
                  QStringLiteral("SELECT CAST(MIN(MovData) AS INTEGER) FROM Movimenti WHERE TRIM(MovMandato) = ?"),
                  { m_congiunto })
                .toInt());
    }
    // The joint mandate's stored movements dated from `da` to `a`.
    int movimentiDelCongiunto(const QDate& da, const QDate& a) const
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE TRIM(MovMandato) = ?"
                                          " AND MovData >= ? AND MovData < ?"),
                       { m_congiunto, dayNumber(da), dayNumber(a) + 1 })
            .toInt();
    }
    // The joint mandate's movements by good/bad class as the situation's
    // print makes them ("Stampe..." > "7) Stampa Buoni/Cattivi",
    // "Differenziale" ticked from the period's start, "CONFERMA"): each row
    // by its kind (an opening row, made up under a code of its own, or a
    // stored movement), day, causal, amount, units, fees and commissions.
    QStringList movimentiPerClasse(SitCliente* sit) const
    {
        EXPECT_TRUE(db().exec(QStringLiteral("DELETE FROM MovMovBC")));
        voce(sit, { QStringLiteral("Stampe..."), QStringLiteral("7) Stampa Buoni/Cattivi") });
        PannelloStampe* p = sit->pannelloStampe();
        if (!p->isVisible()) {
            ADD_FAILURE() << "no good/bad print panel; " << messaggi().toStdString();
            return {};
        }
        if (!p->chkMovBC->isChecked())
            clic(p->chkMovBC, QPoint(8, p->chkMovBC->height() / 2));
        EXPECT_TRUE(p->chkMovBC->isChecked()) << "the period's movements are not ticked";
        clic(p->cmdUltVis[1]);
        clic(p->PrtSI);
        attivazioniDate();
        QStringList righe;
        QSqlQuery q = db().query(
            QStringLiteral("SELECT MovCodice > ?, CAST(MovData AS INTEGER), MovCausale, MovImporto, MovQuote,"
                           " MovSpese, MovCommissioni FROM MovMovBC WHERE TRIM(MovMandato) = ?"
                           " ORDER BY MovData, MovCausale, MovImporto, MovQuote"),
            { kBaseLavoro, m_congiunto });
        while (q.next()) {
            QStringList celle{ q.value(0).toBool() ? QStringLiteral("opening") : QStringLiteral("stored") };
            for (int i = 1; i < 7; ++i)
                celle << q.value(i).toString();
            righe << celle.join(QLatin1Char('|'));
        }
        return righe;
    }
    // The balances export to a text file in the book's folder "saldi", as
    // the user sets it, and no spreadsheet program started. Before the
    // situation opens (it reads them then).
    void esportazioneImpostata()
    {
        ASSERT_NO_FATAL_FAILURE(esportazioneSaldiInCsv(m_env->root() + QStringLiteral("saldi")));
        shell::impostaApritore([](const QUrl&) { return true; });
    }
    // The situation's balances export ("Esporta", the text type, "ESPORTA"):
    // the file's lines (none when it was not written).
    static QStringList saldiEsportati(SitCliente* sit)
    {
        voce(sit, { QStringLiteral("Esporta") });
        PannelloEsportaSaldi* pannello = sit->pannelloEspSaldi();
        if (!pannello->isVisible()) {
            ADD_FAILURE() << "no balances export";
            return {};
        }
        clic(pannello->optTipo[1]);
        const QString file = pannello->lbFilxls->text();
        QFile::remove(file);
        clic(pannello->cmdExcel[1]);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no file " << file.toStdString() << "; " << messaggi().toStdString();
            return {};
        }
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    }
    QString m_prodotto;         // the joint mandate's product
    QString m_codiceCongiunto;  // its code as stored
};

// The joint mandate's movements by good/bad class over 2024, printed from
// the first client's own view and then from the co-holder's: alike row by
// row, its opening rows at the start and, its product listed as a policy,
// its movements of the 30 days after the end included.
TEST_F(CopieDellaVista, TheCoHoldersMovementsByGoodBadClassReadTheJointMandateAsItsHoldersDo)
{
    ScriviIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("BuoniCattivi"),
        QStringLiteral("S"));
    modificaImpostazioni().gsVitaRiv = m_prodotto + QLatin1Char('|');
    // Deposits before the year and within 30 days after it.
    ASSERT_NO_FATAL_FAILURE(depositoNelCongiunto(QDate(2023, 6, 15)));
    ASSERT_NO_FATAL_FAILURE(depositoNelCongiunto(QDate(2025, 1, 15)));
    ASSERT_GT(movimentiDelCongiunto(QDate(2024, 1, 1), QDate(2024, 12, 31)), 0)
        << "the joint mandate does not move in 2024";
    std::optional<QStringList> delTitolare, delCointestatario;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        periodoScelto(sit, "cmdData_0", kPeriodoAnno, "2024");
        delTitolare = movimentiPerClasse(sit);
        cointestatarioScelto(sit);
        delCointestatario = movimentiPerClasse(sit);
    })) << "no situation; " << messaggi().toStdString();
    ASSERT_TRUE(delTitolare && delCointestatario);
    const QString titolare = delTitolare->join(QLatin1Char('\n'));
    EXPECT_TRUE(titolare.contains(QStringLiteral("opening|"))) << titolare.toStdString();
    EXPECT_TRUE(titolare.contains(QStringLiteral("stored|%1|VER|1000|10|").arg(dayNumber(QDate(2025, 1, 15)))))
        << titolare.toStdString();
    EXPECT_EQ(delCointestatario->join(QLatin1Char('\n')).toStdString(), titolare.toStdString());
}

// The visible controls of the good/bad print panel that lie, even in part,
// outside the panel or outside the situation around it, one line each.
QStringList fuoriDalPannello(SitCliente* sit, PannelloStampe* p)
{
    QStringList fuori;
    const QRect pannello(p->mapTo(sit, QPoint(0, 0)), p->size());
    if (!sit->rect().contains(pannello))
        fuori << QStringLiteral("the panel (%1x%2 at %3, %4) in a window of %5x%6")
                     .arg(p->width()).arg(p->height()).arg(pannello.x()).arg(pannello.y())
                     .arg(sit->width()).arg(sit->height());
    for (QWidget* w : p->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(p))
            continue;
        const QRect r(w->mapTo(p, QPoint(0, 0)), w->size());
        if (!p->rect().contains(r) || !sit->rect().contains(r.translated(pannello.topLeft())))
            fuori << QStringLiteral("%1 \"%2\" (%3x%4 at %5, %6 in the panel)")
                         .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                         .arg(w->width()).arg(w->height()).arg(r.x()).arg(r.y());
    }
    return fuori;
}

// The situation at the size it first opens with on the screen of the test
// (run at each size users have), ending on the last day with unit values,
// after which the joint mandate moves, so that a note on the movements held
// back stands over the grid: its good/bad print panel ("Stampe..." > "7)
// Stampa Buoni/Cattivi") lies whole inside it, every control within reach
// and no text cut, also with the second total's titles shown ("Esponi 2
// Tot."), in the first client's view and in the co-holder's.
class PannelloBuoniCattivi : public CopieDellaVista {};

TEST_F(PannelloBuoniCattivi, TheGoodBadPanelLiesWholeInsideTheSituationAtItsFirstSize)
{
    ScriviIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("BuoniCattivi"),
        QStringLiteral("S"));
    ASSERT_NO_FATAL_FAILURE(indiciFinoAl(oggi().addDays(-10)));
    ASSERT_NO_FATAL_FAILURE(depositoNelCongiunto(oggi().addDays(-5)));
    int viste = 0;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        EXPECT_FALSE(sit->isMaximized());
        for (const bool cointestatario : { false, true }) {
            SCOPED_TRACE(cointestatario ? "the co-holder's view" : "the first client's view");
            if (cointestatario)
                cointestatarioScelto(sit);
            auto* nota = sit->findChild<QLabel*>(QStringLiteral("MsgMovimentiDopo"));
            EXPECT_TRUE(nota && nota->isVisible()) << "no note over the grid";
            voce(sit, { QStringLiteral("Stampe..."), QStringLiteral("7) Stampa Buoni/Cattivi") });
            PannelloStampe* p = sit->pannelloStampe();
            if (!p->isVisible()) {
                ADD_FAILURE() << "no good/bad print panel; " << messaggi().toStdString();
                continue;
            }
            prova::calma();
            EXPECT_EQ(fuoriDalPannello(sit, p).join('\n').toStdString(), "");
            EXPECT_EQ(descrivi(testiTagliati(p)).toStdString(), "");
            // The second total's titles shown, then hidden again.
            for (int volta = 0; volta < 2; ++volta) {
                clic(p->chk2Totali, segno(p->chk2Totali));
                prova::calma();
                EXPECT_EQ(p->Btxt[9]->isVisible(), volta == 0);
                EXPECT_EQ(fuoriDalPannello(sit, p).join('\n').toStdString(), "");
                EXPECT_EQ(descrivi(testiTagliati(p)).toStdString(), "");
            }
            // The differential part within reach: its tick and its dates.
            const bool spuntato = p->chkMovBC->isChecked();
            clic(p->chkMovBC, segno(p->chkMovBC));
            EXPECT_NE(p->chkMovBC->isChecked(), spuntato);
            clic(p->cmdUltVis[1]);
            for (int i = 11; i <= 16; ++i)
                EXPECT_TRUE(prova::raggiungibile(p->Btxt[size_t(i)]));
            clic(p->PrtNO);
            EXPECT_FALSE(p->isVisible());
            ++viste;
        }
    })) << "no situation; " << messaggi().toStdString();
    EXPECT_EQ(viste, 2);
}

// A figure of a line of the balances export ("…;Versato;1.234,50;…"): the
// number after the label `etichetta`.
double cifraCsv(const QString& riga, const QString& etichetta)
{
    const QStringList campi = riga.split(QLatin1Char(';'));
    const qsizetype i = campi.indexOf(etichetta);
    if (i < 0 || i + 1 >= campi.size())
        return -1;
    return QString(campi[i + 1]).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The balances export of the co-holder's view ("Esporta", CSV, "ESPORTA"):
// its totals line sums what the joint mandate, the one mandate the view
// lists, took in and paid out up to the end, in the view's amounts.
TEST_F(CopieDellaVista, TheCoHoldersBalancesExportSumsTheJointMandate)
{
    ASSERT_NO_FATAL_FAILURE(esportazioneImpostata());
    QStringList righe;
    int fine = 0;
    bool lordo = false;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        cointestatarioScelto(sit);
        EXPECT_EQ(rigaDelMandato(sit), rigaDelMandato(sit, m_congiunto)) << "the view lists another mandate";
        fine = dayNumber(QDate(sit->campo(8)->text().toInt(), sit->campo(7)->text().toInt(),
            sit->campo(6)->text().toInt()));
        lordo = sessione().gsNettoLordo != QLatin1String("N");
        righe = saldiEsportati(sit);
    })) << "no situation; " << messaggi().toStdString();
    ASSERT_GT(fine, 0);
    ASSERT_GE(righe.size(), 2) << righe.join('\n').toStdString();
    // What the joint mandate's stored movements took in and paid out.
    const QString importo = lordo ? QStringLiteral("m.MovImporto")
                                  : QStringLiteral("m.MovImporto - IFNULL(m.MovSpese, 0) - IFNULL(m.MovCommissioni, 0)");
    QSqlQuery q = db().query(
        QStringLiteral("SELECT SUM(CASE WHEN c.Segno = '+' AND UPPER(c.Tipo) = 'V' THEN %1 ELSE 0 END),"
                       " SUM(CASE WHEN c.Segno = '-' AND UPPER(c.Tipo) = 'P' THEN %1 ELSE 0 END)"
                       " FROM Movimenti m INNER JOIN TabCausali c ON c.Codice = m.MovCausale"
                       " WHERE TRIM(m.MovMandato) = ? AND m.MovData <= ?")
            .arg(importo),
        { m_congiunto, fine });
    ASSERT_TRUE(q.next());
    ASSERT_GT(q.value(0).toDouble(), 0) << "the joint mandate takes nothing in";
    EXPECT_NEAR(cifraCsv(righe[1], QStringLiteral("Versato")), q.value(0).toDouble(), 0.005) << righe[1].toStdString();
    EXPECT_NEAR(cifraCsv(righe[1], QStringLiteral("Prelev.")), q.value(1).toDouble(), 0.005) << righe[1].toStdString();
}

// The first client holding nothing but the joint mandate, so that his view
// and the co-holder's list that mandate alone: their balances exports,
// each from the first movement, read alike line by line after the first
// (the client's code and name): the totals, from the whole history and from
// a day of the settings, the product's line with its opening value, its
// investment and the mandate's block, the category's yearly returns, the
// fund-house block and the weekly series. Its product's unit value changes
// every day. With the co-holder's own holdings (marriage off) he also holds
// a row of another mandate of the product, jointly under a client who holds
// none, which his view does not list: nor does any part of the file. With
// joint holdings (marriage on) that mandate is left out of the book, as his
// view would list it.
struct CasoSaldiCondivisi {
    const char* nome;
    bool cointestazioni;   // "marriage" ticked
};
void PrintTo(const CasoSaldiCondivisi& c, std::ostream* os) { *os << c.nome; }

class SaldiCondivisi : public CopieDellaVista, public ::testing::WithParamInterface<CasoSaldiCondivisi> {};

TEST_P(SaldiCondivisi, TheCoHoldersBalancesExportReadsTheJointMandateAsItsHoldersDoes)
{
    const bool cointestazioni = GetParam().cointestazioni;
    const QString nonElencato = QStringLiteral("900000001");
    ASSERT_NO_FATAL_FAILURE(esportazioneImpostata());
    const QString ini = percorsi().gsFileIni;
    ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldiDate"), QStringLiteral("01/01/2025|"));
    ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("PELLARO"), m_prodotto);
    ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("PELLAROD"), QString());
    const QString categoria
        = db().scalar(QStringLiteral("SELECT Categoria FROM TabProdotti WHERE Codice = ?"), { m_prodotto }).toString();
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Cointestatari WHERE (CoCliente = ? OR CoIntestato = ?)"
                                         " AND TRIM(CoMandato) <> ?"),
        { kCliente, kCliente, m_congiunto }));
    // The category's funds follow unit values (the weekly series counts
    // them), it has a line of yearly returns, and the product belongs to
    // the fund house.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TabCategorie SET Tipo = 'N' WHERE Codice = ?"), { categoria }));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCategExpo (Codice, Riga) VALUES (?, 400)"), { categoria }));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabPellaro (Codice) VALUES (?)"), { m_prodotto }));
    // A unit value every day of 2024 and 2025 up to the product's last one,
    // to six decimals.
    ASSERT_TRUE(db().exec(
        QStringLiteral("WITH RECURSIVE g(x) AS (SELECT ? UNION ALL SELECT x + 1 FROM g WHERE x < ?)"
                       " INSERT OR REPLACE INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore, IndMoneta)"
                       " SELECT ?, x, 18 + (x % 41) * 0.071393 + (x % 7) * 0.000517,"
                       " 18 + (x % 41) * 0.071393 + (x % 7) * 0.000517, 'EUR' FROM g"),
        { dayNumber(QDate(2024, 1, 1)),
            db().scalar(QStringLiteral("SELECT CAST(MAX(IndData) AS INTEGER) FROM Indici WHERE IndProdotto = ?"),
                  { m_prodotto })
                .toInt(),
            m_prodotto }));
    if (!cointestazioni) {
        Libro::mandato(nonElencato, m_prodotto, { { gCointestatario, m_altro } });
        Libro libro = libroDopoLUltimoMovimento();
        libro.movimento(nonElencato, QStringLiteral("VER"), dayNumber(QDate(2025, 3, 10)), 5000, 250);
        libro.movimento(nonElencato, QStringLiteral("VER"), dayNumber(QDate(2025, 9, 22)), 2500, 120);
    }
    QStringList delTitolare, delCointestatario;
    bool elencato = false;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        auto* matrimonio = sit->findChild<QCheckBox*>(QStringLiteral("chkMarry"));
        if (matrimonio->isChecked() != cointestazioni) {
            const int calcoli = sit->calcoli();
            clic(matrimonio, QPoint(8, matrimonio->height() / 2));
            prova::finche([sit, calcoli] { return sit->calcoli() > calcoli; });
            prova::calma();
        }
        EXPECT_EQ(matrimonio->isChecked(), cointestazioni);
        periodoScelto(sit, "cmdData_0", kPeriodoAperturaRapporto);
        delTitolare = saldiEsportati(sit);
        cointestatarioScelto(sit);
        periodoScelto(sit, "cmdData_0", kPeriodoAperturaRapporto);
        EXPECT_GE(rigaDelMandato(sit, m_congiunto), 0) << "the co-holder's view leaves the joint mandate out";
        elencato = rigaDelMandato(sit, nonElencato) >= 0;
        delCointestatario = saldiEsportati(sit);
    })) << "no situation; " << messaggi().toStdString();
    EXPECT_FALSE(elencato) << "the co-holder's view lists the mandate no one holds in his own name";
    ASSERT_GT(delTitolare.size(), 600) << delTitolare.join('\n').toStdString();
    // Whatever each part reads, it reads something.
    const QString testo = delTitolare.join(QLatin1Char('\n'));
    const QStringList anni = delTitolare.filter(QRegularExpression(QStringLiteral("^%1;").arg(categoria)));
    ASSERT_EQ(anni.size(), 1) << testo.toStdString();
    EXPECT_TRUE(anni[0].contains(QRegularExpression(QStringLiteral(";-?[1-9][0-9.]*,[0-9]{2};"))))
        << "no year's return: " << anni[0].toStdString();
    EXPECT_FALSE(delTitolare.value(500).trimmed().isEmpty()) << "no fund-house block";
    const QStringList settimane = delTitolare.mid(600);
    EXPECT_FALSE(settimane.filter(QRegularExpression(QStringLiteral("^[0-9/]+;[1-9]"))).isEmpty())
        << "no week holds anything";
    EXPECT_EQ(primaDifferenza(delCointestatario.mid(1), delTitolare.mid(1)), "");
}

INSTANTIATE_TEST_SUITE_P(Titolari, SaldiCondivisi,
    ::testing::Values(CasoSaldiCondivisi { "OwnHoldings", false }, CasoSaldiCondivisi { "JointHoldings", true }),
    [](const ::testing::TestParamInfo<CasoSaldiCondivisi>& i) { return std::string(i.param.nome); });

// The co-holder's view given option 0 of the date picker (from the first
// movement): it starts on the joint mandate's first movement, as the view
// lists it, and shows what it showed when it started there.
TEST_F(CopieDellaVista, TheCoHoldersViewFromTheFirstMovementStartsOnTheJointMandates)
{
    const QDate primo = primoMovimentoDelCongiunto();
    std::optional<Mostrato> spostata, daCapo;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        cointestatarioScelto(sit);
        spostata = mostrato(sit);
        periodoScelto(sit, "cmdData_0", kPeriodoAperturaRapporto);
        daCapo = mostrato(sit);
    })) << "no situation; " << messaggi().toStdString();
    ASSERT_TRUE(spostata && daCapo);
    const QString inizio = daCapo->testata.mid(2, 3).join(QLatin1Char('/'));
    EXPECT_EQ(inizio.toStdString(), primo.toString(QStringLiteral("dd/MM/yyyy")).toStdString());
    // Moved to the co-holder without a period option, the view started there.
    if (spostata->testata.mid(2, 3) == daCapo->testata.mid(2, 3)) {
        EXPECT_EQ(daCapo->righe.join('\n').toStdString(), spostata->righe.join('\n').toStdString());
    }
}

// The day three header boxes of a situation read, from box `primo` (3 the
// start, 6 the end).
QDate giornoDeiCampi(SitCliente* sit, int primo)
{
    return QDate(sit->campo(primo + 2)->text().toInt(), sit->campo(primo + 1)->text().toInt(),
        sit->campo(primo)->text().toInt());
}

// The book's unit values end some days before today. The co-holder's view
// from the first movement (option 0 of the date picker) starts on the joint
// mandate's first movement; a unit value of a later day typed from its
// windows (the joint mandate's movement list, a movement's unit-value box)
// moves its end there, and the period worked out again starts where the
// view starts, not at the co-holder's own first movement (he holds nothing
// in his own name). Whenever the situation is activated again.
class FineDellaVista : public CopieDellaVista, public ::testing::WithParamInterface<Riattivazione> {};

TEST_P(FineDellaVista, TheCoHoldersViewFromTheFirstMovementKeepsItsStartAsItsEndFollowsALaterUnitValue)
{
    riattivazione() = GetParam();
    // A working day: the unit-value window lists the products there.
    const QDate dopo = giornoLavorativo(oggi().addDays(-2));
    ASSERT_NO_FATAL_FAILURE(indiciFinoAl(oggi().addDays(-10)));
    const QDate ultimoIndice = dateFromDayNumber(
        db().scalar(QStringLiteral("SELECT CAST(MAX(IndData) AS INTEGER) FROM Indici WHERE IndData < ?"),
              { int(kDayNumberFixedValue) })
            .toInt());
    const QDate primo = primoMovimentoDelCongiunto();
    QDate inizio, fine, inizioDopo, fineDopo;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        cointestatarioScelto(sit);
        periodoScelto(sit, "cmdData_0", kPeriodoAperturaRapporto);
        inizio = giornoDeiCampi(sit, 3);
        fine = giornoDeiCampi(sit, 6);
        nellElenco(sit, m_congiunto, [&](EleMovCl* l) {
            indiciDalMovimento(l, 0, [&](GesIndici* g) {
                const QString prodotto
                    = g->modello()->righe().isEmpty() ? QString() : g->modello()->righe().front().codice;
                valoreDelGiorno(g, prodotto.trimmed(), dopo, QStringLiteral("123,45"));
            });
        });
        attivazioniDate();
        prova::finche([&] { return giornoDeiCampi(sit, 6) == dopo; });
        prova::calma();
        inizioDopo = giornoDeiCampi(sit, 3);
        fineDopo = giornoDeiCampi(sit, 6);
    })) << "no situation; " << messaggi().toStdString();
    const auto t = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")).toStdString(); };
    EXPECT_EQ(t(inizio), t(primo));
    EXPECT_EQ(t(fine), t(ultimoIndice)) << "the view does not end on the last day with unit values";
    EXPECT_EQ(t(fineDopo), t(dopo)) << "the end did not follow the later unit value";
    EXPECT_EQ(t(inizioDopo), t(primo)) << "the period worked out again starts elsewhere than the view";
}

INSTANTIATE_TEST_SUITE_P(Attivazioni, FineDellaVista, riattivazioni(), nomeDellaRiattivazione);

// The whole team over a year that starts after a member's first movement
// and before the first client's ("Varie..." > "Componenti del Gruppo" >
// "&GRUPPO"), then "Impostazioni..." > "Layout della griglia", "&CONFERMA":
// the team's grid, its opening column included, reads as "&GRUPPO"
// pressed again shows it.
class LayoutDellaSquadra : public LibroDellaSituazione,
                           public ::testing::WithParamInterface<Riattivazione> {};

TEST_P(LayoutDellaSquadra, TheTeamViewAfterALayoutChangeReadsAsTheTeamValuedAgain)
{
    riattivazione() = GetParam();
    ASSERT_NO_FATAL_FAILURE(squadraNelLibro());
    // The year of the first client's first movement; a member's mandate
    // moving a month before it.
    const int primo = dataPrimoMovimento(kCliente, sessione().gfCointestazioni, percorsi().gsTabMovimenti,
        filtroTipoEC(0), false);
    const int anno = dateFromDayNumber(primo).year();
    const QString membro = db().scalar(QStringLiteral(
                                           "SELECT MIN(CoMandato) FROM Cointestatari WHERE CoIntestato < 1"
                                           " AND CoCliente IN (SELECT Cliente FROM Squadre WHERE Squadra = ?"
                                           " AND Cliente <> ?) AND CoMandato NOT IN"
                                           " (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?)"),
        { kSquadra, kCliente, kCliente })
                               .toString();
    ASSERT_FALSE(membro.isEmpty()) << "no member holds a mandate of his own";
    {
        Libro libro = libroDopoLUltimoMovimento();
        libro.movimento(membro, QStringLiteral("VER"), dayNumber(QDate(anno - 1, 12, 1)), 1000, 10);
    }
    std::optional<Mostrato> dopo, nuova;
    bool colonne = false, saldoIniziale = false;
    ASSERT_TRUE(nellaSituazione([&](SitCliente* sit) {
        periodoScelto(sit, "cmdData_0", kPeriodoAnno, QByteArray::number(anno).constData());
        squadraScelta(&voce, sit);
        quandoApre<GesColon>([](GesColon* g) { premi(g, QStringLiteral("&CONFERMA")); }, &colonne);
        voce(sit, { QStringLiteral("Impostazioni..."), QStringLiteral("Layout della griglia") });
        attivazioniDate();
        prova::calma();
        dopo = mostrato(sit);
        squadraScelta(&voce, sit);
        nuova = mostrato(sit);
        saldoIniziale = sit->modello()->layout().saldoIniziale;
    })) << "no situation; " << messaggi().toStdString();
    ASSERT_TRUE(colonne) << "no column layouts";
    ASSERT_TRUE(dopo && nuova);
    EXPECT_TRUE(saldoIniziale) << "the team's year shows no opening column";
    comeMostrato(*dopo, *nuova);
}

INSTANTIATE_TEST_SUITE_P(Attivazioni, LayoutDellaSquadra, riattivazioni(), nomeDellaRiattivazione);

} // namespace
} // namespace vestra::test
