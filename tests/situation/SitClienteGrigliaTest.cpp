// The situation grid under the mouse: what a press selects, the information
// box, the mandate pop-up by mandate type, and the actions it leads to
// (close, DAS, notes, grouping, liquidation, typed balance, account number,
// a security's unit value) as the user sees them and as they are stored.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "SituazioneFixture.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/RigheEsatte.h"
#include "support/Tasti.h"

using namespace vestra;
using vestra::test::d;

namespace {

class Griglia : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        fissaOggi(QDate(2024, 12, 31));
        msgbox_script::enable();
        run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'F'), ('TIT', 'T')");
        prodotto("PAZI", "EUR", 0, "AZI");
        prodotto("VITA", "EUR", 0, "AZI");
        prodotto("BTP", "EUR", 0, "TIT");
        for (const char* p : {"PAZI", "VITA", "BTP"})
            for (int m = 1; m <= 12; ++m)
                indice(p, d(1, m), 10.0);
        struct M { const char* codice; const char* prodotto; const char* tipo; const char* note; const char* chiuso; };
        const M mandati[] = {
            {"M1", "PAZI", "2", nullptr, nullptr}, {"N1", "PAZI", "2", "da sentire", nullptr},
            {"T1", "PAZI", "1", nullptr, nullptr}, {"T4", "PAZI", "4", nullptr, nullptr},
            {"T6", "PAZI", "6", nullptr, nullptr}, {"T9", "PAZI", "9", nullptr, nullptr},
            {"CH", "PAZI", "2", nullptr, "S"},     {"VR", "VITA", "2", nullptr, nullptr},
            {"P1", "PAZI", "2", nullptr, nullptr}, {"B1", "BTP", "2", nullptr, nullptr},
            {"C1", "PAZI", "1", "cedola alta", nullptr}, {"ZZ", "PAZI", "2", nullptr, nullptr},
        };
        int giorno = 1;
        for (const M& m : mandati) {
            mandato(m.codice, m.prodotto);
            run("UPDATE Mandati SET ManTipo = ?, ManNote = ?, ManChiuso = ? WHERE ManMandato = ?",
                {m.tipo, m.note ? QVariant(m.note) : QVariant(), m.chiuso ? QVariant(m.chiuso) : QVariant(),
                 m.codice});
            movimento(m.codice, "VER", d(++giorno, 2), 1000, 100);
        }
        run("INSERT INTO MandatiPac (PacMandato) VALUES ('P1')");
        // Coupons still to detach after the period end: T1 alone, C1 with notes.
        run("INSERT INTO Cedole (CeMandato, CeData, CeStato, CeImporto) VALUES ('T1', ?, 1, 25), ('C1', ?, 1, 30)",
            {d(30, 9), d(30, 9)});
        cliente({1, QStringLiteral("ROSSI MARIO")});
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        modificaImpostazioni().gyMandatiChiusi = 1;
        modificaImpostazioni().gsVitaRiv = QStringLiteral("VITA|");
        sessione().glCliCodice = 1;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(30, 6);
        sessione().gyChiamante = 11;
        w = std::make_unique<SitCliente>();
        w->resize(1400, 900);
        w->show();
        ASSERT_TRUE(w->griglia()->isVisible());
    }
    void TearDown() override
    {
        menuHooks().apriEleMovCl = nullptr;
        menuHooks().apriGesCaus = nullptr;
        menuHooks().apriGesMand = nullptr;
        menuHooks().apriGesMandCliente = nullptr;
        menuHooks().apriGesMovim = nullptr;
        w.reset();
        Situazione::TearDown();
    }
    int riga(const QString& mandato) const
    {
        for (int r = 0; r < w->modello()->rowCount(); ++r)
            if (w->modello()->riga(r).mandato == mandato)
                return r;
        ADD_FAILURE() << "no row for " << mandato.toStdString();
        return -1;
    }
    QPoint cella(int r, int colonna) const
    {
        return w->griglia()->visualRect(w->modello()->index(r, colonna)).center();
    }
    QString testoCella(const QString& mandato) const
    {
        return w->modello()->riga(riga(mandato)).celle.value(w->modello()->layout().colMandato);
    }
    // A press of the button on the mandate cell of the mandate's row.
    void premi(const QString& mandato, Qt::MouseButton tasto = Qt::RightButton)
    {
        w->Grid1_MouseDown(tasto, cella(riga(mandato), w->modello()->layout().colMandato));
        if (tasto == Qt::RightButton)
            w->popupMandato()->hide();
    }
    QAction* voce(const char* nome) const { return w->popupMandato()->findChild<QAction*>(QString::fromLatin1(nome)); }
    template <class T>
    T* controllo(const char* nome) const { return w->findChild<T*>(QString::fromLatin1(nome)); }
    static QString campo(const char* campo, const char* mandato)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = ?").arg(QLatin1String(campo)),
                           {QString::fromLatin1(mandato)}).toString();
    }

    std::unique_ptr<SitCliente> w;
};

// Only a press inside the mandate cell of a mandate row selects; the left
// button shows the box while it is held.
TEST_F(Griglia, PressesSelectOnlyMandateCells)
{
    QWidget* vp = w->griglia()->viewport();
    auto* box = controllo<QWidget>("pctVitariv");
    const int col = w->modello()->layout().colMandato;
    QTest::mousePress(vp, Qt::LeftButton, {}, cella(riga("M1"), col));
    EXPECT_EQ(sessione().gsMandato, QStringLiteral("M1"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->height(), 520 / 15);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, cella(riga("M1"), col));
    EXPECT_FALSE(box->isVisible());
    premi("N1", Qt::LeftButton);
    EXPECT_EQ(box->height(), 730 / 15);
    EXPECT_EQ(controllo<QLabel>("LbNote")->text(), QStringLiteral("da sentire"));
    w->Grid1_MouseUp();

    struct Caso { const char* nome; QPoint punto; };
    const int ultima = w->modello()->rowCount() - 1;
    int intestazione = 0;
    while (w->modello()->riga(intestazione).tipo == RigaSituazione::Tipo::Mandato)
        ++intestazione;
    const QRect m1 = w->griglia()->visualRect(w->modello()->index(riga("M1"), col));
    const Caso casi[] = {
        {"product cell", cella(riga("M1"), w->modello()->layout().colProdotto)},
        {"column edge", QPoint(m1.left(), m1.center().y())},
        {"heading row", cella(intestazione, col)},
        {"last row", cella(ultima, col)},
    };
    for (const Caso& c : casi) {
        sessione().gsMandato.clear();
        w->Grid1_MouseDown(Qt::LeftButton, c.punto);
        EXPECT_TRUE(sessione().gsMandato.isEmpty()) << c.nome;
        EXPECT_FALSE(box->isVisible()) << c.nome;
    }
    // The coupon line: alone it takes the notes' line; with notes the box is full.
    premi("T1", Qt::LeftButton);
    EXPECT_EQ(box->height(), 730 / 15);
    EXPECT_TRUE(controllo<QLabel>("lbCedola")->text().contains(QStringLiteral("Prossima cedola:  30/09/24")));
    EXPECT_EQ(controllo<QLabel>("lbCedola")->y(), 470 / 15);
    premi("C1", Qt::LeftButton);
    EXPECT_EQ(box->height(), 940 / 15);
    EXPECT_EQ(controllo<QLabel>("lbCedola")->y(), 690 / 15);
    w->Grid1_MouseUp();
    // A mandate gone from the table: selected, no box and no pop-up.
    run("DELETE FROM Mandati WHERE ManMandato = 'ZZ'");
    premi("ZZ", Qt::LeftButton);
    EXPECT_EQ(sessione().gsMandato, QStringLiteral("ZZ"));
    EXPECT_FALSE(box->isVisible());
    // A client box that is not a number: selected, but no box.
    w->campo(1)->setText(QStringLiteral("X"));
    premi("M1", Qt::LeftButton);
    EXPECT_EQ(sessione().gsMandato, QStringLiteral("M1"));
    EXPECT_FALSE(box->isVisible());
}

TEST_F(Griglia, PopupItemsByMandate)
{
    struct Caso { const char* mandato; bool cc, liq, saldo, das; const char* chiudi; };
    const Caso casi[] = {
        {"T1", true, false, false, false, "&Chiudi il mandato"},
        {"T4", true, false, false, false, "&Chiudi il mandato"},
        {"T6", false, true, false, true, "&Chiudi il mandato"},
        {"T9", false, false, true, true, "&Chiudi il mandato"},
        {"CH", false, false, false, false, "&Apri il mandato"},
        {"VR", false, true, false, true, "&Chiudi il mandato"},
    };
    for (const Caso& c : casi) {
        premi(QString::fromLatin1(c.mandato));
        EXPECT_EQ(voce("Mp_note")->text(), QStringLiteral("&Note di ") + QString::fromLatin1(c.mandato));
        EXPECT_EQ(voce("Mp_NumeroCC")->isVisible(), c.cc) << c.mandato;
        EXPECT_EQ(voce("Mu_Liquida_0")->isVisible(), c.liq) << c.mandato;
        EXPECT_EQ(voce("Mu_Liquida_1")->isVisible(), c.saldo) << c.mandato;
        EXPECT_EQ(voce("Mp_Das")->isVisible(), c.das) << c.mandato;
        EXPECT_EQ(voce("Mp_Close")->text(), QString::fromLatin1(c.chiudi)) << c.mandato;
        EXPECT_TRUE(voce("Mp_end")->isVisible());
    }
}

// Close and DAS rewrite the mark in place, without a new valuation.
TEST_F(Griglia, CloseAndDasRewriteTheCell)
{
    const int calcoli = w->calcoli();
    premi("M1");
    voce("Mp_Close")->trigger();
    EXPECT_EQ(campo("ManChiuso", "M1"), QStringLiteral("S"));
    EXPECT_TRUE(testoCella("M1").endsWith(QLatin1Char('X')));
    EXPECT_TRUE(w->chiusoDaMenu());
    premi("M1");
    EXPECT_EQ(voce("Mp_Close")->text(), QStringLiteral("&Apri il mandato"));
    voce("Mp_Close")->trigger();
    EXPECT_EQ(campo("ManChiuso", "M1"), QStringLiteral(" "));
    EXPECT_EQ(testoCella("M1"), QStringLiteral("M1   "));

    premi("P1");
    EXPECT_EQ(testoCella("P1"), QStringLiteral("P1 p "));
    voce("Mp_Das")->trigger();
    EXPECT_EQ(campo("ManDAS", "P1"), QStringLiteral("S"));
    EXPECT_EQ(testoCella("P1"), QStringLiteral("P1 * "));
    premi("P1");
    voce("Mp_Das")->trigger();
    EXPECT_EQ(testoCella("P1"), QStringLiteral("P1 p "));
    EXPECT_EQ(w->calcoli(), calcoli);
}

// The notes panel: exit stores nothing; a refused deletion or a failed save
// keeps it open; a confirmed text is stored and marked.
TEST_F(Griglia, NotesPanel)
{
    auto* pannello = controllo<QWidget>("pctNoteMand");
    auto* testo = controllo<QPlainTextEdit>("txtNoteMand");
    auto bottone = [this](int i) { controllo<QPushButton>(QStringLiteral("cmdNoteMand_%1").arg(i).toLatin1())->click(); };
    premi("M1");
    voce("Mp_note")->trigger();
    EXPECT_TRUE(pannello->isVisible());
    EXPECT_FALSE(w->griglia()->isEnabled());
    EXPECT_EQ(controllo<QLabel>("lbNoteTit")->text(), QStringLiteral("Note del Mandato  M1"));
    testo->setPlainText(QStringLiteral("richiamare"));
    bottone(2);
    EXPECT_FALSE(pannello->isVisible());
    EXPECT_TRUE(w->griglia()->isEnabled());
    EXPECT_TRUE(campo("ManNote", "M1").isEmpty());
    EXPECT_EQ(testoCella("M1"), QStringLiteral("M1   "));

    premi("N1");
    voce("Mp_note")->trigger();
    EXPECT_EQ(testo->toPlainText(), QStringLiteral("da sentire"));
    msgbox_script::pushAnswer(vbNo);
    bottone(3);
    EXPECT_TRUE(pannello->isVisible());
    ASSERT_FALSE(msgbox_script::shown().empty());
    EXPECT_EQ(msgbox_script::shown().back().text, QStringLiteral("Confermi la cancellazione delle Note"));
    EXPECT_TRUE(msgbox_script::shown().back().title.endsWith(QStringLiteral(" -CANCELLA NOTE")));
    EXPECT_EQ(campo("ManNote", "N1"), QStringLiteral("da sentire"));

    run("CREATE TEMP TRIGGER rifiuta BEFORE UPDATE ON main.Mandati BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    testo->setPlainText(QStringLiteral("nuova"));
    bottone(0);
    EXPECT_TRUE(pannello->isVisible());
    EXPECT_EQ(campo("ManNote", "N1"), QStringLiteral("da sentire"));
    run("DROP TRIGGER rifiuta");
    bottone(0);
    EXPECT_FALSE(pannello->isVisible());
    EXPECT_EQ(campo("ManNote", "N1"), QStringLiteral("nuova"));
    EXPECT_EQ(testoCella("N1"), QStringLiteral("N1=  "));
}

// The notes left by Tab: the focus moves on and the notes take no tab; a
// confirm of notes as they were read stores nothing new (Null notes stay
// Null).
TEST_F(Griglia, NotesLeftByTabAndConfirmedUnchangedStoreNothingNew)
{
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(prova::attivata(w.get()));
    auto* pannello = controllo<QWidget>("pctNoteMand");
    auto* testo = controllo<QPlainTextEdit>("txtNoteMand");
    auto* conferma = controllo<QPushButton>("cmdNoteMand_0");
    for (const char* mandato : {"M1", "N1"}) {
        SCOPED_TRACE(mandato);
        const QString dove = QStringLiteral("ManMandato = '%1'").arg(QLatin1String(mandato));
        const QStringList prima = prova::righeEsatte(QStringLiteral("Mandati"), dove);
        premi(QString::fromLatin1(mandato));
        voce("Mp_note")->trigger();
        ASSERT_TRUE(pannello->isVisible());
        // The pop-up gone (its own activation let through first), the
        // situation is the window in use again.
        prova::calma();
        w->activateWindow();
        ASSERT_TRUE(prova::finche([this] { return QApplication::activeWindow() == w.get(); }));
        ASSERT_TRUE(prova::raggiungibile(testo->viewport()));
        QTest::mouseClick(testo->viewport(), Qt::LeftButton);
        prova::calma();
        ASSERT_TRUE(testo->hasFocus());
        const QString mostrate = testo->toPlainText();
        prova::tasti(QStringLiteral("\t"));
        EXPECT_FALSE(testo->hasFocus());
        EXPECT_EQ(testo->toPlainText(), mostrate);
        ASSERT_TRUE(prova::raggiungibile(conferma));
        QTest::mouseClick(conferma, Qt::LeftButton);
        prova::calma();
        EXPECT_FALSE(pannello->isVisible());
        EXPECT_EQ(prova::righeEsatte(QStringLiteral("Mandati"), dove), prima);
    }
}

TEST_F(Griglia, GroupingRecomputes)
{
    const int calcoli = w->calcoli();
    w->voce(QStringLiteral("Mp_Grp_1"))->trigger();
    EXPECT_EQ(w->raggruppamento(), 1);
    EXPECT_TRUE(w->voce(QStringLiteral("Mp_Grp_1"))->isChecked());
    EXPECT_FALSE(w->voce(QStringLiteral("Mp_Grp_0"))->isChecked());
    w->voce(QStringLiteral("Mp_Grp_1"))->trigger();   // the grouping in force: again
    EXPECT_EQ(w->calcoli(), calcoli + 2);
}

// The liquidation panel: a future date is refused with the panel open; the
// confirmed amount above the balance writes the two rows and recomputes.
TEST_F(Griglia, LiquidationFromThePanel)
{
    auto* pannello = controllo<QWidget>("pctLiquida");
    premi("T6");
    voce("Mu_Liquida_0")->trigger();
    ASSERT_TRUE(pannello->isVisible());
    EXPECT_EQ(controllo<QLabel>("lbTitLiquid")->text(), QStringLiteral("Liquidazione Mandato:  T6"));
    EXPECT_EQ(controllo<QPushButton>("lbLcaus")->text(), QStringLiteral("LIQ"));
    EXPECT_EQ(controllo<QPushButton>("lbLdata")->text(), QStringLiteral("30/06/2024"));
    EXPECT_EQ(controllo<QLabel>("lbSaldo")->text(), QStringLiteral("1.000,00"));
    auto* importo = controllo<QLineEdit>("txtSaldo");
    importo->setText(QStringLiteral("1100"));
    EXPECT_EQ(controllo<QLabel>("lbPlusMinus")->text(), QStringLiteral("100,00"));
    emit importo->editingFinished();
    EXPECT_EQ(importo->text(), QStringLiteral("1.100,00"));

    controllo<QPushButton>("lbLdata")->setText(QStringLiteral("01/01/2025"));
    controllo<QPushButton>("cmdLiquida_0")->click();
    EXPECT_EQ(msgbox_script::shownTexts().value(msgbox_script::shownTexts().size() - 1),
              QStringLiteral("Data maggiore dell'odierna"));
    EXPECT_TRUE(pannello->isVisible());

    const int calcoli = w->calcoli();
    controllo<QPushButton>("lbLdata")->setText(QStringLiteral("30/06/2024"));
    controllo<QPushButton>("cmdLiquida_0")->click();
    EXPECT_FALSE(pannello->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'T6' AND MovTipo = 'I' AND MovImporto = 1100"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'T6' AND MovCausale = 'PM+' AND MovImporto = 100"),
              1);
    EXPECT_EQ(w->calcoli(), calcoli + 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'T6' AND MovTipo = 'I'"), 1);
    w->reject();
    EXPECT_EQ(sessione().gyRicalcola, 1);
}

// No liquidation causal: the causal table opens on "LQT"; confirming
// without picking one is refused.
TEST_F(Griglia, LiquidationWithoutCausal)
{
    run("DELETE FROM TabCausali WHERE Azione = 11");
    QStringList aperture;
    menuHooks().apriGesCaus = [&aperture](QWidget*, const QString& c, const QString& descr, const QString& segno) {
        aperture << c + QLatin1Char('|') + descr + QLatin1Char('|') + segno;
        return QString();
    };
    premi("T6");
    voce("Mu_Liquida_0")->trigger();
    EXPECT_EQ(aperture, QStringList{QStringLiteral("LQT|LIQUIDAZIONE TOTALE|-")});
    EXPECT_TRUE(controllo<QPushButton>("lbLcaus")->text().isEmpty());
    controllo<QPushButton>("cmdLiquida_0")->click();
    EXPECT_EQ(msgbox_script::shownTexts().value(msgbox_script::shownTexts().size() - 1),
              QStringLiteral("Indicare la Causale della Liquidazione"));
    EXPECT_TRUE(controllo<QWidget>("pctLiquida")->isVisible());
}

// In the lira display the typed balance still works in euro.
TEST_F(Griglia, TypedBalanceInEuroWhateverTheDisplay)
{
    sessione().gsValutaBase = impostazioni().gsCodLire;
    premi("T9");
    voce("Mu_Liquida_1")->trigger();
    EXPECT_EQ(controllo<QLabel>("lbTitLiquid")->text(), QStringLiteral("Saldo Mandato:  T9"));
    EXPECT_EQ(controllo<QLabel>("lbSaldo")->text(), QStringLiteral("1.000,00"));
    controllo<QLineEdit>("txtSaldo")->setText(QStringLiteral("1000"));
    controllo<QPushButton>("cmdLiquida_0")->click();
    EXPECT_EQ(msgbox_script::shownTexts().value(msgbox_script::shownTexts().size() - 1),
              QStringLiteral("Saldo uguale al precedente!"));
    controllo<QLineEdit>("txtSaldo")->setText(QStringLiteral("900,5"));
    EXPECT_EQ(controllo<QPushButton>("lbLcaus")->text(), QStringLiteral("PM-"));
    controllo<QPushButton>("cmdLiquida_0")->click();
    EXPECT_FALSE(controllo<QWidget>("pctLiquida")->isVisible());
    QSqlQuery q = db().query(QStringLiteral("SELECT MovSaldo, MovImporto, MovCausale FROM Movimenti"
                                            " WHERE MovMandato = 'T9' AND MovTipo = 'K'"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 900.5);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 99.5);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("PM-"));
}

TEST_F(Griglia, AccountNumberStoredAndRecomputed)
{
    premi("T1");
    voce("Mp_NumeroCC")->trigger();
    EXPECT_EQ(controllo<QLabel>("lbMandatoCC")->text(), QStringLiteral("Mandato:  T1"));
    EXPECT_EQ(controllo<QLabel>("Label5")->text(), QStringLiteral("Numero C/C"));
    const int calcoli = w->calcoli();
    controllo<QLineEdit>("Text2")->setText(QStringLiteral(" 4711 "));
    controllo<QPushButton>("cmdNumeCC_0")->click();
    EXPECT_EQ(campo("ManContraente", "T1"), QStringLiteral("4711"));
    EXPECT_EQ(w->calcoli(), calcoli + 1);
    EXPECT_EQ(testoCella("T1"), QStringLiteral("T1 c "));
}

// Double clicks: on a security's product cell the unit-value panel, whose
// unchanged value refills nothing; on the mandate cell the movement list and
// the recompute it asks for.
TEST_F(Griglia, DoubleClicks)
{
    QWidget* vp = w->griglia()->viewport();
    const LayoutGriglia& l = w->modello()->layout();
    QSignalSpy riempimenti(w->modello(), &QAbstractItemModel::modelReset);
    const QPoint prodotto = cella(riga("B1"), l.colProdotto);
    QTest::mousePress(vp, Qt::LeftButton, {}, prodotto);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, prodotto);
    auto* pannello = controllo<QWidget>("pctNumeCC");
    ASSERT_TRUE(pannello->isVisible());
    EXPECT_EQ(controllo<QLabel>("lbMandatoCC")->text(), QStringLiteral("Indice del Titolo:   BTP"));
    EXPECT_EQ(controllo<QLineEdit>("Text2")->text(), QStringLiteral("10"));
    controllo<QPushButton>("cmdNumeCC_0")->click();
    EXPECT_FALSE(pannello->isVisible());
    EXPECT_EQ(riempimenti.count(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Indici WHERE IndProdotto = 'BTP' AND IndData = 109574"), 1);

    w->Grid1_MouseDown(Qt::LeftButton, prodotto);
    w->Grid1_DblClick();
    controllo<QLineEdit>("Text2")->setText(QStringLiteral("12,5"));
    controllo<QPushButton>("cmdNumeCC_0")->click();
    EXPECT_EQ(riempimenti.count(), 1);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = 'BTP'"
                                                " AND IndData = 109574")).toDouble(), 12.5);
    // Not a security: no panel.
    w->Grid1_MouseDown(Qt::LeftButton, cella(riga("M1"), l.colProdotto));
    w->Grid1_DblClick();
    EXPECT_FALSE(pannello->isVisible());

    QStringList elenchi;
    menuHooks().apriEleMovCl = [&elenchi](QWidget*) {
        elenchi << sessione().gsMandato;
        sessione().gyRicalcola = 1;
    };
    const int calcoli = w->calcoli();
    const QPoint mandato = cella(riga("M1"), l.colMandato);
    QTest::mousePress(vp, Qt::LeftButton, {}, mandato);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, mandato);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, mandato);
    EXPECT_EQ(elenchi, QStringList{QStringLiteral("M1")});
    EXPECT_EQ(w->calcoli(), calcoli + 1);
}

// A double click below the rows: the mandate search for the client in hand;
// then, only for a mandate made in that search (one already waiting for its
// first movement is not), the movement editor on a new movement; the
// situation is read again either way. A double click on a total row, or on a
// mandate row away from its mandate and product cells, opens nothing.
TEST_F(Griglia, DoubleClickBelowTheRowsLeadsToANewMandateAndItsFirstMovement)
{
    QWidget* vp = w->griglia()->viewport();
    const LayoutGriglia& l = w->modello()->layout();
    QStringList aperte;
    QString daFare;   // the mandate the next search makes
    menuHooks().apriGesMandCliente = [&aperte, &daFare, this](QWidget*, int cliente) {
        aperte << QStringLiteral("GesMand:%1").arg(cliente);
        if (!daFare.isEmpty())
            mandato(daFare, QStringLiteral("PAZI"));
    };
    menuHooks().apriGesMovim = [&aperte](QWidget*) {
        aperte << QStringLiteral("GesMovim:%1/%2").arg(sessione().glMovimento).arg(sessione().glCliCodice);
    };
    menuHooks().apriEleMovCl = [&aperte](QWidget*) { aperte << QStringLiteral("EleMovCl"); };
    const auto doppioClic = [vp](const QPoint& p) {
        QTest::mousePress(vp, Qt::LeftButton, {}, p);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
        QTest::mouseDClick(vp, Qt::LeftButton, {}, p);
    };
    // The grand total, the last row, and the space below it.
    const int totale = w->modello()->rowCount() - 1;
    ASSERT_NE(w->modello()->riga(totale).tipo, RigaSituazione::Tipo::Mandato);
    const QPoint suTotale = cella(totale, l.colMandato);
    const QPoint sotto(suTotale.x(), w->griglia()->rowViewportPosition(totale) + w->griglia()->rowHeight(totale) + 6);
    // Room below the rows, as the window's own layout leaves on a screen.
    w->griglia()->resize(w->griglia()->width(), sotto.y() + 60);
    ASSERT_LT(sotto.y(), vp->height()) << "no space below the rows";

    doppioClic(cella(riga("M1"), l.colProdotto + 1));
    doppioClic(suTotale);
    EXPECT_TRUE(aperte.isEmpty()) << aperte.join('|').toStdString();

    // A mandate waiting before the search, none made there: the search only.
    mandato(QStringLiteral("ATTESA"), QStringLiteral("PAZI"));
    int calcoli = w->calcoli();
    doppioClic(sotto);
    EXPECT_EQ(aperte, QStringList{QStringLiteral("GesMand:1")});
    EXPECT_GT(w->calcoli(), calcoli);

    // A mandate made in the search: the editor on its first movement.
    aperte.clear();
    daFare = QStringLiteral("NUOVO");
    calcoli = w->calcoli();
    doppioClic(sotto);
    EXPECT_EQ(aperte, (QStringList{QStringLiteral("GesMand:1"), QStringLiteral("GesMovim:0/1")}));
    EXPECT_GT(w->calcoli(), calcoli);
    menuHooks().apriGesMandCliente = nullptr;
}

TEST_F(Griglia, HomeKeyBackToTheHeader)
{
    // Opened for a client: the client box is disabled, the start day takes the focus.
    QApplication::setActiveWindow(w.get());
    w->griglia()->setFocus();
    ASSERT_FALSE(w->campo(1)->isEnabled());
    w->Grid1_KeyDown(Qt::Key_Home);
    EXPECT_TRUE(w->campo(3)->hasFocus());
    // Both disabled: the grid goes back to its first column.
    w->campo(3)->setEnabled(false);
    w->griglia()->setCurrentIndex(w->modello()->index(riga("M1"), 2));
    w->Grid1_KeyDown(Qt::Key_Home);
    EXPECT_EQ(w->griglia()->currentIndex().column(), 0);
    EXPECT_EQ(w->griglia()->currentIndex().row(), riga("M1"));
}

} // namespace
