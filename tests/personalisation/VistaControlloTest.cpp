// What the check screen reads: its settings from the two settings files and
// the check rows of each grid; and how the grids colour a row against its
// limits.
#include <gtest/gtest.h>

#include <QFont>
#include <QTemporaryDir>

#include "core/LookupFixture.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/kit/Kit.h"
#include "personalisation/VistaControllo.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/ini/Ini.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

// The section both settings files are written and read under.
const QString kPar = QStringLiteral("PARAMETRI");

// A new temporary folder for each test, removed with the fixture. The two files do not exist until
// a test writes them, so reading before that shows the defaults.
class ImpostazioniFile : public ::testing::Test {
protected:
    QString locale() const { return dir.filePath(QStringLiteral("locale.ini")); }
    QString condiviso() const { return dir.filePath(QStringLiteral("condiviso.ini")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImpostazioniFile, DefaultsOnEmptyFiles)
{
    // The third argument is the width of the work area, which decides only the default of the
    // description column here. The limit is 13000 and is not included: 13000 still gives 2600,
    // 13001 gives 3600.
    const ImpostazioniControllo s = LeggiImpostazioniControllo(locale(), condiviso(), 12000);
    EXPECT_EQ(s.giorniRecenti, 30);
    EXPECT_EQ(s.larghezzaColonna2, 2600);
    EXPECT_EQ(s.controlli[0], "S");
    EXPECT_EQ(s.controlli[1], "S");
    EXPECT_EQ(s.controlli[2], "S");
    EXPECT_EQ(s.percAss, "I");
    EXPECT_EQ(s.nettoLordo, "N");
    // Colours are kept as decimal text with red in the lowest byte: 16777215 is white, 255 is red
    // and 0 is black.
    EXPECT_EQ(s.coloreMinSfondo, "16777215");
    EXPECT_EQ(s.coloreMaxSfondo, "16777215");
    EXPECT_EQ(s.coloreMinTesto, "255");
    EXPECT_EQ(s.coloreMaxTesto, "255");
    EXPECT_EQ(s.coloreRecentiSfondo, "16777215");
    EXPECT_EQ(s.coloreRecentiTesto, "0");
    EXPECT_EQ(s.vediValoriElenco, "S");
    EXPECT_EQ(s.gestAlloc, "N");
    EXPECT_EQ(s.larghezzaElenco, 0);
    // A wide work area gets a wider description column.
    EXPECT_EQ(LeggiImpostazioniControllo(locale(), condiviso(), 13001).larghezzaColonna2, 3600);
    EXPECT_EQ(LeggiImpostazioniControllo(locale(), condiviso(), 13000).larghezzaColonna2, 2600);
}

TEST_F(ImpostazioniFile, ValoriLetti)
{
    struct Caso {
        const char* chiave;
        const char* valore;
        // Says which of the two files receives the value; the other one stays missing.
        bool condivisa;
        // A test on the whole result rather than an expected value, since each case looks at a
        // different field and the fields have different types.
        std::function<bool(const ImpostazioniControllo&)> atteso;
    };
    // Values that cannot be used fall back to the default: "rosso" is no number and gives white, 0
    // days gives 30, and 7 for CHKTUTTI gives 0. Upper and lower case are not treated alike for
    // every key: "n" counts as "N" for ChVediVal, while "v" is refused for PercAssC. A decimal
    // comma is read, so "-2,5" is -2.5.
    const Caso casi[] = {
        {"PercAssC", "V", true, [](auto& s) { return s.percAss == "V"; }},
        // Lower case is not the deposited amount.
        {"PercAssC", "v", true, [](auto& s) { return s.percAss == "I"; }},
        // Read from the shared file only.
        {"PercAssC", "V", false, [](auto& s) { return s.percAss == "I"; }},
        // Only the first character counts; the settings layer trims the
        // value it reads, so a leading blank never reaches the check.
        {"CHKPERS1", " N", false, [](auto& s) { return s.controlli[1] == "N"; }},
        {"CHKPERS1", "No", false, [](auto& s) { return s.controlli[1] == "N"; }},
        {"CHKCOLORMINBK", "rosso", false, [](auto& s) { return s.coloreMinSfondo == "16777215"; }},
        {"CHKCOLORMINFR", "65280", false, [](auto& s) { return s.coloreMinTesto == "65280"; }},
        {"GGGIOVANE", "0", false, [](auto& s) { return s.giorniRecenti == 30; }},
        {"GGGIOVANE", "45", false, [](auto& s) { return s.giorniRecenti == 45; }},
        {"sXcLenCol2", "3100", false, [](auto& s) { return s.larghezzaColonna2 == 3100; }},
        {"ChVediVal", "n", true, [](auto& s) { return s.vediValoriElenco == "N"; }},
        {"ChVediVal", " ", true, [](auto& s) { return s.vediValoriElenco == "S"; }},
        {"NettoLordo", "L", false, [](auto& s) { return s.nettoLordo == "L"; }},
        {"CHKTUTTI", "7", false, [](auto& s) { return s.tuttiMandati == 0; }},
        {"CHKTUTTI", "1", false, [](auto& s) { return s.tuttiMandati == 1; }},
        {"GestAlloc", " S ", false, [](auto& s) { return s.gestAlloc == "S"; }},
        {"PpEleCLiW", "14000", true, [](auto& s) { return s.larghezzaElenco == 14000; }},
        {"sldmin", "-2,5", false, [](auto& s) { return s.sldMin == -2.5; }},
        {"sXcMarry", "1", false, [](auto& s) { return s.cointestazioni; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.chiave) + "=" + c.valore);
        // Both files go before each case, or a value left by the case before could answer for this
        // one. The local PercAssC case, for instance, would otherwise find the "v" still in the
        // shared file and give "I" for the wrong reason.
        QFile::remove(locale());
        QFile::remove(condiviso());
        ScriviIni(c.condivisa ? condiviso() : locale(), kPar, QLatin1String(c.chiave), QLatin1String(c.valore));
        EXPECT_TRUE(c.atteso(LeggiImpostazioniControllo(locale(), condiviso(), 12000)));
    }
}

namespace {

class RigheCheck : public LookupDb {
protected:
    // The product code is made from the group, as "PA" for group A. Performance and limits left
    // out are stored as NULL, enough for tests that look only at which rows are read.
    static void riga(const QString& mandato, const QString& gruppo, const QString& colore, QVariant diff = {},
                     QVariant min = {}, QVariant max = {})
    {
        run(QStringLiteral("INSERT INTO WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkColore, WkDiffPerc,"
                           " WkPercPrfMin, WkPercPrfMax) VALUES (?,?,?,?,?,?,?)"),
            {mandato, gruppo, QStringLiteral("P") + gruppo, colore, diff, min, max});
    }
    // Keeps the order of the rows, so the comparisons check the sort as well as the choice of
    // rows.
    static QStringList codici(const QVector<RigaControllo>& r)
    {
        QStringList l;
        for (const RigaControllo& x : r)
            l << x.mandato;
        return l;
    }
};

} // namespace

TEST_F(RigheCheck, OgniGrigliaLeSueRighe)
{
    // Starts from an empty table, so that the expected lists depend only on the rows below.
    run("DELETE FROM WWkPersCli");
    // The mandate code tells the kind of row: a plain code is a mandate, three blanks and a
    // capital letter a group, three blanks and "z" the total. M2 goes in before M1 on purpose of
    // order: the grid must give M1 first.
    riga("M2", "B", "255");
    riga("M1", "A", "0");
    riga("M3", "A", "N0");        // inside its limits
    riga("   A", "A", "N255");    // a group inside its limits
    riga("   B", "B", "65280");
    riga("   z", ".", "N0");      // the total is shown whatever its mark
    EXPECT_EQ(codici(LeggiRigheControllo(VistaRighe::Mandati)), (QStringList{"M1", "M2"}));
    // Group A is marked "N255" and drops out, so the mark hides groups as it hides mandates.
    EXPECT_EQ(codici(LeggiRigheControllo(VistaRighe::Gruppi)), (QStringList{"   B"}));
    EXPECT_EQ(codici(LeggiRigheControllo(VistaRighe::Totale)), (QStringList{"   z"}));
    // The table name can be passed in, and one that is not a plain name is refused with an
    // exception instead of being read.
    EXPECT_THROW(LeggiRigheControllo(VistaRighe::Mandati, QStringLiteral("WWkPersCli; DROP")), ErroreDati);
}

TEST(ModelloRigheControllo, StiliControLimiti)
{
    using C = ModelloRigheControllo;
    // Four different colours, so that a minimum taken for a maximum, or a text for a background,
    // makes a case fail. Red is the lowest byte: 65535 is 255 + 255 * 256, red and green together,
    // hence yellow, and 16711680 is 255 * 65536, blue.
    StileControllo stile;
    stile.minTesto = 255;          // red
    stile.minSfondo = 65535;       // yellow
    stile.maxTesto = 16711680;     // blue
    stile.maxSfondo = 65280;       // green
    const QColor bianco = ColoreDaNumero(16777215);

    struct Caso {
        const char* nome;
        double diff, min, max;
        bool vediValori;
        int colonna;
        QColor testo, sfondo;
        bool grassetto;
    };
    // A limit counts as passed only beyond it: 2.5 against a minimum of 3 is marked, 3 is not, and
    // likewise 11 and 10 against a maximum of 10. In the last case 2 is under the minimum, yet the
    // performance cell keeps black text on white; it is bold, and hiding the values does not touch
    // it.
    const Caso casi[] = {
        {"below the minimum", 2.5, 3, 10, true, C::PercPrfMin, ColoreDaNumero(255), ColoreDaNumero(65535), true},
        {"exactly the minimum", 3, 3, 10, true, C::PercPrfMin, ColoreDaNumero(0), bianco, false},
        {"above the maximum", 11, 3, 10, true, C::PercPrfMax, ColoreDaNumero(16711680), ColoreDaNumero(65280),
         true},
        {"exactly the maximum", 10, 3, 10, true, C::PercPrfMax, ColoreDaNumero(0), bianco, false},
        // Hidden values: text in the cell's background, a passed limit still shows.
        {"hidden, within", 5, 3, 10, false, C::PercPrfMin, bianco, bianco, false},
        {"hidden, passed", 2, 3, 10, false, C::PercPrfMin, ColoreDaNumero(255), ColoreDaNumero(65535), true},
        {"the performance itself", 2, 3, 10, false, C::DiffPerc, ColoreDaNumero(0), bianco, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A copy for each case, so that the choice to hide values does not carry over to the next.
        StileControllo s = stile;
        s.vediValori = c.vediValori;
        // The argument chooses the grid: 0 is the one of the mandates, whose cells are white
        // unless a limit or the row says otherwise.
        ModelloRigheControllo m(0);
        m.impostaStile(s);
        RigaControllo r;
        r.mandato = QStringLiteral("M1");
        r.prodotto = QStringLiteral("P1");
        // Black and without the N mark, so that any other text colour in the checked cell comes
        // from the limits or from hiding.
        r.colore = QStringLiteral("0");
        r.diffPerc = c.diff;
        r.percPrfMin = c.min;
        r.percPrfMax = c.max;
        m.imposta({r});
        const QModelIndex i = m.index(0, c.colonna);
        EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), c.testo);
        EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), c.sfondo);
        EXPECT_EQ(i.data(Qt::FontRole).value<QFont>().bold(), c.grassetto);
        // A hidden limit value can always be read from its tip.
        if (c.colonna >= C::PercPrfMin) {
            // The tip is the displayed text with a blank on each side. Hiding changes only the
            // colour of the text, so the display role still holds the number that the tip repeats.
            EXPECT_EQ(i.data(Qt::ToolTipRole).toString(), QStringLiteral(" ") + i.data().toString() + " ");
        }
    }
}

TEST(ModelloRigheControllo, ColoriDiRigaESuggerimenti)
{
    using C = ModelloRigheControllo;
    StileControllo s;
    // Differs from the row colours used below, so it can be recognised when it replaces one of
    // them.
    s.recentiTesto = 128;
    ModelloRigheControllo m(0);
    m.impostaStile(s);
    RigaControllo colorata, recente, recenteStessoColore;
    colorata.mandato = QStringLiteral("M1");
    colorata.prodotto = QStringLiteral("AZ1");
    colorata.colore = QStringLiteral("255");
    // Copied once the first row is complete, so the two differ only in the background set next.
    recente = colorata;
    recente.sfondo = 65535;
    // Text and background are both 65535 here, unlike the row before, which has 255 on 65535. This
    // is the row whose text must change to recentiTesto, 128.
    recenteStessoColore = colorata;
    recenteStessoColore.colore = QStringLiteral("65535");
    recenteStessoColore.sfondo = 65535;
    m.imposta({colorata, recente, recenteStessoColore});
    // With no background of its own, the row simply takes its colour, 255, as text.
    EXPECT_EQ(m.index(0, C::Saldo).data(Qt::ForegroundRole).value<QColor>(), ColoreDaNumero(255));
    EXPECT_EQ(m.index(1, C::Saldo).data(Qt::BackgroundRole).value<QColor>(), ColoreDaNumero(65535));
    // The row's colour would vanish on its own background.
    EXPECT_EQ(m.index(2, C::Saldo).data(Qt::ForegroundRole).value<QColor>(), ColoreDaNumero(128));
    // The tip with mandate and product belongs to the product column; the balance column gives an
    // empty one.
    EXPECT_EQ(m.index(0, C::Prod).data(Qt::ToolTipRole).toString(), QStringLiteral(" M1 - AZ1 "));
    EXPECT_EQ(m.index(0, C::Saldo).data(Qt::ToolTipRole).toString(), QString());

    // The group and total grids have no mandate tip nor row background.
    ModelloRigheControllo gruppi(1);
    // The same row that had a 65535 background in the mandate grid: here that background is
    // ignored and the grid's own 16513529 is used.
    gruppi.imposta({recente});
    EXPECT_EQ(gruppi.index(0, C::Prod).data(Qt::ToolTipRole).toString(), QString());
    EXPECT_EQ(gruppi.index(0, C::Saldo).data(Qt::BackgroundRole).value<QColor>(), ColoreDaNumero(16513529));
    // The column is the same one in both kinds of grid; only its heading changes, since these rows
    // stand for groups.
    EXPECT_EQ(gruppi.headerData(C::Prodotto, Qt::Horizontal).toString(), QStringLiteral("GRUPPO"));
}
