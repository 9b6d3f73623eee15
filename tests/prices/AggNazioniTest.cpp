// The nations form: the look-up by the first letters, the insert of a new
// code, the rate position kept or given, the checks again at the confirm,
// the browse, and the delete refused while the currency is in use.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "core/ui/MenuHooks.h"
#include "prices/FixtureCambi.h"
#include "prices/Nazioni.h"
#include "prices/ui/AggNazioni.h"
#include "support/Tasti.h"

using namespace vestra;
using test::CambiTest;

namespace {

class AggNazioniTest : public CambiTest {
protected:
    void TearDown() override
    {
        w.reset();
        CambiTest::TearDown();
    }
    void apri()
    {
        w = std::make_unique<AggNazioni>();
        w->show();
        ASSERT_TRUE(prova::esposta(w.get()));
        QCoreApplication::processEvents();
    }
    // Types a code into the code field and leaves it.
    void codice(const QString& testo)
    {
        w->Cod1()->setFocus();
        QCoreApplication::processEvents();
        w->Cod1()->setText(testo);
        w->esciCodice();
        QCoreApplication::processEvents();
    }
    Nazione riga(const char* c) const { return LeggiNazione(QString::fromLatin1(c)).value_or(Nazione()); }

    std::unique_ptr<AggNazioni> w;
};

TEST_F(AggNazioniTest, CercaPerIniziali)
{
    nazione("EGP", "EGITTO", "N", 0);
    apri();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("GESTIONE DELLE NAZIONI"));
    EXPECT_EQ(w->pannello(1), QStringLiteral(" F4=Ricerca"));
    EXPECT_EQ(w->pannello(2), QStringLiteral(" Record totali=6"));
    codice(QStringLiteral("G"));
    EXPECT_EQ(w->Cod1()->text(), QStringLiteral("GBP"));
    EXPECT_EQ(w->Btxt(1)->text(), QStringLiteral("REGNO UNITO"));
    EXPECT_EQ(w->Btxt(5)->text(), QStringLiteral("S"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARIAZIONE NAZIONI"));
    EXPECT_FALSE(w->Cod1()->isEnabled());
    EXPECT_TRUE(w->Cmdv(2)->isEnabled());
    w->Cmdv(3)->click();   // "&ANNULLA"
    EXPECT_TRUE(w->Cod1()->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("GESTIONE DELLE NAZIONI"));
    codice(QStringLiteral("e"));
    EXPECT_EQ(w->Cod1()->text(), QStringLiteral("EGP"));
    EXPECT_EQ(w->Btxt(5)->text(), QStringLiteral("N"));
    EXPECT_TRUE(msgbox_script::shown().empty());
    // The browse, in code order; nothing before the first.
    w->Cmdv(3)->click();
    w->Cod1()->setText(QStringLiteral("CHF"));
    w->Muoviti(1)->click();
    EXPECT_EQ(w->Cod1()->text(), QStringLiteral("CHF"));
    w->Muoviti(0)->click();
    EXPECT_EQ(w->Cod1()->text(), QStringLiteral("EGP"));
}

TEST_F(AggNazioniTest, InserimentoEPosizione)
{
    apri();
    msgbox_script::pushAnswer(vbYes);
    codice(QStringLiteral("ZZ"));
    ASSERT_EQ(msgbox_script::shownTexts(), QStringList({"NAZIONE INESISTENTE: INSERISCI"}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("INSERIMENTO NAZIONI"));
    EXPECT_FALSE(w->Cmdv(2)->isEnabled());
    w->Btxt(1)->setText(QStringLiteral("ZETA"));
    w->Btxt(2)->setText(QStringLiteral(""));
    w->Btxt(4)->setText(QStringLiteral("N"));
    w->Btxt(5)->setText(QStringLiteral("S"));
    w->Cmdv(1)->click();
    Nazione n = riga("ZZ");
    EXPECT_EQ(n.codice, QStringLiteral("ZZ"));
    EXPECT_EQ(n.descrizione, QStringLiteral("ZETA"));
    EXPECT_EQ(n.codiceISO, QStringLiteral(" "));   // blank: one blank, not two
    EXPECT_EQ(n.gesCmb, kGesCmbNuova);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("GESTIONE DELLE NAZIONI"));

    // A stored row saved again keeps its position; "N" gives 0.
    esegui("UPDATE TabNazioni SET GesCmb = 7 WHERE Codice = 'ZZ'");
    codice(QStringLiteral("ZZ"));
    w->Cmdv(1)->click();
    EXPECT_EQ(riga("ZZ").gesCmb, 7);
    codice(QStringLiteral("ZZ"));
    w->Btxt(5)->setText(QStringLiteral("N"));
    w->Cmdv(1)->click();
    EXPECT_EQ(riga("ZZ").gesCmb, 0);

    // A code with blanks is stored trimmed.
    msgbox_script::pushAnswer(vbYes);
    codice(QStringLiteral(" QQ"));
    w->Btxt(4)->setText(QStringLiteral("S"));
    w->Btxt(5)->setText(QStringLiteral("N"));
    w->Cmdv(1)->click();
    EXPECT_EQ(riga("QQ").codice, QStringLiteral("QQ"));
}

TEST_F(AggNazioniTest, ControlliAllaConferma)
{
    struct Caso {
        const char* aderente;
        const char* cambi;
        const char* errore;
    };
    const Caso casi[] = {
        {"X", "S", "INDICARE SE ADERENTE ALL'EURO (S/N)"},
        {" ", "N", "INDICARE SE ADERENTE ALL'EURO (S/N)"},
        {"N", "Q", "INDICARE SE SOGGETTA A CAMBIO"},
    };
    apri();
    for (const Caso& c : casi) {
        codice(QStringLiteral("USD"));
        w->Btxt(4)->setText(QString::fromLatin1(c.aderente));
        w->Btxt(5)->setText(QString::fromLatin1(c.cambi));
        msgbox_script::clear();
        w->Cmdv(1)->click();
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList({QString::fromLatin1(c.errore)})) << c.aderente << c.cambi;
        EXPECT_EQ(riga("USD").tipoNaz, QStringLiteral("N"));
        EXPECT_EQ(riga("USD").gesCmb, 1);
        w->Cmdv(3)->click();
    }
}

TEST_F(AggNazioniTest, EliminaSoloSeNonUsata)
{
    esegui("INSERT INTO TabProdotti (Codice, Descrizione, Moneta) VALUES ('P1', 'FONDO', 'USD')");
    cambio("GBP", 45000, 0.8);
    esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES ('P2', 45000, 1, 'CHF', 1)");
    esegui("INSERT INTO Clienti (CliCodice, CliNazione) VALUES (1, 'LIT')");
    apri();
    for (const char* usata : {"USD", "GBP", "CHF", "LIT"}) {
        codice(QString::fromLatin1(usata));
        msgbox_script::clear();
        msgbox_script::pushAnswer(vbYes);
        w->Cmdv(2)->click();
        ASSERT_EQ(msgbox_script::shownTexts().size(), 2);
        EXPECT_EQ(msgbox_script::shownTexts().at(1), QStringLiteral("NON CANCELLO ") + QString::fromLatin1(usata));
        EXPECT_TRUE(LeggiNazione(QString::fromLatin1(usata)).has_value());
        EXPECT_TRUE(w->Cod1()->isEnabled());
    }
    // Answered No: nothing changes.
    codice(QStringLiteral("JPY"));
    msgbox_script::pushAnswer(vbNo);
    w->Cmdv(2)->click();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARIAZIONE NAZIONI"));
    msgbox_script::pushAnswer(vbYes);
    w->Cmdv(2)->click();
    EXPECT_FALSE(LeggiNazione(QStringLiteral("JPY")).has_value());
}

TEST_F(AggNazioniTest, RicercaNellaTabella)
{
    QString tabella;
    menuHooks().apriGesTabel = [&tabella](QWidget*, const QString& t) {
        tabella = t;
        statoCore().gsCodiceScelto = QStringLiteral("CHF");
        statoCore().gsDescrizioneScelta = QStringLiteral("SVIZZERA");
        return true;
    };
    apri();
    w->Cod1()->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(w->Cod1(), Qt::Key_F4);
    menuHooks().apriGesTabel = nullptr;
    EXPECT_EQ(tabella, QStringLiteral("TabNazioni"));
    EXPECT_EQ(w->Cod1()->text(), QStringLiteral("CHF"));
    EXPECT_EQ(w->Btxt(1)->text(), QStringLiteral("SVIZZERA"));
}

} // namespace

// A nation stored with a blank after its code (as an older book may hold) is
// that nation: its code typed (in lower case too) and the box left by Tab
// shows it for change, and the confirm, by a click or by Alt+C, writes it
// over instead of adding the code beside it.
TEST_F(AggNazioniTest, ANationStoredWithABlankAfterItsCodeIsThatNation)
{
    for (const bool conAltC : {false, true}) {
        SCOPED_TRACE(conAltC ? "Alt+C" : "click");
        esegui("DELETE FROM TabNazioni WHERE trim(Codice) = 'XPT'");
        nazione("XPT ", "VECCHIA", "N", 0);
        msgbox_script::clear();
        apri();
        prova::scrivi(w->Cod1(), QStringLiteral("xpt"));
        prova::tab(w->Cod1());
        ASSERT_TRUE(prova::finche([this] { return w->Btxt(1)->text() == QLatin1String("VECCHIA"); }))
            << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("VARIAZIONE NAZIONI"));
        prova::scrivi(w->Btxt(1), QStringLiteral("NUOVA"));
        ASSERT_TRUE(prova::raggiungibile(w->Cmdv(1)));
        if (conAltC)
            prova::altC(w->Btxt(1), w->Cmdv(1));
        else
            QTest::mouseClick(w->Cmdv(1), Qt::LeftButton);
        prova::calma();
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        auto q = db().query(QStringLiteral("SELECT Codice || '=' || Descrizione FROM TabNazioni"
                                           " WHERE trim(Codice) = 'XPT'"));
        QStringList righe;
        while (q.next())
            righe << q.value(0).toString();
        EXPECT_EQ(righe, QStringList{QStringLiteral("XPT =NUOVA")});
        w.reset();
    }
}

namespace {

// The rows of every shape of the code, as "code as stored=description".
QStringList nazioniDi(const QString& codice)
{
    auto q = db().query(QStringLiteral("SELECT Codice || '=' || Descrizione FROM TabNazioni WHERE trim(Codice) = ?"),
                        {codice});
    QStringList righe;
    while (q.next())
        righe << q.value(0).toString();
    righe.sort();
    return righe;
}

QStringList nazioniXpt()
{
    return nazioniDi(QStringLiteral("XPT"));
}

} // namespace

// A currency in use is never deleted, whatever shape its code is stored in
// (blanks before or after it) and whatever shape a product, a rate, a unit
// value or a client names it in; an unused one goes alone, also beside a
// twin in another shape that is in use (the twin stays). Typed "XPT", Tab,
// "&ELIMINA", Yes.
TEST_F(AggNazioniTest, ACurrencyInUseIsKeptInWhicheverShapeItIsStored)
{
    struct Caso {
        const char* memorizzata;
        const char* uso;                 // the row that names it or its twin; nullptr: none
        const char* gemella = nullptr;   // a twin stored beside it, "ALTRA"
        bool usata = true;               // false: the use names the twin
    };
    const Caso casi[] = {
        {"XPT", "INSERT INTO TabProdotti (Codice, Descrizione, Moneta) VALUES ('P1', 'FONDO', 'XPT')"},
        {"XPT ", "INSERT INTO TabProdotti (Codice, Descrizione, Moneta) VALUES ('P1', 'FONDO', 'XPT ')"},
        {" XPT", "INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (' XPT', 45000, 2)"},
        {"XPT ", "INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                 " VALUES ('P2', 45000, 1, 'XPT', 1)"},
        {" XPT", "INSERT INTO Clienti (CliCodice, CliNazione) VALUES (1, 'xpt ')"},
        {"XPT", nullptr},
        {"XPT ", nullptr},
        {" XPT", nullptr},
        {"XPT", "INSERT INTO TabProdotti (Codice, Descrizione, Moneta) VALUES ('P1', 'FONDO', 'XPT')", "XPT "},
        {"XPT", "INSERT INTO TabProdotti (Codice, Descrizione, Moneta) VALUES ('P1', 'FONDO', 'XPT ')", "XPT ", false},
        {"XPT", "INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (' XPT', 45000, 2)", " XPT", false},
        {"XPT", "INSERT INTO Clienti (CliCodice, CliNazione) VALUES (1, 'xpt ')", "XPT ", false},
    };
    for (const Caso& k : casi) {
        const QString memorizzata = QString::fromLatin1(k.memorizzata);
        SCOPED_TRACE(std::string("stored \"") + k.memorizzata + "\"" + (k.gemella ? std::string(" beside \"") + k.gemella + "\"" : "")
                     + ", " + (k.uso ? k.uso : "unused") + (k.uso && !k.usata ? " (the twin)" : ""));
        for (const char* t : {"TabProdotti", "Indici", "Clienti"})
            esegui(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)).toLatin1().constData());
        esegui("DELETE FROM TabCambi WHERE trim(CmbMoneta) = 'XPT'");
        esegui("DELETE FROM TabNazioni WHERE trim(Codice) = 'XPT'");
        nazione(k.memorizzata, "PLATINO", "N", 0);
        if (k.gemella)
            nazione(k.gemella, "ALTRA", "N", 0);
        if (k.uso)
            esegui(k.uso);
        const QString gemella = k.gemella ? QString::fromLatin1(k.gemella) + QStringLiteral("=ALTRA") : QString();
        const bool usata = k.uso && k.usata;
        const int prima = ContaNazioni();
        msgbox_script::clear();
        apri();
        prova::scrivi(w->Cod1(), QStringLiteral("XPT"));
        prova::tab(w->Cod1());
        ASSERT_TRUE(prova::finche([this] { return w->Btxt(1)->text() == QLatin1String("PLATINO"); }))
            << msgbox_script::shownTexts().join('|').toStdString();
        msgbox_script::pushAnswer(vbYes);
        ASSERT_TRUE(prova::raggiungibile(w->Cmdv(2)));
        QTest::mouseClick(w->Cmdv(2), Qt::LeftButton);
        prova::calma();
        QStringList attese;
        if (k.gemella)
            attese << gemella;
        if (usata) {
            EXPECT_EQ(msgbox_script::shownTexts(), (QStringList{QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA NAZIONE"),
                                                                QStringLiteral("NON CANCELLO XPT")}));
            attese << memorizzata + QStringLiteral("=PLATINO");
            attese.sort();
            EXPECT_EQ(nazioniXpt(), attese);
            EXPECT_EQ(ContaNazioni(), prima);
        } else {
            EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA NAZIONE")});
            EXPECT_EQ(nazioniXpt(), attese);
            EXPECT_EQ(ContaNazioni(), prima - 1);
        }
        w.reset();
    }
}

// Two shapes of one code, each a row of its own ("XPT" beside "XPT " or
// " XPT"): the code typed opens its plain row (a code stored alone with a
// blank before or after it is found), and "&CONFERMA" and "&ELIMINA" change
// that row only. Where the twin fits the code box ("XA " beside "XA"), its
// shape typed, blank and all, opens that twin.
TEST_F(AggNazioniTest, EachShapeOfACodeIsARowOfItsOwn)
{
    const char* const libri[][2] = {{"XPT", "XPT "}, {"XPT", " XPT"}, {" XPT", nullptr}, {"XPT ", nullptr},
                                    {"XA", "XA "},   {"XA", " XA"}};
    enum Azione { Apri, Conferma, Elimina };
    for (const auto& l : libri) {
        const QString plain = QString::fromLatin1(l[0]).trimmed();
        const int forme = l[1] && qstrlen(l[1]) <= 3 ? 2 : 1;
        for (int i = 0; i < forme; ++i) {
            for (Azione a : {Apri, Conferma, Elimina}) {
                const QString forma = QString::fromLatin1(l[i]);
                SCOPED_TRACE(std::string("\"") + l[i] + "\" beside \"" + (l[1] ? l[1 - i] : "nothing") + "\", "
                             + (a == Apri ? "Tab" : a == Conferma ? "&CONFERMA" : "&ELIMINA"));
                esegui("DELETE FROM TabNazioni WHERE trim(Codice) = ?", {plain});
                nazione(l[0], "PRIMA", "N", 0);
                if (l[1])
                    nazione(l[1], "SECONDA", "N", 0);
                const QString propria = i == 0 ? QStringLiteral("PRIMA") : QStringLiteral("SECONDA");
                QStringList attese = nazioniDi(plain);
                msgbox_script::clear();
                apri();
                ASSERT_NO_FATAL_FAILURE(prova::riscrivi(w->Cod1(), i == 0 ? plain : forma));
                prova::tab(w->Cod1());
                ASSERT_TRUE(prova::finche([&] { return w->Btxt(1)->text() == propria; }))
                    << w->Btxt(1)->text().toStdString() << msgbox_script::shownTexts().join('|').toStdString();
                EXPECT_EQ(w->windowTitle(), QStringLiteral("VARIAZIONE NAZIONI"));
                if (a == Conferma) {
                    prova::scrivi(w->Btxt(1), QStringLiteral("NUOVA"));
                    ASSERT_TRUE(prova::raggiungibile(w->Cmdv(1)));
                    QTest::mouseClick(w->Cmdv(1), Qt::LeftButton);
                    prova::calma();
                    attese.replaceInStrings(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(forma)
                                                               + QStringLiteral("=.*$")),
                                            forma + QStringLiteral("=NUOVA"));
                } else if (a == Elimina) {
                    msgbox_script::pushAnswer(vbYes);
                    ASSERT_TRUE(prova::raggiungibile(w->Cmdv(2)));
                    QTest::mouseClick(w->Cmdv(2), Qt::LeftButton);
                    prova::calma();
                    attese.removeAll(forma + QLatin1Char('=') + propria);
                }
                EXPECT_EQ(nazioniDi(plain), attese);
                w.reset();
            }
        }
    }
}

// The twin reached by the browse ("XPT " after "XPT"): "&CONFERMA" and
// "&ELIMINA" act on the row the window shows, not on the plain shape its
// code box reads as.
TEST_F(AggNazioniTest, TheTwinShownByTheBrowseIsTheRowChanged)
{
    for (const bool elimina : {false, true}) {
        SCOPED_TRACE(elimina ? "&ELIMINA" : "&CONFERMA");
        esegui("DELETE FROM TabNazioni WHERE trim(Codice) = 'XPT'");
        nazione("XPT", "PRIMA", "N", 0);
        nazione("XPT ", "SECONDA", "N", 0);
        msgbox_script::clear();
        apri();
        w->Cod1()->setText(QStringLiteral("XPT"));
        ASSERT_TRUE(w->Muoviti(0)->isEnabled());
        w->Muoviti(0)->click();   // "&+ >"
        ASSERT_TRUE(prova::finche([this] { return w->Btxt(1)->text() == QLatin1String("SECONDA"); }))
            << w->Btxt(1)->text().toStdString();
        if (elimina) {
            msgbox_script::pushAnswer(vbYes);
            ASSERT_TRUE(prova::raggiungibile(w->Cmdv(2)));
            QTest::mouseClick(w->Cmdv(2), Qt::LeftButton);
        } else {
            prova::scrivi(w->Btxt(1), QStringLiteral("NUOVA"));
            ASSERT_TRUE(prova::raggiungibile(w->Cmdv(1)));
            QTest::mouseClick(w->Cmdv(1), Qt::LeftButton);
        }
        prova::calma();
        EXPECT_EQ(nazioniXpt(), elimina ? QStringList{QStringLiteral("XPT=PRIMA")}
                                        : (QStringList{QStringLiteral("XPT =NUOVA"), QStringLiteral("XPT=PRIMA")}));
        w.reset();
    }
}

// A nation the code table added holds only its code and description: the
// other columns are Null. "&CONFERMA" with nothing changed stores nothing
// new (no " " in the ISO and ISTAT codes, no "N" in the euro flag, no 0 in
// the rate position); a field changed is written, and only it. The code box
// upper-cases a code pasted into it as one typed.
TEST_F(AggNazioniTest, AConfirmThatChangedNothingKeepsNullColumns)
{
    struct Caso {
        const char* nome;
        int campo;              // the box typed over (0: none)
        const char* digitato;
        const char* attesa;     // the stored row afterwards
    };
    const Caso casi[] = {
        {"nothing changed", 0, nullptr, "XA|ORO|NULL|NULL|NULL|NULL"},
        {"ISO code typed", 2, "XO", "XA|ORO|XO|NULL|NULL|NULL"},
        {"euro flag typed S", 4, "S", "XA|ORO|NULL|NULL|S|NULL"},
        {"description typed", 1, "ORO FINO", "XA|ORO FINO|NULL|NULL|NULL|NULL"},
    };
    const auto riga = [] {
        return db()
            .scalar(QStringLiteral("SELECT Codice || '|' || Descrizione || '|' || ifnull(CodiceISO, 'NULL') || '|'"
                                   " || ifnull(CodiceISTAT, 'NULL') || '|' || ifnull(TipoNaz, 'NULL') || '|'"
                                   " || ifnull(GesCmb, 'NULL') FROM TabNazioni WHERE Codice = 'XA'"))
            .toString();
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        esegui("DELETE FROM TabNazioni WHERE Codice = 'XA'");
        esegui("INSERT INTO TabNazioni (Codice, Descrizione) VALUES ('XA', 'ORO')");
        msgbox_script::clear();
        apri();
        QApplication::clipboard()->setText(QStringLiteral("xa"));
        w->Cod1()->setFocus();
        prova::calma();
        w->Cod1()->clear();
        QTest::keyClick(w->Cod1(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w->Cod1()->text(), QStringLiteral("XA")) << "pasted as typed";
        prova::tab(w->Cod1());
        ASSERT_TRUE(prova::finche([this] { return w->Btxt(1)->text() == QLatin1String("ORO"); }))
            << msgbox_script::shownTexts().join('|').toStdString();
        if (k.campo) {
            ASSERT_NO_FATAL_FAILURE(prova::riscrivi(w->Btxt(k.campo), QString::fromLatin1(k.digitato)));
        }
        ASSERT_TRUE(prova::raggiungibile(w->Cmdv(1)));
        QTest::mouseClick(w->Cmdv(1), Qt::LeftButton);
        prova::calma();
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(riga(), QString::fromLatin1(k.attesa));
        w.reset();
    }
}
