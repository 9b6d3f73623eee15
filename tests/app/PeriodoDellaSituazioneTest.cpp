// The client situation opened from the check ("Funzioni" > "Controllo", the
// client's code, "Varie..." > "Situazione cliente") shows one period and one
// set of figures whatever window was opened and closed in between: each of
// the windows that set the period option for their own boxes (a plain date
// for their calendar buttons, a period of their own) gives it back when it
// closes. Walked by events from the main frame, on the generated book and on
// an empty book of one's own given the same rows, with the activation given
// back to a closed window's opener inside the close and as a window manager
// gives it (later, once the opener's code that follows the close has run).
// Each window's period option and year are looked at as it closes, before
// the window under it (which puts its own period back when it is active
// again) runs anything.
// Then the check's situation over each of the check's period options, with
// the windows that open a situation of their own or name a work table of
// their own in between: the same period, figures and session; and the
// session's period option and year after every date button of the check,
// its situation and the appointment list.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>
#include <ostream>
#include <tuple>

#include "agenda/ElencoAppuntamenti.h"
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
#include "personalisation/ui/PersPort.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloIndici.h"
#include "prices/ui/VarIndici.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Messaggi.h"
#include "visits/ui/EleMFee.h"
#include "visits/ui/GesVisit.h"

namespace vestra::test {
namespace {

// Where a window is reached from.
enum class Da { Controllo, Situazione };

// What a window may set in the session for its own use, or hand to the
// window it opens, and gives back: the work table's name, the caller kind,
// the period option, its year and the dates.
struct StatoSessione {
    QString tabella;
    int chiamante = 0, periodo = 0, anno = 0, dataDa = 0, dataA = 0;
    static StatoSessione ora()
    {
        const Sessione& s = sessione();
        return {s.gsTabMovLavoro, s.gyChiamante, s.giPeriodo, s.giAnno, s.glDataDa, s.glDataA};
    }
    bool operator==(const StatoSessione&) const = default;
};
void PrintTo(const StatoSessione& s, std::ostream* o)
{
    *o << "table " << s.tabella.toStdString() << ", caller " << s.chiamante << ", option " << s.periodo << ", year "
       << s.anno << ", dates " << s.dataDa << "-" << s.dataA;
}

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
        allaChiusura() = nullptr;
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
        return controlloSu(frame(), menu, cliente);
    }

    // The situation from the check; `passo` runs in it, then "Uscita".
    bool situazione(CkPersCl* ck, const std::function<void(SitCliente*)>& passo)
    {
        return situazioneAperta(
            menu, [ck] { menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")}); }, passo);
    }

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
    if (g->modello()->righe().isEmpty())
        ADD_FAILURE() << "no product among the unit values";
    else
        titolariDellaRiga(g, 0, [](MovxProd* m) { calendario(m, "cmdData(0)"); }, aperta);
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
    // Another period option chosen with its calendar (the window's own
    // period), then its exit.
    {"PensionFunds", Da::Situazione,
     [](QWidget* da, bool* aperta) {
         quandoApre<Pensioni>(
             [](Pensioni* w) {
                 periodoScelto(w, "cmdData(0)",
                               sessione().giPeriodo == kPeriodoUltimi12Mesi ? kPeriodoDal1Gennaio : kPeriodoUltimi12Mesi);
                 esci(w);
             },
             aperta);
         PeriodoDellaSituazione::voce(da, {"Varie...", "Fondi Pensione"});
     }},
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
         nellElenco(qobject_cast<SitCliente*>(da), {}, [aperta](EleMovCl* l) {
             ASSERT_FALSE(l->modello()->vuoto()) << "no movement listed";
             indiciDalMovimento(l, 0, [aperta](GesIndici* g) { movimentiDelProdotto(g, aperta); });
         });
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
    // starts from: the window must not leave its own behind. It is looked
    // at as the window closes, before anything else runs: the window under
    // it (the situation) puts its own period back once it is active again.
    const int sceltaPrima = sessione().giPeriodo;
    bool aperta = false;
    StatoSessione daDove;
    std::optional<StatoSessione> allaFine;
    auto cammina = [&](QWidget* da) {
        daDove = StatoSessione::ora();
        allaChiusura() = [&allaFine, da](QDialog* d) {
            if (!allaFine && d->parentWidget() && d->parentWidget()->window() == da->window())
                allaFine = StatoSessione::ora();
        };
        f.strada(da, &aperta);
        allaChiusura() = nullptr;
    };
    if (f.da == Da::Controllo) {
        cammina(ck);
        attivazioniDate();
    } else {
        ASSERT_TRUE(situazione(ck, cammina));
    }
    ASSERT_TRUE(aperta) << f.nome << " did not open; " << messaggi().toStdString();
    ASSERT_TRUE(allaFine.has_value()) << "the window was not seen closing";
    EXPECT_EQ(allaFine->periodo, daDove.periodo) << "the window left its period option behind as it closed";
    EXPECT_EQ(allaFine->anno, daDove.anno) << "the window left its year behind as it closed";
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

// ---- The check's situation over each of the check's period options ----

// The check's period chosen with its start button.
void periodoDelControllo(CkPersCl* ck, int opzione) { periodoScelto(ck, "cmdData(0)", opzione); }

// The calendar button `pulsante` of w, the picker left with "CONFERMA" as
// it opens.
void calendarioConfermato(QWidget* w, const char* pulsante)
{
    SCOPED_TRACE(pulsante);
    bool datario = false;
    quandoApre<Datario>(
        [](Datario* d) {
            premi(d, QStringLiteral("&CONFERMA"));
            if (d->isVisible())
                d->reject();
        },
        &datario, w);
    clic(w->findChild<QPushButton*>(QString::fromLatin1(pulsante)));
    attivazioniDate();
    EXPECT_TRUE(datario) << "no calendar from " << pulsante;
}

// The grid row of client `cliente` in the appointment list; -1 when none.
int rigaDelCliente(EleAppun* w, int cliente)
{
    auto* g = w->findChild<QTableView*>(QStringLiteral("TDBGrid1"));
    if (!g)
        return -1;
    for (int i = 0; i < g->model()->rowCount(); ++i)
        if (g->model()->index(i, PaCodice).data().toString().trimmed() == QString::number(cliente))
            return i;
    return -1;
}

// Windows between two openings of the check's situation that open a
// situation of their own or name a work table of their own.
enum class StradaControllo { AppuntamentiESituazione, LimitiESituazione, ElencoMovimenti, DallaSituazione };
int finestra(const char* nome)
{
    for (int i = 0; i < int(std::size(kFinestre)); ++i)
        if (QLatin1String(kFinestre[i].nome) == QLatin1String(nome))
            return i;
    return -1;
}
const struct {
    const char* nome;
    StradaControllo strada;
    int finestra = -1;   // DallaSituazione: the window of kFinestre walked from the check's situation
} kStradeControllo[] = {
    {"TheAppointmentsAndTheirSituation", StradaControllo::AppuntamentiESituazione},
    {"TheLimitsWindowAndItsSituation", StradaControllo::LimitiESituazione},
    {"TheMovementList", StradaControllo::ElencoMovimenti},
    {"TheVisits", StradaControllo::DallaSituazione, finestra("Visits")},
    {"TheManagementFee", StradaControllo::DallaSituazione, finestra("ManagementFee")},
    {"TheProductMovements", StradaControllo::DallaSituazione, finestra("ProductMovements")},
};

class SituazioneDelControllo : public PeriodoDellaSituazione {
protected:
    void SetUp() override
    {
        PeriodoDellaSituazione::SetUp();
        if (HasFatalFailure())
            return;
        // An appointment of the client: his row in the appointment list.
        ASSERT_NO_FATAL_FAILURE(appuntamentoDelCliente(kCliente));
    }

    // The situation from the check, its exit at once; what it shows.
    Vista situazioneDelControllo(CkPersCl* ck)
    {
        Vista v;
        EXPECT_TRUE(situazione(ck, [&](SitCliente* sit) { v = vista(sit); })) << messaggi().toStdString();
        return v;
    }

    // The situation opened by a double click on the client's code in the
    // appointment list, left by its exit.
    void situazioneDagliAppuntamenti(EleAppun* w)
    {
        const int r = rigaDelCliente(w, kCliente);
        ASSERT_GE(r, 0) << "the client's appointment is not listed";
        auto* g = w->findChild<QTableView*>(QStringLiteral("TDBGrid1"));
        const StatoSessione prima = StatoSessione::ora();
        bool sit = false;
        quandoApre<SitCliente>([](SitCliente* s) { voce(s, {QStringLiteral("Uscita")}); }, &sit);
        doppioClic(g->viewport(), g->visualRect(g->model()->index(r, PaCodice)).center());
        attivazioniDate();
        ASSERT_TRUE(sit) << "no situation from the appointments; " << messaggi().toStdString();
        // The list hands the situation no dates (0): those are the list's.
        StatoSessione dopo = StatoSessione::ora();
        dopo.dataDa = prima.dataDa;
        dopo.dataA = prima.dataA;
        EXPECT_EQ(dopo, prima) << "the appointments' situation left the session changed";
    }

    void cammina(StradaControllo strada, int indice, CkPersCl* ck)
    {
        switch (strada) {
        case StradaControllo::DallaSituazione: {
            ASSERT_GE(indice, 0);
            bool aperta = false;
            EXPECT_TRUE(situazione(ck, [&](SitCliente* sit) { kFinestre[indice].strada(sit, &aperta); }));
            EXPECT_TRUE(aperta) << kFinestre[indice].nome << " did not open; " << messaggi().toStdString();
            break;
        }
        case StradaControllo::AppuntamentiESituazione: {
            bool elenco = false;
            quandoApre<EleAppun>(
                [this](EleAppun* w) {
                    situazioneDagliAppuntamenti(w);
                    esci(w);
                },
                &elenco);
            voce(ck, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
            attivazioniDate();
            EXPECT_TRUE(elenco) << "no appointments";
            break;
        }
        case StradaControllo::LimitiESituazione: {
            // The per-client limits window (F12) opens beside the check, on
            // the check's client and period; its "Situazione Cliente" opens
            // the situation over its copy.
            PersPort* limiti = nullptr;
            ASSERT_NO_FATAL_FAILURE(limitiDalControllo(ck, voce, &limiti));
            const StatoSessione prima = StatoSessione::ora();
            bool sit = false;
            quandoApre<SitCliente>([](SitCliente* s) { voce(s, {QStringLiteral("Uscita")}); }, &sit);
            voce(limiti, {QStringLiteral("Utilità"), QStringLiteral("Situazione Cliente")});
            attivazioniDate();
            EXPECT_TRUE(sit) << "no situation from the limits window; " << messaggi().toStdString();
            // The window hands the situation its own dates: those are its.
            StatoSessione dopo = StatoSessione::ora();
            dopo.dataDa = prima.dataDa;
            dopo.dataA = prima.dataA;
            EXPECT_EQ(dopo, prima) << "the limits window's situation left the session changed";
            limiti->close();
            QApplication::setActiveWindow(&frame());
            prova::calma();
            break;
        }
        case StradaControllo::ElencoMovimenti:
            EXPECT_TRUE(situazione(ck, [](SitCliente* sit) { nellElenco(sit, {}, [](EleMovCl*) {}); }));
            break;
        }
    }
};

TEST_P(SituazioneDelControllo, TheSituationValuesTheCheckCopyOverTheCheckPeriodAfterTheWindow)
{
    const auto& strada = kStradeControllo[std::get<0>(GetParam())];
    CkPersCl* ck = controllo(kCliente);
    ASSERT_NE(ck, nullptr) << "no check";
    for (int opzione : {kPeriodoAperturaRapporto, kPeriodoUltimi12Mesi, kPeriodoDal1Gennaio, kPeriodoAnno}) {
        SCOPED_TRACE(testing::Message() << "option " << opzione);
        periodoDelControllo(ck, opzione);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(sessione().giPeriodo, opzione);
        const QString inizio = ck->Txt(3)->text() + QLatin1Char('/') + ck->Txt(4)->text() + QLatin1Char('/')
                               + ck->Txt(5)->text();
        const StatoSessione delControllo = StatoSessione::ora();
        const Vista prima = situazioneDelControllo(ck);
        ASSERT_FALSE(prima.griglia.isEmpty()) << messaggi().toStdString();
        EXPECT_EQ(StatoSessione::ora(), delControllo) << "the check's situation left the session changed";
        // The check hands the situation its own period: it starts where the
        // check's boxes start.
        EXPECT_TRUE(prima.periodo.startsWith(inizio + QLatin1Char('-')))
            << prima.periodo.toStdString() << " does not start on the check's " << inizio.toStdString();

        cammina(strada.strada, strada.finestra, ck);
        ASSERT_FALSE(HasFatalFailure());

        const Vista dopo = situazioneDelControllo(ck);
        EXPECT_EQ(prima.titolo.toStdString(), dopo.titolo.toStdString());
        EXPECT_EQ(prima.periodo.toStdString(), dopo.periodo.toStdString());
        EXPECT_EQ(prima.fineLibera, dopo.fineLibera);
        EXPECT_EQ(prima.griglia.join('\n').toStdString(), dopo.griglia.join('\n').toStdString());
        EXPECT_EQ(prima.righe.toStdString(), dopo.righe.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Strade, SituazioneDelControllo,
                         ::testing::Combine(::testing::Range(0, int(std::size(kStradeControllo))),
                                            ::testing::Values(Riattivazione::NellaChiusura,
                                                              Riattivazione::ComeGestoreFinestre),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return std::string(kStradeControllo[std::get<0>(i.param)].nome)
                                    + (std::get<1>(i.param) == Riattivazione::NellaChiusura
                                           ? "_ActivatedInsideTheClose"
                                           : "_ActivatedAsAWindowManagerDoes")
                                    + (std::get<2>(i.param) ? "_EmptyBook" : "_GeneratedBook");
                         });

// ---- The session's year after the date buttons ----

// The picker's last choice the year option, 2025: every date button of the
// check, of its situation and of the appointment list, each left with
// "CONFERMA", leaves the option and the year as they were; a situation
// over that option then runs over 2025.
using AnnoDellaSessione = SituazioneDelControllo;

TEST_P(AnnoDellaSessione, EveryDateButtonLeavesTheOptionAndYearAsTheyWere)
{
    CkPersCl* ck = controllo(kCliente);
    ASSERT_NE(ck, nullptr) << "no check";
    periodoDelControllo(ck, kPeriodoAnno);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(sessione().giPeriodo, kPeriodoAnno);
    ASSERT_EQ(sessione().giAnno, 2025);
    const auto comePrima = [](const char* dove) {
        EXPECT_EQ(sessione().giPeriodo, kPeriodoAnno) << dove;
        EXPECT_EQ(sessione().giAnno, 2025) << dove;
    };
    for (const char* b : {"cmdData(0)", "cmdData(1)"}) {
        calendarioConfermato(ck, b);
        comePrima(b);
    }
    ASSERT_TRUE(situazione(ck, [&](SitCliente* sit) {
        for (const char* b : {"cmdData_0", "cmdData_1", "cmdData_2"}) {
            calendarioConfermato(sit, b);
            comePrima(b);
        }
        // Another year chosen in the situation goes with its option: the
        // window's own until it closes.
        periodoScelto(sit, "cmdData_0", kPeriodoAnno, "2024");
        EXPECT_EQ(sessione().giPeriodo, kPeriodoAnno);
        EXPECT_EQ(sessione().giAnno, 2024);
        EXPECT_TRUE(vista(sit).periodo.startsWith(QStringLiteral("01/01/2024-31/12/2024"))) << vista(sit).periodo.toStdString();
        calendarioConfermato(sit, "cmdData_2");
        EXPECT_EQ(sessione().giAnno, 2024) << "after the visit date";
    }));
    comePrima("after the situation");

    bool elenco = false;
    quandoApre<EleAppun>(
        [](EleAppun* w) {
            for (const char* b : {"cmdData(0)", "cmdData(1)"})
                calendarioConfermato(w, b);
            // The appointment's own date, in the panel a double click on
            // the row's first columns opens.
            const int r = rigaDelCliente(w, kCliente);
            ASSERT_GE(r, 0) << "the client's appointment is not listed";
            auto* g = w->findChild<QTableView*>(QStringLiteral("TDBGrid1"));
            int colonna = PaPrg;
            while (colonna < PaAbbinamento && (g->isColumnHidden(colonna) || g->columnWidth(colonna) < 4))
                ++colonna;
            doppioClic(g->viewport(), g->visualRect(g->model()->index(r, colonna)).center());
            calendarioConfermato(w, "cmdDataA");
            for (int i = 0; i < 3 && w->isVisible(); ++i)
                esci(w);
        },
        &elenco);
    voce(ck, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
    attivazioniDate();
    EXPECT_TRUE(elenco) << "no appointments";
    comePrima("after the appointment list");

    const Vista v = situazioneDelControllo(ck);
    EXPECT_TRUE(v.periodo.startsWith(QStringLiteral("01/01/2025-31/12/2025"))) << v.periodo.toStdString();
    comePrima("after the last situation");
}

INSTANTIATE_TEST_SUITE_P(Attivazioni, AnnoDellaSessione,
                         ::testing::Combine(::testing::Values(0),
                                            ::testing::Values(Riattivazione::NellaChiusura,
                                                              Riattivazione::ComeGestoreFinestre),
                                            ::testing::Values(false)),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return std::string(std::get<1>(i.param) == Riattivazione::NellaChiusura
                                                    ? "ActivatedInsideTheClose"
                                                    : "ActivatedAsAWindowManagerDoes");
                         });

} // namespace
} // namespace vestra::test
