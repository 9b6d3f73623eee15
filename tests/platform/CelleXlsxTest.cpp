// Cells written into one sheet of an .xlsx package: merged into the sheet's
// rows in order, styles and formulas kept, the other entries left as they
// were, the workbook marked to compute again, and a refused or failed write
// leaving the old file alone.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "platform/xlsx/ArchivioZip.h"
#include "platform/xlsx/CelleXlsx.h"

using namespace vestra;

namespace {

const char* const kTipi =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)"
    R"(</Types>)";

const char* const kRadice =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

const char* const kRelazioni =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)"
    R"(</Relationships>)";

QByteArray cartellaLavoro(const QByteArray& dopoFogli)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                      R"(<sheets><sheet name="Note" sheetId="1" r:id="rId1"/><sheet name="Saldi" sheetId="2" r:id="rId2"/></sheets>)")
        + dopoFogli + "</workbook>";
}

// Row 2 with a shared text in B and a formula in C; row 3 and its cells
// without numbers (A3 styled); row 7; a formula shared from E7 and an array
// formula in F7.
const char* const kFoglio =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac">)"
    R"(<dimension ref="A2:F8"/><sheetData>)"
    R"(<row r="2" spans="2:3" x14ac:dyDescent="0.25"><c r="B2" s="3" t="s"><v>0</v></c><c r="C2" s="4"><f>B2*2</f><v>0</v></c></row>)"
    R"(<row><c s="1"><v>5</v></c><c><v>6</v></c></row>)"
    R"(<row r="7"><c r="A7"><v>1</v></c><c r="E7"><f t="shared" ref="E7:E8" si="0">A7+1</f><v>2</v></c>)"
    R"(<c r="F7"><f t="array" ref="F7:F8">A7:A8*2</f><v>2</v></c></row>)"
    R"(<row r="8"><c r="E8"><f t="shared" si="0"/><v>1</v></c></row>)"
    R"(</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";

const char* const kAltroFoglio =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";

const char* const kCatena =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="C2" i="2"/></calcChain>)";

CellaXlsx numero(int riga, int colonna, double v)
{
    CellaXlsx c;
    c.riga = riga;
    c.colonna = colonna;
    c.numero = v;
    return c;
}

CellaXlsx testo(int riga, int colonna, const QString& t)
{
    CellaXlsx c;
    c.riga = riga;
    c.colonna = colonna;
    c.testo = true;
    c.stringa = t;
    return c;
}

// One cell of the written sheet, as its XML says.
struct CellaLetta {
    QString ref, stile, tipo, formula, valore;
    bool operator==(const CellaLetta&) const = default;
};
[[maybe_unused]] void PrintTo(const CellaLetta& c, std::ostream* os)
{
    *os << qPrintable(QStringList({c.ref, c.stile, c.tipo, c.formula, c.valore}).join('|'));
}

struct FoglioLetto {
    QStringList righe;                   // the r of each row, in order
    QList<CellaLetta> celle;             // in document order
    QString dimensione;
    bool margini = false;
    bool spansRiga2 = false;
};

FoglioLetto leggiFoglio(const QByteArray& xml)
{
    FoglioLetto f;
    QXmlStreamReader x(xml);
    CellaLetta c;
    QString riga;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QStringView n = x.name();
            if (n == QLatin1String("row")) {
                riga = x.attributes().value("r").toString();
                f.righe << riga;
                if (riga == QLatin1String("2"))
                    f.spansRiga2 = x.attributes().hasAttribute("spans");
            } else if (n == QLatin1String("c")) {
                c = CellaLetta{x.attributes().value("r").toString(), x.attributes().value("s").toString(),
                               x.attributes().value("t").toString(), QString(), QString()};
            } else if (n == QLatin1String("f")) {
                c.formula = x.readElementText();
            } else if (n == QLatin1String("v") || n == QLatin1String("t")) {
                c.valore = x.readElementText();
            } else if (n == QLatin1String("dimension")) {
                f.dimensione = x.attributes().value("ref").toString();
            } else if (n == QLatin1String("pageMargins")) {
                f.margini = true;
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            f.celle << c;
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return f;
}

class CelleXlsx : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("cartella.xlsx");
        scrivi(cartellaLavoro(R"(<calcPr calcId="191029"/>)"));
    }
    void scrivi(const QByteArray& lavoro)
    {
        ArchivioZip z;
        QString e;
        ASSERT_TRUE(z.aggiungi("[Content_Types].xml", kTipi, &e));
        ASSERT_TRUE(z.aggiungi("_rels/.rels", kRadice, &e));
        ASSERT_TRUE(z.aggiungi("xl/workbook.xml", lavoro, &e));
        ASSERT_TRUE(z.aggiungi("xl/_rels/workbook.xml.rels", kRelazioni, &e));
        ASSERT_TRUE(z.aggiungi("xl/worksheets/sheet1.xml", kAltroFoglio, &e));
        ASSERT_TRUE(z.aggiungi("xl/worksheets/sheet2.xml", kFoglio, &e));
        ASSERT_TRUE(z.aggiungi("xl/calcChain.xml", kCatena, &e));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(z.scrivi());
    }
    QByteArray byte(const QString& nome) const
    {
        QFile f(nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ArchivioZip archivio(const QString& nome) const
    {
        ArchivioZip z;
        QString e;
        EXPECT_TRUE(z.leggi(byte(nome), &e)) << e.toStdString();
        return z;
    }
    QByteArray parte(const QString& nome, const QString& voce) const
    {
        QByteArray d;
        QString e;
        EXPECT_TRUE(archivio(nome).contenuto(voce, d, &e)) << e.toStdString();
        return d;
    }
    QTemporaryDir dir;
    QString file;
};

} // namespace

TEST_F(CelleXlsx, SheetNamesInWorkbookOrder)
{
    const FogliXlsx f = LeggiFogliXlsx(file);
    ASSERT_TRUE(f.esito.ok) << f.esito.errore.toStdString();
    EXPECT_EQ(f.nomi, (QStringList{"Note", "Saldi"}));

    QFile testoSemplice(dir.filePath("finto.xlsx"));
    ASSERT_TRUE(testoSemplice.open(QIODevice::WriteOnly));
    testoSemplice.write("Cliente;1;ROSSI\r\n");
    testoSemplice.close();
    EXPECT_FALSE(LeggiFogliXlsx(testoSemplice.fileName()).esito.ok);
}

TEST_F(CelleXlsx, CellsMergedIntoTheRowsInOrderWithStylesKept)
{
    const QString uscita = dir.filePath("uscita.xlsx");
    const std::vector<CellaXlsx> celle = {
        testo(1, 26, "ROSSI & FIGLI <srl>"),   // a new first row
        numero(2, 1, 1.5),                      // before B2
        numero(2, 3, 99),                       // over the formula of C2, its style kept
        numero(3, 1, 7),                        // over A3, which has no place written
        testo(5, 4, "  spazi  "),               // a new row between 3 and 7
        numero(3, 1, 8),                        // a later cell at the same place wins
        numero(9, 2, 0.1 + 0.2),                // a new last row
    };
    const EsitoXlsx e = ScriviCelleXlsx(file, uscita, "Saldi", celle);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();

    const FoglioLetto f = leggiFoglio(parte(uscita, "xl/worksheets/sheet2.xml"));
    EXPECT_EQ(f.righe, (QStringList{"1", "2", "3", "5", "7", "8", "9"}));
    const QList<CellaLetta> attese = {
        {"Z1", "", "s", "", "0"},
        {"A2", "", "", "", "1.5"},
        {"B2", "3", "s", "", "0"},
        {"C2", "4", "", "", "99"},
        {"A3", "1", "", "", "8"},
        {"B3", "", "", "", "6"},
        {"D5", "", "s", "", "1"},
        {"A7", "", "", "", "1"},
        {"E7", "", "", "A7+1", "2"},
        {"F7", "", "", "A7:A8*2", "2"},
        {"E8", "", "", "", "1"},
        {"B9", "", "", "", "0.30000000000000004"},
    };
    EXPECT_EQ(f.celle, attese);
    EXPECT_EQ(f.dimensione, QStringLiteral("A1:Z9"));
    EXPECT_FALSE(f.spansRiga2);   // the span no longer tells the truth
    EXPECT_TRUE(f.margini);
    EXPECT_TRUE(parte(uscita, "xl/worksheets/sheet2.xml").contains("x14ac:dyDescent=\"0.25\""));
    // The source is only read.
    EXPECT_EQ(parte(file, "xl/worksheets/sheet2.xml"), QByteArray(kFoglio));

    // The workbook had no shared string table: it is made for the texts and
    // named where the package names its entries.
    EXPECT_EQ(parte(uscita, "xl/sharedStrings.xml"),
              QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                         R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
                         R"(<si><t>ROSSI &amp; FIGLI &lt;srl&gt;</t></si><si><t xml:space="preserve">  spazi  </t></si></sst>)")
                  + "\n");
    EXPECT_TRUE(parte(uscita, "xl/_rels/workbook.xml.rels")
                    .contains(R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                              R"(relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"));
    EXPECT_TRUE(parte(uscita, "[Content_Types].xml")
                    .contains(R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.)"
                              R"(openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>)"));

    // Written again, the table exists: a text it holds is used again, the
    // new ones follow it once each, and the counts grow.
    ASSERT_TRUE(ScriviCelleXlsx(uscita, uscita, "Saldi",
                                {testo(1, 1, "nuovo"), testo(1, 2, "nuovo"), testo(2, 2, "altro"),
                                 testo(3, 3, "ROSSI & FIGLI <srl>")})
                    .ok);
    EXPECT_TRUE(parte(uscita, "xl/sharedStrings.xml")
                    .contains(R"(count="6" uniqueCount="4"><si><t>ROSSI &amp; FIGLI &lt;srl&gt;</t></si><si><t xml:space="preserve">  spazi  </t></si>)"
                              R"(<si><t>nuovo</t></si><si><t>altro</t></si></sst>)"));
    const QList<CellaLetta> rilette = leggiFoglio(parte(uscita, "xl/worksheets/sheet2.xml")).celle;
    EXPECT_EQ(rilette.mid(0, 4), (QList<CellaLetta>{{"A1", "", "s", "", "2"}, {"B1", "", "s", "", "2"},
                                                   {"Z1", "", "s", "", "0"}, {"A2", "", "", "", "1.5"}}));
    EXPECT_EQ(rilette[4], (CellaLetta{"B2", "3", "s", "", "3"}));
    EXPECT_TRUE(rilette.contains(CellaLetta{"C3", "", "s", "", "0"}));
    // C2's formula went with the first write, and the calculation chain with it.
    EXPECT_EQ(archivio(uscita).trova("xl/calcChain.xml"), -1);
    EXPECT_EQ(archivio(uscita).voci().size(), archivio(file).voci().size());
}

TEST_F(CelleXlsx, OtherEntriesKeptAndTheWorkbookComputedAgainOnOpening)
{
    struct Caso {
        const char* nome;
        QByteArray dopoFogli;
        QByteArray atteso;   // what follows the sheets once written
    };
    const Caso casi[] = {
        {"calcPr kept with its attributes", R"(<calcPr calcId="191029" fullCalcOnLoad="0"/>)",
         R"(<calcPr calcId="191029" fullCalcOnLoad="1"/>)"},
        {"calcPr added in its place", R"(<definedNames/><extLst/>)",
         R"(<definedNames/><calcPr fullCalcOnLoad="1"/><extLst/>)"},
        {"calcPr added at the end", "", R"(<calcPr fullCalcOnLoad="1"/>)"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(cartellaLavoro(c.dopoFogli));
        ASSERT_TRUE(ScriviCelleXlsx(file, file, "Saldi", {numero(2, 1, 1)}).ok);
        const QByteArray lavoro = parte(file, "xl/workbook.xml").trimmed();
        EXPECT_TRUE(lavoro.endsWith("</sheets>" + c.atteso + "</workbook>")) << lavoro.toStdString();
    }

    // A cell written beside the formulas: every other entry is the same,
    // down to its compressed bytes, the calculation chain included.
    const ArchivioZip prima = archivio(file);
    ASSERT_TRUE(ScriviCelleXlsx(file, file, "Saldi", {numero(4, 1, 1)}).ok);
    const ArchivioZip dopo = archivio(file);
    ASSERT_EQ(dopo.voci().size(), prima.voci().size());
    for (size_t i = 0; i < prima.voci().size(); ++i) {
        const VoceZip& a = prima.voci()[i];
        const VoceZip& b = dopo.voci()[i];
        EXPECT_EQ(a.nome, b.nome);
        if (a.nome != "xl/worksheets/sheet2.xml" && a.nome != "xl/workbook.xml") {
            EXPECT_EQ(a.compressi, b.compressi) << a.nome.toStdString();
            EXPECT_EQ(a.crc, b.crc);
        }
    }
}

TEST_F(CelleXlsx, AReplacedFormulaTakesTheCalculationChainAway)
{
    ASSERT_TRUE(ScriviCelleXlsx(file, file, "Saldi", {numero(2, 3, 5)}).ok);
    const ArchivioZip z = archivio(file);
    EXPECT_EQ(z.trova("xl/calcChain.xml"), -1);
    EXPECT_FALSE(parte(file, "xl/_rels/workbook.xml.rels").contains("calcChain"));
    EXPECT_FALSE(parte(file, "[Content_Types].xml").contains("calcChain"));
    EXPECT_TRUE(parte(file, "[Content_Types].xml").contains("/xl/worksheets/sheet2.xml"));
    EXPECT_TRUE(parte(file, "xl/_rels/workbook.xml.rels").contains("rId2"));
}

// A formula's result given with it is stored beside the formula, which
// stays: as a number, or as a text the cell holds itself. A result for a
// cell without a formula, for no cell at all, or where a new cell takes the
// place writes nothing of its own; a sheet of the list without cells of its
// own is left as it was.
TEST_F(CelleXlsx, AFormulasResultIsStoredBesideTheFormula)
{
    const auto risultato = [](CellaXlsx c) {
        c.risultato = true;
        return c;
    };
    const std::vector<CelleFoglioXlsx> fogli = {
        {"Saldi",
         {risultato(numero(2, 3, 42)),          // C2: B2*2
          risultato(testo(7, 5, "sette")),      // E7: the shared formula's first cell, a text
          risultato(numero(7, 1, 5)),           // A7: a number, no formula
          risultato(numero(4, 4, 1)),           // D4: no cell
          numero(8, 5, 3), risultato(numero(8, 5, 9))}},   // E8: the new cell wins
        {"Note", {risultato(numero(1, 1, 1))}},
    };
    ASSERT_TRUE(ScriviCelleXlsx(file, file, fogli).ok);
    const FoglioLetto f = leggiFoglio(parte(file, "xl/worksheets/sheet2.xml"));
    QMap<QString, CellaLetta> perRef;
    for (const CellaLetta& c : f.celle)
        perRef[c.ref] = c;
    EXPECT_EQ(perRef.value("C2"), (CellaLetta{"C2", "4", "", "B2*2", "42"}));
    EXPECT_EQ(perRef.value("E7"), (CellaLetta{"E7", "", "str", "A7+1", "sette"}));
    EXPECT_EQ(perRef.value("F7"), (CellaLetta{"F7", "", "", "A7:A8*2", "2"}));
    EXPECT_EQ(perRef.value("A7"), (CellaLetta{"A7", "", "", "", "1"}));
    EXPECT_EQ(perRef.value("E8"), (CellaLetta{"E8", "", "", "", "3"}));
    EXPECT_FALSE(f.righe.contains("4"));
    EXPECT_EQ(leggiFoglio(parte(file, "xl/worksheets/sheet1.xml")).celle, QList<CellaLetta>{});
    // The workbook still computes everything again when opened.
    EXPECT_TRUE(parte(file, "xl/workbook.xml").contains(R"(fullCalcOnLoad="1")"));
}

// An empty workbook made from nothing, as the client's workbook starts: one
// sheet of the name given, read back as a workbook.
TEST(CartellaVuota, OneEmptySheetOfTheNameGiven)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("XK000042.xlsx");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CartellaVuotaXlsx("Foglio1"));
    }
    const FogliXlsx fogli = LeggiFogliXlsx(file);
    ASSERT_TRUE(fogli.esito.ok) << fogli.esito.errore.toStdString();
    EXPECT_EQ(fogli.nomi, QStringList{"Foglio1"});
    // A workbook the program can write into.
    ASSERT_TRUE(ScriviCelleXlsx(file, file, "Foglio1", {numero(1, 1, 7)}).ok);
    ArchivioZip z;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(z.leggi(f.readAll(), nullptr));
    QByteArray foglio;
    ASSERT_TRUE(z.contenuto("xl/worksheets/sheet1.xml", foglio, nullptr));
    EXPECT_EQ(leggiFoglio(foglio).celle, (QList<CellaLetta>{{"A1", "", "", "", "7"}}));
}

TEST_F(CelleXlsx, RefusedWritesLeaveTheWorkbookAsItWas)
{
    struct Caso {
        const char* nome;
        QString foglio;
        CellaXlsx cella;
        QString destinazione;
    };
    const Caso casi[] = {
        {"formula shared from the cell", "Saldi", numero(7, 5, 1), QString()},
        {"array formula", "Saldi", numero(7, 6, 1), QString()},
        {"no such sheet", "SALDI", numero(1, 1, 1), QString()},
        {"outside the sheet", "Saldi", numero(1, 16385, 1), QString()},
        {"not a number", "Saldi", numero(1, 1, std::nan("")), QString()},
        {"folder missing", "Saldi", numero(1, 1, 1), dir.filePath("manca/uscita.xlsx")},
        {"a folder in the way", "Saldi", numero(1, 1, 1), dir.path()},
    };
    const QByteArray originale = byte(file);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString destinazione = c.destinazione.isEmpty() ? file : c.destinazione;
        const EsitoXlsx e = ScriviCelleXlsx(file, destinazione, c.foglio, {c.cella});
        EXPECT_FALSE(e.ok);
        EXPECT_FALSE(e.errore.isEmpty());
        EXPECT_EQ(byte(file), originale);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("manca/uscita.xlsx")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"cartella.xlsx"});
}
