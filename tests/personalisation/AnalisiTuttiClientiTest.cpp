// The run of the check over every personalised client: every client in code
// order gets its check, the progress line, the stop between two clients and
// a client whose copy fails not stopping the others.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "personalisation/AnalisiTuttiClienti.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "platform/db/Transaction.h"
#include "services/ui/SaldiInizialiUi.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

const QList<int> kClienti = {15, 11, 13, 12, 14};

class AnalisiTutti : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        base.saldi = opzioniSaldiInizialiCorrenti();
        run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V')");
        prodotto("PA1");
        indice("PA1", test::d(1, 1, 2020), 10);
        for (int c : kClienti) {
            cliente({c, QStringLiteral("CLIENTE %1").arg(c)});
            const QString m = QStringLiteral("M%1").arg(c);
            mandato(m, "PA1", {{c, 0}});
            movimento(m, "VER", test::d(1, 2, 2024), 1000, 100);
            run("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax) VALUES (?, ?, -5, 5)",
                {c, m});
        }
        // A client without limits is not part of the run.
        cliente({99, QStringLiteral("SENZA LIMITI")});
        base.dataDa = 2;
        base.dataA = test::d(31, 12, 2024);
    }

    static QStringList controllati()
    {
        QStringList out;
        QSqlQuery q = db().query("SELECT CliCodice, CliCheck FROM CliCkPersCli ORDER BY CliCodice");
        while (q.next())
            out << q.value(0).toString() + q.value(1).toString();
        return out;
    }

    // The outcomes as another program sees them in the work file: only what
    // was really written out, not what the run still holds in its
    // transaction.
    QStringList controllatiSuDisco() const
    {
        QStringList out;
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("altro_programma"));
            d.setDatabaseName(dir.filePath("WorkDV.mdb"));
            EXPECT_TRUE(d.open());
            QSqlQuery q(d);
            EXPECT_TRUE(q.exec("SELECT CliCodice, CliCheck FROM CliCkPersCli ORDER BY CliCodice"));
            while (q.next())
                out << q.value(0).toString() + q.value(1).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("altro_programma"));
        return out;
    }

    OpzioniCheck base;
};

TEST_F(AnalisiTutti, ProgressLine)
{
    EXPECT_EQ(TestoProgressoAnalisi(12, 1043), QStringLiteral("12)  cliente: 1043"));
    EXPECT_EQ(TestoProgressoAnalisi(1, 7), QStringLiteral("1)  cliente: 7"));
}

TEST_F(AnalisiTutti, EveryClientIsCheckedInCodeOrder)
{
    AnalisiTuttiClienti a(base);
    ASSERT_TRUE(a.avvia().ok);
    EXPECT_EQ(a.totali(), 5);
    QList<int> ordine;
    QList<int> numeri;
    while (a.inCorso()) {
        const PassoAnalisi p = a.prossimo();
        EXPECT_TRUE(p.esito.ok) << p.esito.testo().toStdString();
        ordine << p.cliente;
        numeri << p.numero;
    }
    EXPECT_EQ(ordine, (QList<int>{11, 12, 13, 14, 15}));
    EXPECT_EQ(numeri, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(controllati(), (QStringList{"11C", "12C", "13C", "14C", "15C"}));
}

// The stop asked while a client is in hand lets that client finish and no
// other start; the clients done keep their outcome.
TEST_F(AnalisiTutti, StopEndsAfterTheCurrentClient)
{
    struct Caso {
        int fermaDopo;        // the stop arrives during this client's check (1-based)
        QStringList atteso;
    };
    const Caso casi[] = {
        {1, {"11C", "12 ", "13 ", "14 ", "15 "}},
        {3, {"11C", "12C", "13C", "14 ", "15 "}},
        {5, {"11C", "12C", "13C", "14C", "15C"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.fermaDopo);
        AnalisiTuttiClienti* corrente = nullptr;
        int visti = 0;
        AnalisiTuttiClienti::Motore m = AnalisiTuttiClienti::motorePredefinito();
        m.controllaCliente = [&](const OpzioniCheck& o) {
            if (++visti == c.fermaDopo)
                corrente->interrompi();
            return ControllaPersCliente(o);
        };
        AnalisiTuttiClienti a(base, m);
        corrente = &a;
        ASSERT_TRUE(a.avvia().ok);
        while (a.inCorso())
            a.prossimo();
        EXPECT_EQ(a.eseguiti(), c.fermaDopo);
        EXPECT_TRUE(a.interrotta());
        EXPECT_EQ(controllati(), c.atteso);
        EXPECT_EQ(controllatiSuDisco(), c.atteso);
    }
}

// The clients' writes are gathered over several clients: they are on disk
// once the run is over, a client failing half-way takes back only its own
// writes, and a run dropped half-way (the window closed) keeps the clients
// it checked.
TEST_F(AnalisiTutti, CheckedClientsReachTheDiskAndAFailureTakesBackOnlyItsOwn)
{
    AnalisiTuttiClienti::Motore m = AnalisiTuttiClienti::motorePredefinito();
    m.controllaCliente = [](const OpzioniCheck& o) {
        if (o.cliente != 13)
            return ControllaPersCliente(o);
        Transaction t;
        EXPECT_TRUE(db().exec("UPDATE CliCkPersCli SET CliCheck = 'X' WHERE CliCodice = 13"));
        EsitoControllo e;
        e.esito = Esito::fallito(QStringLiteral("ERRORE NEL CONTROLLO DEL CLIENTE 13"));
        return e;   // not committed: the guard takes the write back
    };
    {
        AnalisiTuttiClienti a(base, m);
        ASSERT_TRUE(a.avvia().ok);
        QStringList falliti;
        while (a.inCorso()) {
            const PassoAnalisi p = a.prossimo();
            if (!p.esito.ok)
                falliti << p.esito.messaggio;
        }
        EXPECT_EQ(falliti, (QStringList{"ERRORE NEL CONTROLLO DEL CLIENTE 13"}));
        EXPECT_EQ(db().transactionDepth(), 0);
        EXPECT_EQ(controllatiSuDisco(), (QStringList{"11C", "12C", "13 ", "14C", "15C"}));
        EXPECT_TRUE(a.concludi().ok);   // nothing left to write
    }

    {
        AnalisiTuttiClienti a(base);
        ASSERT_TRUE(a.avvia().ok);
        a.prossimo();
        a.prossimo();
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(controllatiSuDisco(), (QStringList{"11C", "12C", "13 ", "14 ", "15 "}));
}

// The clients' copies go to the check in memory; what the run leaves in the
// work table and the result rows, once written out, is what copying every
// client into the table would have left: the full copy of the last client
// copied (a client whose copy failed leaves the one before), and that last
// client's rows.
TEST_F(AnalisiTutti, TheWorkTablesLeftAreTheLastClientsInFull)
{
    auto copia = [] {
        QStringList out;
        QSqlQuery q = db().query("SELECT MovCodice, MovMandato, MovData, MovImporto, MovTipo FROM MovCkPersCli"
                                 " ORDER BY rowid");
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(),
                                                     q.value(2).toString(), q.value(3).toString(),
                                                     q.value(4).toString());
        return out;
    };
    auto risultati = [] {
        QStringList out;
        QSqlQuery q = db().query("SELECT WkMandato, WkSaldo, WkColore FROM WWkPersCli ORDER BY rowid");
        while (q.next())
            out << q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString();
        return out;
    };
    // An opening row in every client's copy, next to the period's movement.
    for (int c : kClienti)
        movimento(QStringLiteral("M%1").arg(c), "VER", test::d(1, 1, 2023), 500, 50);
    base.dataDa = test::d(1, 6, 2023);
    base.analisiTutti = true;

    struct Caso {
        const char* nome;
        int fermaDopo;        // clients done before the stop (0: all)
        int copiaFallita;     // the client whose copy fails (0: none)
        int ultimoCopiato;    // whose copy the table holds afterwards
    };
    const Caso casi[] = {
        {"tutti", 0, 0, 15},
        {"fermata", 2, 0, 12},
        {"ultima copia fallita", 0, 15, 14},
    };
    sessione().glCliCodice = 3;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        AnalisiTuttiClienti::Motore m = AnalisiTuttiClienti::motorePredefinito();
        m.preparaMovimenti = [&c](const OpzioniMovimentiCheck& o) {
            if (o.cliente != c.copiaFallita)
                return PreparaMovimentiCliente(o);
            EsitoPreparazioneCheck e;
            e.eseguita = true;
            e.esito.errore = EsitoSaldiIniziali::Errore::Copia;
            e.esito.messaggio = QStringLiteral("ERRORE DI COPIA");
            return e;
        };
        {
            AnalisiTuttiClienti a(base, m);
            ASSERT_TRUE(a.avvia().ok);
            while (a.inCorso() && (c.fermaDopo == 0 || a.eseguiti() < c.fermaDopo))
                a.prossimo();
        }
        EXPECT_EQ(db().transactionDepth(), 0);
        EXPECT_EQ(sessione().glCliCodice, 3);   // the run leaves the window's client alone
        const QStringList lasciata = copia();
        const QStringList righe = risultati();

        OpzioniCheck o = base;
        o.cliente = c.ultimoCopiato;
        const EsitoPreparazioneCheck attesa = PreparaMovimentiCliente(o.movimenti());
        ASSERT_TRUE(attesa.ok());
        EXPECT_EQ(lasciata, copia());
        EXPECT_EQ(lasciata.size(), 2);
        if (c.copiaFallita == 0) {
            ASSERT_TRUE(ControllaPersCliente(o).esito.ok);
            EXPECT_EQ(righe, risultati());
            EXPECT_FALSE(righe.isEmpty());
        }
    }
}

// The run keeps its undo copies in memory while a batch is open; the
// connection's own temporary-storage setting is back once it is written,
// whatever it was, and a stopped or dropped run leaves it as well.
TEST_F(AnalisiTutti, TheConnectionsTemporaryStorageIsLeftAsItWas)
{
    auto tempStore = [] { return db().scalar(QStringLiteral("PRAGMA temp_store")).toInt(); };
    for (int prima : {0, 1, 2}) {
        SCOPED_TRACE(prima);
        ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA temp_store = %1").arg(prima)));
        {
            AnalisiTuttiClienti a(base);
            ASSERT_TRUE(a.avvia().ok);
            a.prossimo();
            EXPECT_EQ(db().transactionDepth(), 1);   // the batch is still open
        }
        EXPECT_EQ(db().transactionDepth(), 0);
        EXPECT_EQ(tempStore(), prima);
        AnalisiTuttiClienti b(base);
        ASSERT_TRUE(b.avvia().ok);
        while (b.inCorso())
            EXPECT_TRUE(b.prossimo().esito.ok);
        EXPECT_EQ(tempStore(), prima);
        EXPECT_EQ(controllatiSuDisco(), (QStringList{"11C", "12C", "13C", "14C", "15C"}));
    }
}

TEST_F(AnalisiTutti, FailuresAreReportedPerClientOrStopTheStart)
{
    // A client whose copy fails is reported and the run goes on.
    AnalisiTuttiClienti::Motore m = AnalisiTuttiClienti::motorePredefinito();
    m.preparaMovimenti = [](const OpzioniMovimentiCheck& o) {
        if (o.cliente == 13) {
            EsitoPreparazioneCheck e;
            e.esito.errore = EsitoSaldiIniziali::Errore::Copia;
            e.esito.messaggio = QStringLiteral("ERRORE DI COPIA");
            return e;
        }
        return PreparaMovimentiCliente(o);
    };
    AnalisiTuttiClienti a(base, m);
    ASSERT_TRUE(a.avvia().ok);
    QStringList falliti;
    while (a.inCorso()) {
        const PassoAnalisi p = a.prossimo();
        if (!p.esito.ok)
            falliti << QString::number(p.cliente) + ": " + p.esito.messaggio;
    }
    EXPECT_EQ(falliti, (QStringList{"13: ERRORE DI COPIA"}));
    EXPECT_EQ(controllati(), (QStringList{"11C", "12C", "13 ", "14C", "15C"}));

    // A rebuild that fails starts nothing.
    m = AnalisiTuttiClienti::motorePredefinito();
    m.ricreaElenco = [] { return Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA CliCkPersCli")); };
    AnalisiTuttiClienti b(base, m);
    EXPECT_FALSE(b.avvia().ok);
    EXPECT_FALSE(b.inCorso());
    EXPECT_EQ(b.prossimo().cliente, 0);

    // No personalised client: nothing to run.
    run("DELETE FROM PersPortafoglio");
    AnalisiTuttiClienti c(base);
    ASSERT_TRUE(c.avvia().ok);
    EXPECT_EQ(c.totali(), 0);
    EXPECT_FALSE(c.inCorso());
}

} // namespace
