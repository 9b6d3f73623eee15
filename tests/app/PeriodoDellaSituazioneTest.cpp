// The client situation opened from the check ("Funzioni" > "Controllo", the
// client's code, "Varie..." > "Situazione cliente") shows one period and one
// set of figures whatever window was opened and closed in between: each of
// the windows that set the period option for their own boxes (a plain date
// for their calendar buttons, a period of their own) gives it back when it
// closes. Walked by events from the main frame, on the generated book and on
// an empty book of one's own given the same rows, with the activation given
// back to a closed window's opener inside the close and as a window manager
// gives it (later, once the opener's code that follows the close has run).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <tuple>

#include "agenda/ui/EleAppun.h"
#include "agenda/ui/GAgenda.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/StradeSituazione.h"
#include "core/Sessione.h"
#include "book/Book.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/ui/GesMand.h"
#include "mandates/ui/GesMand1.h"
#include "movements/ui/CopiaMan.h"
#include "movements/ui/CopiaMov.h"
#include "movements/ui/EleMovCl.h"
#include "movements/ui/MovxProd.h"
#include "pensions/ui/Pensioni.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloIndici.h"
#include "prices/ui/VarIndici.h"
#include "services/ui/Datario.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "visits/ui/EleMFee.h"
#include "visits/ui/GesVisit.h"

namespace vestra::test {
namespace {

// Where a window is reached from.
enum class Da { Controllo, Situazione };

using Caso = std::tuple<int, Riattivazione, bool>;

class PeriodoDellaSituazione : public ProgrammaProva, public ::testing::WithParamInterface<Caso> {
protected:
    PeriodoDellaSituazione() { m_conLibro = !std::get<2>(GetParam()); }
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        if (!m_conLibro) {
            // The empty book given the rows of a few clients.
            book::Dimensioni dim;
            dim.clienti = 3;
            dim.mandati = 8;
            dim.movimenti = 60;
            dim.prodotti = 6;
            dim.cifreProdotto = 3;
            dim.dateIndici = 40;
            dim.monete = 1;
            dim.giorniCambi = 400;
            dim.squadre = 0;
            dim.fine = static_cast<int>(dayNumber(QDate(2025, 12, 12)));
            QString errore;
            ASSERT_TRUE(book::genera(db(), dim, nullptr, &errore)) << errore.toStdString();
        }
        riattivazione() = std::get<1>(GetParam());
    }
    void TearDown() override
    {
        riattivazione() = Riattivazione::NellaChiusura;
        ProgrammaProva::TearDown();
    }

    // What the situation shows: its title, its period and whether it may be
    // typed, every row of its grid and its lines about what is not valued.
    struct Vista {
        QString titolo, periodo;
        bool fineLibera = false;
        QStringList griglia;
        QString righe;
    };
    static Vista vista(SitCliente* sit)
    {
        Vista v;
        v.titolo = sit->windowTitle();
        for (int i = 3; i <= 8; ++i)
            v.periodo += sit->campo(i)->text() + QLatin1Char(i == 5 ? '-' : '/');
        v.fineLibera = sit->campo(6)->isEnabled();
        for (int r = 0; r < sit->modello()->rowCount(); ++r)
            v.griglia << sit->modello()->riga(r).celle.join(QLatin1Char('|'));
        for (const char* nome : {"MsgMovimentiDopo", "MsgNienteDaValutare"})
            if (auto* l = sit->findChild<QLabel*>(QString::fromLatin1(nome)); l && l->isVisible())
                v.righe += l->text() + QLatin1Char('\n');
        return v;
    }

    CkPersCl* controllo(int cliente)
    {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        if (!ck)
            return nullptr;
        prova::scrivi(ck->Txt(1), QString::number(cliente));
        prova::tasto(ck->Txt(1), Qt::Key_Tab);
        prova::finche([ck, cliente] { return ck->clienteCorrente() == cliente; });
        return ck;
    }

    // The situation from the check; `passo` runs in it, then "Uscita".
    bool situazione(CkPersCl* ck, const std::function<void(SitCliente*)>& passo)
    {
        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                passo(sit);
                attivazioniDate();
                menu(sit, {QStringLiteral("Uscita")});
            },
            &aperta);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
        attivazioniDate();
        return aperta;
    }

    static QString messaggi() { return msgbox_script::shownTexts().join(QLatin1Char('|')); }

public:
    // The menu entries of a window's bar, clicked in turn.
    static void voce(QWidget* finestra, const QStringList& voci) { menu(finestra, voci); }
};

// A window of the table: where it is reached from and the user's road to it
// and out of it (`da` is the check or the situation; *aperta tells whether
// the window came).
struct Finestra {
    const char* nome;
    Da da;
    std::function<void(QWidget* da, bool* aperta)> strada;
};

// A window from a menu entry, left by its exit.
template <class W>
std::function<void(QWidget*, bool*)> dalMenu(QStringList voci)
{
    return [voci](QWidget* da, bool* aperta) {
        quandoApre<W>([](W* w) { esci(w); }, aperta);
        PeriodoDellaSituazione::voce(da, voci);
    };
}

// The calendar of the window's button `pulsante` (which sets the period
// option to a plain date while it shows), left with Escape.
void calendario(QWidget* w, const char* pulsante)
{
    bool datario = false;
    quandoApre<Datario>(
        [](Datario* d) {
            prova::tasto(d, Qt::Key_Escape);
            if (d->isVisible())
                d->reject();
        },
        &datario, w);
    clic(w->findChild<QPushButton*>(QString::fromLatin1(pulsante)));
    EXPECT_TRUE(datario) << "no calendar from " << pulsante;
}

// In "GESTIONE INDICI": a right click on the first product, "Movimenti per
// il prodotto" from its menu, the calendar there opened and left, its exit;
// then the unit values' exit.
void movimentiDelProdotto(GesIndici* g, bool* aperta)
{
    QAbstractItemView* griglia = g->tdbgCambi();
    if (g->modello()->righe().isEmpty()) {
        ADD_FAILURE() << "no product among the unit values";
    } else {
        const QPoint p = griglia->visualRect(g->modello()->index(0, ModelloIndici::ColValore)).center();
        if (prova::raggiungibile(griglia->viewport(), p))
            QTest::mouseClick(griglia->viewport(), Qt::RightButton, {}, p);
        QMenu* voci = nullptr;
        prova::finche([&] {
            voci = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return voci != nullptr;
        });
        auto* movimenti = voci ? voci->findChild<QAction*>(QStringLiteral("Mu_MovxProd")) : nullptr;
        if (!movimenti) {
            ADD_FAILURE() << "no product menu";
        } else {
            quandoApre<MovxProd>(
                [](MovxProd* m) {
                    calendario(m, "cmdData(0)");
                    esci(m);
                },
                aperta);
            clic(voci, voci->actionGeometry(movimenti).center());
        }
    }
    premi(g, QStringLiteral("&USCITA"));
}

const Finestra kFinestre[] = {
    {"AppointmentsFromTheCheck", Da::Controllo, dalMenu<EleAppun>({"Varie...", "Imposta Appuntamento"})},
    {"AppointmentsFromTheSituation", Da::Situazione, dalMenu<EleAppun>({"Varie...", "Imposta Appuntamento"})},
    // The agenda, from the appointments' "&Agenda".
    {"AgendaFromTheAppointments", Da::Controllo,
     [](QWidget* da, bool* aperta) {
         bool elenco = false;
         quandoApre<EleAppun>(
             [aperta](EleAppun* w) {
                 quandoApre<GAgenda>([](GAgenda* a) { esci(a); }, aperta);
                 PeriodoDellaSituazione::voce(w, {"Agenda"});
                 esci(w);
             },
             &elenco);
         PeriodoDellaSituazione::voce(da, {"Varie...", "Imposta Appuntamento"});
         EXPECT_TRUE(elenco) << "no appointments";
     }},
    // The mandate editor on the client's first mandate: a double click
    // below the grid's rows, the mandate's code in the search, "&GESTISCI".
    {"MandateEditor", Da::Situazione,
     [](QWidget* da, bool* aperta) {
         auto* sit = qobject_cast<SitCliente*>(da);
         const int riga = rigaDelMandato(sit);
         ASSERT_GE(riga, 0) << "no mandate in the situation";
         const QString mandato = sit->modello()->riga(riga).mandato.trimmed();
         bool ricerca = false;
         quandoApre<GesMand>(
             [aperta, mandato](GesMand* w) {
                 prova::scrivi(w->Txt(1), mandato);
                 prova::tab(w->Txt(1));
                 quandoApre<GesMand1>(
                     [](GesMand1* e) {
                         calendario(e, "cmdData(0)");
                         premi(e, QStringLiteral("&USCITA"));
                     },
                     aperta);
                 premi(w, QStringLiteral("&GESTISCI"));
                 premi(w, QStringLiteral("&USCITA"));
             },
             &ricerca);
         doppioClic(sit->griglia()->viewport(), sotto(sit));
         EXPECT_TRUE(ricerca) << "no mandate search";
     }},
    // Left with Escape, as the user left it.
    {"UnitValueChanges", Da::Situazione,
     [](QWidget* da, bool* aperta) {
         quandoApre<VarIndici>([](VarIndici* w) { prova::tasto(w, Qt::Key_Escape); }, aperta);
         PeriodoDellaSituazione::voce(da, {"Varie...", "Variazione Indici"});
     }},
    {"ManagementFee", Da::Situazione, dalMenu<EleMFee>({"Varie...", "Management Fee"})},
    {"MandateDuplication", Da::Situazione, dalMenu<CopiaMan>({"Varie...", "Duplica Mandati x Saldo"})},
    {"MovementDuplication", Da::Situazione, dalMenu<CopiaMov>({"Varie...", "Duplica Movimenti"})},
    {"PensionFunds", Da::Situazione, dalMenu<Pensioni>({"Varie...", "Fondi Pensione"})},
    // The visits of the client, from the "V" beside the visit date.
    {"Visits", Da::Situazione,
     [](QWidget* da, bool* aperta) {
         quandoApre<GesVisit>([](GesVisit* w) { esci(w); }, aperta);
         clic(da->findChild<QToolButton*>(QStringLiteral("cmdVisite")));
     }},
    // The movement editor of a new movement, from the first mandate's
    // movement list ("&NUOVO"), left by its exit.
    {"MovementEditor", Da::Situazione,
     [](QWidget* da, bool* aperta) {
         nellElenco(qobject_cast<SitCliente*>(da), {}, [aperta](EleMovCl* l) {
             // The editor's header clashes with the agenda's: it is told by
             // its class name.
             quandoApre<QDialog>(
                 [](QDialog* e) {
                     EXPECT_STREQ(e->metaObject()->className(), "vestra::AggMovCl");
                     esci(e);
                 },
                 aperta, l);
             premi(l, QStringLiteral("&NUOVO"));
         });
     }},
    // The product's movements: in the first mandate's movement list, the
    // first movement's editor, a double click on its unit-value box, in
    // "GESTIONE INDICI" a right click on the first product and "Movimenti per
    // il prodotto" from its menu, where the calendar is opened and left;
    // each left by its exit.
    {"ProductMovements", Da::Situazione,
     [](QWidget* da, bool* aperta) {
         bool editore = false, indici = false;
         nellElenco(qobject_cast<SitCliente*>(da), {}, [&](EleMovCl* l) {
             quandoApre<QDialog>(
                 [&](QDialog* e) {
                     quandoApre<GesIndici>([aperta](GesIndici* g) { movimentiDelProdotto(g, aperta); }, &indici);
                     auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
                     doppioClic(valQuote, valQuote->rect().center());
                     esci(e);
                 },
                 &editore, l);
             ASSERT_FALSE(l->modello()->vuoto()) << "no movement listed";
             QAbstractItemView* g = l->Grid1();
             doppioClic(g->viewport(), g->visualRect(l->modello()->index(0, EmMovimento)).center());
         });
         EXPECT_TRUE(editore) << "no movement editor";
         EXPECT_TRUE(indici) << "no unit values";
     }},
    // The product editor, from a double click on the product's name in the
    // first mandate's movement list; its calendar opened and left.
    {"ProductEditor", Da::Situazione,
     [](QWidget* da, bool* aperta) {
         nellElenco(qobject_cast<SitCliente*>(da), {}, [aperta](EleMovCl* l) {
             auto* prodotto = l->findChild<QLabel*>(QStringLiteral("lbMerce"));
             ASSERT_NE(prodotto, nullptr);
             quandoApre<GesProd>(
                 [](GesProd* g) {
                     calendario(g, "cmdData(0)");
                     esci(g);
                 },
                 aperta);
             doppioClic(prodotto, prodotto->rect().center());
         });
     }},
};

TEST_P(PeriodoDellaSituazione, TheSituationShowsTheSamePeriodAndFiguresAfterTheWindow)
{
    const Finestra& f = kFinestre[std::get<0>(GetParam())];
    CkPersCl* ck = controllo(kCliente);
    ASSERT_NE(ck, nullptr) << "no check";

    Vista prima, dopo;
    ASSERT_TRUE(situazione(ck, [&](SitCliente* sit) { prima = vista(sit); })) << messaggi().toStdString();
    ASSERT_FALSE(prima.griglia.isEmpty());

    // The picker's last choice, which the situation opened from any window
    // starts from: the window must not leave its own behind.
    const int sceltaPrima = sessione().giPeriodo;
    bool aperta = false;
    if (f.da == Da::Controllo) {
        f.strada(ck, &aperta);
        attivazioniDate();
    } else {
        ASSERT_TRUE(situazione(ck, [&](SitCliente* sit) { f.strada(sit, &aperta); }));
    }
    ASSERT_TRUE(aperta) << f.nome << " did not open; " << messaggi().toStdString();
    EXPECT_EQ(sessione().giPeriodo, sceltaPrima) << "the window left its period option behind";

    ASSERT_TRUE(situazione(ck, [&](SitCliente* sit) { dopo = vista(sit); })) << messaggi().toStdString();
    EXPECT_EQ(prima.titolo.toStdString(), dopo.titolo.toStdString());
    EXPECT_EQ(prima.periodo.toStdString(), dopo.periodo.toStdString());
    EXPECT_EQ(prima.fineLibera, dopo.fineLibera);
    EXPECT_EQ(prima.griglia.join('\n').toStdString(), dopo.griglia.join('\n').toStdString());
    EXPECT_EQ(prima.righe.toStdString(), dopo.righe.toStdString());
}

std::string nomeCaso(const ::testing::TestParamInfo<Caso>& i)
{
    return std::string(kFinestre[std::get<0>(i.param)].nome)
           + (std::get<1>(i.param) == Riattivazione::NellaChiusura ? "_ActivatedInsideTheClose"
                                                                   : "_ActivatedAsAWindowManagerDoes")
           + (std::get<2>(i.param) ? "_EmptyBook" : "_GeneratedBook");
}
INSTANTIATE_TEST_SUITE_P(Finestre, PeriodoDellaSituazione,
                         ::testing::Combine(::testing::Range(0, int(std::size(kFinestre))),
                                            ::testing::Values(Riattivazione::NellaChiusura,
                                                              Riattivazione::ComeGestoreFinestre),
                                            ::testing::Bool()),
                         nomeCaso);

} // namespace
} // namespace vestra::test
