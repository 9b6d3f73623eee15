// The client's statement printed from the situation as the user reaches it
// (the check from the main frame, the client's code, "Varie..." >
// "Situazione cliente", "Stampe..." > "1) Estratto conto Cliente"), read
// back from its PDF: the movement detail of a fund in another currency
// states each figure in its own currency, and descriptions that differ only
// at their end print whole, so that their rows tell the products apart.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "core/Impostazioni.h"
#include "platform/db/Database.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "situation/TestoPdf.h"
#include "situation/ui/SitCliente.h"
#include "vestra/BuildInfo.h"

namespace vestra::test {
namespace {

class EstrattoConto : public ProgrammaProva {
protected:
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "pdftotext (poppler-utils, scripts/install-deps) is needed to read the statement";
        // The program's layouts installed in the book's report folder.
        const QDir spediti(QStringLiteral(VESTRA_SOURCE_DIR "/reports/"));
        for (const QString& f : spediti.entryList({QStringLiteral("*.vrpt")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(spediti.filePath(f), m_env->reportDir() + f)) << f.toStdString();
        report::print_script::clear();
        report::print_script::setCartella(m_env->root());
        report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
        modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    }
    // The statement of the client's situation, with the option "EC" or
    // "Mov." chosen on the print panel: the text of its PDF.
    QString stampa(int cliente, const char* opzione)
    {
        QString testo;
        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                report::print_script::clear();
                menu(sit, {QStringLiteral("Stampe..."), QStringLiteral("1) Estratto conto Cliente")});
                auto* scelta = sit->findChild<QRadioButton*>(
                    QString::fromLatin1(QLatin1String(opzione) == QLatin1String("EC") ? "Option1_0" : "Option1_1"));
                ASSERT_TRUE(scelta && scelta->isVisible() && scelta->isEnabled()) << "no option " << opzione;
                clic(scelta, segno(scelta));
                ASSERT_TRUE(scelta->isChecked());
                auto* conferma = sit->findChild<QPushButton*>(QStringLiteral("PrtSI"));
                ASSERT_TRUE(conferma && conferma->isVisible()) << "no print panel";
                clic(conferma);
                ASSERT_FALSE(report::print_script::lavori().empty())
                    << "nothing printed; " << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
                testo = testoPdf(report::print_script::lavori().front().pdf);
                sit->reject();
            },
            &aperta);
        apriSituazione(cliente);
        EXPECT_TRUE(aperta) << "no situation; " << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
        return testo;
    }
};

// A fund in another currency: every movement line of the detail reads its
// unit value in that currency, as the movement list shows it (MovIndiceMon),
// right after the currency's code; the euro figure never stands beside that
// code. Its amounts are in euro, as their headings say, and no text of the
// detail (a causal's long description) is cut short.
TEST_F(EstrattoConto, TheMovementDetailStatesAForeignFundsUnitValueInItsOwnCurrency)
{
    // The client holding the most movements of a fund in another currency
    // at a rate other than 1, in the period the situation opens on.
    auto q = db().query(QStringLiteral(
        "SELECT Cointestatari.CoCliente, Movimenti.MovMandato FROM Movimenti"
        " INNER JOIN Mandati ON Mandati.ManMandato = Movimenti.MovMandato"
        " INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
        " INNER JOIN Cointestatari ON Cointestatari.CoMandato = Movimenti.MovMandato"
        " WHERE TabProdotti.Moneta <> 'EUR' AND Movimenti.MovIndiceCmb <> 1 AND Movimenti.MovData <= ?"
        " GROUP BY Cointestatari.CoCliente, Movimenti.MovMandato ORDER BY COUNT(*) DESC, Cointestatari.CoCliente"
        " LIMIT 1"),
        {dataA()});
    ASSERT_TRUE(q.next()) << "the book holds no fund in another currency";
    const int cliente = q.value(0).toInt();
    const QString mandato = q.value(1).toString();
    q.finish();

    const QString testo = stampa(cliente, "Mov.");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(testo.contains(QLatin1String("Dettaglio dei movimenti"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QLatin1String("IMPORTO EUR"))) << testo.toStdString();
    EXPECT_FALSE(testo.contains(QChar(0x2026))) << testo.toStdString();
    const QStringList righe = testo.split(QLatin1Char('\n'));

    // The mandate's movements as the print copied them.
    auto m = db().query(QStringLiteral("SELECT MovCodice, MovData, MovMonetaInd, MovIndiceMon, MovIndice FROM MovCliente"
                                       " WHERE MovMandato = ? ORDER BY MovData, MovCodice"),
                        {mandato});
    int lette = 0, diverse = 0;
    while (m.next()) {
        const QString codice = m.value(0).toString().trimmed();
        const QString data = dateFromDayNumber(m.value(1).toDouble()).toString(QStringLiteral("dd/MM/yy"));
        const QString moneta = m.value(2).toString().trimmed();
        const QString mon = formatNumber(m.value(3).toDouble(), QStringLiteral("#,##0.000"));
        const QString euro = formatNumber(m.value(4).toDouble(), QStringLiteral("#,##0.000"));
        SCOPED_TRACE((codice + QLatin1Char(' ') + data + QLatin1Char(' ') + moneta + QLatin1Char(' ') + mon).toStdString());
        ASSERT_NE(moneta, QLatin1String("EUR"));
        const QRegularExpression inizio(QStringLiteral("^\\s*%1\\s+%2\\s").arg(QRegularExpression::escape(codice),
                                                                             QRegularExpression::escape(data)));
        QString riga;
        for (const QString& r : righe)
            if (inizio.match(r).hasMatch())
                riga = r;
        ASSERT_FALSE(riga.isEmpty()) << "no line of the movement in\n" << testo.toStdString();
        ++lette;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\s%1\\s+%2(\\s|$)")
                                           .arg(QRegularExpression::escape(moneta), QRegularExpression::escape(mon)))
                        .match(riga)
                        .hasMatch())
            << riga.toStdString();
        if (euro != mon) {
            ++diverse;
            EXPECT_FALSE(riga.contains(QRegularExpression(QStringLiteral("\\s%1(\\s|$)").arg(QRegularExpression::escape(euro)))))
                << "the euro unit value " << euro.toStdString() << " printed: " << riga.toStdString();
        }
    }
    EXPECT_GT(lette, 0) << "no movement of " << mandato.toStdString();
    EXPECT_GT(diverse, 0) << "no unit value that differs from its euro figure";
}

// Products whose descriptions run past their column and differ only at
// their end: each row of the statement reads its product's description
// whole, over more lines of the row where it needs them, and nothing of the
// print is cut short with "…".
TEST_F(EstrattoConto, DescriptionsThatDifferAtTheirEndPrintWhole)
{
    // The client's products, each given a long description that tells it
    // apart only by its last word.
    auto q = db().query(QStringLiteral("SELECT DISTINCT Mandati.ManMandato, Mandati.ManProdotto FROM Mandati"
                                       " INNER JOIN Cointestatari ON Cointestatari.CoMandato = Mandati.ManMandato"
                                       " WHERE Cointestatari.CoCliente = ? ORDER BY Mandati.ManMandato"),
                        {kCliente});
    QMap<QString, QString> descrizioni;   // mandate -> its product's description
    QMap<QString, QString> perProdotto;
    while (q.next()) {
        const QString prodotto = q.value(1).toString();
        if (!perProdotto.contains(prodotto))
            perProdotto[prodotto] = QStringLiteral("FONDI OBBLIGAZIONARI EURO CORPORATE A BREVE TERMINE CLASSE %1")
                                        .arg(QChar(char16_t(u'A' + perProdotto.size())));
        descrizioni[q.value(0).toString()] = perProdotto[prodotto];
    }
    q.finish();
    ASSERT_GE(perProdotto.size(), 2);
    for (auto it = perProdotto.cbegin(); it != perProdotto.cend(); ++it)
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TabProdotti SET Descrizione = ? WHERE Codice = ?"), {it.value(), it.key()}));

    const QString testo = stampa(kCliente, "EC");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(testo.contains(QChar(0x2026))) << testo.toStdString();
    const QStringList righe = testo.split(QLatin1Char('\n'));
    int mostrati = 0;
    for (auto it = descrizioni.cbegin(); it != descrizioni.cend(); ++it) {
        qsizetype i = 0;
        while (i < righe.size() && !righe[i].contains(QRegularExpression(QStringLiteral("^\\s*%1\\s").arg(it.key()))))
            ++i;
        if (i == righe.size())
            continue;   // a mandate the period does not show
        ++mostrati;
        // Its words in order, on its row's lines (the next row's code ends them).
        QStringList parole = it.value().split(QLatin1Char(' '));
        for (qsizetype r = i; r < righe.size() && !parole.isEmpty(); ++r) {
            if (r > i && righe[r].contains(QRegularExpression(QStringLiteral("^\\s*\\d{6,}\\s"))))
                break;
            for (const QString& parola : righe[r].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (!parole.isEmpty() && parola == parole.front())
                    parole.removeFirst();
        }
        EXPECT_TRUE(parole.isEmpty()) << it.key().toStdString() << " misses \"" << parole.join(' ').toStdString()
                                      << "\" of \"" << it.value().toStdString() << "\" in\n"
                                      << testo.toStdString();
    }
    EXPECT_GE(mostrati, 2) << testo.toStdString();
}

} // namespace
} // namespace vestra::test
