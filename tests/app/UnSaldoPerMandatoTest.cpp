// One balance per mandate, whatever reads it and whatever the period: on a
// small book of seven clients, each holding one mandate of a kind that is
// easy to value twice (a euro fund with no unit value stored, a deposit
// account whose units do not match its amounts, a fund with unit values
// and a fee on a transfer out, a balance-only mandate with an amount-only
// movement before the period, a euro fund valued by amount that holds no
// units, a dollar fund with no unit value stored and fees on every
// movement, a euro fund valued by amount from which more came out than went
// in: closed), the balance of each mandate is the same in the situation over
// the whole history, over the last twelve months and from the first of the
// year, in its statement, the good/bad table, the balances export, the
// check of the client and of every client, the limits window, the movement
// list opened on the situation's copy, the client valuation, the yearly
// situation and a visit registered from the situation; in the net view
// and again in the gross one. Beside it, the client yields that read the
// same balance agree with the situation's rate.
#include <gtest/gtest.h>

#include <QMap>
#include <QSqlQuery>
#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "core/lookups/Indici.h"
#include "movements/ElencoMovimentiMandato.h"
#include "personalisation/AnalisiTuttiClienti.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "personalisation/ControlloCliente.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/OpzioniCheck.h"
#include "personalisation/PortafoglioPers.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/ui/SaldiInizialiUi.h"
#include "services/ui/ValutazioneClienteUi.h"
#include "situation/BuoniCattivi.h"
#include "situation/CicloSituazione.h"
#include "situation/EsportaSaldi.h"
#include "situation/EsportaSaldiCsv.h"
#include "situation/StampaSituazione.h"
#include "situation/VisitaSituazione.h"
#include "situation/ui/ContestiSessione.h"
#include "visits/SituazioneAnnua.h"

namespace vestra::test {
namespace {

struct Conto {
    int cliente;
    const char* mandato;
    const char* prodotto;
    double saldoNetto, saldoLordo;   // what it holds at the valuation day, in each view
    bool perImporto;                 // a euro fund valued by amount
};

// Net and gross balances worked out by hand from the movements below.
const Conto kConti[] = {
    // 10,000 for 2,000 units at a typed unit value of 5, then 2,000 (20 of
    // charges) for 400 units: worth what was put in it.
    {1, "100000001", "PNUOVO", 11980, 12000, true},
    // 50,000 (50 of charges) for 1,000 units, 5,000 withdrawn (10 of fees)
    // for 100, a plus of 120, 3,000 transferred in for 60 units.
    {2, "100000002", "PCONTO", 48070, 48130, true},
    // 2,000 units in, 90.909 and 400 transferred out (the last with a fee
    // of 300): 1,509.091 units at 13.
    {3, "100000003", "PFONDO", 19618.18, 19618.18, false},
    // 3,095.238 units at 10.8, less an amount of 650 before the period.
    {4, "100000004", "PBIL", 32778.57, 32778.57, false},
    // 5,000 (50 of charges) at 0 units, as the movement editor stores a
    // deposit with no unit value typed: worth what was put in it.
    {5, "100000005", "PZERO", 4950, 5000, true},
    // 1,100 dollars' units in, 215 transferred out and 105 withdrawn, each
    // with fees: 780 units at 1 dollar, 1.08 dollars to the euro.
    {6, "100000006", "PUSD", 722.22, 722.22, false},
    // 10,000 (50 of charges) at 0 units, 15,000 withdrawn at 0 units: more
    // taken out than put in, so closed, worth nothing (not -5,050).
    {7, "100000007", "PVUOTO", 0, 0, true},
};

class UnSaldo : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        if (HasFatalFailure())
            return;
        fissaOggi(QDate(2026, 12, 15));
        run("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
            " ('VER', 'VERSAMENTO', '+', 'V', 0), ('PRE', 'PRELIEVO', '-', 'P', 0),"
            " ('TRI', 'TRASF. IN', '+', 'T', 0), ('TRU', 'TRASF. OUT', '-', 'T', 0),"
            " ('PM+', 'PLUSVALENZA', '+', 'X', 0), ('PM-', 'MINUSVALENZA', '-', 'X', 0),"
            " ('SI+', 'SALDO INIZIALE +', '+', 'V', 3)");
        run("INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale, Colore, BuoniCattivi) VALUES"
            " ('AZI', 'AZIONARI', ' ', '1', '255', '1'), ('MON', 'MONETARI', ' ', '1', '65535', '1')");
        prodotto("PNUOVO", "EUR", 0, "AZI");   // no unit value stored
        prodotto("PCONTO", "EUR", 1, "MON");   // released from unit values
        prodotto("PFONDO", "EUR", 0, "AZI");
        prodotto("PBIL", "EUR", 0, "AZI");
        prodotto("PZERO", "EUR", 0, "MON");   // no unit value stored
        prodotto("PUSD", "USD", 0, "AZI");    // no unit value stored
        prodotto("PVUOTO", "EUR", 0, "MON");  // no unit value stored
        for (const auto& [giorno, tasso] : std::initializer_list<std::pair<int, double>>{
                 {d(1, 1, 2025), 1.1}, {d(1, 10, 2025), 1.075}, {d(14, 12, 2025), 1.05},
                 {d(31, 12, 2025), 1.04}, {d(1, 6, 2026), 1.05}, {d(15, 12, 2026), 1.08}})
            cambio(QStringLiteral("USD"), giorno, tasso);
        run("UPDATE TabProdotti SET Descrizione = 'PRODOTTO ' || Codice, Gruppo = 'A'");
        using Valori = std::initializer_list<std::pair<int, double>>;
        for (const auto& [giorno, valore] : Valori{{d(1, 3, 2025), 10}, {d(1, 10, 2025), 11},
                                                   {d(14, 12, 2025), 11.5}, {d(31, 12, 2025), 11.8},
                                                   {d(1, 5, 2026), 12.5}, {d(15, 12, 2026), 13}})
            indice("PFONDO", giorno, valore);
        for (const auto& [giorno, valore] : Valori{{d(1, 2, 2025), 10}, {d(14, 12, 2025), 10.4},
                                                   {d(31, 12, 2025), 10.3}, {d(1, 6, 2026), 10.5},
                                                   {d(15, 12, 2026), 10.8}})
            indice("PBIL", giorno, valore);
        for (const Conto& c : kConti) {
            cliente({c.cliente, QStringLiteral("CLIENTE %1").arg(c.cliente)});
            mandato(QString::fromLatin1(c.mandato), QString::fromLatin1(c.prodotto), {{c.cliente, 0}});
        }
        run("UPDATE Mandati SET ManChiuso = ' ', ManTipo = '1'");
        run("UPDATE Mandati SET ManTipo = '9' WHERE ManMandato = '100000004'");   // balances only

        movimento("100000001", "VER", d(10, 3, 2025), 10000, 2000);
        movimento("100000001", "VER", d(10, 3, 2026), 2000, 400, 20);
        movimento("100000002", "VER", d(1, 2, 2024), 50000, 1000, 50);
        movimento("100000002", "PRE", d(1, 6, 2025), 5000, 100, 0, 10);
        movimento("100000002", "PM+", d(1, 9, 2025), 120);
        movimento("100000002", "TRI", d(1, 4, 2026), 3000, 60);
        movimento("100000003", "VER", d(1, 3, 2025), 20000, 2000, 100);
        movimento("100000003", "TRU", d(1, 10, 2025), 1000, 90.909, 50);
        movimento("100000003", "TRU", d(1, 5, 2026), 5000, 400, 300);
        movimento("100000004", "VER", d(1, 2, 2025), 30000, 3000);
        movimento("100000004", "PM-", d(15, 7, 2025), 650);
        movimento("100000004", "VER", d(1, 6, 2026), 1000, 95.238);
        movimento("100000005", "VER", d(10, 3, 2025), 5000, 0, 50);
        movimento("100000006", "VER", d(10, 3, 2025), 1000, 1100, 10);
        movimento("100000006", "TRU", d(1, 10, 2025), 200, 215, 5);
        movimento("100000006", "PRE", d(1, 6, 2026), 100, 105, 2);
        movimento("100000007", "VER", d(10, 3, 2025), 10000, 0, 50);
        movimento("100000007", "PRE", d(1, 6, 2026), 15000, 0);

        // Every client personalised, so that both checks take each one.
        run("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpOut)"
            " SELECT CliCodice, '   z', -50, 50, ' ' FROM Clienti");
        ASSERT_TRUE(RicreaElencoClientiPers().ok);
        modificaImpostazioni().gsPercAss = QStringLiteral("I");
    }

    static double numero(const QString& sql, const QVariantList& binds = {})
    {
        return db().scalar(sql, binds).toDouble();
    }

    // The client's situation from `inizio` to `giorno`, as the window asks
    // for it; its copy is left in MovimentiFinti.
    static EsitoSituazione situazione(int cliente, int inizio, int giorno, bool mostraChiusi = false)
    {
        RichiestaSituazione r;
        r.cliente = cliente;
        r.periodo.dataDa = r.periodo.dataSaldoIniziale = inizio;
        r.periodo.dataA = giorno;
        r.oggi = giorno;
        r.mostraChiusi = mostraChiusi;
        StatoRatei ratei;
        return CalcolaSituazioneCorrente(r, ratei);
    }

    // The statement printed from that situation: the mandate's balance in it.
    static double saldoStampato(int cliente, const EsitoSituazione& e, int inizio, int giorno, bool netto,
                                const QString& mandato)
    {
        CacheIndici cache{OpzioniIndici()};
        ContestoStampaSituazione cs;
        cs.codiceTesto = QString::number(cliente);
        cs.dataInizio = inizio;
        cs.dataSituazione = giorno;
        cs.dataUltimoMovimento = giorno;
        cs.totali.saldo = e.valutazione.saldoClassi;
        cs.categorie = e.griglia.categorie;
        cs.classi = e.griglia.classi;
        cs.totaliClassi = e.riepilogo.classi;
        cs.gruppi = e.riepilogo.gruppi;
        cs.nettoLordo = sessione().gsNettoLordo;
        cs.lordo = !netto;
        cs.cache = &cache;
        const EsitoStampaSituazione st = PreparaStampaSituazione(cs);
        EXPECT_TRUE(st.esito.ok) << st.esito.testo().toStdString();
        return numero(QStringLiteral("SELECT SUM(CNumero4) FROM PrtCorpo WHERE CCampo2 = ?"), {mandato});
    }

    // The starts the situation offers: the whole history, the last twelve
    // months, the first of the year.
    const int dataA = d(15, 12, 2026);
    const std::vector<std::pair<const char*, int>> inizi = {
        {"whole history", 2}, {"last 12 months", dataA - 365}, {"from 1 January", d(1, 1, 2026)}};
};

// The balance of each output, by name, for one client (one mandate), view
// and start.
using Letture = QMap<QString, double>;

TEST_F(UnSaldo, EveryOutputShowsEachMandatesBalanceInEitherViewWhateverTheStart)
{
    for (const bool netto : {true, false}) {
        SCOPED_TRACE(netto ? "net view" : "gross view");
        sessione().gsNettoLordo = netto ? QStringLiteral("N") : QStringLiteral("L");
        for (const auto& [nomeInizio, inizio] : inizi) {
            SCOPED_TRACE(nomeInizio);
            // The check of every client over the same period first: its
            // outcome per client stays in the list of personalised clients.
            OpzioniCheck tutti;
            tutti.saldi = opzioniSaldiInizialiCorrenti();
            tutti.dataDa = inizio;
            tutti.dataA = dataA;
            tutti.netto = netto;
            tutti.analisiTutti = true;
            {
                AnalisiTuttiClienti a(tutti);
                ASSERT_TRUE(a.avvia().ok);
                while (a.inCorso()) {
                    const PassoAnalisi p = a.prossimo();
                    ASSERT_TRUE(p.esito.ok) << p.esito.testo().toStdString();
                }
                ASSERT_TRUE(a.concludi().ok);
            }
            QMap<int, double> controlloTutti;
            {
                QSqlQuery q = db().query(QStringLiteral("SELECT CliCodice, CliSaldo FROM CliCkPersCli"));
                while (q.next())
                    controlloTutti[q.value(0).toInt()] = q.value(1).toDouble();
            }

            for (const Conto& c : kConti) {
                SCOPED_TRACE(c.mandato);
                const QString mandato = QString::fromLatin1(c.mandato);
                const double atteso = netto ? c.saldoNetto : c.saldoLordo;
                Letture viste;

                // The situation, and what is printed and exported from it.
                const EsitoSituazione e = situazione(c.cliente, inizio, dataA);
                ASSERT_TRUE(e.valutata);
                viste["situation"] =
                    numero(QStringLiteral("SELECT FinSaldo FROM MovimentiFinti WHERE FinMandato = ?"), {mandato});
                viste["situation total"] = e.valutazione.saldoClassi;

                viste["statement"] = saldoStampato(c.cliente, e, inizio, dataA, netto, mandato);

                // The good/bad table on the situation's copy (every fund
                // here is of class 1).
                ContestoBuoniCattivi bc;
                bc.cliente = c.cliente;
                bc.netto = netto;
                bc.dataSituazione = dataA;
                bc.dataInizio = bc.dataMovimenti = inizio;
                bc.oggi = dataA;
                bc.tabLavoro = e.tabella;
                bc.indici = OpzioniIndici::daGlobali();
                bc.saldi = opzioniSaldiInizialiCorrenti();
                const EsitoBuoniCattivi buoni = CalcolaBuoniCattivi(false, bc, PannelloBuoniCattivi());
                ASSERT_TRUE(buoni.ok()) << buoni.esito.testo().toStdString();
                viste["good/bad table"] = buoni.classi[1];

                OpzioniSaldiProdotti os;
                os.dataInizio = inizio;
                os.dataSituazione = dataA;
                os.dataPrimoMovimento = inizio;
                const SaldiProdotti sp = PreparaSaldiProdotti(AggregatoSaldi(!netto), os);
                for (const SaldoProdotto& p : sp.prodotti)
                    if (p.codice == QLatin1String(c.prodotto))
                        viste["balances export"] += p.saldo;

                // The movement list of the mandate, on the situation's copy.
                RichiestaEleMov lm;
                lm.mandato = mandato;
                lm.tabella = e.tabella;
                lm.dataValutazione = dataA;
                lm.netto = netto;
                lm.opzioni = OpzioniIndici::daGlobali();
                const EsitoEleMov el = CaricaMovimenti(lm);
                ASSERT_TRUE(el.esito.ok) << el.esito.testo().toStdString();
                // In euro as the list shows it beside the currency's figure.
                viste["movement list"] = el.cambio > 0 ? el.valoreAttuale / el.cambio : el.valoreAttuale;

                // A visit registered from the situation.
                VisitaDaRegistrare v;
                v.cliente = c.cliente;
                v.data = dataA;
                v.saldoClassi = e.valutazione.saldoClassi;
                v.dataA = dataA;
                v.dataSaldo = dataA;
                v.tipoElenco = QStringLiteral("TUTTO");
                v.valutazione = opzioniValutazioneCorrenti(kTipoECVisite);
                const EsitoVisita ev = RegistraVisita(v);
                ASSERT_TRUE(ev.esito.ok && ev.scritta) << ev.esito.testo().toStdString();
                viste["registered visit"] = numero(
                    QStringLiteral("SELECT VsSaldo FROM VisiteN WHERE VsCliente = ? AND VsData = ?"), {c.cliente, dataA});

                // The check of the client, and of every client.
                OpzioniCheck oc;
                oc.saldi = opzioniSaldiInizialiCorrenti();
                oc.cliente = c.cliente;
                oc.dataDa = inizio;
                oc.dataA = dataA;
                oc.netto = netto;
                const EsitoPreparazioneCheck pc = PreparaMovimentiCliente(oc.movimenti());
                ASSERT_TRUE(pc.ok()) << pc.esito.messaggio.toStdString();
                const EsitoControllo ck = ControllaPersCliente(oc);
                ASSERT_TRUE(ck.esito.ok) << ck.esito.testo().toStdString();
                viste["check"] =
                    numero(QStringLiteral("SELECT WkSaldo FROM WWkPersCli WHERE WkMandato = ?"), {mandato});
                viste["check total"] = numero(QStringLiteral("SELECT WkSaldo FROM WWkPersCli WHERE WkMandato = '   z'"));
                viste["check of every client"] = controlloTutti.value(c.cliente);

                // The per-client limits window.
                OpzioniPortafoglioPers op;
                op.saldi = opzioniSaldiInizialiCorrenti();
                op.cliente = c.cliente;
                op.dataDa = inizio;
                op.dataA = dataA;
                op.netto = netto;
                const EsitoPortafoglioPers pp = CalcolaPortafoglioPers(op);
                ASSERT_TRUE(pp.esito.ok) << pp.esito.testo().toStdString();
                viste["limits window"] =
                    numero(QStringLiteral("SELECT WkSaldo FROM WkPersPortafoglio WHERE WkMandato = ?"), {mandato});

                // The client valuation over the same period, and the yearly
                // situation from the period's start.
                OpzioniValutazione ov = opzioniValutazioneCorrenti(0);
                ov.cliente = c.cliente;
                ov.dataA = dataA;
                const EsitoValutazione val = valutaCliente(inizio, dataA, ov);
                ASSERT_TRUE(val.ok) << val.errore.toStdString();
                for (const MandatoValutato& m : val.mandati)
                    if (m.mandato.trimmed() == mandato)
                        viste["client valuation"] += m.saldo;
                OpzioniSitAnnua oa;
                oa.valutazione = ov;
                oa.dataInizio = std::max(inizio, d(1, 1, 2024));
                oa.dataFine = dataA;
                const EsitoSitAnnua annua = CalcolaSitAnnua(oa);
                ASSERT_TRUE(annua.ok) << annua.errore.toStdString();
                ASSERT_FALSE(annua.righe.isEmpty());
                EXPECT_EQ(annua.righe.last().anno, 2026);
                viste["yearly situation"] = annua.righe.last().saldoFinale;

                for (auto it = viste.cbegin(); it != viste.cend(); ++it)
                    EXPECT_NEAR(it.value(), atteso, 0.005) << it.key().toStdString();
            }
        }
    }
}

// The yields that value the same holding read the same balance: over the
// whole history the client's rate of a visit and the check's client yield
// of a client whose only mandate is a fund valued by amount are the
// situation's rate of that mandate (nothing but what was put in it, or a
// plus of 120 on it), and the visit's percentage is the one of the
// situation's balance over its effective investment.
TEST_F(UnSaldo, TheClientYieldsOfAFundValuedByAmountAreTheSituationsRate)
{
    for (const bool netto : {true, false}) {
        SCOPED_TRACE(netto ? "net view" : "gross view");
        sessione().gsNettoLordo = netto ? QStringLiteral("N") : QStringLiteral("L");
        for (const Conto& c : kConti) {
            if (!c.perImporto || c.saldoNetto == 0)   // a closed fund: the next test
                continue;
            SCOPED_TRACE(c.mandato);
            RichiestaSituazione r;
            r.cliente = c.cliente;
            r.periodo.dataDa = r.periodo.dataSaldoIniziale = 2;
            r.periodo.dataA = dataA;
            r.oggi = dataA;
            StatoRatei ratei;
            ASSERT_TRUE(CalcolaSituazioneCorrente(r, ratei).valutata);
            const QVariantList m{QString::fromLatin1(c.mandato)};
            const double tasso =
                numero(QStringLiteral("SELECT FinRlordo FROM MovimentiFinti WHERE FinMandato = ?"), m);
            const double saldo = numero(QStringLiteral("SELECT FinSaldo FROM MovimentiFinti WHERE FinMandato = ?"), m);
            const double investito =
                numero(QStringLiteral("SELECT FinEffett FROM MovimentiFinti WHERE FinMandato = ?"), m);

            OpzioniCheck oc;
            oc.saldi = opzioniSaldiInizialiCorrenti();
            oc.cliente = c.cliente;
            oc.dataDa = 2;
            oc.dataA = dataA;
            oc.netto = netto;
            ASSERT_TRUE(PreparaMovimentiCliente(oc.movimenti()).ok());
            ASSERT_TRUE(ControllaPersCliente(oc).esito.ok);
            EXPECT_NEAR(numero(QStringLiteral("SELECT WkTirx FROM WWkPersCli WHERE WkMandato = '   z'")), tasso,
                        0.01)
                << "check's client yield";

            VisitaDaRegistrare v;
            v.cliente = c.cliente;
            v.data = dataA;
            v.saldoClassi = saldo;
            v.dataA = dataA;
            v.dataSaldo = dataA;
            v.valutazione = opzioniValutazioneCorrenti(kTipoECVisite);
            const EsitoVisita ev = RegistraVisita(v);
            ASSERT_TRUE(ev.scritta) << ev.esito.testo().toStdString();
            EXPECT_NEAR(ev.tir, tasso, 0.01) << "visit's rate";
            EXPECT_NEAR(ev.percAss, std::round((saldo - investito) * 10000 / std::fabs(investito)) / 100, 0.005)
                << "visit's percentage";
        }
    }
}

// A fund valued by amount from which more came out than went in (10,000
// put in, 50 of it charges, 15,000 taken out) is closed, with no units left
// or with units its amounts never matched (100 in, 60 out): with the closed
// mandates shown and kept, every output that lists it shows it at 0, none
// holds it at what was put in less what was taken out, and its rate has no
// closing flow at the valuation day: it is the rate of what went in and
// came out, on their days, whatever that day.
TEST_F(UnSaldo, AFundValuedByAmountThatPaidOutMoreThanWentInIsClosedOnEveryOutput)
{
    ASSERT_EQ(kConti[6].cliente, 7);
    cliente({8, QStringLiteral("CLIENTE 8")});
    mandato(QStringLiteral("100000008"), QStringLiteral("PVUOTO"), {{8, 0}});
    run("UPDATE Mandati SET ManChiuso = ' ', ManTipo = '1' WHERE ManMandato = '100000008'");
    movimento("100000008", "VER", d(10, 3, 2025), 10000, 100, 50);
    movimento("100000008", "PRE", d(1, 6, 2026), 15000, 60);
    run("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpOut)"
        " VALUES (8, '   z', -50, 50, ' ')");
    ASSERT_TRUE(RicreaElencoClientiPers().ok);
    struct Chiuso {
        int cliente;
        const char* mandato;
    };
    modificaImpostazioni().gyMandatiChiusi = 1;
    // The rates of the first, by view, day and output: the second went in
    // and came out by the same amounts on the same days, so its rates are
    // the same to the last digit (its units add no flow).
    std::map<std::string, double> tassiPrimo;
    for (const Chiuso& c : {Chiuso{7, "100000007"}, Chiuso{8, "100000008"}}) {
        SCOPED_TRACE(c.mandato);
        const QString mandato = QString::fromLatin1(c.mandato);
        const QVariantList m{mandato};
        for (const bool netto : {true, false}) {
            SCOPED_TRACE(netto ? "net view" : "gross view");
            sessione().gsNettoLordo = netto ? QStringLiteral("N") : QStringLiteral("L");
            // 9,950 (net) or 10,000 (gross) in on 10/03/2025, 15,000 out on
            // 01/06/2026, 448 days on: the yearly rate of that alone.
            const double dentro = netto ? 9950 : 10000;
            const double atteso = (std::pow(15000 / dentro, 365.0 / (d(1, 6, 2026) - d(10, 3, 2025))) - 1) * 100;
            for (const int giorno : {dataA, d(1, 6, 2026), d(2, 6, 2026)}) {
                SCOPED_TRACE(giorno);
                Letture saldi, tassi;

                const EsitoSituazione e = situazione(c.cliente, 2, giorno, true);
                ASSERT_TRUE(e.valutata);
                ASSERT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM MovimentiFinti WHERE FinMandato = ?"), m), 1)
                    << "the closed mandate is not listed";
                saldi["situation"] = numero(QStringLiteral("SELECT FinSaldo FROM MovimentiFinti WHERE FinMandato = ?"), m);
                saldi["situation total"] = e.valutazione.saldoClassi;
                tassi["situation"] = numero(QStringLiteral("SELECT FinRlordo FROM MovimentiFinti WHERE FinMandato = ?"), m);

                saldi["statement"] = saldoStampato(c.cliente, e, 2, giorno, netto, mandato);

                // The balances CSV's total, summed by the export itself over
                // the mandates with no units too.
                OpzioniTotaliSaldi ot;
                ot.saldi = opzioniSaldiInizialiCorrenti();
                ot.saldi.cliente = c.cliente;
                ot.dataA = giorno;
                ot.mostraChiusi = true;
                ot.lordo = !netto;
                const TotaliSaldi testa = TotaliSaldiAllaData(2, ot);
                ASSERT_TRUE(testa.esito.ok) << testa.esito.testo().toStdString();
                EXPECT_TRUE(testa.testo.startsWith(QStringLiteral("Saldo Totale;;0,00;"))) << testa.testo.toStdString();

                OpzioniCheck oc;
                oc.saldi = opzioniSaldiInizialiCorrenti();
                oc.cliente = c.cliente;
                oc.dataDa = 2;
                oc.dataA = giorno;
                oc.netto = netto;
                oc.vediChiusi = true;
                ASSERT_TRUE(PreparaMovimentiCliente(oc.movimenti()).ok());
                const EsitoControllo ck = ControllaPersCliente(oc);
                ASSERT_TRUE(ck.esito.ok) << ck.esito.testo().toStdString();
                ASSERT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM WWkPersCli WHERE WkMandato = ?"), m), 1)
                    << "the closed mandate is not in the check";
                saldi["check"] = numero(QStringLiteral("SELECT WkSaldo FROM WWkPersCli WHERE WkMandato = ?"), m);
                saldi["check total"] = numero(QStringLiteral("SELECT WkSaldo FROM WWkPersCli WHERE WkMandato = '   z'"));
                tassi["check"] = numero(QStringLiteral("SELECT WkTirx FROM WWkPersCli WHERE WkMandato = ?"), m);

                OpzioniCheck tutti = oc;
                tutti.cliente = 0;
                tutti.analisiTutti = true;
                {
                    AnalisiTuttiClienti a(tutti);
                    ASSERT_TRUE(a.avvia().ok);
                    while (a.inCorso())
                        ASSERT_TRUE(a.prossimo().esito.ok);
                    ASSERT_TRUE(a.concludi().ok);
                }
                saldi["check of every client"] =
                    numero(QStringLiteral("SELECT CliSaldo FROM CliCkPersCli WHERE CliCodice = ?"), {c.cliente});

                OpzioniPortafoglioPers op;
                op.saldi = opzioniSaldiInizialiCorrenti();
                op.cliente = c.cliente;
                op.dataDa = 2;
                op.dataA = giorno;
                op.netto = netto;
                const EsitoPortafoglioPers pp = CalcolaPortafoglioPers(op);
                ASSERT_TRUE(pp.esito.ok) << pp.esito.testo().toStdString();
                saldi["limits window"] =
                    numero(QStringLiteral("SELECT SUM(WkSaldo) FROM WkPersPortafoglio WHERE WkMandato = ?"), m);

                OpzioniValutazione ov = opzioniValutazioneCorrenti(0);
                ov.cliente = c.cliente;
                ov.dataA = giorno;
                ov.mandatiChiusi = true;
                const EsitoValutazione val = valutaCliente(2, giorno, ov);
                ASSERT_TRUE(val.ok) << val.errore.toStdString();
                int tenuti = 0;
                for (const MandatoValutato& mv : val.mandati)
                    if (mv.mandato.trimmed() == mandato && mv.tenuto) {
                        ++tenuti;
                        saldi["client valuation"] = mv.saldo;
                    }
                // The client's rate: his one mandate's.
                tassi["client valuation"] = val.tir;
                EXPECT_EQ(tenuti, 1) << "the closed mandate is not kept by the client valuation";

                for (auto it = saldi.cbegin(); it != saldi.cend(); ++it)
                    EXPECT_NEAR(it.value(), 0, 0.005) << it.key().toStdString();
                for (auto it = tassi.cbegin(); it != tassi.cend(); ++it) {
                    EXPECT_NEAR(it.value(), atteso, 0.05) << it.key().toStdString();
                    const std::string chiave =
                        std::to_string(netto) + " " + std::to_string(giorno) + " " + it.key().toStdString();
                    if (c.cliente == 7)
                        tassiPrimo[chiave] = it.value();
                    else
                        EXPECT_EQ(it.value(), tassiPrimo.at(chiave)) << chiave;
                }
            }
        }
    }
    // Over a period that starts after it closed, the fund with units left
    // has no flow at all: no rate in the situation, the check or the client
    // valuation.
    for (const bool netto : {true, false}) {
        SCOPED_TRACE(netto ? "after it closed, net view" : "after it closed, gross view");
        sessione().gsNettoLordo = netto ? QStringLiteral("N") : QStringLiteral("L");
        const int da = d(1, 7, 2026);
        const QVariantList m{QStringLiteral("100000008")};
        const EsitoSituazione e = situazione(8, da, dataA, true);
        ASSERT_TRUE(e.valutata);
        EXPECT_EQ(numero(QStringLiteral("SELECT FinRlordo FROM MovimentiFinti WHERE FinMandato = ?"), m), 0);
        EXPECT_EQ(e.riepilogo.totTir, 0);
        OpzioniCheck oc;
        oc.saldi = opzioniSaldiInizialiCorrenti();
        oc.cliente = 8;
        oc.dataDa = da;
        oc.dataA = dataA;
        oc.netto = netto;
        oc.vediChiusi = true;
        ASSERT_TRUE(PreparaMovimentiCliente(oc.movimenti()).ok());
        const EsitoControllo ck = ControllaPersCliente(oc);
        ASSERT_TRUE(ck.esito.ok) << ck.esito.testo().toStdString();
        EXPECT_EQ(numero(QStringLiteral("SELECT WkTirx FROM WWkPersCli WHERE WkMandato = ?"), m), 0);
        OpzioniValutazione ov = opzioniValutazioneCorrenti(0);
        ov.cliente = 8;
        ov.dataA = dataA;
        ov.mandatiChiusi = true;
        const EsitoValutazione val = valutaCliente(da, dataA, ov);
        ASSERT_TRUE(val.ok) << val.errore.toStdString();
        EXPECT_EQ(val.tir, 0);
    }
}

} // namespace
} // namespace vestra::test
