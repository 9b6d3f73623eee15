// The unit-value grids (the funds' values at a date, the securities' values
// typed by hand) confirmed with nothing typed, and the texts a value cell
// refuses: what reaches Indici, to the last bit, and where the focus stays.
#include "prices/FixtureIndici.h"

#include <QClipboard>

#include "platform/util/CifraDigitata.h"
#include "prices/Istantanea.h"
#include "support/Tasti.h"

using namespace vestra;
using test::d;
using test::GesIndiciTest;

namespace {

enum class ConfermaIndici { Clic, AltC, CellaApertaClic, CellaApertaAltC };

class IndiciInvariati : public GesIndiciTest, public ::testing::WithParamInterface<ConfermaIndici> {
protected:
    // A stored value as older books and other programs leave it: any
    // figure, NULL included, in its currency.
    static void grezzo(const char* codice, int giorno, const QVariant& mon, const QVariant& euro, const char* moneta = "EUR")
    {
        esegui("INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore, IndMoneta) VALUES (?, ?, ?, ?, ?)",
               {QString::fromLatin1(codice), giorno, mon, euro, QString::fromLatin1(moneta)});
    }
    QPoint centro(int riga, int colonna) const
    {
        const QModelIndex i = w->modello()->index(riga, colonna);
        w->tdbgCambi()->scrollTo(i);
        return w->tdbgCambi()->visualRect(i).center();
    }
    // Every row marked with nothing typed: "&MODIFICA TUTTI", then a click
    // on "M" of each row it left.
    void marcaTutte()
    {
        QTest::mouseClick(w->Cmdc(4), Qt::LeftButton);
        for (int r = 0; r < w->modello()->rowCount(); ++r)
            if (!w->modello()->righe()[r].marcata())
                QTest::mouseClick(w->tdbgCambi()->viewport(), Qt::LeftButton, {}, centro(r, ModelloIndici::ColMarca));
        for (const RigaIndice& r : w->modello()->righe())
            ASSERT_TRUE(r.marcata()) << r.codice.toStdString();
        ASSERT_TRUE(w->Cmdc(1)->isEnabled());
    }
    // The value cell of a row opened by a double click, left as it shows.
    QLineEdit* apriCella(int riga)
    {
        const QPoint p = centro(riga, ModelloIndici::ColValore);
        QWidget* vista = w->tdbgCambi()->viewport();
        QTest::mousePress(vista, Qt::LeftButton, {}, p);
        QTest::mouseRelease(vista, Qt::LeftButton, {}, p);
        QTest::mouseDClick(vista, Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(e, nullptr) << "no editor on the cell";
        return e;
    }
    void conferma(ConfermaIndici modo)
    {
        switch (modo) {
        case ConfermaIndici::Clic:
            QTest::mouseClick(w->Cmdc(1), Qt::LeftButton);
            break;
        case ConfermaIndici::AltC:
            prova::altC(w->tdbgCambi(), w->Cmdc(1));
            break;
        case ConfermaIndici::CellaApertaClic:
            apriCella(0);
            QTest::mouseClick(w->Cmdc(1), Qt::LeftButton);
            break;
        case ConfermaIndici::CellaApertaAltC:
            if (QLineEdit* e = apriCella(0))
                prova::altC(e, w->Cmdc(1));
            break;
        }
        prova::calma();
    }
};

// The funds at the date in hand (15/03/2025): values stored with more
// decimals than shown, 1e-9 (shown 0,00), NULL, 0, a long value and a value
// in pounds stay bit-exact; a value of an earlier day, marked, is copied to
// the date in hand as stored, and that is the only row written.
TEST_P(IndiciInvariati, Fondi)
{
    const int giorno = d(15, 3, 2025);
    prodotto("E4", "EUR", "FON", 5);
    prodotto("E5", "EUR", "FON", 6);
    prodotto("E6", "EUR", "FON", 7);
    esegui("UPDATE Indici SET IndValoreMon = 12.000000001, IndValore = 12.000000001"
           " WHERE IndProdotto = 'E1' AND IndData = ?", {d(14, 3, 2025)});
    esegui("UPDATE Indici SET IndValoreMon = 7.123456789, IndValore = 8.3333333333 WHERE IndProdotto = 'U1' AND IndData = ?",
           {giorno});
    grezzo("E2", giorno, 12.3456789012345, 12.3456789012345);
    grezzo("E3", giorno, 1e-9, 1e-9);
    grezzo("E4", giorno, QVariant(QMetaType(QMetaType::Double)), 5);
    grezzo("E5", giorno, 123456789.123456789, 123456789.123456789);
    grezzo("E6", giorno, 0.0, 0.0);
    esegui("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('GBP', ?, 0.8512345678)", {giorno});
    const auto prima = test::istantanea("Indici");
    apri(kIndiciDaMovimenti);
    w->chkValuta(1)->click();
    ASSERT_EQ(w->DataCorrente(), giorno);
    ASSERT_EQ(codici(), QStringList({"E1", "E2", "U1", "E4", "E5", "E6", "E3"}));
    EXPECT_EQ(cella(1, ModelloIndici::ColValore), QStringLiteral("12,35"));
    EXPECT_EQ(cella(6, ModelloIndici::ColValore), QStringLiteral("0,00"));
    marcaTutte();
    conferma(GetParam());
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    auto dopo = test::istantanea("Indici");
    ASSERT_EQ(dopo.size(), prima.size() + 1);
    const std::string copiata = dopo.back();
    dopo.pop_back();
    EXPECT_EQ(dopo, prima);
    EXPECT_NE(copiata.find("|QString:E1|" + std::to_string(giorno)), std::string::npos) << copiata;
    QSqlQuery q = db().query(QStringLiteral("SELECT IndValoreMon, IndMoneta FROM Indici WHERE IndProdotto = 'E1'"
                                            " AND IndData = ?"),
                             {giorno});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 12.000000001);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("EUR"));
    EXPECT_EQ(sessione().gyRicalcola, 1);
}

// The securities' values typed by hand: 101, more decimals than shown,
// NULL, 0, 1e-9, a long value in dollars and a security with no value,
// every row marked: nothing written, and the window closes.
TEST_P(IndiciInvariati, Titoli)
{
    const int fisso = kGiornoValoreFisso;
    for (int i = 2; i <= 7; ++i)
        prodotto(QStringLiteral("T%1").arg(i).toLatin1().constData(), i == 6 ? "USD" : "EUR", "TIT", i);
    grezzo("T2", fisso, 101.123456789, 101.123456789);
    grezzo("T3", fisso, QVariant(QMetaType(QMetaType::Double)), 3);
    grezzo("T4", fisso, 0.0, 0.0);
    grezzo("T5", fisso, 1e-9, 1e-9);
    grezzo("T6", fisso, 123456789.123456789, 113456789.5, "USD");
    const auto prima = test::istantanea("Indici");
    apri(kIndiciDaSituazione);
    w->chkValuta(1)->click();
    ASSERT_EQ(codici().join(QLatin1Char(' ')).toStdString(), "T1 T2 T3 T4 T5 T6 T7");
    EXPECT_EQ(cella(0, ModelloIndici::ColValore), QStringLiteral("101,00"));
    marcaTutte();
    conferma(GetParam());
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(test::istantanea("Indici"), prima);
    EXPECT_FALSE(w->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Modi, IndiciInvariati,
                         ::testing::Values(ConfermaIndici::Clic, ConfermaIndici::AltC, ConfermaIndici::CellaApertaClic,
                                           ConfermaIndici::CellaApertaAltC));

// A value cell refuses a text with no digit ("-", letters pasted), a blank
// where a value shows, and a value of 0 or below, in both grids, with its
// message; the row keeps its value and its mark, the cell stays current
// and open on the text typed, and a confirm given meanwhile stores nothing.
// The securities' 101 stays 101. Letters typed are dropped by the cell.
TEST_F(IndiciInvariati, TestiRifiutati)
{
    enum Uscita { Invio, Tab, ClicAltraRiga, ClicConferma, AltC };
    const struct {
        int chiamante;
        const char* testo;   // "" a blank: the text rubbed out
        bool incollato;
        Uscita uscita;
        const char* messaggio;   // "" taken as it shows: nothing changes
    } casi[] = {
        {kIndiciDaMovimenti, "-", false, Invio, "INDICE ERRATO"},
        {kIndiciDaMovimenti, "-", false, Tab, "INDICE ERRATO"},
        {kIndiciDaMovimenti, "0", false, ClicAltraRiga, "INDICE ERRATO"},
        {kIndiciDaMovimenti, "", false, Invio, "INDICE ERRATO"},
        {kIndiciDaMovimenti, "abc", true, Invio, "INDICE ERRATO"},
        {kIndiciDaMovimenti, "abc", false, Invio, ""},
        {kIndiciDaSituazione, "-", false, Invio, "INDICE ERRATO"},
        {kIndiciDaSituazione, "-", false, ClicConferma, "INDICE ERRATO"},
        {kIndiciDaSituazione, "-", false, AltC, "INDICE ERRATO"},
        {kIndiciDaSituazione, "0", false, ClicConferma, "INDICE ERRATO"},
        {kIndiciDaSituazione, "abc", true, AltC, "INDICE ERRATO"},
        {kIndiciDaSituazione, "12.345", false, ClicConferma, kMsgUsareVirgola},
    };
    prodotto("T2", "EUR", "TIT", 2);
    const auto prima = test::istantanea("Indici");
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.chiamante) + " " + c.testo + (c.incollato ? " pasted" : "") + " by "
                     + std::to_string(c.uscita));
        apri(c.chiamante);
        msgbox_script::clear();
        const QString mostrato = cella(0, ModelloIndici::ColValore);
        ASSERT_EQ(mostrato, c.chiamante == kIndiciDaSituazione ? QStringLiteral("101,00") : QStringLiteral("12,00"));
        // A confirm is enabled by a mark on a row with no value.
        if (c.uscita == ClicConferma || c.uscita == AltC)
            QTest::mouseClick(w->tdbgCambi()->viewport(), Qt::LeftButton, {}, centro(1, ModelloIndici::ColMarca));
        QLineEdit* editor = apriCella(0);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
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
            QTest::mouseClick(w->tdbgCambi()->viewport(), Qt::LeftButton, {}, centro(1, ModelloIndici::ColDescrizione));
            break;
        case ClicConferma: QTest::mouseClick(w->Cmdc(1), Qt::LeftButton); break;
        case AltC: prova::altC(editor, w->Cmdc(1)); break;
        }
        prova::finche([&] {
            QWidget* f = QApplication::focusWidget();
            return !*c.messaggio
                || (!msgbox_script::shown().empty() && qobject_cast<QLineEdit*>(f)
                    && w->tdbgCambi()->viewport()->isAncestorOf(f));
        });
        EXPECT_EQ(test::istantanea("Indici"), prima);
        EXPECT_EQ(cella(0, ModelloIndici::ColValore), mostrato);
        EXPECT_FALSE(w->modello()->righe()[0].marcata());
        if (!*c.messaggio) {
            EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
            w.reset();
            continue;
        }
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QString::fromLatin1(c.messaggio)});
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->tdbgCambi()->currentIndex(), w->modello()->index(0, ModelloIndici::ColValore));
        auto* aperto = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(aperto, nullptr) << "the refused cell is not open";
        EXPECT_TRUE(w->tdbgCambi()->viewport()->isAncestorOf(aperto));
        EXPECT_EQ(aperto->text(), testo);
        // "&USCITA" with the cell open: out, with no second message.
        QTest::mouseClick(w->Cmdc(0), Qt::LeftButton);
        prova::finche([this] { return !w->isVisible(); });
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(msgbox_script::shownTexts().size(), 1);
        EXPECT_EQ(test::istantanea("Indici"), prima);
        w.reset();
    }
}

// A marked row with no value writes nothing, in either grid: no 0 nobody
// typed.
TEST_F(IndiciInvariati, RigaSenzaValoreMarcata)
{
    prodotto("T2", "EUR", "TIT", 2);
    const auto prima = test::istantanea("Indici");
    apri(kIndiciDaSituazione);
    ASSERT_EQ(codici(), QStringList({"T1", "T2"}));
    QTest::mouseClick(w->tdbgCambi()->viewport(), Qt::LeftButton, {}, centro(1, ModelloIndici::ColMarca));
    QTest::mouseClick(w->Cmdc(1), Qt::LeftButton);
    EXPECT_EQ(test::istantanea("Indici"), prima);
}

} // namespace
