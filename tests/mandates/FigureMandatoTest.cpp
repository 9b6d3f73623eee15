// The coupon amount (price x rate / 100) and the first coupon day (the
// purchase date plus one period) of the mandate editor: a stored mandate
// shows what it holds, figures the program would not work out itself and 0
// included; its price, rate and purchase-date boxes entered and left as
// they were (by a click, Tab or Enter) work nothing out again, and a confirm
// by a click or Alt+C keeps the row to the bit. A box changed by keys works
// out what comes from it, and only that, and a confirm given straight from
// it stores what the boxes showed; a list moved and back changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <ostream>

#include "core/Sessione.h"
#include "mandates/ui/GesMand1.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"
#include "support/Libro.h"
#include "support/Liste.h"
#include "support/RigheEsatte.h"
#include "support/Tasti.h"
#include "support/TestEnv.h"

using namespace vestra;
using prova::righeEsatte;
using prova::testoRighe;

namespace {

class FigureMandato : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.start());
        fissaOggi(QDate(2024, 6, 14));
        msgbox_script::enable();
        msgbox_script::clear();
        test::Libro::cliente({1, QStringLiteral("ROSSI MARIO")});
        test::Libro::prodotto(QStringLiteral("PROD"), QStringLiteral("EUR"), 0, QStringLiteral("AZI"),
                              QStringLiteral("5"));
        Sessione& s = sessione();
        s.glCliCodice = 1;
        s.gCliente.CliRagsoc = QStringLiteral("ROSSI MARIO");
        s.glDataDa = 0;
        s.gdImportoIniziale = 0;
        // A bond of its own: a coupon amount no price x rate gives, a first
        // coupon day that is not one period after the purchase.
        mandato("PROPRIA", "'1'", "'T'", "10000", "2.5", "300", test::d(30, 6, 2021));
        // Figures with more decimals than shown; a fund with complete
        // coupon data (the button that creates them is offered).
        mandato("DECIMALI", "NULL", "NULL", "10000", "2.5", "12.3456789", test::d(30, 6, 2021));
        // A coupon amount without a purchase price.
        mandato("SENZAPREZZO", "'1'", "'T'", "0", "3", "123.456789", test::d(15, 9, 2021));
        // 0 where both could be proposed.
        mandato("ZERI", "'1'", "'T'", "10000", "2.5", "0", 0);
    }
    void TearDown() override
    {
        msgbox_script::clear();
        fissaOggi(QDate());
    }
    // ManPeriodo 6 months, purchase on 15/03/2021, maturity 15/03/2026.
    static void mandato(const char* codice, const char* tipo, const char* mappa, const char* prezzo,
                        const char* tasso, const char* rataImp, int rata)
    {
        const QString m = QString::fromLatin1(codice);
        test::Libro::mandato(m, QStringLiteral("PROD"));
        run(QStringLiteral("UPDATE Mandati SET ManTipo = %1, ManMappa = %2, ManAcquistoImp = %3, ManCedola = %4,"
                           " ManRataImp = %5, ManRata = ?, ManPeriodo = 6, ManTipoPeriodo = 2, ManAcquistoDat = ?,"
                           " ManScadenza = ?, ManTassazione = 12.5 WHERE ManMandato = ?")
                .arg(QLatin1String(tipo), QLatin1String(mappa), QLatin1String(prezzo), QLatin1String(tasso),
                     QLatin1String(rataImp)),
            {rata, test::d(15, 3, 2021), test::d(15, 3, 2026), m});
    }
    static void run(const QString& sql, const QVariantList& b = {})
    {
        ASSERT_TRUE(db().exec(sql, b)) << sql.toStdString() << ": " << db().lastError().toStdString();
    }
    static QStringList righe(const QString& mandato)
    {
        return righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManMandato = ?"), {mandato})
               + righeEsatte(QStringLiteral("Cedole"), QStringLiteral("CeMandato = ?"), {mandato});
    }
    // The rows without the columns named: what must not have moved.
    static QStringList senza(QStringList r, const QStringList& colonne)
    {
        for (const QString& c : colonne)
            r.replaceInStrings(QRegularExpression(QStringLiteral("\\|%1=[^|]*").arg(c)), QString());
        return r;
    }
    static double cifra(const QString& mandato, const char* colonna)
    {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = ?").arg(QLatin1String(colonna)),
                    {mandato})
            .toDouble();
    }
    std::unique_ptr<GesMand1> apri(const QString& mandato)
    {
        sessione().gsMandato = mandato;
        auto w = std::make_unique<GesMand1>();
        w->Carica();
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(prova::attivata(w.get()));
        return w;
    }
    static QString primaCedola(const GesMand1& w)
    {
        return w.testo(16) + QLatin1Char('/') + w.testo(17) + QLatin1Char('/') + w.testo(18);
    }
    static void conferma(GesMand1& w, bool conAltC)
    {
        auto* pulsante = w.findChild<QPushButton*>(QStringLiteral("CmdI(0)"));
        ASSERT_TRUE(prova::raggiungibile(pulsante));
        if (conAltC) {
            QWidget* casella = QApplication::focusWidget();
            ASSERT_NE(casella, nullptr);
            prova::altC(casella, pulsante);
        } else {
            QTest::mouseClick(pulsante, Qt::LeftButton);
        }
        QApplication::processEvents();
    }
    test::TestEnv env;
};

// How a box is entered and left with nothing typed.
enum class Via { Click, Tab, Invio };

} // namespace

TEST_F(FigureMandato, BoxesLeftAsTheyWereKeepTheStoredCouponToTheBit)
{
    struct Caso {
        const char* mandato;
        const char* importo;   // box 19 as opened and as left
        const char* prima;     // boxes 16-18
    };
    const Caso casi[] = {
        {"PROPRIA", "300", "30/06/2021"},
        {"DECIMALI", "12,3456789", "30/06/2021"},
        {"SENZAPREZZO", "123,456789", "15/09/2021"},
        {"ZERI", "0", " / / "},
    };
    const struct {
        const char* nome;
        Via via;
    } vie[] = {{"click", Via::Click}, {"Tab", Via::Tab}, {"Enter", Via::Invio}};
    for (const Caso& c : casi) {
        for (const auto& v : vie) {
            for (const bool conAltC : {false, true}) {
                SCOPED_TRACE(std::string(c.mandato) + " " + v.nome + (conAltC ? " Alt+C" : " click"));
                const QString codice = QString::fromLatin1(c.mandato);
                const QStringList prima = righe(codice);
                auto w = apri(codice);
                EXPECT_EQ(w->testo(19), QString::fromLatin1(c.importo));
                EXPECT_EQ(primaCedola(*w), QString::fromLatin1(c.prima));
                // Price, rate, then the three purchase-date boxes.
                const int giro[] = {13, 14, 10, 11, 12};
                for (int i : giro) {
                    QLineEdit* box = w->casella(i);
                    if (v.via == Via::Click || i == 13 || i == 10) {
                        ASSERT_TRUE(prova::raggiungibile(box));
                        QTest::mouseClick(box, Qt::LeftButton);
                        QApplication::processEvents();
                    }
                    ASSERT_EQ(QApplication::focusWidget(), box) << i;
                    if (v.via == Via::Click)
                        continue;
                    const bool ultimo = i == 14 || i == 12;
                    if (!ultimo && v.via == Via::Tab)
                        prova::tab(box);
                    else if (!ultimo)
                        prova::tasto(box, Qt::Key_Return);
                }
                // The last box left too: by a click elsewhere, Tab or Enter.
                QWidget* ultimo = QApplication::focusWidget();
                if (v.via == Via::Click) {
                    ASSERT_TRUE(prova::raggiungibile(w->casella(29)));
                    QTest::mouseClick(w->casella(29), Qt::LeftButton);
                } else {
                    prova::tasto(ultimo, v.via == Via::Tab ? Qt::Key_Tab : Qt::Key_Return);
                }
                QApplication::processEvents();
                EXPECT_NE(QApplication::focusWidget(), ultimo);
                EXPECT_EQ(w->testo(19), QString::fromLatin1(c.importo));
                EXPECT_EQ(primaCedola(*w), QString::fromLatin1(c.prima));
                conferma(*w, conAltC);
                EXPECT_FALSE(w->isVisible()) << msgbox_script::shownTexts().join('|').toStdString();
                EXPECT_EQ(testoRighe(righe(codice)), testoRighe(prima));
            }
        }
    }
}

// A box changed by keys works out what comes from it, and the confirm
// stores what the boxes show; the other figure stays as stored.
TEST_F(FigureMandato, AChangedBoxWorksOutWhatComesFromIt)
{
    struct Caso {
        const char* nome;
        int casella;
        const char* tasti;
        const char* importo;
        const char* prima;
        QStringList colonne;   // the columns that change
        double rataImp;
        int rata;
        bool cedole = true;    // coupon rows come with the confirm
    };
    const Caso casi[] = {
        {"price", 13, "20000\t", "500,00", "30/06/2021", {"ManAcquistoImp", "ManRataImp"}, 500, test::d(30, 6, 2021)},
        {"rate", 14, "4\t", "400,00", "30/06/2021", {"ManCedola", "ManRataImp"}, 400, test::d(30, 6, 2021)},
        {"purchase day", 10, "01\t", "300", "01/09/2021", {"ManAcquistoDat", "ManRata"}, 300, test::d(1, 9, 2021)},
        {"purchase year", 12, "2022\t", "300", "15/09/2022", {"ManAcquistoDat", "ManRata"}, 300,
         test::d(15, 9, 2022)},
        // The first coupon is one period after the purchase: the period
        // count proposes it again, the issue day (no source of it) does not.
        {"period count", 9, "3\t", "300", "15/06/2021", {"ManPeriodo", "ManRata"}, 300, test::d(15, 6, 2021)},
        {"issue day", 5, "01\t", "300", "30/06/2021", {"ManEmissioneDat"}, 300, test::d(30, 6, 2021), false},
    };
    const auto daCapo = [] {
        run("DELETE FROM Mandati WHERE ManMandato = 'PROPRIA'");
        run("DELETE FROM Cointestatari WHERE CoMandato = 'PROPRIA'");
        run("DELETE FROM Cedole WHERE CeMandato = 'PROPRIA'");
        mandato("PROPRIA", "'1'", "'T'", "10000", "2.5", "300", test::d(30, 6, 2021));
        run("UPDATE Mandati SET ManEmissioneDat = ? WHERE ManMandato = 'PROPRIA'", {test::d(10, 2, 2021)});
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        daCapo();
        const auto riga = [] { return righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManMandato = 'PROPRIA'")); };
        const QStringList prima = riga();
        auto w = apri(QStringLiteral("PROPRIA"));
        prova::scrivi(w->casella(c.casella), QString());
        prova::tasti(QString::fromLatin1(c.tasti));
        EXPECT_EQ(w->testo(19), QString::fromLatin1(c.importo));
        EXPECT_EQ(primaCedola(*w), QString::fromLatin1(c.prima));
        conferma(*w, false);
        EXPECT_FALSE(w->isVisible()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(cifra(QStringLiteral("PROPRIA"), "ManRataImp"), c.rataImp);
        EXPECT_EQ(cifra(QStringLiteral("PROPRIA"), "ManRata"), double(c.rata));
        EXPECT_EQ(testoRighe(senza(riga(), c.colonne)), testoRighe(senza(prima, c.colonne)));
        // Changed coupon data bring the first coupons with the confirm.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'PROPRIA'")).toInt() > 0,
                  c.cedole);
    }
    // Another unit chosen by keys proposes the first coupon, and nothing
    // else.
    daCapo();
    auto w = apri(QStringLiteral("PROPRIA"));
    auto* unita = w->findChild<QComboBox*>(QStringLiteral("cmbPeriodo"));
    ASSERT_TRUE(prova::raggiungibile(unita));
    QTest::mouseClick(w->casella(9), Qt::LeftButton);
    prova::tab(w->casella(9));
    ASSERT_EQ(QApplication::focusWidget(), unita);
    prova::tasto(unita, Qt::Key_Down);
    EXPECT_EQ(unita->currentText(), QStringLiteral("anni"));
    EXPECT_EQ(primaCedola(*w), QStringLiteral("15/03/2027"));
    EXPECT_EQ(w->testo(19), QStringLiteral("300"));
}

// The real holder's code comes from his name: a name left as it was is not
// sought again. A holder no client record names shows "???", which no
// search finds.
TEST_F(FigureMandato, AHolderNameLeftAsItWasIsNotSoughtAgain)
{
    run("UPDATE Cointestatari SET CoIntestato = 9 WHERE CoMandato = 'PROPRIA'");
    auto w = apri(QStringLiteral("PROPRIA"));
    EXPECT_EQ(w->testo(2), QStringLiteral("9"));
    EXPECT_EQ(w->testo(3), QStringLiteral("???"));
    for (const Qt::Key via : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(via == Qt::Key_Tab ? "Tab" : "Enter");
        ASSERT_TRUE(prova::raggiungibile(w->casella(3)));
        QTest::mouseClick(w->casella(3), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), w->casella(3));
        prova::tasto(w->casella(3), via);
        EXPECT_NE(QApplication::focusWidget(), w->casella(3));
        EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(w->testo(2), QStringLiteral("9"));
        EXPECT_EQ(w->testo(3), QStringLiteral("???"));
    }
}

namespace {

// The coupon amount and the first coupon day as the window shows them.
struct Figure {
    QString importo;
    QString prima;
    bool operator==(const Figure&) const = default;
};

void PrintTo(const Figure& f, std::ostream* os)
{
    *os << f.importo.toStdString() << " from " << f.prima.toStdString();
}

} // namespace

// A box changed by keys and the confirm given straight from it, by a click
// on "CONFERMA" (which takes no focus) or by Alt+C: the box is left as Tab
// leaves it, a figure its leave works out stops the confirm to be seen, and
// the row stored is what the boxes showed at the confirm that stored it.
TEST_F(FigureMandato, AConfirmStraightFromAChangedBoxStoresWhatTheBoxesShow)
{
    struct Caso {
        const char* nome;
        int casella;          // 0: the period unit list
        const char* tasti;
        Figure attese;        // shown and stored
    };
    const Caso casi[] = {
        {"price", 13, "20000", {"500,00", "30/06/2021"}},
        {"rate", 14, "4", {"400,00", "30/06/2021"}},
        {"period count", 9, "12", {"300", "15/03/2022"}},
        {"purchase day", 10, "01", {"300", "01/09/2021"}},
        {"purchase month", 11, "05", {"300", "15/11/2021"}},
        {"first coupon day", 16, "01", {"300", "01/06/2021"}},
        {"period unit", 0, nullptr, {"300", "15/03/2027"}},
    };
    for (const Caso& c : casi) {
        for (const bool conAltC : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (conAltC ? ", Alt+C" : ", click"));
            run("DELETE FROM Mandati WHERE ManMandato = 'PROPRIA'");
            run("DELETE FROM Cointestatari WHERE CoMandato = 'PROPRIA'");
            run("DELETE FROM Cedole WHERE CeMandato = 'PROPRIA'");
            mandato("PROPRIA", "'1'", "'T'", "10000", "2.5", "300", test::d(30, 6, 2021));
            msgbox_script::clear();
            auto w = apri(QStringLiteral("PROPRIA"));
            if (c.casella > 0) {
                prova::scrivi(w->casella(c.casella), QString());
                prova::tastiIn(w->casella(c.casella), QString::fromLatin1(c.tasti));
            } else {
                auto* unita = w->findChild<QComboBox*>(QStringLiteral("cmbPeriodo"));
                prova::portaA(unita, unita->currentIndex() + 1, prova::ViaLista::Tasti);   // "anni"
                ASSERT_EQ(unita->currentText(), QStringLiteral("anni"));
            }
            QList<Figure> viste;
            for (int n = 0; n < 3 && w->isVisible(); ++n) {
                viste << Figure{w->testo(19), primaCedola(*w)};
                conferma(*w, conAltC);
            }
            EXPECT_FALSE(w->isVisible()) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
            ASSERT_FALSE(viste.isEmpty());
            EXPECT_EQ(viste.last(), c.attese);
            const QString importo = QString::number(cifra(QStringLiteral("PROPRIA"), "ManRataImp"), 'f', 2);
            EXPECT_EQ(importo, QString::number(ValoreNumerico(c.attese.importo), 'f', 2));
            const QStringList giorno = c.attese.prima.split(QLatin1Char('/'));
            EXPECT_EQ(cifra(QStringLiteral("PROPRIA"), "ManRata"),
                      double(test::d(giorno.at(0).toInt(), giorno.at(1).toInt(), giorno.at(2).toInt())));
        }
    }
}

// Every list of the window moved one row and back, by the wheel, by the
// keys or by clicks in it, and the confirm given from it: the first coupon
// day shows and keeps what is stored, and a bond writes no coupons.
TEST_F(FigureMandato, AListMovedAndBackChangesNothingStored)
{
    for (const char* nomeLista : {"cmbPeriodo", "cmbStato"}) {
        for (const prova::ModoLista& via : prova::kModiLista) {
            for (const bool conAltC : {false, true}) {
                SCOPED_TRACE(std::string(nomeLista) + " by " + via.nome + (conAltC ? ", Alt+C" : ", click"));
                msgbox_script::clear();
                const QStringList prima = righe(QStringLiteral("PROPRIA"));
                auto w = apri(QStringLiteral("PROPRIA"));
                auto* lista = w->findChild<QComboBox*>(QString::fromLatin1(nomeLista));
                ASSERT_NE(lista, nullptr);
                prova::viaERitorno(lista, via.via);
                ASSERT_EQ(QApplication::focusWidget(), lista);
                EXPECT_EQ(primaCedola(*w), QStringLiteral("30/06/2021"));
                EXPECT_EQ(w->testo(19), QStringLiteral("300"));
                conferma(*w, conAltC);
                EXPECT_FALSE(w->isVisible()) << msgbox_script::shownTexts().join('|').toStdString();
                EXPECT_EQ(testoRighe(righe(QStringLiteral("PROPRIA"))), testoRighe(prima));
            }
        }
    }
}
