// The workbook choices of the balances export in the situation window: the
// export workbook filled and opened, or refused with nothing opened; the
// average-yield workbook stored as the client's limits, or refused with the
// stored limits kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QUrl>

#include <xlsxwriter.h>

#include "EspSaldiFixture.h"
#include "core/Impostazioni.h"
#include "core/ModuliStampa.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "platform/xlsx/ArchivioZip.h"
#include "situation/EsportaSaldiXls.h"
#include "situation/RendimentoMedio.h"
#include "situation/ui/PannelloEsportaSaldi.h"
#include "situation/ui/SitCliente.h"

using namespace vestra;
using vestra::test::d;

namespace {

class EspSaldiCartelle : public vestra::test::EspSaldiFixture
{
public:
    void SetUp() override
    {
        EspSaldiFixture::SetUp();
        ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldiC"), QStringLiteral("01020304"));
        ScriviIni(ini, QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("xlsx"));
        prodotto("PNON", "EUR", 0, "AZI");
        // The products placed on the sheet: the client's on row 5, one he
        // does not hold on row 6.
        CreaTabProdExpo();
        run("DELETE FROM TabProdExpo");
        run("INSERT INTO TabProdExpo (Codice, Riga) VALUES ('PAZI', 5), ('PNON', 6)");
        apri();
    }
    // A workbook with the balances sheet "Saldi"; formulas maps a cell
    // ("D2") to its formula or, without "=", to a text.
    static void cartella(const QString& file, const std::vector<std::pair<const char*, const char*>>& formule = {})
    {
        lxw_workbook* wb = workbook_new(file.toUtf8().constData());
        lxw_worksheet* s = workbook_add_worksheet(wb, "Saldi");
        for (const auto& [cella, testo] : formule) {
            const lxw_row_t r = lxw_name_to_row(cella);
            const lxw_col_t c = lxw_name_to_col(cella);
            if (testo[0] == '=')
                worksheet_write_formula(s, r, c, testo, nullptr);
            else
                worksheet_write_string(s, r, c, testo, nullptr);
        }
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    static QVariantList limiti(int cliente)
    {
        QSqlQuery q(db().sql());
        q.prepare("SELECT PpPercPrfMin, PpOut, PpData, PpPercRendim, PpPercVarian FROM PersPortafoglio"
                  " WHERE PpCliente = ? AND PpMandato = '   z'");
        q.addBindValue(cliente);
        QVariantList v;
        if (q.exec() && q.next())
            for (int i = 0; i < 5; ++i)
                v << q.value(i);
        return v;
    }
};

// The text of the sheet XML of a written workbook.
QByteArray foglioScritto(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    ArchivioZip z;
    QByteArray xml;
    if (!z.leggi(f.readAll(), nullptr) || !z.contenuto(QStringLiteral("xl/worksheets/sheet1.xml"), xml, nullptr))
        return {};
    return xml;
}

} // namespace

TEST_F(EspSaldiCartelle, ExportWorkbookFilledFromTheTemplateThenOpened)
{
    cartella(ModelloSaldiXls(dir.path()));
    const QString file = dir.path() + QStringLiteral("/Saldi.xlsx");
    w->cmdEspSaldi_Click();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(aperti, QList<QUrl>{QUrl::fromLocalFile(file)});
    const QByteArray xml = foglioScritto(file);
    EXPECT_TRUE(xml.contains(R"(<c r="B5"><v>1000</v></c>)")) << xml.toStdString();   // 100 units at 10
    EXPECT_TRUE(xml.contains(R"(<c r="B6"><v>0</v></c><c r="C6"><v>0</v></c><c r="D6"><v>0</v></c>)"));

    // No sheet of that name: told, the workbook kept, nothing opened.
    aperti.clear();
    const QByteArray prima = foglioScritto(file);
    ScriviIni(ini, "PARAMETRI", "EspSaldiF", "x");
    w->cmdEspSaldi_Click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("IL FOGLIO  'x'  NON ESISTE")});
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_EQ(foglioScritto(file), prima);

    // Neither the workbook nor the template.
    msgbox_script::clear();
    ScriviIni(ini, "ESPSALDI", "FILE", "Altro");
    ScriviIni(ini, "PARAMETRI", "EspSaldiF", "");
    QFile::remove(ModelloSaldiXls(dir.path()));
    w->cmdEspSaldi_Click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("File esterno inesistente")});
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("Altro.xlsx")));
}

TEST_F(EspSaldiCartelle, AverageYieldStoredOrRefusedWithTheLimitsKept)
{
    if (!RendimentoMedioDisponibile())
        GTEST_SKIP() << "built without the workbook engine";
    const QString rend = dir.filePath(QStringLiteral("rend.xlsx"));
    // D2: the balances over 100; D3: twice the balance plus the unvalued
    // product's opening; D11 a text; D12 the spread of the balances, which
    // the formula engine cannot compute over a range (its MAX and MIN take
    // single values only).
    cartella(rend, {{"D2", "=SUM(B5:B9)/100"}, {"D3", "=B5*2+C6"}, {"D11", "nessun numero"},
                    {"D12", "=MAX(B5:B9)-MIN(B5:B9)"}});
    const auto contenuto = [](const QString& f) {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray originale = contenuto(rend);
    ScriviIni(ini, "PARAMETRI", "EspSaldRmP", rend);
    ScriviIni(ini, "PARAMETRI", "EspSaldRmX", "4");
    ScriviIni(ini, "PARAMETRI", "EspSaldRmY", "2");
    w->cmdExcel_Click(3);
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(limiti(1), (QVariantList{0.0, " ", 0.0, 10.0, 2000.0}));

    struct Caso {
        const char* riga;
        QString messaggio;
    };
    const Caso casi[] = {
        {"11", QString::fromUtf8("Il risultato in riga 11, colonna 4 del foglio non è un numero")},
        {"12", QString::fromUtf8("Il risultato in riga 12, colonna 4 del foglio non è un numero\n#ERR!")},
    };
    for (const Caso& c : casi) {
        msgbox_script::clear();
        ScriviIni(ini, "PARAMETRI", "EspSaldRmY", c.riga);
        w->cmdExcel_Click(3);
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{c.messaggio}) << c.riga;
        EXPECT_EQ(limiti(1), (QVariantList{0.0, " ", 0.0, 10.0, 2000.0}));
    }
    EXPECT_EQ(contenuto(rend), originale);   // the workbook is only read

    // The old binary format is refused by name.
    msgbox_script::clear();
    const QString vecchio = dir.filePath(QStringLiteral("rend.xls"));
    QFile::copy(rend, vecchio);
    ScriviIni(ini, "PARAMETRI", "EspSaldRmP", vecchio);
    w->cmdExcel_Click(3);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Il file ") + vecchio
                                      + QString::fromUtf8("\nè in formato .xls: salvarlo in formato .xlsx")});
}
