// The CSV exports of the list windows: the file's form (golden file), the
// value rules, the empty list, a file that cannot be written, the hand-over.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "core/Globals.h"
#include "core/Percorsi.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "services/Csv.h"
#include "vestra/BuildInfo.h"
#include "services/ui/EsportaCsv.h"
#include "support/ProgrammaProva.h"

using namespace vestra;

namespace {

// Gives each test a two-row grid whose sixth column is hidden, a temporary folder for the exports,
// and a stub in place of the spreadsheet that records its arguments.
class CsvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Comes before the paths are set below, because it resets the globals that hold them.
        resetGlobals();
        msgbox_script::clear();
        percorsi().gsCartellaTemp = dir.path() + QLatin1Char('/');
        percorsi().gsFileIni = dir.filePath(QStringLiteral("Vestra11PP.ini"));
        argomenti = dir.filePath(QStringLiteral("argomenti"));
        // The export takes the spreadsheet program from this setting. The stub writes what it
        // receives to the file argomenti, which does not exist until something has been handed
        // over.
        ScriviIni(percorsi().gsFileIni, QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"),
                  test::creaProgrammaProva(dir.filePath(QStringLiteral("foglio.sh")), argomenti));

        // Codice, Descrizione, Nota, Importo, Data, and a hidden column.
        modello.setColumnCount(6);
        // The line break in the second title tells the exports apart: the array grid keeps a line
        // feed, the plain grid joins the two halves.
        const char* titoli[] = {"Codice", "Descri\r\nzione", "Nota", "Importo", "Data", "Nascosta"};
        for (int c = 0; c < 6; ++c)
            modello.setHeaderData(c, Qt::Horizontal, QString::fromLatin1(titoli[c]));
        // The value type of a column is stored in its header under a role of its own. Columns 0, 1
        // and 5 are left without one.
        modello.setHeaderData(2, Qt::Horizontal, int(TipoValoreCsv::Testo), kRuoloTipoCsv);
        modello.setHeaderData(3, Qt::Horizontal, int(TipoValoreCsv::Numero), kRuoloTipoCsv);
        modello.setHeaderData(4, Qt::Horizontal, int(TipoValoreCsv::Data), kRuoloTipoCsv);
        // The first row has outer blanks to trim, a separator to quote and an empty note.
        aggiungi({QStringLiteral("A1"), QStringLiteral("  FONDO; AZIONARIO "), QVariant(), 1234.5,
                  dayNumber(QDate(2005, 12, 31)), QStringLiteral("x")});
        // The second row has a code that looks like a formula, quotes and a line feed in the text,
        // an empty amount, and day 0, which is no date.
        aggiungi({QStringLiteral("=B2"), QStringLiteral("DESCR \"X\"\n"), QStringLiteral("nota"), QVariant(), 0.0,
                  QStringLiteral("y")});
        vista.setModel(&modello);
        vista.setColumnHidden(5, true);
    }
    void TearDown() override
    {
        msgbox_script::clear();
    }
    // Stores the raw values, so numbers and days reach the export unformatted and it has to apply
    // the column types itself.
    void aggiungi(const QVariantList& valori)
    {
        const int r = modello.rowCount();
        modello.insertRow(r);
        for (int c = 0; c < valori.size(); ++c)
            modello.setData(modello.index(r, c), valori.at(c), Qt::EditRole);
    }
    // Gives an empty array when the file cannot be opened, so a missing file and an empty one look
    // the same to the caller.
    static QByteArray leggi(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString argomenti;
    // Declared before vista, so the view is destroyed before the model it shows.
    QStandardItemModel modello;
    QTableView vista;
};

} // namespace

TEST_F(CsvTest, DataExportMatchesTheGoldenFileAndIsHandedToTheSpreadsheet)
{
    ASSERT_TRUE(EsportaDatiCsv(&vista, QStringLiteral("Prova")));
    const QString path = dir.filePath(QStringLiteral("EXPProva.csv"));
    const QByteArray atteso = leggi(QStringLiteral(VESTRA_SOURCE_DIR "/tests/services/golden/EXPProva.csv"));
    // Without this check a missing golden file and a missing export would both read as empty and
    // compare equal.
    ASSERT_FALSE(atteso.isEmpty());
    EXPECT_EQ(leggi(path), atteso);
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(test::argomentiRicevuti(argomenti), QStringList{path});

    // The same name again replaces the file.
    modello.removeRow(1);
    ASSERT_TRUE(EsportaDatiCsv(&vista, QStringLiteral("Prova")));
    // One row was removed, so the header and one row are left, two line ends. Appending to the old
    // file would give more.
    EXPECT_EQ(leggi(path).count("\r\n"), 2);
}

TEST_F(CsvTest, FieldsAreQuotedAndGuardedOnlyWhereNeeded)
{
    // A text beginning with =, +, - or @ gets an apostrophe, and only then is quoting decided:
    // =A;B becomes '=A;B and, because of the separator, is put in quotes with the apostrophe
    // inside. The sign in A=B is not at the start, so that text stays as it is.
    struct Caso {
        QString testo;
        QString atteso;
    } casi[] = {
        {"ABC", "ABC"},
        {"A;B", "\"A;B\""},
        {"DI \"NOME\"", "\"DI \"\"NOME\"\"\""},
        {"RIGA\rDUE", "\"RIGA\rDUE\""},
        {"=1+1", "'=1+1"},
        {"+39 02", "'+39 02"},
        {"-FONDO", "'-FONDO"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=A;B", "\"'=A;B\""},
        {"A=B", "A=B"},
        {"", ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(CampoCsv(c.testo), c.atteso) << c.testo.toStdString();

    // Numbers stay numbers, negative ones included; dates need a day above 0.
    EXPECT_EQ(ValoreCsv(-12.5, TipoValoreCsv::Automatico), QStringLiteral("-12,5"));
    EXPECT_EQ(ValoreCsv(1234567.25, TipoValoreCsv::Numero), QStringLiteral("1234567,25"));
    // A missing value depends on the type: a number column writes 0, while text and date columns
    // stay empty.
    EXPECT_EQ(ValoreCsv(QVariant(), TipoValoreCsv::Numero), QStringLiteral("0"));
    EXPECT_EQ(ValoreCsv(QVariant(), TipoValoreCsv::Testo), QString());
    EXPECT_EQ(ValoreCsv(QVariant(), TipoValoreCsv::Data), QString());
    // The day is rounded, not cut: 02/01/2026 plus 0.6 gives 03/01/2026.
    EXPECT_EQ(ValoreCsv(dayNumber(QDate(2026, 1, 2)) + 0.6, TipoValoreCsv::Data), QStringLiteral("03/01/2026"));
    EXPECT_EQ(ValoreCsv(QDate(2026, 1, 2), TipoValoreCsv::Automatico), QStringLiteral("02/01/2026"));
}

TEST_F(CsvTest, TheOtherTwoExportsKeepTheirHeaderAndColumnRules)
{
    // Array grid: every column, the header keeps its line feed (quoted).
    const QByteArray griglia = ContenutoGrigliaCsv(modello);
    // This export receives only the model, which knows nothing of hidden columns, so Nascosta is
    // written too.
    EXPECT_TRUE(griglia.contains("Codice;\"Descri\nzione\";Nota;Importo;Data;Nascosta;\r\n"));
    EXPECT_TRUE(griglia.contains("A1;\"FONDO; AZIONARIO\";;1234,5;"));
    // Plain grid: shown columns only, texts as shown.
    const QByteArray classifica = ContenutoClassificaCsv(modello, ColonneVisibili(&vista));
    EXPECT_TRUE(classifica.contains("Codice;Descrizione;Nota;Importo;Data;\r\n"));
    EXPECT_FALSE(classifica.contains("Nascosta"));

    // One row whose first cell is empty is no data for the plain grid only.
    QStandardItemModel vuota(1, 2);
    vuota.setData(vuota.index(0, 1), QStringLiteral("x"));
    // The row does hold an "x" in its second column, but the plain grid goes by the first cell.
    EXPECT_TRUE(ContenutoClassificaCsv(vuota, {0, 1}).isEmpty());
    EXPECT_FALSE(ContenutoGrigliaCsv(vuota).isEmpty());
}

TEST_F(CsvTest, AnEmptyGridGivesTheMessageAndNoFile)
{
    QStandardItemModel vuoto(0, 3);
    QTableView v;
    v.setModel(&vuoto);
    // The three exports share one signature, so the same checks run on each through a function
    // pointer.
    for (auto esporta : {&EsportaDatiCsv, &EsportaGrigliaCsv, &EsportaClassificaCsv}) {
        msgbox_script::clear();
        EXPECT_FALSE(esporta(&v, QStringLiteral("Vuoto")));
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("NESSUN DATO DA ESPORTARE")});
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("EXPVuoto.csv"))));
    }
}

TEST_F(CsvTest, AFileThatCannotBeWrittenAsksRetryOrCancel)
{
    // A folder in the file's place cannot be opened for writing, whoever runs the test.
    const QString path = dir.filePath(QStringLiteral("EXPBloccato.csv"));
    ASSERT_TRUE(QDir().mkdir(path));
    // The answers are used in order: Retry makes a second attempt, which fails like the first, and
    // Cancel ends it with false. That is why exactly two messages are expected.
    msgbox_script::pushAnswer(vbRetry);
    msgbox_script::pushAnswer(vbCancel);
    EXPECT_FALSE(EsportaDatiCsv(&vista, QStringLiteral("Bloccato")));
    ASSERT_EQ(msgbox_script::shown().size(), 2u);
    for (const ShownMessage& m : msgbox_script::shown()) {
        EXPECT_EQ(m.text, QStringLiteral("Il foglio Excel \n") + path + QStringLiteral("\nè già aperto"));
        EXPECT_EQ(m.title, QStringLiteral("EXCEL IN ESECUZIONE"));
        EXPECT_EQ(m.buttons, vbRetryCancel + vbCritical);
    }
    EXPECT_FALSE(QFile::exists(argomenti));   // nothing handed over

    // The writing function itself only returns the outcome; the question to the user belongs to
    // the export around it.
    EXPECT_EQ(ScriviCsv(path, "x;\r\n").esito, EsitoCsv::NonScrivibile);
}
