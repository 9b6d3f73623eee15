// The check asked from the client situation by F3, as the user asks it, on
// a book whose unit values stop before today: the situation ends on the last
// unit value's day, and the check it opens runs over the same period, its
// end included, so that each mandate shows the balance the situation shows,
// a deposit after that day left out by both.
#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QTest>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {
namespace {

class ControlloDallaSituazione : public ProgrammaProva {
protected:
    // An amount as a grid shows it ("1.234,50", blank for 0).
    static double importo(QString testo)
    {
        return testo.trimmed().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    static QString messaggi() { return msgbox_script::shownTexts().join(QLatin1Char('|')); }
};

TEST_F(ControlloDallaSituazione, TheCheckByF3RunsOverTheSituationsPeriodMandateByMandate)
{
    // The book's unit values stop twenty days before today (31/12/2025).
    const int ultimo = static_cast<int>(dayNumber(QDate(2025, 12, 11)));
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Indici WHERE IndData > ? AND IndData < ?"),
                          {ultimo, kDayNumberFixedValue}));
    ASSERT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndData = ?"), {ultimo}).toInt(), 0)
        << "no unit value on the last day";
    ASSERT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = ?"), {kCliente})
                  .toInt(),
              0)
        << "the client has no limits: F3 would open his limits window";
    // A deposit after that day, before today, in the client's first mandate
    // of a euro fund valued by its units: inside a period up to today, after
    // one that ends on the last unit value.
    const QString mandato =
        db().scalar(QStringLiteral("SELECT MIN(ManMandato) FROM Mandati INNER JOIN Cointestatari ON CoMandato = ManMandato"
                                   " INNER JOIN TabProdotti ON Codice = ManProdotto"
                                   " WHERE CoCliente = ? AND Moneta = 'EUR' AND ManProdotto IN"
                                   " (SELECT IndProdotto FROM Indici WHERE IndData = ? AND IndValore <> 1)"),
                    {kCliente, ultimo})
            .toString();
    ASSERT_FALSE(mandato.isEmpty()) << "no euro fund with unit values";
    const int giornoDopo = ultimo + 5;
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Movimenti (MovMandato, MovData, MovCausale, MovImporto, MovQuote,"
                                         " MovSpese, MovCommissioni)"
                                         " SELECT MovMandato, ?, MovCausale, 5000, MovQuote, 0, 0 FROM Movimenti"
                                         " WHERE MovMandato = ? AND MovCausale IN (SELECT Codice FROM TabCausali"
                                         " WHERE Segno = '+' AND Tipo = 'V') LIMIT 1"),
                          {giornoDopo, mandato}))
        << db().lastError().toStdString();
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = ? AND MovData = ?"),
                          {mandato, giornoDopo})
                  .toInt(),
              1);

    QString fine;
    QMap<QString, double> situazione, controllo;
    bool aperta = false, chiesto = false;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            fine = sit->campo(6)->text() + QLatin1Char('/') + sit->campo(7)->text() + QLatin1Char('/')
                   + sit->campo(8)->text();
            const LayoutGriglia& l = sit->modello()->layout();
            int colSaldo = -1;
            for (size_t i = 0; i < l.colonne.size(); ++i)
                if (l.colonne[i].codice == 10)
                    colSaldo = int(i);
            ASSERT_GE(colSaldo, 0) << "no balance column";
            for (int r = 0; r < sit->modello()->rowCount(); ++r) {
                const RigaSituazione& x = sit->modello()->riga(r);
                if (x.tipo == RigaSituazione::Tipo::Mandato)
                    situazione[x.mandato.trimmed()] = importo(x.celle.value(colSaldo));
            }
            quandoApre<QDialog>(
                [&](QDialog* ospite) {
                    auto* ck = ospite->findChild<CkPersCl*>();
                    ASSERT_NE(ck, nullptr) << "F3 did not open the check";
                    // The check runs when its window becomes active.
                    (void)QTest::qWaitFor([&] { return !ck->modelloRighe(0)->righe().isEmpty(); }, 5000);
                    for (const RigaControllo& r : ck->modelloRighe(0)->righe())
                        controllo[r.mandato.trimmed()] = r.saldo.toDouble();
                    prova::tasto(ospite, Qt::Key_Escape);
                    if (ospite->isVisible())
                        ospite->reject();
                },
                &chiesto, sit);
            prova::tasto(sit->griglia(), Qt::Key_F3);
            QTest::qWait(20);
            sit->reject();
        },
        &aperta);
    apriSituazione(kCliente);
    ASSERT_TRUE(aperta) << messaggi().toStdString();
    ASSERT_TRUE(chiesto) << "no check by F3; " << messaggi().toStdString();
    EXPECT_EQ(fine.toStdString(), "11/12/2025") << "the situation does not end on the last unit value";
    ASSERT_TRUE(situazione.contains(mandato));
    ASSERT_FALSE(controllo.isEmpty()) << messaggi().toStdString();
    EXPECT_EQ(controllo.keys(), situazione.keys());
    for (auto it = situazione.cbegin(); it != situazione.cend(); ++it)
        EXPECT_NEAR(controllo.value(it.key(), -1), it.value(), 0.005) << it.key().toStdString();
}

} // namespace
} // namespace vestra::test
