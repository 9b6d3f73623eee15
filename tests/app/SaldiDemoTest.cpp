// The balances workbook of the demo, exported as the user exports it: the
// check from the main frame, the client's code, "Varie..." > "Situazione
// cliente", then "Esporta", "XLSX", "ESPORTA". The workbook sums to the
// situation's TOTALI (every product the client holds has its row), and its
// total formula stores that sum for a reader that does not compute.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/xlsx/ArchivioZip.h"
#include "situation/CartellaCalcolata.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/PannelloEsportaSaldi.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {
namespace {

// Compares two totals reached by separate routes: the balance shown in the situation window and
// the sum of the cells read straight from the exported file's XML. The steps inside the window run
// in a callback registered before the window is opened, and they leave the total and the file path
// in locals of the test. Only after that is the workbook unzipped and summed. The URL opener is
// replaced for the test, so the export's request to open the file is recorded and compared with
// that path.
class SaldiDemo : public ProgrammaProva {
protected:
    void SetUp() override
    {
        m_libroDemo = true;
        ProgrammaProva::SetUp();
    }
    void TearDown() override
    {
        // The test's opener holds a reference to a list local to the test body, gone by now, so it
        // is dropped before the base tears down.
        shell::impostaApritore({});
        ProgrammaProva::TearDown();
    }
    // An amount of the grid as shown ("1.234,50", blank for 0).
    static double importo(QString testo)
    {
        // The thousands dots must go before the comma becomes a dot: "1.234,50" gives "1234,50",
        // then 1234.5. In the other order the decimal point would be removed too, giving 123450.
        return testo.trimmed().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    // The balance of the situation's TOTALI row.
    static double saldoTotale(SitCliente* sit)
    {
        const LayoutGriglia& l = sit->modello()->layout();
        for (int r = 0; r < sit->modello()->rowCount(); ++r) {
            const RigaSituazione& x = sit->modello()->riga(r);
            if (x.tipo == RigaSituazione::Tipo::Totale)
                for (size_t i = 0; i < l.colonne.size(); ++i)
                    if (l.colonne[i].codice == 10)   // SALDO
                        return importo(x.celle.value(int(i)));
        }
        // Not fatal here; the 0 returned then stops the test at its check that the total is above
        // zero.
        ADD_FAILURE() << "no TOTALI row with a balance";
        return 0;
    }
};

// The cells of column B of the workbook's first sheet as the file stores
// them (no computing): the numbers by row, and B2's formula and value.
struct ColonnaB {
    QMap<int, double> numeri;
    QString formula;
    QString valoreFormula;
};

ColonnaB leggiColonnaB(const QString& file)
{
    ColonnaB b;
    QFile f(file);
    ArchivioZip zip;
    QByteArray xml;
    if (!f.open(QIODevice::ReadOnly) || !zip.leggi(f.readAll(), nullptr)
        || !zip.contenuto(QStringLiteral("xl/worksheets/sheet1.xml"), xml, nullptr)) {
        ADD_FAILURE() << "cannot read " << file.toStdString();
        return b;
    }
    QXmlStreamReader x(xml);
    QString ref, tipo, formula, valore;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            tipo = x.attributes().value(QLatin1String("t")).toString();
            // Cleared at each cell, so one without a formula or value does not inherit those of
            // the cell before it.
            formula.clear();
            valore.clear();
        } else if (x.isStartElement() && x.name() == QLatin1String("f")) {
            formula = x.readElementText();
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            valore = x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // Anchored at both ends: "B12" gives row 12, while "AB12" is passed over.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^B(\\d+)$")).match(ref);
            if (!m.hasMatch())
                continue;
            const int riga = m.captured(1).toInt();
            // Formula cells stay out of the numbers, or the total in B2 could be counted as an
            // amount.
            if (!formula.isEmpty()) {
                if (riga == 2) {
                    b.formula = formula;
                    b.valoreFormula = valore;
                }
            } else if (tipo.isEmpty() && !valore.isEmpty()) {
                // A cell with a type may hold something else in its value, such as an index into
                // the shared strings, which must not be summed.
                b.numeri[riga] = valore.toDouble();
            }
        }
    }
    // Malformed XML also ends the loop, so a partial read shows up only here.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return b;
}

TEST_F(SaldiDemo, TheWorkbookOfClientsOneAndEighteenSumsToTheSituationsTotalAndStoresIt)
{
    QList<QUrl> aperti;
    shell::impostaApritore([&aperti](const QUrl& u) {
        aperti << u;
        return true;
    });
    for (const int cliente : {1, 18}) {
        SCOPED_TRACE(cliente);
        double totale = 0;
        QString file;
        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                totale = saldoTotale(sit);
                menu(sit, {QStringLiteral("Esporta")});
                auto* pannello = sit->findChild<PannelloEsportaSaldi*>(QStringLiteral("pctExcel"));
                ASSERT_TRUE(pannello && pannello->isVisible()) << "no export panel";
                clic(pannello->optTipo[0], segno(pannello->optTipo[0]));
                ASSERT_TRUE(pannello->optTipo[0]->isChecked());
                file = pannello->lbFilxls->text();
                ASSERT_TRUE(file.endsWith(QLatin1String(".xlsx"))) << file.toStdString();
                aperti.clear();
                clic(pannello->cmdExcel[1]);
                EXPECT_TRUE(msgbox_script::shownTexts().isEmpty())
                    << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(aperti, QList<QUrl>{QUrl::fromLocalFile(file)});
                sit->reject();
            },
            &aperta);
        apriSituazione(cliente);
        ASSERT_TRUE(aperta) << "no situation; " << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
        // A failed ASSERT in the callback leaves only the callback, so the test must stop here
        // itself.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(totale, 0);

        const ColonnaB b = leggiColonnaB(file);
        double somma = 0;
        for (auto it = b.numeri.cbegin(); it != b.numeri.cend(); ++it)
            if (it.key() >= 5)
                somma += it.value();
        // Half a cent of rounding for each number in the column and for the total: 20 numbers
        // allow 0.105.
        EXPECT_NEAR(somma, totale, 0.005 * b.numeri.size() + 0.005);
        EXPECT_EQ(b.formula, QStringLiteral("SUM(B5:B1000)"));
        if (CartellaCalcolata::disponibile()) {
            // Both figures come from the file, with no rounding for display, hence the much
            // tighter tolerance.
            EXPECT_NEAR(b.valoreFormula.toDouble(), somma, 1e-6) << "the total stored: " << b.valoreFormula.toStdString();
        }
    }
}

} // namespace
} // namespace vestra::test
