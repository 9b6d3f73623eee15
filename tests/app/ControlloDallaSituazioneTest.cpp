// The check opened from a client's situation (F3) on a book whose unit values
// stop three weeks before today, reached as the user reaches it: the check
// from the main frame, the client's code, his appointments ("Varie..." >
// "Imposta Appuntamento") and a double click on his code, which opens his
// situation with no period handed over. It opens up to today; the user types
// the last unit value's day as its end. The check then runs over the
// situation's period, its start and end as the situation shows them, and
// shows each mandate at the balance the situation's grid shows, a deposit
// made after that day left out alike.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>

#include "agenda/ElencoAppuntamenti.h"
#include "agenda/ui/EleAppun.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "core/Percorsi.h"
#include "personalisation/VistaControllo.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Messaggi.h"
#include "support/TestiTagliati.h"

namespace vestra::test {
namespace {

class ControlloDallaSituazione : public ProgrammaProva {
protected:
    static int giorno(const QDate& d) { return static_cast<int>(dayNumber(d)); }
    // An amount as a grid shows it ("1.234,50", blank for 0).
    static double importo(QString testo)
    {
        return testo.trimmed().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    static QString periodo(QLineEdit* g, QLineEdit* m, QLineEdit* a)
    {
        return g->text().trimmed() + QLatin1Char('/') + m->text().trimmed() + QLatin1Char('/') + a->text().trimmed();
    }
};

TEST_F(ControlloDallaSituazione, TheCheckFromTheSituationShowsItsFiguresOverItsPeriod)
{
    // The check lists every mandate, as the user chose last time.
    ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("CHKTUTTI"), QStringLiteral("1"));
    // The unit values stop on 10/12/2025, three weeks before today; the
    // client deposits in one of his funds after that day.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Indici WHERE IndData > ?"), {giorno(QDate(2025, 12, 10))}));
    const int ultimo = db().scalar(QStringLiteral("SELECT MAX(IndData) FROM Indici")).toInt();
    ASSERT_GT(ultimo, giorno(QDate(2025, 6, 1)));
    const QString mandatoDopo = db().scalar(QStringLiteral(
        "SELECT MIN(ManMandato) FROM Mandati INNER JOIN Cointestatari ON CoMandato = ManMandato"
        " WHERE CoCliente = ? AND ManProdotto IN (SELECT IndProdotto FROM Indici)"
        " AND ManMandato IN (SELECT MovMandato FROM Movimenti)"), {kCliente}).toString();
    ASSERT_FALSE(mandatoDopo.isEmpty());
    // An appointment of the client, today.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Tipo) SELECT 'A', 'DA FARE',"
                                         " ' ' WHERE NOT EXISTS (SELECT 1 FROM tabStatiApp WHERE Codice = 'A')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato,"
                                         " ApDelete) VALUES (?, ?, 'VIS', 'VISITA', 'A', 'N')"),
                          {kCliente, giorno(QDate(2025, 12, 31)) + 0.5}));
    ASSERT_TRUE(db().exec(
        QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote,"
                       " MovSpese, MovCommissioni) SELECT MAX(MovCodice) + 1, ?,"
                       " (SELECT MIN(Codice) FROM TabCausali WHERE Segno = '+' AND Tipo = 'V'), ?, 5000, 250, 0, 0"
                       " FROM Movimenti"),
        {mandatoDopo, giorno(QDate(2025, 12, 20))}));

    QString fineAperta, inizioSit, fineSit, inizioCk, fineCk;
    QMap<QString, double> saldiSit, saldiCk;
    bool aperta = false, controllo = false, elenco = false;
    const std::function<void(SitCliente*)> suSituazione = [&](SitCliente* sit) {
            // It ends today; the user moves its end back to the last
            // unit value's day, box by box, and leaves the year box.
            fineAperta = periodo(sit->campo(6), sit->campo(7), sit->campo(8));
            const QDate fine = dateFromDayNumber(ultimo);
            clic(sit->campo(6));
            prova::scrivi(sit->campo(6), fine.toString(QStringLiteral("dd")));
            prova::scrivi(sit->campo(7), fine.toString(QStringLiteral("MM")));
            prova::scrivi(sit->campo(8), fine.toString(QStringLiteral("yyyy")));
            prova::tab(sit->campo(8));
            QCoreApplication::processEvents();
            inizioSit = periodo(sit->campo(3), sit->campo(4), sit->campo(5));
            fineSit = periodo(sit->campo(6), sit->campo(7), sit->campo(8));
            const LayoutGriglia& l = sit->modello()->layout();
            int colonnaSaldo = -1;
            for (size_t i = 0; i < l.colonne.size(); ++i)
                if (l.colonne[i].codice == 10)
                    colonnaSaldo = int(i);
            ASSERT_GE(colonnaSaldo, 0) << "the grid shows no balance";
            for (int r = 0; r < sit->modello()->rowCount(); ++r) {
                const RigaSituazione& x = sit->modello()->riga(r);
                if (x.tipo == RigaSituazione::Tipo::Mandato)
                    saldiSit[x.mandato.trimmed()] = importo(x.celle.value(colonnaSaldo));
            }

            // F3: the check over the situation, hosted over it.
            quandoApre<QDialog>(
                [&](QDialog* ospite) {
                    CkPersCl* ck = ospite->findChild<CkPersCl*>();
                    ASSERT_NE(ck, nullptr) << "not the check";
                    // Every mandate, not only those beyond their limits.
                    if (auto* tutti = ck->findChild<QRadioButton*>(QStringLiteral("optMand(1)"));
                        tutti && tutti->isVisible() && !tutti->isChecked())
                        clic(tutti);
                    (void)QTest::qWaitFor([ck] { return ck->modelloRighe(0)->rowCount() > 0; }, prova::limite());
                    inizioCk = periodo(ck->Txt(3), ck->Txt(4), ck->Txt(5));
                    fineCk = periodo(ck->Txt(6), ck->Txt(7), ck->Txt(8));
                    const ModelloRigheControllo* m = ck->modelloRighe(0);
                    for (int r = 0; r < m->rowCount(); ++r) {
                        const QString mandato = m->righe().at(r).mandato.trimmed();
                        saldiCk[mandato] =
                            importo(m->data(m->index(r, ModelloRigheControllo::Saldo), Qt::DisplayRole).toString());
                    }
                    esci(ck);
                },
                &controllo, sit);
            QWidget* dentro = QApplication::focusWidget() ? QApplication::focusWidget() : sit;
            prova::tasto(dentro, Qt::Key_F3);
            (void)QTest::qWaitFor([&] { return controllo && QApplication::activeModalWidget() == sit; }, prova::limite());
            sit->reject();
        };

    // The check from the main frame, the client's code; his appointments
    // ("Varie..." > "Imposta Appuntamento"), a double click on his code:
    // his situation, handed no period, ends by itself on the last unit value.
    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
    auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
    ASSERT_NE(ck, nullptr) << "no check";
    prova::scrivi(ck->Txt(1), QString::number(kCliente));
    prova::tasto(ck->Txt(1), Qt::Key_Tab);
    prova::finche([ck] { return ck->clienteCorrente() == kCliente; });
    quandoApre<EleAppun>(
        [&](EleAppun* app) {
            Griglia* g = app->TDBGrid1();
            QAbstractItemModel* m = g->model();
            int riga = -1;
            for (int r = 0; r < m->rowCount() && riga < 0; ++r)
                if (m->index(r, PaCodice).data().toString().trimmed() == QString::number(kCliente))
                    riga = r;
            ASSERT_GE(riga, 0) << "the client's appointment is not listed";
            const int colonna = g->isColumnHidden(PaCodice) ? PaRagsoc : PaCodice;
            const QModelIndex cella = m->index(riga, colonna);
            g->scrollTo(cella);
            quandoApre<SitCliente>(suSituazione, &aperta);
            doppioClic(g->viewport(), g->visualRect(cella).center());
            app->reject();
        },
        &elenco);
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
    ASSERT_TRUE(elenco) << "no appointments; " << messaggi().toStdString();
    ASSERT_TRUE(aperta) << "no situation; " << messaggi().toStdString();
    ASSERT_TRUE(controllo) << "no check from the situation; " << messaggi().toStdString();

    // The appointments hand no period: their situation ends on the last
    // priced day, not on the list's date.
    EXPECT_EQ(fineAperta.toStdString(), dateFromDayNumber(ultimo).toString(QStringLiteral("dd/MM/yyyy")).toStdString());
    EXPECT_EQ(fineSit.toStdString(), dateFromDayNumber(ultimo).toString(QStringLiteral("dd/MM/yyyy")).toStdString());
    EXPECT_EQ(fineCk.toStdString(), fineSit.toStdString());
    EXPECT_EQ(inizioCk.toStdString(), inizioSit.toStdString());
    ASSERT_TRUE(saldiSit.contains(mandatoDopo));
    ASSERT_FALSE(saldiCk.isEmpty()) << "the check shows no mandate";
    for (auto it = saldiSit.cbegin(); it != saldiSit.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(saldiCk.contains(it.key())) << "not in the check";
        EXPECT_NEAR(saldiCk.value(it.key()), it.value(), 0.005);
    }
    EXPECT_EQ(saldiCk.size(), saldiSit.size());
}

// F3 from the situation, in the font the windows were drawn for and on a
// desktop whose font is half as large again: the check's portfolio band on
// top shows its one "TOTALE" row whole, under its headings, in both. In the
// font the windows were drawn for no text of the check is cut either; the
// larger font outgrows boxes and labels of a fixed size, which only the band
// makes room for.
struct Carattere {
    const char* nome;
    double scala;
    bool testiInteri;
};

class ControlloNelCarattere : public ControlloDallaSituazione, public ::testing::WithParamInterface<Carattere> {};

TEST_P(ControlloNelCarattere, TheCheckFromTheSituationShowsItsTotalRowAndItsTextsWhole)
{
    const QFont carattere = QApplication::font();
    struct Ripristina {
        QFont f;
        ~Ripristina() { QApplication::setFont(f); }
    } ripristina{carattere};
    QFont scelto = carattere;
    scelto.setPointSizeF(carattere.pointSizeF() * GetParam().scala);
    QApplication::setFont(scelto);
    bool aperta = false, controllo = false;
    QRect riga, area;
    QString totale, catture = qEnvironmentVariable("VESTRA_CATTURE");
    QList<TestoTagliato> tagliati;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            quandoApre<QDialog>(
                [&](QDialog* ospite) {
                    CkPersCl* ck = ospite->findChild<CkPersCl*>();
                    ASSERT_NE(ck, nullptr) << "not the check";
                    auto* strip = ck->findChild<Griglia*>(QStringLiteral("TDBGrid1(2)"));
                    ASSERT_NE(strip, nullptr);
                    (void)QTest::qWaitFor([strip] { return strip->model()->rowCount() > 0; }, prova::limite());
                    prova::calma();
                    if (!catture.isEmpty())
                        ospite->grab().save(catture + QStringLiteral("/ControlloF3-%1.png")
                                                          .arg(QLatin1String(GetParam().nome)));
                    ASSERT_TRUE(strip->isVisible());
                    ASSERT_GT(strip->model()->rowCount(), 0);
                    totale = strip->model()->index(0, 0).data().toString();
                    for (int c = 0; c < strip->model()->columnCount() && !totale.contains(QStringLiteral("TOTALE")); ++c)
                        totale = strip->model()->index(0, c).data().toString();
                    riga = strip->visualRect(strip->model()->index(0, 0));
                    area = strip->viewport()->rect();
                    tagliati = testiTagliati(ck);
                    esci(ck);
                },
                &controllo, sit);
            QWidget* dentro = QApplication::focusWidget() ? QApplication::focusWidget() : sit;
            prova::tasto(dentro, Qt::Key_F3);
            (void)QTest::qWaitFor([&] { return controllo && QApplication::activeModalWidget() == sit; }, prova::limite());
            sit->reject();
        },
        &aperta);
    apriSituazione(kCliente);
    ASSERT_TRUE(aperta) << "no situation; " << messaggi().toStdString();
    ASSERT_TRUE(controllo) << "no check from the situation; " << messaggi().toStdString();
    EXPECT_TRUE(totale.contains(QStringLiteral("TOTALE"))) << totale.toStdString();
    EXPECT_TRUE(area.contains(riga)) << "the row " << riga.y() << "+" << riga.height() << " in a strip of "
                                     << area.height() << " px";
    if (GetParam().testiInteri) {
        EXPECT_TRUE(tagliati.isEmpty()) << descrivi(tagliati).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ControlloDallaSituazione, ControlloNelCarattere,
                         ::testing::Values(Carattere{"Normale", 1.0, true}, Carattere{"UnoEMezzo", 1.5, false}),
                         [](const ::testing::TestParamInfo<Carattere>& p) { return std::string(p.param.nome); });

} // namespace
} // namespace vestra::test
