// The situation's related clients (team, matching, co-holders), the visit
// registration and the client's interventions, without a window.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/FinestreAperte.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/InterventiCliente.h"
#include "services/ui/ValutazioneClienteUi.h"
#include "situation/SquadreSituazione.h"
#include "situation/VisitaSituazione.h"
#include "SituazioneFixture.h"

using namespace vestra;
using vestra::test::d;

namespace {

// Fixture for the tests that need a database. Today is pinned to 31 December 2024 after the base
// set-up has run, so results that depend on the current day do not change with the day the tests
// are run.
class Relazioni : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        fissaOggi(QDate(2024, 12, 31));
    }
};

// The width is the sum of the columns and the single blanks between them: code 6, name 30, town
// 22, address 22, so 6+1+30+1+22+1+22 = 83. The code is right-aligned and the texts are
// left-aligned.
TEST(RigaSquadra, AlwaysEightyThreeCharactersInFixedColumns)
{
    struct Caso {
        int codice;
        bool trovato;
        QVariant nome, localita, indirizzo;
        QString attesa;
    };
    // Longer than the widest text column, so the name must be cut to 30 characters and the other
    // two to 22; without the cut the row would outgrow its 83.
    const QString lungo = QString(40, QLatin1Char('N'));
    const Caso casi[] = {
        {12, true, "ROSSI", "MILANO", "VIA ROMA 1",
         QStringLiteral("    12 ") + QStringLiteral("ROSSI").leftJustified(30) + QLatin1Char(' ')
             + QStringLiteral("MILANO").leftJustified(22) + QLatin1Char(' ') + QStringLiteral("VIA ROMA 1").leftJustified(22)},
        {7, true, lungo, lungo, lungo,
         QStringLiteral("     7 ") + lungo.left(30) + QLatin1Char(' ') + lungo.left(22) + QLatin1Char(' ') + lungo.left(22)},
        {123456, true, QVariant(), QVariant(), QVariant(), QString()},
        {99, false, QVariant(), QVariant(), QVariant(),
         QStringLiteral("    99 ") + QStringLiteral("*** CODICE INESISTENTE ***").leftJustified(30)
             + QString(1 + 22 + 1 + 22, QLatin1Char(' '))},
    };
    for (const Caso& c : casi) {
        const QString r = RigaElencoSquadra(c.codice, c.trovato, c.nome, c.localita, c.indirizzo);
        EXPECT_EQ(r.size(), kLarghezzaRigaSquadra) << r.toStdString();
        // An empty expected text means that just the width and the code are checked. The 123456
        // case uses it: null columns must still be padded out, and six digits fill the code column
        // with no leading blank.
        if (!c.attesa.isEmpty()) {
            EXPECT_EQ(r, c.attesa);
        }
        EXPECT_EQ(r.left(6).trimmed().toInt(), c.codice);
    }
}

TEST(RigaSquadra, TeamNumberAndPanelItems)
{
    // Zero stands for "no team": blank text and text that is not a number give the same result as
    // a written 0, while blanks around a number are ignored.
    EXPECT_EQ(NumeroSquadraCliente(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(NumeroSquadraCliente(QStringLiteral("0")), 0);
    EXPECT_EQ(NumeroSquadraCliente(QStringLiteral("   ")), 0);
    EXPECT_EQ(NumeroSquadraCliente(QStringLiteral("STUDIO BIANCHI")), 0);

    // The two functions are inverses. The item is the code right-aligned in six characters, then "
    // - ", then the name, and reading it back must return the same code and name.
    const QString v = VoceCointestatario(42, QStringLiteral("VERDI ANNA"));
    EXPECT_EQ(v, QStringLiteral("    42 - VERDI ANNA"));
    const VoceScelta s = LeggiVoceCointestatario(v);
    EXPECT_TRUE(s.valida);
    EXPECT_EQ(s.codice, 42);
    EXPECT_EQ(s.nome, QStringLiteral("VERDI ANNA"));
    // A separator alone does not make an item: what stands before it must be a number, so a
    // heading of the same shape is refused, as is an empty text.
    EXPECT_FALSE(LeggiVoceCointestatario(QStringLiteral("ELENCO - X")).valida);
    EXPECT_FALSE(LeggiVoceCointestatario(QString()).valida);
}

// Every stored row is listed in the stored order, a code missing from the
// clients included; only a team offers the whole-team button.
TEST_F(Relazioni, TeamAndMatchingLists)
{
    cliente({5, "BIANCHI LUCA", QVariant(), "VIA PO 3", "TORINO"});
    cliente({3, "NERI ADA", QVariant(), QVariant(), "ROMA"});
    // Client 777 has no row among the clients, and the order 5, 777, 3 follows no sorting by code,
    // so both a dropped member and a re-sorted list would show. The row of team 13 must stay out
    // of team 12.
    run("INSERT INTO Squadre (Squadra, Cliente) VALUES (12, 5), (12, 777), (12, 3), (13, 9)");
    run("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (4, 3)");

    const ElencoSquadra t = ElencoClientiSquadra(TipoElencoSquadra::Squadra, 12);
    EXPECT_EQ(t.titolo, QStringLiteral("ELENCO CLIENTI COMPONENTI IL GRUPPO N. 12"));
    EXPECT_TRUE(t.gruppo);
    EXPECT_EQ(t.codici, (std::vector<int>{5, 777, 3}));
    ASSERT_EQ(t.righe.size(), 3);
    EXPECT_EQ(t.righe[0], RigaElencoSquadra(5, true, "BIANCHI LUCA", "TORINO", "VIA PO 3"));
    // Skips the six characters of the code and the blank after it, so the comparison starts at the
    // name column.
    EXPECT_TRUE(t.righe[1].mid(7).startsWith(QStringLiteral("*** CODICE INESISTENTE ***")));

    // The same call serves the matching lists from another table: the number 4 is looked up in
    // AbbVisite, with its own title and with the group flag off.
    const ElencoSquadra a = ElencoClientiSquadra(TipoElencoSquadra::Abbinamento, 4);
    EXPECT_EQ(a.titolo, QStringLiteral("ELENCO CLIENTI ABBINATI PER LE VISITE: N. 4"));
    EXPECT_FALSE(a.gruppo);
    EXPECT_EQ(a.codici, (std::vector<int>{3}));
    // A team without rows gives an empty list and not an error.
    EXPECT_TRUE(ElencoClientiSquadra(TipoElencoSquadra::Squadra, 99).righe.isEmpty());
}

// The co-holders: every holder of a mandate held jointly, each once; a
// client who holds nothing jointly has none.
TEST_F(Relazioni, CoHoldersOfJointMandatesOnly)
{
    cliente({1, "ROSSI"});
    cliente({2, "VERDI"});
    cliente({3, "NERI"});
    // J1 and J2 have the same two holders in swapped order. Collecting holders mandate by mandate
    // without dropping repeats would list clients 1 and 2 twice. The client asked about is part of
    // the result.
    mandato("J1", "PAZI", {{1, 0}, {2, 1}});
    mandato("J2", "PAZI", {{2, 0}, {1, 2}});
    mandato("S3", "PAZI", {{3, 0}});
    EXPECT_EQ(VociCointestatari(1), (QStringList{VoceCointestatario(1, "ROSSI"), VoceCointestatario(2, "VERDI")}));
    EXPECT_TRUE(VociCointestatari(3).isEmpty());
}

TEST(Visita, DatesAndAbsolutePercentage)
{
    EXPECT_EQ(DataVisitaDaTesti(QStringLiteral(" 5"), QStringLiteral("03 "), QStringLiteral("2024")), d(5, 3));
    // A day that does not exist in the calendar gives 0, the same "no date" value as empty texts;
    // it is not moved on to March.
    EXPECT_EQ(DataVisitaDaTesti(QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2024")), 0);
    EXPECT_EQ(DataVisitaDaTesti(QString(), QString(), QString()), 0);
    EXPECT_EQ(DataDopoUltimaVisita(d(31, 12, 2023)), d(1, 1, 2024));
    EXPECT_EQ(DataDopoUltimaVisita(0), 0);
    // A day number as low as 10 is treated like a missing visit: the result is 0 and not 11.
    EXPECT_EQ(DataDopoUltimaVisita(10), 0);

    struct Caso {
        double valore, riferimento, base, trasfP;
        const char* percAss;
        int versTrasf;
        double attesa;
    };
    // With "I" the gain is taken over the reference: (110 - 100) / 100 = 10 %. For 300 that gives
    // 200 %, so the gain of 200 is divided by the base of 50 instead, giving 400 %. With "V" the
    // base is the divisor from the start: 10 / 50 = 20 %. When versTrasf is 1 the transfers in are
    // added to it: 10 / (40 + 10) = 20 %. The last case shows the rounding to two decimals.
    const Caso casi[] = {
        {110, 100, 50, 0, "I", 0, 10.0},        // over the reference
        {110, 0, 50, 0, "I", 0, 0.0},           // zero reference: 0
        {300, 100, 50, 0, "I", 0, 400.0},       // 200 % over the ceiling: over the base
        {110, 100, 50, 0, "V", 0, 20.0},
        {110, 100, 0, 0, "V", 0, 0.0},
        {110, 100, -100, 100, "V", 1, 0.0},     // base + transfers in is 0
        {110, 100, 40, 10, "V", 1, 20.0},
        {100.0 + 1.0 / 3, 100, 0, 0, "I", 0, 0.33},
    };
    for (const Caso& c : casi)
        EXPECT_DOUBLE_EQ(PercentualeAssolutaVisita({c.valore, c.riferimento, c.base, c.trasfP},
                                                   QString::fromLatin1(c.percAss), c.versTrasf),
                         c.attesa)
            << c.valore << " " << c.percAss << " " << c.versTrasf;
}

// Adds one client with one mandate: 100 units bought for 1000 and worth 12 each from 1 June, hence
// the balance of 1200 that the tests pass in.
class Visite : public Relazioni
{
public:
    void SetUp() override
    {
        Relazioni::SetUp();
        prodotto("PAZI", "EUR", 0, "AZI");
        indice("PAZI", d(1, 1), 10.0);
        indice("PAZI", d(1, 6), 12.0);
        cliente({1, "ROSSI MARIO"});
        mandato("M1", "PAZI", {{1, 0}});
        movimento("M1", "VER", d(10, 1), 1000, 100);
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        modificaImpostazioni().gasTipoEC[1] = QStringLiteral("TUTTE");
    }
    // Builds a request in which just the visit date and the balance vary. The balance date is that
    // of the second unit value, 1 June, and differs from the visit date, so a mix-up of the two
    // would show in the stored row.
    static VisitaDaRegistrare visita(int data, double saldo)
    {
        VisitaDaRegistrare v;
        v.cliente = 1;
        v.data = data;
        v.saldoClassi = saldo;
        v.dataA = d(30, 6);
        v.dataSaldo = d(1, 6);
        v.tipoElenco = QStringLiteral("TUTTO");
        v.valutazione = opzioniValutazioneCorrenti(kTipoECVisite);
        return v;
    }
    static int righeVisita() { return count("SELECT COUNT(*) FROM VisiteN WHERE VsCliente = 1"); }
    // Returned as a variant so that a test can tell a client never visited (null) from a stored
    // number.
    static QVariant ultimaVisita() { return db().scalar("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = 1"); }
};

// Registering a date writes the last visit and one row; the same date again
// overwrites that row with the new figures.
TEST_F(Visite, OneRowPerClientAndDateWithTheLastFigures)
{
    modificaImpostazioni().gyMandatiChiusi = 0;
    const EsitoVisita a = RegistraVisita(visita(d(20, 6), 1200));
    ASSERT_TRUE(a.esito.ok) << a.esito.testo().toStdString();
    EXPECT_TRUE(a.scritta);
    EXPECT_EQ(ultimaVisita().toInt(), d(20, 6));
    EXPECT_EQ(righeVisita(), 1);
    QSqlQuery q = db().query("SELECT VsData, VsSaldo, VsVersato, VsPercAss, VsPercTir, VsDataSaldo, VsTipoElenco"
                             " FROM VisiteN");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), d(20, 6));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1200);
    // The deposits are not in the request: 1000 comes from the mandate's movement. The two
    // percentages below are compared with the returned result, so the caller is told the same
    // figures that are stored.
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), a.percAss);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), a.tir);
    EXPECT_EQ(q.value(5).toInt(), d(1, 6));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("TUTTO"));
    // Ends the SELECT before the next registration writes; in SQLite a statement still being read
    // can keep a lock on the database.
    q.finish();

    // The units are still worth 1200, so a stored 1500 shows that the balance is taken from the
    // request and is not worked out again.
    ASSERT_TRUE(RegistraVisita(visita(d(20, 6), 1500)).esito.ok);
    EXPECT_EQ(righeVisita(), 1);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT VsSaldo FROM VisiteN").toDouble(), 1500);
    // The session's closed-mandates setting is not touched by the visit.
    EXPECT_EQ(impostazioni().gyMandatiChiusi, 0);
}

// A visit date of 0 is no error: the outcome is ok with nothing written. A caller that needs to
// know whether a visit was stored must look at scritta and not at the outcome alone.
TEST_F(Visite, InvalidDateWritesNothing)
{
    const EsitoVisita e = RegistraVisita(visita(0, 1200));
    EXPECT_TRUE(e.esito.ok);
    EXPECT_FALSE(e.scritta);
    EXPECT_EQ(righeVisita(), 0);
    EXPECT_TRUE(ultimaVisita().isNull());
}

// A visit row that cannot be written leaves the client's last visit as it
// was, and says so.
TEST_F(Visite, FailedVisitRowKeepsTheLastVisit)
{
    run("UPDATE Clienti SET CliUltimaVisita = ? WHERE CliCodice = 1", {d(1, 2)});
    // The trigger makes the insert into VisiteN fail while an update of Clienti would still
    // succeed. The two writes must therefore stand or fall together, or 1 February would be
    // replaced by 20 June.
    run("CREATE TRIGGER visite.NoVisite BEFORE INSERT ON VisiteN BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    const EsitoVisita e = RegistraVisita(visita(d(20, 6), 1200));
    EXPECT_FALSE(e.esito.ok);
    EXPECT_FALSE(e.scritta);
    EXPECT_FALSE(e.esito.messaggio.isEmpty());
    EXPECT_EQ(ultimaVisita().toInt(), d(1, 2));
    EXPECT_EQ(righeVisita(), 0);
}

// Active interventions only, by type code, a type assigned twice twice,
// each stored shape with the catalogue row it names;
// the list's height follows the rows shown, at most four.
TEST_F(Relazioni, InterventionsAndListHeight)
{
    run("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('B', 'TELEFONARE', 255),"
        " ('A', 'LETTERA', 65280), ('C', 'VISITA', 0)");
    // The row marked 'S' is the inactive one. B is stored before A, so the expected A, B, B also
    // checks the sorting, and the row of client 2 must not appear.
    run("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'B', ' '), (1, 'A', ' '), (1, 'C', 'S'),"
        " (1, 'B', ' '), (2, 'A', ' ')");
    const QVector<InterventoCliente> r = InterventiCliente(1);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].codice, QStringLiteral("A"));
    EXPECT_EQ(r[0].colore, 65280);
    EXPECT_EQ(r[1].codice, QStringLiteral("B"));
    EXPECT_EQ(r[2].codice, QStringLiteral("B"));
    EXPECT_EQ(r[1].descrizione, QStringLiteral("TELEFONARE"));
    EXPECT_TRUE(InterventiCliente(3).isEmpty());

    // A client's code in another shape than the catalogue's is listed with
    // the row it names: its exact twin first, else the row of its code.
    run("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('VIS', 'VISITA PIANA', 0),"
        " ('VIS ', 'VISITA SPAZIO', 0), ('TEL', 'TELEFONO', 0)");
    // 'VIS ' has an exact twin in the catalogue and takes it. 'vis' and ' TEL' have none and fall
    // back to VIS and TEL, listed in the catalogue's spelling. 'NON' matches no catalogue row and
    // is left out.
    run("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (4, 'VIS ', ' '), (4, 'vis', ' '), (4, ' TEL', ' '),"
        " (4, 'NON', ' ')");
    // The brackets make a trailing blank visible, the sole difference between two of the codes.
    QStringList elencati;
    for (const InterventoCliente& i : InterventiCliente(4))
        elencati << QLatin1Char('[') + i.codice + QStringLiteral("]=") + i.descrizione;
    EXPECT_EQ(elencati, (QStringList{"[TEL]=TELEFONO", "[VIS]=VISITA PIANA", "[VIS ]=VISITA SPAZIO"}));

    // Each row takes its height plus 10: three rows are 3 x 265 = 795, and seven are held at 4 x
    // 265 = 1060. A single row gets 20 extra instead of 10, and no rows give height 0.
    const struct { int n, attesa; } altezze[] = {{0, 0}, {1, 255 + 20}, {3, 3 * 265}, {4, 4 * 265}, {7, 4 * 265}};
    for (const auto& a : altezze)
        EXPECT_EQ(AltezzaInterventi(a.n, 255), a.attesa) << a.n;
}

// A name counts as open while at least one holder of it lives. A plain flag would be cleared when
// the inner holder is destroyed, although the outer one still stands.
TEST(FinestreAperte, NestedHoldersOfOneName)
{
    EXPECT_FALSE(finestraAperta(QStringLiteral("EleMFee")));
    {
        FinestraAperta a(QStringLiteral("EleMFee"));
        {
            FinestraAperta b(QStringLiteral("EleMFee"));
            EXPECT_TRUE(finestraAperta(QStringLiteral("EleMFee")));
        }
        EXPECT_TRUE(finestraAperta(QStringLiteral("EleMFee")));
        EXPECT_FALSE(finestraAperta(QStringLiteral("Altro")));
    }
    EXPECT_FALSE(finestraAperta(QStringLiteral("EleMFee")));
}

} // namespace
