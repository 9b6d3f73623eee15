// The grid export and the situation memo as bytes: names, exact lines, the
// cells that would break a line, the refusals, and the memo split back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/util/DayNumber.h"
#include "services/FileSituazione.h"

using namespace vestra;

namespace {

GrigliaMostrata griglia(std::vector<QStringList> righe, int colonne)
{
    GrigliaMostrata g;
    g.righe = std::move(righe);
    g.colonne = colonne;
    return g;
}

// The marker keeps a missing file apart from an empty one, so a comparison with expected bytes
// fails visibly.
QByteArray leggi(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
}

DatiMemoSituazione memo()
{
    DatiMemoSituazione d;
    d.titolo = QStringLiteral("  SIT. MANDATI   | Tipo: TUTTO  ");
    // Index 0 is a blank and the values start at 1: client, name, then day, month and year of
    // three dates. The stray blanks around "123" and the name must be gone in the file.
    const char* campi[] = {"", " 123 ", "ROSSI MARIO ", "01", "01", "2024", "31", "12", "2024", "15", "1", "2025", ""};
    for (int i = 0; i < 12; ++i)
        d.campi[size_t(i)] = QString::fromUtf8(campi[i]);
    d.cointestati = 1;
    d.chiusi = 2;
    d.lordoNetto = QStringLiteral("Netto");
    // The heading is an ordinary first row of the grid. The two cells with ";" and with quotes are
    // there to be enclosed on writing and restored on reading.
    d.griglia = griglia({{"N.", "Mandato", "Prodotto"}, {"1", "M1", "AZIONI; ITALIA"}, {"2", "M2", " \"A\" "}}, 3);
    d.griglia.colonneFisse = 2;
    d.griglia.larghezze = {300, 1500, 4500};
    d.griglia.allineamenti = {7, 1, 4};
    return d;
}

} // namespace

TEST(EsportaSituazione, LinesAsShownEveryCellFollowedBySeparator)
{
    EXPECT_EQ(NomeEsportaSituazione(1234), "expsxc1234.csv");
    const GrigliaMostrata g = griglia({{"A", "B", "C", "D"}, {"1", "", "-3,50", "x"}, {"2", "a;b", "\"q\"", " y "}}, 4);
    // Whole grid: heading row first; an empty cell gives two separators
    // together; ";" and quotes are enclosed so the columns stay in place.
    EXPECT_EQ(ContenutoEsportaSituazione(g, 0),
              QByteArray("A;B;C;D;\r\n1;;-3,50;x;\r\n2;\"a;b\";\"\"\"q\"\"\"; y ;\r\n"));
    // The synthetic export leaves out its row 0.
    EXPECT_EQ(ContenutoEsportaSituazione(g, 1), QByteArray("1;;-3,50;x;\r\n2;\"a;b\";\"\"\"q\"\"\"; y ;\r\n"));
    // A short row is padded to the grid's columns.
    EXPECT_EQ(ContenutoEsportaSituazione(griglia({{"T"}, {"a", "b"}}, 2), 0), QByteArray("T;;\r\na;b;\r\n"));
}

TEST(EsportaSituazione, WriteReplacesAndFailureKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("expsxc1.csv");
    ASSERT_TRUE(ScriviFileSituazione(p, "uno\r\n"));
    // The second write must replace the content, not append to it.
    ASSERT_TRUE(ScriviFileSituazione(p, "due\r\n"));
    EXPECT_EQ(leggi(p), "due\r\n");
    QString errore;
    // The folder "manca" does not exist; the write has to fail with a message and not create it.
    EXPECT_FALSE(ScriviFileSituazione(dir.filePath("manca/expsxc1.csv"), "x", &errore));
    EXPECT_FALSE(errore.isEmpty());
}

TEST(MemoSituazione, NameFromClientEndDateAndNamePart)
{
    const int fine = int(dayNumber(QDate(2024, 12, 31)));
    // The client is padded to six digits and the date is written as yymmdd: 123 and 31 December
    // 2024 give 000123 and 241231, followed by the name part.
    EXPECT_EQ(NomeMemoSituazione(123, fine, QStringLiteral("A")), "SxC000123241231A.csv");
    EXPECT_EQ(NomeMemoSituazione(123, fine, QStringLiteral(" ")), "SxC000123241231.csv");
    // The name part ends up in a file name, so only unaccented letters, digits, "-" and "_" pass.
    // A blank part is valid and adds nothing, but a blank inside the text is refused, as are dots,
    // slashes and colons.
    const struct { const char* parte; bool ok; } casi[] = {
        {"", true}, {" ", true}, {"A-b_9", true}, {"../x", false}, {"a/b", false}, {"a\\b", false},
        {"a.b", false}, {"a b", false}, {"C:", false}, {"è", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ParteNomeMemoValida(QString::fromUtf8(c.parte)), c.ok) << c.parte;
}

TEST(MemoSituazione, ExactLinesAndSplitBackCellForCell)
{
    QTemporaryDir dir;
    const int fine = int(dayNumber(QDate(2024, 12, 31)));
    const DatiMemoSituazione d = memo();
    const RisultatoMemo r = ScriviMemoSituazione(dir.path(), 123, fine, QStringLiteral("A"), d);
    ASSERT_EQ(r.esito, EsitoMemo::Scritto) << r.errore.toStdString();
    EXPECT_EQ(r.percorso, QDir(dir.path()).filePath("SxC000123241231A.csv"));
    // The title is trimmed and has no separator after it, unlike the lines below. The dates are
    // joined from their pieces as given, so 15/1/2025 gets no leading zero. The "#" line carries
    // the alignments.
    const QByteArray atteso =
        "SIT. MANDATI   | Tipo: TUTTO\r\n"
        "123;ROSSI MARIO;01/01/2024;31/12/2024;15/1/2025;1;2;Netto;\r\n"
        "3;2;300;1500;4500;\r\n"
        "#;7;1;4;\r\n"
        "N.;Mandato;Prodotto;\r\n"
        "1;M1;\"AZIONI; ITALIA\";\r\n"
        "2;M2;\" \"\"A\"\" \";\r\n";
    EXPECT_EQ(leggi(r.percorso), atteso);

    const std::vector<QStringList> righe = LeggiMemoSituazione(leggi(r.percorso));
    // Four heading lines and three grid rows.
    ASSERT_EQ(righe.size(), 7u);
    EXPECT_EQ(righe[0], QStringList{"SIT. MANDATI   | Tipo: TUTTO"});
    // The line ends with a separator, but that must not produce a ninth, empty cell.
    EXPECT_EQ(righe[1].size(), 8);
    EXPECT_EQ(righe[3], (QStringList{"#", "7", "1", "4"}));
    for (size_t i = 0; i < d.griglia.righe.size(); ++i)
        EXPECT_EQ(righe[4 + i], d.griglia.righe[i]) << i;

    // Same client, date and name: the memo is replaced.
    DatiMemoSituazione d2 = d;
    // The title is not enclosed in quotes: its ";" is left out, so the first line still reads as a
    // single cell.
    d2.titolo = QStringLiteral("SECONDA; VOLTA");
    ASSERT_EQ(ScriviMemoSituazione(dir.path(), 123, fine, QStringLiteral("A"), d2).esito, EsitoMemo::Scritto);
    EXPECT_TRUE(leggi(r.percorso).startsWith("SECONDA VOLTA\r\n"));
}

TEST(MemoSituazione, RefusalsWriteNothing)
{
    QTemporaryDir dir;
    const int fine = int(dayNumber(QDate(2024, 12, 31)));
    DatiMemoSituazione d = memo();
    // The heading alone does not count as content, and with the third row gone this grid is
    // refused with NessunMandato.
    d.griglia.righe.pop_back();   // heading + one row: nothing to store
    EXPECT_EQ(ScriviMemoSituazione(dir.path(), 123, fine, QString(), d).esito, EsitoMemo::NessunMandato);
    EXPECT_EQ(ScriviMemoSituazione(dir.path(), 123, fine, QStringLiteral("../x"), memo()).esito,
              EsitoMemo::NomeNonValido);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The listing above sees only the folder itself; "../x" would land one level up, so that place
    // is checked too.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("../x.csv")));
    EXPECT_EQ(ScriviMemoSituazione(dir.filePath("manca"), 123, fine, QString(), memo()).esito,
              EsitoMemo::NonScrivibile);
}
