// The exchange-rate window: the rates at the date shown and their colours,
// what is typed and stored, the currency search with its read-only use, the
// date fields, and the order of the currencies.
#include <QClipboard>
#include <QImage>
#include <QScreen>
#include <QTableView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/lookups/Indici.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/CifraDigitata.h"
#include "prices/FixtureCambi.h"
#include "prices/Istantanea.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/ModelloCambi.h"
#include "support/Tasti.h"

using namespace vestra;
using test::CambiTest;
using test::d;

namespace {

class GesCambiTest : public CambiTest {
protected:
    void TearDown() override
    {
        w.reset();
        CambiTest::TearDown();
    }
    void apri(int modo, int giorno, bool solaLettura = false)
    {
        w = std::make_unique<GesCambi>(modo, giorno, solaLettura);
        w->show();
        ASSERT_TRUE(prova::esposta(w.get()));
        QCoreApplication::processEvents();
    }
    QStringList codici() const
    {
        QStringList c;
        for (const RigaCambio& r : w->righe())
            c << r.codice;
        return c;
    }
    QString cella(int riga, int colonna) const { return w->modello()->testo(riga, colonna); }
    bool rossa(int riga) const
    {
        return w->modello()->data(w->modello()->index(riga, 0), Qt::ForegroundRole).value<QColor>() == QColor(0xFF, 0, 0);
    }
    // The rate cell of a row opened as a user opens it, by a double click
    // (F2 is the program's exit key).
    void doppioClicSulRapporto(int riga)
    {
        QAbstractItemView* g = w->tdbgCambi();
        g->setFocus();
        const QPoint punto = g->visualRect(w->modello()->index(riga, ModelloCambi::ColRapporto)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
        QCoreApplication::processEvents();
    }
    QWidget* apriCella(int riga)
    {
        doppioClicSulRapporto(riga);
        QWidget* editor = QApplication::focusWidget();
        EXPECT_TRUE(editor && editor != w->tdbgCambi());
        return editor;
    }
    // A rate typed key by key over what the cell shows, the cell left open.
    QWidget* digita(int riga, const QString& testo)
    {
        QWidget* editor = apriCella(riga);
        prova::tastiIn(editor, testo);
        return editor;
    }
    // "&CONFERMA" by a click, or by Alt+C from the widget in hand.
    void conferma(bool altC)
    {
        if (altC)
            prova::altC(QApplication::focusWidget() ? QApplication::focusWidget() : w->tdbgCambi(), w->CmdRp(1));
        else
            QTest::mouseClick(w->CmdRp(1), Qt::LeftButton);
        prova::calma();
    }
    // TabCambi as it was, with the rows a confirm added after it (a new
    // row comes last).
    static void righeAggiunte(const std::vector<std::string>& prima, const std::vector<std::string>& dopo, size_t nuove)
    {
        ASSERT_EQ(dopo.size(), prima.size() + nuove);
        EXPECT_EQ(std::vector<std::string>(dopo.begin(), dopo.begin() + std::ptrdiff_t(prima.size())), prima);
    }

    std::unique_ptr<GesCambi> w;
};

TEST_F(GesCambiTest, RapportiAllaData)
{
    const int giorno = d(10, 6, 2025);
    cambio("USD", giorno, 1.0);
    cambio("USD", d(9, 6, 2025), 1.1);
    cambio("GBP", d(2, 6, 2025), 0.85);
    cambio("GBP", d(11, 6, 2025), 0.9);   // after the date: not used
    apri(kCambiDatati, giorno);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Valute extraEURO: Gestione rapporti rispetto un EURO"));
    // Outside the euro area with a position, in its order; CHF has no rate
    // at all and follows currencies that have one.
    ASSERT_EQ(codici(), QStringList({"USD", "GBP", "CHF"}));
    EXPECT_EQ(w->Txt(1)->text() + w->Txt(2)->text() + w->Txt(3)->text(), QStringLiteral("10062025"));
    EXPECT_EQ(cella(0, ModelloCambi::ColRapporto), QStringLiteral("1,000000"));
    EXPECT_FALSE(rossa(0));
    EXPECT_EQ(cella(1, ModelloCambi::ColRapporto), QStringLiteral("0,850000"));
    EXPECT_EQ(cella(1, ModelloCambi::ColOriginale), QStringLiteral("0,850000"));
    EXPECT_TRUE(rossa(1));
    EXPECT_EQ(cella(2, ModelloCambi::ColRapporto), QStringLiteral("0"));
    EXPECT_EQ(cella(2, ModelloCambi::ColFlag), QStringLiteral("N"));
    EXPECT_EQ(cella(2, ModelloCambi::ColOriginale), QStringLiteral(" "));
    EXPECT_TRUE(rossa(2));

    // Typed over: the change against the rate loaded.
    w->scriviRapporto(0, QStringLiteral("1,25"));
    EXPECT_EQ(cella(0, ModelloCambi::ColVariazione), QStringLiteral("25,000"));
    w->scriviRapporto(2, QStringLiteral("3"));
    EXPECT_EQ(cella(2, ModelloCambi::ColVariazione), QStringLiteral(" "));
    // Not a number: refused, the row keeps its rate.
    w->scriviRapporto(1, QStringLiteral("abc"));
    EXPECT_EQ(cella(1, ModelloCambi::ColRapporto), QStringLiteral("0,850000"));
    prova::finche([] { return !msgbox_script::shown().empty(); });
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("CAMBIO ERRATO")});

    // The day back reloads: the rate of the 9th is black there.
    w->imgDown()->click();
    EXPECT_EQ(w->DataMostrata(), d(9, 6, 2025));
    EXPECT_EQ(cella(0, ModelloCambi::ColRapporto), QStringLiteral("1,100000"));
    EXPECT_FALSE(rossa(0));
}

TEST_F(GesCambiTest, DigitazioneNellaGriglia)
{
    cambio("USD", d(10, 6, 2025), 2.0);
    apri(kCambiDatati, d(10, 6, 2025));
    doppioClicSulRapporto(0);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != w->tdbgCambi());
    QTest::keyClick(editor, Qt::Key_2);
    QTest::keyClick(editor, Qt::Key_Period, Qt::KeypadModifier);   // the keypad's decimal key: the comma
    QTest::keyClicks(editor, QStringLiteral("5x"));                // letters are dropped
    // Enter ends the edit and goes to the next row in dated entry.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(cella(0, ModelloCambi::ColRapporto), QStringLiteral("2,5"));
    EXPECT_EQ(cella(0, ModelloCambi::ColVariazione), QStringLiteral("25,000"));
    EXPECT_EQ(w->tdbgCambi()->currentIndex().row(), 1);
    EXPECT_TRUE(w->isVisible());
}

// A rate typed key by key, under the C and the Italian locale: a point
// before three digits asks for the comma, one sign for both separators and
// a rate below 0 are refused with "CAMBIO ERRATO"; a refused rate leaves the
// row as it was. "1,085" is taken as typed.
TEST_F(GesCambiTest, UnCambioDigitatoSiLeggeComeNelMovimento)
{
    cambio("USD", d(10, 6, 2025), 2.0);
    const QLocale prima;
    const struct {
        const char* testo;
        const char* messaggio;   // "" taken
        const char* cella;
    } casi[] = {
        {"1.085", kMsgUsareVirgola, "2,000000"},
        {"1.000.50", "CAMBIO ERRATO", "2,000000"},
        {"-1,5", "CAMBIO ERRATO", "2,000000"},
        {"1,085", "", "1,085"},
    };
    for (const QLocale& l : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
        QLocale::setDefault(l);
        for (const auto& c : casi) {
            SCOPED_TRACE(l.name().toStdString() + " " + c.testo);
            apri(kCambiDatati, d(10, 6, 2025));
            msgbox_script::clear();
            doppioClicSulRapporto(0);
            QWidget* editor = QApplication::focusWidget();
            ASSERT_TRUE(editor && editor != w->tdbgCambi());
            for (const char* k = c.testo; *k; ++k)
                QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(*k)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            prova::finche([&c] { return !*c.messaggio || !msgbox_script::shown().empty(); });
            EXPECT_EQ(cella(0, ModelloCambi::ColRapporto).toStdString(), c.cella);
            if (*c.messaggio) {
                EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QString::fromLatin1(c.messaggio)});
            } else {
                EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
            }
            w.reset();
        }
    }
    QLocale::setDefault(prima);
}

// "&CONFERMA" stores the rates at the date shown: a rate of 0 typed
// removes the day's row; an earlier day's rate shown in red is copied to
// the day as stored, not as its rounded text, and the row is of the day
// (black) from then on; an untouched "0" writes nothing.
TEST_F(GesCambiTest, ConfermaAllaDataMostrata)
{
    const int giorno = d(10, 6, 2025);
    const double sterlina = 0.8512345678901;   // shown 0,851235
    cambio("USD", giorno, 1.0);
    cambio("GBP", d(2, 6, 2025), sterlina);
    apri(kCambiDatati, giorno);
    EXPECT_TRUE(rossa(1));
    w->scriviRapporto(0, QStringLiteral("0"));         // same date: deleted
    w->CmdRp(1)->click();
    EXPECT_FALSE(cambioAl("USD", giorno).isValid());
    EXPECT_EQ(cambioAl("GBP", giorno).toDouble(), sterlina);            // copied to the date shown
    EXPECT_EQ(cambioAl("GBP", d(2, 6, 2025)).toDouble(), sterlina);     // and kept at its own
    EXPECT_FALSE(cambioAl("CHF", giorno).isValid());                   // untouched "0"
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCambi")).toInt(), 2);
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_FALSE(rossa(1));
    EXPECT_EQ(cella(1, ModelloCambi::ColRapporto), QStringLiteral("0,851235"));

    w->scriviRapporto(1, QStringLiteral("0,86"));
    w->scriviRapporto(2, QStringLiteral("0,95"));
    w->CmdRp(1)->click();
    EXPECT_EQ(cambioAl("GBP", giorno).toDouble(), 0.86);
    EXPECT_EQ(cambioAl("CHF", giorno).toDouble(), 0.95);
    EXPECT_FALSE(rossa(2));
    // After a reload the rates are of that day: black.
    w->CaricaCambiAllaData();
    EXPECT_FALSE(rossa(1));
    EXPECT_FALSE(rossa(2));
    EXPECT_EQ(cella(1, ModelloCambi::ColRapporto), QStringLiteral("0,860000"));
}

// A currency stored with a blank before it (" XAG") shows and takes its
// rates under its plain code, the one every figure reads a rate by
// (CambioAllaData); so does the row of a twin stored with a blank after it
// ("XAU "): the two shapes share the rates of XAU.
TEST_F(GesCambiTest, UnaValutaConSpaziHaICambiDelSuoCodice)
{
    const int giorno = d(10, 6, 2025);
    esegui("DELETE FROM TabNazioni");
    nazione(" XAG", "ARGENTO PRIMA", "N", 1);
    nazione("XAU", "ORO", "N", 2);
    nazione("XAU ", "ORO SPAZIO", "N", 3);
    cambio("XAG", giorno, 20.5);
    cambio("XAU", giorno, 1900.0);
    apri(kCambiDatati, giorno);
    ASSERT_EQ(w->modello()->rowCount(), 3);
    EXPECT_EQ(cella(0, ModelloCambi::ColRapporto).toStdString(), "20,500000");
    EXPECT_EQ(cella(2, ModelloCambi::ColRapporto).toStdString(), "1.900,000000");
    digita(0, QStringLiteral("21"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    digita(2, QStringLiteral("1950"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    w->CmdRp(1)->click();
    EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(cambioAl("XAG", giorno).toDouble(), 21.0);
    EXPECT_EQ(cambioAl("XAU", giorno).toDouble(), 1950.0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCambi WHERE CmbMoneta <> TRIM(CmbMoneta)")).toInt(), 0);
    EXPECT_EQ(CambioAllaData(QStringLiteral("XAG"), giorno).valore, 21.0);
}

TEST_F(GesCambiTest, ConfermaFallitaNonScriveNulla)
{
    const int giorno = d(10, 6, 2025);
    cambio("GBP", d(2, 6, 2025), 0.85);
    esegui("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON TabCambi WHEN NEW.CmbMoneta = 'CHF'"
           " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    apri(kCambiDatati, giorno);
    w->scriviRapporto(0, QStringLiteral("1,2"));
    w->scriviRapporto(2, QStringLiteral("0,95"));
    w->CmdRp(1)->click();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCambi")).toInt(), 1);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown().front().text.contains(QStringLiteral("NESSUN CAMBIO MEMORIZZATO")));
    EXPECT_EQ(cella(0, ModelloCambi::ColRapporto), QStringLiteral("1,2"));
    EXPECT_EQ(cella(2, ModelloCambi::ColRapporto), QStringLiteral("0,95"));
}

TEST_F(GesCambiTest, RicercaInSolaLettura)
{
    cambio("USD", d(10, 6, 2025), 1.0);
    nazione("XXX", "", "N", 5);
    esegui("UPDATE TabNazioni SET Codice = ' ' WHERE Codice = 'XXX'");
    apri(kCambiRicerca, d(10, 6, 2025), true);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ricerca valute generiche"));
    EXPECT_EQ(codici(), QStringList({"USD", "GBP", "LIT", "CHF", " "}));
    EXPECT_FALSE(w->CmdRp(1)->isEnabled());
    EXPECT_FALSE(w->modello()->flags(w->modello()->index(0, ModelloCambi::ColRapporto)) & Qt::ItemIsEditable);
    EXPECT_FALSE(w->Txt(1)->isEnabled());
    // The day forward is inert until the day back has unlocked the date.
    w->imgUp()->click();
    EXPECT_EQ(w->DataMostrata(), d(10, 6, 2025));
    w->imgDown()->click();
    EXPECT_TRUE(w->Txt(1)->isEnabled());
    w->imgUp()->click();
    EXPECT_EQ(w->DataMostrata(), d(10, 6, 2025));

    // A blank code chooses nothing.
    statoCore().gsCodiceScelto = QStringLiteral("?");
    w->tdbgCambi()->setFocus();
    w->tdbgCambi()->setCurrentIndex(w->modello()->index(4, 0));
    QTest::keyClick(w->tdbgCambi(), Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    w->tdbgCambi()->setCurrentIndex(w->modello()->index(1, 0));
    QTest::keyClick(w->tdbgCambi(), Qt::Key_Return);
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("GBP"));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(GesCambiTest, RicercaDalMenu)
{
    registraCambi();
    ASSERT_TRUE(menuHooks().apriGesCambi);
    statoCore().gsCodiceScelto.clear();
    bool bloccata = false;
    QTimer::singleShot(0, [&bloccata] {
        auto* g = qobject_cast<GesCambi*>(QApplication::activeModalWidget());
        if (!g)
            return;
        bloccata = g->solaLettura();
        g->scegliRiga(2);
    });
    menuHooks().apriGesCambi(nullptr, kCambiRicerca, d(10, 6, 2025));
    EXPECT_TRUE(bloccata);
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("LIT"));
}

TEST_F(GesCambiTest, ErroriDiData)
{
    struct Caso {
        const char* giorno;
        const char* mese;
        const char* anno;
        int campo;           // the field left
        const char* errore;  // "" none
    };
    const Caso casi[] = {
        {"32", "06", "2025", 1, "GIORNO DATA INDICE ERRATO"},
        {"0", "06", "2025", 1, "GIORNO DATA INDICE ERRATO"},
        {"-1", "06", "2025", 1, "GIORNO DATA INDICE ERRATO"},
        {"10", "13", "2025", 2, "MESE DATA INDICE ERRATO"},
        {"29", "02", "2023", 3, "DATA INDICE ERRATA"},
        {"31", "02", "2024", 1, ""},
    };
    apri(kCambiDatati, d(29, 2, 2024));
    for (const Caso& c : casi) {
        w->Txt(1)->setText(QStringLiteral("29"));
        w->Txt(2)->setText(QStringLiteral("02"));
        w->Txt(3)->setText(QStringLiteral("2024"));
        w->tdbgCambi()->setFocus();
        QCoreApplication::processEvents();
        const char* valori[4] = {nullptr, c.giorno, c.mese, c.anno};
        for (int k = 1; k <= 3; ++k)
            if (k != c.campo)
                w->Txt(k)->setText(QString::fromLatin1(valori[k]));
        w->Txt(c.campo)->setFocus();
        QCoreApplication::processEvents();
        msgbox_script::clear();
        w->Txt(c.campo)->setText(QString::fromLatin1(valori[c.campo]));
        w->CmdRp(2)->setFocus();   // leaves the field
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (*c.errore) {
            ASSERT_EQ(msgbox_script::shown().size(), 1u) << c.giorno << "/" << c.mese << " "
                                                         << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(msgbox_script::shown().front().text, QString::fromLatin1(c.errore));
            EXPECT_TRUE(msgbox_script::shown().front().title.endsWith(QStringLiteral(" -ERRORE N. %1").arg(c.campo == 3 ? 3 : c.campo)));
            // The focus goes back: to the day after a wrong whole date.
            EXPECT_EQ(QApplication::focusWidget(), w->Txt(c.campo == 3 ? 1 : c.campo));
        } else {
            EXPECT_TRUE(msgbox_script::shown().empty());
            // Not a date: today and its rates.
            EXPECT_EQ(w->DataMostrata(), d(20, 6, 2025));
            EXPECT_EQ(w->Txt(1)->text(), QStringLiteral("20"));
        }
    }
}

TEST_F(GesCambiTest, OrdineDelleValute)
{
    nazione("SEK", "SVEZIA", "N", 6);
    apri(kCambiDatati, d(10, 6, 2025));
    ASSERT_EQ(codici(), QStringList({"USD", "GBP", "CHF", "SEK"}));
    // A right-button release picks the row up, a release on another drops it.
    QWidget* vp = w->tdbgCambi()->viewport();
    const auto centro = [&](int r) { return w->tdbgCambi()->visualRect(w->modello()->index(r, 1)).center(); };
    QTest::mouseRelease(vp, Qt::RightButton, {}, centro(3));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centro(0));
    EXPECT_EQ(codici(), QStringList({"SEK", "USD", "GBP", "CHF"}));
    EXPECT_EQ(gesCmb("SEK"), 1);
    EXPECT_EQ(gesCmb("USD"), 2);
    EXPECT_EQ(gesCmb("GBP"), 3);
    EXPECT_EQ(gesCmb("CHF"), 4);
    EXPECT_EQ(gesCmb("LIT"), 3);   // the euro area keeps its own
    EXPECT_EQ(gesCmb("JPY"), 0);
    // Onto itself: nothing moves.
    w->spostaRiga(2, 2);
    EXPECT_EQ(codici(), QStringList({"SEK", "USD", "GBP", "CHF"}));
}

// Ways to confirm the rates with nothing changed.
enum class ConfermaCambi { Clic, AltC, CellaApertaClic, CellaApertaAltC, InvioSuOgniCella };

class CambiInvariati : public GesCambiTest, public ::testing::WithParamInterface<ConfermaCambi> {};

// "&CONFERMA" with nothing changed stores nothing but the copy of an
// earlier day's rate (red) to the day, as stored: a rate stored with more
// decimals than shown, one of 1e-9 (shown 0), a long one, the rows of other
// days and of currencies the window does not list stay bit-exact, by a
// click or by Alt+C, and with a cell opened and left as it shows. A confirm
// after it stores nothing new.
TEST_P(CambiInvariati, NonScriveNulla)
{
    const int giorno = d(10, 6, 2025);
    nazione("SEK", "SVEZIA", "N", 5);
    nazione("NOK", "NORVEGIA", "N", 6);   // no rate at all
    cambio("USD", giorno, 1.0852345678901234);
    cambio("USD", giorno - 1, 1.07);
    cambio("GBP", d(2, 6, 2025), 0.8512345678);
    cambio("CHF", giorno, 1e-9);
    cambio("SEK", giorno, 123456789.123456789);
    cambio("JPY", giorno, 162.123456789);
    cambio("LIT", giorno, 1936.27);
    esegui("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('CHF', ?, NULL)", {giorno + 3});
    const auto prima = test::istantanea("TabCambi");
    apri(kCambiDatati, giorno);
    ASSERT_EQ(codici(), QStringList({"USD", "GBP", "CHF", "SEK", "NOK"}));
    EXPECT_EQ(cella(0, ModelloCambi::ColRapporto), QStringLiteral("1,085235"));
    EXPECT_EQ(cella(2, ModelloCambi::ColRapporto), QStringLiteral("0,000000"));
    EXPECT_EQ(cella(3, ModelloCambi::ColRapporto), QStringLiteral("123.456.789,123457"));
    EXPECT_TRUE(rossa(1));
    switch (GetParam()) {
    case ConfermaCambi::Clic:
        QTest::mouseClick(w->CmdRp(1), Qt::LeftButton);
        break;
    case ConfermaCambi::AltC:
        prova::altC(w->tdbgCambi(), w->CmdRp(1));
        break;
    case ConfermaCambi::CellaApertaClic:
        apriCella(0);
        QTest::mouseClick(w->CmdRp(1), Qt::LeftButton);
        break;
    case ConfermaCambi::CellaApertaAltC:
        prova::altC(apriCella(3), w->CmdRp(1));
        break;
    case ConfermaCambi::InvioSuOgniCella:
        for (int r = 0; r < w->modello()->rowCount(); ++r) {
            QTest::keyClick(apriCella(r), Qt::Key_Return);
            prova::calma();
        }
        QTest::mouseClick(w->CmdRp(1), Qt::LeftButton);
        break;
    }
    prova::calma();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    const auto dopo = test::istantanea("TabCambi");
    righeAggiunte(prima, dopo, 1);
    EXPECT_EQ(cambioAl("GBP", giorno).toDouble(), 0.8512345678);
    EXPECT_FALSE(rossa(1));
    EXPECT_EQ(cella(0, ModelloCambi::ColRapporto), QStringLiteral("1,085235"));
    EXPECT_EQ(cella(0, ModelloCambi::ColVariazione), QStringLiteral(" "));
    // Once more, after the first.
    QTest::mouseClick(w->CmdRp(1), Qt::LeftButton);
    EXPECT_EQ(test::istantanea("TabCambi"), dopo);
}

INSTANTIATE_TEST_SUITE_P(Modi, CambiInvariati,
                         ::testing::Values(ConfermaCambi::Clic, ConfermaCambi::AltC, ConfermaCambi::CellaApertaClic,
                                           ConfermaCambi::CellaApertaAltC, ConfermaCambi::InvioSuOgniCella));

// A rate changed is stored as typed, and only its row: the other rows of
// the day, rounded as they show, stay as stored; the figure shown typed
// again changes nothing.
TEST_F(GesCambiTest, SoloIlCambioDigitatoSiScrive)
{
    const int giorno = d(10, 6, 2025);
    cambio("USD", giorno, 1.0852345678901234);
    cambio("GBP", giorno, 0.8512345678);
    cambio("CHF", giorno, 0.9412345678);
    apri(kCambiDatati, giorno);
    w->scriviRapporto(0, QStringLiteral("1,093712"));
    w->scriviRapporto(1, QStringLiteral("0,851235"));   // as shown
    w->scriviRapporto(2, QStringLiteral("0"));          // taken away
    EXPECT_EQ(cella(1, ModelloCambi::ColVariazione), QStringLiteral(" "));
    QTest::mouseClick(w->CmdRp(1), Qt::LeftButton);
    EXPECT_EQ(cambioAl("USD", giorno).toDouble(), 1.093712);
    EXPECT_EQ(cambioAl("GBP", giorno).toDouble(), 0.8512345678);
    EXPECT_FALSE(cambioAl("CHF", giorno).isValid());
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
}

// A rate refused in its cell keeps the focus there, however the cell is
// left: the message, the row as it was, the cell current and open again on
// the text typed; a confirm given meanwhile stores nothing. Letters typed
// are dropped by the cell; pasted, they are refused.
TEST_F(GesCambiTest, CambioRifiutatoTieneLaCella)
{
    const int giorno = d(10, 6, 2025);
    cambio("USD", giorno, 1.0852345678901234);
    cambio("GBP", giorno, 0.85);
    enum Uscita { Invio, Tab, ClicAltraRiga, ClicConferma, AltC };
    const struct {
        const char* testo;   // "" a blank: the text rubbed out
        bool incollato;
        Uscita uscita;
        const char* messaggio;   // "" taken
    } casi[] = {
        {"-", false, Invio, "CAMBIO ERRATO"},
        {"-", false, Tab, "CAMBIO ERRATO"},
        {"-", false, ClicConferma, "CAMBIO ERRATO"},
        {"-", false, AltC, "CAMBIO ERRATO"},
        {"", false, Invio, "CAMBIO ERRATO"},
        {"", false, ClicAltraRiga, "CAMBIO ERRATO"},
        {"abc", true, Invio, "CAMBIO ERRATO"},
        {"abc", true, AltC, "CAMBIO ERRATO"},
        {"1.085", false, ClicConferma, kMsgUsareVirgola},
        {"abc", false, Invio, ""},
    };
    const auto prima = test::istantanea("TabCambi");
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.testo) + (c.incollato ? " pasted" : "") + " by " + std::to_string(c.uscita));
        apri(kCambiDatati, giorno);
        msgbox_script::clear();
        doppioClicSulRapporto(0);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        const QString testo = QString::fromLatin1(c.testo);
        if (c.incollato) {
            QApplication::clipboard()->setText(testo);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else if (testo.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Backspace);
        } else {
            prova::tastiIn(editor, testo);
        }
        switch (c.uscita) {
        case Invio: QTest::keyClick(editor, Qt::Key_Return); break;
        case Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
        case ClicAltraRiga:
            QTest::mouseClick(w->tdbgCambi()->viewport(), Qt::LeftButton, {},
                              w->tdbgCambi()->visualRect(w->modello()->index(1, ModelloCambi::ColDescrizione)).center());
            break;
        case ClicConferma: QTest::mouseClick(w->CmdRp(1), Qt::LeftButton); break;
        case AltC: prova::altC(editor, w->CmdRp(1)); break;
        }
        prova::finche([&] {
            QWidget* f = QApplication::focusWidget();
            return !*c.messaggio
                || (!msgbox_script::shown().empty() && qobject_cast<QLineEdit*>(f)
                    && w->tdbgCambi()->viewport()->isAncestorOf(f));
        });
        EXPECT_EQ(test::istantanea("TabCambi"), prima);
        EXPECT_EQ(cella(0, ModelloCambi::ColRapporto), QStringLiteral("1,085235"));
        if (!*c.messaggio) {
            EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
            EXPECT_EQ(w->tdbgCambi()->currentIndex().row(), 1);
            w.reset();
            continue;
        }
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QString::fromLatin1(c.messaggio)});
        EXPECT_EQ(w->tdbgCambi()->currentIndex(), w->modello()->index(0, ModelloCambi::ColRapporto));
        auto* aperto = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(aperto, nullptr) << "the refused cell is not open";
        EXPECT_TRUE(w->tdbgCambi()->viewport()->isAncestorOf(aperto));
        EXPECT_EQ(aperto->text(), testo);
        if (c.uscita == Tab) {
            // "&USCITA" with the cell open: out, with no second message.
            QTest::mouseClick(w->CmdRp(0), Qt::LeftButton);
            prova::finche([this] { return !w->isVisible(); });
            EXPECT_FALSE(w->isVisible());
        } else {
            // Given up with Esc: the row as loaded, and still nothing stored.
            QTest::keyClick(aperto, Qt::Key_Escape);
            QTest::mouseClick(w->CmdRp(1), Qt::LeftButton);
            prova::calma();
        }
        EXPECT_EQ(msgbox_script::shownTexts().size(), 1);
        EXPECT_EQ(test::istantanea("TabCambi"), prima);
        w.reset();
    }
}

// Two confirms in a row, the rates typed key by key into USD's cell (stored
// 1,0852345678901234, shown 1,085235): what the first stored is what the
// second weighs the cell against, so the figure shown at the opening typed
// back is stored again, and a figure typed again as the first stored it
// stores nothing new. By a click and by Alt+C, the cell still open.
TEST_F(GesCambiTest, DopoLaConfermaIlCaricatoEQuelloMemorizzato)
{
    const int giorno = d(10, 6, 2025);
    const double dollaro = 1.0852345678901234;
    const struct {
        const char* primo;
        std::optional<double> dopoIlPrimo;   // USD at the day; none: no row
        const char* secondo;
        std::optional<double> dopoIlSecondo;
    } casi[] = {
        {"1,2", 1.2, "1,085235", 1.085235},
        {"0", std::nullopt, "1,085235", 1.085235},
        {"1,2", 1.2, "1,2", 1.2},
        {"1,2", 1.2, "1,200000", 1.2},
        {"0", std::nullopt, "0", std::nullopt},
        {"1,085235", dollaro, "1,2", 1.2},   // the figure shown: as loaded, nothing written
    };
    for (const bool altC : {false, true}) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(c.primo) + " then " + c.secondo + (altC ? " by Alt+C" : " by a click"));
            esegui("DELETE FROM TabCambi");
            cambio("USD", giorno, dollaro);
            cambio("USD", giorno - 1, 1.07);
            cambio("GBP", giorno, 0.8512345678);
            const auto iniziale = test::istantanea("TabCambi");
            apri(kCambiDatati, giorno);
            const auto dollaroAl = [&] {
                const QVariant v = cambioAl("USD", giorno);
                return v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt;
            };

            digita(0, QString::fromLatin1(c.primo));
            conferma(altC);
            EXPECT_EQ(dollaroAl(), c.dopoIlPrimo);
            if (c.dopoIlPrimo == dollaro) {
                EXPECT_EQ(test::istantanea("TabCambi"), iniziale);
            }
            const auto primo = test::istantanea("TabCambi");

            digita(0, QString::fromLatin1(c.secondo));
            conferma(altC);
            EXPECT_EQ(dollaroAl(), c.dopoIlSecondo);
            if (c.dopoIlSecondo == c.dopoIlPrimo) {
                EXPECT_EQ(test::istantanea("TabCambi"), primo);
            }
            EXPECT_EQ(LeggiRapporto(cella(0, ModelloCambi::ColRapporto)).valore,
                      LeggiRapporto(QString::fromLatin1(c.secondo)).valore);
            // The other rows, and the day before, as stored.
            EXPECT_EQ(cambioAl("USD", giorno - 1).toDouble(), 1.07);
            EXPECT_EQ(cambioAl("GBP", giorno).toDouble(), 0.8512345678);

            // Untouched, once more: nothing new.
            const auto secondo = test::istantanea("TabCambi");
            conferma(altC);
            EXPECT_EQ(test::istantanea("TabCambi"), secondo);
            // The window shows what the book holds at the day.
            const QString mostrato = cella(0, ModelloCambi::ColRapporto);
            w->CaricaCambiAllaData();
            if (c.dopoIlSecondo) {
                EXPECT_EQ(LeggiRapporto(mostrato).valore, LeggiRapporto(cella(0, ModelloCambi::ColRapporto)).valore);
                EXPECT_FALSE(rossa(0));
            } else {
                EXPECT_TRUE(rossa(0));   // the day before's, for the day
            }
            EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
            w.reset();
        }
    }
}

// A currency whose last rate is of an earlier day (13 decimals, shown
// 0,851235, red): the confirm stores it at the date shown to the last
// decimal, untouched or with the figure shown typed over it, by a click and
// by Alt+C; the row is then of the day, and a confirm after it stores
// nothing new. Another figure typed is stored as typed, and a 0 typed takes
// the copy away. A currency with no rate ("0") writes nothing.
TEST_F(GesCambiTest, IlCambioDiUnGiornoPrimaSiCopiaComeMemorizzato)
{
    const int giorno = d(10, 6, 2025);
    const double sterlina = 0.8512345678901;
    const struct {
        const char* digitato;   // nullptr: the row left untouched
        bool altC;
        std::optional<double> copia;   // GBP at the day; none: no row
    } casi[] = {
        {nullptr, false, sterlina},
        {nullptr, true, sterlina},
        {"0,851235", false, sterlina},
        {"0,851235", true, sterlina},
        {"0,8512346", false, 0.8512346},
        {"0", true, std::nullopt},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.digitato ? c.digitato : "untouched") + (c.altC ? " by Alt+C" : " by a click"));
        esegui("DELETE FROM TabCambi");
        cambio("USD", giorno, 1.0852345678901234);
        cambio("GBP", d(2, 6, 2025), sterlina);
        const auto prima = test::istantanea("TabCambi");
        apri(kCambiDatati, giorno);
        ASSERT_EQ(codici(), QStringList({"USD", "GBP", "CHF"}));
        EXPECT_EQ(cella(1, ModelloCambi::ColRapporto), QStringLiteral("0,851235"));
        EXPECT_TRUE(rossa(1));
        EXPECT_TRUE(rossa(2));
        if (c.digitato)
            digita(1, QString::fromLatin1(c.digitato));
        else
            apriCella(1);   // opened and left as it shows
        conferma(c.altC);
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        const auto dopo = test::istantanea("TabCambi");
        righeAggiunte(prima, dopo, c.copia ? 1 : 0);
        const QVariant v = cambioAl("GBP", giorno);
        EXPECT_EQ(v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt, c.copia);
        EXPECT_FALSE(cambioAl("CHF", giorno).isValid());
        EXPECT_EQ(rossa(1), !c.copia);

        conferma(c.altC);
        EXPECT_EQ(test::istantanea("TabCambi"), dopo);
        w.reset();
    }
}

// The colours of the grid as the screen shows them after a confirm, the
// window left open: a rate typed 0 removes the day's row and turns it red
// (no rate of the day); an earlier day's rate copied to the day, and a rate
// typed where there was none, turn black; so too with nothing typed and
// the day box in hand, the grid never given the focus. By a click and by
// Alt+C.
TEST_F(GesCambiTest, DopoLaConfermaLaGrigliaMostraIColoriDelGiorno)
{
    const int giorno = d(10, 6, 2025);
    // The pixels of a row's code and description cells as the screen shows
    // them: whether any is red, and whether any is dark (black text).
    struct Tinte {
        bool rosso = false;
        bool nero = false;
    };
    const auto tinte = [this](int riga) {
        QTableView* griglia = w->tdbgCambi();
        QRect r = griglia->visualRect(w->modello()->index(riga, 0))
                      .united(griglia->visualRect(w->modello()->index(riga, 1)));
        r.moveTopLeft(griglia->viewport()->mapTo(w.get(), r.topLeft()));
        const QImage schermo = w->screen()->grabWindow(w->winId()).toImage();
        const QImage cella = schermo.copy(QRect(r.topLeft() * schermo.devicePixelRatio(),
                                                r.size() * schermo.devicePixelRatio()));
        Tinte t;
        for (int y = 0; y < cella.height(); ++y) {
            for (int x = 0; x < cella.width(); ++x) {
                const QColor c = cella.pixelColor(x, y);
                t.rosso = t.rosso || (c.red() > 150 && c.green() < 90 && c.blue() < 90);
                t.nero = t.nero || (c.red() < 90 && c.green() < 90 && c.blue() < 90);
            }
        }
        return t;
    };
    for (const bool altC : {false, true}) {
        SCOPED_TRACE(altC ? "Alt+C" : "click");
        esegui("DELETE FROM TabCambi");
        cambio("USD", giorno, 1.0852345678901234);
        cambio("GBP", d(2, 6, 2025), 0.8512345678901);
        apri(kCambiDatati, giorno);
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(prova::attivata(w.get()));
        ASSERT_EQ(codici(), QStringList({"USD", "GBP", "CHF"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tinte(0).rosso && tinte(0).nero; }, prova::limite()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tinte(1).rosso; }, prova::limite()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tinte(2).rosso; }, prova::limite()));
        digita(0, QStringLiteral("0"));
        digita(2, QStringLiteral("0,95"));
        conferma(altC);
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        ASSERT_FALSE(cambioAl("USD", giorno).isValid());
        ASSERT_EQ(cambioAl("GBP", giorno).toDouble(), 0.8512345678901);
        ASSERT_EQ(cambioAl("CHF", giorno).toDouble(), 0.95);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tinte(0).rosso; }, prova::limite()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tinte(1).rosso && tinte(1).nero; }, prova::limite()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tinte(2).rosso; }, prova::limite()));
        EXPECT_EQ(cella(0, ModelloCambi::ColFlag), QStringLiteral("N"));
        EXPECT_EQ(cella(1, ModelloCambi::ColFlag).trimmed(), QString());
        EXPECT_EQ(cella(2, ModelloCambi::ColFlag).trimmed(), QString());
        w.reset();
    }
    // Nothing typed, the day box in hand: the grid never has the focus, and
    // the copy of the earlier day's rate turns black all the same.
    for (const bool altC : {false, true}) {
        SCOPED_TRACE(altC ? "untouched, Alt+C" : "untouched, click");
        esegui("DELETE FROM TabCambi");
        cambio("GBP", d(2, 6, 2025), 0.8512345678901);
        apri(kCambiDatati, giorno);
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(prova::attivata(w.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tinte(1).rosso; }, prova::limite()));
        ASSERT_TRUE(prova::raggiungibile(w->Txt(1)));
        QTest::mouseClick(w->Txt(1), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->Txt(1)->hasFocus(); }, prova::limite()));
        conferma(altC);
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        ASSERT_EQ(cambioAl("GBP", giorno).toDouble(), 0.8512345678901);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tinte(1).rosso && tinte(1).nero; }, prova::limite()));
        EXPECT_TRUE(tinte(2).rosso) << "a currency with no rate stays red";
        w.reset();
    }
}

} // namespace
