// Figures reached from the client situation as the user reaches them (the
// check from the main frame, the client's code, "Varie..." > "Situazione
// cliente"): the statement printed in either view, and the movement list of
// a fund with no unit value stored, each against the situation's own grid.
#include <QApplication>
#include <QComboBox>
#include <QMap>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "core/Impostazioni.h"
#include "movements/ui/EleMovCl.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "situation/TestoPdf.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Messaggi.h"
#include "vestra/BuildInfo.h"

namespace vestra::test {
namespace {

class CifreDallaSituazione : public ProgrammaProva {
protected:
    // An amount of the grid as shown ("1.234,50", blank for 0).
    static double importo(QString testo)
    {
        return testo.trimmed().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    // The cells of the grid's row of that kind (and mandate), by column code.
    static QMap<int, double> riga(SitCliente* sit, RigaSituazione::Tipo tipo, const QString& mandato = QString())
    {
        QMap<int, double> celle;
        const LayoutGriglia& l = sit->modello()->layout();
        for (int r = 0; r < sit->modello()->rowCount(); ++r) {
            const RigaSituazione& x = sit->modello()->riga(r);
            if (x.tipo == tipo && (mandato.isEmpty() || x.mandato.trimmed() == mandato))
                for (size_t i = 0; i < l.colonne.size(); ++i)
                    celle[l.colonne[i].codice] = importo(x.celle.value(int(i)));
        }
        return celle;
    }
};

// The statement's footer prints the invested amount, the transfers and the
// withdrawals of the view chosen on the situation, as its totals row shows
// them; the client's fees make the two views differ.
TEST_F(CifreDallaSituazione, TheStatementsFooterShowsTheTotalsOfEitherView)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "pdftotext (poppler-utils, scripts/install-deps) is needed to read the statement";
    ASSERT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti INNER JOIN Cointestatari"
                                         " ON CoMandato = MovMandato WHERE CoCliente = ? AND MovSpese > 0"),
                          {kCliente})
                  .toInt(),
              0)
        << "the client has no fees";
    ASSERT_NO_FATAL_FAILURE(stampeInPdf());

    QList<double> investiti;
    bool aperta = false;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            for (const char* vista : {"Netto", "Lordo"}) {
                SCOPED_TRACE(vista);
                scegli(sit->findChild<QComboBox*>(QStringLiteral("Combo1")), QString::fromLatin1(vista));
                QCoreApplication::processEvents();
                const QMap<int, double> totali = riga(sit, RigaSituazione::Tipo::Totale);
                for (int codice : {5, 6, 7, 8})
                    ASSERT_TRUE(totali.contains(codice)) << "the grid shows no column " << codice;
                investiti << totali[8];

                report::print_script::clear();
                menu(sit, {QStringLiteral("Stampe..."), QStringLiteral("1) Estratto conto Cliente")});
                auto* stampa = sit->findChild<QPushButton*>(QStringLiteral("PrtSI"));
                ASSERT_TRUE(stampa && stampa->isVisible()) << "no print panel";
                clic(stampa);
                ASSERT_FALSE(report::print_script::lavori().empty()) << "nothing printed; " << messaggi().toStdString();
                const QString testo = testoPdf(report::print_script::lavori().front().pdf);
                // Transfers out are printed without their sign.
                const QList<double> piede = importiRiga(testo, QStringLiteral("Trasf. + / -"));
                ASSERT_EQ(piede.size(), 3) << testo.toStdString();
                EXPECT_NEAR(piede[0], totali[5], 0.005);
                EXPECT_NEAR(piede[1], -totali[6], 0.005);
                EXPECT_NEAR(piede[2], totali[8], 0.005);
                EXPECT_NEAR(importiRiga(testo, QStringLiteral("Versato lordo")).value(2), totali[7], 0.005);
            }
            sit->reject();
        },
        &aperta);
    apriSituazione(kCliente);
    ASSERT_TRUE(aperta) << "no situation; " << messaggi().toStdString();
    ASSERT_EQ(investiti.size(), 2);
    EXPECT_NE(investiti[0], investiti[1]);
}

// A fund whose unit values are not stored (as a new fund's are not): its
// mandate's movement list shows the balance the situation's row shows.
TEST_F(CifreDallaSituazione, AFundWithoutUnitValuesHasOneBalanceInTheListAndTheSituation)
{
    // The client's euro funds lose their unit values.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Indici WHERE IndProdotto IN (SELECT ManProdotto FROM Mandati"
                                         " INNER JOIN Cointestatari ON CoMandato = ManMandato"
                                         " INNER JOIN TabProdotti ON Codice = ManProdotto"
                                         " WHERE CoCliente = ? AND Moneta = 'EUR')"),
                          {kCliente}));

    double saldoSituazione = -1;
    QString saldoElenco;
    bool aperta = false, elenco = false;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            // The first mandate listed of such a fund.
            int r = -1;
            for (int i = 0; i < sit->modello()->rowCount() && r < 0; ++i) {
                const RigaSituazione& x = sit->modello()->riga(i);
                if (x.tipo == RigaSituazione::Tipo::Mandato
                    && db().scalar(QStringLiteral("SELECT Moneta FROM TabProdotti INNER JOIN Mandati"
                                                  " ON ManProdotto = Codice WHERE ManMandato = ?"),
                                   {x.mandato.trimmed()})
                               .toString()
                           == QLatin1String("EUR"))
                    r = i;
            }
            ASSERT_GE(r, 0) << "no euro fund in the situation";
            saldoSituazione = riga(sit, RigaSituazione::Tipo::Mandato, sit->modello()->riga(r).mandato.trimmed())
                                  .value(10, -1);
            quandoApre<EleMovCl>(
                [&](EleMovCl* l) {
                    saldoElenco = l->pannello(3);
                    esci(l);
                },
                &elenco);
            const QPoint punto =
                sit->griglia()->visualRect(sit->modello()->index(r, sit->modello()->layout().colMandato)).center();
            doppioClic(sit->griglia()->viewport(), punto);
            sit->reject();
        },
        &aperta);
    apriSituazione(kCliente);
    ASSERT_TRUE(aperta && elenco) << aperta << elenco << "; " << messaggi().toStdString();
    ASSERT_GT(saldoSituazione, 0);
    ASSERT_TRUE(saldoElenco.startsWith(QStringLiteral("Saldo:"))) << saldoElenco.toStdString();
    EXPECT_NEAR(importo(saldoElenco.mid(6)), saldoSituazione, 0.005) << saldoElenco.toStdString();
}

} // namespace
} // namespace vestra::test
