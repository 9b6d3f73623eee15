// Typing, marking and saving unit values in the unit-value window, and the
// user's order of its rows: what is shown, what reaches Indici, what the
// valuation then finds, and what a failed write leaves.
#include "prices/FixtureIndici.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSqlQuery>
#include <map>

#include "platform/util/CifraDigitata.h"
#include "prices/ScritturaIndici.h"
#include "services/valuation/Valutazione.h"
#include "support/Tasti.h"

using namespace vestra;
using test::d;
using test::GesIndiciTest;

namespace {

// Drives the unit-value window by its buttons, cells and mouse, then compares what the grid shows,
// what Indici holds and what a valuation makes of it. A test opens the window from the movements
// or from the client situation, types or marks values, confirms with Cmdc(1) and reads rows, table
// and messages back. The helpers on rows work on the live window, so apri must come first. Failed
// writes are staged with temporary triggers that abort the statement. Cmdc(3) has two roles: it
// enters the ordering of the rows, and pressed again it saves it.
class ModificaIndici : public GesIndiciTest {
protected:
    // The reference points into the model's own rows, so a test can set a value or a mark without
    // the checks of scriviValore and without a signal. Take it again after a reload, which may
    // replace the rows.
    RigaIndice& riga(int i) { return w->modello()->righe()[i]; }
    int rigaDi(const char* codice) const { return int(codici().indexOf(QString::fromLatin1(codice))); }
    QVariantList indice(const char* codice, int giorno)
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT IndValoreMon, IndValore, IndMoneta FROM Indici"
                                                " WHERE IndProdotto = ? AND IndData = ?"),
                                 {QString::fromLatin1(codice), giorno});
        if (!q.next())
            return {};
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toString()};
    }
    int righeIndici() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Indici")).toInt(); }
    // The last message shown, or an empty string when there was none, so a test can poll it until
    // a message arrives.
    QString messaggio() const
    {
        return msgbox_script::shown().empty() ? QString() : msgbox_script::shown().back().text;
    }
};

// The steps share one window and depend on their order: the 7,13 typed first in row 0 is the value
// that the refused texts must leave in place.
TEST_F(ModificaIndici, ValoreScrittoEMarca)
{
    apri(kIndiciDaMovimenti);
    ASSERT_EQ(codici(), QStringList({"E1", "E2", "E3"}));
    // A new value: rounded as amounts, marked, compared with the value before
    // the date in hand (12 on 14/03).
    w->scriviValore(0, QStringLiteral("7,126"));
    EXPECT_EQ(cella(0, ModelloIndici::ColValore), QStringLiteral("7,13"));
    EXPECT_EQ(cella(0, ModelloIndici::ColMarca), QStringLiteral("M"));
    EXPECT_EQ(cella(0, ModelloIndici::ColDataOrig), QStringLiteral("14/03/25"));
    // The change is worked out on the 7.126 typed, not on the 7,13 shown: (7.126 - 12) / 12 gives
    // -40,62 per cent, while 7.13 would give -40,58.
    EXPECT_EQ(cella(0, ModelloIndici::ColVariazione), QStringLiteral("-40,62"));
    EXPECT_TRUE(w->Cmdc(1)->isEnabled());
    EXPECT_TRUE(w->Cmdc(2)->isEnabled());
    // With a mark pending the rows cannot be put in order; the button comes back once the marks
    // are saved.
    EXPECT_FALSE(w->Cmdc(3)->isEnabled());

    const struct {
        const char* mostrato;
        std::optional<double> prima;
        const char* scritto;
        const char* atteso;
        bool marcata;
    } casi[] = {
        {"7,10", 7.1, "7,1", "7,10", false},               // the same number written otherwise
        {"7,10", 7.1, "7.10", "7,10", false},
        {"", std::nullopt, "", "", false},                 // a blank left blank
        {"5,00", 5.0, "12,5", "12,50", true},
    };
    for (const auto& c : casi) {
        // Value and mark are set directly so that each case starts unmarked, whatever the case
        // before left. A mark of one blank counts as no mark, as the empty one does.
        riga(1).valore = c.prima;
        riga(1).marca = QStringLiteral(" ");
        w->scriviValore(1, QString::fromLatin1(c.scritto));
        EXPECT_EQ(cella(1, ModelloIndici::ColValore), QString::fromLatin1(c.atteso)) << c.scritto;
        EXPECT_EQ(riga(1).marcata(), c.marcata) << c.scritto;
    }
    // Refused, each with its message: the row keeps "7,13" and its mark.
    for (const char* rifiutato : {"1/1/2024", "abc", "-", "0", ""}) {
        // The empty text is refused here because row 0 has a value; the same text on a row without
        // one was accepted above as no change.
        w->scriviValore(0, QString::fromLatin1(rifiutato));
        EXPECT_EQ(cella(0, ModelloIndici::ColValore), QStringLiteral("7,13")) << rifiutato;
        EXPECT_TRUE(riga(0).marcata()) << rifiutato;
    }
    // The messages may arrive after scriviValore has returned, so the test waits for all five
    // before comparing. The exact list also proves that the accepted cases above raised none.
    prova::finche([] { return msgbox_script::shown().size() >= 5; });
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList(5, QStringLiteral("INDICE ERRATO")));

    // "M" clicked twice: empty, unmarked.
    w->cambiaMarca(2);
    EXPECT_EQ(riga(2).marca, QStringLiteral("M"));
    w->cambiaMarca(2);
    EXPECT_EQ(riga(2).marca, QString());
    EXPECT_FALSE(riga(2).marcata());

    // "&MODIFICA TUTTI": every value that shows other than 0.
    riga(0).marca = riga(1).marca = riga(2).marca = QStringLiteral(" ");
    // The three rows cover the choice: 0.01 shows as 0,01 and is marked, while a true 0 and a
    // missing value are left alone.
    riga(0).valore = 0.01;
    riga(1).valore = 0.0;
    riga(2).valore.reset();
    w->Cmdc(4)->click();
    EXPECT_TRUE(riga(0).marcata());
    EXPECT_FALSE(riga(1).marcata());
    EXPECT_FALSE(riga(2).marcata());
}

TEST_F(ModificaIndici, DigitazioneNellaGriglia)
{
    apri(kIndiciDaMovimenti);
    w->tdbgCambi()->setFocus();
    w->tdbgCambi()->setCurrentIndex(w->modello()->index(1, ModelloIndici::ColValore));
    QTest::keyClicks(w->tdbgCambi(), QStringLiteral("x"));   // no number: nothing starts
    EXPECT_EQ(w->RigaModifica(), -1);
    // A digit opens the editor and is kept as its first character, so the keys that follow
    // complete "8.5" rather than replace it.
    QTest::keyClicks(w->tdbgCambi(), QStringLiteral("8"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->objectName(), QStringLiteral("editValore"));
    // A point followed by a single digit is read as the decimal separator, hence 8,50. Three
    // digits after it would be refused instead.
    QTest::keyClicks(editor, QStringLiteral(".5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the grid takes the text after the key
    EXPECT_EQ(cella(1, ModelloIndici::ColValore), QStringLiteral("8,50"));
    EXPECT_TRUE(riga(1).marcata());
    // Ctrl+R loads the row again from Indici, without its mark.
    QTest::keyClick(w->tdbgCambi(), Qt::Key_R, Qt::ControlModifier);
    // E2 has nothing stored to load, so the typed 8,50 gives way to an empty cell, not to 0.
    EXPECT_EQ(cella(1, ModelloIndici::ColValore), QString());
    EXPECT_FALSE(riga(1).marcata());
}

// A unit value typed key by key in its cell, under the C and the Italian
// locale: a point before three digits asks for the comma, one sign for both
// separators and a value below 0 are refused with "INDICE ERRATO"; the row
// keeps what it had and is not marked. "12,345" is taken.
TEST_F(ModificaIndici, UnValoreDigitatoSiLeggeComeNelMovimento)
{
    // The default locale belongs to the whole process, so it is kept here and put back after the
    // loops; otherwise later tests would run under the Italian one.
    const QLocale prima;
    const struct {
        const char* testo;
        const char* messaggio;   // "" taken
        const char* cella;
    } casi[] = {
        {"12.345", kMsgUsareVirgola, ""},
        {"1.000.50", "INDICE ERRATO", ""},
        {"-5", "INDICE ERRATO", ""},
        {"12,345", "", "12,35"},
        {"12.5", "", "12,50"},
    };
    for (const QLocale& l : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
        QLocale::setDefault(l);
        for (const auto& c : casi) {
            SCOPED_TRACE(l.name().toStdString() + " " + c.testo);
            // Each case gets a new window, so row 1 starts with no value and no mark, and a
            // refused editor left open cannot reach the next case.
            apri(kIndiciDaMovimenti);
            msgbox_script::clear();
            QAbstractItemView* griglia = w->tdbgCambi();
            const QModelIndex i = w->modello()->index(1, ModelloIndici::ColValore);
            // The position of a cell is only good for a click while the cell is in view, so the
            // scroll has to come before visualRect.
            griglia->scrollTo(i);
            const QPoint punto = griglia->visualRect(i).center();
            QTest::mousePress(griglia->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseRelease(griglia->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(griglia->viewport(), Qt::LeftButton, {}, punto);
            QCoreApplication::processEvents();
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr) << "no editor on the cell";
            editor->selectAll();
            // The keys go one at a time to whatever holds the focus at that moment, so a check
            // that acts during typing is exercised as well as the one at Return.
            for (const char* k = c.testo; *k; ++k)
                QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(*k)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // When no message is expected the condition is true from the start; otherwise it waits
            // for the box, which may open after the key has been handled.
            prova::finche([&c] { return !*c.messaggio || !msgbox_script::shown().empty(); });
            EXPECT_EQ(cella(1, ModelloIndici::ColValore).toStdString(), c.cella);
            EXPECT_EQ(riga(1).marcata(), !*c.messaggio);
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

TEST_F(ModificaIndici, SalvataggioAllaData)
{
    const int giorno = d(15, 3, 2025);
    esegui("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('GBP', ?, 0.8)", {giorno});
    apri(kIndiciDaMovimenti);
    // The box brings U1, the product valued in pounds, into the list; without it only E1, E2 and
    // E3 are shown.
    w->chkValuta(1)->click();
    ASSERT_EQ(codici(), QStringList({"E1", "E2", "U1", "E3"}));
    w->scriviValore(0, QStringLiteral("7,13"));
    w->scriviValore(2, QStringLiteral("10"));   // shown in GBP, its value's currency that day
    w->cambiaMarca(1);                           // marked with no value: nothing written
    const int prima = righeIndici();
    w->Cmdc(1)->click();

    EXPECT_EQ(indice("E1", giorno), QVariantList({7.13, 7.13, QStringLiteral("EUR")}));
    // The amount typed is divided by the day's rate to get the second figure: 10 / 0.8 = 12.5. The
    // typed amount and its currency are stored beside it.
    EXPECT_EQ(indice("U1", giorno), QVariantList({10.0, 12.5, QStringLiteral("GBP")}));
    EXPECT_TRUE(indice("E2", giorno).isEmpty());
    // Only E1 adds a row: U1 already had a value on this day, which is overwritten, and E2 is
    // marked but empty.
    EXPECT_EQ(righeIndici(), prima + 1);
    EXPECT_EQ(sessione().gyRicalcola, 1);
    for (const RigaIndice& r : w->modello()->righe())
        EXPECT_FALSE(r.marcata()) << r.codice.toStdString();
    EXPECT_EQ(cella(0, ModelloIndici::ColValore), QStringLiteral("7,13"));
    EXPECT_FALSE(w->Cmdc(1)->isEnabled());
    EXPECT_TRUE(w->Cmdc(3)->isEnabled());
    // Opened from the movements, the window stays open after a save; opened from the client
    // situation it closes.
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ModificaIndici, CambioDelloSalvataggio)
{
    const int giorno = d(15, 3, 2025);
    esegui("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 0), ('CHF', ?, -1),"
           " ('JPY', ?, 1.2)",
           {giorno, giorno, giorno});
    // SalvaIndici is called without the window, so the values arrive as they are, with no rounding
    // by a cell: D keeps its four decimals. For C, 10 / 1.2 is cut to 8.333333.
    const EsitoSalvaIndici e = SalvaIndici({{QStringLiteral("A"), QStringLiteral("USD"), 10},
                                            {QStringLiteral("B"), QStringLiteral("CHF"), 10},
                                            {QStringLiteral("C"), QStringLiteral("JPY"), 10},
                                            {QStringLiteral("D"), QStringLiteral("EUR"), 10.1234}},
                                           giorno, OpzioniIndici{});
    ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
    EXPECT_EQ(e.scritti, 4);
    EXPECT_EQ(indice("A", giorno)[1], 10.0);        // a rate of 0 is no rate
    EXPECT_EQ(indice("B", giorno)[1], 10.0);        // nor one below 0
    EXPECT_EQ(indice("C", giorno)[1], 8.333333);    // to six decimals
    EXPECT_EQ(indice("D", giorno)[1], 10.1234);
}

TEST_F(ModificaIndici, FallimentoNonToccaNulla)
{
    apri(kIndiciDaMovimenti);
    w->chkValuta(1)->click();
    ASSERT_EQ(codici().size(), 4);
    // The rows get 1,5 2,5 3,5 and 4,5, figures a double holds exactly, so the comparison with i +
    // 1.5 further down can be exact.
    for (int i = 0; i < 4; ++i)
        w->scriviValore(i, QString::number(i + 1) + QStringLiteral(",5"));
    // Only the insert of E2 fails, so the other rows could have been written by themselves. The
    // unchanged count and the missing E1 show that the inserts stand or fall together.
    esegui("CREATE TEMP TRIGGER guasto BEFORE INSERT ON Indici WHEN NEW.IndProdotto = 'E2'"
           " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    const int prima = righeIndici();
    w->Cmdc(1)->click();
    esegui("DROP TRIGGER guasto");
    EXPECT_EQ(righeIndici(), prima);
    EXPECT_TRUE(indice("E1", d(15, 3, 2025)).isEmpty());
    EXPECT_TRUE(messaggio().startsWith(QStringLiteral("Errore in aggiornamento indici:\n")));
    EXPECT_TRUE(messaggio().contains(QStringLiteral("disco pieno")));
    EXPECT_TRUE(messaggio().endsWith(QStringLiteral("\nnessun indice aggiornato!")));
    // After a failure the typed values and their marks stay and the confirm button remains
    // enabled, so the user can try again without typing anything twice. No recalculation is asked
    // for either.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(riga(i).marcata()) << i;
        EXPECT_EQ(riga(i).valore, i + 1.5) << i;
    }
    EXPECT_TRUE(w->Cmdc(1)->isEnabled());
    EXPECT_EQ(sessione().gyRicalcola, 0);
}

// A saved value is what the next valuation uses: no cache outlives the save.
TEST_F(ModificaIndici, LaValutazioneVedeIlValoreSalvato)
{
    esegui("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES ('VER', 'VERSAMENTO', '+', 'V', 0)");
    prodotto("T2", "EUR", "TIT", 2);
    valore("T2", d(1, 3, 2025), 50);
    esegui("UPDATE TabProdotti SET BuoniCattivi = '1'");   // valued products
    test::Libro libro;
    libro.cliente({1, QStringLiteral("ROSSI MARIO")});
    libro.mandato(QStringLiteral("M1"), QStringLiteral("E1"));
    libro.mandato(QStringLiteral("M2"), QStringLiteral("T2"));
    // The last two figures are the amount and the units. M1 holds 100 units of E1 at 12, so 1200;
    // M2 holds 20 units of T2 at 50, so 1000.
    libro.movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(1, 3, 2025), 1000, 100);
    libro.movimento(QStringLiteral("M2"), QStringLiteral("VER"), d(1, 3, 2025), 1000, 20);
    OpzioniValutazione o;
    o.cliente = 1;
    o.netto = true;
    o.dataA = d(15, 3, 2025);
    PassataValutazione passata;
    auto saldi = [&](PassataValutazione* p) {
        const EsitoValutazione e = valutaCliente(0, d(15, 3, 2025), o, p);
        EXPECT_TRUE(e.ok) << e.errore.toStdString();
        std::map<QString, double> s;
        // A mandate left out of the result reads as 0 through the map's operator[], so it fails
        // the comparison instead of passing unnoticed.
        for (const MandatoValutato& m : e.mandati)
            s[m.mandato] = m.saldo;
        return s;
    };
    EXPECT_EQ(saldi(&passata)[QStringLiteral("M1")], 1200);
    EXPECT_EQ(saldi(nullptr)[QStringLiteral("M2")], 1000);

    apri(kIndiciDaMovimenti);
    w->scriviValore(0, QStringLiteral("7,13"));
    w->Cmdc(1)->click();
    w->Cmdc(0)->click();
    // The same 100 units at the new 7,13 make 713. The balance had already been worked out at 12
    // above, so an old figure kept anywhere would show here as 1200.
    EXPECT_EQ(saldi(nullptr)[QStringLiteral("M1")], 713);

    // The first value typed by hand of a security, saved from the client
    // situation (the window closes), wins over its dated values.
    apri(kIndiciDaSituazione);
    ASSERT_EQ(codici(), QStringList({"T1", "T2"}));
    w->scriviValore(1, QStringLiteral("60"));
    w->Cmdc(1)->click();
    EXPECT_FALSE(w->isVisible());
    // The value typed by hand is read back under day 109574, not under the date in hand; the value
    // of 50 on 01/03 is still the dated one.
    EXPECT_EQ(indice("T2", 109574), QVariantList({60.0, 60.0, QStringLiteral("EUR")}));
    PassataValutazione nuova;
    // 20 units at 60 make 1200; the dated 50 would still give 1000.
    EXPECT_EQ(saldi(&nuova)[QStringLiteral("M2")], 1200);
}

// A security's value typed as 0 is refused: 0 is no value, and nothing is
// stored in its place.
TEST_F(ModificaIndici, TitoliRifiutanoLoZero)
{
    apri(kIndiciDaSituazione);
    w->scriviValore(0, QStringLiteral("0"));
    EXPECT_FALSE(riga(0).marcata());
    EXPECT_EQ(cella(0, ModelloIndici::ColValore), QStringLiteral("101,00"));
    prova::finche([this] { return !messaggio().isEmpty(); });
    EXPECT_EQ(messaggio(), QStringLiteral("INDICE ERRATO"));
    EXPECT_EQ(indice("T1", 109574), QVariantList({101.0, 101.0, QStringLiteral("EUR")}));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ModificaIndici, OrdineDelleRighe)
{
    apri(kIndiciDaMovimenti);
    w->chkValuta(1)->click();
    ASSERT_EQ(codici(), QStringList({"E1", "E2", "U1", "E3"}));
    const QStringList iniziale = codici();
    w->Cmdc(3)->click();
    EXPECT_TRUE(w->modoOrdine());
    EXPECT_EQ(w->Cmdc(3)->text(), QStringLiteral("&SALVA ORDINE"));
    EXPECT_FALSE(w->pctExtra()->isVisible());
    EXPECT_FALSE(w->Cmdc(1)->isVisible());
    EXPECT_TRUE(w->LbOrdina()->isVisible());

    const struct {
        int da, a;
        QStringList attesi;
    } casi[] = {{3, 0, {"E3", "E1", "E2", "U1"}}, {0, 2, {"E2", "U1", "E1", "E3"}}, {1, 1, {"E1", "E2", "U1", "E3"}}};
    for (const auto& c : casi) {
        // Puts the rows back in the starting order before each case, since the move before has
        // changed them. The sort uses each code's place in the first list.
        w->modello()->imposta([&] {
            QVector<RigaIndice> r = w->modello()->righe();
            std::sort(r.begin(), r.end(), [&](const RigaIndice& x, const RigaIndice& y) {
                return iniziale.indexOf(x.codice) < iniziale.indexOf(y.codice);
            });
            return r;
        }());
        // The spy is made after the rows are put back, so it counts the move alone: one signal for
        // the whole move, and none when a row is dropped on itself.
        QSignalSpy cambi(w->modello(), &QAbstractItemModel::dataChanged);
        w->spostaRiga(c.da, c.a);
        // The target is the row's index once the move is done: taking E1 from 0 to 2 leaves E2 and
        // U1 before it and E3 after it.
        EXPECT_EQ(codici(), c.attesi) << c.da << "->" << c.a;
        EXPECT_EQ(cambi.count(), c.da == c.a ? 0 : 1);
    }

    // A drag with the mouse: the last row dropped on the first.
    QWidget* vista = w->tdbgCambi()->viewport();
    const QPoint ultima = w->tdbgCambi()->visualRect(w->modello()->index(3, 1)).center();
    const QPoint prima = w->tdbgCambi()->visualRect(w->modello()->index(0, 1)).center();
    QTest::mousePress(vista, Qt::LeftButton, {}, ultima);
    // The move is built by hand so that it carries the left button as held down, which makes it a
    // drag; the button that caused the event is none, as Qt expects for a move.
    QMouseEvent muovi(QEvent::MouseMove, prima, vista->mapToGlobal(prima), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vista, &muovi);
    QTest::mouseRelease(vista, Qt::LeftButton, {}, prima);
    EXPECT_EQ(codici(), QStringList({"E3", "E1", "E2", "U1"}));

    // Held outside the grid: the rows scroll every 40 ms; let go there,
    // nothing moves.
    QTest::mousePress(vista, Qt::LeftButton, {}, prima);
    // Twenty pixels below the bottom edge of the viewport: outside the grid, but still in the
    // column of the press.
    const QPoint fuori(prima.x(), vista->height() + 20);
    QMouseEvent esce(QEvent::MouseMove, fuori, vista->mapToGlobal(fuori), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vista, &esce);
    EXPECT_TRUE(w->Timer1()->isActive());
    EXPECT_EQ(w->Timer1()->interval(), 40);
    QTest::mouseRelease(vista, Qt::LeftButton, {}, fuori);
    EXPECT_FALSE(w->Timer1()->isActive());
    EXPECT_EQ(codici(), QStringList({"E3", "E1", "E2", "U1"}));

    // Saved: positions 1..N, and the list comes back in that order.
    w->Cmdc(3)->click();
    EXPECT_FALSE(w->modoOrdine());
    EXPECT_TRUE(w->pctExtra()->isVisible());
    EXPECT_FALSE(w->LbOrdina()->isVisible());
    EXPECT_EQ(codici(), QStringList({"E3", "E1", "E2", "U1"}));
    // The user's order is kept in Indici itself, in the rows of day 2, with the position in
    // IndValore. T1 is left out because it belongs to the securities' grid.
    QSqlQuery q = db().query(QStringLiteral("SELECT IndProdotto FROM Indici WHERE IndData = 2 AND IndProdotto <> 'T1'"
                                            " ORDER BY IndValore"));
    QStringList salvati;
    while (q.next())
        salvati << q.value(0).toString();
    EXPECT_EQ(salvati, QStringList({"E3", "E1", "E2", "U1"}));

    // Moves abandoned with "&RIPRISTINA": the stored order again.
    w->Cmdc(3)->click();
    w->spostaRiga(0, 3);
    w->Cmdc(2)->click();
    EXPECT_FALSE(w->modoOrdine());
    EXPECT_EQ(codici(), QStringList({"E3", "E1", "E2", "U1"}));
}

TEST_F(ModificaIndici, OrdineNonSalvatoRestaInOrdinamento)
{
    apri(kIndiciDaMovimenti);
    w->Cmdc(3)->click();
    w->spostaRiga(2, 0);
    const QStringList spostati = codici();
    // Positions are saved by updating rows that exist already, so an update trigger is enough to
    // make the save fail.
    esegui("CREATE TEMP TRIGGER guasto BEFORE UPDATE ON Indici BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    w->Cmdc(3)->click();
    esegui("DROP TRIGGER guasto");
    EXPECT_TRUE(messaggio().contains(QStringLiteral("bloccato")));
    // A failed save does not leave the ordering mode and keeps the rows as moved, so the user can
    // press the button again. In the table E1 still has its old position, 1.
    EXPECT_TRUE(w->modoOrdine());
    EXPECT_EQ(codici(), spostati);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = 'E1' AND IndData = 2")).toInt(),
              1);
}

TEST_F(ModificaIndici, IntestazioniEDoppiClick)
{
    apri(kIndiciDaMovimenti);
    // A reload resets the model, so the count of resets tells whether a click on a heading ran the
    // query: one for the codes, one for the values, none for a repeat or for "M".
    QSignalSpy ricarichi(w->modello(), &QAbstractItemModel::modelReset);
    w->ordinaPerColonna(0, 2);   // "COD.", right button: descending
    EXPECT_EQ(codici(), QStringList({"E3", "E2", "E1"}));
    w->ordinaPerColonna(0, 2);   // the same again: no query
    EXPECT_EQ(ricarichi.count(), 1);
    w->ordinaPerColonna(3, 1);   // "VALORE": the user's order
    EXPECT_EQ(codici(), QStringList({"E1", "E2", "E3"}));
    w->ordinaPerColonna(4, 1);   // "M": no sort
    EXPECT_EQ(ricarichi.count(), 2);

    // "DEL": the window moves to the date of the value before.
    w->Check2()->click();
    ASSERT_EQ(cella(0, ModelloIndici::ColDataOrig), QStringLiteral("03/03/25"));
    w->doppioClick(0, ModelloIndici::ColDataOrig);
    EXPECT_EQ(w->DataCorrente(), d(3, 3, 2025));
    // The day box follows the new date, written with two digits.
    EXPECT_EQ(w->Txt(1)->text(), QStringLiteral("03"));
    w->doppioClick(1, ModelloIndici::ColDataOrig);   // no value before: nothing
    EXPECT_EQ(w->DataCorrente(), d(3, 3, 2025));

    // The popup's captions name the product clicked.
    QWidget* vista = w->tdbgCambi()->viewport();
    // The click is on row 1, which is E2 in the order restored above; the caption must take its
    // code from the row under the mouse.
    QTest::mouseClick(vista, Qt::RightButton, {}, w->tdbgCambi()->visualRect(w->modello()->index(1, 1)).center());
    EXPECT_EQ(w->ProdottoCliccato(), QStringLiteral("E2"));
    EXPECT_EQ(w->Mp_popup()->actions()[0]->text(), QStringLiteral("&Indici del prodotto  'E2'"));
    w->Mp_popup()->hide();
}

} // namespace
