// The check's figures belong to the client and the period they were run
// for. A name no client has typed over the client's, then a period picked
// in the check's calendar: the check cannot run, and shows no figures (the
// last run's were of another period); the client typed back and a period
// confirmed, it runs, and shows what a fresh check of that period shows.
// Its print ("Stampe..." > "Stampa personalizzazione") says the client and
// the period of the figures it prints, never the name left in the box or a
// period the figures are not of. Walked from the main frame on the test
// book, the calendar's opener activated inside its close (offscreen) and
// later, as a window manager activates it.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <string>
#include <tuple>

#include "app/CalendarioControllo.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"
#include "support/Tasti.h"

namespace vestra::test {
namespace {

// How the period is confirmed once the client is back: its option clicked
// in the calendar (which confirms it), or the calendar's "CONFERMA" on the
// day it opens on.
enum class Conferma { Opzione, Pulsante };
using Caso = std::tuple<Conferma, Riattivazione>;

// The figures the check shows: its portfolio row as shown (effective
// investment, balance, difference, percentage); none when it shows none.
std::optional<QStringList> cifre(CkPersCl* ck)
{
    const ModelloRigheControllo* m = ck->modelloRighe(2);
    if (!ck->Picture1()->isVisible() || !ck->TDBGrid1(2)->isVisible() || m->rowCount() == 0)
        return std::nullopt;
    QStringList r;
    for (int c : {ModelloRigheControllo::InvEff, ModelloRigheControllo::Saldo, ModelloRigheControllo::Differenza,
                  ModelloRigheControllo::DiffPerc})
        r << m->testo(0, c).trimmed();
    return r;
}

std::string testo(const std::optional<QStringList>& c)
{
    return c ? c->join(QStringLiteral(" / ")).toStdString() : std::string("none");
}

QString periodo(CkPersCl* ck)
{
    QStringList p;
    for (int i = 3; i <= 8; ++i)
        p << ck->Txt(i)->text().trimmed();
    return p[0] + QLatin1Char('/') + p[1] + QLatin1Char('/') + p[2] + QStringLiteral(" - ") + p[3] + QLatin1Char('/')
           + p[4] + QLatin1Char('/') + p[5];
}

// What the check's print was given: the client and the period of its
// heading, and the portfolio's figures of its rows (none when it printed
// none).
struct Stampa {
    bool stampata = false;
    QString cliente, periodo;
    std::optional<QStringList> cifre;
};

class CifreDelPeriodo : public ProgrammaProva, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        riattivazione() = std::get<1>(GetParam());
        m_nome = db().scalar(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = ?"), {kCliente})
                     .toString()
                     .trimmed();
        ASSERT_FALSE(m_nome.isEmpty());
    }

    void TearDown() override
    {
        riattivazione() = Riattivazione::NellaChiusura;
        ProgrammaProva::TearDown();
    }

    // "Stampe..." > "Stampa personalizzazione" when the check offers it;
    // what it printed is read from the print's work tables.
    static Stampa stampa(CkPersCl* ck)
    {
        Stampa s;
        auto* voce = ck->findChild<QAction*>(QStringLiteral("Mcp_stampa"));
        auto* stampe = ck->findChild<QMenu*>(QStringLiteral("Mcp_Stampe"));
        if (!voce || !stampe) {
            ADD_FAILURE() << "no print entry";
            return s;
        }
        if (!stampe->menuAction()->isVisible() || !voce->isVisible() || !voce->isEnabled())
            return s;
        EXPECT_TRUE(db().exec(QStringLiteral("DELETE FROM PrtTesta")));
        EXPECT_TRUE(db().exec(QStringLiteral("DELETE FROM WkPersCli")));
        menu(ck, {QStringLiteral("Stampe..."), QStringLiteral("Stampa personalizzazione")});
        prova::calma();
        auto t = db().query(QStringLiteral("SELECT TCampo1, TCampo2, TCampo3, TCampo4 FROM PrtTesta"));
        if (!t.next())
            return s;
        s.stampata = true;
        s.cliente = t.value(0).toString().trimmed() + QLatin1Char(' ') + t.value(1).toString().trimmed();
        s.periodo = t.value(2).toString().trimmed() + QStringLiteral(" - ") + t.value(3).toString().trimmed();
        auto r = db().query(QStringLiteral("SELECT WkInvEff, WkSaldo FROM WkPersCli WHERE WkMandato = '   z'"));
        if (r.next())
            s.cifre = QStringList{QString::number(r.value(0).toDouble(), 'f', 2),
                                  QString::number(r.value(1).toDouble(), 'f', 2)};
        return s;
    }

    // The print of what the check shows: its client by code and name, the
    // period of its boxes, the portfolio's figures shown (none printed when
    // none are shown).
    void stampaDelMostrato(CkPersCl* ck, const std::optional<QStringList>& mostrate)
    {
        const Stampa s = stampa(ck);
        if (!s.stampata) {
            EXPECT_FALSE(mostrate.has_value()) << "the check shows figures it does not print";
            return;
        }
        EXPECT_EQ(s.cliente.toStdString(), (QString::number(kCliente) + QLatin1Char(' ') + m_nome).toStdString());
        const ModelloRigheControllo* m = ck->modelloRighe(2);
        if (!mostrate) {
            EXPECT_FALSE(s.cifre.has_value()) << "printed figures the check does not show";
            return;
        }
        EXPECT_EQ(s.periodo.toStdString(), periodo(ck).toStdString());
        ASSERT_TRUE(s.cifre.has_value()) << "the figures shown are not printed";
        ASSERT_GT(m->rowCount(), 0);
        EXPECT_EQ(s.cifre->join(QLatin1Char('|')).toStdString(),
                  (QString::number(m->righe()[0].invEff.toDouble(), 'f', 2) + QLatin1Char('|')
                   + QString::number(m->righe()[0].saldo.toDouble(), 'f', 2))
                      .toStdString());
    }

    // The check's calendar by the start: "Dal 01/01/..." clicked, or its
    // "CONFERMA" on the day it opens on.
    static void confermaPeriodo(CkPersCl* ck, Conferma come)
    {
        if (come == Conferma::Opzione) {
            calendarioInizio(ck, QDate(), kPeriodoDal1Gennaio);
            return;
        }
        bool datario = false;
        quandoApre<Datario>([](Datario* d) { premi(d, QStringLiteral("CONFERMA")); }, &datario, ck);
        clic(ck->findChild<QPushButton*>(QStringLiteral("cmdData(0)")));
        ASSERT_TRUE(datario) << "no calendar";
        attivazioniDate();
        prova::calma();
    }

    QString m_nome;
};

TEST_P(CifreDelPeriodo, ACheckThatCouldNotRunShowsNoFiguresAndTheNextConfirmRunsIt)
{
    const Conferma come = std::get<0>(GetParam());
    CkPersCl* ck = nullptr;
    ASSERT_NO_FATAL_FAILURE(controlloDelCliente(frame(), &ProgrammaProva::menu, kCliente, &ck));
    ASSERT_TRUE(prova::finche([ck] { return cifre(ck).has_value(); }));
    const auto prime = cifre(ck);
    const QString primoPeriodo = periodo(ck);
    SCOPED_TRACE("first run " + primoPeriodo.toStdString() + ": " + testo(prime));
    ASSERT_NO_FATAL_FAILURE(stampaDelMostrato(ck, prime));

    // A name no client has, left by Tab: refused; the figures shown stay
    // the client's, and the print says whose they are.
    msgbox_script::clear();
    prova::riscrivi(ck->Txt(2), QStringLiteral("XYZ"));
    prova::tab(ck->Txt(2));
    ASSERT_TRUE(prova::finche(
        [] { return msgbox_script::shownTexts().contains(QStringLiteral("CLIENTE NON CODIFICATO")); }));
    EXPECT_EQ(ck->Txt(2)->text().trimmed().toStdString(), "XYZ");
    ASSERT_NO_FATAL_FAILURE(stampaDelMostrato(ck, cifre(ck)));

    // The client typed back; then the name no client has typed again and
    // ">" by "Dal" clicked: the name is refused as its box is left, and
    // "Dal 01/01/..." picked has no client to be checked for.
    prova::scrivi(ck->Txt(1), QString::number(kCliente));
    prova::tab(ck->Txt(1));
    ASSERT_TRUE(prova::finche([&] { return ck->Txt(2)->text().trimmed() == m_nome; }));
    EXPECT_EQ(cifre(ck), prime);
    msgbox_script::clear();
    prova::riscrivi(ck->Txt(2), QStringLiteral("XYZ"));
    ASSERT_NO_FATAL_FAILURE(calendarioInizio(ck, QDate(), kPeriodoDal1Gennaio));
    EXPECT_TRUE(msgbox_script::shownTexts().contains(QStringLiteral("CLIENTE NON CODIFICATO")))
        << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ck->Txt(2)->text().trimmed().toStdString(), "XYZ");
    const QString nuovoPeriodo = periodo(ck);
    ASSERT_NE(nuovoPeriodo, primoPeriodo);
    ASSERT_TRUE(nuovoPeriodo.startsWith(QStringLiteral("01/01/"))) << nuovoPeriodo.toStdString();
    const auto senzaCliente = cifre(ck);
    EXPECT_NE(senzaCliente, prime) << "the first run's figures under " << nuovoPeriodo.toStdString();
    ASSERT_NO_FATAL_FAILURE(stampaDelMostrato(ck, senzaCliente));

    // The client typed back (his name comes back), the period confirmed:
    // the check runs over it.
    prova::scrivi(ck->Txt(1), QString::number(kCliente));
    prova::tab(ck->Txt(1));
    ASSERT_TRUE(prova::finche([&] { return ck->Txt(2)->text().trimmed() == m_nome; }));
    ASSERT_NO_FATAL_FAILURE(confermaPeriodo(ck, come));
    EXPECT_EQ(periodo(ck).toStdString(), nuovoPeriodo.toStdString());
    const auto confermate = cifre(ck);
    ASSERT_TRUE(confermate.has_value()) << "the confirmed period was not checked";
    ASSERT_NO_FATAL_FAILURE(stampaDelMostrato(ck, confermate));

    // A fresh check of that period, on the program started again: the
    // picker's last choice gives it at once.
    riavvia();
    ASSERT_FALSE(HasFatalFailure());
    CkPersCl* nuovo = nullptr;
    ASSERT_NO_FATAL_FAILURE(controlloDelCliente(frame(), &ProgrammaProva::menu, kCliente, &nuovo));
    if (periodo(nuovo) != nuovoPeriodo) {
        ASSERT_NO_FATAL_FAILURE(calendarioInizio(nuovo, QDate(), kPeriodoDal1Gennaio));
    }
    ASSERT_EQ(periodo(nuovo).toStdString(), nuovoPeriodo.toStdString());
    const auto fresche = cifre(nuovo);
    ASSERT_TRUE(fresche.has_value());
    ASSERT_NE(fresche, prime) << "the two periods give the same figures: the road would show nothing";
    EXPECT_EQ(testo(confermate), testo(fresche));
    if (senzaCliente) {
        EXPECT_EQ(testo(senzaCliente), testo(fresche));
    }
}

std::string nomeCaso(const ::testing::TestParamInfo<Caso>& i)
{
    return std::string(std::get<0>(i.param) == Conferma::Opzione ? "ConfirmedByItsOption" : "ConfirmedByConferma")
           + (std::get<1>(i.param) == Riattivazione::NellaChiusura ? "_ActivatedInsideTheClose"
                                                                   : "_ActivatedAsAWindowManagerDoes");
}
INSTANTIATE_TEST_SUITE_P(Strade, CifreDelPeriodo,
                         ::testing::Combine(::testing::Values(Conferma::Opzione, Conferma::Pulsante),
                                            ::testing::Values(Riattivazione::NellaChiusura,
                                                              Riattivazione::ComeGestoreFinestre)),
                         nomeCaso);

} // namespace
} // namespace vestra::test
