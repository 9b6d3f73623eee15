// The situation grid: column layouts, the mandate list and its export rows,
// category slots, joint-holder marks and the pie slices.
#include <gtest/gtest.h>

#include <QTableView>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "situation/Cointestazioni.h"
#include "situation/GrigliaSituazione.h"
#include "situation/LayoutGriglia.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/TortaCategorie.h"

using namespace vestra;
using vestra::test::d;
using vestra::test::LookupDb;

namespace {

// Writes each column code as two digits, code 5 as "05", in the form LyCampi stores them, so an
// expected list can be read straight off a saved layout.
QStringList codici(const LayoutGriglia& g)
{
    QStringList r;
    for (const ColonnaGriglia& c : g.colonne)
        r << QStringLiteral("%1").arg(c.codice, 2, 10, QLatin1Char('0'));
    return r;
}

// ---- Layouts ------------------------------------------------------------

class Layout : public LookupDb
{
public:
    // The first movement decides the opening balance: 1 June 2020 lies before the opening date of
    // 1 January 2024, while a first movement on 1 January itself leaves nothing to open with.
    ParametriLayout parametri(const QString& nome, bool saldoIniziale)
    {
        ParametriLayout p;
        p.nomeLayout = nome;
        p.dataDa = d(1, 1);
        p.dataA = d(31, 12);
        p.dataSaldoIniziale = d(1, 1);
        p.primoMovimento = saldoIniziale ? d(1, 6, 2020) : d(1, 1);
        return p;
    }
    // The codes come in as a QVariant so that a case can store NULL as well as an empty text.
    // LyElenco is fixed, since a layout is filed by list and by name.
    void salva(const QString& nome, const QVariant& campi, int fisse)
    {
        run("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES ('Sitxcli', ?, ?, ?)", {nome, campi, fisse});
    }
};

TEST_F(Layout, DefaultHasEveryColumnAndThreeFixed)
{
    // An empty layout name gives the built-in layout with codes 0 to 25. With the opening balance
    // present, a column's position equals its code, which is why later tests index by code.
    const LayoutGriglia g = ImpostaLayoutGriglia(parametri("", true));
    EXPECT_EQ(g.colonne.size(), 26u);
    EXPECT_EQ(g.colonneFisse, 3);
    EXPECT_TRUE(g.saldoIniziale);
    EXPECT_EQ(g.colonne[24].didascalia, "");
    EXPECT_EQ(g.colonne[24].larghezza, -1);
    // The opening balance is dated the day before the period starts: an opening date of 01/01/24
    // gives 31/12/23.
    EXPECT_EQ(g.colonne[18].didascalia, "SALDO 31/12/23");
    EXPECT_EQ(g.colMandato, 1);
    EXPECT_EQ(g.colProdotto, 2);
    EXPECT_EQ(g.colCategAssog, 22);
    // These are horizontal edges. The mandate column is 11 * 110 = 1210 wide, so it runs from 330
    // to 1540, and the product column begins exactly where it ends.
    EXPECT_EQ(g.xMandatoDa, 330);
    EXPECT_EQ(g.xMandatoA, 330 + 11 * 110);
    EXPECT_EQ(g.xProdottoDa, g.xMandatoA);
}

// An empty attesi stands for the full default set, which the test builds itself; ripiego tells
// whether the saved layout had to be given up for that default.
struct CasoLayout {
    const char* nome;
    QVariant campi;
    int fisse;
    bool saldoIniziale;
    QStringList attesi;
    int fisseAttese;
    bool ripiego;
};

class LayoutSalvato : public Layout, public ::testing::WithParamInterface<CasoLayout> {};

TEST_P(LayoutSalvato, OpeningBalanceColumnAndFallback)
{
    const CasoLayout& c = GetParam();
    // The row has to be stored before the layout is asked for, because ImpostaLayoutGriglia finds
    // it by name.
    salva("MIO", c.campi, c.fisse);
    const LayoutGriglia g = ImpostaLayoutGriglia(parametri("MIO", c.saldoIniziale));
    const QStringList tutti = [] {
        QStringList t;
        for (int i = 0; i < 26; ++i)
            t << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        return t;
    }();
    QStringList attesi = c.attesi.isEmpty() ? tutti : c.attesi;
    // Column 18 is the opening balance, so the fallback without one has 25 columns and not 26.
    if (c.attesi.isEmpty() && !c.saldoIniziale)
        attesi.removeAll("18");
    EXPECT_EQ(codici(g), attesi);
    EXPECT_EQ(g.colonneFisse, c.fisseAttese);
    EXPECT_EQ(g.ripiego, c.ripiego);
}

// Column 18 follows the opening balance whatever the saved codes say. It is inserted after the
// fixed columns when missing (2 fixed: 01 02, then 18, then 03), left where it stands when saved,
// and removed when there is no opening balance. Nine fixed columns against five codes, empty codes
// or NULL codes give the default layout with its 3 fixed columns.
INSTANTIATE_TEST_SUITE_P(
    Casi, LayoutSalvato,
    ::testing::Values(
        CasoLayout{"InsertedAfterTheFixedColumns", "0102031005", 2, true, {"01", "02", "18", "03", "10", "05"}, 2, false},
        CasoLayout{"DroppedWithoutOpeningBalance", "0118031005", 2, false, {"01", "03", "10", "05"}, 2, false},
        CasoLayout{"KeptWithOpeningBalance", "0118031005", 1, true, {"01", "18", "03", "10", "05"}, 1, false},
        CasoLayout{"FixedNotBelowTheColumns", "0102031005", 9, true, {}, 3, true},
        CasoLayout{"EmptyCodes", "", 1, true, {}, 3, true},
        CasoLayout{"NullCodes", QVariant(), 1, false, {}, 3, true}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(Layout, UnknownNameAndPeriodWithoutDates)
{
    // A name with no saved row is no error: the default layout comes back.
    EXPECT_EQ(ImpostaLayoutGriglia(parametri("NESSUNO", true)).colonne.size(), 26u);
    // The arguments are the first movement, the period start and the period end. A 2 in place of
    // either end gives no opening balance, even with a first movement back in 2020.
    EXPECT_FALSE(esisteSaldoIniziale(d(1, 1, 2020), 2, d(31, 12)));
    EXPECT_FALSE(esisteSaldoIniziale(d(1, 1, 2020), d(1, 1), 2));
    // The first movement must fall strictly before the start: on 1 January itself there is no
    // opening balance, one day earlier there is.
    EXPECT_FALSE(esisteSaldoIniziale(d(1, 1), d(1, 1), d(31, 12)));
    EXPECT_TRUE(esisteSaldoIniziale(d(31, 12, 2023), d(1, 1), d(31, 12)));
}

TEST_F(Layout, ProductColumnAbsent)
{
    // The codes are read in pairs: 00, 01 and 10 at positions 0, 1 and 2. The product code 02 is
    // not among them, and no 18 is inserted because there is no opening balance.
    salva("SENZA", "000110", 1);
    const LayoutGriglia g = ImpostaLayoutGriglia(parametri("SENZA", false));
    EXPECT_EQ(g.colProdotto, kColonnaAssente);
    // An absent column has both edges at 0, so its width is nil. Test colProdotto against
    // kColonnaAssente before using the edges.
    EXPECT_EQ(g.xProdottoDa, 0);
    EXPECT_EQ(g.xProdottoA, 0);
    EXPECT_EQ(ColonnaDelCampo(g.layout, 10), 2);
    // A code that is not in the layout gives 0, the same answer as for the first column. A caller
    // that must tell the two apart needs another check.
    EXPECT_EQ(ColonnaDelCampo(g.layout, 5), 0);
    // Blanks around the stored codes must not shift the pairs.
    EXPECT_EQ(ColonnaDelCampo(" 000110 ", 10), 2);
}

TEST(Catalogo, CaptionsThatDependOnSettings)
{
    ParametriCatalogo p;
    // Grouping is counted from 0 in the settings but from 1 in the caption, so 1 shows as "Gr=2".
    p.raggruppamento = 1;
    EXPECT_EQ(colonnaCatalogo(1, p).didascalia, " MANDATO Gr=2");
    // The argument is the place of the "M" counted from 1: 42 puts it at index 41, and 43 at index
    // 42, the last of the nine characters read from index 34.
    const QString c42 = didascaliaProdotto(42);
    EXPECT_EQ(c42.size(), 60);
    EXPECT_EQ(c42.mid(41, 1), "M");
    const QString c43 = didascaliaProdotto(43);
    EXPECT_EQ(c43.mid(34, 9), "inizio  M");
    EXPECT_TRUE(c43.startsWith(" %invest.    PRODOTTO    %saldo "));
    p.decimali = 3;
    // The width of this column grows with the decimals shown, 120 for each on a base of 730: three
    // decimals give 1090.
    EXPECT_EQ(colonnaCatalogo(12, p).larghezza, 3 * 120 + 730);
    EXPECT_EQ(colonnaCatalogo(20, p).allineamento, Allineamento::Centro);
    EXPECT_EQ(colonnaCatalogo(17, p).allineamento, Allineamento::Sinistra);
    EXPECT_EQ(colonnaCatalogo(15, p).allineamento, Allineamento::Destra);
}

TEST_F(LookupDb, GroupDescriptionByGrouping)
{
    // The same code is put in both tables with different texts, so the result shows which one was
    // read: grouping 0 reads TabGruppi, grouping 1 reads TabGruppi2. An unknown code gives an
    // empty text.
    run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARIO')");
    run("INSERT INTO TabGruppi2 (GrpCodice, GrpDescrizione) VALUES ('A', 'SECONDO')");
    EXPECT_EQ(DescrizioneGruppo("A", 0), "AZIONARIO");
    EXPECT_EQ(DescrizioneGruppo("A", 1), "SECONDO");
    EXPECT_EQ(DescrizioneGruppo("Z", 1), "");
    // A group named in another shape than stored is the row the code names;
    // beside a twin, each shape its own row.
    run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES (' Y', 'Y PRIMA'), ('Z ', 'Z DOPO'), ('Z', 'Z PIANO')");
    // "Y" reaches the row stored as " Y" because no other row competes for it. "Z" and "Z " both
    // exist, so each must find its exact match first. The last pair shows that case is ignored
    // too.
    for (const auto& [codice, descrizione] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Y", "Y PRIMA"}, {" Y", "Y PRIMA"}, {"Z", "Z PIANO"}, {"Z ", "Z DOPO"}, {"a", "AZIONARIO"}})
        EXPECT_EQ(DescrizioneGruppo(QString::fromLatin1(codice), 0).toStdString(), descrizione) << codice;
}

// ---- The mandate list ----------------------------------------------------

class Lista : public LookupDb
{
public:
    void SetUp() override
    {
        // The base set-up has to run first, since the inserts below need its database.
        LookupDb::SetUp();
        sessione().glCliCodice = 100;
        sessione().gsValutaBase = QStringLiteral("EUR");
        run("INSERT INTO TabCategorie (Codice, Totale, Colore) VALUES ('AZI', '1', 255)");
        // OBB has a blank class and a NULL colour on purpose: the tests below check what each of
        // these turns into.
        run("INSERT INTO TabCategorie (Codice, Totale, Colore) VALUES ('OBB', ' ', NULL)");
        prodotto("P1");
        // P1 has a stored price of 10, dated before the end of the period. PE is made with a unit
        // value of 1 instead, which changes how its units and prices are shown.
        indice("P1", d(15, 12), 10.0);
        prodotto("PE", "EUR", 1);
        c.cliente = 100;
        c.nomeCliente = QStringLiteral("ROSSI MARIO   ");
        c.dataA = d(31, 12);
        c.dataSaldoIniziale = d(1, 1);
        // The weight rows take this as their denominator, so with 1000 a balance of 700 reads as
        // 70%.
        c.saldoClassi = 1000;
        c.larghezzaProdotto = 33;
        // No layout name is set and the first movement is in 2020, so the grid has the full 26
        // columns, opening balance included.
        ParametriLayout p;
        p.dataDa = d(1, 1);
        p.dataA = d(31, 12);
        p.dataSaldoIniziale = d(1, 1);
        p.primoMovimento = d(1, 1, 2020);
        layout = ImpostaLayoutGriglia(p);
    }
    // A valuation row.
    void finto(const QString& mandato, const QString& prodotto, const QString& categoria, const QString& gruppo,
               double saldo, double quote = 10, double effett = 0, double vLordo = 0)
    {
        // The counter is static, so FinCodice keeps growing from one test to the next and does not
        // clash within a test.
        static int n = 0;
        run("INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, FinBuoniCattivi,"
            " FinCategoria, FinGruppo, FinMoneta, FinSaldo, FinQuote, FinEffett, FinVLordo, FinVNetto, FinRlordo)"
            " VALUES (?, ?, ?, 'DESCRIZIONE', '1', ?, ?, 'EUR', ?, ?, ?, ?, ?, 0)",
            {++n, mandato, prodotto, categoria, gruppo, saldo, quote, effett, vLordo, vLordo});
        // A mandate may have more than one valuation row, but its Mandati row is written just
        // once, with the product of the first call.
        if (count("SELECT COUNT(*) FROM Mandati WHERE ManMandato = ?", {mandato}) == 0)
            run("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, ?)", {mandato, prodotto});
    }
    // Goes from field code to column through the layout, then reads the first row of that mandate.
    // Headings and weight rows are skipped. A missing row gives a marker text, so it can't be
    // mistaken for an empty cell.
    QString cella(const SituazioneGriglia& g, const QString& mandato, int codice) const
    {
        const int col = ColonnaDelCampo(layout.layout, codice);
        for (const RigaSituazione& r : g.righe)
            if (r.tipo == RigaSituazione::Tipo::Mandato && r.mandato == mandato)
                return r.celle.value(col);
        return QStringLiteral("<nessuna riga>");
    }
    // Reduces the grid to its sequence of row types, so that one comparison covers both the order
    // and the number of rows.
    static QList<RigaSituazione::Tipo> tipi(const SituazioneGriglia& g)
    {
        QList<RigaSituazione::Tipo> t;
        for (const RigaSituazione& r : g.righe)
            t << r.tipo;
        return t;
    }
    ContestoGriglia c;
    LayoutGriglia layout;
};

using T = RigaSituazione::Tipo;

TEST_F(Lista, HeadingBeforeEachCategoryWeightsAfter)
{
    // AZI collects 500 + 100 = 600 invested and 600 + 100 = 700 of balance. Over the class balance
    // of 1000 these are the 60% and 70% of its weight row, padded around the product caption.
    finto("M1", "P1", "AZI", "A", 600, 60, 500);
    finto("M2", "P1", "AZI", "A", 100, 10, 100);
    finto("M3", "P1", "OBB", "A", 300, 30, 200);
    const SituazioneGriglia g = MostraSituazione(c, layout);
    EXPECT_EQ(tipi(g), (QList<T>{T::Intestazione, T::Mandato, T::Mandato, T::Pesi, T::Intestazione, T::Mandato, T::Pesi}));
    EXPECT_EQ(g.righe[0].celle[layout.colProdotto], "AZI");
    EXPECT_EQ(g.righe[3].celle[layout.colProdotto], "      60%" + QString(13, ' ') + "      70%");
    // This is a row index, not a count: seven rows give 6, and the closing weight row is included.
    EXPECT_EQ(g.ultimaRigaMandati, 6);
    EXPECT_EQ(g.mandati, 3);
    // AZI has class "1", while the blank class of OBB is listed as "0" as well as " ". Its slot
    // carries "0".
    EXPECT_EQ(g.classi, (QStringList{"1", "0", " "}));
    ASSERT_EQ(g.categorie.size(), 2u);
    EXPECT_DOUBLE_EQ(g.categorie[0].saldo, 700);
    EXPECT_DOUBLE_EQ(g.categorie[0].effettivo, 600);
    EXPECT_EQ(g.categorie[1].classe, "0");
    EXPECT_EQ(g.numGruppi, 1);
}

// A valued mandate's category names its row by the code rule: a category
// stored only with a blank ("CC ", " DD") lists the mandate under it with
// that row's class, and beside a twin each shape is its own row, listed once.
TEST_F(Lista, EachMandateIsListedUnderTheCategoryRowItsCodeNames)
{
    // CC is stored with a trailing blank and DD with a leading one, each without a twin. GG is
    // stored in both shapes with different classes, so a mix-up between them would show in the
    // classes.
    run("INSERT INTO TabCategorie (Codice, Totale) VALUES ('CC ', '2'), (' DD', '3'), ('GG', '4'), ('GG ', '5')");
    finto("M1", "P1", "CC", "A", 100);
    finto("M2", "P1", "DD", "A", 200);
    finto("M3", "P1", "GG", "A", 300);
    finto("M4", "P1", "GG ", "A", 400);
    const SituazioneGriglia g = MostraSituazione(c, layout);
    EXPECT_EQ(g.mandati, 4);
    QStringList mandati;
    for (const RigaSituazione& r : g.righe)
        if (r.tipo == T::Mandato)
            mandati << r.mandato;
    // Both lists are sorted because the order is not the point here. A mandate listed twice or
    // lost would still make them differ.
    mandati.sort();
    EXPECT_EQ(mandati, (QStringList{"M1", "M2", "M3", "M4"}));
    QStringList classi;
    for (const auto& k : g.categorie)
        classi << k.classe;
    classi.sort();
    EXPECT_EQ(classi, (QStringList{"2", "3", "4", "5"}));
}

TEST_F(Lista, WeightsWithoutClassBalanceAndWithoutWeightRows)
{
    finto("M1", "P1", "AZI", "A", 600, 60, 500);
    // With nothing to divide by, both weights read 0%.
    c.saldoClassi = 0;
    SituazioneGriglia g = MostraSituazione(c, layout);
    EXPECT_EQ(g.righe.back().celle[layout.colProdotto], "       0%" + QString(13, ' ') + "       0%");
    // This setting drops the category headings along with the weight rows, leaving the mandate
    // alone.
    c.mettiCatPesi = 1;
    g = MostraSituazione(c, layout);
    EXPECT_EQ(tipi(g), (QList<T>{T::Mandato}));
}

TEST_F(Lista, CategoryUnderTwoGroupsHasTwoSlots)
{
    // A slot belongs to a pair of category and group, so AZI under A and AZI under B keep separate
    // totals, headings and weight rows.
    finto("M1", "P1", "AZI", "A", 100);
    finto("M2", "P1", "AZI", "B", 200);
    const SituazioneGriglia g = MostraSituazione(c, layout);
    ASSERT_EQ(g.categorie.size(), 2u);
    EXPECT_EQ(g.categorie[0].gruppo, "A");
    EXPECT_EQ(g.categorie[1].gruppo, "B");
    EXPECT_EQ(CercaCodiceTipo(g.categorie, "AZI", "B"), 1);
    // OBB is in TabCategorie but has no valued mandate, so it has no slot and the search gives -1.
    EXPECT_EQ(CercaCodiceTipo(g.categorie, "OBB", "B"), -1);
    EXPECT_EQ(g.numGruppi, 2);
    EXPECT_EQ(tipi(g), (QList<T>{T::Intestazione, T::Mandato, T::Pesi, T::Intestazione, T::Mandato, T::Pesi}));
}

TEST_F(Lista, Cells)
{
    // The expected cells follow from this row: the gain is 1234.56 - 1000 = 234,56, and 123.4567
    // units round to three decimals as 123,457. The price and its date come from the stored price
    // of P1.
    finto("M1", "P1", "AZI", "A", 1234.56, 123.4567, 1000, 1234.56);
    finto("MU", "PE", "AZI", "A", 500, 500, 500);
    finto("MC", "P1", "AZI", "A", 0, 10, 100);   // closed, shown under "chiusi"
    const SituazioneGriglia g = MostraSituazione(c, layout);
    EXPECT_EQ(cella(g, "M1", 10), "1.234,56");
    EXPECT_EQ(cella(g, "M1", 3), "1.234,56");
    EXPECT_EQ(cella(g, "M1", 7), "");              // amount 0: empty
    EXPECT_EQ(cella(g, "M1", 11), "123,457");
    EXPECT_EQ(cella(g, "M1", 13), "10,00");
    EXPECT_EQ(cella(g, "M1", 20), "15/12/24");
    EXPECT_EQ(cella(g, "M1", 9), "234,56");
    EXPECT_EQ(cella(g, "M1", 0), " 1");
    EXPECT_EQ(cella(g, "M1", 1), "M1   ");
    EXPECT_EQ(cella(g, "M1", 21), "");
    // For a product with unit value 1 the units and prices say nothing, so the three cells show
    // dashes.
    for (int codice : {11, 12, 13})
        EXPECT_EQ(cella(g, "MU", codice), "--") << codice;
    EXPECT_EQ(cella(g, "MC", 10), "");
    // Export: title, captions (11 cells outside RKT/RKW), mandate rows of 14.
    ASSERT_EQ(g.export_.size(), 5u);
    // The client name loses its trailing blanks here, though the context holds it padded.
    EXPECT_EQ(g.export_[0], (QStringList{"ROSSI MARIO", "", "dal:  01/01/2024", "", "al:  31/12/2024", ""}));
    EXPECT_EQ(g.export_[1].size(), 11);
    EXPECT_EQ(g.export_[1][4], "SALDO al 31/12/24");
    EXPECT_EQ(g.export_[2].size(), 14);
    EXPECT_EQ(g.export_[4][8], "");   // MU, unit value 1
    EXPECT_EQ(g.export_[4][9], "");
    EXPECT_EQ(g.export_[2][8], "10,00");

    // With the lira as base currency, amounts are converted at the fixed rate of 1936.27 to the
    // euro and shown without decimals: 1 euro becomes "1.936".
    sessione().gsValutaBase = QStringLiteral("LIT");
    run("UPDATE MovimentiFinti SET FinVLordo = 1 WHERE FinMandato = 'M1'");
    EXPECT_EQ(cella(MostraSituazione(c, layout), "M1", 3), "1.936");
}

TEST_F(Lista, NetworkCodesAndListedProducts)
{
    run("UPDATE TabProdotti SET CategMacro = 'MAC', CategAssoGest = 'ASS', CodiceRKT = 'R1' WHERE Codice = 'P1'");
    prodotto("PQ");
    indice("PQ", d(15, 12), 10.0);
    finto("M1", "P1", "AZI", "A", 100);
    finto("MQ", "PQ", "AZI", "A", 100);
    // Two deposits a year apart show which date is picked: the earlier one, 03/02/21, goes into
    // the description.
    movimento("MQ", "VER", d(3, 2, 2021), 100);
    movimento("MQ", "VER", d(3, 2, 2022), 100);
    // Each code in the list is closed by a bar. PQ is listed and P1 is not.
    c.vitaRiv = QStringLiteral("PQ|");
    c.codiceRete = QStringLiteral("RKT");
    const SituazioneGriglia g = MostraSituazione(c, layout);
    EXPECT_EQ(cella(g, "M1", 21), "MAC");
    EXPECT_EQ(cella(g, "M1", 22), "ASS");
    EXPECT_EQ(cella(g, "M1", 23), "R1");
    // The network code adds three captions, 11 + 3 = 14, so the captions now match the width of
    // the mandate rows.
    EXPECT_EQ(g.export_[1].size(), 14);
    // The description is padded to 22 characters and the date with its dot takes 9, which ends at
    // 31, just where the joint-holder mark begins.
    EXPECT_EQ(cella(g, "MQ", 2), QStringLiteral("PQ-DESCRIZIONE").leftJustified(22, ' ') + ".03/02/21");
}

// ---- Joint-holder marks ----------------------------------------------------

struct CasoMarca {
    const char* nome;
    int altro;        // the other holder of client 100's mandate
    int cliente;      // whose mark
    const char* marca;
    bool propri;
};

class Marca : public LookupDb, public ::testing::WithParamInterface<CasoMarca> {};

TEST_P(Marca, FirstHolderRowInClientOrderDecides)
{
    const CasoMarca& c = GetParam();
    // Each pair is a holder and the client the mandate is held for, 0 meaning the holder's own.
    // Client 100 owns the mandate and the other holder has it on behalf of 100.
    mandato("M1", "P1", {{100, 0}, {c.altro, 100}});
    bool propri = false;
    EXPECT_EQ(MarcaCointestazione("M1", c.cliente, &propri), c.marca);
    EXPECT_EQ(propri, c.propri);
    // The single lookup above ran without a valuation row. The bulk reader is tried once the
    // mandate is valued, and must give the same mark and the same flag.
    run("INSERT INTO MovimentiFinti (FinCodice, FinMandato) VALUES (1, 'M1')");
    MarcheCointestazione m;
    m.leggi();
    // Cleared again so that a true left by the first call can't pass for an answer of the second.
    propri = false;
    EXPECT_EQ(m.marca("M1", c.cliente, &propri), c.marca);
    EXPECT_EQ(propri, c.propri);
}

// Against holder 50, which sorts before 100, client 100 gets ".M" and the flag; against 150 its
// own row comes first and there is no mark. The other holder gets ".I" in both orders, and a
// client outside the mandate gets nothing.
INSTANTIATE_TEST_SUITE_P(Casi, Marca,
                         ::testing::Values(CasoMarca{"OwnSharedWithALowerCode", 50, 100, ".M", true},
                                           CasoMarca{"HolderForAnother", 50, 50, ".I", false},
                                           CasoMarca{"OwnRowFirst", 150, 100, "", false},
                                           CasoMarca{"HolderForAnotherAfter", 150, 150, ".I", false},
                                           CasoMarca{"NotAHolder", 150, 7, "", false}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(Lista, MarkWrittenIntoTheDescriptionAndUnreadableHolders)
{
    finto("M1", "P1", "AZI", "A", 100);
    run("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 100, 0), ('M1', 50, 100)");
    SituazioneGriglia g = MostraSituazione(c, layout);
    EXPECT_TRUE(g.mandatiPropriCointestati);
    // The mark takes characters 31 and 32, the last two of the 33 set as the product width.
    EXPECT_EQ(cella(g, "M1", 2).mid(31, 2), ".M");
    // Holders that can't be read do not stop the grid: the mark becomes ".E" and the flag for own
    // joint mandates stays false.
    run("DROP TABLE Cointestatari");
    g = MostraSituazione(c, layout);
    EXPECT_EQ(cella(g, "M1", 2).mid(31, 2), ".E");
    EXPECT_FALSE(g.mandatiPropriCointestati);
}

// ---- Pie slices ------------------------------------------------------------

TEST(Spicchi, ColourEndLegendAndPieNumber)
{
    // The end is passed in and written back. 100 comes back as 99.89245, so the slice stops just
    // short of a full turn, whose end would fall on the same angle as its start.
    double fine = 100;
    auto s = SpicchioCategoria(2, 5, 3, "AZI", " ", 10, fine, 12.5);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(fine, 99.89245);
    // A blank colour gives the default 22222, as does a text that is no number, such as "rosso"
    // below.
    EXPECT_EQ(s->colore, 22222);
    // Five pies are asked for but the panel stops at the width of three. The second pie sits one
    // panel width of 5050 to the right of the first.
    EXPECT_EQ(s->larghezzaPannello, 3 * 5050);
    EXPECT_EQ(s->cx, 1150 + 5050);
    // Each pie has ten legend places, so slot 3 of the second pie is 10 + 3 = 13. A slot of 10
    // does not fit and gives -1.
    EXPECT_EQ(s->legenda, 13);
    EXPECT_EQ(s->quota, "12,50");
    // The share is formatted as the grid formats percentages, whatever
    // precision it was kept in.
    EXPECT_EQ(SpicchioCategoria(1, 1, 0, "AZI", "255", 0, fine, static_cast<double>(89.44f))->quota, "89,44");
    EXPECT_EQ(SpicchioCategoria(1, 1, 0, "AZI", "255", 0, fine, 0.004)->quota, "0,00");
    EXPECT_TRUE(s->disegna);
    EXPECT_NEAR(s->a2, -6.2831855 / 100 * 99.89245, 1e-12);
    fine = 50;
    EXPECT_EQ(SpicchioCategoria(1, 1, 0, "AZI", "rosso", 0, fine, 0)->colore, 22222);
    EXPECT_EQ(SpicchioCategoria(1, 1, 0, "AZI", "255", 0, fine, 0)->colore, 255);
    EXPECT_EQ(SpicchioCategoria(1, 1, 10, "AZI", "255", 0, fine, 0)->legenda, -1);
    // A fourth pie has no place in the panel, so no slice comes back at all; check the result
    // before using it.
    EXPECT_FALSE(SpicchioCategoria(4, 4, 0, "AZI", "255", 0, fine, 0));
    // Start and end are both 20, so there is nothing to draw, but the slice still keeps its legend
    // place.
    fine = 20;
    const auto zero = SpicchioCategoria(1, 1, 0, "AZI", "255", 20, fine, 0);
    EXPECT_FALSE(zero->disegna);
    EXPECT_EQ(zero->legenda, 0);
}

TEST_F(Lista, CategoryColours)
{
    EXPECT_EQ(ColoreCategoria("AZI"), "255");
    // A NULL colour comes back as one blank and an unknown or blank category as an empty text, so
    // the two cases stay distinct.
    EXPECT_EQ(ColoreCategoria("OBB"), " ");
    EXPECT_EQ(ColoreCategoria("XXX"), "");
    EXPECT_EQ(ColoreCategoria("  "), "");
    EXPECT_EQ(ColoriCategorie().value("AZI"), "255");
    // A category in any shape is the row its code names; beside a twin,
    // each shape its own colour.
    run("INSERT INTO TabCategorie (Codice, Colore) VALUES ('CC ', 7), (' DD', 8), ('GG', 9), ('GG ', 10)");
    // The single lookup and the table read in one go must agree for each shape, so the loop asks
    // both for the same code.
    const QHash<QString, QString> colori = ColoriCategorie();
    for (const auto& [codice, colore] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CC", "7"}, {"CC ", "7"}, {"DD", "8"}, {"GG", "9"}, {"GG ", "10"}}) {
        EXPECT_EQ(ColoreCategoria(QString::fromLatin1(codice)).toStdString(), colore) << codice;
        EXPECT_EQ(colori.value(QString::fromLatin1(codice)).toStdString(), colore) << codice;
    }
}

TEST(TortaUi, LegendTakesTheCategoryColour)
{
    TortaCategorie t;
    double fine = 40;
    t.DisegnaSpicchioCategoria(*SpicchioCategoria(1, 2, 0, "AZI", "255", 0.00001, fine, 40));
    // The widget is never shown here, so isVisible() would be false whatever the label's state.
    // isVisibleTo() asks whether the label would appear if its parent did.
    EXPECT_TRUE(t.lbCateg(0)->isVisibleTo(&t));
    EXPECT_EQ(t.lbCateg(0)->text(), "AZI");
    // The lowest byte of the stored number is red, so 255 is pure red and not blue.
    EXPECT_EQ(t.lbCateg(0)->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(t.lbPerc(0)->text(), "40,00");
    // Sizes are kept in units of 15 to the pixel: two pies of 5050 give 673 pixels after the
    // integer division.
    EXPECT_EQ(t.width(), 2 * 5050 / 15);
    t.pulisci();
    EXPECT_FALSE(t.lbCateg(0)->isVisibleTo(&t));
    EXPECT_TRUE(t.spicchi().empty());
}

TEST_F(Lista, ModelShowsTheLayout)
{
    finto("M1", "P1", "AZI", "A", 100);
    ModelloSituazione m;
    m.imposta(layout, MostraSituazione(c, layout).righe);
    EXPECT_EQ(m.columnCount(), int(layout.colonne.size()));
    EXPECT_EQ(m.headerData(10, Qt::Horizontal).toString(), "     SALDO");
    // Row 0 is the category heading, so the mandate is row 1. Column 10 is the balance because the
    // default layout keeps codes and positions equal.
    EXPECT_EQ(m.data(m.index(1, 10)).toString(), "100,00");
    EXPECT_EQ(m.data(m.index(1, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
    QTableView v;
    v.setModel(&m);
    // Widths go on after the model is set, since the view has no columns before that.
    applicaLarghezze(&v, layout);
    EXPECT_EQ(v.columnWidth(3), 1560 / 15);
}

} // namespace
