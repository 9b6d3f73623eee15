// A book from nothing to a printed statement, walked as a new user walks it:
// from the main frame of a program started on an empty book of one's own
// (the one `scripts/demo --empty` writes), with clicks, double clicks and
// keys on menus, boxes and buttons the user sees. The user makes a client
// from the check, opens his (empty) situation, reaches the mandate search for
// him from the empty grid, makes there the mandate with its product and
// category, and the first movement (a deposit, its unit value typed) in the
// movement editor that follows; then, from the mandate's movement list, a
// withdrawal, typing the fund's two unit values on the way; last the
// situation, the printed statement and the exported balances. The program is
// then ended and started again on the same book: the first client is reached
// again from the check, and a second client is made with his own mandate and
// movement. The same second-client road is walked on a book that holds
// clients already, where the client with the most mandates reaches the
// mandate search too, below his rows once his grid is scrolled to its end.
// The figures expected are worked out here by hand.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTableView>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <QUrl>
#include <cmath>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "agenda/Agenda.h"
#include "agenda/ui/AggAzion.h"
#include "app/LibroNuovo.h"
#include "app/StradeSituazione.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/GesCli.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "mandates/products/ui/AggCateg.h"
#include "mandates/products/ui/GesCategorie.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/ui/GesMand.h"
#include "mandates/ui/GesMand1.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "pensions/ui/Pensioni.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "prices/ui/GesIndici.h"
#include "visits/ui/GesVisit.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/ModelloCambi.h"
#include "prices/ui/AggNazioni.h"
#include "prices/ui/ModelloIndici.h"
#include "services/ui/RicProd.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/PannelloEsportaSaldi.h"
#include "situation/ui/SitCliente.h"
#include "tables/ui/GesCaus.h"
#include "tables/ui/GesTabel.h"

namespace vestra::test {
namespace {

TEST_F(LibroNuovo, FromTheMainFrameThroughTheWindowsToTheStatement)
{
    // The program runs on the empty book of one's own, its operator's.
    ASSERT_EQ(frame().windowTitle(), QStringLiteral("(STUDIO)"));
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Clienti")).toInt(), 0);
    guardia();
    // Where the prints and exports go, and what the settings offer.
    const QString cartella = m_env->root() + QStringLiteral("uscite/");
    ASSERT_TRUE(QDir().mkpath(cartella));
    report::print_script::clear();
    report::print_script::setCartella(cartella);
    report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    // The balances export (step 7) is offered by the empty book's own settings.
    ASSERT_EQ(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi")), QStringLiteral("S"));
    QList<QUrl> aperti;
    shell::impostaApritore([&aperti](const QUrl& u) {
        aperti << u;
        return true;
    });
    const QString mandato = QStringLiteral("000000001");

    // 1. The check, from the main frame; with its code box empty,
    //    "Gestione Anagrafica" makes a new client.
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();

    // 2. His situation: his code in the check (his name comes with it; the
    //    name box left as it is, he is still the client, though new and
    //    without a mandate), "Varie..." > "Situazione cliente". The grid is
    //    empty.
    QStringList rigaMandato, rigaTotale;
    QString testoPdf, testoCsv;
    const bool aperta = situazione(ck, cliente, [&](SitCliente* sit) {
        ASSERT_EQ(sit->modello()->rowCount(), 0) << "the grid is not empty";
        // 3. A double click on the empty grid: the mandate search, blank;
        //    the mandate's code, "&INSERISCI"; in the mandate editor its
        //    product, made on the way (with its category), and its purchase
        //    date.
        // 4. The search closed, the mandate has no movement yet: the
        //    movement editor on a new movement. The mandate's code gives its
        //    client and product; F4 on the causal opens the causal table,
        //    where the deposit and the withdrawal are made. A deposit of
        //    1,000 euro at 10 euro a unit.
        Deviazioni primoLibro;
        primoLibro.ricercaProdotti = [this](RicProd* r) { prodottoNuovo(r, QStringLiteral("FEUR")); };
        primoLibro.primaDellaCausale = [this](GesMovim* w) { causaliNuove(w); };
        primoLibro.valoreQuota = QStringLiteral("10");
        ASSERT_TRUE(mandatoEMovimento(sit, cliente, mandato, QStringLiteral("FEUR"), kPrimo, QStringLiteral("1000"),
                                      primoLibro));

        // 5. The mandate is listed now: a double click on it opens its
        //    movements, "NUOVO" the editor, whose unit-value box opens the
        //    fund's unit values (10 and 12 euro on the two days); a
        //    withdrawal of 240 euro on the second day, made real.
        ASSERT_NO_FATAL_FAILURE(prelievoDallElenco(sit, mandato));
        for (int r = 0; r < sit->modello()->rowCount(); ++r) {
            const RigaSituazione& x = sit->modello()->riga(r);
            if (x.tipo == RigaSituazione::Tipo::Mandato && x.mandato == mandato)
                rigaMandato = x.celle;
            if (x.tipo == RigaSituazione::Tipo::Totale)
                rigaTotale = x.celle;
        }

        // 6. The statement, printed.
        ASSERT_NO_FATAL_FAILURE(estrattoConto(sit, &testoPdf));
        // 7. The balances, exported.
        ASSERT_NO_FATAL_FAILURE(saldiEsportati(sit, &testoCsv));
    });
    shell::impostaApritore({});
    ASSERT_TRUE(aperta) << "no situation from the check";
    ASSERT_FALSE(HasFatalFailure());

    // What was stored on the way.
    EXPECT_EQ(valore(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"), {mandato}).toString(),
              QStringLiteral("FEUR"));
    EXPECT_EQ(valore(QStringLiteral("SELECT CoCliente FROM Cointestatari WHERE CoMandato = ?"), {mandato}).toInt(),
              cliente);
    EXPECT_EQ(valore(QStringLiteral("SELECT Categoria FROM TabProdotti WHERE Codice = 'FEUR'")).toString(),
              QStringLiteral("AZI"));
    for (const auto& [d, v] : {std::pair{kPrimo, 10.0}, std::pair{kSecondo, 12.0}})
        EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = 'FEUR' AND IndData = ?"),
                                {giorno(d)})
                             .toDouble(),
                         v);
    // 1,000 euro at 10 a unit: 100 units; 240 euro at 12 a unit: 20 units.
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCausale = 'VER'")).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCausale = 'PRE'")).toDouble(), 20.0);

    // The situation, worked out by hand:
    //   paid in 1,000; taken out 240; net 1,000 - 240 = 760;
    //   units 100 - 20 = 80, worth 80 x 12 = 960;
    //   gain 960 - 760 = 200, that is 200 / 760 = 26.32 %.
    const double versato = 1000, prelevato = 240, quote = 100 - 240.0 / 12;
    const double saldo = quote * 12, utile = saldo - (versato - prelevato);
    const auto importo = [](double v) { return QLocale(QLocale::Italian).toString(v, 'f', 2); };
    const QStringList attese{importo(versato), importo(prelevato), importo(versato - prelevato), importo(saldo),
                             importo(utile), importo(utile / (versato - prelevato) * 100)};
    ASSERT_EQ(attese, (QStringList{"1.000,00", "240,00", "760,00", "960,00", "200,00", "26,32"}));
    // The grid: the mandate's row and the grand total.
    for (const QString& cifra : attese)
        EXPECT_TRUE(rigaMandato.contains(cifra)) << cifra.toStdString() << " not in " << rigaMandato.join('|').toStdString();
    EXPECT_TRUE(rigaMandato.contains(QStringLiteral("80,000"))) << rigaMandato.join('|').toStdString();
    for (const QString& cifra : {importo(versato), importo(prelevato), importo(saldo)})
        EXPECT_TRUE(rigaTotale.contains(cifra)) << cifra.toStdString() << " not in " << rigaTotale.join('|').toStdString();
    // The printed statement: the mandate's line and the client's totals.
    const auto nelPdf = [&testoPdf](const QString& modello) {
        return QRegularExpression(modello).match(testoPdf).hasMatch();
    };
    EXPECT_TRUE(nelPdf(QStringLiteral("ROSSI MARIO"))) << testoPdf.toStdString();
    EXPECT_TRUE(nelPdf(QStringLiteral("000000001\\s+FEUR\\s+FONDO EURO\\s+EUR\\s+80,000\\s+12,000\\s+01/12/25\\s+760,00"
                                      "\\s+960,00\\s+200,00\\s+26,32%")))
        << testoPdf.toStdString();
    EXPECT_TRUE(nelPdf(QStringLiteral("Versato lordo\\s+1\\.000,00"))) << testoPdf.toStdString();
    EXPECT_TRUE(nelPdf(QStringLiteral("Prelievi\\s+240,00"))) << testoPdf.toStdString();
    EXPECT_TRUE(nelPdf(QStringLiteral("SALDO TOTALE\\s+960,00"))) << testoPdf.toStdString();
    // The exported balances: the client's line, then his totals.
    const QStringList righe = testoCsv.split(QStringLiteral("\r\n"));
    ASSERT_GE(righe.size(), 2) << testoCsv.toStdString();
    EXPECT_EQ(righe[0], QStringLiteral("Cliente;%1;ROSSI MARIO;;").arg(cliente));
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("Saldo Totale;;960,00;Versato;1.000,00;Prelev.;240,00;")))
        << righe[1].toStdString();

    // 8. The program ended and started again on the same book. From the
    //    check, its box empty: a second client, his mandate of the same
    //    fund and a deposit of 500 euro on the second day; then the first
    //    client, without limits of his own, reached again: his situation
    //    lists his mandate.
    riavvia();
    guardia();
    secondoCliente(QStringLiteral("VERDI LUCA"), QStringLiteral("000000002"), QStringLiteral("FEUR"), kSecondo);
    CkPersCl* ck2 = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
    ASSERT_NE(ck2, nullptr);
    situazione(ck2, cliente, [&](SitCliente* sit) {
        EXPECT_EQ(mandatiInGriglia(sit), QStringList{mandato}) << messaggi().toStdString();
    });
}

// A situation open on a book with no unit value yet ends today; the fund's
// first unit values, stored from its windows (10 euro on the first day, 12
// on the second), move its end to the last of them, as the situation opened
// again ends there: a withdrawal of a later day (before today) made then is
// left out by both and told as coming after the end. The open situation,
// the one opened again, its statement and its balances export show one end
// and the same figures: 100 units at 12, 1,200 on 1,000 put in.
TEST_F(LibroNuovo, TheFirstUnitValueStoredWhileTheSituationIsOpenGivesItTheEndItOpensWith)
{
    guardia();
    const QString cartella = m_env->root() + QStringLiteral("uscite/");
    ASSERT_TRUE(QDir().mkpath(cartella));
    report::print_script::clear();
    report::print_script::setCartella(cartella);
    report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    shell::impostaApritore([](const QUrl&) { return true; });
    const QString mandato = QStringLiteral("000000001");
    const auto fine = [](SitCliente* sit) {
        return sit->campo(6)->text() + QLatin1Char('/') + sit->campo(7)->text() + QLatin1Char('/') + sit->campo(8)->text();
    };
    const auto rigaDi = [](SitCliente* sit, RigaSituazione::Tipo tipo, const QString& m = QString()) {
        for (int r = 0; r < sit->modello()->rowCount(); ++r) {
            const RigaSituazione& x = sit->modello()->riga(r);
            if (x.tipo == tipo && (m.isEmpty() || x.mandato == m))
                return x.celle;
        }
        return QStringList();
    };
    const auto dopo = [](SitCliente* sit) {
        auto* l = sit->findChild<QLabel*>(QStringLiteral("MsgMovimentiDopo"));
        return l && l->isVisible() ? l->text() : QString();
    };

    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();

    // The deposit with no unit value stored: the situation runs to today.
    // Then the unit values and the later withdrawal from its windows.
    QString fineSenzaIndici, fineAperta, dopoAperta;
    QStringList rigaAperta, totaleAperto;
    m_giornoPrelievo = kTerzo;
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        Deviazioni primoLibro;
        primoLibro.ricercaProdotti = [this](RicProd* r) { prodottoNuovo(r, QStringLiteral("FEUR")); };
        primoLibro.primaDellaCausale = [this](GesMovim* w) { causaliNuove(w); };
        primoLibro.valoreQuota = QStringLiteral("10");
        ASSERT_TRUE(mandatoEMovimento(sit, cliente, mandato, QStringLiteral("FEUR"), kPrimo, QStringLiteral("1000"),
                                      primoLibro));
        fineSenzaIndici = fine(sit);
        ASSERT_NO_FATAL_FAILURE(prelievoDallElenco(sit, mandato));
        fineAperta = fine(sit);
        rigaAperta = rigaDi(sit, RigaSituazione::Tipo::Mandato, mandato);
        totaleAperto = rigaDi(sit, RigaSituazione::Tipo::Totale);
        dopoAperta = dopo(sit);
    }));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCausale = 'PRE' AND MovData = ?"),
                     {giorno(kTerzo)})
                  .toInt(),
              1);

    // Opened again, with its statement and its balances export.
    QString fineRiaperta, dopoRiaperta, testoPdf, testoCsv;
    QStringList rigaRiaperta, totaleRiaperto;
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        fineRiaperta = fine(sit);
        rigaRiaperta = rigaDi(sit, RigaSituazione::Tipo::Mandato, mandato);
        totaleRiaperto = rigaDi(sit, RigaSituazione::Tipo::Totale);
        dopoRiaperta = dopo(sit);
        ASSERT_NO_FATAL_FAILURE(estrattoConto(sit, &testoPdf));
        ASSERT_NO_FATAL_FAILURE(saldiEsportati(sit, &testoCsv));
    }));
    shell::impostaApritore({});

    EXPECT_EQ(fineSenzaIndici.toStdString(), "31/12/2025");
    EXPECT_EQ(fineAperta.toStdString(), "01/12/2025");
    EXPECT_EQ(fineRiaperta.toStdString(), "01/12/2025");
    EXPECT_FALSE(dopoAperta.isEmpty()) << "the withdrawal after the end is not told";
    EXPECT_EQ(dopoAperta.toStdString(), dopoRiaperta.toStdString());
    EXPECT_EQ(rigaAperta.join('|').toStdString(), rigaRiaperta.join('|').toStdString());
    EXPECT_EQ(totaleAperto.join('|').toStdString(), totaleRiaperto.join('|').toStdString());
    // 100 units at 12: 1,200 on 1,000 put in, the withdrawal left out.
    for (const char* cifra : {"1.000,00", "1.200,00", "200,00", "20,00", "100,000"})
        EXPECT_TRUE(rigaRiaperta.contains(QString::fromLatin1(cifra)))
            << cifra << " not in " << rigaRiaperta.join('|').toStdString();
    EXPECT_FALSE(rigaRiaperta.contains(QStringLiteral("240,00"))) << rigaRiaperta.join('|').toStdString();
    const auto nelPdf = [&testoPdf](const QString& modello) {
        return QRegularExpression(modello).match(testoPdf).hasMatch();
    };
    EXPECT_TRUE(nelPdf(QStringLiteral("000000001\\s+FEUR\\s+FONDO EURO\\s+EUR\\s+100,000\\s+12,000\\s+01/12/25"
                                      "\\s+1\\.000,00\\s+1\\.200,00\\s+200,00\\s+20,00%")))
        << testoPdf.toStdString();
    EXPECT_TRUE(nelPdf(QStringLiteral("SALDO TOTALE\\s+1\\.200,00"))) << testoPdf.toStdString();
    EXPECT_FALSE(nelPdf(QStringLiteral("240,00"))) << testoPdf.toStdString();
    const QStringList righe = testoCsv.split(QStringLiteral("\r\n"));
    ASSERT_GE(righe.size(), 2) << testoCsv.toStdString();
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("Saldo Totale;;1.200,00;Versato;1.000,00;Prelev.;0,00;")))
        << righe[1].toStdString();
}

// A new book's first fund, with no unit value stored anywhere: its category
// made with a good/bad class chosen (4), the product taking its category's
// class, a deposit of 100,000 euro at 100 a unit in "GESTIONE MOVIMENTI".
// The situation says why it lists nothing before; it lists the mandate
// valued at what was put in, up to today (not to the day of the fund's
// ordering row, 01/01/1900), also after a restart, when it opens maximized
// as it was closed; from the mandate's movement list the movement opens in
// "MOVIMENTI SIMULATI - VARIAZIONE", whose unit-value box opens the unit
// values: 120 typed on the second day, the situation values the mandate at
// it.
TEST_F(LibroNuovo, ANewBooksFirstFundIsValuedAndLeadsToItsUnitValues)
{
    guardia();
    m_categoria = QStringLiteral("FON");
    m_classeCategoria = QStringLiteral("4");
    m_classeProdotto.clear();
    const QString mandato = QStringLiteral("000000001");
    const QString indiciVeri = QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndData > ? AND IndData < ?");
    const QVariantList giorniVeri{kDayNumberOrderingRow, kDayNumberFixedValue};
    ASSERT_EQ(valore(indiciVeri, giorniVeri).toInt(), 0);
    const auto perche = [](SitCliente* sit) { return sit->findChild<QLabel*>(QStringLiteral("MsgNienteDaValutare")); };
    const auto fine = [](SitCliente* sit) {
        return sit->campo(6)->text() + QLatin1Char('/') + sit->campo(7)->text() + QLatin1Char('/') + sit->campo(8)->text();
    };
    const auto rigaDi = [](SitCliente* sit, const QString& m) {
        const int r = rigaDelMandato(sit, m);
        return r < 0 ? QStringList() : sit->modello()->riga(r).celle;
    };

    // 1. A client, from the check.
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();

    // 2. His situation says why it lists nothing, over the empty grid; the
    //    user maximises it. Below the grid's (no) rows: the mandate, its
    //    product, the product's category, and the deposit. Then the mandate
    //    is listed, valued at what was put in, up to today.
    QStringList rigaPrima;
    QString finePrima;
    situazione(ck, cliente, [&](SitCliente* sit) {
        ASSERT_NE(perche(sit), nullptr);
        EXPECT_TRUE(perche(sit)->isVisible());
        EXPECT_EQ(perche(sit)->text().toStdString(), "NESSUN MOVIMENTO DA VALUTARE FINO AL 31/12/2025");
        sit->setWindowState(sit->windowState() | Qt::WindowMaximized);   // the title bar's button
        prova::finche([sit] { return sit->isMaximized(); });
        ASSERT_TRUE(sit->isMaximized());
        Deviazioni primoFondo;
        primoFondo.ricercaProdotti = [this](RicProd* r) { prodottoNuovo(r, QStringLiteral("FEUR")); };
        primoFondo.primaDellaCausale = [this](GesMovim* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("GESTIONE MOVIMENTI"));
            causaliNuove(w);
        };
        primoFondo.valoreQuota = QStringLiteral("100");
        ASSERT_TRUE(mandatoEMovimento(sit, cliente, mandato, QStringLiteral("FEUR"), kPrimo, QStringLiteral("100000"),
                                      primoFondo));
        EXPECT_FALSE(perche(sit)->isVisible()) << perche(sit)->text().toStdString();
        rigaPrima = rigaDi(sit, mandato);
        finePrima = fine(sit);
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(valore(QStringLiteral("SELECT BuoniCattivi FROM TabCategorie WHERE Codice = 'FON'")).toString(),
              QStringLiteral("4"));
    EXPECT_EQ(valore(QStringLiteral("SELECT BuoniCattivi FROM TabProdotti WHERE Codice = 'FEUR'")).toString(),
              QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovImporto FROM Movimenti WHERE MovMandato = ?"), {mandato}).toDouble(),
                     100000.0);
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovMandato = ?"), {mandato}).toDouble(),
                     1000.0);
    // The fund's ordering row only: no unit value anywhere.
    EXPECT_EQ(valore(indiciVeri, giorniVeri).toInt(), 0);
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndProdotto = 'FEUR' AND IndData = ?"),
                     {kDayNumberOrderingRow})
                  .toInt(),
              1);
    EXPECT_EQ(finePrima.toStdString(), "31/12/2025");
    EXPECT_TRUE(rigaPrima.contains(QStringLiteral("100.000,00"))) << rigaPrima.join('|').toStdString();

    // 3. The program ended and started again: the situation opens maximized
    //    as it was closed, up to today, the mandate valued as before. A
    //    double click on the mandate: its movements; a double click on the
    //    deposit: "MOVIMENTI SIMULATI - VARIAZIONE"; a double click on its
    //    unit-value box: the unit values, where 120 is typed on the second
    //    day. Back in the situation the mandate is valued at it.
    riavvia();
    guardia();
    CkPersCl* ck2 = controllo();
    ASSERT_NE(ck2, nullptr);
    QStringList rigaDopo, rigaValutata;
    QString fineDopo, titoloEditor;
    bool massimizzata = false, elenco = false, editore = false, indici = false;
    situazione(ck2, cliente, [&](SitCliente* sit) {
        massimizzata = sit->isMaximized();
        fineDopo = fine(sit);
        rigaDopo = rigaDi(sit, mandato);
        const int riga = rigaDelMandato(sit, mandato);
        ASSERT_GE(riga, 0) << "the mandate is not listed after the restart; "
                           << (perche(sit) ? perche(sit)->text().toStdString() : std::string());
        quandoApre<EleMovCl>(
            [&](EleMovCl* l) {
                quandoApre<AggMovCl>(
                    [&](AggMovCl* e) {
                        titoloEditor = e->windowTitle();
                        quandoApre<GesIndici>(
                            [&](GesIndici* g) {
                                dataIn(g->Txt(1), g->Txt(2), g->Txt(3), kSecondo);
                                ASSERT_EQ(g->DataCorrente(), giorno(kSecondo)) << messaggi().toStdString();
                                int r = -1;
                                for (int i = 0; i < int(g->modello()->righe().size()); ++i)
                                    if (g->modello()->righe()[i].codice == QStringLiteral("FEUR"))
                                        r = i;
                                ASSERT_GE(r, 0) << "the fund is not among the unit values";
                                QAbstractItemView* griglia = g->tdbgCambi();
                                doppioClic(griglia->viewport(),
                                           griglia->visualRect(g->modello()->index(r, ModelloIndici::ColValore)).center());
                                auto* cella = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                                ASSERT_NE(cella, nullptr) << "no editor on the cell";
                                prova::scrivi(cella, QStringLiteral("120"));
                                prova::tasto(QApplication::focusWidget(), Qt::Key_Return);
                                premi(g, QStringLiteral("&CONFERMA"));
                                premi(g, QStringLiteral("&USCITA"));
                            },
                            &indici);
                        auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
                        doppioClic(valQuote, valQuote->rect().center());
                        esci(e);
                    },
                    &editore);
                ASSERT_FALSE(l->modello()->vuoto()) << "no movement listed";
                QAbstractItemView* g = l->Grid1();
                doppioClic(g->viewport(), g->visualRect(l->modello()->index(0, EmMovimento)).center());
                esci(l);
            },
            &elenco);
        doppioClic(sit->griglia()->viewport(),
                   sit->griglia()->visualRect(sit->modello()->index(riga, sit->modello()->layout().colMandato)).center());
        rigaValutata = rigaDi(sit, mandato);
    });
    EXPECT_TRUE(massimizzata) << "the situation closed maximized does not open maximized";
    EXPECT_EQ(fineDopo.toStdString(), "31/12/2025");
    EXPECT_EQ(rigaDopo.join('|').toStdString(), rigaPrima.join('|').toStdString());
    EXPECT_TRUE(elenco) << "no movement list from the situation";
    EXPECT_TRUE(editore) << "no movement editor from the list";
    EXPECT_EQ(titoloEditor.toStdString(), "MOVIMENTI SIMULATI - VARIAZIONE");
    EXPECT_TRUE(indici) << "no unit values from the editor's unit-value box; " << messaggi().toStdString();
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = 'FEUR' AND IndData = ?"),
                            {giorno(kSecondo)})
                         .toDouble(),
                     120.0);
    // 1,000 units at 120: 120,000 euro; 20,000 gained on 100,000.
    EXPECT_TRUE(rigaValutata.contains(QStringLiteral("120.000,00"))) << rigaValutata.join('|').toStdString();
    EXPECT_TRUE(rigaValutata.contains(QStringLiteral("20.000,00"))) << rigaValutata.join('|').toStdString();
}

// The road from an empty book with only the boxes a user must fill, each
// value typed key by key at a user's speed after a click into its box: a
// client (his name); in his situation, below the empty grid, a mandate (its
// code, its product, its purchase day); the product made from the product
// search (its code, "Gestione", its name, its category) and its category
// from the product editor (its code and its good/bad class, nothing else:
// "Svincolata dagli Indici / Titolo" left as the new category shows it); the
// first movement (the mandate, the empty book's causal "001", the day, the
// amount and the fund's first unit value). Then from the mandate's movement
// list and its movement ("MOVIMENTI SIMULATI - VARIAZIONE") the unit-value
// window, where the new fund is listed: a unit value typed and stored, and
// the situation valued at it. After a restart the situation ends on that
// day; the same road stores a unit value of a later day, and the situation
// is valued at that one.
TEST_F(LibroNuovo, TheRoadWithOnlyTheBoxesAUserMustFill)
{
    guardia();
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndData > ?"), {kDayNumberOrderingRow}).toInt(), 0);
    const QString mandato = QStringLiteral("000000001");
    const QDate giornoValore(2025, 12, 15);
    // A click into the box, then the keys as a keyboard sends them.
    const auto digita = [](QWidget* box, const QString& testo) {
        auto* e = qobject_cast<QLineEdit*>(box);
        ASSERT_NE(e, nullptr) << "not a box to type in";
        // A box in hand with what it shows selected takes the keys as it is
        // (a click there would place the cursor); any other is clicked into.
        if (!(e->hasFocus() && e->selectedText() == e->text())) {
            clic(e);
            prova::finche([e] { return e->hasFocus(); });
        }
        if (!e->hasFocus() || (!e->text().trimmed().isEmpty() && e->selectedText() != e->text()))
            ADD_FAILURE() << "the click does not make the box ready for the keys: " << e->objectName().toStdString()
                          << " \"" << e->text().toStdString() << "\"";
        prova::tasti(testo);
    };
    const auto giornoTesto = [](const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); };
    const auto rigaDi = [](SitCliente* sit, const QString& m) {
        const int r = rigaDelMandato(sit, m);
        return r < 0 ? QStringList() : sit->modello()->riga(r).celle;
    };
    const auto fine = [](SitCliente* sit) {
        return sit->campo(6)->text() + QLatin1Char('/') + sit->campo(7)->text() + QLatin1Char('/') + sit->campo(8)->text();
    };

    // 1. A client, from the check: the code box left empty, his name.
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    bool anagrafica = false;
    quandoApre<GesCli>(
        [&](GesCli* w) {
            prova::tab(w->Txt(0));
            ASSERT_EQ(w->CmdI(0)->text(), QStringLiteral("&INSERISCI"));
            digita(w->Txt(3), QStringLiteral("ROSSI MARIO"));
            premi(w, w->CmdI(0)->text());
            premi(w, QStringLiteral("&USCITA"));
        },
        &anagrafica);
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica")});
    ASSERT_TRUE(anagrafica) << "no client editor from the check";
    const int cliente =
        valore(QStringLiteral("SELECT CliCodice FROM Clienti WHERE TRIM(CliRagsoc) = 'ROSSI MARIO'")).toInt();
    ASSERT_GT(cliente, 0) << messaggi().toStdString();

    // The unit-value window from the situation: the mandate's movements, its
    // movement, the unit-value box; the fund's value typed on the day.
    const auto valoreDalMovimento = [&](SitCliente* sit, const QDate& giorno, const QString& testo) {
        const int riga = rigaDelMandato(sit, mandato);
        ASSERT_GE(riga, 0) << "the mandate is not listed; " << messaggi().toStdString();
        bool elenco = false, editore = false, indici = false, elencato = false;
        QString titolo;
        quandoApre<EleMovCl>(
            [&](EleMovCl* l) {
                quandoApre<AggMovCl>(
                    [&](AggMovCl* e) {
                        titolo = e->windowTitle();
                        quandoApre<GesIndici>(
                            [&](GesIndici* g) {
                                digita(g->Txt(1), giornoTesto(giorno) + QStringLiteral("\t"));
                                EXPECT_EQ(g->DataCorrente(), LibroNuovo::giorno(giorno)) << messaggi().toStdString();
                                int r = -1;
                                for (int i = 0; i < int(g->modello()->righe().size()); ++i)
                                    if (g->modello()->righe()[i].codice.trimmed() == QStringLiteral("FEUR"))
                                        r = i;
                                elencato = r >= 0;
                                if (r >= 0 && g->DataCorrente() == LibroNuovo::giorno(giorno)) {
                                    valoreNellaCella(g, r, testo);
                                }
                                premi(g, QStringLiteral("&USCITA"));
                            },
                            &indici);
                        auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
                        doppioClic(valQuote, valQuote->rect().center());
                        esci(e);
                    },
                    &editore);
                ASSERT_FALSE(l->modello()->vuoto()) << "no movement listed";
                QAbstractItemView* g = l->Grid1();
                doppioClic(g->viewport(), g->visualRect(l->modello()->index(0, EmMovimento)).center());
                esci(l);
            },
            &elenco);
        doppioClic(sit->griglia()->viewport(),
                   sit->griglia()->visualRect(sit->modello()->index(riga, sit->modello()->layout().colMandato)).center());
        EXPECT_TRUE(elenco) << "no movement list from the situation";
        EXPECT_TRUE(editore) << "no movement editor from the list";
        EXPECT_EQ(titolo.toStdString(), "MOVIMENTI SIMULATI - VARIAZIONE");
        EXPECT_TRUE(indici) << "no unit values from the unit-value box; " << messaggi().toStdString();
        EXPECT_TRUE(elencato) << "the new fund is not among the unit values on " << giornoTesto(giorno).toStdString()
                              << "; category FON: Tipo "
                              << valore(QStringLiteral("SELECT COALESCE(Tipo, 'NULL') FROM TabCategorie WHERE Codice = 'FON'"))
                                     .toString()
                                     .toStdString();
    };

    // 2. His situation: below the empty grid, the mandate and what it needs.
    QStringList rigaPrima, rigaValutata;
    situazione(ck, cliente, [&](SitCliente* sit) {
        ASSERT_EQ(sit->modello()->rowCount(), 0) << "the grid is not empty";
        bool ricerca = false, editore = false, prodotti = false, prodotto = false, categorie = false,
             categoria = false, movimento = false;
        quandoApre<GesMand>(
            [&](GesMand* w) {
                digita(w->Txt(1), mandato + QStringLiteral("\t"));
                quandoApre<GesMand1>(
                    [&](GesMand1* e) {
                        clic(e->findChild<QPushButton*>(QStringLiteral("cmdProdotto")));
                        digita(e->Txt(1), QStringLiteral("FEUR"));
                        quandoApre<RicProd>(
                            [&](RicProd* r) {
                                quandoApre<GesProd>(
                                    [&](GesProd* p) {
                                        digita(p->findChild<QLineEdit*>(QStringLiteral("Des2")), QStringLiteral("FONDO EURO"));
                                        quandoApre<GesCategorie>(
                                            [&](GesCategorie* c) {
                                                quandoApre<AggCateg>(
                                                    [&](AggCateg* a) {
                                                        // Its good/bad class only.
                                                        scegli(a->findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi")),
                                                               QStringLiteral("4"));
                                                        premi(a, QStringLiteral("&CONFERMA"));
                                                        if (a->isVisible()) {
                                                            ADD_FAILURE() << "the category is not stored: " << messaggi().toStdString();
                                                            esci(a);
                                                        }
                                                    },
                                                    &categoria);
                                                digita(c->findChild<QLineEdit*>(QStringLiteral("CodTab")), QStringLiteral("FON"));
                                                premi(c, QStringLiteral("&INSERISCI"));
                                                premi(c, QStringLiteral("&USCITA"));
                                            },
                                            &categorie);
                                        clic(p->findChild<QPushButton*>(QStringLiteral("cmdCateg")));
                                        scegli(p->findChild<QComboBox*>(QStringLiteral("cmbCateg")), QStringLiteral("FON"));
                                        premi(p, QStringLiteral("&CONFERMA"));
                                        if (p->isVisible()) {
                                            ADD_FAILURE() << "the product is not stored: " << messaggi().toStdString();
                                            esci(p);
                                        }
                                    },
                                    &prodotto);
                                spunta(r->findChild<QCheckBox*>(QStringLiteral("Check1")));
                                premi(r, QStringLiteral("&INSERISCI"));
                                spunta(r->findChild<QCheckBox*>(QStringLiteral("Check1")));
                                digita(r->findChild<QLineEdit*>(QStringLiteral("CodTab")), QStringLiteral("FEUR"));
                                premi(r, QStringLiteral("&CONFERMA"));
                            },
                            &prodotti);
                        prova::tasto(e->Txt(1), Qt::Key_F4);
                        digita(e->Txt(10), giornoTesto(kPrimo));
                        premi(e, QStringLiteral("&CONFERMA"));
                        if (e->isVisible())
                            premi(e, QStringLiteral("&USCITA"));
                    },
                    &editore);
                premi(w, QStringLiteral("&INSERISCI"));
                premi(w, QStringLiteral("&USCITA"));
            },
            &ricerca);
        quandoApre<GesMovim>(
            [&](GesMovim* w) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("GESTIONE MOVIMENTI"));
                digita(w->txt(2), mandato + QStringLiteral("\t"));
                digita(w->txt(5), QStringLiteral("001"));
                digita(w->txt(7), giornoTesto(kPrimo));
                digita(w->txt(11), QStringLiteral("100000\t"));
                digita(w->findChild<QLineEdit*>(QStringLiteral("ValQuote")), QStringLiteral("100\t"));
                premi(w, QStringLiteral("&CONFERMA"));
                premi(w, QStringLiteral("&USCITA"));
            },
            &movimento);
        doppioClic(sit->griglia()->viewport(), sotto(sit));
        EXPECT_TRUE(ricerca) << "no mandate search from the grid";
        EXPECT_TRUE(editore) << "no mandate editor";
        EXPECT_TRUE(prodotti) << "no product search";
        EXPECT_TRUE(prodotto) << "no product editor from the product search";
        EXPECT_TRUE(categorie) << "no categories from the product editor";
        EXPECT_TRUE(categoria) << "no category editor from the categories";
        EXPECT_TRUE(movimento) << "no movement editor for the new mandate; " << messaggi().toStdString();
        rigaPrima = rigaDi(sit, mandato);
        ASSERT_FALSE(rigaPrima.isEmpty()) << "the mandate is not listed; " << messaggi().toStdString();
        // 3. The unit-value window: 120 on the second day; the situation
        //    values the mandate at it.
        valoreDalMovimento(sit, kSecondo, QStringLiteral("120"));
        rigaValutata = rigaDi(sit, mandato);
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(valore(QStringLiteral("SELECT TRIM(Categoria) FROM TabProdotti WHERE Codice = 'FEUR'")).toString(),
              QStringLiteral("FON"));
    EXPECT_EQ(valore(QStringLiteral("SELECT BuoniCattivi FROM TabProdotti WHERE Codice = 'FEUR'")).toString(),
              QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovMandato = ?"), {mandato}).toDouble(),
                     1000.0);
    EXPECT_TRUE(rigaPrima.contains(QStringLiteral("100.000,00"))) << rigaPrima.join('|').toStdString();
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = 'FEUR' AND IndData = ?"),
                            {giorno(kSecondo)})
                         .toDouble(),
                     120.0);
    // 1,000 units at 120: 120,000 euro, 20,000 gained on 100,000.
    EXPECT_TRUE(rigaValutata.contains(QStringLiteral("120.000,00"))) << rigaValutata.join('|').toStdString();
    EXPECT_TRUE(rigaValutata.contains(QStringLiteral("20.000,00"))) << rigaValutata.join('|').toStdString();

    // 4. After a restart: the situation ends on the unit value's day and
    //    values the mandate at it; a unit value of a later day, typed by the
    //    same road, values it again.
    riavvia();
    guardia();
    CkPersCl* ck2 = controllo();
    ASSERT_NE(ck2, nullptr);
    QStringList rigaDopo, rigaRivalutata;
    QString fineDopo, fineRivalutata;
    situazione(ck2, cliente, [&](SitCliente* sit) {
        fineDopo = fine(sit);
        rigaDopo = rigaDi(sit, mandato);
        valoreDalMovimento(sit, giornoValore, QStringLiteral("130"));
        fineRivalutata = fine(sit);
        rigaRivalutata = rigaDi(sit, mandato);
    });
    EXPECT_EQ(fineDopo.toStdString(), "01/12/2025");
    EXPECT_TRUE(rigaDopo.contains(QStringLiteral("120.000,00"))) << rigaDopo.join('|').toStdString();
    EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = 'FEUR' AND IndData = ?"),
                            {giorno(giornoValore)})
                         .toDouble(),
                     130.0);
    EXPECT_EQ(fineRivalutata.toStdString(), "15/12/2025");
    EXPECT_TRUE(rigaRivalutata.contains(QStringLiteral("130.000,00"))) << rigaRivalutata.join('|').toStdString();
    EXPECT_TRUE(rigaRivalutata.contains(QStringLiteral("30.000,00"))) << rigaRivalutata.join('|').toStdString();
}

// The modalities of an empty book, made where a user meets them: in the
// movement editor of a new mandate's first movement, F4 on the modality box
// opens the modality table. There "1" typed and "&INSERISCI" give the code
// box "01", as the movement editors read "1"; its description, Alt+C: the
// table holds 01. " 1" and "1 " typed then list the stored 01 and its
// "&GESTISCI" opens it rather than a new "1", and the exits leave it as it
// was. Back in the editor, the box
// entered again, "1" typed reads as 01, with its description; the deposit confirmed,
// the mandate keeps the modality 01 and the table holds nothing beside it.
TEST_F(LibroNuovo, AModalityMadeFromTheMovementEditorIsTheOneItsBoxReads)
{
    guardia();
    const QString mandato = QStringLiteral("000000001");
    QStringList aperti;
    QString codiceMostrato, descrizioneMostrata;
    bool tabella = false;
    m_nelMovimento = [&](GesMovim* w) {
        prova::scrivi(w->txt(2), mandato);
        prova::tab(w->txt(2));
        prova::scrivi(w->txt(5), QStringLiteral("001"));
        prova::tab(w->txt(5));
        dataIn(w->txt(7), w->txt(8), w->txt(9), kPrimo);
        quandoApre<GesTabel>(
            [&](GesTabel* g) {
                auto* ricerca = g->findChild<QLineEdit*>(QStringLiteral("CodTab"));
                auto* codice = g->findChild<QLineEdit*>(QStringLiteral("Cod2"));
                auto* descrizione = g->findChild<QLineEdit*>(QStringLiteral("Des2"));
                prova::scrivi(ricerca, QStringLiteral("1"));
                premi(g, QStringLiteral("&INSERISCI"));
                aperti << codice->text() + QLatin1Char('=') + descrizione->text();
                prova::scrivi(descrizione, QStringLiteral("UNICA SOLUZIONE"));
                prova::altC(descrizione, g->findChild<QPushButton*>(QStringLiteral("CmdT(0)")));
                for (const QString& digitato : {QStringLiteral(" 1"), QStringLiteral("1 ")}) {
                    prova::scrivi(ricerca, digitato);
                    premi(g, QStringLiteral("&GESTISCI"));
                    aperti << codice->text() + QLatin1Char('=') + descrizione->text();
                    premi(g, QStringLiteral("&USCITA"));
                }
                prova::scrivi(ricerca, QString());
                premi(g, QStringLiteral("&USCITA"));
            },
            &tabella);
        clic(w->txt(6));
        prova::tasto(w->txt(6), Qt::Key_F4);
        // After a look-up the box is left unchecked: the user goes on, and
        // comes back to type the code.
        prova::tab(w->txt(6));
        prova::scrivi(w->txt(6), QStringLiteral("1"));
        prova::tab(w->txt(6));
        // The box is checked once the focus has settled.
        (void)prova::finche([w] { return w->txt(6)->text() != QLatin1String("1"); });
        codiceMostrato = w->txt(6)->text();
        descrizioneMostrata = w->findChild<QLineEdit*>(QStringLiteral("ModDes"))->text().trimmed();
        prova::scrivi(w->txt(11), QStringLiteral("1000"));
        prova::tab(w->txt(11));
        auto* valQuote = w->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
        prova::scrivi(valQuote, QStringLiteral("10"));
        prova::tab(valQuote);
        premi(w, QStringLiteral("&CONFERMA"));
        premi(w, QStringLiteral("&USCITA"));
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();
    const bool aperta = situazione(ck, cliente, [&](SitCliente* sit) {
        Deviazioni primoLibro;
        primoLibro.ricercaProdotti = [this](RicProd* r) { prodottoNuovo(r, QStringLiteral("FEUR")); };
        EXPECT_TRUE(mandatoEMovimento(sit, cliente, mandato, QStringLiteral("FEUR"), kPrimo, QStringLiteral("1000"),
                                      primoLibro));
    });
    ASSERT_TRUE(aperta) << "no situation from the check";
    EXPECT_TRUE(tabella) << "no modality table from the movement editor";
    EXPECT_EQ(aperti, (QStringList{QStringLiteral("01="), QStringLiteral("01=UNICA SOLUZIONE"),
                                   QStringLiteral("01=UNICA SOLUZIONE")}));
    EXPECT_EQ(codiceMostrato, QStringLiteral("01"));
    EXPECT_EQ(descrizioneMostrata, QStringLiteral("UNICA SOLUZIONE"));
    EXPECT_EQ(valore(QStringLiteral("SELECT group_concat(Codice || '=' || Descrizione, '|') FROM TabModalita"))
                  .toString(),
              QStringLiteral("01=UNICA SOLUZIONE"));
    EXPECT_EQ(valore(QStringLiteral("SELECT ManPiano FROM Mandati WHERE ManMandato = ?"), {mandato}).toString().trimmed(),
              QStringLiteral("01"));
}

// Every window that makes a row, on the empty book, by the roads a user
// takes from the main frame, and then the list that shows that row: the
// fund's category, product and
// mandate with its deposit and the causals made on the way (the categories,
// the product search, the situation's grid, the causal table), a
// currency and its exchange rate (the exchange-rate window opened again), a
// visit (the client's visits), a pension fund and its product's group (the
// pension funds, the product editor's groups), an
// intervention and an appointment (the catalogue, the appointments), a memo
// (the agenda's day) and the client (the client search from the check).
TEST_F(LibroNuovo, EveryRowMadeOnTheEmptyBookIsFoundInItsList)
{
    guardia();
    const QString mandato = QStringLiteral("000000001");
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();

    // A road: makes its row in the open situation, gives the rows of the
    // list that then shows it.
    using Strada = std::function<QStringList(SitCliente*)>;
    const auto registrato = [this](const QString& finestra) {
        return [this, finestra](SitCliente*) { return m_elenchi.value(finestra); };
    };
    struct Caso {
        const char* riga;
        QString attesa;   // what a row of the list holds
        Strada strada;
        bool dalControllo = false;   // walked from the check once the situation is closed
    };
    const std::vector<Caso> casi{
        {"mandate", mandato,
         [&](SitCliente* sit) {
             Deviazioni primoLibro;
             primoLibro.ricercaProdotti = [this](RicProd* r) { prodottoNuovo(r, QStringLiteral("FEUR")); };
             primoLibro.primaDellaCausale = [this](GesMovim* w) { causaliNuove(w); };
             primoLibro.valoreQuota = QStringLiteral("10");
             mandatoEMovimento(sit, cliente, mandato, QStringLiteral("FEUR"), kPrimo, QStringLiteral("1000"),
                               primoLibro);
             return mandatiInGriglia(sit);
         }},
        {"category", QStringLiteral("AZI|"), registrato(QStringLiteral("GesCategorie"))},
        {"product", QStringLiteral("FEUR|FONDO EURO|AZI"), registrato(QStringLiteral("RicProd"))},
        {"deposit causal", QStringLiteral("VER|+|V|0|VERSAMENTO"), registrato(QStringLiteral("GesCaus"))},
        {"withdrawal causal", QStringLiteral("PRE|-|P|10|PRELIEVO"), registrato(QStringLiteral("GesCaus"))},
        {"exchange rate and its currency", QStringLiteral("USD|DOLLARO USA|1,2"),
         [&](SitCliente* sit) {
             neiCambi(sit, [](GesCambi* c) {
                 bool nazioni = false;
                 quandoApre<AggNazioni>([](AggNazioni* n) {
                     msgbox_script::pushAnswer(vbYes);   // "NAZIONE INESISTENTE: INSERISCI"
                     prova::scrivi(n->Cod1(), QStringLiteral("USD"));
                     prova::tab(n->Cod1());
                     prova::finche([n] { return n->Btxt(1)->hasFocus(); });
                     prova::scrivi(n->Btxt(1), QStringLiteral("DOLLARO USA"));
                     prova::scrivi(n->Btxt(4), QStringLiteral("N"));
                     prova::scrivi(n->Btxt(5), QStringLiteral("S"));
                     premi(n, QStringLiteral("&CONFERMA"));
                     esci(n);
                 }, &nazioni);
                 premi(c, QStringLiteral("&MONETE"));
                 EXPECT_TRUE(nazioni) << "no nations from the exchange rates";
                 if (c->modello()->rowCount() != 1)
                     return;
                 QAbstractItemView* g = c->tdbgCambi();
                 doppioClic(g->viewport(), g->visualRect(c->modello()->index(0, ModelloCambi::ColRapporto)).center());
                 prova::tasti(QStringLiteral("1,2"));
                 premi(c, QStringLiteral("&CONFERMA"));
             });
             QStringList r;
             neiCambi(sit, [&r](GesCambi* c) { r = righe(c->modello()); });
             return r;
         }},
        {"visit", QStringLiteral("31/12/2025"),
         [&](SitCliente* sit) {
             msgbox_script::pushAnswer(vbYes);   // "Imposto la data come ultima visita"
             menu(sit, {QStringLiteral("Varie..."), QStringLiteral("Imposta Visita")});
             QStringList r;
             bool visite = false;
             quandoApre<GesVisit>(
                 [&](GesVisit* v) {
                     r = righe(v->modelloAssoluto());
                     esci(v);
                 },
                 &visite);
             clic(sit->findChild<QToolButton*>(QStringLiteral("cmdVisite")));
             EXPECT_TRUE(visite) << "no visits from the situation";
             return r;
         }},
        // A pension fund: its category and product of class 8, its mandate
        // of the pension type (the mandate editor refuses a class-8 product
        // to any other type), listed in "Varie..." > "Fondi Pensione".
        {"pension fund", QStringLiteral("000000002"),
         [&](SitCliente* sit) {
             m_categoria = QStringLiteral("PREV");
             m_classeCategoria = m_classeProdotto = QStringLiteral("8");
             Deviazioni pensione;
             pensione.ricercaProdotti = [this](RicProd* r) { prodottoNuovo(r, QStringLiteral("FPEN")); };
             // Its product's first group, made on the way ("Gruppo 1").
             m_nelProdotto = [this](GesProd* p) {
                 bool gruppi = false;
                 quandoApre<QDialog>(
                     [](QDialog* g) {
                         auto* codice = g->findChild<QLineEdit*>(QStringLiteral("Cod1"));
                         auto* descrizione = g->findChild<QLineEdit*>(QStringLiteral("Btxt(1)"));
                         ASSERT_TRUE(codice && descrizione) << "not the groups' editor";
                         msgbox_script::pushAnswer(vbYes);   // "GRUPPO INESISTENTE: INSERISCI"
                         prova::scrivi(codice, QStringLiteral("P"));
                         prova::tab(codice);
                         prova::finche([descrizione] { return descrizione->hasFocus(); });
                         prova::scrivi(descrizione, QStringLiteral("PREVIDENZA"));
                         premi(g, QStringLiteral("&CONFERMA"));
                         esci(g);
                     },
                     &gruppi, p);
                 clic(p->findChild<QPushButton*>(QStringLiteral("cmdGruppi(0)")));
                 EXPECT_TRUE(gruppi) << "no groups from the product editor";
                 auto* lista = p->findChild<QComboBox*>(QStringLiteral("cmbGruppi(0)"));
                 for (int i = 0; i < lista->count(); ++i)
                     m_elenchi[QStringLiteral("Gruppi")] << lista->itemText(i).trimmed();
             };
             pensione.nelMandato = [](GesMand1* e) {
                 clic(e->findChild<QPushButton*>(QStringLiteral("cmdTipo")));   // "&Modifica"
                 scegli(e->findChild<QComboBox*>(QStringLiteral("cmbTipoMand")), QStringLiteral("P"));
             };
             pensione.valoreQuota = QStringLiteral("10");
             mandatoEMovimento(sit, cliente, QStringLiteral("000000002"), QStringLiteral("FPEN"), kPrimo,
                               QStringLiteral("1000"), pensione);
             QStringList r;
             bool fondi = false;
             quandoApre<Pensioni>(
                 [&](Pensioni* p) {
                     r = righe(p->griglia()->model());
                     esci(p);
                 },
                 &fondi);
             menu(sit, {QStringLiteral("Varie..."), QStringLiteral("Fondi Pensione")});
             EXPECT_TRUE(fondi) << "no pension funds from the situation";
             return r;
         }},
        // An intervention: in a new appointment, F4 in its "Azione" box
        // opens the catalogue, whose "&INTERVENTI" makes one; a double click
        // on it puts it in the appointment, confirmed.
        {"product group", QStringLiteral("P - PREVIDENZA"), registrato(QStringLiteral("Gruppi"))},
        {"intervention", QStringLiteral("VIS|VISITA"),
         [&](SitCliente* sit) {
             QStringList r;
             negliAppuntamenti(sit, [&](QDialog* a) {
                 QTableView* catalogo = negliInterventi(a, [](AggAzion* z) {
                     msgbox_script::pushAnswer(vbYes);   // "INTERVENTO INESISTENTE: INSERISCI"
                     prova::scrivi(z->Cod1(), QStringLiteral("VIS"));
                     prova::tab(z->Cod1());
                     prova::finche([z] { return z->Btxt(1)->hasFocus(); });
                     prova::scrivi(z->Btxt(1), QStringLiteral("VISITA"));
                     premi(z, QStringLiteral("&CONFERMA"));
                     esci(z);
                 });
                 ASSERT_NE(catalogo, nullptr);
                 r = righe(catalogo->model());
                 if (catalogo->model()->rowCount() > 0)
                     doppioClic(catalogo->viewport(), catalogo->visualRect(catalogo->model()->index(0, 0)).center());
                 premi(a, QStringLiteral("&CONFERMA"));
                 m_elenchi[QStringLiteral("EleAppun")] =
                     righe(a->findChild<QTableView*>(QStringLiteral("TDBGrid1"))->model());
             });
             return r;
         }},
        {"appointment", QStringLiteral("ROSSI MARIO"), registrato(QStringLiteral("EleAppun"))},
        // A memo: in the appointments' "Agenda", its day view, a double click
        // on a free hour; no client, a note, "&CONFERMA".
        {"memo", QStringLiteral("TELEFONARE IN BANCA"),
         [&](SitCliente* sit) {
             QStringList r;
             negliAppuntamenti(sit, [&](QDialog* a) {
                 bool agenda = false;
                 quandoApre<QDialog>(
                     [&](QDialog* g) {
                         EXPECT_STREQ(g->metaObject()->className(), "vestra::GAgenda");
                         auto* giorno = g->findChild<QTableView*>(QStringLiteral("tdbgAgenda"));
                         auto* pannello = g->findChild<QWidget*>(QStringLiteral("pctGest"));
                         auto* nota = g->findChild<QLineEdit*>(QStringLiteral("Txt(9)"));
                         ASSERT_TRUE(giorno && pannello && nota);
                         if (!giorno->isVisible())
                             clic(g->findChild<QPushButton*>(QStringLiteral("cmdWekDay")));
                         ASSERT_TRUE(prova::finche([giorno] { return giorno->isVisible(); })) << "no day view";
                         const QAbstractItemModel* m = giorno->model();
                         const QModelIndexList ora =
                             m->match(m->index(0, GgOra), Qt::DisplayRole, QStringLiteral("10:30"), 1, Qt::MatchExactly);
                         ASSERT_EQ(ora.size(), 1) << "no 10:30 in the day";
                         const QModelIndex i = m->index(ora.front().row(), GgNominativo);
                         giorno->scrollTo(i);
                         doppioClic(giorno->viewport(), giorno->visualRect(i).center());
                         ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); })) << "no agenda panel";
                         clic(nota);
                         prova::scrivi(nota, QStringLiteral("TELEFONARE IN BANCA"));
                         premi(g, QStringLiteral("&CONFERMA"));
                         r = righe(m);
                         esci(g);
                     },
                     &agenda, a);
                 menu(a, {QStringLiteral("Agenda")});
                 EXPECT_TRUE(agenda) << "no agenda from the appointments";
             });
             return r;
         }},
        // A client: made from the check at the start; with the situation
        // closed, F4 in the check's code box opens the client search, whose
        // "&ESEGUI" lists the clients.
        {"client", QStringLiteral("ROSSI MARIO"),
         [&](SitCliente*) {
             QStringList r;
             bool ricerca = false;
             quandoApre<ChkCli>(
                 [&](ChkCli* c) {
                     premi(c, QStringLiteral("&ESEGUI"));
                     r = righe(c->modello());
                     esci(c);
                 },
                 &ricerca);
             clic(ck->Txt(1));
             prova::tasto(ck->Txt(1), Qt::Key_F4);
             EXPECT_TRUE(ricerca) << "no client search from the check's code box";
             return r;
         },
         true},
    };
    QMap<QString, QStringList> elencati;
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        for (const Caso& k : casi) {
            SCOPED_TRACE(k.riga);
            if (!k.dalControllo)
                elencati[QString::fromLatin1(k.riga)] = k.strada(sit);
        }
    }));
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.riga);
        if (k.dalControllo)
            elencati[QString::fromLatin1(k.riga)] = k.strada(nullptr);
    }
    for (const Caso& k : casi) {
        const QStringList& r = elencati.value(QString::fromLatin1(k.riga));
        EXPECT_TRUE(std::any_of(r.begin(), r.end(), [&k](const QString& x) { return x.contains(k.attesa); }))
            << k.riga << ": " << k.attesa.toStdString() << " not in " << r.join(QLatin1String(" / ")).toStdString()
            << "; " << messaggi().toStdString();
    }
}

// The code editors a user reaches from the movement editor of a new
// mandate's first movement (F4 in its causal box: "GESTIONE CAUSALI"; in its
// modality box: the modalities' code table), and the product search reached
// from the mandate editor's "Prodotto" and F4, on a book holding a product
// 0012, causals 007, "ABC " and "ÀÈ" and modalities 01, "X1 " and "É" (a
// code stored with a blank after it, as an older book may hold). A stored
// code typed short, padded, with surplus zeros, with a blank before or after
// it, or in lower case (accented letters too) is that code: the code
// editors list it, offer "&GESTISCI", open it as stored and their confirm (a
// click, or Alt+C) writes it over instead of adding a code beside it; the
// product search lists the product and offers it, never "&INSERISCI" a new
// one, and with "Gestione" ticked its "&GESTISCI" opens the product editor
// on it; there "Categoria" lists the stored category (AZI, "OBB ") for each
// shape and offers no new one, a new category typed " 7" is stored as "7"
// and "7 " then lists it, and the groups' editor opens the stored group. The
// nations and the interventions, reached from the situation, open the
// stored code too.
TEST_F(LibroNuovo, ACodeTypedInAnotherShapeIsTheStoredCode)
{
    guardia();
    for (const char* sql :
         {"INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale, BuoniCattivi) VALUES ('AZI', 'AZIONARI', 'N',"
          " 'A', '5')",
          "INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale, BuoniCattivi) VALUES ('OBB ', 'OBBLIGAZIONARI',"
          " 'N', 'A', '1')",
          "INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, BuoniCattivi) VALUES ('0012',"
          " 'FONDO DODICI', 'EUR', 0, 'AZI', '5')"})
        ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql;
    const int prodotti = valore(QStringLiteral("SELECT COUNT(*) FROM TabProdotti")).toInt();
    struct Forma {
        const char* digitato;
        const char* codice;   // the stored code it is
        bool altC;
    };
    struct Editore {
        const char* tabella;
        int casella;                 // the movement editor's box whose F4 opens it
        const char* descrizione;     // its description box
        const char* pannello;        // its edit panel
        const char* elenco;          // its list
        const char* semina;          // its stored rows (UTF-8)
        std::vector<Forma> forme;    // (UTF-8)
    };
    const Editore editori[] = {
        {"TabCausali", 5, "Txt(1)", "pctDati", "TDBGrid1",
         "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES ('007', 'VECCHIA', '+', 'V', 1),"
         " ('ABC ', 'VECCHIA', '+', 'V', 1), ('\xc3\x80\xc3\x88', 'VECCHIA', '+', 'V', 1)",
         {{"7", "007", false}, {" 7", "007", true}, {"7 ", "007", false}, {"007", "007", true}, {"0007", "007", false},
          {"00007", "007", true}, {"abc", "ABC", false}, {"ABC", "ABC", true},
          {"\xc3\xa0\xc3\xa8", "\xc3\x80\xc3\x88", false}}},
        {"TabModalita", 6, "Des2", "Picture2", "Lista",
         "INSERT INTO TabModalita (Codice, Descrizione) VALUES ('01', 'VECCHIA'), ('X1 ', 'VECCHIA'),"
         " ('\xc3\x89', 'VECCHIA')",
         {{"1", "01", false}, {" 1", "01", true}, {"1 ", "01", false}, {"01", "01", true}, {"x1", "X1", false}, {"X1", "X1", true}, {"\xc3\xa9", "\xc3\x89", true}}},
    };
    const QString kCodiciSeminati = QStringLiteral("'007', 'ABC', '\u00C0\u00C8', '01', 'X1', '\u00C9'");
    const auto semina = [&](const Editore& ed) {
        const QString tabella = QString::fromLatin1(ed.tabella);
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1 WHERE rtrim(Codice) IN (%2)").arg(tabella, kCodiciSeminati)));
        ASSERT_TRUE(db().exec(QString::fromUtf8(ed.semina)));
    };
    for (const Editore& ed : editori)
        semina(ed);
    // Typed as prova::riscrivi types, an accented letter as a keyboard with
    // that key sends it: the key of its capital, with its own text.
    const auto digita = [](QLineEdit* box, const QString& testo) {
        ASSERT_NO_FATAL_FAILURE(prova::riscrivi(box, QString()));
        for (const QChar c : testo) {
            if (c.unicode() < 128) {
                prova::tastiIn(box, QString(c));
                continue;
            }
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
            prova::calma();
        }
    };
    // In the code editor: each shape typed in its search box, opened,
    // given a new description and confirmed.
    const auto forme = [&](const Editore& ed, QDialog* t) {
        const QString tabella = QString::fromLatin1(ed.tabella);
        const QString righe = QStringLiteral("SELECT group_concat(rtrim(Codice) || '=' || Descrizione, '|') FROM %1"
                                             " WHERE rtrim(Codice) IN (%2)").arg(tabella, kCodiciSeminati);
        const int quante = valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)).toInt();
        auto* ricerca = t->findChild<QLineEdit*>(QStringLiteral("CodTab"));
        auto* codice = t->findChild<QLineEdit*>(QStringLiteral("Cod2"));
        auto* descrizione = t->findChild<QLineEdit*>(QString::fromLatin1(ed.descrizione));
        auto* pannello = t->findChild<QWidget*>(QString::fromLatin1(ed.pannello));
        auto* elenco = t->findChild<QAbstractItemView*>(QString::fromLatin1(ed.elenco));
        auto* gestisci = t->findChild<QPushButton*>(QStringLiteral("cmdRt(1)"));
        ASSERT_TRUE(ricerca && codice && descrizione && pannello && elenco && gestisci) << "not a code editor";
        for (const Forma& f : ed.forme) {
            SCOPED_TRACE(std::string(ed.tabella) + " \"" + f.digitato + (f.altC ? "\", Alt+C" : "\", click"));
            ASSERT_NO_FATAL_FAILURE(semina(ed));
            msgbox_script::clear();
            const QString stored = QString::fromUtf8(f.codice);
            ASSERT_NO_FATAL_FAILURE(digita(ricerca, QString::fromUtf8(f.digitato)));
            // The list shows the stored code, which is managed, not inserted anew.
            const QStringList listate = LibroNuovo::righe(elenco->model());
            EXPECT_TRUE(std::any_of(listate.begin(), listate.end(),
                                    [&stored](const QString& r) { return r.startsWith(stored); }))
                << "listed: " << listate.join(QLatin1String(" / ")).toStdString();
            EXPECT_EQ(gestisci->text(), QStringLiteral("&GESTISCI"));
            clic(gestisci);
            ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); }));
            EXPECT_EQ(codice->text().trimmed(), stored);
            EXPECT_EQ(descrizione->text().trimmed(), QStringLiteral("VECCHIA")) << "not opened as stored";
            ASSERT_NO_FATAL_FAILURE(digita(descrizione, QStringLiteral("NUOVA")));
            auto* conferma = t->findChild<QPushButton*>(QStringLiteral("CmdT(0)"));
            if (f.altC)
                prova::altC(QApplication::focusWidget(), conferma);
            else
                clic(conferma);
            prova::calma();
            EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << messaggi().toStdString();
            EXPECT_FALSE(pannello->isVisible());
            const QString dopo = valore(righe).toString();
            EXPECT_TRUE(dopo.split(QLatin1Char('|')).contains(stored + QStringLiteral("=NUOVA"))) << dopo.toStdString();
            EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)).toInt(), quante) << dopo.toStdString();
            if (pannello->isVisible())
                esci(t);
        }
        digita(ricerca, QString());
        esci(t);
    };
    // The record editors, reached from the situation: the nations
    // ("&MONETE" in the exchange rates) and the interventions ("&INTERVENTI"
    // in a new appointment's catalogue); the product groups from the
    // product editor below ("Gruppo"). There a shape typed in the code box
    // and Tab open the stored code (no "INESISTENTE: INSERISCI").
    struct Scheda {
        const char* tabella;
        const char* codice;        // its code column
        const char* descrizione;   // its description column
        const char* semina;
        std::vector<Forma> forme;
        std::function<void(SitCliente*, const std::function<void(QDialog*)>&)> strada;
    };
    const Scheda schede[] = {
        {"TabNazioni", "Codice", "Descrizione",
         "INSERT INTO TabNazioni (Codice, Descrizione) VALUES ('USD', 'VECCHIA'), ('CH ', 'VECCHIA'),"
         " ('\xc3\x89S', 'VECCHIA')",
         {{" USD", "USD", false}, {"USD ", "USD", true}, {"usd", "USD", false}, {"USD", "USD", false},
          {"ch", "CH", true}, {"CH ", "CH", false}, {"\xc3\xa9s", "\xc3\x89S", false}},
         [](SitCliente* sit, const std::function<void(QDialog*)>& passo) {
             neiCambi(sit, [&](GesCambi* c) {
                 bool aperta = false;
                 quandoApre<AggNazioni>([&](AggNazioni* n) { passo(n); }, &aperta);
                 premi(c, QStringLiteral("&MONETE"));
                 EXPECT_TRUE(aperta) << "no nations from the exchange rates";
             });
         }},
        {"TabAzioni", "TbaCodice", "TbaDescrizione",
         "INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('VIS', 'VECCHIA', 0),"
         " ('AB ', 'VECCHIA', 0)",
         {{"vis", "VIS", false}, {" VIS", "VIS", true}, {"VIS ", "VIS", false}, {"ab", "AB", true},
          {"AB", "AB", false}},
         [](SitCliente* sit, const std::function<void(QDialog*)>& passo) {
             negliAppuntamenti(sit, [&](QDialog* a) { negliInterventi(a, [&](AggAzion* z) { passo(z); }); });
         }},
        {"TabGruppi", "GrpCodice", "GrpDescrizione",
         "INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'VECCHIA'), ('B ', 'VECCHIA'),"
         " ('\xc3\x88', 'VECCHIA')",
         {{"a", "A", false}, {"A", "A", true}, {"b", "B", true}, {"B", "B", false},
          {"\xc3\xa8", "\xc3\x88", true}},
         nullptr},
    };
    const auto schedaForme = [&](const Scheda& sc, QDialog* t) {
        const QString tabella = QString::fromLatin1(sc.tabella), colonna = QString::fromLatin1(sc.codice);
        const QString righe = QStringLiteral("SELECT group_concat(rtrim(%2) || '=' || %3, '|') FROM %1")
                                  .arg(tabella, colonna, QString::fromLatin1(sc.descrizione));
        auto* codice = t->findChild<QLineEdit*>(QStringLiteral("Cod1"));
        auto* descrizione = t->findChild<QLineEdit*>(QStringLiteral("Btxt(1)"));
        auto* conferma = t->findChild<QPushButton*>(QStringLiteral("Cmdv(1)"));
        ASSERT_TRUE(codice && descrizione && conferma) << "not a record editor";
        for (const Forma& f : sc.forme) {
            SCOPED_TRACE(std::string(sc.tabella) + " \"" + f.digitato + (f.altC ? "\", Alt+C" : "\", click"));
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(tabella)));
            ASSERT_TRUE(db().exec(QString::fromUtf8(sc.semina)));
            const int seminate = valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)).toInt();
            msgbox_script::clear();
            const QString stored = QString::fromUtf8(f.codice);
            ASSERT_TRUE(prova::finche([codice] { return codice->isEnabled(); })) << "the code box is not open";
            ASSERT_NO_FATAL_FAILURE(digita(codice, QString::fromUtf8(f.digitato)));
            prova::tab(codice);
            prova::calma();
            EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << messaggi().toStdString();
            EXPECT_EQ(codice->text().trimmed(), stored);
            EXPECT_EQ(descrizione->text().trimmed(), QStringLiteral("VECCHIA")) << "not opened as stored";
            ASSERT_NO_FATAL_FAILURE(digita(descrizione, QStringLiteral("NUOVA")));
            if (f.altC)
                prova::altC(QApplication::focusWidget(), conferma);
            else
                clic(conferma);
            prova::calma();
            EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << messaggi().toStdString();
            const QString dopo = valore(righe).toString();
            EXPECT_TRUE(dopo.split(QLatin1Char('|')).contains(stored + QStringLiteral("=NUOVA"))) << dopo.toStdString();
            EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)).toInt(), seminate)
                << dopo.toStdString();
            if (!codice->isEnabled())
                premi(t, QStringLiteral("&ANNULLA"));
        }
        esci(t);
    };
    int editoriAperti = 0;
    QStringList elencati, pulsanti, gestiti, categorieViste, categorieNuove;
    bool editoreProdotto = false;
    // The product search: each shape, then Gestione and its editor; last
    // the short code confirmed for the new mandate.
    Deviazioni strada;
    strada.ricercaProdotti = [&](RicProd* r) {
        auto* codice = r->findChild<QLineEdit*>(QStringLiteral("CodTab"));
        auto* gestione = r->findChild<QCheckBox*>(QStringLiteral("Check1"));
        const auto vedi = [&](const QString& digitato) {
            for (const QString& riga : righe(r->modello()))
                elencati << digitato + QLatin1Char(':') + riga.section(QLatin1Char('|'), 0, 0);
            for (QPushButton* b : r->findChildren<QPushButton*>())
                if (b->isVisible() && !b->text().isEmpty() && b->text() != QStringLiteral("&USCITA"))
                    pulsanti << digitato + QLatin1Char(':') + b->text();
        };
        for (const QString& digitato :
             {QStringLiteral("12"), QStringLiteral(" 12"), QStringLiteral("012"), QStringLiteral("00012")}) {
            ASSERT_NO_FATAL_FAILURE(digita(codice, digitato));
            vedi(digitato);
        }
        quandoApre<GesProd>(
            [&](GesProd* p) {
                for (QLineEdit* c : p->findChildren<QLineEdit*>())
                    if (c->isVisible())
                        gestiti << c->text().trimmed();
                bool gruppi = false;
                quandoApre<QDialog>([&](QDialog* g) { schedaForme(schede[2], g); }, &gruppi, p);
                clic(p->findChild<QPushButton*>(QStringLiteral("cmdGruppi(0)")));
                EXPECT_TRUE(gruppi) << "no product groups from the product editor";
                // "Categoria": the categories, each shape typed in their
                // search box: what they list, and whether they offer a new one.
                bool categorie = false;
                quandoApre<GesCategorie>(
                    [&](GesCategorie* c) {
                        auto* cerca = c->findChild<QLineEdit*>(QStringLiteral("CodTab"));
                        for (const char* digitato : {"azi", " AZI", "AZI ", "AZI", "OBB", "obb "}) {
                            ASSERT_NO_FATAL_FAILURE(digita(cerca, QString::fromLatin1(digitato)));
                            QStringList codici;
                            for (const QString& riga : righe(c->modello()))
                                codici << riga.section(QLatin1Char('|'), 0, 0);
                            categorieViste << QString::fromLatin1(digitato) + QLatin1Char(':') + codici.join(',')
                                                  + (pulsante(c, QStringLiteral("&INSERISCI")) ? ":&INSERISCI" : "");
                        }
                        // A new category typed with a blank before it, made
                        // with "&INSERISCI"; then typed with a blank after.
                        for (const char* nuova : {" 7", "7 "}) {
                            ASSERT_NO_FATAL_FAILURE(digita(cerca, QString::fromLatin1(nuova)));
                            if (!pulsante(c, QStringLiteral("&INSERISCI")))
                                continue;
                            categorieNuove << QString::fromLatin1(nuova);
                            bool editore = false;
                            quandoApre<AggCateg>(
                                [](AggCateg* a) {
                                    scegli(a->findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi")),
                                           QStringLiteral("4"));
                                    premi(a, QStringLiteral("&CONFERMA"));
                                },
                                &editore, c);
                            premi(c, QStringLiteral("&INSERISCI"));
                            EXPECT_TRUE(editore) << "no category editor from the categories";
                        }
                        digita(cerca, QString());
                        esci(c);
                    },
                    &categorie, p);
                clic(p->findChild<QPushButton*>(QStringLiteral("cmdCateg")));
                EXPECT_TRUE(categorie) << "no categories from the product editor";
                esci(p);
            },
            &editoreProdotto, r);
        spunta(gestione);
        vedi(QStringLiteral("Gestione"));
        if (pulsanti.contains(QStringLiteral("Gestione:&GESTISCI")))
            premi(r, QStringLiteral("&GESTISCI"));
        spunta(gestione);
        ASSERT_NO_FATAL_FAILURE(digita(codice, QStringLiteral("12")));
        premi(r, QStringLiteral("&CONFERMA"));
    };
    const QString mandato = QStringLiteral("000000001");
    m_nelMovimento = [&](GesMovim* w) {
        editoriAperti = depositoDopoLeTabelle(w, mandato, kPrimo, {editori[0].casella, editori[1].casella},
                                              [&](int casella, QDialog* t) {
                                                  for (const Editore& ed : editori)
                                                      if (ed.casella == casella)
                                                          forme(ed, t);
                                              });
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        mandatoEMovimento(sit, cliente, mandato, QStringLiteral("12"), kPrimo, QStringLiteral("1000"), strada);
        for (const Scheda& sc : schede)
            if (sc.strada)
                sc.strada(sit, [&](QDialog* t) { schedaForme(sc, t); });
    }));
    EXPECT_EQ(editoriAperti, 2);
    EXPECT_EQ(elencati, (QStringList{"12:0012", " 12:0012", "012:0012", "00012:0012", "Gestione:0012"}));
    EXPECT_EQ(pulsanti, (QStringList{"12:&CONFERMA", "12:&GESTISCI", " 12:&CONFERMA", " 12:&GESTISCI", "012:&CONFERMA",
                                     "012:&GESTISCI", "00012:&CONFERMA", "00012:&GESTISCI", "Gestione:&GESTISCI"}));
    EXPECT_EQ(categorieViste, (QStringList{"azi:AZI", " AZI:AZI", "AZI :AZI", "AZI:AZI", "OBB:OBB", "obb :OBB"}));
    EXPECT_EQ(categorieNuove, QStringList{QStringLiteral(" 7")});
    EXPECT_EQ(valore(QStringLiteral("SELECT group_concat('[' || Codice || ']') FROM TabCategorie WHERE trim(Codice) = '7'"))
                  .toString(),
              QStringLiteral("[7]"));
    EXPECT_TRUE(editoreProdotto) << "no product editor on the stored product";
    EXPECT_TRUE(gestiti.contains(QStringLiteral("0012"))) << gestiti.join('|').toStdString();
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM TabProdotti")).toInt(), prodotti) << messaggi().toStdString();
    EXPECT_EQ(valore(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"), {mandato}).toString(),
              QStringLiteral("0012"));
}

// A book that holds clients (some with limits of their own): the check's
// box empty, a new client, his mandate of a fund of the book and a deposit.
class LibroConClienti : public LibroNuovo {
protected:
    LibroConClienti() { m_conLibro = true; }
};

TEST_F(LibroConClienti, ASecondClientWithHisMandateAndMovement)
{
    guardia();
    ASSERT_GT(valore(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio")).toInt(), 0);
    // A fund of the book, bought in units, on its last unit value.
    const QString prodotto =
        valore(QStringLiteral("SELECT m.ManProdotto FROM Mandati m JOIN Movimenti v ON v.MovMandato = m.ManMandato"
                              " WHERE v.MovCausale = 'VER' AND v.MovQuote > 0 ORDER BY m.ManMandato LIMIT 1"))
            .toString()
            .trimmed();
    ASSERT_FALSE(prodotto.isEmpty());
    const int giorno = valore(QStringLiteral("SELECT MAX(IndData) FROM Indici WHERE IndProdotto = ? AND IndData <= ?"),
                              {prodotto, dataA()})
                           .toInt();
    ASSERT_GT(giorno, 0);
    const int cifre = valore(QStringLiteral("SELECT MAX(LENGTH(TRIM(ManMandato))) FROM Mandati")).toInt();
    const QString mandato(cifre, QLatin1Char('9'));
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = ?"), {mandato}).toInt(), 0);
    secondoCliente(QStringLiteral("BIANCHI ANNA"), mandato, prodotto, dateFromDayNumber(giorno));
}

// The client with the most mandates: his rows fill the grid; scrolled to
// its end, the grid keeps room below them, where a double click opens the
// mandate search for him.
TEST_F(LibroConClienti, TheClientWithTheMostMandatesReachesTheMandateSearch)
{
    guardia();
    const int cliente = valore(QStringLiteral("SELECT CoCliente FROM Cointestatari GROUP BY CoCliente"
                                              " ORDER BY COUNT(*) DESC, CoCliente LIMIT 1"))
                            .toInt();
    ASSERT_GT(cliente, 0);
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    situazione(ck, cliente, [&](SitCliente* sit) {
        QTableView* g = sit->griglia();
        const int n = sit->modello()->rowCount();
        ASSERT_GT(n, 0);
        ASSERT_GE(g->rowViewportPosition(n - 1) + g->rowHeight(n - 1), g->viewport()->height())
            << "his rows leave room below them unscrolled";
        bool ricerca = false;
        quandoApre<GesMand>(
            [&](GesMand* w) {
                EXPECT_EQ(w->Txt(2)->text().trimmed(), QString::number(cliente)) << "not his search";
                EXPECT_TRUE(w->Txt(1)->text().trimmed().isEmpty()) << "the search opened on a mandate";
                premi(w, QStringLiteral("&USCITA"));
            },
            &ricerca);
        doppioClic(g->viewport(), sotto(sit));
        EXPECT_TRUE(ricerca) << "no mandate search below his rows";
    });
}

// In the movement editor of a new mandate, the boxes entered by a click at
// the end of what they show (from another box: a click in the box in hand
// places the cursor), then typed at a user's speed: the modality's code,
// the day, the currency, the rate and the amount "100.000" take the keys in
// place of what they showed; the movement and the mandate's modality are
// stored so.
TEST_F(LibroConClienti, BoxesEnteredByAClickTakeTheKeysInPlaceOfWhatTheyShow)
{
    guardia();
    const QString mandato = QStringLiteral("100000000");
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) SELECT '001',"
                                         " 'VERSAMENTO INIZIALE', '+' WHERE NOT EXISTS"
                                         " (SELECT 1 FROM TabCausali WHERE Codice = '001')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) SELECT '01', 'BONIFICO'"
                                         " WHERE NOT EXISTS (SELECT 1 FROM TabModalita WHERE Codice = '01')")));
    const QString prodotto =
        valore(QStringLiteral("SELECT m.ManProdotto FROM Mandati m JOIN TabProdotti p ON p.Codice = m.ManProdotto"
                              " JOIN Indici i ON i.IndProdotto = m.ManProdotto AND i.IndData <= ?"
                              " WHERE p.Moneta = 'EUR' ORDER BY m.ManMandato LIMIT 1"),
               {giorno(kSecondo)})
            .toString()
            .trimmed();
    ASSERT_FALSE(prodotto.isEmpty());
    QMap<QString, QString> mostrato, digitato;
    m_nelMovimento = [&](GesMovim* w) {
        clic(w->txt(2));
        prova::tasti(mandato + QStringLiteral("\t001"));   // the causal full: on to the modality
        auto battuta = [&](const QString& nome, QLineEdit* box, const QString& testo) {
            mostrato[nome] = box->text();
            ASSERT_NE(QApplication::focusWidget(), box) << nome.toStdString() << ": already in hand";
            clicETasti(box, testo);
            digitato[nome] = box->text();
        };
        battuta(QStringLiteral("giorno"), w->txt(7), QStringLiteral("01122025"));
        battuta(QStringLiteral("modalita"), w->txt(6), QStringLiteral("01"));
        // The currency full, the focus moves on to the amount by itself: the
        // rate is entered first, then the amount, each from another box.
        battuta(QStringLiteral("moneta"), w->txt(10), QStringLiteral("EUR"));
        battuta(QStringLiteral("cambio"), w->txt(15), QStringLiteral("1"));
        battuta(QStringLiteral("importo"), w->txt(11), QStringLiteral("100.000"));
        prova::tab(w->txt(11));
        premi(w, QStringLiteral("&CONFERMA"));
        premi(w, QStringLiteral("&USCITA"));
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("BIANCHI ANNA"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();
    situazione(ck, cliente, [&](SitCliente* sit) {
        mandatoEMovimento(sit, cliente, mandato, prodotto, kSecondo, QStringLiteral("500"));
    });
    for (const auto& [nome, atteso] : {std::pair{"modalita", "01"}, std::pair{"giorno", "01"},
                                      std::pair{"moneta", "EUR"}, std::pair{"importo", "100.000"},
                                      std::pair{"cambio", "1"}}) {
        const QString n = QString::fromLatin1(nome);
        EXPECT_EQ(digitato[n], QString::fromLatin1(atteso)) << nome << ": " << mostrato[n].toStdString();
    }
    EXPECT_EQ(valore(QStringLiteral("SELECT ManPiano FROM Mandati WHERE ManMandato = ?"), {mandato}).toString().trimmed(),
              QStringLiteral("01"));
    auto q = db().query(QStringLiteral("SELECT MovImportoMon, MovMonetaImp, MovIndiceCmb, MovData FROM Movimenti"
                                       " WHERE MovMandato = ?"),
                        {mandato});
    ASSERT_TRUE(q.next()) << "nothing stored; " << messaggi().toStdString();
    EXPECT_EQ(q.value(0).toDouble(), 100000.0);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("EUR"));
    EXPECT_EQ(q.value(2).toDouble(), 1.0);
    EXPECT_EQ(q.value(3).toInt(), giorno(QDate(2025, 12, 1)));
}

// "GESTIONE MOVIMENTI" reached as the user reaches it (a new mandate of a
// new client, from his situation), and in it a stored dollar movement of
// the book called up by its code: saved when the day's rate was another,
// figures with more decimals than the boxes show, Null where the editor
// shows a default. Confirmed as it stands by "&CONFERMA" and, called up
// again, by Alt+C: its row, its mandate, its holder and the mandate's
// coupons stay to the last bit.
TEST_F(LibroConClienti, GesMovimConfirmsAStoredDollarMovementUnchanged)
{
    guardia();
    const QString mandato = QStringLiteral("100000000");
    const int codice = valore(QStringLiteral("SELECT MIN(v.MovCodice) FROM Movimenti v JOIN Mandati m"
                                             " ON m.ManMandato = v.MovMandato WHERE v.MovQuote > 0"
                                             " AND v.MovData > ?"),
                              {giorno(kSecondo.addYears(-2))})
                           .toInt();
    ASSERT_GT(codice, 0);
    const QString mandatoMov =
        valore(QStringLiteral("SELECT MovMandato FROM Movimenti WHERE MovCodice = ?"), {codice}).toString();
    const int data = valore(QStringLiteral("SELECT MovData FROM Movimenti WHERE MovCodice = ?"), {codice}).toInt();
    const double cambioSalvato = 1.0852345678901234;
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabNazioni (CODICE) SELECT 'USD' WHERE NOT EXISTS"
                                         " (SELECT 1 FROM TabNazioni WHERE CODICE = 'USD')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT OR REPLACE INTO TabCambi (CmbMoneta, CmbData, CmbValore)"
                                         " VALUES ('USD', ?, ?)"),
                          {data, 1.09371234}));
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TabProdotti SET Moneta = 'USD' WHERE Codice ="
                                         " (SELECT ManProdotto FROM Mandati WHERE ManMandato = ?)"),
                          {mandatoMov}));
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Movimenti SET MovMonetaImp = 'USD', MovMonetaInd = 'USD',"
                                         " MovImportoMon = 1234.5678, MovImporto = ?, MovSpese = NULL,"
                                         " MovCommissioni = 1e-9, MovIndiceMon = 9.87654321, MovIndiceCmb = ?,"
                                         " MovIndice = ?, MovQuote = 123.456789, MovPerc1 = ?, MovPerc2 = -0.5,"
                                         " MovTipo = NULL WHERE MovCodice = ?"),
                          {1234.5678 / cambioSalvato, cambioSalvato, 9.87654321 / cambioSalvato, 2.0 / 3, codice}));
    const auto righe = [&] {
        QStringList r;
        const std::pair<const char*, QVariantList> tabelle[] = {
            {"SELECT * FROM Movimenti WHERE MovCodice = ?", {codice}},
            {"SELECT * FROM Mandati WHERE ManMandato = ?", {mandatoMov}},
            {"SELECT * FROM Cedole WHERE CeMandato = ? ORDER BY CeData", {mandatoMov}},
            {"SELECT * FROM Clienti WHERE CliCodice IN (SELECT CoCliente FROM Cointestatari WHERE CoMandato = ?)",
             {mandatoMov}},
        };
        for (const auto& [sql, b] : tabelle) {
            auto q = db().query(QString::fromLatin1(sql), b);
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i) {
                    const QVariant v = q.value(i);
                    r << q.record().fieldName(i) + QLatin1Char('=')
                             + (v.isNull()                              ? QStringLiteral("NULL")
                                : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                        : v.toString());
                }
        }
        return r;
    };
    QStringList prima, dopoClic, dopoAltC;
    int movimentoNuovo = 0;
    m_nelMovimento = [&](GesMovim* w) {
        for (int via = 0; via < 2; ++via) {
            clic(w->txt(1));
            prova::tasto(w->txt(1), Qt::Key_A, Qt::ControlModifier);
            prova::tasti(QString::number(codice) + QStringLiteral("\n"));
            EXPECT_EQ(w->txt(2)->text().trimmed(), mandatoMov.trimmed()) << messaggi().toStdString();
            if (via == 0)
                prima = righe();
            msgbox_script::pushAnswer(vbNo);   // not Extra
            if (via == 0) {
                premi(w, QStringLiteral("&CONFERMA"));
                dopoClic = righe();
            } else {
                prova::altC(QApplication::focusWidget(), pulsante(w, QStringLiteral("&CONFERMA")));
                dopoAltC = righe();
            }
            msgbox_script::clear();
        }
        // The new mandate's first deposit, written as the book's builder
        // writes one, so that the road ends on its listed mandate.
        movimentoNuovo = valore(QStringLiteral("SELECT MAX(MovCodice) + 1 FROM Movimenti")).toInt();
        EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData,"
                                             " MovImporto, MovImportoMon, MovMonetaImp, MovMonetaInd, MovIndiceCmb,"
                                             " MovQuote, MovIndiceMon, MovIndice, MovTipo)"
                                             " VALUES (?, ?, 'VER', ?, 500, 500, 'EUR', 'EUR', 1, 50, 10, 10, ' ')"),
                              {movimentoNuovo, mandato, giorno(kSecondo)}));
        premi(w, QStringLiteral("&USCITA"));
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("BIANCHI ANNA"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();
    // A euro fund of the book with a unit value by the deposit's day.
    const QString prodotto =
        valore(QStringLiteral("SELECT m.ManProdotto FROM Mandati m JOIN TabProdotti p ON p.Codice = m.ManProdotto"
                              " JOIN Indici i ON i.IndProdotto = m.ManProdotto AND i.IndData <= ?"
                              " WHERE p.Moneta = 'EUR' ORDER BY m.ManMandato LIMIT 1"),
               {giorno(kSecondo)})
            .toString()
            .trimmed();
    ASSERT_FALSE(prodotto.isEmpty());
    situazione(ck, cliente, [&](SitCliente* sit) {
        mandatoEMovimento(sit, cliente, mandato, prodotto, kSecondo, QStringLiteral("500"));
    });
    ASSERT_FALSE(prima.isEmpty()) << "the movement editor did not open; " << messaggi().toStdString();
    for (int i = 0; i < prima.size(); ++i) {
        EXPECT_EQ(dopoClic.value(i).toStdString(), prima.at(i).toStdString()) << "click";
        EXPECT_EQ(dopoAltC.value(i).toStdString(), prima.at(i).toStdString()) << "Alt+C";
    }
}

// The new mandate's nine-character code typed at a user's speed, after a
// click in the mandate box of the movement editor, on a book where its first
// eight characters begin mandates of other clients; then on as the user
// goes: Tab, the causal, Tab, Tab, the date. The code stays whole in its box
// with its client, no movement of the book is loaded, and the confirm
// stores the new movement and changes no other.
TEST_F(LibroConClienti, AMandateCodeTypedAtSpeedKeepsItsKeys)
{
    guardia();
    const QString mandato = QStringLiteral("100000000");
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = ?"), {mandato}).toInt(), 0);
    ASSERT_GE(valore(QStringLiteral("SELECT COUNT(DISTINCT CoCliente) FROM Cointestatari"
                                    " WHERE CoMandato LIKE '10000000%'"))
                  .toInt(),
              2);
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCodice = 1")).toInt(), 1);
    // The causal of a first deposit, as an empty book holds it.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) SELECT '001',"
                                         " 'VERSAMENTO INIZIALE', '+' WHERE NOT EXISTS"
                                         " (SELECT 1 FROM TabCausali WHERE Codice = '001')")));
    // A fund of the book with a unit value by the movement's day.
    const QString prodotto =
        valore(QStringLiteral("SELECT m.ManProdotto FROM Mandati m JOIN Movimenti v ON v.MovMandato = m.ManMandato"
                              " JOIN Indici i ON i.IndProdotto = m.ManProdotto AND i.IndData <= ?"
                              " WHERE v.MovCausale = 'VER' AND v.MovQuote > 0 ORDER BY m.ManMandato LIMIT 1"),
               {giorno(kSecondo)})
            .toString()
            .trimmed();
    ASSERT_FALSE(prodotto.isEmpty());
    const auto movimenti = [] {
        QStringList righe;
        auto q = db().query(QStringLiteral("SELECT * FROM Movimenti ORDER BY MovCodice"));
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
            righe << r.join(QLatin1Char(';'));
        }
        return righe;
    };
    const QStringList prima = movimenti();

    struct {
        QString codice, mandato, cliente, codiceCliente, causale, data;
        bool elimina = true;
    } visto;
    m_nelMovimento = [&](GesMovim* w) {
        clic(w->txt(2));
        prova::tasti(mandato + QStringLiteral("\t001\t\t01122025"));
        QWidget* dopo = QApplication::focusWidget();
        prova::calma();
        EXPECT_EQ(QApplication::focusWidget(), dopo) << "the focus moved with no key typed";
        EXPECT_NE(QApplication::focusWidget(), w->findChild<QWidget*>(QStringLiteral("Lista")));
        visto.codice = w->txt(1)->text().trimmed();
        visto.mandato = w->txt(2)->text();
        visto.cliente = w->txt(3)->text().trimmed();
        visto.codiceCliente = w->findChild<QLabel*>(QStringLiteral("LbCcli"))->text();
        visto.causale = w->txt(5)->text().trimmed();
        visto.data = w->txt(7)->text() + w->txt(8)->text() + w->txt(9)->text();
        visto.elimina = pulsante(w, QStringLiteral("&ELIMINA")) != nullptr;
        prova::scrivi(w->txt(11), QStringLiteral("500"));
        prova::tab(w->txt(11));
        premi(w, QStringLiteral("&CONFERMA"));
        premi(w, QStringLiteral("&USCITA"));
    };
    secondoCliente(QStringLiteral("BIANCHI ANNA"), mandato, prodotto, kSecondo);
    const int cliente =
        valore(QStringLiteral("SELECT CliCodice FROM Clienti WHERE TRIM(CliRagsoc) = 'BIANCHI ANNA'")).toInt();

    EXPECT_EQ(visto.mandato, mandato) << messaggi().toStdString();
    EXPECT_EQ(visto.cliente, QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(visto.codiceCliente, QString::number(cliente));
    EXPECT_TRUE(visto.codice.isEmpty() || visto.codice == QStringLiteral("0"))
        << "movement loaded: " << visto.codice.toStdString();
    EXPECT_FALSE(visto.elimina) << "a stored movement is in the editor";
    EXPECT_EQ(visto.causale, QStringLiteral("001"));
    EXPECT_EQ(visto.data, QStringLiteral("01122025"));
    // The book's movements as they were, and one more (the new mandate's,
    // as the road checks).
    QStringList nuove = movimenti();
    for (const QString& riga : prima)
        EXPECT_TRUE(nuove.removeOne(riga)) << "changed or gone: " << riga.toStdString();
    EXPECT_EQ(nuove.size(), 1) << nuove.join('|').toStdString();
}

// The situation left open while unit values are stored from its own windows
// (its mandate's movements, "VARIAZIONE", a double click on the unit-value
// box, "GESTIONE INDICI"), with the activation given back to each closed
// window's opener inside the close and as a window manager gives it (later,
// once the opener's code that follows the close has run). A simulated
// deposit made before (its "CONFERMA" among SIMULATI, dated today) stays in
// the situation's copy when the end moves: the situation reopened, where
// the same deposit is simulated again, shows the same.
class FineAperta : public LibroNuovo, public ::testing::WithParamInterface<Riattivazione> {
protected:
    void SetUp() override
    {
        LibroNuovo::SetUp();
        riattivazione() = GetParam();
    }
    void TearDown() override
    {
        riattivazione() = Riattivazione::NellaChiusura;
        LibroNuovo::TearDown();
    }

    // What a situation shows: its period, every row of its grid, the line
    // about movements after its end, its printed statement and its exported
    // balances.
    struct Vista {
        QString periodo;
        QStringList griglia;
        QString dopo;
        QString pdf;
        QString csv;
    };
    static Vista vista(SitCliente* sit, bool conStampe = true)
    {
        Vista v;
        const auto data = [sit](int primo) {
            return sit->campo(primo)->text() + QLatin1Char('/') + sit->campo(primo + 1)->text() + QLatin1Char('/')
                   + sit->campo(primo + 2)->text();
        };
        v.periodo = QStringLiteral("Dal ") + data(3) + QStringLiteral(" al ") + data(6);
        for (int r = 0; r < sit->modello()->rowCount(); ++r)
            v.griglia << sit->modello()->riga(r).celle.join(QLatin1Char('|'));
        auto* l = sit->findChild<QLabel*>(QStringLiteral("MsgMovimentiDopo"));
        v.dopo = l && l->isVisible() ? l->text() : QString();
        if (!conStampe)
            return v;
        report::print_script::clear();
        estrattoConto(sit, &v.pdf);
        saldiEsportati(sit, &v.csv);
        return v;
    }
    static void stesse(const Vista& aperta, const Vista& riaperta, const char* passo)
    {
        SCOPED_TRACE(passo);
        EXPECT_EQ(aperta.periodo.toStdString(), riaperta.periodo.toStdString());
        EXPECT_EQ(aperta.griglia.join('\n').toStdString(), riaperta.griglia.join('\n').toStdString());
        EXPECT_EQ(aperta.dopo.toStdString(), riaperta.dopo.toStdString());
        EXPECT_EQ(aperta.pdf.toStdString(), riaperta.pdf.toStdString());
        EXPECT_EQ(aperta.csv.toStdString(), riaperta.csv.toStdString());
    }
    // The row of the mandate in a grid held as text.
    static QString rigaMandato(const Vista& v, const QString& mandato)
    {
        for (const QString& r : v.griglia)
            for (const QString& cella : r.split(QLatin1Char('|')))
                if (cella.trimmed() == mandato)
                    return r;
        return QString();
    }

    // The simulated rows of the situation's copy.
    static int simulati()
    {
        return valore(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovTipo = 'X'")).toInt();
    }

    // A new movement from the list's "&NUOVO": the causal, the day, the
    // amount and the unit value typed, then `conferma` (SIMULATI "CONFERMA"
    // or the real one).
    void movimentoNuovo(SitCliente* sit, const QString& mandato, const QString& causale, const QDate& giorno,
                        const QString& importo, const QString& valoreQuota, const char* conferma)
    {
        nellElenco(sit, mandato, [&](EleMovCl* l) {
            bool editore = false;
            quandoApre<AggMovCl>(
                [&](AggMovCl* e) {
                    prova::scrivi(e->txt(5), causale);
                    prova::tab(e->txt(5));
                    dataIn(e->txt(7), e->txt(8), e->txt(9), giorno);
                    prova::scrivi(e->txt(11), importo);
                    prova::tab(e->txt(11));
                    auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
                    prova::scrivi(valQuote, valoreQuota);
                    prova::tab(valQuote);
                    const QString bottone = QString::fromLatin1(conferma);
                    if (bottone == QLatin1String("CmdI(2)"))
                        msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
                    clic(e->findChild<QPushButton*>(bottone));
                    if (e->isVisible()) {
                        ADD_FAILURE() << "the movement is not stored: " << messaggi().toStdString();
                        esci(e);
                    }
                },
                &editore);
            premi(l, QStringLiteral("&NUOVO"));
            EXPECT_TRUE(editore) << "no movement editor from the list";
        });
    }

    // The fund's unit value of the day, from the situation: the mandate's
    // movements, its first movement ("VARIAZIONE"), a double click on its
    // unit-value box, "GESTIONE INDICI": the day typed, a double click on
    // the fund's value, the value typed, "&CONFERMA".
    void valoreDaIndici(SitCliente* sit, const QString& mandato, const QString& prodotto, const QDate& giorno,
                        const QString& testo)
    {
        bool editore = false, indici = false;
        QString titolo;
        nellElenco(sit, mandato, [&](EleMovCl* l) {
            quandoApre<AggMovCl>(
                [&](AggMovCl* e) {
                    titolo = e->windowTitle();
                    quandoApre<GesIndici>([&](GesIndici* g) { valoreDelGiorno(g, prodotto, giorno, testo); },
                        &indici);
                    auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
                    doppioClic(valQuote, valQuote->rect().center());
                    esci(e);
                },
                &editore);
            ASSERT_FALSE(l->modello()->vuoto()) << "no movement listed";
            QAbstractItemView* g = l->Grid1();
            doppioClic(g->viewport(), g->visualRect(l->modello()->index(0, EmMovimento)).center());
        });
        EXPECT_TRUE(editore) << "no movement editor from the list";
        EXPECT_EQ(titolo.toStdString(), "MOVIMENTI SIMULATI - VARIAZIONE");
        EXPECT_TRUE(indici) << "no unit values from the unit-value box; " << messaggi().toStdString();
        EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = ? AND IndData = ?"),
                                {prodotto, LibroNuovo::giorno(giorno)})
                             .toDouble(),
                         testo.toDouble())
            << "the unit value is not stored";
    }

    // A deposit dated today simulated in the situation (SIMULATI
    // "CONFERMA"): the one simulated row of its copy.
    void simula(SitCliente* sit, const QString& mandato, const QString& valoreQuota)
    {
        movimentoNuovo(sit, mandato, QStringLiteral("VER"), kOggi, QStringLiteral("5000"), valoreQuota, "CmdI(1)");
        EXPECT_EQ(simulati(), 1) << "no simulated movement; " << messaggi().toStdString();
    }

    static inline const QDate kOggi{2025, 12, 31};
};

// An empty book: a deposit of 100,000 euro at 100 a unit on 01/12; the
// situation open up to today. The fund's first unit value, 105 on 10/12:
// the open situation ends there (105,000); a withdrawal of 20,000 on 12/12
// (190.476 units at 105) is not valued and is told. Reopened, the same
// end, figures, statement, balances and line. In it, a later unit value,
// 108 on 12/12: the end moves there, the withdrawal is valued (809.524
// units at 108: 87,428.57) and the line goes, as reopened again.
TEST_P(FineAperta, TheEndFollowsTheUnitValuesStoredFromItsWindows)
{
    guardia();
    const QString cartella = m_env->root() + QStringLiteral("uscite/");
    ASSERT_TRUE(QDir().mkpath(cartella));
    report::print_script::setCartella(cartella);
    report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    shell::impostaApritore([](const QUrl&) { return true; });
    const QString mandato = QStringLiteral("000000001");
    const QString prodotto = QStringLiteral("FEUR");
    const QDate deposito(2025, 12, 1), primoValore(2025, 12, 10), prelievo(2025, 12, 12);

    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();

    Vista aperta, riaperta, apertaDopo, riapertaDopo;
    QString finePrima;
    int simulatiPrima = -1, simulatiDopo = -1;
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        Deviazioni primoLibro;
        primoLibro.ricercaProdotti = [this, &prodotto](RicProd* r) { prodottoNuovo(r, prodotto); };
        primoLibro.primaDellaCausale = [this](GesMovim* w) { causaliNuove(w); };
        primoLibro.valoreQuota = QStringLiteral("100");
        ASSERT_TRUE(mandatoEMovimento(sit, cliente, mandato, prodotto, deposito, QStringLiteral("100000"), primoLibro));
        attivazioniDate();
        finePrima = vista(sit, false).periodo;
        simula(sit, mandato, QStringLiteral("100"));
        valoreDaIndici(sit, mandato, prodotto, primoValore, QStringLiteral("105"));
        simulatiPrima = simulati();
        movimentoNuovo(sit, mandato, QStringLiteral("PRE"), prelievo, QStringLiteral("20000"), QStringLiteral("105"),
                       "CmdI(2)");
        aperta = vista(sit);
    }));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NEAR(valore(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCausale = 'PRE'")).toDouble(), 190.476,
                1e-9);
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        simula(sit, mandato, QStringLiteral("100"));
        riaperta = vista(sit);
        valoreDaIndici(sit, mandato, prodotto, prelievo, QStringLiteral("108"));
        simulatiDopo = simulati();
        apertaDopo = vista(sit);
    }));
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        simula(sit, mandato, QStringLiteral("100"));
        riapertaDopo = vista(sit);
    }));

    EXPECT_EQ(finePrima.toStdString(), "Dal 01/12/2025 al 31/12/2025");
    EXPECT_EQ(aperta.periodo.toStdString(), "Dal 01/12/2025 al 10/12/2025");
    // 1,000 units and the 50 simulated at 105; the withdrawal left out.
    EXPECT_TRUE(rigaMandato(aperta, mandato).contains(QStringLiteral("|110.250,00|")))
        << rigaMandato(aperta, mandato).toStdString();
    EXPECT_TRUE(aperta.dopo.startsWith(QStringLiteral("MOVIMENTI DAL 12/12/2025 NON VALUTATI")))
        << aperta.dopo.toStdString();
    stesse(aperta, riaperta, "the first unit value");
    EXPECT_EQ(apertaDopo.periodo.toStdString(), "Dal 01/12/2025 al 12/12/2025");
    // 1,050 units less the 190.476 withdrawn, at 108.
    EXPECT_TRUE(rigaMandato(apertaDopo, mandato).contains(QStringLiteral("|92.828,59|")))
        << rigaMandato(apertaDopo, mandato).toStdString();
    EXPECT_TRUE(apertaDopo.dopo.isEmpty()) << apertaDopo.dopo.toStdString();
    stesse(apertaDopo, riapertaDopo, "a later unit value");
    EXPECT_EQ(simulatiPrima, 1) << "the simulated movement is lost when the end moves";
    EXPECT_EQ(simulatiDopo, 1) << "the simulated movement is lost when the end moves";
}

INSTANTIATE_TEST_SUITE_P(Riattivazioni, FineAperta, riattivazioni(), nomeDellaRiattivazione);

} // namespace
} // namespace vestra::test
