// The appointment list build: rows of the three kinds, closed rows, pairs,
// orders, filters and the month strip.
#include <gtest/gtest.h>

#include "FixtureAgenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/ElencoAppuntamenti.h"

using namespace vestra;

namespace {

struct ElencoAppuntamentiTest : test::FixtureAgenda {
    void SetUp() override
    {
        test::FixtureAgenda::SetUp();
        for (const auto& [codice, descrizione, tipo] :
             {std::tuple{"A", "APERTO", " "}, std::tuple{"C", "CHIUSO", "C"}, std::tuple{"#", "NASCOSTO", " "}})
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Tipo) VALUES (?, ?, ?)"),
                                  {codice, descrizione, tipo}));
        azione(QStringLiteral("VIS"), QStringLiteral("VISITA"), 255);
    }
    static void cliente(int codice, const QString& nome, const QString& piano = QString(), int abbinamento = 0,
                        const QString& localita = QStringLiteral("ROMA"), const QString& provincia = QStringLiteral("RM"))
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliVisite, CliAbbinamento,"
                                             " CliLocalita, CliProvincia, CliTelefono) VALUES (?, ?, ?, ?, ?, ?, NULL)"),
                              {codice, nome, piano, abbinamento, localita, provincia}))
            << db().lastError().toStdString();
    }
    static void coppia(int gruppo, int cliente)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO AbbVisite VALUES (?, ?)"), {gruppo, cliente}));
    }
    static OpzioniElencoAppuntamenti marzo2024()
    {
        OpzioniElencoAppuntamenti o;
        o.inizio = giorno(1, 3, 2024);
        o.fine = giorno(31, 3, 2024);
        o.anniMesi[2] = 2024;
        o.quali = {1, 1, 1, 0};
        return o;
    }
    // "origin|client|date|code|description|state|closed" per row, in build order.
    static QStringList righe(bool chiusi = true)
    {
        QStringList r;
        for (const RigaElencoAppuntamento& x : LeggiElencoAppuntamenti(0, 1, chiusi))
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(x.Origine)
                     .arg(x.Codice)
                     .arg(dateFromDayNumber(x.Data).toString(QStringLiteral("dd/MM/yyyy")))
                     .arg(x.CauCod, x.CauDescr, x.Stato, x.Chiuso);
        return r;
    }
};

TEST_F(ElencoAppuntamentiTest, BuildsPeriodicAppointmentAndPairedRows)
{
    const QString marzo = QStringLiteral("  S         ");
    cliente(1, QStringLiteral("ROSSI"), marzo, 10);
    cliente(2, QStringLiteral("BIANCHI"), marzo);
    cliente(3, QStringLiteral("VERDI"), QString(), 10);
    cliente(4, QStringLiteral("NERI"), QString(), 10);
    cliente(5, QStringLiteral("GIALLI"), QString(), 20);
    coppia(10, 1);
    coppia(20, 1);
    coppia(20, 2);
    // Client 1: a template of a known action, one of an unknown action
    // already dealt with in 2024, a deleted one; a template of April.
    appuntamento(1, GiornoModello(3), QStringLiteral("VIS"));
    appuntamento(1, GiornoModello(3), QStringLiteral("ZZ"), QStringLiteral("N"), 24);
    appuntamento(1, GiornoModello(3), QStringLiteral("OLD"), QStringLiteral("S"));
    appuntamento(1, GiornoModello(4), QStringLiteral("VIS"));
    // Appointments: open, at 23:50 of the end day, closed, deleted, outside.
    appuntamento(4, giorno(10, 3, 2024, 15, 30), QStringLiteral("VIS"));
    appuntamento(2, giorno(31, 3, 2024, 23, 50), QStringLiteral(""));
    appuntamento(1, giorno(5, 3, 2024, 9), QStringLiteral("VIS"), QStringLiteral("N"), 0, QStringLiteral("C"));
    appuntamento(1, giorno(6, 3, 2024, 9), QStringLiteral("VIS"), QStringLiteral("S"));
    appuntamento(2, giorno(1, 4, 2024), QStringLiteral("VIS"));
    // A state not in tabStatiApp is never listed.
    appuntamento(3, giorno(7, 3, 2024, 9), QStringLiteral("VIS"), QStringLiteral("N"), 0, QStringLiteral("X"));

    const EsitoElencoAppuntamenti e = CostruisciElencoAppuntamenti(marzo2024());
    EXPECT_EQ(e.righe, 7);
    EXPECT_EQ(righe(), (QStringList{
                           " |1|01/03/2024|VIS|VISITA| | ",
                           " |1|01/03/2024|ZZ|*******|C|C",
                           " |2|01/03/2024| | | | ",
                           "S|4|10/03/2024|VIS|nota|A| ",
                           "S|2|31/03/2024| |nota|A| ",
                           "A|3|01/03/2024| | | | ",
                           "A|5|01/03/2024| | | | ",
                       }));
    const auto lette = LeggiElencoAppuntamenti(0, 1, true);
    EXPECT_EQ(lette.at(0).Colore, QStringLiteral("255"));
    EXPECT_EQ(lette.at(1).Colore, QStringLiteral(" "));
    EXPECT_EQ(lette.at(0).Telefono, QStringLiteral(" "));
    EXPECT_EQ(lette.at(0).DataOra, GiornoModello(3));
    // The stored time is kept beside the listed day.
    EXPECT_DOUBLE_EQ(lette.at(3).Data, giorno(10, 3, 2024));
    EXPECT_NEAR(lette.at(3).DataOra, giorno(10, 3, 2024, 15, 30), 1e-9);
    // Without box 3 the grid hides the rows marked closed.
    EXPECT_EQ(righe(false).size(), 6);

    // Box 3 reads the closed appointment; the time switch keeps the time.
    OpzioniElencoAppuntamenti o = marzo2024();
    o.quali = {0, 0, 1, 1};
    o.orario = true;
    CostruisciElencoAppuntamenti(o);
    EXPECT_EQ(righe(), (QStringList{"S|1|05/03/2024|VIS|nota|C|C", "S|4|10/03/2024|VIS|nota|A| ",
                                    "S|2|31/03/2024| |nota|A| "}));
    EXPECT_NEAR(LeggiElencoAppuntamenti(0, 1, true).at(1).Data, giorno(10, 3, 2024, 15, 30), 1e-9);

    // One client: only its rows, and the pairs of its periodic rows.
    o = marzo2024();
    o.clienteApertura = o.cliente = 2;
    CostruisciElencoAppuntamenti(o);
    EXPECT_EQ(righe(), (QStringList{" |2|01/03/2024| | | | ", "S|2|31/03/2024| |nota|A| ", "A|5|01/03/2024| | | | "}));

    // No kind ticked: an empty list; no month picked: no periodic rows.
    o = marzo2024();
    o.quali = {0, 0, 0, 0};
    EXPECT_EQ(CostruisciElencoAppuntamenti(o).righe, 0);
    EXPECT_EQ(righe(), QStringList());
    o = marzo2024();
    o.anniMesi = {};
    EXPECT_EQ(CostruisciElencoAppuntamenti(o).righe, 2);
}

// A periodic visit names its intervention as the code rule reads it: the
// catalogue row stored in the template's own shape, beside its twin, else
// the plain shape (blanks and case aside); a code the catalogue lacks shows
// the unknown mark.
TEST_F(ElencoAppuntamentiTest, APeriodicVisitShowsTheDescriptionOfTheRowItNames)
{
    azione(QStringLiteral("VIS "), QStringLiteral("VISITA SPAZIO"), 7);
    azione(QStringLiteral(" TEL"), QStringLiteral("TELEFONATA PRIMA"), 9);
    cliente(1, QStringLiteral("ROSSI"), QStringLiteral("  S         "));
    for (const char* codice : {"VIS ", "VIS", "vis", "TEL", "NON"})
        appuntamento(1, GiornoModello(3), QString::fromLatin1(codice));
    CostruisciElencoAppuntamenti(marzo2024());
    QStringList attese{" |1|01/03/2024|VIS |VISITA SPAZIO| | ", " |1|01/03/2024|VIS|VISITA| | ",
                       " |1|01/03/2024|vis|VISITA| | ", " |1|01/03/2024|TEL|TELEFONATA PRIMA| | ",
                       " |1|01/03/2024|NON|*******| | "};
    QStringList lette = righe();
    attese.sort();
    lette.sort();
    EXPECT_EQ(lette, attese);
    QStringList colori;
    for (const RigaElencoAppuntamento& x : LeggiElencoAppuntamenti(0, 1, true))
        colori << QLatin1Char('[') + x.CauCod + QStringLiteral("]=") + x.Colore;
    colori.sort();
    EXPECT_EQ(colori, (QStringList{"[NON]= ", "[TEL]=9", "[VIS ]=7", "[VIS]=255", "[vis]=255"}));
}

TEST_F(ElencoAppuntamentiTest, PeriodicRowTakesTheYearOfItsStripLabel)
{
    // 15/11/2024, "LUG 24" picked: July of 2024, not closed.
    const QDate oggi(2024, 11, 15);
    const QStringList d = DidascalieMesi(oggi);
    std::array<bool, 12> sel{};
    ClickMese(sel, 2, false);
    ASSERT_EQ(d.at(1), QStringLiteral("LUG 24"));
    cliente(7, QStringLiteral("LUGLI"), QStringLiteral("      S     "));
    appuntamento(7, GiornoModello(7), QStringLiteral("VIS"));
    OpzioniElencoAppuntamenti o;
    const auto periodo = PeriodoMesi(sel, d);
    ASSERT_TRUE(periodo);
    o.inizio = dayNumber(periodo->first);
    o.fine = dayNumber(periodo->second);
    o.anniMesi = AnniMesiSelezionati(sel, d, PrimoMeseStriscia(oggi));
    o.quali = {1, 1, 1, 0};
    CostruisciElencoAppuntamenti(o);
    const auto r = LeggiElencoAppuntamenti(0, 1, true);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0).Data, 45474);
    EXPECT_EQ(r.at(0).Stato, QStringLiteral(" "));
}

TEST_F(ElencoAppuntamentiTest, QuotesAndWildcardsAreJustText)
{
    cliente(1, QStringLiteral("O\"BRIEN"), QString(), 0, QStringLiteral("D'ANGELO"));
    cliente(2, QStringLiteral("CENTO"), QString(), 0, QStringLiteral("50% SUD"));
    cliente(3, QStringLiteral("MILLE"), QString(), 0, QStringLiteral("500"));
    for (int c = 1; c <= 3; ++c)
        appuntamento(c, giorno(4, 3, 2024, 10), QStringLiteral("VIS"));
    db().exec(QStringLiteral("UPDATE Appuntamenti SET ApNote = 'a;b\"c' WHERE ApCliente = 1"));
    OpzioniElencoAppuntamenti o = marzo2024();
    o.localita = QStringLiteral("D'ANGELO");
    ASSERT_EQ(CostruisciElencoAppuntamenti(o).righe, 1);
    const auto r = LeggiElencoAppuntamenti(0, 1, false);
    EXPECT_EQ(r.at(0).Ragsoc, QStringLiteral("O\"BRIEN"));
    EXPECT_EQ(r.at(0).CauDescr, QStringLiteral("a;b\"c"));
    o.localita = QStringLiteral("50%");
    CostruisciElencoAppuntamenti(o);
    EXPECT_EQ(righe(), QStringList{"S|2|04/03/2024|VIS|nota|A| "});
    o.localita.clear();
    o.provincia = QStringLiteral("r");
    EXPECT_EQ(CostruisciElencoAppuntamenti(o).righe, 3);
    o.provincia = QStringLiteral("MI");
    EXPECT_EQ(CostruisciElencoAppuntamenti(o).righe, 0);
}

// The province filter: the start of the client's province; a province
// picked or typed whole is the row it names, its twin stored in another
// shape left out, a longer code that begins with it still taken.
TEST_F(ElencoAppuntamentiTest, AProvinceNamedListsItsOwnClientsNotItsTwins)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabProvincie (Codice, Descrizione) VALUES ('QQ', 'QU PIANA'),"
                                         " ('QQ ', 'QU SPAZIO'), (' WW', 'VU PRIMA')")));
    const std::pair<int, const char*> clienti[] = {{1, "QQ"}, {2, "QQ "}, {3, " WW"}, {4, "QQX"}, {5, "WW"}, {6, "qq"}};
    for (const auto& [codice, provincia] : clienti) {
        cliente(codice, QStringLiteral("CLIENTE %1").arg(codice), QString(), 0, QStringLiteral("ROMA"),
                QString::fromLatin1(provincia));
        appuntamento(codice, giorno(4, 3, 2024, 10), QStringLiteral("VIS"));
    }
    const struct {
        const char* provincia;
        QList<int> clienti;
    } casi[] = {
        {"QQ ", {2, 4}},        // the twin picked, by its key
        {"QQ", {1, 4, 6}},      // the plain row, in each shape that names it
        {" WW", {3, 5}},        // stored alone with a blank before it
        {"WW", {3, 5}},
        {"Q", {1, 2, 4, 6}},    // no row: the start of the code
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(std::string("[") + k.provincia + "]");
        OpzioniElencoAppuntamenti o = marzo2024();
        o.provincia = QString::fromLatin1(k.provincia);
        CostruisciElencoAppuntamenti(o);
        QList<int> trovati;
        for (const RigaElencoAppuntamento& x : LeggiElencoAppuntamenti(0, 1, true))
            trovati << x.Codice;
        std::sort(trovati.begin(), trovati.end());
        EXPECT_EQ(trovati, k.clienti);
    }
}

TEST_F(ElencoAppuntamentiTest, OrdersByTheClickedColumn)
{
    EXPECT_EQ(OrdineElencoAppuntamenti(7, 1), QStringLiteral("ORDER BY PaLocalita ASC, PaAbbinamento, PaData, PaRagsoc"));
    EXPECT_EQ(OrdineElencoAppuntamenti(7, 2), QStringLiteral("ORDER BY PaLocalita DESC, PaAbbinamento, PaData, PaRagsoc"));
    EXPECT_EQ(OrdineElencoAppuntamenti(0, 1), QStringLiteral("ORDER BY PaPrg ASC"));
    EXPECT_EQ(OrdineElencoAppuntamenti(16, 1),
              QStringLiteral("ORDER BY PaStato ASC, PaAbbinamento, PaData, PaOrigine, PaRagsoc"));
    EXPECT_EQ(ColonnaOrdineValida(18), 0);
    EXPECT_EQ(ColonnaOrdineValida(17), 17);

    cliente(1, QStringLiteral("ROSSI"));
    cliente(2, QStringLiteral("bianchi"));
    cliente(3, QStringLiteral("rossi"));
    cliente(4, QStringLiteral("Verdi"));
    for (int c = 1; c <= 4; ++c)
        appuntamento(c, giorno(10 - c, 3, 2024, 10), QStringLiteral("VIS"));
    CostruisciElencoAppuntamenti(marzo2024());
    QStringList nomi;
    for (const auto& r : LeggiElencoAppuntamenti(PaRagsoc, 1, false))
        nomi << r.Ragsoc;
    // Case does not split the names; the day breaks the tie.
    EXPECT_EQ(nomi, (QStringList{"bianchi", "rossi", "ROSSI", "Verdi"}));
    nomi.clear();
    for (const auto& r : LeggiElencoAppuntamenti(PaRagsoc, 2, false))
        nomi << r.Ragsoc;
    EXPECT_EQ(nomi, (QStringList{"Verdi", "rossi", "ROSSI", "bianchi"}));
}

TEST(StrisciaMesi, CaptionsClicksAndPeriods)
{
    EXPECT_EQ(DidascalieMesi(QDate(2024, 3, 15)),
              (QStringList{"OTT 23", "NOV 23", "DIC 23", "GEN 24", "FEB 24", "MAR 24", "APR 24", "MAG 24", "GIU 24",
                           "LUG 24", "AGO 24", "SET 24"}));
    const QStringList nov = DidascalieMesi(QDate(2024, 11, 15));
    EXPECT_EQ(nov, (QStringList{"GIU 24", "LUG 24", "AGO 24", "SET 24", "OTT 24", "NOV 24", "DIC 24", "GEN 25",
                                "FEB 25", "MAR 25", "APR 25", "MAG 25"}));

    // Ctrl from "NOV 24" to "FEB 25".
    std::array<bool, 12> sel{};
    ClickMese(sel, 6, false);
    ClickMese(sel, 9, true);
    auto p = PeriodoMesi(sel, nov);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->first, QDate(2024, 11, 1));
    EXPECT_EQ(p->second, QDate(2025, 2, 28));
    auto anni = AnniMesiSelezionati(sel, nov, PrimoMeseStriscia(QDate(2024, 11, 15)));
    EXPECT_EQ(anni, (std::array<int, 12>{2025, 2025, 0, 0, 0, 0, 0, 0, 0, 0, 2024, 2024}));
    // A Ctrl click inside the run is filled back; on its end it shrinks it.
    ClickMese(sel, 7, true);
    EXPECT_TRUE(sel[6]);
    ClickMese(sel, 9, true);
    EXPECT_EQ(PeriodoMesi(sel, nov)->second, QDate(2025, 1, 31));
    // A plain click keeps one month; a click on the only one empties the strip.
    ClickMese(sel, 10, false);
    EXPECT_EQ(std::count(sel.begin(), sel.end(), true), 1);
    ClickMese(sel, 10, false);
    EXPECT_FALSE(PeriodoMesi(sel, nov));
    // Twelve months from July: the end is 30/06 of the next year.
    const QStringList gen = DidascalieMesi(QDate(2024, 12, 1));   // first label JUL 24
    ClickMese(sel, 1, false);
    ClickMese(sel, 12, true);
    EXPECT_EQ(PeriodoMesi(sel, gen)->second, QDate(2025, 6, 30));

    // The agenda's day: today in the period, else the middle, halves to even.
    EXPECT_EQ(GiornoAgenda(45363, 45363, 45364), 45363);
    EXPECT_EQ(GiornoAgenda(45000, 45363, 45364), 45364);
    EXPECT_EQ(GiornoAgenda(45000, 45361, 45362), 45362);
    EXPECT_EQ(GiornoAgenda(45000, 45360, 45370), 45365);
}

} // namespace
