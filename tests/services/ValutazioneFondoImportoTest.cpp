// A fund valued by amount (a new euro fund with no unit value stored, a
// deposit account whose units are not its amounts) is worth what was put in
// it on every output that values a client's mandates, in either view, as
// the situation shows it: the client valuation (whatever its start), the
// yearly situation, a registered visit, the check's client yield, the
// current balance of the last visits.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "book/Book.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "personalisation/ControlloCliente.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/OpzioniCheck.h"
#include "platform/util/Orologio.h"
#include "services/ui/SaldiInizialiUi.h"
#include "services/ui/ValutazioneClienteUi.h"
#include "services/valuation/Valutazione.h"
#include "situation/CicloSituazione.h"
#include "situation/VisitaSituazione.h"
#include "situation/ui/ContestiSessione.h"
#include "visits/SituazioneAnnua.h"
#include "visits/UltimeVisite.h"

using namespace vestra;
using vestra::test::d;

namespace {

class FondoPerImporto : public test::LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        for (const book::Causale& c : book::causali())
            run("INSERT INTO TabCausali (Codice, Segno, Tipo, Azione) VALUES (?, ?, ?, ?)",
                {c.codice, c.segno, c.tipo, c.azione});
        run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'N'), ('CON', 'S')");
        cliente({1, QStringLiteral("ROSSI MARIO")});
        // A new fund: 10,000 for 2,000 units at a typed unit value of 5,
        // nothing in Indici.
        prodotto(QStringLiteral("F1"));
        mandato(QStringLiteral("M1"), QStringLiteral("F1"));
        movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(10, 3), 10000, 2000);
        // A deposit account: 5,000 (50 of fees) for 37 units, 1,000 back for 3.
        prodotto(QStringLiteral("C1"), QStringLiteral("EUR"), 0, QStringLiteral("CON"));
        mandato(QStringLiteral("M2"), QStringLiteral("C1"));
        movimento(QStringLiteral("M2"), QStringLiteral("VER"), d(1, 2), 5000, 37, 50);
        movimento(QStringLiteral("M2"), QStringLiteral("PRE"), d(1, 9), 1000, 3);
        // Personalised, so that the check takes the client.
        run("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpOut)"
            " VALUES (1, '   z', -5, 5, ' ')");
        ASSERT_TRUE(RicreaElencoClientiPers().ok);
        fissaOggi(dateFromDayNumber(fine));
        sessione().glCliCodice = 1;
    }
    void TearDown() override
    {
        fissaOggi(QDate());
        LookupDb::TearDown();
    }

    const int inizio = d(1, 1);
    const int fine = d(31, 12);
};

TEST_F(FondoPerImporto, EveryOutputValuesItAsTheSituationDoes)
{
    struct Caso {
        const char* vista;
        double m1, m2;   // the situation's balances
    };
    // Net: 4,950 in, 1,000 out gross; gross: 5,000 in, 1,000 out net.
    const Caso casi[] = {{"N", 10000, 3950}, {"L", 10000, 4000}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.vista);
        sessione().gsNettoLordo = QString::fromLatin1(c.vista);
        const bool netto = c.vista[0] == 'N';
        const double saldo = c.m1 + c.m2;

        RichiestaSituazione r;
        r.cliente = 1;
        r.periodo.dataDa = r.periodo.dataSaldoIniziale = inizio;
        r.periodo.dataA = fine;
        r.oggi = fine;
        StatoRatei ratei;
        const EsitoSituazione s = CalcolaSituazioneCorrente(r, ratei);
        ASSERT_TRUE(s.valutata);
        EXPECT_NEAR(s.valutazione.saldoClassi, saldo, 0.005);
        const double tir = s.riepilogo.totTir;
        EXPECT_NEAR(tir, 0, 0.005);

        // The client valuation, from the first movement and from a start
        // after both deposits: the same balances.
        OpzioniValutazione o = opzioniValutazioneCorrenti(0, 0);
        for (int da : {0, d(1, 6)}) {
            const EsitoValutazione v = valutaCliente(da, fine, o);
            ASSERT_TRUE(v.ok) << v.errore.toStdString();
            ASSERT_EQ(v.mandati.size(), 2u);
            EXPECT_NEAR(v.mandati[0].saldo, c.m1, 0.005) << da;
            EXPECT_NEAR(v.mandati[1].saldo, c.m2, 0.005) << da;
            EXPECT_NEAR(v.totali.valore, saldo, 0.005) << da;
            EXPECT_NEAR(v.tir, tir, 0.005) << da;
        }

        // The yearly situation.
        OpzioniSitAnnua a;
        a.valutazione = o;
        a.dataInizio = inizio;
        a.dataFine = fine;
        const EsitoSitAnnua annua = CalcolaSitAnnua(a);
        ASSERT_TRUE(annua.ok);
        ASSERT_EQ(annua.righe.size(), 1u);
        EXPECT_NEAR(annua.righe[0].saldoFinale, saldo, 0.005);
        EXPECT_NEAR(annua.righe[0].plusMinus, 0, 0.005);
        EXPECT_NEAR(annua.righe[0].tir, tir, 0.005);

        // A visit registered from the situation: its balance, percentage
        // and rate side by side.
        VisitaDaRegistrare vis;
        vis.cliente = 1;
        vis.data = fine;
        vis.saldoClassi = s.valutazione.saldoClassi;
        vis.dataA = fine;
        vis.dataSaldo = fine;
        vis.valutazione = o;
        const EsitoVisita ev = RegistraVisita(vis);
        ASSERT_TRUE(ev.scritta) << ev.esito.testo().toStdString();
        QSqlQuery q = db().query(QStringLiteral("SELECT VsSaldo, VsPercAss, VsPercTir FROM VisiteN WHERE VsCliente = 1"));
        ASSERT_TRUE(q.next());
        EXPECT_NEAR(q.value(0).toDouble(), saldo, 0.005);
        EXPECT_NEAR(q.value(1).toDouble(), s.riepilogo.totPercAss, 0.005);
        EXPECT_NEAR(q.value(2).toDouble(), tir, 0.005);

        // The check: the client's balance and yield.
        OpzioniCheck oc;
        oc.saldi = opzioniSaldiInizialiCorrenti();
        oc.cliente = 1;
        oc.netto = netto;
        oc.dataDa = inizio;
        oc.dataA = fine;
        const EsitoPreparazioneCheck p = PreparaMovimentiCliente(oc.movimenti());
        ASSERT_TRUE(p.ok()) << p.esito.messaggio.toStdString();
        const EsitoControllo ck = ControllaPersCliente(oc);
        ASSERT_TRUE(ck.esito.ok) << ck.esito.testo().toStdString();
        QSqlQuery t = db().query(QStringLiteral("SELECT WkSaldo, WkTirx FROM WWkPersCli WHERE WkMandato = '   z'"));
        ASSERT_TRUE(t.next());
        EXPECT_NEAR(t.value(0).toDouble(), saldo, 0.005);
        EXPECT_NEAR(t.value(1).toDouble(), tir, 0.005);

        // The current balance of the last visits.
        OpzioniUltVisite u;
        u.netto = netto;
        CacheIndici cache(u.indici);
        EXPECT_NEAR(SaldoAttualeCliente(1, fine, u, cache), saldo, 0.005);
    }
}

} // namespace
