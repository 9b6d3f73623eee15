// Every window that opens the client situation hands it the period that
// window shows: its own start (or, when it shows none, the start its period
// option gives) and its own end; a window that shows no period lets the
// situation propose its own, to the last day with unit values. No situation
// ends on a date the date picker left behind for another window's use: the
// check's free dates, the visit date picked in a situation, the plain date a
// movement editor holds while it is open. Walked by events from the main
// frame on the generated book (unit values that differ day by day), with the
// activation given back inside the close and as a window manager gives it.
//
// Also: the situation gives back the caller kind its opener handed, after a
// road through the unit values; the check's "Imposta pers. Cliente" hands
// the limits window the start its boxes show, typed and not checked again.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>
#include <ostream>
#include <tuple>

#include "agenda/ElencoAppuntamenti.h"
#include "agenda/ui/EleAppun.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/StradeSituazione.h"
#include "core/Sessione.h"
#include "core/ui/MovimentiAvvisi.h"
#include "movements/ui/EleMovCl.h"
#include "movements/ui/MovxProd.h"
#include "pensions/ui/Pensioni.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloIndici.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Libro.h"
#include "support/Messaggi.h"

namespace vestra::test {
namespace {

// A period as six date boxes show it, "dd/mm/yyyy" a side; an empty start
// is a period from the client's first movement.
struct Periodo {
    QString inizio, fine;
    bool operator==(const Periodo&) const = default;
};
void PrintTo(const Periodo& p, std::ostream* o)
{
    *o << (p.inizio.isEmpty() ? "(from the start)" : p.inizio.toStdString()) << " - " << p.fine.toStdString();
}

QString dataDeiCampi(QLineEdit* g, QLineEdit* m, QLineEdit* a)
{
    const QDate d = DataDaCampi(DataInCampi{g->text(), m->text(), a->text()});
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
// The period of the six boxes `campo(primo)` to `campo(primo + 5)`.
Periodo periodoDeiCampi(const std::function<QLineEdit*(int)>& campo, int primo)
{
    return {dataDeiCampi(campo(primo), campo(primo + 1), campo(primo + 2)),
            dataDeiCampi(campo(primo + 3), campo(primo + 4), campo(primo + 5))};
}
// The boxes named "Txt(n)" of a window.
std::function<QLineEdit*(int)> campiPerNome(QWidget* w)
{
    return [w](int i) { return w->findChild<QLineEdit*>(QStringLiteral("Txt(%1)").arg(i)); };
}
QString testo(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The client whose situation the road opened.
int& titolare()
{
    static int c = ProgrammaProva::kCliente;
    return c;
}

// The session the opener is reached with.
enum class Stato {
    // The check on "Range di date" chosen with its start button, then in
    // its situation a visit date picked far from any end.
    IntervalloDelControllo,
    // The check on the year 2024.
    AnnoDelControllo,
    // The check on "Ultimi 12 mesi", then in its situation a visit date
    // picked far from any end.
    DataVisitaScelta,
};
const char* const kNomiStato[] = {"TheChecksFreeDatesAndAVisitDate", "TheChecksYear", "TwelveMonthsAndAVisitDate"};

class PeriodoDellApertore : public ProgrammaProva {
protected:
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        // The client's appointment: his row in the appointment list.
        ASSERT_NO_FATAL_FAILURE(appuntamentoDelCliente(kCliente));
    }
    void TearDown() override
    {
        dataVisita() = QDate();
        titolare() = kCliente;
        nellAperta() = nullptr;
        allaChiusura() = nullptr;
        riattivazione() = Riattivazione::NellaChiusura;
        ProgrammaProva::TearDown();
    }

    CkPersCl* controllo()
    {
        CkPersCl* ck = controlloSu(frame(), menu, kCliente);
        if (ck)
            prova::calma();
        return ck;
    }

public:
    static void voce(QWidget* finestra, const QStringList& voci) { menu(finestra, voci); }

    // The situation's visit date "..." , the calendar to dataVisita(),
    // "CONFERMA".
    static void visitaScelta(SitCliente* sit)
    {
        bool datario = false;
        quandoApre<Datario>(
            [&](Datario* d) {
                alGiorno(d->findChild<QCalendarWidget*>(QStringLiteral("Calendar1")), dataVisita());
                premi(d, QStringLiteral("&CONFERMA"));
            },
            &datario, sit);
        clic(sit->findChild<QPushButton*>(QStringLiteral("cmdData_2")));
        attivazioniDate();
        EXPECT_TRUE(datario) << "no calendar for the visit date";
        EXPECT_EQ(sessione().gdtData, dayNumber(dataVisita())) << "the visit date is not the picker's last date";
    }

    // The period the situation opened by `azione` shows (not the window
    // `tranne`, a situation it is opened from); left by "Uscita". `dentro`
    // runs in it first.
    static std::optional<Periodo> situazioneDa(const std::function<void()>& azione, QWidget* tranne = nullptr,
                                               const std::function<void(SitCliente*)>& dentro = {})
    {
        std::optional<Periodo> visto;
        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                visto = periodoDeiCampi([sit](int i) { return sit->campo(i); }, 3);
                if (dentro)
                    dentro(sit);
                if (nellAperta())
                    nellAperta()(sit);
                attivazioniDate();
                voce(sit, {QStringLiteral("Uscita")});
            },
            &aperta, tranne);
        azione();
        attivazioniDate();
        EXPECT_TRUE(aperta) << "no situation; " << messaggi().toStdString();
        return visto;
    }

    // What to do in every situation the opener under test opens, before
    // its exit.
    static std::function<void(SitCliente*)>& nellAperta()
    {
        static std::function<void(SitCliente*)> f;
        return f;
    }

    // A visit date to pick in every situation from the check before
    // anything else, as the user's road does; none when invalid.
    static QDate& dataVisita()
    {
        static QDate d;
        return d;
    }

    // The check's situation; `passo` runs in it, then "Uscita".
    static void nellaSituazione(CkPersCl* ck, const std::function<void(SitCliente*)>& passo)
    {
        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                if (dataVisita().isValid())
                    visitaScelta(sit);
                passo(sit);
                attivazioniDate();
                voce(sit, {QStringLiteral("Uscita")});
            },
            &aperta);
        voce(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
        attivazioniDate();
        EXPECT_TRUE(aperta) << "no situation from the check; " << messaggi().toStdString();
    }
};

// The period a situation proposes for the session's period option when its
// opener hands none, or only its end `fine`: the option's start for that
// end (from the first movement for the free dates), and the year's end for
// the year option with no end handed.
Periodo proposto(std::optional<QDate> fine)
{
    const Sessione& s = sessione();
    const QDate ultimo = dateFromDayNumber(GiornoValutazione(oggiGiorno()));
    Periodo p;
    QDate f = fine.value_or(ultimo);
    switch (s.giPeriodo) {
    case kPeriodoUltimi12Mesi: p.inizio = testo(f.addYears(-1).addDays(1)); break;
    case kPeriodoDal1Gennaio: p.inizio = testo(QDate(f.year(), 1, 1)); break;
    case kPeriodoAnno:
        p.inizio = testo(QDate(s.giAnno, 1, 1));
        if (!fine)
            f = QDate(s.giAnno, 12, 31);
        break;
    default: break;
    }
    p.fine = testo(f);
    return p;
}

// An empty start shown as the client's first movement is the same period.
Periodo dalPrimoMovimento(Periodo visto, const Periodo& atteso)
{
    if (!atteso.inizio.isEmpty() || visto.inizio.isEmpty())
        return visto;
    const QScopedValueRollback<int> cliente(sessione().glCliCodice, titolare());
    if (visto.inizio == testo(dateFromDayNumber(DataPrimoMovimentoCliente(0))))
        visto.inizio.clear();
    return visto;
}

// What a road gives: the period its opener shows, the period its situation
// shows.
struct Aperta {
    Periodo atteso;
    std::optional<Periodo> visto;
};

// In "GESTIONE INDICI": a right click on a product the client holds,
// "Movimenti per il prodotto", "ESTRAI", a double click on the client's
// row; then the exits.
void movimentiDelProdotto(GesIndici* g, QWidget* situazione, Aperta* a)
{
    QStringList suoi;
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT ManProdotto FROM Mandati INNER JOIN Cointestatari"
                                                " ON CoMandato = ManMandato WHERE CoCliente = ?"),
                                 {ProgrammaProva::kCliente});
        while (q.next())
            suoi << q.value(0).toString().trimmed();
    }
    const auto rigaSua = [&] {
        for (int i = 0; i < int(g->modello()->righe().size()); ++i)
            if (suoi.contains(g->modello()->righe()[i].codice.trimmed()))
                return i;
        return -1;
    };
    // His product when it is listed, else the first: the period is the
    // same whatever holder's situation opens.
    const int r = std::max(rigaSua(), g->modello()->righe().isEmpty() ? -1 : 0);
    if (r < 0) {
        ADD_FAILURE() << "no product among the unit values";
    } else {
        bool aperta = false;
        titolariDellaRiga(
            g, r,
            [&](MovxProd* m) {
                premi(m, QStringLiteral("&ESTRAI"));
                int riga = -1;
                for (int i = 0; i < m->modello()->rowCount(); ++i)
                    if (m->modello()->righe().at(i).cliente > 0
                        && (riga < 0 || m->modello()->righe().at(i).cliente == ProgrammaProva::kCliente))
                        riga = i;
                if (riga < 0) {
                    ADD_FAILURE() << "the product has no holders";
                } else {
                    titolare() = m->modello()->righe().at(riga).cliente;
                    const Periodo mostrato = periodoDeiCampi([m](int i) { return m->Txt(i); }, 2);
                    // Undated unit values: the day a situation ends on,
                    // and the holder's situation its own period, as
                    // opened afresh.
                    const bool senzaData = g->DataCorrente() >= int(kDayNumberFixedValue);
                    if (senzaData) {
                        EXPECT_EQ(mostrato.fine, testo(dateFromDayNumber(GiornoValutazione(oggiGiorno()))));
                    }
                    // Its start empty: the start the option gives for its end.
                    a->atteso = !mostrato.inizio.isEmpty() ? mostrato
                                : senzaData
                                    ? proposto(std::nullopt)
                                    : proposto(QDate::fromString(mostrato.fine, QStringLiteral("dd/MM/yyyy")));
                    QTableView* t = m->TDBGrid1();
                    t->scrollTo(m->modello()->index(riga, 2));
                    a->visto = PeriodoDellApertore::situazioneDa(
                        [&] { doppioClic(t->viewport(), t->visualRect(m->modello()->index(riga, 2)).center()); },
                        situazione);
                }
            },
            &aperta);
        EXPECT_TRUE(aperta) << "no product movements";
    }
    premi(g, QStringLiteral("&USCITA"));
}

// The appointment list from 01/12/2025, picked in its start's calendar;
// its row of the client, double clicked on his code.
void dagliAppuntamenti(EleAppun* w, QWidget* situazione, Aperta* a)
{
    bool datario = false;
    quandoApre<Datario>(
        [](Datario* d) {
            alGiorno(d->findChild<QCalendarWidget*>(QStringLiteral("Calendar1")), QDate(2025, 12, 1));
            premi(d, QStringLiteral("&CONFERMA"));
        },
        &datario, w);
    clic(w->findChild<QPushButton*>(QStringLiteral("cmdData(0)")));
    attivazioniDate();
    EXPECT_TRUE(datario) << "no calendar in the appointment list";
    auto* g = w->findChild<QTableView*>(QStringLiteral("TDBGrid1"));
    int r = -1;
    for (int i = 0; g && i < g->model()->rowCount() && r < 0; ++i)
        if (g->model()->index(i, PaCodice).data().toString().trimmed() == QString::number(ProgrammaProva::kCliente))
            r = i;
    if (r < 0) {
        ADD_FAILURE() << "the client's appointment is not listed";
        return;
    }
    // The list shows no period: the situation proposes its own.
    a->atteso = proposto(std::nullopt);
    a->visto = PeriodoDellApertore::situazioneDa(
        [&] { doppioClic(g->viewport(), g->visualRect(g->model()->index(r, PaCodice)).center()); }, situazione);
}

// A window that opens a situation, and the road to it from the check.
struct Apertore {
    const char* nome;
    std::function<void(CkPersCl*, Aperta*)> strada;
};

// A road inside the check's situation.
std::function<void(CkPersCl*, Aperta*)> dallaSituazione(std::function<void(SitCliente*, Aperta*)> passo)
{
    return [passo](CkPersCl* ck, Aperta* a) {
        PeriodoDellApertore::nellaSituazione(ck, [&](SitCliente* sit) { passo(sit, a); });
    };
}

const Apertore kApertori[] = {
    {"TheCheck",
     [](CkPersCl* ck, Aperta* a) {
         a->atteso = periodoDeiCampi([ck](int i) { return ck->Txt(i); }, 3);
         a->visto = PeriodoDellApertore::situazioneDa(
             [ck] { PeriodoDellApertore::voce(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")}); });
     }},
    // The limits window beside the check, its "Situazione Cliente".
    {"TheLimitsWindow",
     [](CkPersCl* ck, Aperta* a) {
         PersPort* limiti = nullptr;
         ASSERT_NO_FATAL_FAILURE(limitiDalControllo(ck, &PeriodoDellApertore::voce, &limiti));
         a->atteso = periodoDeiCampi(campiPerNome(limiti), 3);
         a->visto = PeriodoDellApertore::situazioneDa([limiti] {
             PeriodoDellApertore::voce(limiti, {QStringLiteral("Utilità"), QStringLiteral("Situazione Cliente")});
         });
         limiti->close();
         prova::calma();
     }},
    {"TheAppointmentsFromTheCheck",
     [](CkPersCl* ck, Aperta* a) {
         bool elenco = false;
         quandoApre<EleAppun>(
             [a](EleAppun* w) {
                 dagliAppuntamenti(w, nullptr, a);
                 esci(w);
             },
             &elenco);
         PeriodoDellApertore::voce(ck, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
         attivazioniDate();
         EXPECT_TRUE(elenco) << "no appointments";
     }},
    {"TheAppointmentsFromTheSituation", dallaSituazione([](SitCliente* sit, Aperta* a) {
         bool elenco = false;
         quandoApre<EleAppun>(
             [a, sit](EleAppun* w) {
                 dagliAppuntamenti(w, sit, a);
                 esci(w);
             },
             &elenco);
         PeriodoDellApertore::voce(sit, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
         attivazioniDate();
         EXPECT_TRUE(elenco) << "no appointments";
     })},
    // The first mandate's movement list, its first movement, a double click
    // on the unit value: "GESTIONE INDICI" while the movement editor holds
    // a plain date.
    {"TheProductMovementsFromAMovementEditor", dallaSituazione([](SitCliente* sit, Aperta* a) {
         nellElenco(sit, {}, [&](EleMovCl* l) {
             ASSERT_FALSE(l->modello()->vuoto()) << "no movement listed";
             indiciDalMovimento(l, 0, [&](GesIndici* g) { movimentiDelProdotto(g, sit, a); });
         });
     })},
    // "Impostazioni..." > "Indici dei Titoli" of the situation.
    {"TheProductMovementsFromTheSituationsUnitValues", dallaSituazione([](SitCliente* sit, Aperta* a) {
         bool indici = false;
         quandoApre<GesIndici>([&](GesIndici* g) { movimentiDelProdotto(g, sit, a); }, &indici);
         PeriodoDellApertore::voce(sit, {QStringLiteral("Impostazioni..."), QStringLiteral("Indici dei Titoli")});
         attivazioniDate();
         EXPECT_TRUE(indici) << "no unit values";
     })},
};

using Caso = std::tuple<int, Stato, Riattivazione>;

class SituazioneDellApertore : public PeriodoDellApertore, public ::testing::WithParamInterface<Caso> {};

TEST_P(SituazioneDellApertore, TheSituationShowsTheOpenersPeriod)
{
    const auto [apertore, stato, attivazione] = GetParam();
    riattivazione() = attivazione;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr) << "no check";
    switch (stato) {
    case Stato::IntervalloDelControllo:
        periodoScelto(ck, "cmdData(0)", kPeriodoRangeDate);
        dataVisita() = oggi().addDays(-16);
        nellaSituazione(ck, [](SitCliente*) {});
        break;
    case Stato::AnnoDelControllo: periodoScelto(ck, "cmdData(0)", kPeriodoAnno, "2024"); break;
    case Stato::DataVisitaScelta:
        periodoScelto(ck, "cmdData(0)", kPeriodoUltimi12Mesi);
        // Far from any end the windows show; picked in a situation from
        // the check first, then again in the one the road runs in.
        dataVisita() = oggi().addDays(-16);
        nellaSituazione(ck, [](SitCliente*) {});
        break;
    }
    ASSERT_FALSE(HasFatalFailure());
    Aperta a;
    kApertori[apertore].strada(ck, &a);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(a.visto.has_value()) << "no situation from " << kApertori[apertore].nome;
    EXPECT_FALSE(a.atteso.fine.isEmpty());
    EXPECT_EQ(dalPrimoMovimento(*a.visto, a.atteso), a.atteso);
}

INSTANTIATE_TEST_SUITE_P(
    Apertori, SituazioneDellApertore,
    ::testing::Combine(::testing::Range(0, int(std::size(kApertori))),
                       ::testing::Values(Stato::IntervalloDelControllo, Stato::AnnoDelControllo, Stato::DataVisitaScelta),
                       riattivazioni()),
    [](const ::testing::TestParamInfo<Caso>& i) {
        return std::string(kApertori[std::get<0>(i.param)].nome) + "_" + kNomiStato[int(std::get<1>(i.param))]
               + "_" + nomeRiattivazione(std::get<2>(i.param));
    });

// ---- The holders of a product ----

int apertore(const char* nome);

// The rows of TOTALI a situation shows.
QStringList totali(SitCliente* sit)
{
    QStringList t;
    for (int r = 0; r < sit->modello()->rowCount(); ++r)
        if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Totale)
            t << sit->modello()->riga(r).celle.join(QLatin1Char('|'));
    return t;
}

// The roads to "Movimenti per il prodotto": the unit values dated (from a
// movement editor) and undated ("Indici dei Titoli" of a situation), from
// the check's situation and from the situation of the limits window opened
// from the main frame's menu.
enum class Titolari { DaUnMovimento, DagliIndiciDellaSituazione, DagliIndiciDaiLimiti };
const char* const kNomiTitolari[] = {"FromAMovementEditorsUnitValues", "FromTheSituationsUnitValues",
                                     "FromTheUnitValuesOfTheLimitsWindowsSituation"};

class TitolariDelProdotto : public PeriodoDellApertore,
                            public ::testing::WithParamInterface<std::tuple<Titolari, Riattivazione>> {};

// The road to the product's holders from the check on the client, a double
// click on a holder's row (the client's where he holds the product): that
// holder's situation shows the period and the TOTALI of his situation opened
// afresh (the check on him, its situation), whatever day the unit-value
// window held (the undated one holds the day of the values typed by hand,
// which ends no period).
TEST_P(TitolariDelProdotto, TheHoldersSituationIsTheFreshOne)
{
    const auto [strada, attivazione] = GetParam();
    riattivazione() = attivazione;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr) << "no check";
    QStringList cifre;
    nellAperta() = [&cifre](SitCliente* sit) { cifre = totali(sit); };
    Aperta a;
    switch (strada) {
    case Titolari::DaUnMovimento: kApertori[apertore("TheProductMovementsFromAMovementEditor")].strada(ck, &a); break;
    case Titolari::DagliIndiciDellaSituazione:
        kApertori[apertore("TheProductMovementsFromTheSituationsUnitValues")].strada(ck, &a);
        break;
    case Titolari::DagliIndiciDaiLimiti: {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Imposta Cliente")});
        prova::finche([this] { return qobject_cast<PersPort*>(frame().finestraFunzione(4)) != nullptr; });
        auto* limiti = qobject_cast<PersPort*>(frame().finestraFunzione(4));
        ASSERT_NE(limiti, nullptr) << "no limits window";
        auto* codice = limiti->findChild<QLineEdit*>(QStringLiteral("Txt(1)"));
        prova::scrivi(codice, QString::number(kCliente));
        prova::tab(codice);
        prova::calma();
        bool aperta = false, indici = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                quandoApre<GesIndici>([&](GesIndici* g) { movimentiDelProdotto(g, sit, &a); }, &indici);
                voce(sit, {QStringLiteral("Impostazioni..."), QStringLiteral("Indici dei Titoli")});
                attivazioniDate();
                voce(sit, {QStringLiteral("Uscita")});
            },
            &aperta);
        voce(limiti, {QStringLiteral("Utilità"), QStringLiteral("Situazione Cliente")});
        attivazioniDate();
        EXPECT_TRUE(aperta) << "no situation from the limits window; " << messaggi().toStdString();
        EXPECT_TRUE(indici) << "no unit values";
        break;
    }
    }
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(a.visto.has_value()) << "no holder's situation";
    const QStringList delTitolare = cifre;
    cifre.clear();

    // The holder's situation opened afresh: the check on him, its situation.
    ck = controlloSu(frame(), menu, titolare());
    ASSERT_NE(ck, nullptr) << "no check";
    prova::calma();
    Aperta fresca;
    kApertori[apertore("TheCheck")].strada(ck, &fresca);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(fresca.visto.has_value()) << "no situation from the check";
    ASSERT_FALSE(cifre.isEmpty()) << "no TOTALI";
    EXPECT_EQ(*a.visto, *fresca.visto);
    EXPECT_EQ(delTitolare.join('\n').toStdString(), cifre.join('\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Apertori, TitolariDelProdotto,
    ::testing::Combine(::testing::Values(Titolari::DaUnMovimento, Titolari::DagliIndiciDellaSituazione,
                                         Titolari::DagliIndiciDaiLimiti),
                       riattivazioni()),
    [](const ::testing::TestParamInfo<std::tuple<Titolari, Riattivazione>>& i) {
        return std::string(kNomiTitolari[int(std::get<0>(i.param))])
               + "_" + nomeRiattivazione(std::get<1>(i.param));
    });

class FineDelTitolare : public PeriodoDellApertore, public ::testing::WithParamInterface<Riattivazione> {};

// The book's unit values end some days before today; the check on the free
// dates, where a situation's end is a box of the user's. From the check's
// situation, its undated unit values, the product's holders, a double click
// on the client's row: his situation ends on the last day with unit values,
// as its own end and not one handed to it, so while it is open a unit value
// of a later day typed from its windows (a movement's unit-value box) moves
// its end there.
TEST_P(FineDelTitolare, TheHoldersSituationFollowsALaterUnitValue)
{
    riattivazione() = GetParam();
    // A working day: the unit-value window lists the products there.
    const QDate dopo = giornoLavorativo(oggi().addDays(-2));
    ASSERT_NO_FATAL_FAILURE(indiciFinoAl(oggi().addDays(-10)));
    const QString ultimoGiorno = testo(dateFromDayNumber(GiornoValutazione(oggiGiorno())));
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr) << "no check";
    periodoScelto(ck, "cmdData(0)", kPeriodoRangeDate);
    QString aperta, seguita;
    nellAperta() = [&](SitCliente* sit) {
        const auto fine = [sit] { return periodoDeiCampi([sit](int i) { return sit->campo(i); }, 3).fine; };
        aperta = fine();
        const int riga = rigaDelMandato(sit);
        ASSERT_GE(riga, 0) << "no mandate in the holder's situation";
        // From a movement's unit-value box, the unit values of a day: the
        // first product listed there.
        nellElenco(sit, sit->modello()->riga(riga).mandato, [&](EleMovCl* l) {
            indiciDalMovimento(l, 0, [&](GesIndici* g) {
                const QString prodotto = g->modello()->righe().isEmpty() ? QString()
                                                                         : g->modello()->righe().front().codice;
                valoreDelGiorno(g, prodotto.trimmed(), dopo, QStringLiteral("123,45"));
            });
        });
        attivazioniDate();
        prova::finche([&] { return fine() == testo(dopo); });
        seguita = fine();
    };
    Aperta a;
    kApertori[apertore("TheProductMovementsFromTheSituationsUnitValues")].strada(ck, &a);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(a.visto.has_value()) << "no holder's situation";
    EXPECT_EQ(titolare(), kCliente);
    EXPECT_EQ(aperta.toStdString(), ultimoGiorno.toStdString());
    EXPECT_EQ(seguita.toStdString(), testo(dopo).toStdString()) << "the end did not follow the later unit value";
}

INSTANTIATE_TEST_SUITE_P(Attivazioni, FineDelTitolare,
                         riattivazioni(), nomeDellaRiattivazione);

// ---- What the situation gives back ----

int apertore(const char* nome)
{
    for (int i = 0; i < int(std::size(kApertori)); ++i)
        if (QLatin1String(kApertori[i].nome) == QLatin1String(nome))
            return i;
    return -1;
}

using CasoChiamante = std::tuple<int, Riattivazione>;
class ChiamanteDellApertore : public PeriodoDellApertore, public ::testing::WithParamInterface<CasoChiamante> {};

// In the situation a window that sets the caller kind for its own use
// ("Impostazioni..." > "Indici dei Titoli", left by its exit): as the
// situation closes, the session holds the caller kind its opener handed.
TEST_P(ChiamanteDellApertore, TheSituationGivesBackTheCallerKindAfterTheUnitValues)
{
    const auto [indice, attivazione] = GetParam();
    ASSERT_GE(indice, 0);
    riattivazione() = attivazione;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr) << "no check";
    std::optional<int> consegnato, allaFine;
    bool indici = false;
    nellAperta() = [&](SitCliente* sit) {
        consegnato = sessione().gyChiamante;
        allaChiusura() = [&allaFine, sit](QDialog* d) {
            if (d == sit)
                allaFine = sessione().gyChiamante;
        };
        quandoApre<GesIndici>([](GesIndici* g) { premi(g, QStringLiteral("&USCITA")); }, &indici);
        voce(sit, {QStringLiteral("Impostazioni..."), QStringLiteral("Indici dei Titoli")});
        attivazioniDate();
    };
    Aperta a;
    kApertori[indice].strada(ck, &a);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(indici) << "no unit values";
    ASSERT_TRUE(consegnato.has_value()) << "no situation";
    ASSERT_TRUE(allaFine.has_value()) << "the situation was not seen closing";
    EXPECT_EQ(*allaFine, *consegnato) << "the situation left the caller kind of the unit values behind";
}

INSTANTIATE_TEST_SUITE_P(
    Apertori, ChiamanteDellApertore,
    ::testing::Combine(::testing::Values(apertore("TheAppointmentsFromTheCheck"), apertore("TheLimitsWindow")),
                       riattivazioni()),
    [](const ::testing::TestParamInfo<CasoChiamante>& i) {
        return std::string(kApertori[std::get<0>(i.param)].nome)
               + "_" + nomeRiattivazione(std::get<1>(i.param));
    });

// ---- The limits window from the check ----

class LimitiDelControllo : public PeriodoDellApertore, public ::testing::WithParamInterface<Riattivazione> {};

// The check's boxes opened ("Range di date"), a start typed key by key and
// left with Tab (no check runs again): "Imposta pers. Cliente" opens the
// limits window on the start the boxes show, and its situation on it too.
TEST_P(LimitiDelControllo, TheLimitsWindowTakesTheStartTypedAndNotCheckedAgain)
{
    riattivazione() = GetParam();
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr) << "no check";
    periodoScelto(ck, "cmdData(0)", kPeriodoRangeDate);
    ASSERT_TRUE(ck->Txt(3)->isEnabled()) << "the start boxes are closed";
    const QDate digitato(2025, 3, 15);
    ASSERT_NE(periodoDeiCampi([ck](int i) { return ck->Txt(i); }, 3).inizio, testo(digitato));
    clicETasti(ck->Txt(3), QString());
    prova::tasti(digitato.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("\t"));
    prova::calma();
    const Periodo delControllo = periodoDeiCampi([ck](int i) { return ck->Txt(i); }, 3);
    ASSERT_EQ(delControllo.inizio, testo(digitato)) << "the start was not typed";
    Aperta a;
    kApertori[apertore("TheLimitsWindow")].strada(ck, &a);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(a.atteso, delControllo) << "the limits window does not show the check's boxes";
    ASSERT_TRUE(a.visto.has_value());
    EXPECT_EQ(*a.visto, delControllo);
}

INSTANTIATE_TEST_SUITE_P(Attivazioni, LimitiDelControllo,
                         riattivazioni(), nomeDellaRiattivazione);

} // namespace
} // namespace vestra::test
