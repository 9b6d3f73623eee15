// The two movement editors as the user meets them: how they open, what a
// loaded movement shows, the keys, the lookups and the refusals to open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QScopeGuard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QSqlRecord>
#include <QTimer>
#include <bit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "core/LookupFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/StatoFinestre.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/HooksMovimenti.h"
#include "platform/ui/Twips.h"
#include "platform/util/CifraDigitata.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "support/RigheEsatte.h"
#include "support/Tasti.h"

namespace vestra::test {
namespace {

constexpr int kCliente = 15;
const QString kMandato = QStringLiteral("123456789");

class EditorMovimentoUi : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        fissaOggi(QDate(2024, 6, 14));
        msgbox_script::enable();
        hooksMovimenti() = HooksMovimenti{};
        EditorMovimento::impostaRicercaMovimento(nullptr);
        EditorMovimento::impostaCalendario([](QWidget*) {});
        cliente({kCliente, QStringLiteral("ROSSI MARIO")});
        cliente({40, QStringLiteral("VERDI ANNA")});
        mandato(kMandato, QStringLiteral("0012"), {{kCliente, 0}, {40, 0}});
        run(QStringLiteral("UPDATE Mandati SET ManPiano = '01'"));
        prodotto(QStringLiteral("0012"), QStringLiteral("EUR"), 0, QStringLiteral("AZI"));
        run(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO AZIONARIO'"));
        run(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'N')"));
        run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES ('002', 'VERSAMENTO', '+')"));
        run(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('01', 'BONIFICO')"));
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
    }
    void TearDown() override
    {
        EditorMovimento::impostaRicercaMovimento(nullptr);
        EditorMovimento::impostaCalendario(nullptr);
        hooksMovimenti() = HooksMovimenti{};
        fissaOggi(QDate());
        LookupDb::TearDown();
    }

    // A movement row written with the columns given (the rest Null).
    void movimentoCon(const QString& tabella, int codice, const QVariantMap& colonne)
    {
        QStringList nomi{QStringLiteral("MovCodice")};
        QStringList segni{QStringLiteral("?")};
        QVariantList valori{codice};
        for (auto it = colonne.begin(); it != colonne.end(); ++it) {
            nomi << it.key();
            segni << QStringLiteral("?");
            valori << it.value();
        }
        run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, nomi.join(','), segni.join(',')),
            valori);
    }
    QVariantMap movimentoTipico() const
    {
        return {{QStringLiteral("MovMandato"), kMandato},
                {QStringLiteral("MovCausale"), QStringLiteral("002")},
                {QStringLiteral("MovData"), d(3, 5, 2024)},
                {QStringLiteral("MovMonetaImp"), QStringLiteral("EUR")},
                {QStringLiteral("MovImportoMon"), 1234.56},
                {QStringLiteral("MovSpese"), 10},
                {QStringLiteral("MovCommissioni"), 0},
                {QStringLiteral("MovMonetaInd"), QStringLiteral("EUR")},
                {QStringLiteral("MovIndiceMon"), 9.9},
                {QStringLiteral("MovIndice"), 9.9},
                {QStringLiteral("MovIndiceCmb"), 1},
                {QStringLiteral("MovQuote"), 123.688},
                {QStringLiteral("MovPerc1"), 3},
                {QStringLiteral("MovPerc2"), 50}};
    }

    static void attiva(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(prova::attivata(w));
    }
    static QLineEdit* txt(EditorMovimento& w, int i) { return w.txt(i); }
    template <class T>
    static T* figlio(QWidget& w, const char* nome)
    {
        return w.findChild<T*>(QString::fromLatin1(nome));
    }
    // Puts the focus on a field as the user would, so the field's entry runs.
    static void entra(EditorMovimento& w, int campo)
    {
        txt(w, campo)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(EditorMovimentoUi, OpeningByVariantAndOpener)
{
    movimentoCon(QStringLiteral("Movimenti"), 5, movimentoTipico());
    QVariantMap archiviato = movimentoTipico();
    archiviato[QStringLiteral("MovTipo")] = QStringLiteral("V");
    movimentoCon(QStringLiteral("MovCliente"), 7, archiviato);

    {   // GesMovim on movement 5, from the movements between two visits.
        sessione().glMovimento = 5;
        GesMovim w;
        ASSERT_TRUE(w.prepara());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("GESTIONE MOVIMENTI"));
        EXPECT_EQ(txt(w, 1)->text(), QStringLiteral("5"));
        EXPECT_EQ(w.modo(), 2);
        for (int i : {1, 2, 3})
            EXPECT_FALSE(txt(w, i)->isEnabled()) << i;
        EXPECT_FALSE(figlio<QPushButton>(w, "CmdI(3)")->isHidden()) << "&ELIMINA shown";
        EXPECT_TRUE(figlio<QPushButton>(w, "CmdI(2)")->isHidden()) << "&ANNULLA hidden";
        EXPECT_EQ(txt(w, 3)->text(), QStringLiteral("ROSSI MARIO")) << "first holder of the joint mandate";
        EXPECT_EQ(figlio<QLabel>(w, "LbCcli")->text(), QStringLiteral("15"));
        EXPECT_EQ(sessione().glCliCodice, kCliente);
        EXPECT_EQ(txt(w, 4)->text(), QStringLiteral("0012"));
        EXPECT_EQ(figlio<QLineEdit>(w, "MerDes")->text(), QStringLiteral("FONDO AZIONARIO"));
        EXPECT_EQ(figlio<QLineEdit>(w, "CauDes")->text(), QStringLiteral("VERSAMENTO"));
        EXPECT_EQ(figlio<QLineEdit>(w, "ModDes")->text(), QStringLiteral("BONIFICO"));
        EXPECT_EQ(figlio<QLabel>(w, "lbFee")->text(), QStringLiteral("1,500"));
    }
    {   // AggMovCl, new movement from a mandate's list.
        sessione() = Sessione{};
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
        sessione().glMovimento = 0;
        sessione().glCliCodice = kCliente;
        sessione().gsMandato = kMandato;
        sessione().gsProdotto = QStringLiteral("0012");
        AggMovCl w;
        ASSERT_TRUE(w.prepara());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("MOVIMENTI SIMULATI - INSERIMENTO"));
        EXPECT_EQ(txt(w, 1)->text(), QStringLiteral("0"));
        EXPECT_TRUE(txt(w, 1)->isEnabled());
        EXPECT_TRUE(txt(w, 2)->isEnabled());
        EXPECT_TRUE(figlio<QCheckBox>(w, "Check1")->isChecked());
        EXPECT_EQ(figlio<QLineEdit>(w, "Ltipo")->text(), QStringLiteral("I"));
        EXPECT_EQ(txt(w, 3)->text(), QStringLiteral("ROSSI MARIO"));
        EXPECT_FALSE(figlio<QWidget>(w, "Picture1")->isHidden());
    }
    {   // AggMovCl from the mandate editor on an archived code.
        sessione() = Sessione{};
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
        sessione().glMovimento = 7;
        sessione().glCliCodice = kCliente;
        sessione().gfMovDaMandato = true;
        AggMovCl w;
        ASSERT_TRUE(w.prepara());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("MOVIMENTI REALI - VARIAZIONE"));
        EXPECT_TRUE(figlio<QWidget>(w, "Picture1")->isHidden()) << "no SIMULATI panel";
        EXPECT_FALSE(txt(w, 1)->isEnabled());
        EXPECT_FALSE(figlio<QCheckBox>(w, "Check1")->isChecked()) << "type V is no Extra";
        EXPECT_EQ(figlio<QLineEdit>(w, "Ltipo")->text(), QStringLiteral("V"));
        EXPECT_EQ(figlio<QLabel>(w, "lbCmb")->text(), QStringLiteral("( 1 )"));
    }
}

TEST_F(EditorMovimentoUi, LoadedColumnsAndTheirFormats)
{
    struct Caso {
        const char* nome;
        QVariantMap cambi;    // over the typical movement; an invalid value writes Null
        int campo;            // 0: see the checks below
        const char* atteso;
    };
    const Caso casi[] = {
        {"lira amount without decimals", {{"MovMonetaImp", "LIT"}, {"MovImportoMon", 1234567.0}}, 11, "1.234.567"},
        {"euro amount", {}, 11, "1.234,56"},
        {"fees in the amount's currency", {}, 12, "10,00"},
        {"Null rate reads 1", {{"MovIndiceCmb", QVariant()}}, 15, "1"},
        {"Null unit value in currency: MovIndice", {{"MovIndiceMon", QVariant()}, {"MovIndice", 4.5}}, -1, "4,50"},
        {"Null amount currency: euro", {{"MovMonetaImp", QVariant()}}, 10, "EUR"},
        {"blank amount currency stays blank", {{"MovMonetaImp", ""}}, 10, ""},
        {"Null unit-value currency: euro", {{"MovMonetaInd", QVariant()}}, 14, "EUR"},
        {"date boxes", {}, 7, "03"},
        {"Null date: blank boxes", {{"MovData", QVariant()}}, 9, ""},
    };
    int codice = 10;
    for (const Caso& c : casi) {
        QVariantMap m = movimentoTipico();
        for (auto it = c.cambi.begin(); it != c.cambi.end(); ++it) {
            if (it.value().isValid())
                m[it.key()] = it.value();
            else
                m.remove(it.key());   // not written: Null
        }
        movimentoCon(QStringLiteral("Movimenti"), ++codice, m);
        sessione().glMovimento = codice;
        GesMovim w;
        ASSERT_TRUE(w.prepara()) << c.nome;
        const QString mostrato = c.campo > 0 ? txt(w, c.campo)->text()
                                             : figlio<QLineEdit>(w, "ValQuote")->text();
        EXPECT_EQ(mostrato, QString::fromUtf8(c.atteso)) << c.nome;
    }

    struct Tipo {
        QVariant tipo;
        bool extra;
    };
    const Tipo tipi[] = {{QVariant(), false}, {QStringLiteral("I"), true}, {QStringLiteral("M"), true}};
    for (const Tipo& t : tipi) {
        QVariantMap m = movimentoTipico();
        if (t.tipo.isValid())
            m[QStringLiteral("MovTipo")] = t.tipo;
        movimentoCon(QStringLiteral("Movimenti"), ++codice, m);
        sessione().glMovimento = codice;
        GesMovim w;
        ASSERT_TRUE(w.prepara());
        EXPECT_EQ(figlio<QCheckBox>(w, "Check1")->isChecked(), t.extra) << t.tipo.toString().toStdString();
        EXPECT_EQ(figlio<QLineEdit>(w, "Ltipo")->isHidden(), !t.extra) << t.tipo.toString().toStdString();
    }
}

TEST_F(EditorMovimentoUi, NullKeyColumnsLoadBlankInsteadOfFailing)
{
    movimentoCon(QStringLiteral("Movimenti"), 9, {{QStringLiteral("MovImportoMon"), 5}});
    sessione().glMovimento = 9;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    EXPECT_EQ(txt(w, 2)->text(), QString());
    EXPECT_EQ(txt(w, 5)->text(), QString());
    EXPECT_EQ(txt(w, 7)->text(), QString());
    EXPECT_EQ(figlio<QLineEdit>(w, "NumQuote")->text(), QStringLiteral("0,000"));
}

TEST_F(EditorMovimentoUi, KeysFilterNavigateAndRestore)
{
    sessione().glMovimento = 0;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    attiva(&w);

    // Filters of the field in hand.
    entra(w, 7);
    txt(w, 7)->clear();
    QTest::keyClicks(txt(w, 7), QStringLiteral("1a"));
    EXPECT_EQ(txt(w, 7)->text(), QStringLiteral("1")) << "a letter in the day is dropped";
    entra(w, 2);
    txt(w, 2)->clear();
    QTest::keyClicks(txt(w, 2), QStringLiteral("ab"));
    EXPECT_EQ(txt(w, 2)->text(), QStringLiteral("AB"));
    txt(w, 2)->clear();   // no such mandate: leave it blank
    entra(w, 11);
    txt(w, 11)->clear();
    QTest::keyClicks(txt(w, 11), QStringLiteral("1.5x"));
    EXPECT_EQ(txt(w, 11)->text(), QStringLiteral("1.5")) << "the main keyboard's point stays, a letter is dropped";
    txt(w, 11)->clear();
    QTest::keyClick(txt(w, 11), Qt::Key_1);
    QTest::keyClick(txt(w, 11), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(txt(w, 11), Qt::Key_5);
    EXPECT_EQ(txt(w, 11)->text(), QStringLiteral("1,5")) << "the keypad's decimal key gives the decimal comma";

    // Ctrl+R puts back the text the field had on entry.
    entra(w, 13);
    txt(w, 13)->setText(QStringLiteral("77"));
    entra(w, 12);
    txt(w, 12)->setText(QStringLiteral("999"));
    QTest::keyClick(txt(w, 12), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(txt(w, 12)->text(), statoFinestre().gsTestoAttivo);
    EXPECT_NE(txt(w, 12)->text(), QStringLiteral("999"));

    struct Caso {
        int da;
        Qt::Key tasto;
        int a;
    };
    const Caso casi[] = {
        {17, Qt::Key_Down, 1},   // wraps
        {1, Qt::Key_Up, 17},
        {16, Qt::Key_Return, 17},
        {5, Qt::Key_Down, 6},
    };
    for (const Caso& c : casi) {
        entra(w, c.da);
        ASSERT_EQ(w.campoCorrente(), c.da);
        QTest::keyClick(txt(w, c.da), c.tasto);
        EXPECT_EQ(w.campoCorrente(), c.a) << c.da << " key " << c.tasto;
        EXPECT_TRUE(txt(w, c.a)->hasFocus()) << c.da << " key " << c.tasto;
    }
    // Enter on the last field leaves the array for the next control in tab order.
    entra(w, 17);
    QTest::keyClick(txt(w, 17), Qt::Key_Return);
    EXPECT_TRUE(figlio<QCheckBox>(w, "Check1")->hasFocus());
}

TEST_F(EditorMovimentoUi, ArrowsSkipBoxesThatCannotTakeTheFocus)
{
    sessione().glMovimento = 0;
    sessione().glCliCodice = kCliente;
    sessione().gsMandato = kMandato;
    AggMovCl w;
    ASSERT_TRUE(w.prepara());
    attiva(&w);
    // Boxes 3 and 4 are disabled in AggMovCl.
    entra(w, 2);
    QTest::keyClick(txt(w, 2), Qt::Key_Down);
    EXPECT_EQ(w.campoCorrente(), 5);
    QTest::keyClick(txt(w, 5), Qt::Key_Up);
    EXPECT_EQ(w.campoCorrente(), 2);

    // Nothing can take the focus: the arrows keep the field.
    entra(w, 5);
    figlio<QCheckBox>(w, "Check1")->setFocus(Qt::MouseFocusReason);
    for (int i = 1; i <= EditorMovimento::kUltimoCampo; ++i)
        txt(w, i)->setEnabled(false);
    w.CampoSuccessivo();
    EXPECT_EQ(w.campoCorrente(), 5);
    w.CampoPrecedente();
    EXPECT_EQ(w.campoCorrente(), 5);
}

TEST_F(EditorMovimentoUi, SettingsOfTheWindow)
{
    QFile ini(dir.filePath(QStringLiteral("server.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PARAMETRI]\r\nGGFONDI=25\r\nGGPOLIZZE=0\r\n");
    ini.close();
    percorsi().gsFileIniServer = ini.fileName();
    sessione().glMovimento = 0;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    EXPECT_EQ(w.giorni().fondi, 10);
    EXPECT_EQ(w.giorni().polizze, 30);
    EXPECT_EQ(txt(w, 2)->width(), twipsToPx(1200));
    EXPECT_EQ(txt(w, 2)->maxLength(), 9);
}

TEST_F(EditorMovimentoUi, RateLookupFillsTheRateAndRecomputes)
{
    cambio(QStringLiteral("USD"), d(1, 5, 2024), 1.0823);
    indice(QStringLiteral("0012"), d(2, 5, 2024), 10.0);
    movimentoCon(QStringLiteral("Movimenti"), 5, movimentoTipico());
    struct Caso {
        const char* moneta;
        const char* atteso;
    };
    const Caso casi[] = {{"USD", "1,082300"}, {"CHF", "1,000000"}};
    for (const Caso& c : casi) {
        sessione().glMovimento = 5;
        GesMovim w;
        ASSERT_TRUE(w.prepara());
        attiva(&w);
        entra(w, 15);
        txt(w, 14)->setText(QString::fromLatin1(c.moneta));
        QTest::keyClick(txt(w, 15), Qt::Key_F4);
        EXPECT_EQ(txt(w, 15)->text(), QString::fromLatin1(c.atteso)) << c.moneta;
        if (QString::fromLatin1(c.moneta) == QLatin1String("USD")) {
            // 1234,56 less fees 10 (a + causal), EUR into USD at 1.0823,
            // over the unit value 9.9 kept in the box.
            const double attese = std::round((1234.56 - 10) * 1.0823 / 9.9 * 1000) / 1000;
            EXPECT_NEAR(w.quote(), attese, 1e-9);
        }
    }
}

TEST_F(EditorMovimentoUi, LookupsByFieldAndVariant)
{
    int ricerche = 0;
    EditorMovimento::impostaRicercaMovimento([&](QWidget*) {
        ++ricerche;
        return 0L;
    });
    hooksMovimenti().gesCaus = [](QWidget*) {
        statoCore().gsCodiceScelto = QStringLiteral("002");
        statoCore().gsDescrizioneScelta = QStringLiteral("VERSAMENTO");
    };
    struct Caso {
        VarianteEditor variante;
        const char* cauDes;   // after the causal lookup: the code picked is checked at once
        int ricerche;         // after F4 on the code
    };
    const Caso casi[] = {{VarianteEditor::GesMovim, "VERSAMENTO", 1}, {VarianteEditor::AggMovCl, "VERSAMENTO", 0}};
    for (const Caso& c : casi) {
        ricerche = 0;
        sessione().glMovimento = 0;
        sessione().glCliCodice = kCliente;
        std::unique_ptr<EditorMovimento> w;
        if (c.variante == VarianteEditor::GesMovim)
            w = std::make_unique<GesMovim>();
        else
            w = std::make_unique<AggMovCl>();
        ASSERT_TRUE(w->prepara());
        attiva(w.get());
        entra(*w, 1);
        QTest::keyClick(txt(*w, 1), Qt::Key_F4);
        EXPECT_EQ(ricerche, c.ricerche);
        if (c.variante == VarianteEditor::AggMovCl) {
            // F4 on the client of AggMovCl does nothing either.
            const QString prima = txt(*w, 3)->text();
            w->RicercaCampoMovimento();
            EXPECT_EQ(txt(*w, 3)->text(), prima);
        }
        entra(*w, 5);
        QTest::keyClick(txt(*w, 5), Qt::Key_F4);
        EXPECT_EQ(txt(*w, 5)->text(), QStringLiteral("002"));
        EXPECT_EQ(figlio<QLineEdit>(*w, "CauDes")->text(), QString::fromLatin1(c.cauDes));
    }
}

TEST_F(EditorMovimentoUi, MovementSearchLoadsThePickOrPutsTheSessionBack)
{
    movimentoCon(QStringLiteral("Movimenti"), 5, movimentoTipico());
    long scelta = 0;
    EditorMovimento::impostaRicercaMovimento([&](QWidget*) {
        // The search clears the session's client and mandate.
        sessione().glCliCodice = 0;
        sessione().gsMandato.clear();
        return scelta;
    });
    sessione().glMovimento = 0;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    attiva(&w);

    sessione().glCliCodice = 99;
    sessione().gsMandato = QStringLiteral("X1");
    entra(w, 1);
    QTest::keyClick(txt(w, 1), Qt::Key_F4);
    EXPECT_EQ(sessione().glCliCodice, 99);
    EXPECT_EQ(sessione().gsMandato, QStringLiteral("X1"));
    EXPECT_EQ(w.modo(), 0);

    scelta = 5;
    entra(w, 1);
    QTest::keyClick(txt(w, 1), Qt::Key_F4);
    EXPECT_EQ(txt(w, 1)->text(), QStringLiteral("5"));
    EXPECT_EQ(w.modo(), 2) << "the picked code went through the field check";
    EXPECT_FALSE(txt(w, 1)->isEnabled());
    EXPECT_EQ(txt(w, 2)->text(), kMandato);
    EXPECT_EQ(sessione().glCliCodice, kCliente);

    // A code typed that does not exist is error 1.
    GesMovim w2;
    ASSERT_TRUE(w2.prepara());
    txt(w2, 1)->setText(QStringLiteral("404"));
    EXPECT_EQ(w2.ControllaCampoMovimento(1), 1);
    w2.ErroreMovimento(1);
    ASSERT_FALSE(msgbox_script::shown().empty());
    EXPECT_EQ(msgbox_script::shown().back().text, QStringLiteral("MOVIMENTO INESISTENTE"));
    EXPECT_EQ(msgbox_script::shown().back().title, QStringLiteral("VESTRA11 -ERRORE N. 1"));
}

TEST_F(EditorMovimentoUi, CalendarOpensOnTodayForAnImpossibleDateAndRecomputesOnlyOnAChange)
{
    // A product with no unit values: a recomputation says so.
    double mostrato = -1;
    double scelto = 0;
    EditorMovimento::impostaCalendario([&](QWidget*) {
        mostrato = sessione().gdtData;
        if (scelto > 0)
            sessione().gdtData = scelto;
    });
    sessione().glMovimento = 0;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    txt(w, 4)->setText(QStringLiteral("0012"));
    txt(w, 7)->setText(QStringLiteral("31"));
    txt(w, 8)->setText(QStringLiteral("02"));
    txt(w, 9)->setText(QStringLiteral("2005"));
    msgbox_script::clear();
    w.cmdDataClick();
    EXPECT_EQ(mostrato, dayNumber(QDate(2024, 6, 14)));
    EXPECT_TRUE(msgbox_script::shown().empty()) << "today kept: nothing recomputed";

    scelto = dayNumber(QDate(2024, 6, 10));
    w.cmdDataClick();
    EXPECT_EQ(txt(w, 7)->text(), QStringLiteral("10"));
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, QStringLiteral("AL PRODOTTO '0012' MANCANO GLI INDICI"));

    msgbox_script::clear();
    w.cmdDataClick();   // the same day picked again
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(EditorMovimentoUi, ATableThatCannotBeOpenedClosesTheWindow)
{
    // Each case spoils one more table; the order keeps the earlier ones
    // out of the way of the later windows.
    struct Caso {
        const char* nome;
        VarianteEditor variante;
        std::function<void()> guasta;
        const char* titolo;
    };
    const Caso casi[] = {
        {"simulated archive", VarianteEditor::AggMovCl,
         [] { sessione().gsTabMovLavoro = QStringLiteral("Nessuna"); },
         "ERRORE IN APERTURA ARCHIVIO MOVIMENTI SIMULATI"},
        {"holders", VarianteEditor::AggMovCl,
         [] {
             sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
             run(QStringLiteral("DROP TABLE Cointestatari"));
         },
         "ERRORE APERTURA TABELLA"},
        {"movements table", VarianteEditor::GesMovim,
         [] { run(QStringLiteral("DROP TABLE Movimenti")); }, "ERRORE APERTURA TABELLA"},
    };
    for (const Caso& c : casi) {
        ChiudiArchiviCondivisi();
        c.guasta();
        msgbox_script::clear();
        msgbox_script::pushAnswer(vbCancel);
        std::unique_ptr<EditorMovimento> w;
        if (c.variante == VarianteEditor::GesMovim)
            w = std::make_unique<GesMovim>();
        else
            w = std::make_unique<AggMovCl>();
        EXPECT_EQ(w->exec(), QDialog::Rejected) << c.nome;
        ASSERT_FALSE(msgbox_script::shown().empty()) << c.nome;
        EXPECT_EQ(msgbox_script::shown()[0].title, QString::fromLatin1(c.titolo)) << c.nome;
        EXPECT_FALSE(w->isVisible()) << c.nome;
    }
}


TEST_F(EditorMovimentoUi, FieldChecksRefuseWithTheirNumberAndCompleteCodes)
{
    run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES ('AB', 'ALTRO', '-')"));
    run(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('USD'), ('CHF')"));
    cambio(QStringLiteral("CHF"), d(1, 1, 2024), 0.95);
    struct Caso {
        const char* nome;
        VarianteEditor variante;
        int campo;
        const char* testo;
        int errore;
        const char* dopo;   // the box afterwards (nullptr: not checked)
    };
    const VarianteEditor G = VarianteEditor::GesMovim, A = VarianteEditor::AggMovCl;
    const Caso casi[] = {
        {"day 0", G, 7, "0", 7, nullptr},
        {"day 32", G, 7, "32", 7, nullptr},
        {"day 31", G, 7, "31", 0, nullptr},
        {"month 13", G, 8, "13", 8, nullptr},
        {"empty amount", G, 11, " ", 11, nullptr},
        {"empty amount", A, 11, "", 11, nullptr},
        {"empty causal", G, 5, " ", 0, nullptr},
        {"empty causal", A, 5, " ", 5, nullptr},
        {"causal padded", G, 5, "2", 0, "002"},
        {"causal not numeric kept", G, 5, "AB", 0, "AB"},
        {"causal unknown", A, 5, "9", 5, "009"},
        {"product padded", G, 4, "12", 0, "0012"},
        {"product unknown", G, 4, "99", 4, "0099"},
        {"modality padded", G, 6, "1", 0, "01"},
        {"modality unknown", A, 6, "7", 6, "07"},
        // Blank: no euro taken for it; leaving it proposes the product's,
        // the save refuses it blank.
        {"empty amount currency", G, 10, " ", 0, " "},
        {"currency nobody knows", G, 10, "XYZ", 10, nullptr},
        {"currency with no rate", A, 10, "USD", 10, nullptr},
        {"currency with a rate", A, 10, "CHF", 0, nullptr},
        {"lira", G, 10, "LIT", 0, nullptr},
        {"unit-value currency unknown", G, 14, "XYZ", 14, nullptr},
        {"empty unit-value currency", G, 14, " ", 0, " "},
    };
    for (const Caso& c : casi) {
        sessione().glMovimento = 0;
        sessione().glCliCodice = kCliente;
        std::unique_ptr<EditorMovimento> w;
        if (c.variante == G)
            w = std::make_unique<GesMovim>();
        else
            w = std::make_unique<AggMovCl>();
        ASSERT_TRUE(w->prepara()) << c.nome;
        for (int i : {7, 8, 9})
            txt(*w, i)->setText(i == 7 ? QStringLiteral("10") : i == 8 ? QStringLiteral("06") : QStringLiteral("2024"));
        txt(*w, c.campo)->setText(QString::fromLatin1(c.testo));
        EXPECT_EQ(w->ControllaCampoMovimento(c.campo), c.errore) << c.nome;
        if (c.dopo) {
            EXPECT_EQ(txt(*w, c.campo)->text(), QString::fromLatin1(c.dopo)) << c.nome;
        }
    }
}

TEST_F(EditorMovimentoUi, ErrorTextsTitlesAndTheDayForTheDate)
{
    struct Caso {
        int errore;
        const char* testo;
        int fuoco;
    };
    const Caso casi[] = {
        {7, "GIORNO ERRATO", 7},
        {8, "MESE ERRATO", 8},
        {9, "DATA MOVIMENTO ERRATA", 7},
        {10, "MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO", 10},
        {11, "IMPORTO ERRATO O NON INDICATO", 11},
        {2, "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'", 2},
    };
    sessione().glMovimento = 0;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    for (const Caso& c : casi) {
        msgbox_script::clear();
        w.ErroreMovimento(c.errore);
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown()[0].text, QString::fromUtf8(c.testo));
        EXPECT_EQ(msgbox_script::shown()[0].title, QStringLiteral("VESTRA11 -ERRORE N. %1").arg(c.errore));
        EXPECT_EQ(msgbox_script::shown()[0].buttons, vbOKOnly + vbCritical);
    }

    // Typed and left: the refusal puts the focus back on the day.
    attiva(&w);
    for (const auto& [g, m, a] : {std::tuple{"19", "12", "1962"}, std::tuple{"32", "01", "2024"}}) {
        msgbox_script::clear();
        txt(w, 7)->setText(QString::fromLatin1(g));
        txt(w, 8)->setText(QString::fromLatin1(m));
        txt(w, 9)->setText(QString::fromLatin1(a));
        entra(w, 7);
        if (QString::fromLatin1(g) == QLatin1String("19"))
            entra(w, 9);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_FALSE(msgbox_script::shown().empty()) << g;
        EXPECT_TRUE(txt(w, 7)->hasFocus()) << g;
        EXPECT_EQ(w.campoCorrente(), 7) << g;
    }
}

TEST_F(EditorMovimentoUi, DateWindowAsksAndSendsTheUserBack)
{
    QFile ini(dir.filePath(QStringLiteral("server.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PARAMETRI]\r\nGGFONDI=3\r\nGGPOLIZZE=30\r\n");
    ini.close();
    percorsi().gsFileIniServer = ini.fileName();
    modificaImpostazioni().gsVitaRiv = QStringLiteral("POL1|");
    prodotto(QStringLiteral("POL1"));

    const QDate oggi(2024, 6, 14);
    struct Caso {
        const char* nome;
        const char* prodotto;
        QDate data;
        int risposta;     // to the question, if one is asked
        int errore;
        const char* domanda;
        int fuoco;        // the field reached afterwards, 0 when none moves
    };
    const Caso casi[] = {
        {"funds: last day ahead, Yes", "0012", oggi.addDays(3), vbYes, 0, "DATA OLTRE L'ODIERNA: CONFERMI?", 10},
        {"funds: one day too far", "0012", oggi.addDays(4), 0, 9, nullptr, 0},
        {"policy: a month ahead, No", "POL1", oggi.addDays(30), vbNo, 0, "DATA OLTRE L'ODIERNA: CONFERMI?", 7},
        {"180 days back", "0012", oggi.addDays(-180), 0, 0, nullptr, 0},
        {"181 days back, No", "0012", oggi.addDays(-181), vbNo, 0, "DATA DI OLTRE 6 MESI: CONFERMI?", 7},
        {"floor", "0012", QDate(1962, 12, 20), vbYes, 0, "DATA DI OLTRE 6 MESI: CONFERMI?", 10},
        {"before the floor", "0012", QDate(1962, 12, 19), 0, 9, nullptr, 0},
    };
    for (const Caso& c : casi) {
        sessione().glMovimento = 0;
        GesMovim w;
        ASSERT_TRUE(w.prepara());
        attiva(&w);
        entra(w, 9);
        txt(w, 4)->setText(QString::fromLatin1(c.prodotto));
        txt(w, 7)->setText(c.data.toString(QStringLiteral("dd")));
        txt(w, 8)->setText(c.data.toString(QStringLiteral("MM")));
        txt(w, 9)->setText(c.data.toString(QStringLiteral("yyyy")));
        msgbox_script::clear();
        if (c.risposta)
            msgbox_script::pushAnswer(c.risposta);
        EXPECT_EQ(w.ControllaCampoMovimento(9), c.errore) << c.nome;
        QApplication::processEvents();
        if (c.domanda) {
            ASSERT_EQ(msgbox_script::shown().size(), 1u) << c.nome;
            EXPECT_EQ(msgbox_script::shown()[0].text, QString::fromLatin1(c.domanda)) << c.nome;
        } else {
            EXPECT_TRUE(msgbox_script::shown().empty()) << c.nome;
        }
        if (c.fuoco) {
            EXPECT_TRUE(txt(w, c.fuoco)->hasFocus()) << c.nome;
        }
    }
}

TEST_F(EditorMovimentoUi, FixedUnitsProductSetsOneAndOne)
{
    run(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('CC', 'S')"));
    prodotto(QStringLiteral("0077"), QStringLiteral("EUR"), 0, QStringLiteral("CC"));
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        sessione().glMovimento = 0;
        std::unique_ptr<EditorMovimento> w;
        if (v == VarianteEditor::GesMovim)
            w = std::make_unique<GesMovim>();
        else
            w = std::make_unique<AggMovCl>();
        ASSERT_TRUE(w->prepara());
        figlio<QCheckBox>(*w, "Check1")->setChecked(false);
        txt(*w, 4)->setText(QStringLiteral("77"));
        EXPECT_EQ(w->ControllaCampoMovimento(4), 0);
        EXPECT_EQ(figlio<QLineEdit>(*w, "NumQuote")->text(), QStringLiteral("1"));
        EXPECT_EQ(figlio<QLineEdit>(*w, "ValQuote")->text(), QStringLiteral("1"));
        for (const char* nome : {"NumQuote", "ValQuote", "Txt(14)", "Txt(15)"})
            EXPECT_FALSE(figlio<QWidget>(*w, nome)->isEnabled()) << nome;
        EXPECT_EQ(figlio<QCheckBox>(*w, "Check1")->isChecked(), v == VarianteEditor::GesMovim);
    }
}


// Fills the boxes of a complete movement of the fixture's mandate.
void riempi(EditorMovimento& w, const QDate& data = QDate(2024, 6, 10))
{
    w.txt(2)->setText(kMandato);
    w.txt(3)->setText(QStringLiteral("ROSSI MARIO"));
    sessione().glCliCodice = kCliente;   // as the client's box sets it
    w.txt(4)->setText(QStringLiteral("0012"));
    w.txt(5)->setText(QStringLiteral("002"));
    w.txt(7)->setText(data.toString(QStringLiteral("dd")));
    w.txt(8)->setText(data.toString(QStringLiteral("MM")));
    w.txt(9)->setText(data.toString(QStringLiteral("yyyy")));
    w.txt(10)->setText(QStringLiteral("EUR"));
    w.txt(11)->setText(QStringLiteral("1.000,00"));
    w.txt(14)->setText(QStringLiteral("EUR"));
    w.txt(15)->setText(QStringLiteral("1"));
    w.findChild<QLineEdit*>(QStringLiteral("ValQuote"))->setText(QStringLiteral("10"));
    w.findChild<QLineEdit*>(QStringLiteral("NumQuote"))->setText(QStringLiteral("100"));
}

TEST_F(EditorMovimentoUi, SaveRefusesIncompleteMovementsInOrder)
{
    struct Caso {
        const char* nome;
        int vuoto;           // box emptied (0: none)
        QDate data;
        const char* testo;
        const char* titolo;
        int fuoco;
    };
    const Caso casi[] = {
        {"no mandate", 2, QDate(2024, 6, 10), "INDICARE IL MANDATO ", "VESTRA11 -DATI ASSENTI", 2},
        {"no client", 3, QDate(2024, 6, 10), "INDICARE IL CLIENTE", "VESTRA11 -DATI ASSENTI", 3},
        {"no product", 4, QDate(2024, 6, 10), "INDICARE IL PRODOTTO", "VESTRA11 -DATI ASSENTI", 4},
        {"no causal", 5, QDate(2024, 6, 10), "INDICARE LA CAUSALE", "VESTRA11 -DATI ASSENTI", 5},
        {"too far ahead", 0, QDate(2024, 6, 30), "DATA MOVIMENTO ERRATA", "VESTRA11 -ERRORE N. 9", 7},
    };
    for (const Caso& c : casi) {
        sessione().glMovimento = 0;
        GesMovim w;
        ASSERT_TRUE(w.prepara());
        attiva(&w);
        riempi(w, c.data);
        if (c.vuoto)
            txt(w, c.vuoto)->setText(QStringLiteral(" "));
        msgbox_script::clear();
        w.premi(0);
        QApplication::processEvents();
        ASSERT_FALSE(msgbox_script::shown().empty()) << c.nome;
        EXPECT_EQ(msgbox_script::shown()[0].text, QString::fromLatin1(c.testo)) << c.nome;
        EXPECT_EQ(msgbox_script::shown()[0].title, QString::fromLatin1(c.titolo)) << c.nome;
        EXPECT_TRUE(txt(w, c.fuoco)->hasFocus()) << c.nome;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 0) << c.nome;
    }
    // An impossible day: refused before anything else is looked at.
    sessione().glMovimento = 0;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    riempi(w);
    txt(w, 7)->setText(QStringLiteral("31"));
    txt(w, 8)->setText(QStringLiteral("02"));
    msgbox_script::clear();
    w.premi(0);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, QStringLiteral("DATA MOVIMENTO ERRATA"));
    EXPECT_EQ(msgbox_script::shown()[0].title, QStringLiteral("VESTRA11 -DATI ERRATI"));
}

TEST_F(EditorMovimentoUi, GesMovimSavesANewMovementAndStaysOpen)
{
    movimentoCon(QStringLiteral("Movimenti"), 41, movimentoTipico());
    sessione().glMovimento = 0;
    sessione().glCliCodice = kCliente;
    run(QStringLiteral("UPDATE Clienti SET CliCategoria = 'ZZZZZ'"));
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    attiva(&w);
    riempi(w);
    sessione().glCliCodice = kCliente;
    msgbox_script::clear();
    // The confirm leaves the empty code box: a new movement, Extra ticked,
    // so no Extra question.
    w.premi(0);
    const QStringList mostrati = msgbox_script::shownTexts();
    ASSERT_EQ(mostrati.size(), 1) << mostrati.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(mostrati[0], QStringLiteral("MOVIMENTO INSERITO COL CODICE 42"));
    EXPECT_EQ(msgbox_script::shown()[0].title, QStringLiteral("VESTRA11"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MovTipo FROM Movimenti WHERE MovCodice = 42")).toString(),
              QStringLiteral("I"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MovImportoMon FROM Movimenti WHERE MovCodice = 42")).toDouble(),
              1000.0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CliCategoria FROM Clienti WHERE CliCodice = 15")).toString(),
              QString());
    EXPECT_TRUE(w.isVisible()) << "ready for the next movement";
    EXPECT_EQ(txt(w, 2)->text().trimmed(), QString()) << "cleared";
}

TEST_F(EditorMovimentoUi, AFailedSaveIsShownAndTheWindowStays)
{
    sessione().glMovimento = 0;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    attiva(&w);
    riempi(w);
    sessione().glCliCodice = kCliente;
    run(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE UPDATE ON Clienti BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    msgbox_script::clear();
    w.premi(0);
    run(QStringLiteral("DROP TRIGGER temp.guasto"));
    ASSERT_FALSE(msgbox_script::shown().empty());
    const ShownMessage& m = msgbox_script::shown().back();
    EXPECT_EQ(m.title, QStringLiteral("VESTRA11 -ERRORE"));
    EXPECT_TRUE(m.text.contains(QStringLiteral("guasto")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(txt(w, 2)->text(), kMandato) << "the typed movement is still there";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 0);
}

TEST_F(EditorMovimentoUi, AggMovClRealAndSimulatedActions)
{
    QVariantMap simulato = movimentoTipico();
    simulato[QStringLiteral("MovTipo")] = QStringLiteral("X");
    movimentoCon(QStringLiteral("MovCliente"), 9000001, simulato);
    movimentoCon(QStringLiteral("Movimenti"), 5, movimentoTipico());
    movimentoCon(QStringLiteral("MovCliente"), 5, movimentoTipico());
    auto apri = [](int codice) {
        auto w = std::make_unique<AggMovCl>();
        sessione().glMovimento = codice;
        sessione().glCliCodice = kCliente;
        sessione().gsMandato = kMandato;
        sessione().gsProdotto = QStringLiteral("0012");
        sessione().glDataA = d(31, 12, 2030);
        return w;
    };
    {   // A simulated movement made real: a new real code, no copy.
        auto w = apri(9000001);
        ASSERT_TRUE(w->prepara());
        msgbox_script::clear();
        msgbox_script::pushAnswer(vbYes);
        msgbox_script::pushAnswer(vbNo);   // not an Extra movement: the letter stays
        w->premi(2);
        EXPECT_EQ(msgbox_script::shownTexts().value(0), QStringLiteral("CONFERMI IL MOVIMENTO REALE DAL SIMULATO"));
        EXPECT_EQ(msgbox_script::shown()[0].title, QStringLiteral("VESTRA11 -MOV. REALE"));
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(sessione().glMovimento, 6);
        EXPECT_EQ(sessione().gyRicalcola, 1);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT MovTipo FROM Movimenti WHERE MovCodice = 6")).toString(),
                  QStringLiteral("X"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = 6")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = 9000001")), 1);
    }
    {   // A simulated save of a copy marks it V; the real table is untouched.
        auto w = apri(5);
        ASSERT_TRUE(w->prepara());
        txt(*w, 11)->setText(QStringLiteral("2000"));
        msgbox_script::clear();
        w->premi(1);
        EXPECT_TRUE(msgbox_script::shown().empty()) << "a simulated save asks nothing";
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT MovTipo FROM MovCliente WHERE MovCodice = 5")).toString(),
                  QStringLiteral("V"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT MovImportoMon FROM Movimenti WHERE MovCodice = 5")).toDouble(),
                  1234.56);
    }
    {   // Real deletion answered No: nothing goes, the opener still recomputes.
        auto w = apri(5);
        ASSERT_TRUE(w->prepara());
        msgbox_script::clear();
        msgbox_script::pushAnswer(vbNo);
        w->premi(4);
        EXPECT_EQ(msgbox_script::shownTexts().value(0), QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE"));
        EXPECT_EQ(sessione().gyRicalcola, 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCodice = 5")), 1);
    }
    {   // Deleting the mandate's last real movement: the mandate question, the copy goes too.
        run(QStringLiteral("DELETE FROM Movimenti WHERE MovCodice = 6"));
        run(QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1) VALUES ('123456789', 100)"));
        auto w = apri(5);
        ASSERT_TRUE(w->prepara());
        msgbox_script::clear();
        w->premi(4);
        const QStringList t = msgbox_script::shownTexts();
        ASSERT_EQ(t.size(), 2);
        EXPECT_EQ(t[1], QStringLiteral("NON CI SONO PIU' MOVIMENTI PER IL MANDATO\nCANCELLO ANCHE IL MANDATO  ")
                            + kMandato);
        EXPECT_EQ(msgbox_script::shown()[1].title, QStringLiteral("VESTRA11 -ELIMINAZIONE"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = 5")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cointestatari")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FondiPensione")), 0) << "its pension figures go too";
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }
}


TEST_F(EditorMovimentoUi, MandateCheckCompletesFromThePickList)
{
    cliente({1234567, QStringLiteral("GRANDI LUCA")});
    mandato(QStringLiteral("770"), QStringLiteral("0012"), {{kCliente, 0}});
    mandato(QStringLiteral("771"), QStringLiteral("0012"), {{40, 0}});
    mandato(QStringLiteral("555"), QStringLiteral("0012"), {{1234567, 0}});
    mandato(QStringLiteral("880"), QStringLiteral("0012"), {{kCliente, 0}});
    mandato(QStringLiteral("8801"), QStringLiteral("0012"), {{40, 0}});
    struct Caso {
        const char* nome;
        VarianteEditor variante;
        int clienteCorrente;
        const char* testo;
        int righe;             // lines of the list shown (0: not shown)
        const char* mandato;   // Txt(2) afterwards
        int cliente;           // glCliCodice afterwards
        const char* prodotto;  // Txt(4) afterwards (nullptr: not checked)
    };
    const VarianteEditor G = VarianteEditor::GesMovim, A = VarianteEditor::AggMovCl;
    const Caso casi[] = {
        {"prefix of two mandates", G, 0, "77", 2, "77", 0, nullptr},
        {"prefix of one mandate, two holders", G, 0, "12345", 0, "123456789", 40, "0012"},
        {"the current client's only line", G, kCliente, "12345", 0, "123456789", kCliente, "0012"},
        {"AggMovCl: one mandate, first holder", A, 0, "1234", 0, "123456789", kCliente, "0012"},
        {"long client code", A, 0, "555", 0, "555", 1234567, "0012"},
        {"a whole code, longer ones after it", G, 0, "880", 0, "880", kCliente, "0012"},
        {"AggMovCl: a whole code", A, 0, "880", 0, "880", kCliente, "0012"},
        {"prefix of the whole code and a longer one", G, 0, "88", 2, "88", 0, nullptr},
    };
    for (const Caso& c : casi) {
        sessione().glMovimento = 0;
        sessione().glCliCodice = c.clienteCorrente;
        sessione().gsMandato.clear();
        std::unique_ptr<EditorMovimento> w;
        if (c.variante == G)
            w = std::make_unique<GesMovim>();
        else
            w = std::make_unique<AggMovCl>();
        ASSERT_TRUE(w->prepara());
        attiva(w.get());
        sessione().glCliCodice = c.clienteCorrente;
        txt(*w, 2)->setText(QString::fromLatin1(c.testo));
        msgbox_script::clear();
        EXPECT_EQ(w->ControllaCampoMovimento(2), 0) << c.nome;
        QApplication::processEvents();
        EXPECT_TRUE(msgbox_script::shown().empty()) << c.nome;
        auto* lista = figlio<QListWidget>(*w, "Lista");
        EXPECT_EQ(lista->isVisible() ? lista->count() : 0, c.righe) << c.nome;
        EXPECT_EQ(txt(*w, 2)->text(), QString::fromLatin1(c.mandato)) << c.nome;
        EXPECT_EQ(sessione().glCliCodice, c.cliente) << c.nome;
        if (c.prodotto) {
            EXPECT_EQ(txt(*w, 4)->text(), QString::fromLatin1(c.prodotto)) << c.nome;
        }
    }

    // No mandate starts so: error 2.
    sessione().glMovimento = 0;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    txt(w, 2)->setText(QStringLiteral("9"));
    EXPECT_EQ(w.ControllaCampoMovimento(2), 2);
}

// A whole new movement typed as a user types it, into whatever box has the
// focus: the code 0 goes on to the mandate, a one-holder mandate fills client
// and product, two digits of the day go on to the month, and "&CONFERMA"
// stores the row. Then the next one by mouse: a click on a box gives it the
// focus, and the date boxes still go on one at a time.
TEST_F(EditorMovimentoUi, ANewMovementTypedFromAnEmptyEditor)
{
    mandato(QStringLiteral("777"), QStringLiteral("0012"), {{kCliente, 0}});
    indice(QStringLiteral("0012"), d(2, 5, 2024), 10);   // the units are proposed
    sessione().glMovimento = 0;
    sessione().glCliCodice = 0;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    attiva(&w);
    auto fuoco = [&] {
        for (int i = 0; i <= EditorMovimento::kUltimoCampo; ++i)
            if (txt(w, i) == QApplication::focusWidget())
                return i;
        return -1;
    };
    auto scrivi = [&](const QString& testo) {
        QTest::keyClicks(QApplication::focusWidget(), testo);
        QApplication::processEvents();
    };
    auto invio = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };
    auto clic = [&](QWidget* dove) {
        QTest::mouseClick(dove, Qt::LeftButton, {}, QPoint(4, dove->height() / 2));
        QApplication::processEvents();
    };
    auto salvati = [&](const char* mandato, const char* importo) {
        return count(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = ? AND MovCausale = '002'"
                                    " AND MovImportoMon = ? AND MovData = ?"),
                     {QString::fromLatin1(mandato), QString::fromLatin1(importo).toDouble(), d(3, 5, 2024)});
    };

    // By keyboard.
    ASSERT_EQ(fuoco(), 1);
    scrivi(QStringLiteral("0"));
    invio();
    ASSERT_EQ(fuoco(), 2) << "the code 0 goes on to the mandate";
    scrivi(QStringLiteral("777"));
    invio();
    EXPECT_EQ(txt(w, 3)->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(txt(w, 4)->text(), QStringLiteral("0012"));
    ASSERT_EQ(fuoco(), 3);
    invio();
    ASSERT_EQ(fuoco(), 5) << "the mandate's product is not typed";
    scrivi(QStringLiteral("2"));
    invio();
    EXPECT_EQ(txt(w, 5)->text(), QStringLiteral("002"));
    ASSERT_EQ(fuoco(), 6);
    scrivi(QStringLiteral("01"));
    ASSERT_EQ(fuoco(), 7) << "a full box goes on";
    scrivi(QStringLiteral("03"));
    ASSERT_EQ(fuoco(), 8) << "two digits of the day go on to the month";
    scrivi(QStringLiteral("05"));
    ASSERT_EQ(fuoco(), 9);
    scrivi(QStringLiteral("2024"));
    ASSERT_EQ(fuoco(), 10);
    invio();
    EXPECT_EQ(txt(w, 10)->text().trimmed(), QStringLiteral("EUR"));
    ASSERT_EQ(fuoco(), 11);
    scrivi(QStringLiteral("1000"));
    invio();
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbNo);   // the Extra question
    clic(figlio<QPushButton>(w, "CmdI(0)"));
    EXPECT_EQ(salvati("777", "1000"), 1) << msgbox_script::shownTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(msgbox_script::shownTexts().contains(QStringLiteral("MOVIMENTO INSERITO COL CODICE 1")));

    // By mouse, on the cleared editor.
    EXPECT_TRUE(txt(w, 1)->text().trimmed().isEmpty());
    clic(txt(w, 1));
    scrivi(QStringLiteral("0"));
    clic(txt(w, 2));
    ASSERT_EQ(fuoco(), 2) << "a click on the mandate gives it the focus";
    scrivi(QStringLiteral("777"));
    clic(txt(w, 5));
    EXPECT_EQ(txt(w, 3)->text(), QStringLiteral("ROSSI MARIO"));
    // A one-mandate code hands the focus to the client, as the keyboard does.
    clic(txt(w, 5));
    ASSERT_EQ(fuoco(), 5);
    scrivi(QStringLiteral("002"));
    clic(txt(w, 7));
    ASSERT_EQ(fuoco(), 7);
    scrivi(QStringLiteral("03"));
    ASSERT_EQ(fuoco(), 8);
    scrivi(QStringLiteral("05"));
    scrivi(QStringLiteral("2024"));
    clic(txt(w, 11));
    ASSERT_EQ(fuoco(), 11);
    QTest::keyClick(txt(w, 11), Qt::Key_A, Qt::ControlModifier);   // over the proposed 0
    scrivi(QStringLiteral("250"));
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbNo);
    // The click leaves the amount, whose units are shown first; the next
    // click stores them.
    clic(figlio<QPushButton>(w, "CmdI(0)"));
    EXPECT_EQ(salvati("777", "250"), 0) << msgbox_script::shownTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fuoco() == 11; }, prova::limite()));
    clic(figlio<QPushButton>(w, "CmdI(0)"));
    EXPECT_EQ(salvati("777", "250"), 1) << msgbox_script::shownTexts().join(QStringLiteral(" | ")).toStdString();
}

// Opened on a movement, mandate and client are locked; once a refused save
// frees the code box, 0 there starts a new movement with its own mandate and
// client.
TEST_F(EditorMovimentoUi, TheCodeZeroUnlocksMandateAndClient)
{
    movimentoCon(QStringLiteral("Movimenti"), 5, movimentoTipico());
    sessione().glMovimento = 5;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    attiva(&w);
    ASSERT_FALSE(txt(w, 2)->isEnabled());
    txt(w, 5)->setText(QStringLiteral(" "));
    msgbox_script::clear();
    w.premi(0);   // "INDICARE LA CAUSALE"
    QApplication::processEvents();
    ASSERT_TRUE(txt(w, 1)->isEnabled());
    entra(w, 1);
    txt(w, 1)->selectAll();
    QTest::keyClicks(txt(w, 1), QStringLiteral("0"));
    QTest::keyClick(txt(w, 1), Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(w.modo(), 1);
    EXPECT_TRUE(txt(w, 2)->hasFocus()) << "the code 0 goes on to the mandate";
    EXPECT_TRUE(txt(w, 3)->isEnabled());
    QTest::mouseClick(txt(w, 3), Qt::LeftButton, {}, QPoint(4, 4));
    QApplication::processEvents();
    EXPECT_TRUE(txt(w, 3)->hasFocus()) << "a click gives the client the focus";
}

// The focus going to another window (a message, another program) and
// coming back is no leaving of a box: the mandate typed is not looked up,
// the client not filled, the focus is back in the box; a Tab leaves the box
// and its check runs.
TEST_F(EditorMovimentoUi, AnotherWindowIsNoLeavingOfTheBoxTabIs)
{
    mandato(QStringLiteral("777"), QStringLiteral("0012"), {{kCliente, 0}});
    sessione().glMovimento = 0;
    sessione().glCliCodice = 0;
    GesMovim w;
    ASSERT_TRUE(w.prepara());
    attiva(&w);
    ASSERT_EQ(QApplication::focusWidget(), txt(w, 1));
    QTest::keyClicks(txt(w, 1), QStringLiteral("0"));
    QTest::keyClick(txt(w, 1), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), txt(w, 2));
    QTest::keyClicks(txt(w, 2), QStringLiteral("777"));
    msgbox_script::clear();
    {
        QDialog altra(&w);
        altra.setWindowTitle(QStringLiteral("ALTRA FINESTRA"));
        attiva(&altra);
        EXPECT_FALSE(txt(w, 2)->hasFocus());
        EXPECT_TRUE(txt(w, 3)->text().trimmed().isEmpty()) << "the mandate was checked when the window lost the focus";
    }
    attiva(&w);
    ASSERT_EQ(QApplication::focusWidget(), txt(w, 2));
    EXPECT_TRUE(txt(w, 3)->text().trimmed().isEmpty()) << "the mandate was checked when the focus came back";
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(txt(w, 2)->text(), QStringLiteral("777"));
    QTest::keyClick(txt(w, 2), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(txt(w, 3)->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(txt(w, 4)->text(), QStringLiteral("0012"));
}

// A click in the mandate box of a new movement, the code box left empty:
// what is typed next goes into the mandate box, in both editors.
TEST_F(EditorMovimentoUi, KeysAfterAClickInTheMandateGoThere)
{
    mandato(QStringLiteral("777"), QStringLiteral("0012"), {{kCliente, 0}});
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        SCOPED_TRACE(v == VarianteEditor::GesMovim ? "GesMovim" : "AggMovCl");
        sessione().glMovimento = 0;
        sessione().glCliCodice = 0;
        sessione().gsMandato.clear();
        std::unique_ptr<EditorMovimento> w;
        if (v == VarianteEditor::GesMovim)
            w = std::make_unique<GesMovim>();
        else
            w = std::make_unique<AggMovCl>();
        ASSERT_TRUE(w->prepara());
        attiva(w.get());
        QLineEdit* mandatoBox = txt(*w, 2);
        if (!mandatoBox->isVisible() || !mandatoBox->isEnabled())
            continue;   // the editor opened on its mandate
        const QString codice = txt(*w, 1)->text();
        QTest::mouseClick(mandatoBox, Qt::LeftButton, {}, QPoint(4, mandatoBox->height() / 2));
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("777"));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), mandatoBox);
        EXPECT_EQ(mandatoBox->text().trimmed(), QStringLiteral("777"));
        EXPECT_FALSE(txt(*w, 1)->text().contains(QStringLiteral("777"))) << txt(*w, 1)->text().toStdString();
    }
}

// ---- Stored figures and typed figures -------------------------------------------

// A movement stored with more decimals than its boxes show, in the editor
// that opens it: GesMovim on the active table, AggMovCl on the work copy
// (its real "CONFERMA " writes the active table). The editor is shown and
// active, nothing touched yet.
class CifreMovimento : public EditorMovimentoUi
{
public:
    static constexpr int kCodice = 5;
    // Columns whose stored figure the boxes round.
    static const QStringList& colonne()
    {
        static const QStringList c{"MovImportoMon", "MovImporto",  "MovSpese", "MovCommissioni", "MovIndiceMon",
                                   "MovIndice",     "MovIndiceCmb", "MovQuote", "MovPerc1",       "MovPerc2"};
        return c;
    }
    static QVariantMap conDecimali(QVariantMap m)
    {
        m[QStringLiteral("MovImportoMon")] = 1234.5678;
        m[QStringLiteral("MovImporto")] = 1234.5678;
        m[QStringLiteral("MovSpese")] = 10.125;
        m[QStringLiteral("MovCommissioni")] = 2.3456;
        m[QStringLiteral("MovIndiceMon")] = 9.87654321;
        m[QStringLiteral("MovIndice")] = 9.87654321;
        m[QStringLiteral("MovQuote")] = 123.456789;
        m[QStringLiteral("MovPerc1")] = 2.0 / 3;
        m[QStringLiteral("MovPerc2")] = 50.123456;
        m[QStringLiteral("MovTipo")] = QStringLiteral("M");   // Extra: the save asks nothing
        return m;
    }
    // The same movement in a fund quoted in dollars, saved when the day's
    // rate was kCambioSalvato (stored with all its digits); the day's rate
    // corrected since.
    static constexpr double kCambioSalvato = 1.0852345678901234;
    static constexpr double kCambioDelGiorno = 1.09371234;
    const QString kMandatoDollari = QStringLiteral("555555555");
    QVariantMap inDollari()
    {
        if (count(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = '0013'")) == 0) {
            run(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('USD')"));
            prodotto(QStringLiteral("0013"), QStringLiteral("USD"), 0, QStringLiteral("AZI"));
            cambio(QStringLiteral("USD"), d(2, 4, 2024), kCambioDelGiorno);
            mandato(kMandatoDollari, QStringLiteral("0013"), {{kCliente, 0}});
            run(QStringLiteral("UPDATE Mandati SET ManPiano = '01' WHERE ManMandato = ?"), {kMandatoDollari});
        }
        QVariantMap m = conDecimali(movimentoTipico());
        m[QStringLiteral("MovMandato")] = kMandatoDollari;
        m[QStringLiteral("MovMonetaImp")] = QStringLiteral("USD");
        m[QStringLiteral("MovMonetaInd")] = QStringLiteral("USD");
        m[QStringLiteral("MovIndiceCmb")] = kCambioSalvato;
        m[QStringLiteral("MovImporto")] = 1234.5678 / kCambioSalvato;
        m[QStringLiteral("MovIndice")] = 9.87654321 / kCambioSalvato;
        return m;
    }
    // A fund quoted in crowns as older books hold it: the euro figures
    // rounded (22,7365 / 10,670977 = 2,1306858...).
    const QString kMandatoCorone = QStringLiteral("666666666");
    QVariantMap inCorone()
    {
        if (count(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = '0014'")) == 0) {
            run(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('SEK')"));
            prodotto(QStringLiteral("0014"), QStringLiteral("SEK"), 0, QStringLiteral("AZI"));
            cambio(QStringLiteral("SEK"), d(3, 5, 2024), 10.670977);
            mandato(kMandatoCorone, QStringLiteral("0014"), {{kCliente, 0}});
        }
        QVariantMap m = movimentoTipico();
        m[QStringLiteral("MovMandato")] = kMandatoCorone;
        m[QStringLiteral("MovMonetaImp")] = QStringLiteral("SEK");
        m[QStringLiteral("MovMonetaInd")] = QStringLiteral("SEK");
        m[QStringLiteral("MovImportoMon")] = 5000;
        m[QStringLiteral("MovImporto")] = 468.56;
        m[QStringLiteral("MovSpese")] = 0;
        m[QStringLiteral("MovIndiceMon")] = 22.7365;
        m[QStringLiteral("MovIndiceCmb")] = 10.670977;
        m[QStringLiteral("MovIndice")] = 2.1307;
        m[QStringLiteral("MovQuote")] = 219.911;
        m[QStringLiteral("MovTipo")] = QStringLiteral("Y");
        return m;
    }
    std::unique_ptr<EditorMovimento> apri(VarianteEditor v, QVariantMap m = {})
    {
        run(QStringLiteral("DELETE FROM Movimenti"));
        run(QStringLiteral("DELETE FROM MovCliente"));
        if (m.isEmpty())
            m = conDecimali(movimentoTipico());
        movimentoCon(QStringLiteral("Movimenti"), kCodice, m);
        movimentoCon(QStringLiteral("MovCliente"), kCodice, m);
        const QString mandatoMov = m.value(QStringLiteral("MovMandato")).toString();
        sessione().glMovimento = kCodice;
        sessione().glCliCodice = kCliente;
        sessione().gsMandato = mandatoMov;
        sessione().gsProdotto =
            db().scalar(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"), {mandatoMov}).toString();
        std::unique_ptr<EditorMovimento> w;
        if (v == VarianteEditor::GesMovim)
            w = std::make_unique<GesMovim>();
        else
            w = std::make_unique<AggMovCl>();
        if (!w->prepara())
            return nullptr;
        attiva(w.get());
        return w;
    }
    // The box named as the user sees it: a number for Txt(i), else its name.
    static QLineEdit* casella(EditorMovimento& w, const QString& nome)
    {
        bool numero = false;
        const int i = nome.toInt(&numero);
        return numero ? txt(w, i) : w.findChild<QLineEdit*>(nome);
    }
    // A click into the box, its text selected and typed over key by key
    // (the window's key filter sees each), then Tab.
    static void digita(QLineEdit* box, const QString& testo)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        prova::finche([&] { return box->hasFocus(); });
        box->selectAll();
        prova::tastiIn(box, testo);
        QTest::keyClick(box, Qt::Key_Tab);
        prova::calma();
    }
    // The save button a user presses: "&CONFERMA", or AggMovCl's real one.
    static void conferma(EditorMovimento& w)
    {
        QPushButton* b = w.variante() == VarianteEditor::GesMovim ? figlio<QPushButton>(w, "CmdI(0)")
                                                                   : figlio<QPushButton>(w, "CmdI(2)");
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        prova::calma();
    }
    // "&CONFERMA" from the keyboard: Alt+C to the box in hand, which is
    // left by nothing.
    static void altC(EditorMovimento& w)
    {
        ASSERT_EQ(w.variante(), VarianteEditor::GesMovim);
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QLineEdit*>(f), nullptr) << "no box in hand";
        prova::altC(f, figlio<QPushButton>(w, "CmdI(0)"));
        EXPECT_EQ(QApplication::focusWidget() == f || !w.isVisible(), true) << "Alt+C left the box";
    }
    // Every column of the stored movement as it stands.
    static QVariantMap riga()
    {
        QVariantMap r;
        auto q = db().query(QStringLiteral("SELECT * FROM Movimenti WHERE MovCodice = ?"), {kCodice});
        if (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                r[q.record().fieldName(i)] = q.value(i);
        }
        return r;
    }
    // The row after a confirm: the columns in `cambiate` hold what it gives
    // (texts as they are, figures to 1e-9), every other one what it held
    // before, figures to the last bit.
    static void rigaCambiata(const QVariantMap& dopo, const QVariantMap& prima, const QVariantMap& cambiate)
    {
        ASSERT_EQ(dopo.keys(), prima.keys());
        for (auto it = prima.begin(); it != prima.end(); ++it) {
            const std::string colonna = it.key().toStdString();
            const QVariant& scritto = dopo.value(it.key());
            if (cambiate.contains(it.key())) {
                const QVariant& atteso = cambiate.value(it.key());
                if (atteso.typeId() == QMetaType::QString)
                    EXPECT_EQ(scritto.toString(), atteso.toString()) << colonna;
                else
                    EXPECT_NEAR(scritto.toDouble(), atteso.toDouble(), 1e-9) << colonna;
            } else if (it.value().typeId() == QMetaType::Double || scritto.typeId() == QMetaType::Double) {
                EXPECT_EQ(std::bit_cast<quint64>(scritto.toDouble()), std::bit_cast<quint64>(it.value().toDouble()))
                    << colonna << " " << scritto.toDouble() << " was " << it.value().toDouble();
            } else {
                EXPECT_EQ(scritto, it.value()) << colonna;
            }
        }
    }
    static void stessaRiga(const QVariantMap& dopo, const QVariantMap& prima)
    {
        ASSERT_FALSE(prima.isEmpty());
        ASSERT_EQ(dopo.keys(), prima.keys());
        for (auto it = prima.begin(); it != prima.end(); ++it) {
            const QVariant& v = dopo.value(it.key());
            if (it.value().typeId() == QMetaType::Double || v.typeId() == QMetaType::Double) {
                EXPECT_EQ(v.toDouble(), it.value().toDouble()) << it.key().toStdString();
            } else {
                EXPECT_EQ(v, it.value()) << it.key().toStdString();
            }
        }
    }
    static std::map<QString, double> figure()
    {
        std::map<QString, double> f;
        for (const QString& c : colonne())
            f[c] = db().scalar(QStringLiteral("SELECT %1 FROM Movimenti WHERE MovCodice = ?").arg(c), {kCodice})
                       .toDouble();
        return f;
    }
};

// Confirmed with no box touched, or after a Tab through every box, every
// figure is stored again to its last digit; one box typed, only it and the
// units worked out from it change, the units from the other boxes' stored
// figures (from their rounded texts they would be 201,166 / 122,694 /
// 122,209).
TEST_F(CifreMovimento, AnUnchangedBoxKeepsItsStoredFigure)
{
    struct Caso {
        const char* casella;   // "" none, "Tab" through them all
        const char* testo;
        std::map<QString, double> cambiate;
    };
    const Caso casi[] = {
        {"", "", {}},
        {"Tab", "", {}},
        {"11", "2000", {{"MovImportoMon", 2000}, {"MovImporto", 2000}, {"MovQuote", 201.237}}},
        {"12", "20", {{"MovSpese", 20}, {"MovQuote", 122.737}}},
        {"ValQuote", "10", {{"MovIndiceMon", 10}, {"MovIndice", 10}, {"MovQuote", 122.21}}},
        {"NumQuote", "100", {{"MovQuote", 100}}},
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ") + c.casella);
            auto w = apri(v);
            ASSERT_NE(w, nullptr);
            std::map<QString, double> attese = figure();
            ASSERT_EQ(attese.at(QStringLiteral("MovQuote")), 123.456789);
            for (const auto& [colonna, valore] : c.cambiate)
                attese[colonna] = valore;
            msgbox_script::clear();
            if (QLatin1String(c.casella) == QLatin1String("Tab")) {
                QTest::mouseClick(txt(*w, 5), Qt::LeftButton);
                for (int i = 0; i < 25; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    prova::calma();
                }
                ASSERT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
            } else if (*c.casella) {
                digita(casella(*w, QString::fromLatin1(c.casella)), QString::fromLatin1(c.testo));
            }
            conferma(*w);
            EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
            const std::map<QString, double> scritte = figure();
            for (const QString& colonna : colonne()) {
                if (c.cambiate.count(colonna))
                    EXPECT_NEAR(scritte.at(colonna), attese.at(colonna), 1e-9) << colonna.toStdString();
                else
                    EXPECT_EQ(scritte.at(colonna), attese.at(colonna)) << colonna.toStdString();
            }
        }
    }
}

// A text no reading of numbers fits, typed key by key in a figure box, is
// refused with the box's message when the box is left (the text stays, the
// focus goes back) and again at "&CONFERMA"; nothing is stored.
TEST_F(CifreMovimento, AFigureNoReadingFitsIsRefusedAndNothingIsStored)
{
    struct Caso {
        const char* casella;
        const char* messaggio;
        const char* titolo;
    };
    const Caso casi[] = {
        {"11", "IMPORTO ERRATO O NON INDICATO", "VESTRA11 -ERRORE N. 11"},
        {"12", "SPESE ERRATE", "VESTRA11 -ERRORE N. 12"},
        {"13", "COMMISSIONI ERRATE", "VESTRA11 -ERRORE N. 13"},
        {"15", "CAMBIO ERRATO", "VESTRA11 -ERRORE N. 15"},
        {"ValQuote", "INDICE ERRATO", "VESTRA11 -ERRORE N. 18"},
        {"NumQuote", "NUMERO QUOTE ERRATO", "VESTRA11 -ERRORE N. 19"},
        {"16", "PERCENTUALE ERRATA", "VESTRA11 -ERRORE N. 16"},
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ") + c.casella);
            auto w = apri(v);
            ASSERT_NE(w, nullptr);
            const std::map<QString, double> prima = figure();
            QLineEdit* box = casella(*w, QString::fromLatin1(c.casella));
            msgbox_script::clear();
            digita(box, QStringLiteral("1,2,3"));
            ASSERT_EQ(msgbox_script::shown().size(), 1u) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_EQ(msgbox_script::shown()[0].text, QString::fromLatin1(c.messaggio));
            EXPECT_EQ(msgbox_script::shown()[0].title, QString::fromLatin1(c.titolo));
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->text(), QStringLiteral("1,2,3"));

            msgbox_script::clear();
            conferma(*w);
            ASSERT_FALSE(msgbox_script::shown().empty());
            EXPECT_EQ(msgbox_script::shown().back().text, QString::fromLatin1(c.messaggio));
            EXPECT_TRUE(box->hasFocus());
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(figure(), prima);
        }
    }
}

// Figures typed key by key, under the C and the Italian locale, in both
// editors. In the unit value, the rate and the units a point before three
// digits asks for the comma; an amount's thousands point must group well;
// one sign for both separators, a rate of 0 and a negative unit value or
// units are refused. Refused: the message when the box is left, the focus
// back, again at the confirm, nothing stored. Taken: the figure stored as
// typed.
TEST_F(CifreMovimento, TypedFiguresAreReadByTheirBoxsKind)
{
    const char* const virgola = kMsgUsareVirgola;
    struct Caso {
        const char* casella;
        const char* testo;
        const char* messaggio;   // "" taken
        const char* colonna;
        double valore;
    };
    const Caso casi[] = {
        {"11", "0100.000", "IMPORTO ERRATO O NON INDICATO", "", 0},
        {"11", "1.000.50", "IMPORTO ERRATO O NON INDICATO", "", 0},
        {"12", "1,000,5", "SPESE ERRATE", "", 0},
        {"ValQuote", "12.345", virgola, "", 0},
        {"ValQuote", "-10", "INDICE ERRATO", "", 0},
        {"15", "1.085", virgola, "", 0},
        {"15", "0", "CAMBIO ERRATO", "", 0},
        {"15", "-1,5", "CAMBIO ERRATO", "", 0},
        {"NumQuote", "123.456", virgola, "", 0},
        {"NumQuote", "-5", "NUMERO QUOTE ERRATO", "", 0},
        {"11", "100.000", "", "MovImportoMon", 100000},
        {"11", "1234.5", "", "MovImportoMon", 1234.5},
        {"12", "1.000,5", "", "MovSpese", 1000.5},
        {"ValQuote", "12,345", "", "MovIndiceMon", 12.345},
        {"ValQuote", "12.5", "", "MovIndiceMon", 12.5},
        {"15", "1,085", "", "MovIndiceCmb", 1.085},
        {"NumQuote", "123,456", "", "MovQuote", 123.456},
    };
    const QLocale locale;
    for (const QLocale& l : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
        QLocale::setDefault(l);
        for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
            for (const Caso& c : casi) {
                SCOPED_TRACE(l.name().toStdString() + (v == VarianteEditor::GesMovim ? " GesMovim " : " AggMovCl ")
                             + c.casella + " " + c.testo);
                auto w = apri(v);
                ASSERT_NE(w, nullptr);
                const std::map<QString, double> prima = figure();
                QLineEdit* box = casella(*w, QString::fromLatin1(c.casella));
                msgbox_script::clear();
                digita(box, QString::fromLatin1(c.testo));
                const QString mostrati = msgbox_script::shownTexts().join('|');
                if (*c.messaggio) {
                    EXPECT_EQ(mostrati, QString::fromLatin1(c.messaggio));
                    EXPECT_TRUE(box->hasFocus());
                    EXPECT_EQ(box->text(), QString::fromLatin1(c.testo));
                    msgbox_script::clear();
                    conferma(*w);
                    ASSERT_FALSE(msgbox_script::shown().empty());
                    EXPECT_EQ(msgbox_script::shown().back().text, QString::fromLatin1(c.messaggio));
                    EXPECT_TRUE(w->isVisible());
                    EXPECT_EQ(figure(), prima);
                } else {
                    EXPECT_TRUE(mostrati.isEmpty()) << mostrati.toStdString();
                    conferma(*w);
                    EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
                    EXPECT_NEAR(figure().at(QString::fromLatin1(c.colonna)), c.valore, 1e-9);
                }
            }
        }
    }
    QLocale::setDefault(locale);
}

// Digits typed past a full figure box go nowhere: 23 digits in the amount
// (13 places) or in the fees (11) fill that box and stop there; the focus
// stays, the boxes after it keep what they held.
TEST_F(CifreMovimento, AFullFigureBoxTakesNoMoreKeys)
{
    const QString cifre = QStringLiteral("12345678901234567890123");
    const QStringList dopo{"12", "13", "14", "15", "ValQuote", "NumQuote", "16", "17"};
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const char* nome : {"11", "12"}) {
            SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ") + nome);
            auto w = apri(v);
            ASSERT_NE(w, nullptr);
            QLineEdit* box = casella(*w, QString::fromLatin1(nome));
            std::map<QString, QString> testi;
            for (const QString& d : dopo)
                testi[d] = casella(*w, d)->text();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            prova::finche([&] { return box->hasFocus(); });
            prova::tasti(cifre);
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), cifre.left(box->maxLength()));
            for (const QString& d : dopo) {
                if (casella(*w, d) != box) {
                    EXPECT_EQ(casella(*w, d)->text(), testi[d]) << d.toStdString();
                }
            }
        }
    }
}

// Every row of the tables a movement save writes, column by column.
QMap<QString, QList<QVariantMap>> tabelleScritte()
{
    QMap<QString, QList<QVariantMap>> t;
    for (const char* tabella : {"Movimenti", "MovCliente", "Mandati", "Cointestatari", "Clienti", "Cedole"}) {
        auto q = db().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(tabella)));
        QList<QVariantMap>& righe = t[QString::fromLatin1(tabella)];
        while (q.next()) {
            QVariantMap r;
            for (int i = 0; i < q.record().count(); ++i)
                r[q.record().fieldName(i)] = q.value(i);
            righe << r;
        }
    }
    return t;
}

// Null stays Null, a number keeps its every bit, a text every character.
void stesseTabelle(const QMap<QString, QList<QVariantMap>>& dopo, const QMap<QString, QList<QVariantMap>>& prima)
{
    ASSERT_EQ(dopo.keys(), prima.keys());
    for (auto t = prima.begin(); t != prima.end(); ++t) {
        const QList<QVariantMap>& righe = dopo.value(t.key());
        ASSERT_EQ(righe.size(), t.value().size()) << t.key().toStdString();
        for (int r = 0; r < righe.size(); ++r) {
            const QVariantMap& a = t.value().at(r);
            const QVariantMap& b = righe.at(r);
            ASSERT_EQ(b.keys(), a.keys());
            for (auto c = a.begin(); c != a.end(); ++c) {
                const QVariant& v = b.value(c.key());
                const std::string dove = t.key().toStdString() + "." + c.key().toStdString();
                EXPECT_EQ(v.isNull(), c.value().isNull()) << dove;
                if (c.value().typeId() == QMetaType::Double || v.typeId() == QMetaType::Double)
                    EXPECT_EQ(std::bit_cast<quint64>(v.toDouble()), std::bit_cast<quint64>(c.value().toDouble()))
                        << dove << " " << v.toDouble() << " was " << c.value().toDouble();
                else
                    EXPECT_EQ(v.toString(), c.value().toString()) << dove;
            }
        }
    }
}

// Stored movements confirmed as they stand, in both editors, by a click on
// the confirm button and in GesMovim by Alt+C from the box in hand: every
// column of every row the save may write stays to its last bit. Figures
// with more decimals than the boxes show, 0, Null, negative, 1e-9, long
// texts; a dollar movement saved at an earlier rate of its day (the euro
// amount worked out again from today's list would be another); a crown
// movement whose euro unit value older books hold rounded; the mandate's
// modality Null and a coupon schedule not built yet; the holder's category.
TEST_F(CifreMovimento, AnUnchangedConfirmKeepsEveryColumnOfEveryRow)
{
    const QString lungo = QStringLiteral("NOTA ").repeated(60);
    QVariantMap strani = conDecimali(movimentoTipico());
    strani[QStringLiteral("MovMonetaImp")] = QVariant();
    strani[QStringLiteral("MovIndiceCmb")] = QVariant();
    strani[QStringLiteral("MovIndiceMon")] = QVariant();   // MovIndice shown
    strani[QStringLiteral("MovTipo")] = QVariant();
    strani[QStringLiteral("MovSpese")] = -10.125;
    strani[QStringLiteral("MovCommissioni")] = 1e-9;
    strani[QStringLiteral("MovPerc2")] = 0;
    strani[QStringLiteral("MovRapporto")] = lungo;
    strani[QStringLiteral("MovProdotto")] = lungo;
    strani[QStringLiteral("MovSaldo")] = -0.5;
    const std::pair<const char*, QVariantMap> righe[] = {
        {"EUR", conDecimali(movimentoTipico())},
        {"EUR awkward", strani},
        {"USD earlier rate", inDollari()},
        {"SEK rounded", inCorone()},
    };
    run(QStringLiteral("UPDATE Clienti SET CliCategoria = 'PRIV'"));
    run(QStringLiteral("UPDATE Mandati SET ManPiano = NULL WHERE ManMandato = ?"), {kMandatoCorone});
    run(QStringLiteral("UPDATE Mandati SET ManPeriodo = 6, ManTipoPeriodo = 2, ManCedola = 2.5, ManScadenza = ?,"
                       " ManAcquistoDat = NULL WHERE ManMandato = ?"),
        {d(3, 5, 2026), kMandato});
    enum class Via { Clic, AltC };
    for (const auto& [nome, m] : righe) {
        for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
            for (const Via via : {Via::Clic, Via::AltC}) {
                if (via == Via::AltC && v == VarianteEditor::AggMovCl)
                    continue;   // its confirm buttons have no Alt key
                SCOPED_TRACE(std::string(nome) + (v == VarianteEditor::GesMovim ? " GesMovim " : " AggMovCl ")
                             + (via == Via::Clic ? "click" : "Alt+C"));
                auto w = apri(v, m);
                ASSERT_NE(w, nullptr);
                const auto prima = tabelleScritte();
                msgbox_script::clear();
                if (v == VarianteEditor::AggMovCl)
                    msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
                msgbox_script::pushAnswer(vbNo);        // not Extra, when asked
                if (via == Via::Clic)
                    conferma(*w);
                else
                    altC(*w);
                EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
                for (const ShownMessage& s : msgbox_script::shown())
                    EXPECT_FALSE(s.title.contains(QStringLiteral("ERRORE"))) << s.text.toStdString();
                stesseTabelle(tabelleScritte(), prima);
            }
        }
    }
}

// Alt+C with a new amount typed and the box still in hand: the box is left
// as a click on the button leaves it first, so the units are worked out
// from the new amount (2000 - 10,125 - 2,3456 over 9,87654321), not the
// loaded ones; the first Alt+C shows them, the second stores them.
TEST_F(CifreMovimento, AltCFromATypedAmountStoresTheUnitsOfTheNewAmount)
{
    auto w = apri(VarianteEditor::GesMovim);
    ASSERT_NE(w, nullptr);
    const QVariantMap prima = riga();
    QLineEdit* box = txt(*w, 11);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    prova::finche([&] { return box->hasFocus(); });
    box->selectAll();
    prova::tastiIn(box, QStringLiteral("2000"));
    ASSERT_TRUE(box->hasFocus());
    msgbox_script::clear();
    altC(*w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("NumQuote"))->text(), QStringLiteral("201,237"));
    stessaRiga(riga(), prima);
    EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }, prova::limite()));
    altC(*w);
    EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
    const std::map<QString, double> f = figure();
    EXPECT_EQ(f.at(QStringLiteral("MovImportoMon")), 2000);
    EXPECT_NEAR(f.at(QStringLiteral("MovQuote")), 201.237, 1e-9);
}

// A box made wrong and the confirm given straight from it: by Alt+C, which
// leaves no box, or by a click. The box's own message, once; the focus
// back in it; nothing stored.
TEST_F(CifreMovimento, AConfirmFromAWrongBoxIsRefusedAndStoresNothing)
{
    struct Caso {
        const char* casella;
        const char* testo;   // "" empties the box
        const char* messaggio;
    };
    const Caso casi[] = {
        {"11", "", "IMPORTO ERRATO O NON INDICATO"},
        {"5", "999", "CAUSALE NON CODIFICATA"},
        {"10", "XY", "MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO"},
    };
    enum class Via { Clic, AltC };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const Via via : {Via::Clic, Via::AltC}) {
            if (via == Via::AltC && v == VarianteEditor::AggMovCl)
                continue;
            for (const Caso& c : casi) {
                SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ")
                             + (via == Via::Clic ? "click " : "Alt+C ") + c.casella);
                auto w = apri(v);
                ASSERT_NE(w, nullptr);
                const QVariantMap prima = riga();
                QLineEdit* box = casella(*w, QString::fromLatin1(c.casella));
                ASSERT_TRUE(box->isEnabled());
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                prova::finche([&] { return box->hasFocus(); });
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Backspace);
                prova::tastiIn(box, QString::fromLatin1(c.testo));
                ASSERT_TRUE(box->hasFocus());
                msgbox_script::clear();
                if (via == Via::Clic)
                    conferma(*w);
                else
                    altC(*w);
                prova::finche([&] { return !msgbox_script::shown().empty() && box->hasFocus(); });
                const QStringList testi = msgbox_script::shownTexts();
                EXPECT_EQ(testi.count(QString::fromLatin1(c.messaggio)), 1) << testi.join('|').toStdString();
                EXPECT_TRUE(w->isVisible());
                EXPECT_TRUE(box->hasFocus());
                stessaRiga(riga(), prima);
            }
        }
    }
}

// A box made blank or wrong in a stored movement, left and confirmed every
// way a user can: left by Tab or by a click into another box, then
// confirmed by a click, by Space on the button (reached by Tab) or by
// Alt+C; or confirmed straight from the box, by a click or Alt+C. A blank
// box is filled with what the window proposes (the day's rate or unit
// value, the product's currency, the units worked out), shown in the box
// before anything is stored: a confirm given from the box stops there, the
// next one stores it. With nothing to propose, or a wrong figure, the box
// is refused and nothing is stored. Ctrl+R gives the box in hand back what
// it held, whatever box it is.
TEST_F(CifreMovimento, ABlankOrWrongBoxIsFilledAndShownOrRefused)
{
    indice(QStringLiteral("0012"), d(3, 5, 2024), 11.0);
    // The units the stored amount, fees and unit value give.
    const double quote = std::round((1234.5678 - 10.125 - 2.3456) / 9.87654321 * 1000) / 1000;
    const QString ctrlR = QStringLiteral("^R");
    struct Caso {
        const char* nome;
        bool dollari;
        const char* casella;
        QString testo;            // "" empties the box, "^R" types 5 and Ctrl+R
        const char* messaggio;    // refused: the message
        const char* colonna;      // taken: the column the box fills ("" the row as it was)
        QVariant valore;          // and what box and column then hold
    };
    const Caso casi[] = {
        {"blank rate", true, "15", "", "", "MovIndiceCmb", kCambioDelGiorno},
        {"blank unit value", false, "ValQuote", "", "", "MovIndiceMon", 11.0},
        {"blank unit value, none stored", true, "ValQuote", "", "INDICE ERRATO", "", {}},
        {"blank units", false, "NumQuote", "", "", "MovQuote", quote},
        {"blank amount currency", true, "10", "", "", "MovMonetaImp", QStringLiteral("USD")},
        {"blank unit-value currency", true, "14", "", "", "MovMonetaInd", QStringLiteral("USD")},
        {"unit value 0", false, "ValQuote", "0", "INDICE ERRATO", "", {}},
        {"12.345 %", false, "16", "12.345", kMsgUsareVirgola, "", {}},
        {"150 %", false, "17", "150", "PERCENTUALE ERRATA", "", {}},
        {"no digit", false, "13", "-", "COMMISSIONI ERRATE", "", {}},
        {"Ctrl+R amount", true, "11", ctrlR, "", "", {}},
        {"Ctrl+R rate", true, "15", ctrlR, "", "", {}},
        {"Ctrl+R unit value", true, "ValQuote", ctrlR, "", "", {}},
        {"Ctrl+R units", false, "NumQuote", ctrlR, "", "", {}},
        {"Ctrl+R percentage", false, "16", ctrlR, "", "", {}},
    };
    enum class Lascia { Tab, Clic, Conferma };
    enum class Conferma { Clic, Spazio, AltC };
    const std::pair<Lascia, Conferma> vie[] = {
        {Lascia::Tab, Conferma::Clic},      {Lascia::Tab, Conferma::Spazio},   {Lascia::Tab, Conferma::AltC},
        {Lascia::Clic, Conferma::Clic},     {Lascia::Clic, Conferma::Spazio},  {Lascia::Clic, Conferma::AltC},
        {Lascia::Conferma, Conferma::Clic}, {Lascia::Conferma, Conferma::AltC},
    };
    const char* const nomiLascia[] = {"Tab", "click elsewhere", "from the box"};
    const char* const nomiConferma[] = {"click", "Space", "Alt+C"};
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        const bool ges = v == VarianteEditor::GesMovim;
        for (const Caso& c : casi) {
            for (const auto& [lascia, via] : vie) {
                if (via == Conferma::AltC && !ges)
                    continue;   // AggMovCl's confirm buttons have no Alt key
                SCOPED_TRACE(std::string(ges ? "GesMovim " : "AggMovCl ") + c.nome + ", left by "
                             + nomiLascia[int(lascia)] + ", confirmed by " + nomiConferma[int(via)]);
                auto w = apri(v, c.dollari ? inDollari() : QVariantMap{});
                ASSERT_NE(w, nullptr);
                const QVariantMap prima = riga();
                QPushButton* bottone = figlio<QPushButton>(*w, ges ? "CmdI(0)" : "CmdI(2)");
                QLineEdit* box = casella(*w, QString::fromLatin1(c.casella));
                ASSERT_TRUE(box->isEnabled());
                const QString testoPrima = box->text();
                // The amount entered first: Ctrl+R once gave the box in hand
                // the text of the last numbered box entered.
                QLineEdit* primo = box == txt(*w, 11) ? txt(*w, 15) : txt(*w, 11);
                const QString testoPrimo = primo->text();
                QTest::mouseClick(primo, Qt::LeftButton, {}, QPoint(4, primo->height() / 2));
                prova::finche([&] { return primo->hasFocus(); });
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                prova::finche([&] { return box->hasFocus(); });
                msgbox_script::clear();
                if (c.testo == ctrlR) {
                    box->selectAll();
                    prova::tastiIn(box, QStringLiteral("5"));
                    ASSERT_EQ(box->text(), QStringLiteral("5"));
                    QTest::keyClick(box, Qt::Key_R, Qt::ControlModifier);
                    EXPECT_EQ(box->text(), testoPrima);
                    EXPECT_EQ(primo->text(), testoPrimo);
                } else {
                    box->selectAll();
                    QTest::keyClick(box, Qt::Key_Backspace);
                    prova::tastiIn(box, c.testo);
                }
                ASSERT_TRUE(box->hasFocus());
                const bool propone = !*c.messaggio && *c.colonna;
                auto mostra = [&] {
                    if (c.valore.typeId() == QMetaType::Double) {
                        EXPECT_NEAR(ValoreDaTesto(box->text()), c.valore.toDouble(), 5e-7) << box->text().toStdString();
                    } else {
                        EXPECT_EQ(box->text(), c.valore.toString());
                    }
                };
                auto confermaCon = [&](Conferma come) {
                    if (come == Conferma::Clic) {
                        conferma(*w);
                    } else if (come == Conferma::AltC) {
                        prova::altC(QApplication::focusWidget(), bottone);
                    } else {
                        // Tab on to the button, as far as the boxes let the focus go.
                        for (int i = 0; i < 60 && QApplication::focusWidget() != bottone; ++i) {
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                            prova::calma();
                        }
                        if (QApplication::focusWidget() == bottone)
                            QTest::keyClick(bottone, Qt::Key_Space);
                        else
                            EXPECT_TRUE(*c.messaggio) << "Tab does not reach the button";
                    }
                    prova::calma();
                };
                if (lascia != Lascia::Conferma) {
                    if (lascia == Lascia::Tab)
                        QTest::keyClick(box, Qt::Key_Tab);
                    else
                        QTest::mouseClick(txt(*w, 5), Qt::LeftButton, {}, QPoint(4, txt(*w, 5)->height() / 2));
                    prova::calma();
                    if (propone)
                        mostra();   // shown before any confirm
                    confermaCon(via);
                } else {
                    confermaCon(via);
                    if (propone) {
                        // The confirm held back: nothing stored, the figure
                        // shown; the next confirm stores it.
                        EXPECT_TRUE(w->isVisible());
                        stessaRiga(riga(), prima);
                        mostra();
                        EXPECT_TRUE(box->hasFocus());
                        conferma(*w);
                    }
                }
                const QStringList testi = msgbox_script::shownTexts();
                if (*c.messaggio) {
                    EXPECT_TRUE(testi.contains(QString::fromLatin1(c.messaggio))) << testi.join('|').toStdString();
                    EXPECT_TRUE(w->isVisible());
                    stessaRiga(riga(), prima);
                    continue;
                }
                EXPECT_EQ(w->result(), QDialog::Accepted) << testi.join('|').toStdString();
                for (const ShownMessage& m : msgbox_script::shown())
                    EXPECT_FALSE(m.title.contains(QStringLiteral("ERRORE"))) << m.text.toStdString();
                if (!*c.colonna) {
                    stessaRiga(riga(), prima);
                } else if (c.valore.typeId() == QMetaType::Double) {
                    EXPECT_NEAR(riga().value(QString::fromLatin1(c.colonna)).toDouble(), c.valore.toDouble(), 1e-9);
                } else {
                    EXPECT_EQ(riga().value(QString::fromLatin1(c.colonna)).toString(), c.valore.toString());
                }
            }
        }
    }
}

// Every box a user can reach, by Tab or by a click, takes the key typed in
// it: the key lands there, the focus stays. In "MOVIMENTI SIMULATI -
// INSERIMENTO" the modality too: the mandate's, typed and confirmed with the
// real movement, it is the mandate's modality from then on.
TEST_F(CifreMovimento, EveryBoxReachedByTabOrByAClickTakesTheKeys)
{
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        const bool ges = v == VarianteEditor::GesMovim;
        // In their Tab order.
        QStringList caselle;
        for (int i = 1; i <= 15; ++i)
            caselle << QString::number(i);
        caselle << QStringLiteral("ValQuote") << QStringLiteral("NumQuote") << QStringLiteral("16")
                << QStringLiteral("17");
        for (const bool perTab : {false, true}) {
            for (int k = 0; k < caselle.size(); ++k) {
                auto w = apri(v);
                ASSERT_NE(w, nullptr);
                QLineEdit* box = casella(*w, caselle[k]);
                if (!box->isEnabled())
                    continue;   // the loaded movement's code, mandate, client, product
                SCOPED_TRACE(std::string(ges ? "GesMovim " : "AggMovCl ") + caselle[k].toStdString()
                             + (perTab ? " by Tab" : " by a click"));
                msgbox_script::clear();
                if (perTab) {
                    // From the box before it that can take the focus.
                    QLineEdit* prima = nullptr;
                    for (int j = k - 1; j >= 0 && !prima; --j)
                        if (casella(*w, caselle[j])->isEnabled())
                            prima = casella(*w, caselle[j]);
                    if (!prima)
                        prima = casella(*w, caselle.last());
                    QTest::mouseClick(prima, Qt::LeftButton, {}, QPoint(4, prima->height() / 2));
                    prova::finche([&] { return prima->hasFocus(); });
                    for (int i = 0; i < 12 && QApplication::focusWidget() != box; ++i) {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                        prova::calma();
                    }
                    ASSERT_EQ(QApplication::focusWidget(), box) << msgbox_script::shownTexts().join('|').toStdString();
                } else {
                    // From another box: a click into the box in hand places
                    // the cursor instead of selecting.
                    QLineEdit* altra = box == txt(*w, 11) ? txt(*w, 12) : txt(*w, 11);
                    QTest::mouseClick(altra, Qt::LeftButton, {}, QPoint(4, altra->height() / 2));
                    prova::finche([&] { return altra->hasFocus(); });
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                    prova::finche([&] { return box->hasFocus(); });
                    ASSERT_EQ(QApplication::focusWidget(), box);
                }
                prova::tasti(QStringLiteral("7"));
                EXPECT_EQ(box->text(), QStringLiteral("7"));
                EXPECT_EQ(QApplication::focusWidget(), box);
            }
        }
    }

    // A new simulated movement: the modality typed after a click.
    run(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('02', 'ASSEGNO')"));
    run(QStringLiteral("DELETE FROM Movimenti"));
    sessione().glMovimento = 0;
    sessione().glCliCodice = kCliente;
    sessione().gsMandato = kMandato;
    sessione().gsProdotto = QStringLiteral("0012");
    AggMovCl w;
    ASSERT_TRUE(w.prepara());
    attiva(&w);
    ASSERT_TRUE(w.windowTitle().endsWith(QStringLiteral("INSERIMENTO")));
    EXPECT_EQ(txt(w, 6)->text(), QStringLiteral("01"));   // the mandate's
    msgbox_script::clear();
    QTest::mouseClick(txt(w, 5), Qt::LeftButton);
    prova::finche([&] { return txt(w, 5)->hasFocus(); });
    prova::tasti(QStringLiteral("002\t"));
    EXPECT_EQ(QApplication::focusWidget(), txt(w, 6));
    QTest::mouseClick(txt(w, 5), Qt::LeftButton);
    prova::finche([&] { return txt(w, 5)->hasFocus(); });
    QTest::mouseClick(txt(w, 6), Qt::LeftButton);
    prova::finche([&] { return txt(w, 6)->hasFocus(); });
    prova::tasti(QStringLiteral("02"));
    EXPECT_EQ(txt(w, 6)->text(), QStringLiteral("02"));
    EXPECT_TRUE(txt(w, 7)->text().isEmpty());
    QTest::mouseClick(txt(w, 7), Qt::LeftButton);
    prova::finche([&] { return txt(w, 7)->hasFocus(); });
    prova::tasti(QStringLiteral("03052024"));
    EXPECT_EQ(figlio<QLineEdit>(w, "ModDes")->text(), QStringLiteral("ASSEGNO"));
    QTest::mouseClick(txt(w, 11), Qt::LeftButton);
    prova::finche([&] { return txt(w, 11)->hasFocus(); });
    prova::tasti(QStringLiteral("100"));
    auto* valQuote = figlio<QLineEdit>(w, "ValQuote");
    QTest::mouseClick(valQuote, Qt::LeftButton);
    prova::finche([&] { return valQuote->hasFocus(); });
    prova::tasti(QStringLiteral("10\t"));
    QTest::mouseClick(figlio<QPushButton>(w, "CmdI(2)"), Qt::LeftButton);
    prova::finche([&w] { return w.result() == QDialog::Accepted; });
    EXPECT_EQ(w.result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ManPiano FROM Mandati WHERE ManMandato = ?"), {kMandato}).toString(),
              QStringLiteral("02"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MovQuote FROM Movimenti")).toDouble(), 10.0);
}

// The questions a confirm may bring on an unchanged movement, answered with
// Enter on the real message box: the Extra question of a movement not
// marked Extra keeps it unmarked; a date over six months back, met by the
// confirm that leaves the year, is not confirmed and nothing is stored.
TEST_F(CifreMovimento, EnterOnTheConfirmsQuestionsKeepsTheMovement)
{
    msgbox_script::enable(false);
    QStringList domande;
    QTimer invio;
    QObject::connect(&invio, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            domande << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    invio.start(20);
    struct Caso {
        const char* nome;
        const char* tipo;
        QDate data;
        const char* domanda;
        bool salvato;
    };
    const Caso casi[] = {
        {"not Extra", " ", QDate(2024, 5, 3), "MOVIMENTO DA NON CANCELLARE\nIN CASO DI INTEGRAZIONE DATI?", true},
        {"old date", "M", QDate(2023, 11, 3), "DATA DI OLTRE 6 MESI: CONFERMI?", false},
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ") + c.nome);
            QVariantMap m = conDecimali(movimentoTipico());
            m[QStringLiteral("MovTipo")] = QString::fromLatin1(c.tipo);
            m[QStringLiteral("MovData")] = int(dayNumber(c.data));
            auto w = apri(v, m);
            ASSERT_NE(w, nullptr);
            const QVariantMap prima = riga();
            QLineEdit* anno = txt(*w, 9);
            QTest::mouseClick(anno, Qt::LeftButton, {}, QPoint(4, anno->height() / 2));
            prova::finche([&] { return anno->hasFocus(); });
            domande.clear();
            // AggMovCl asks "CONFERMI IL MOVIMENTO REALE" first: Enter there
            // is Yes.
            conferma(*w);
            prova::finche([&] {
                return domande.contains(QString::fromLatin1(c.domanda))
                    && (c.salvato ? w->result() == QDialog::Accepted : w->focusWidget() == txt(*w, 7));
            });
            EXPECT_TRUE(domande.contains(QString::fromLatin1(c.domanda))) << domande.join('|').toStdString();
            if (c.salvato) {
                EXPECT_EQ(w->result(), QDialog::Accepted);
                EXPECT_EQ(riga().value(QStringLiteral("MovTipo")).toString(), QString::fromLatin1(c.tipo));
            } else {
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(w->focusWidget(), txt(*w, 7)) << "back to the day";
            }
            stessaRiga(riga(), prima);
            if (w->isVisible())
                w->reject();
        }
    }
    invio.stop();
    msgbox_script::enable();
}

// The code boxes of a cleared editor hold nothing: a click into one and a
// code typed give that code, and no key runs on into the next box.
TEST_F(EditorMovimentoUi, ACodeTypedAfterAClickFillsItsEmptyBox)
{
    run(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('USD')"));
    cambio(QStringLiteral("USD"), d(1, 1, 2024), 1.1);
    movimentoCon(QStringLiteral("Movimenti"), 1234567, movimentoTipico());
    struct Caso {
        VarianteEditor variante;
        int campo;
        const char* testo;
        const char* dopo;   // the box's text afterwards
    };
    const VarianteEditor G = VarianteEditor::GesMovim;
    const Caso casi[] = {
        {G, 6, "01", "01"}, {G, 10, "USD", "USD"}, {G, 14, "USD", "USD"},
        {G, 1, "1234567", "1234567"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.variante == G ? "GesMovim " : "AggMovCl ") + std::to_string(c.campo));
        sessione().glMovimento = 0;
        sessione().glCliCodice = kCliente;
        sessione().gsMandato = kMandato;
        sessione().gsProdotto = QStringLiteral("0012");
        std::unique_ptr<EditorMovimento> w;
        if (c.variante == G)
            w = std::make_unique<GesMovim>();
        else
            w = std::make_unique<AggMovCl>();
        ASSERT_TRUE(w->prepara());
        attiva(w.get());
        QLineEdit* box = txt(*w, c.campo);
        if (c.variante == G && c.campo != 1) {
            EXPECT_EQ(box->text(), QString()) << "the box starts with something in it";
        }
        ASSERT_TRUE(box->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        prova::finche([&] { return box->hasFocus(); });
        msgbox_script::clear();
        prova::tasti(QString::fromLatin1(c.testo));
        prova::calma();
        EXPECT_EQ(box->text(), QString::fromLatin1(c.dopo));
        if (c.campo != 1) {
            EXPECT_TRUE(txt(*w, 7)->text().isEmpty()) << "a key ran on into the day";
        }
        EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
        if (c.campo == 1) {
            EXPECT_EQ(w->modo(), 2) << "the movement is loaded";
        }
    }
}

// A mandate code typed after a look-up that found nothing, with the client
// and product of a mandate typed before: leaving the box checks it (the
// look-up leaves that check in place), and the confirm checks the mandate
// again, says why as leaving the box does, and stores nothing: no movement,
// no mandate. A code no mandate has, and the mandate of another client
// (none of the client in hand), are refused at the mandate.
TEST_F(EditorMovimentoUi, TheConfirmRefusesAMandateThatDoesNotExistOrIsAnotherClients)
{
    mandato(QStringLiteral("777"), QStringLiteral("0012"), {{kCliente, 0}});
    mandato(QStringLiteral("771"), QStringLiteral("0012"), {{40, 0}});
    struct Caso {
        const char* mandato;
        const char* messaggio;
        int errore;
        int fuoco;   // the box the refusal puts the focus in
    };
    const Caso casi[] = {
        {"424242", "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'", 2, 2},
        {"771", "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'", 2, 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.mandato);
        sessione().glMovimento = 0;
        sessione().glCliCodice = 0;
        sessione().gsMandato.clear();
        GesMovim w;
        ASSERT_TRUE(w.prepara());
        attiva(&w);
        auto tasti = [](const QString& testo) {
            QTest::keyClicks(QApplication::focusWidget(), testo);
            QApplication::processEvents();
        };
        auto tasto = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
            QApplication::processEvents();
        };
        auto clic = [](QWidget* dove) {
            QTest::mouseClick(dove, Qt::LeftButton, {}, QPoint(4, dove->height() / 2));
            QApplication::processEvents();
        };
        tasti(QStringLiteral("0"));
        tasto(Qt::Key_Return);
        tasti(QStringLiteral("777"));
        tasto(Qt::Key_Return);
        ASSERT_EQ(txt(w, 3)->text(), QStringLiteral("ROSSI MARIO"));
        clic(txt(w, 2));
        ASSERT_EQ(QApplication::focusWidget(), txt(w, 2));
        tasto(Qt::Key_A, Qt::ControlModifier);
        tasti(QStringLiteral("99"));
        msgbox_script::clear();
        tasto(Qt::Key_F4);
        for (const QListWidget* l : w.findChildren<QListWidget*>())
            EXPECT_EQ(l->count(), 0) << "no mandate begins with 99";
        tasto(Qt::Key_A, Qt::ControlModifier);
        tasti(QString::fromLatin1(c.mandato));
        tasto(Qt::Key_Tab);
        EXPECT_EQ(msgbox_script::shownTexts().value(0), QString::fromLatin1(c.messaggio)) << "left unchecked";
        ASSERT_EQ(txt(w, 3)->text(), QStringLiteral("ROSSI MARIO")) << "the client of the mandate typed before";
        clic(txt(w, 5));
        tasti(QStringLiteral("002"));
        clic(txt(w, 7));
        tasti(QStringLiteral("03"));
        tasti(QStringLiteral("05"));
        tasti(QStringLiteral("2024"));
        clic(txt(w, 11));
        tasto(Qt::Key_A, Qt::ControlModifier);
        tasti(QStringLiteral("250"));
        msgbox_script::clear();
        msgbox_script::pushAnswer(vbNo);   // not Extra, if asked
        clic(figlio<QPushButton>(w, "CmdI(0)"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !msgbox_script::shown().empty(); }, prova::limite()));
        const QStringList testi = msgbox_script::shownTexts();
        EXPECT_EQ(testi.value(0), QString::fromLatin1(c.messaggio)) << testi.join('|').toStdString();
        EXPECT_EQ(msgbox_script::shown()[0].title, QStringLiteral("VESTRA11 -ERRORE N. %1").arg(c.errore));
        EXPECT_FALSE(testi.join('|').contains(QStringLiteral("INSERITO"))) << testi.join('|').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = ?"),
                        {QString::fromLatin1(c.mandato)}),
                  QLatin1String(c.mandato) == QLatin1String("771") ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = '771'")), 1)
            << "the holders stay as they were";
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == static_cast<QWidget*>(txt(w, c.fuoco)); }, prova::limite()));
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(txt(w, c.fuoco)));
    }
}

// A prefix of two mandates typed and left with Tab at a user's speed (each
// key to the widget with the focus, the event loop running between keys):
// the list shows the two without taking the keys typed on, which stay in the
// box reached; the user moves into the list with the Down arrow or a click,
// and the line taken there (Enter, a double click) gives its mandate and
// client. Tab out of the list takes nothing and goes back to that box.
TEST_F(EditorMovimentoUi, ThePickListTakesOnlyTheKeysOfAUserInIt)
{
    mandato(QStringLiteral("770"), QStringLiteral("0012"), {{kCliente, 0}});
    mandato(QStringLiteral("771"), QStringLiteral("0012"), {{40, 0}});
    movimentoCon(QStringLiteral("Movimenti"), 1, movimentoTipico());
    // Keys at a user's speed, each to the widget with the focus; a
    // character typed into a box that is not full leaves the focus there.
    const auto digita = [](const QString& testo) { prova::tasti(testo); };
    enum class Via { Tastiera, Mouse, Tab };
    for (const Via via : {Via::Tastiera, Via::Mouse, Via::Tab}) {
        SCOPED_TRACE(via == Via::Tastiera ? "Down and Enter" : via == Via::Mouse ? "a double click" : "Tab");
        sessione().glMovimento = 0;
        sessione().glCliCodice = 0;
        sessione().gsMandato.clear();
        GesMovim w;
        ASSERT_TRUE(w.prepara());
        attiva(&w);
        auto* lista = figlio<QListWidget>(w, "Lista");
        QTest::mouseClick(txt(w, 2), Qt::LeftButton, {}, QPoint(4, txt(w, 2)->height() / 2));
        digita(QStringLiteral("77\tAB"));
        prova::finche([lista] { return lista->isVisible(); });
        ASSERT_TRUE(lista->isVisible());
        EXPECT_EQ(lista->count(), 2);
        EXPECT_EQ(QApplication::focusWidget(), txt(w, 3)) << "the list took the focus";
        EXPECT_EQ(txt(w, 3)->text().trimmed(), QStringLiteral("AB"));
        EXPECT_EQ(txt(w, 2)->text(), QStringLiteral("77"));
        if (via == Via::Mouse) {
            const QPoint punto = lista->visualItemRect(lista->item(1)).center();
            QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, punto);
            prova::finche([lista] { return !lista->isVisible(); });
        } else {
            digita(QString(prova::kGiu));
            ASSERT_EQ(QApplication::focusWidget(), lista);
            EXPECT_EQ(lista->currentRow(), 0);
            digita(via == Via::Tab ? QStringLiteral("\t1") : QString(prova::kGiu) + QLatin1Char('\n'));
        }
        EXPECT_FALSE(lista->isVisible());
        if (via == Via::Tab) {
            EXPECT_EQ(QApplication::focusWidget(), txt(w, 3));
            EXPECT_EQ(txt(w, 2)->text(), QStringLiteral("77"));
            EXPECT_EQ(sessione().glCliCodice, 0);
            EXPECT_FALSE(txt(w, 1)->text().contains(QLatin1Char('1'))) << "a key went to the movement code";
            EXPECT_NE(w.modo(), 2);
            continue;
        }
        EXPECT_EQ(txt(w, 2)->text(), QStringLiteral("771"));
        EXPECT_EQ(txt(w, 3)->text().trimmed(), QStringLiteral("VERDI ANNA"));
        EXPECT_EQ(sessione().glCliCodice, 40);
        EXPECT_EQ(txt(w, 4)->text(), QStringLiteral("0012"));
        EXPECT_EQ(QApplication::focusWidget(), txt(w, 5)) << "on past the client to the causal";
    }
}

// ---- What a changed box works out -----------------------------------------------

// One box of a stored movement typed key by key, in euro and in dollar
// funds, then confirmed: in GesMovim by a click after Tab and by Alt+C from
// the box in hand, in AggMovCl by the REALI "CONFERMA " after Tab. A
// percentage changes its own column and nothing else: the units stored from
// a fund statement stay to their last bit. The amount and the unit value
// still work the units out (and their euro figures).
TEST_F(CifreMovimento, AChangedBoxWorksOutOnlyWhatComesFromIt)
{
    struct Caso {
        const char* casella;
        const char* testo;
        std::map<QString, double> cambiate;
    };
    const Caso casi[] = {
        {"16", "5", {{"MovPerc1", 5}}},
        {"16", "2,5", {{"MovPerc1", 2.5}}},
        {"17", "40", {{"MovPerc2", 40}}},
        {"11", "2000", {{"MovImportoMon", 2000}, {"MovImporto", 2000}, {"MovQuote", 201.237}}},
        {"ValQuote", "10", {{"MovIndiceMon", 10}, {"MovIndice", 10}, {"MovQuote", 122.21}}},
    };
    enum class Via { Clic, AltC };
    for (const bool dollari : {false, true}) {
        for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
            for (const Via via : {Via::Clic, Via::AltC}) {
                if (via == Via::AltC && v == VarianteEditor::AggMovCl)
                    continue;   // its confirm buttons have no Alt key
                for (const Caso& c : casi) {
                    SCOPED_TRACE(std::string(dollari ? "USD " : "EUR ")
                                 + (v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ")
                                 + (via == Via::Clic ? "click " : "Alt+C ") + c.casella + " " + c.testo);
                    auto w = apri(v, dollari ? inDollari() : conDecimali(movimentoTipico()));
                    ASSERT_NE(w, nullptr);
                    QVariantMap attesa = riga();
                    ASSERT_EQ(attesa.value(QStringLiteral("MovQuote")).toDouble(), 123.456789);
                    // In dollars the euro figures go by the rate: the amount's
                    // by the day's, the unit value's by the rate in its box.
                    for (auto [colonna, valore] : c.cambiate) {
                        if (dollari && colonna == QLatin1String("MovImporto"))
                            valore /= kCambioDelGiorno;
                        else if (dollari && colonna == QLatin1String("MovIndice"))
                            valore /= kCambioSalvato;
                        attesa[colonna] = valore;
                    }
                    QLineEdit* box = casella(*w, QString::fromLatin1(c.casella));
                    msgbox_script::clear();
                    if (v == VarianteEditor::AggMovCl)
                        msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
                    msgbox_script::pushAnswer(vbNo);        // not Extra, when asked
                    if (via == Via::Clic) {
                        digita(box, QString::fromLatin1(c.testo));
                        conferma(*w);
                    } else {
                        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                        prova::finche([&] { return box->hasFocus(); });
                        box->selectAll();
                        prova::tastiIn(box, QString::fromLatin1(c.testo));
                        ASSERT_TRUE(box->hasFocus());
                        altC(*w);
                        // Units worked out by the leave are shown first; the
                        // next Alt+C stores them.
                        if (w->isVisible()) {
                            EXPECT_EQ(c.cambiate.count(QStringLiteral("MovQuote")), 1u);
                            EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }, prova::limite()));
                            altC(*w);
                        }
                    }
                    EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
                    QVariantMap cambiate;
                    for (const auto& [colonna, valore] : c.cambiate)
                        cambiate[colonna] = attesa.value(colonna);
                    rigaCambiata(riga(), attesa, cambiate);
                }
            }
        }
    }
}

// The day and the causal are sources of the units too, in both editors:
// a day typed looks the new day's unit value up and works the units out
// from it, as a day picked with the calendar does; a causal of the other
// kind of sign works them out again, its fees and commissions off for a
// "+" one alone (1234,5678 / 9,87654321 = 125,000). A causal of the same
// kind keeps the units stored from a fund statement to their last bit.
TEST_F(CifreMovimento, TheDayAndTheCausalsSignWorkTheUnitsOut)
{
    run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES ('003', 'PRELIEVO', '-'),"
                       " ('004', 'VERSAMENTO AGGIUNTIVO', '+')"));
    indice(QStringLiteral("0012"), d(10, 5, 2024), 10);
    struct Caso {
        const char* casella;
        const char* testo;
        QVariantMap cambiate;
    };
    const Caso casi[] = {
        {"7", "10",
         {{"MovData", d(10, 5, 2024)}, {"MovIndiceMon", 10.0}, {"MovIndice", 10.0}, {"MovQuote", 122.21}}},
        {"5", "003", {{"MovCausale", "003"}, {"MovQuote", 125.0}}},
        {"5", "004", {{"MovCausale", "004"}}},
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ") + c.casella + " "
                         + c.testo);
            auto w = apri(v);
            ASSERT_NE(w, nullptr);
            const QVariantMap prima = riga();
            ASSERT_EQ(prima.value(QStringLiteral("MovQuote")).toDouble(), 123.456789);
            ASSERT_EQ(prima.value(QStringLiteral("MovCausale")).toString(), QStringLiteral("002"));
            msgbox_script::clear();
            if (v == VarianteEditor::AggMovCl)
                msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
            msgbox_script::pushAnswer(vbNo);        // not Extra, when asked
            digita(casella(*w, QString::fromLatin1(c.casella)), QString::fromLatin1(c.testo));
            conferma(*w);
            EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
            rigaCambiata(riga(), prima, c.cambiate);
        }
    }
}

// A mandate's modality stored on one digit, which the modality box pads to
// two when it is left: the box entered and left by Tab, nothing typed, then
// confirmed. No refusal of a changed modality at the SIMULATI "CONFERMA",
// and the mandate keeps its modality as stored, whichever confirm stores.
TEST_F(CifreMovimento, AModalityStoredOnOneDigitAndLeftAsItWasIsNoChange)
{
    const auto piano = [this] {
        return db().scalar(QStringLiteral("SELECT ManPiano FROM Mandati WHERE ManMandato = ?"), {kMandato}).toString();
    };
    struct Caso {
        const char* nome;
        VarianteEditor v;
        const char* pulsante;
        bool domanda;   // the REALI confirm asks first
    };
    const Caso casi[] = {
        {"GesMovim", VarianteEditor::GesMovim, "CmdI(0)", false},
        {"SIMULATI", VarianteEditor::AggMovCl, "CmdI(1)", false},
        {"REALI", VarianteEditor::AggMovCl, "CmdI(2)", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        run(QStringLiteral("UPDATE Mandati SET ManPiano = '1' WHERE ManMandato = ?"), {kMandato});
        auto w = apri(c.v);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(txt(*w, 6)->text().trimmed(), QStringLiteral("1"));
        QLineEdit* modalita = txt(*w, 6);
        ASSERT_TRUE(prova::raggiungibile(modalita));
        QTest::mouseClick(modalita, Qt::LeftButton, {}, QPoint(4, modalita->height() / 2));
        prova::calma();
        prova::tasto(modalita, Qt::Key_Tab);
        ASSERT_EQ(txt(*w, 6)->text(), QStringLiteral("1"));    // the stored key, as loaded
        msgbox_script::clear();
        if (c.domanda)
            msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
        msgbox_script::pushAnswer(vbNo);        // not Extra, when asked
        auto* b = figlio<QPushButton>(*w, c.pulsante);
        ASSERT_TRUE(prova::raggiungibile(b));
        QTest::mouseClick(b, Qt::LeftButton);
        prova::finche([&] { return w->result() == QDialog::Accepted; });
        EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_FALSE(msgbox_script::shownTexts().contains(
            QStringLiteral("LA MODALITA' SI MEMORIZZA SOLO CON LA CONFERMA DEI MOVIMENTI REALI")));
        EXPECT_EQ(piano(), QStringLiteral("1"));
    }
}

// The rate of a stored movement emptied and left by Tab: the day's rate is
// proposed and stored, with the unit value's euro figure. With the amount and
// the unit value both in dollars the rate enters no units: those of the
// fund statement stay to their last bit. With the amount in euros it does:
// the units follow the rate proposed, and a rate typed.
TEST_F(CifreMovimento, ARateChangedWorksTheUnitsOutOnlyWhereItEntersThem)
{
    const double netto = 1234.5678 - 10.125 - 2.3456;
    auto quote = [netto](double cambio) { return std::round(netto * cambio / 9.87654321 * 1000) / 1000; };
    struct Caso {
        const char* nome;
        const char* monetaImporto;
        const char* testo;   // "" empties the box
        double cambio;       // the rate stored
        std::optional<double> quote;   // none: as stored
    };
    const Caso casi[] = {
        {"USD/USD blank", "USD", "", kCambioDelGiorno, std::nullopt},
        {"USD/USD typed", "USD", "1,2", 1.2, std::nullopt},
        {"EUR/USD blank", "EUR", "", kCambioDelGiorno, quote(kCambioDelGiorno)},
        {"EUR/USD typed", "EUR", "1,2", 1.2, quote(1.2)},
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ") + c.nome);
            QVariantMap m = inDollari();
            m[QStringLiteral("MovMonetaImp")] = QString::fromLatin1(c.monetaImporto);
            if (QLatin1String(c.monetaImporto) == QLatin1String("EUR"))
                m[QStringLiteral("MovImporto")] = 1234.5678;
            auto w = apri(v, m);
            ASSERT_NE(w, nullptr);
            QVariantMap attesa = riga();
            attesa[QStringLiteral("MovIndiceCmb")] = c.cambio;
            attesa[QStringLiteral("MovIndice")] = 9.87654321 / c.cambio;
            if (c.quote)
                attesa[QStringLiteral("MovQuote")] = *c.quote;
            QLineEdit* box = txt(*w, 15);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            prova::finche([&] { return box->hasFocus(); });
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            prova::tastiIn(box, QString::fromLatin1(c.testo));
            QTest::keyClick(box, Qt::Key_Tab);
            prova::calma();
            EXPECT_NEAR(ValoreDaTesto(box->text()), c.cambio, 5e-7) << box->text().toStdString();
            msgbox_script::clear();
            if (v == VarianteEditor::AggMovCl)
                msgbox_script::pushAnswer(vbYes);
            msgbox_script::pushAnswer(vbNo);
            conferma(*w);
            EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
            const QVariantMap dopo = riga();
            for (const char* colonna : {"MovIndiceCmb", "MovIndice", "MovQuote"}) {
                EXPECT_NEAR(dopo.value(QString::fromLatin1(colonna)).toDouble(),
                            attesa.value(QString::fromLatin1(colonna)).toDouble(), 1e-9)
                    << colonna;
            }
            if (!c.quote) {
                EXPECT_EQ(std::bit_cast<quint64>(dopo.value(QStringLiteral("MovQuote")).toDouble()),
                          std::bit_cast<quint64>(123.456789));
            }
            for (auto it = attesa.begin(); it != attesa.end(); ++it) {
                if (it.key() != QLatin1String("MovIndiceCmb") && it.key() != QLatin1String("MovIndice")
                    && it.key() != QLatin1String("MovQuote")) {
                    EXPECT_EQ(dopo.value(it.key()), it.value()) << it.key().toStdString();
                }
            }
        }
    }
}

// A text refused as its box is left ("0" for a unit value or a rate, a
// percentage over 100, units below 0, no number at all): the message, the
// focus back in the box, and Ctrl+R there gives back what the box held
// before it was typed over, not the refused text. The box then left as it
// was works nothing out, and the confirm stores the row as it was.
TEST_F(CifreMovimento, CtrlRAfterARefusalGivesBackWhatTheBoxHeld)
{
    struct Caso {
        const char* casella;
        const char* testo;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"ValQuote", "0", "INDICE ERRATO"},
        {"15", "0", "CAMBIO ERRATO"},
        {"11", "1,2,3", "IMPORTO ERRATO O NON INDICATO"},
        {"16", "150", "PERCENTUALE ERRATA"},
        {"NumQuote", "-5", "NUMERO QUOTE ERRATO"},
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ") + c.casella);
            auto w = apri(v);
            ASSERT_NE(w, nullptr);
            const auto prima = tabelleScritte();
            QLineEdit* box = casella(*w, QString::fromLatin1(c.casella));
            const QString testoPrima = box->text();
            msgbox_script::clear();
            digita(box, QString::fromLatin1(c.testo));
            ASSERT_EQ(msgbox_script::shownTexts(), QStringList{QString::fromLatin1(c.messaggio)});
            ASSERT_TRUE(box->hasFocus());
            ASSERT_EQ(box->text(), QString::fromLatin1(c.testo));
            QTest::keyClick(box, Qt::Key_R, Qt::ControlModifier);
            EXPECT_EQ(box->text(), testoPrima);
            // Refused twice: still what it held before the first.
            box->selectAll();
            prova::tastiIn(box, QString::fromLatin1(c.testo));
            QTest::keyClick(box, Qt::Key_Tab);
            prova::finche([&] { return box->hasFocus(); });
            ASSERT_TRUE(box->hasFocus());
            QTest::keyClick(box, Qt::Key_R, Qt::ControlModifier);
            EXPECT_EQ(box->text(), testoPrima);
            msgbox_script::clear();
            QTest::keyClick(box, Qt::Key_Tab);
            prova::calma();
            EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
            if (v == VarianteEditor::AggMovCl)
                msgbox_script::pushAnswer(vbYes);
            msgbox_script::pushAnswer(vbNo);
            conferma(*w);
            EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
            stesseTabelle(tabelleScritte(), prima);
        }
    }
}

// "MOVIMENTI SIMULATI": the modality is the mandate's and the simulation
// keeps none. A changed one is refused at the SIMULATI "CONFERMA", with the
// word that only the REALI confirm stores it; nothing is stored and the
// focus goes to the modality. Put back as it was, the same confirm stores
// the simulated movement; the REALI confirm stores a changed one.
TEST_F(CifreMovimento, TheSimulatedConfirmRefusesAChangedModality)
{
    run(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('02', 'ASSEGNO')"));
    auto piano = [this] {
        return db().scalar(QStringLiteral("SELECT ManPiano FROM Mandati WHERE ManMandato = ?"), {kMandato}).toString();
    };
    auto simulato = [] {
        QVariantMap r;
        auto q = db().query(QStringLiteral("SELECT * FROM MovCliente ORDER BY MovCodice"));
        int n = 0;
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                r[QString::number(n) + q.record().fieldName(i)] = q.value(i);
            ++n;
        }
        return r;
    };
    for (const bool rimessa : {false, true}) {
        SCOPED_TRACE(rimessa ? "put back" : "changed");
        auto w = apri(VarianteEditor::AggMovCl);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->windowTitle().startsWith(QStringLiteral("MOVIMENTI SIMULATI")));
        auto* simulati = figlio<QPushButton>(*w, "CmdI(1)");
        ASSERT_TRUE(simulati->isVisible() && simulati->isEnabled());
        ASSERT_EQ(txt(*w, 6)->text(), QStringLiteral("01"));
        const QVariantMap reale = riga();
        const QVariantMap copia = simulato();
        digita(txt(*w, 6), QStringLiteral("02"));
        ASSERT_EQ(txt(*w, 6)->text(), QStringLiteral("02"));
        msgbox_script::clear();
        QTest::mouseClick(simulati, Qt::LeftButton);
        prova::finche([&] { return txt(*w, 6)->hasFocus(); });
        if (!rimessa) {
            ASSERT_EQ(msgbox_script::shown().size(), 1u) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_EQ(msgbox_script::shown()[0].text,
                      QStringLiteral("LA MODALITA' SI MEMORIZZA SOLO CON LA CONFERMA DEI MOVIMENTI REALI"));
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(txt(*w, 6)->hasFocus());
            EXPECT_EQ(piano(), QStringLiteral("01"));
            EXPECT_EQ(simulato(), copia);
            stessaRiga(riga(), reale);
            // The REALI confirm stores it with the mandate.
            msgbox_script::clear();
            msgbox_script::pushAnswer(vbYes);
            msgbox_script::pushAnswer(vbNo);
            conferma(*w);
            EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_EQ(piano(), QStringLiteral("02"));
            run(QStringLiteral("UPDATE Mandati SET ManPiano = '01' WHERE ManMandato = ?"), {kMandato});
        } else {
            // Refused, put back by hand, confirmed again.
            ASSERT_TRUE(txt(*w, 6)->hasFocus());
            QTest::keyClick(txt(*w, 6), Qt::Key_Backspace);
            prova::tastiIn(txt(*w, 6), QStringLiteral("01"));
            msgbox_script::clear();
            QTest::mouseClick(simulati, Qt::LeftButton);
            prova::finche([&] { return w->result() == QDialog::Accepted; });
            EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_EQ(piano(), QStringLiteral("01"));
        }
    }
}

// A currency typed for the unit value, or for the amount, that has a rate
// only from a later day than the movement's: refused as the box is left
// (error 14 or 10, never taken at a rate of 1) and again at the confirm, the
// focus back in the box; nothing is stored. A currency with a rate up to
// the day is taken with that rate.
TEST_F(CifreMovimento, ACurrencyWithNoRateUpToTheDayIsRefused)
{
    run(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('CHF'), ('GBP')"));
    cambio(QStringLiteral("CHF"), d(1, 6, 2024), 0.95);    // after the movement's day (03/05/2024)
    cambio(QStringLiteral("GBP"), d(2, 1, 2024), 0.85);
    struct Caso {
        int casella;
        const char* moneta;
        int errore;   // 0: taken
        const char* messaggio;
        const char* colonna;   // the currency's column when taken
    };
    const Caso casi[] = {
        {14, "CHF", 14, "MONETA DELL'INDICE ERRATA O SENZA CAMBIO", nullptr},
        {10, "CHF", 10, "MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO", nullptr},
        {14, "GBP", 0, nullptr, "MovMonetaInd"},
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ")
                         + std::to_string(c.casella) + " " + c.moneta);
            auto w = apri(v);
            ASSERT_NE(w, nullptr);
            const auto prima = tabelleScritte();
            QLineEdit* box = txt(*w, c.casella);
            msgbox_script::clear();
            digita(box, QString::fromLatin1(c.moneta));
            if (!c.errore) {
                EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
                EXPECT_EQ(ValoreDaTesto(txt(*w, 15)->text()), 0.85);
                if (v == VarianteEditor::AggMovCl)
                    msgbox_script::pushAnswer(vbYes);
                msgbox_script::pushAnswer(vbNo);
                conferma(*w);
                EXPECT_TRUE(QTest::qWaitFor([&] { return w->result() == int(QDialog::Accepted); }, prova::limite()));
                EXPECT_EQ(w->result(), int(QDialog::Accepted));
                EXPECT_EQ(riga().value(QString::fromLatin1(c.colonna)).toString(), QString::fromLatin1(c.moneta));
                EXPECT_EQ(riga().value(QStringLiteral("MovIndiceCmb")).toDouble(), 0.85);
                continue;
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return !msgbox_script::shown().empty(); }, prova::limite()));
            EXPECT_EQ(msgbox_script::shown()[0].text, QString::fromLatin1(c.messaggio));
            EXPECT_EQ(msgbox_script::shown()[0].title, QStringLiteral("VESTRA11 -ERRORE N. %1").arg(c.errore));
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == static_cast<QWidget*>(box); }, prova::limite()));
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(box));
            EXPECT_EQ(box->text().trimmed(), QString::fromLatin1(c.moneta));
            msgbox_script::clear();
            if (v == VarianteEditor::AggMovCl)
                msgbox_script::pushAnswer(vbYes);
            msgbox_script::pushAnswer(vbNo);
            conferma(*w);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !msgbox_script::shown().empty(); }, prova::limite()));
            EXPECT_TRUE(msgbox_script::shownTexts().contains(QString::fromLatin1(c.messaggio)))
                << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_TRUE(w->isVisible());
            EXPECT_NE(w->result(), int(QDialog::Accepted));
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == static_cast<QWidget*>(box); }, prova::limite()));
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(box));
            stesseTabelle(tabelleScritte(), prima);
        }
    }
}

// The unit value typed over with the figure it shows, key by key, and
// left: nothing changed, so the units are not worked out again; the
// confirm keeps the row as stored (the units of the fund statement, not
// those the amount and unit value would give).
TEST_F(CifreMovimento, AUnitValueTypedAsItWasWorksNoUnitsOut)
{
    QVariantMap m = movimentoTipico();   // 9,9 shown whole; (1.234,56 - 10) / 9,9 = 123,693 units, 123,688 stored
    m[QStringLiteral("MovTipo")] = QStringLiteral("M");
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const bool conAltC : {false, true}) {
            if (conAltC && v == VarianteEditor::AggMovCl)
                continue;   // its confirm buttons have no Alt key
            SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim" : "AggMovCl") + (conAltC ? " Alt+C" : " Tab"));
            auto w = apri(v, m);
            ASSERT_NE(w, nullptr);
            const QVariantMap prima = riga();
            ASSERT_EQ(prima.value(QStringLiteral("MovQuote")).toDouble(), 123.688);
            auto* valore = casella(*w, QStringLiteral("ValQuote"));
            auto* quote = casella(*w, QStringLiteral("NumQuote"));
            const QString mostrato = valore->text();
            const QString unita = quote->text();
            ASSERT_EQ(ValoreDaTesto(mostrato), 9.9) << mostrato.toStdString();
            msgbox_script::clear();
            if (conAltC) {
                QTest::mouseClick(valore, Qt::LeftButton, {}, QPoint(4, valore->height() / 2));
                ASSERT_TRUE(QTest::qWaitFor([&] { return valore->hasFocus(); }, prova::limite()));
                valore->selectAll();
                prova::tastiIn(valore, mostrato);
                ASSERT_EQ(valore->text(), mostrato);
                altC(*w);
            } else {
                digita(valore, mostrato);
                EXPECT_EQ(valore->text(), mostrato);
                EXPECT_EQ(quote->text(), unita) << "units worked out again";
                if (v == VarianteEditor::AggMovCl)
                    msgbox_script::pushAnswer(vbYes);
                conferma(*w);
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->result() == int(QDialog::Accepted); }, prova::limite()));
            EXPECT_EQ(w->result(), int(QDialog::Accepted));
            EXPECT_TRUE(msgbox_script::shown().size() <= 1u) << msgbox_script::shownTexts().join('|').toStdString();
            stessaRiga(riga(), prima);
        }
    }
}

// A source of the units typed and the confirm given straight from its box,
// by a click on the confirm button or by Alt+C, in both editors: the leave
// works the units out and the confirm stops to show them; the next one
// stores them. The units stored are those the box showed at the confirm
// that stored them.
TEST_F(CifreMovimento, AConfirmStraightFromASourceStoresTheUnitsShown)
{
    struct Caso {
        const char* casella;
        const char* testo;
        const char* quote;   // shown, then stored
    };
    const Caso casi[] = {
        {"11", "2000", "201,237"},
        {"12", "100", "114,637"},
        {"13", "50", "118,912"},
        {"ValQuote", "10", "122,210"},
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const bool conAltC : {false, true}) {
            if (conAltC && v == VarianteEditor::AggMovCl)
                continue;   // its confirm buttons have no Alt key
            for (const Caso& c : casi) {
                SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ")
                             + (conAltC ? "Alt+C " : "click ") + c.casella + " " + c.testo);
                auto w = apri(v);
                ASSERT_NE(w, nullptr);
                const QVariantMap prima = riga();
                QLineEdit* box = casella(*w, QString::fromLatin1(c.casella));
                auto* quote = w->findChild<QLineEdit*>(QStringLiteral("NumQuote"));
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                prova::calma();
                box->selectAll();
                prova::tastiIn(box, QString::fromLatin1(c.testo));
                ASSERT_TRUE(box->hasFocus());
                msgbox_script::clear();
                if (v == VarianteEditor::AggMovCl)
                    msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
                msgbox_script::pushAnswer(vbNo);        // not Extra, when asked
                QStringList viste;
                for (int n = 0; n < 3 && w->isVisible(); ++n) {
                    viste << quote->text();
                    if (conAltC)
                        altC(*w);
                    else
                        conferma(*w);
                    if (n == 0 && w->isVisible()) {
                        stessaRiga(riga(), prima);
                        EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }, prova::limite()));
                    }
                }
                EXPECT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
                ASSERT_EQ(viste.size(), 2);
                EXPECT_EQ(viste.last(), QString::fromLatin1(c.quote));
                EXPECT_NEAR(riga().value(QStringLiteral("MovQuote")).toDouble(), ValoreDaTesto(viste.last()), 1e-9);
            }
        }
    }
}

// "MOVIMENTI SIMULATI": its "CONFERMA" reached by Tab and given by Space on
// the focused button does what a click does: a changed amount is stored in
// the simulation (the real movement untouched), a changed modality is
// refused and nothing is stored.
TEST_F(CifreMovimento, TheSimulatedConfirmBySpaceOnItsButton)
{
    run(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('02', 'ASSEGNO')"));
    const auto simulato = [] {
        QVariantMap r;
        auto q = db().query(QStringLiteral("SELECT * FROM MovCliente WHERE MovCodice = ?"), {kCodice});
        if (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                r[q.record().fieldName(i)] = q.value(i);
        }
        return r;
    };
    struct Caso {
        const char* casella;
        const char* testo;
        bool salvato;
    };
    const Caso casi[] = {{"11", "2000", true}, {"6", "02", false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.casella) + " " + c.testo);
        auto w = apri(VarianteEditor::AggMovCl);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->windowTitle().startsWith(QStringLiteral("MOVIMENTI SIMULATI")));
        auto* simulati = figlio<QPushButton>(*w, "CmdI(1)");
        ASSERT_TRUE(simulati->isVisible() && simulati->isEnabled());
        const QVariantMap reale = riga();
        const QVariantMap copia = simulato();
        msgbox_script::clear();
        digita(casella(*w, QString::fromLatin1(c.casella)), QString::fromLatin1(c.testo));
        ASSERT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
        for (int i = 0; i < 40 && QApplication::focusWidget() != simulati; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        ASSERT_EQ(QApplication::focusWidget(), simulati);
        ASSERT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
        QTest::keyClick(simulati, Qt::Key_Space);
        if (c.salvato) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->result() == int(QDialog::Accepted); }, prova::limite()));
            EXPECT_EQ(w->result(), int(QDialog::Accepted));
            EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
            const QVariantMap dopo = simulato();
            EXPECT_EQ(dopo.value(QStringLiteral("MovImportoMon")).toDouble(), 2000.0);
            EXPECT_EQ(dopo.value(QStringLiteral("MovTipo")).toString(), QStringLiteral("V"));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !msgbox_script::shown().empty(); }, prova::limite()));
            EXPECT_EQ(msgbox_script::shownTexts(),
                      QStringList{QStringLiteral("LA MODALITA' SI MEMORIZZA SOLO CON LA CONFERMA DEI MOVIMENTI REALI")});
            EXPECT_TRUE(w->isVisible());
            ASSERT_TRUE(QTest::qWaitFor([&] { return txt(*w, 6)->hasFocus(); }, prova::limite()));
            EXPECT_EQ(simulato(), copia);
        }
        stessaRiga(riga(), reale);
    }
}


// Each source of the unit value and of the units moved away and back, in
// both editors, by the road a user takes (keys, the calendar button, the
// causal's look-up): alone, the confirm stores the movement as it was, to
// its last bit (the unit value 9,87654321 and the units 123,456789 of a
// fund statement, which the window would not work out itself); with
// another source still changed (the "-" causal 003, or for the causal the
// amount), the row the other source alone gives, nothing loaded brought
// back. Either way the row holds what the boxes showed at the click.
TEST_F(CifreMovimento, ASourceMovedAwayAndBackGivesBackWhatWasStored)
{
    run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES ('003', 'PRELIEVO', '-')"));
    run(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('USD')"));
    cambio(QStringLiteral("USD"), d(2, 4, 2024), kCambioDelGiorno);
    indice(QStringLiteral("0012"), d(10, 5, 2024), 10);
    prodotto(QStringLiteral("0015"), QStringLiteral("EUR"), 0, QStringLiteral("AZI"));
    indice(QStringLiteral("0015"), d(3, 5, 2024), 20);
    QVariantMap m = conDecimali(movimentoTipico());
    m[QStringLiteral("MovPerc1")] = 12.5;   // a percentage a user can type back

    int giornoScelto = 0;
    EditorMovimento::impostaCalendario([&giornoScelto](QWidget*) { sessione().gdtData = giornoScelto; });
    QString causaleScelta;
    hooksMovimenti().gesCaus = [&causaleScelta](QWidget*) {
        statoCore().gsCodiceScelto = causaleScelta;
        statoCore().gsDescrizioneScelta = QStringLiteral("SCELTA");
    };
    enum class Via { Tasti, Calendario, Ricerca };
    struct Mossa {
        Via via;
        const char* casella;   // a box's number or name
        const char* testo;     // typed, or the code the look-up gives; null: the text shown at loading
        int giorno;            // the day the calendar gives
    };
    // Typed as a user types it: the amount's thousands point left out.
    const auto tornaA = [](const QString& caricato) { return QString(caricato).remove(QLatin1Char('.')); };
    const auto muovi = [&](EditorMovimento& w, const Mossa& mossa, const QString& caricato) {
        switch (mossa.via) {
        case Via::Tasti: {
            QLineEdit* box = casella(w, QString::fromLatin1(mossa.casella));
            ASSERT_TRUE(prova::raggiungibile(box));
            digita(box, mossa.testo ? QString::fromLatin1(mossa.testo) : tornaA(caricato));
            break;
        }
        case Via::Calendario: {
            auto* b = figlio<QPushButton>(w, "cmdData");
            ASSERT_TRUE(prova::raggiungibile(b));
            giornoScelto = mossa.giorno;
            QTest::mouseClick(b, Qt::LeftButton);
            prova::calma();
            break;
        }
        case Via::Ricerca: {
            QLineEdit* box = casella(w, QString::fromLatin1(mossa.casella));
            ASSERT_TRUE(prova::raggiungibile(box));
            causaleScelta = mossa.testo ? QString::fromLatin1(mossa.testo) : caricato;
            QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            prova::calma();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            prova::calma();
            break;
        }
        }
    };
    struct Strada {
        const char* nome;
        Mossa via, ritorno;
    };
    const Strada strade[] = {
        {"day typed", {Via::Tasti, "7", "10", 0}, {Via::Tasti, "7", nullptr, 0}},
        {"day by the calendar", {Via::Calendario, "", nullptr, d(10, 5, 2024)},
         {Via::Calendario, "", nullptr, d(3, 5, 2024)}},
        {"causal typed", {Via::Tasti, "5", "003", 0}, {Via::Tasti, "5", nullptr, 0}},
        {"causal looked up", {Via::Ricerca, "5", "003", 0}, {Via::Ricerca, "5", nullptr, 0}},
        {"product", {Via::Tasti, "4", "0015", 0}, {Via::Tasti, "4", nullptr, 0}},
        {"amount currency", {Via::Tasti, "10", "USD", 0}, {Via::Tasti, "10", nullptr, 0}},
        {"unit value currency", {Via::Tasti, "14", "USD", 0}, {Via::Tasti, "14", nullptr, 0}},
        {"rate", {Via::Tasti, "15", "1,2", 0}, {Via::Tasti, "15", nullptr, 0}},
        {"amount", {Via::Tasti, "11", "2000", 0}, {Via::Tasti, "11", nullptr, 0}},
        {"fees", {Via::Tasti, "12", "20", 0}, {Via::Tasti, "12", nullptr, 0}},
        {"commissions", {Via::Tasti, "13", "5", 0}, {Via::Tasti, "13", nullptr, 0}},
        {"percentage", {Via::Tasti, "16", "5", 0}, {Via::Tasti, "16", nullptr, 0}},
        {"unit value", {Via::Tasti, "ValQuote", "10", 0}, {Via::Tasti, "ValQuote", nullptr, 0}},
    };
    const Mossa causaleMeno{Via::Tasti, "5", "003", 0};
    const Mossa importo{Via::Tasti, "11", "2000", 0};
    const auto rigaScritta = [] {
        return prova::righeEsatte(QStringLiteral("Movimenti"), QStringLiteral("MovCodice = ?"), {kCodice});
    };
    // The confirm clicked; the row it stored is what the boxes showed then.
    const auto conferma = [&](EditorMovimento& w) {
        QLineEdit* quote = casella(w, QStringLiteral("NumQuote"));
        QLineEdit* valore = casella(w, QStringLiteral("ValQuote"));
        const QString quoteMostrate = quote->text();
        const QString valoreMostrato = valore->text();
        const QString causale = txt(w, 5)->text().trimmed();
        const int giorno = int(dayNumber(*DataDaCampi(txt(w, 7)->text(), txt(w, 8)->text(), txt(w, 9)->text())));
        const QString importoMostrato = txt(w, 11)->text();
        msgbox_script::clear();
        if (w.variante() == VarianteEditor::AggMovCl)
            msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
        CifreMovimento::conferma(w);
        ASSERT_EQ(w.result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
        const QVariantMap r = riga();
        EXPECT_NEAR(r.value(QStringLiteral("MovQuote")).toDouble(), ValoreDaTesto(quoteMostrate), 5e-4)
            << quoteMostrate.toStdString();
        EXPECT_NEAR(r.value(QStringLiteral("MovIndiceMon")).toDouble(), ValoreDaTesto(valoreMostrato), 5e-3)
            << valoreMostrato.toStdString();
        EXPECT_NEAR(r.value(QStringLiteral("MovImportoMon")).toDouble(),
                    ValoreDaTesto(QString(importoMostrato).remove(QLatin1Char('.'))), 5e-3)
            << importoMostrato.toStdString();
        EXPECT_EQ(r.value(QStringLiteral("MovCausale")).toString(), causale);
        EXPECT_EQ(r.value(QStringLiteral("MovData")).toInt(), giorno);
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        const std::string editore = v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ";
        // The rows another source alone gives.
        std::map<const Mossa*, QStringList> daSola;
        for (const Mossa* altra : {&causaleMeno, &importo}) {
            SCOPED_TRACE(editore + "alone: " + altra->casella + " " + altra->testo);
            auto w = apri(v, m);
            ASSERT_NE(w, nullptr);
            muovi(*w, *altra, QString());
            conferma(*w);
            daSola[altra] = rigaScritta();
        }
        for (const Strada& s : strade) {
            const bool causale = QLatin1String(s.via.casella) == QLatin1String("5");
            // AggMovCl shows the product of the mandate, its box locked.
            if (v == VarianteEditor::AggMovCl && QLatin1String(s.via.casella) == QLatin1String("4"))
                continue;
            for (const Mossa* altra : {static_cast<const Mossa*>(nullptr), causale ? &importo : &causaleMeno}) {
                SCOPED_TRACE(editore + s.nome + (altra ? std::string(" with ") + altra->casella : std::string()));
                auto w = apri(v, m);
                ASSERT_NE(w, nullptr);
                const QStringList caricata = rigaScritta();
                ASSERT_EQ(riga().value(QStringLiteral("MovQuote")).toDouble(), 123.456789);
                const QString quoteCaricate = casella(*w, QStringLiteral("NumQuote"))->text();
                const QString testoCaricato =
                    s.via.via == Via::Calendario ? QString() : casella(*w, QString::fromLatin1(s.via.casella))->text();
                if (altra)
                    muovi(*w, *altra, QString());
                const QString quotePrima = casella(*w, QStringLiteral("NumQuote"))->text();
                muovi(*w, s.via, testoCaricato);
                muovi(*w, s.ritorno, testoCaricato);
                EXPECT_EQ(casella(*w, QStringLiteral("NumQuote"))->text(), altra ? quotePrima : quoteCaricate);
                conferma(*w);
                EXPECT_EQ(rigaScritta(), altra ? daSola.at(altra) : caricata)
                    << prova::testoRighe(rigaScritta());
            }
        }
    }
}


// A stored movement of each kind of product, a source of its units typed
// away and typed back (every source back), confirmed: the row stored again
// as it was, column by column, in both editors. Fixed units (category "S")
// stored the editors' way (unit value 1) and stored as a fund's (as older
// books hold their accounts), a security at its fixed unit value, a product
// valued by its amount (no unit values kept: 1), a fund with no unit values
// stored (valued by what was put in it).
TEST_F(CifreMovimento, EveryKindOfProductGivesBackItsStoredRowWithEverySourceBack)
{
    run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES ('003', 'PRELIEVO', '-')"));
    run(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('USD')"));
    cambio(QStringLiteral("USD"), d(2, 4, 2024), kCambioDelGiorno);
    run(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('CCO', 'S'), ('TIT', 'T')"));
    prodotto(QStringLiteral("0020"), QStringLiteral("EUR"), 0, QStringLiteral("CCO"));
    prodotto(QStringLiteral("0021"), QStringLiteral("EUR"), 0, QStringLiteral("TIT"));
    indice(QStringLiteral("0021"), int(kDayNumberFixedValue), 105.5);
    prodotto(QStringLiteral("0022"), QStringLiteral("EUR"), 1, QStringLiteral("AZI"));
    prodotto(QStringLiteral("0023"), QStringLiteral("EUR"), 0, QStringLiteral("AZI"));
    const QString kConto = QStringLiteral("777777777"), kTitolo = QStringLiteral("888888888"),
                  kPerImporto = QStringLiteral("999999999"), kSenzaValori = QStringLiteral("999999998");
    mandato(kConto, QStringLiteral("0020"), {{kCliente, 0}});
    mandato(kTitolo, QStringLiteral("0021"), {{kCliente, 0}});
    mandato(kPerImporto, QStringLiteral("0022"), {{kCliente, 0}});
    mandato(kSenzaValori, QStringLiteral("0023"), {{kCliente, 0}});

    const auto con = [](QVariantMap m, const QVariantMap& colonne) {
        for (auto it = colonne.begin(); it != colonne.end(); ++it)
            m[it.key()] = it.value();
        return m;
    };
    const QVariantMap conto{{"MovMandato", kConto}, {"MovImportoMon", 500.0}, {"MovImporto", 500.0}, {"MovSpese", 10.0},
                            {"MovCommissioni", 0.0}, {"MovTipo", " "}};
    struct Tipo {
        const char* nome;
        QVariantMap riga;
    };
    const Tipo tipi[] = {
        {"fund", conDecimali(movimentoTipico())},
        {"fixed units", con(movimentoTipico(), con(conto, {{"MovIndiceMon", 1.0}, {"MovIndice", 1.0}, {"MovQuote", 490.0}}))},
        {"fixed units stored as a fund's",
         con(movimentoTipico(), con(conto, {{"MovIndiceMon", 39.5722}, {"MovIndice", 39.5722}, {"MovQuote", 12.635}}))},
        {"security", con(movimentoTipico(), {{"MovMandato", kTitolo}, {"MovIndiceMon", 105.5}, {"MovIndice", 105.5},
                                             {"MovQuote", 11.606}, {"MovTipo", " "}})},
        {"by amount", con(movimentoTipico(), {{"MovMandato", kPerImporto}, {"MovIndiceMon", 1.0}, {"MovIndice", 1.0},
                                              {"MovQuote", 1224.56}, {"MovTipo", " "}})},
        {"no unit values", con(movimentoTipico(), {{"MovMandato", kSenzaValori}, {"MovIndiceMon", 0.0},
                                                   {"MovIndice", 0.0}, {"MovQuote", 0.0}, {"MovTipo", " "}})},
    };
    struct Fonte {
        const char* nome;
        const char* casella;
        const char* via;
    };
    const Fonte fonti[] = {
        {"causal", "5", "003"}, {"amount currency", "10", "USD"}, {"amount", "11", "2000"}, {"fees", "12", "20"}};
    const auto rigaScritta = [] {
        return prova::righeEsatte(QStringLiteral("Movimenti"), QStringLiteral("MovCodice = ?"), {kCodice});
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const Tipo& t : tipi) {
            for (const Fonte& f : fonti) {
                SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ") + t.nome + ", "
                             + f.nome);
                auto w = apri(v, t.riga);
                ASSERT_NE(w, nullptr);
                const QStringList caricata = rigaScritta();
                QLineEdit* box = casella(*w, QString::fromLatin1(f.casella));
                ASSERT_TRUE(prova::raggiungibile(box));
                // Typed back as a user types it: the thousands point left out.
                const QString indietro = QString(box->text()).remove(QLatin1Char('.'));
                digita(box, QString::fromLatin1(f.via));
                digita(box, indietro);
                msgbox_script::clear();
                if (v == VarianteEditor::AggMovCl)
                    msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
                conferma(*w);
                ASSERT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
                EXPECT_TRUE(rigaScritta() == caricata) << prova::testoRighe(rigaScritta()) << "\nloaded:\n"
                                                   << prova::testoRighe(caricata);
            }
        }
    }
}

// A fund without unit values, its movement stored at unit value 0, and one
// in a currency without rates, stored at the rate 0: the figure typed away
// and typed back (as the box showed it, or as "0"), key by key, then left by
// Tab (the box's own check), by a click on the confirm, or not left at all:
// Alt+C from the box (the confirm's own check). The box is back at what was
// loaded: no "INDICE ERRATO" nor "CAMBIO ERRATO", and the confirm stores the
// row as it was, in both editors.
TEST_F(CifreMovimento, AStoredZeroUnitValueTypedBackIsTakenAsLoaded)
{
    prodotto(QStringLiteral("0023"), QStringLiteral("EUR"), 0, QStringLiteral("AZI"));
    const QString kSenzaValori = QStringLiteral("999999998");
    mandato(kSenzaValori, QStringLiteral("0023"), {{kCliente, 0}});
    run(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('CHF')"));
    prodotto(QStringLiteral("0024"), QStringLiteral("CHF"), 0, QStringLiteral("AZI"));
    const QString kSenzaCambi = QStringLiteral("999999997");
    mandato(kSenzaCambi, QStringLiteral("0024"), {{kCliente, 0}});
    const auto conZeri = [this](const QString& mandatoMov, const QString& moneta) {
        QVariantMap m = movimentoTipico();
        for (const auto& [colonna, valore] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"MovMandato", mandatoMov}, {"MovMonetaInd", moneta}, {"MovIndiceMon", 0.0}, {"MovIndice", 0.0},
                 {"MovIndiceCmb", moneta == QLatin1String("EUR") ? 1.0 : 0.0}, {"MovQuote", 0.0}, {"MovTipo", " "}})
            m[QString::fromLatin1(colonna)] = valore;
        return m;
    };
    struct Caso {
        const char* nome;
        QVariantMap movimento;
        const char* casella;   // the box typed back
        const char* rifiuto;   // what its check says of a 0 typed
    };
    const Caso casi[] = {
        {"unit value 0", conZeri(kSenzaValori, QStringLiteral("EUR")), "ValQuote", "INDICE ERRATO"},
        {"rate 0", conZeri(kSenzaCambi, QStringLiteral("CHF")), "15", "CAMBIO ERRATO"},
    };
    const auto rigaScritta = [] {
        return prova::righeEsatte(QStringLiteral("Movimenti"), QStringLiteral("MovCodice = ?"), {kCodice});
    };
    enum class Lascia { Tab, Clic, AltC };
    for (const Caso& c : casi)
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl})
    for (const char* indietro : {"", "0"})
    for (Lascia lascia : {Lascia::Tab, Lascia::Clic, Lascia::AltC}) {
        // AggMovCl's real confirm has no Alt key of its own.
        if (lascia == Lascia::AltC && v != VarianteEditor::GesMovim)
            continue;
        SCOPED_TRACE(std::string(c.nome) + (v == VarianteEditor::GesMovim ? ", GesMovim" : ", AggMovCl") + ", back as "
                     + (*indietro ? indietro : "shown")
                     + (lascia == Lascia::Tab ? ", Tab" : lascia == Lascia::Clic ? ", the confirm clicked" : ", Alt+C"));
        auto w = apri(v, c.movimento);
        ASSERT_NE(w, nullptr);
        const QStringList caricata = rigaScritta();
        QLineEdit* box = casella(*w, QString::fromLatin1(c.casella));
        ASSERT_TRUE(prova::raggiungibile(box));
        ASSERT_TRUE(box->isEnabled());
        const QString mostrato = box->text();
        const QString ritorno = *indietro ? QString::fromLatin1(indietro) : mostrato;
        msgbox_script::clear();
        digita(box, QStringLiteral("10"));
        const auto rifiutato = [&] {
            return msgbox_script::shownTexts().filter(QString::fromLatin1(c.rifiuto)).size() > 0;
        };
        // Typed back, then left by Tab, or confirmed from the box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        prova::finche([&] { return box->hasFocus(); });
        box->selectAll();
        prova::tastiIn(box, ritorno);
        if (lascia == Lascia::Tab) {
            QTest::keyClick(box, Qt::Key_Tab);
            prova::calma();
            EXPECT_FALSE(rifiutato()) << msgbox_script::shownTexts().join('|').toStdString();
            msgbox_script::clear();
        }
        if (v == VarianteEditor::AggMovCl)
            msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
        const auto conferme = [&] {
            if (lascia == Lascia::AltC)
                altC(*w);
            else
                conferma(*w);
        };
        conferme();
        // A confirm from the box may first show what its leave worked out;
        // the next one stores.
        if (w->isVisible() && msgbox_script::shown().empty())
            conferme();
        EXPECT_FALSE(rifiutato()) << msgbox_script::shownTexts().join('|').toStdString();
        ASSERT_EQ(w->result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_TRUE(rigaScritta() == caricata) << prova::testoRighe(rigaScritta()) << "\nloaded:\n"
                                               << prova::testoRighe(caricata);
    }
}

// A look-up opened on a box by F4 and left by Esc, nothing picked: the box
// keeps its text, and a code typed there afterwards is checked when the box
// is left, by Tab, by Alt+C or by a click on the confirm, with what follows
// from it: the window shows, and the confirm stores, what the same keys
// without the look-up give.
TEST_F(CifreMovimento, ACodeTypedAfterALookUpClosedWithoutAPickIsChecked)
{
    run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES ('003', 'PRELIEVO', '-')"));
    run(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('02', 'RATEALE')"));
    run(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('USD')"));
    cambio(QStringLiteral("USD"), d(2, 4, 2024), kCambioDelGiorno);
    prodotto(QStringLiteral("0015"), QStringLiteral("EUR"), 0, QStringLiteral("AZI"));
    indice(QStringLiteral("0015"), d(3, 5, 2024), 20);

    // The look-up's window, shown modally and left by Esc.
    int aperte = 0;
    const auto chiusaConEsc = [&aperte](QWidget* opener) {
        ++aperte;
        QDialog finestra(opener);
        finestra.resize(300, 200);
        QTimer::singleShot(0, &finestra, [&finestra] { QTest::keyClick(&finestra, Qt::Key_Escape); });
        finestra.exec();
        // The window under it active again, as a window manager makes it.
        if (opener)
            QApplication::setActiveWindow(opener->window());
    };
    hooksMovimenti().gesCaus = [&](QWidget* o) { chiusaConEsc(o); };
    hooksMovimenti().gesTabel = [&](QWidget* o) {
        chiusaConEsc(o);
        return true;
    };
    hooksMovimenti().gesCambi = [&](QWidget* o, int, int) { chiusaConEsc(o); };
    ImpostaFinestraRicProd([&](int, const QString&, int) { chiusaConEsc(QApplication::activeWindow()); });
    const auto ripristina = qScopeGuard([] { ImpostaFinestraRicProd(nullptr); });

    struct Caso {
        const char* nome;
        const char* casella;
        const char* codice;
    };
    const Caso casi[] = {
        {"causal", "5", "003"},          {"product", "4", "0015"},         {"amount currency", "10", "USD"},
        {"unit value currency", "14", "USD"}, {"modality", "6", "02"},
    };
    // The mandate as set up: a product or modality typed moves it.
    const auto mandatoDiPartenza = [this] {
        run(QStringLiteral("UPDATE Mandati SET ManProdotto = '0012', ManPiano = '01' WHERE ManMandato = ?"), {kMandato});
    };
    enum class Uscita { Tab, AltC, Clic };
    struct Esito {
        QStringList finestra, righe, messaggi;
        int risultato = 0;
    };
    // What the user sees and what is stored after the code is typed, with
    // or without the look-up before it, and the box left.
    const auto esito = [&](VarianteEditor v, const Caso& c, Uscita u, bool ricerca) {
        Esito e;
        mandatoDiPartenza();
        auto w = apri(v);
        if (!w) {
            ADD_FAILURE() << "the editor did not open";
            return e;
        }
        QLineEdit* box = casella(*w, QString::fromLatin1(c.casella));
        if (!prova::raggiungibile(box))
            return e;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        prova::finche([&] { return box->hasFocus(); });
        if (ricerca) {
            const QString prima = box->text();
            const int giaAperte = aperte;
            QTest::keyClick(box, Qt::Key_F4);
            EXPECT_EQ(aperte, giaAperte + 1) << "F4 opened no look-up";
            prova::finche([&] { return box->hasFocus(); });
            EXPECT_EQ(box->text(), prima) << "the look-up closed without a pick changed the box";
        }
        box->selectAll();
        prova::tastiIn(box, QString::fromLatin1(c.codice));
        msgbox_script::clear();
        if (v == VarianteEditor::AggMovCl)
            msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
        const auto finestra = [&] {
            QStringList t;
            for (int i = 1; i <= 17; ++i)
                t << txt(*w, i)->text();
            for (const char* nome : {"NumQuote", "ValQuote", "CauDes", "MerDes", "ModDes"})
                t << figlio<QLineEdit>(*w, nome)->text();
            return t;
        };
        // The confirm a leave held back (to show the figures it changed)
        // is given again.
        const auto confermaFinoAllaFine = [&](const std::function<void()>& premi) {
            premi();
            if (w->isVisible() && w->result() != QDialog::Accepted) {
                e.finestra = finestra();
                prova::finche([&] { return QApplication::focusWidget() == box; });
                premi();
            }
        };
        switch (u) {
        case Uscita::Tab:
            QTest::keyClick(box, Qt::Key_Tab);
            prova::calma();
            e.finestra = finestra();
            conferma(*w);
            break;
        case Uscita::AltC:
            confermaFinoAllaFine([&] { altC(*w); });
            break;
        case Uscita::Clic:
            confermaFinoAllaFine([&] { conferma(*w); });
            break;
        }
        e.risultato = w->result();
        e.messaggi = msgbox_script::shownTexts();
        e.righe = prova::righeEsatte(QStringLiteral("Movimenti"), QStringLiteral("MovCodice = ?"), {kCodice})
                  + prova::righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManMandato = ?"), {kMandato});
        return e;
    };
    for (VarianteEditor v : {VarianteEditor::GesMovim, VarianteEditor::AggMovCl}) {
        for (const Caso& c : casi) {
            // AggMovCl shows the product of the mandate, its box locked.
            if (v == VarianteEditor::AggMovCl && QLatin1String(c.casella) == QLatin1String("4"))
                continue;
            for (Uscita u : {Uscita::Tab, Uscita::AltC, Uscita::Clic}) {
                if (u == Uscita::AltC && v == VarianteEditor::AggMovCl)
                    continue;   // its confirm has no Alt key
                SCOPED_TRACE(std::string(v == VarianteEditor::GesMovim ? "GesMovim " : "AggMovCl ") + c.nome
                             + (u == Uscita::Tab ? " Tab" : u == Uscita::AltC ? " Alt+C" : " click"));
                mandatoDiPartenza();
                auto w = apri(v);
                ASSERT_NE(w, nullptr);
                const QStringList caricate =
                    prova::righeEsatte(QStringLiteral("Movimenti"), QStringLiteral("MovCodice = ?"), {kCodice})
                    + prova::righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManMandato = ?"), {kMandato});
                w.reset();
                const Esito senza = esito(v, c, u, false);
                ASSERT_EQ(senza.risultato, QDialog::Accepted) << senza.messaggi.join('|').toStdString();
                ASSERT_TRUE(senza.righe != caricate) << "the code typed changed nothing";
                const Esito con = esito(v, c, u, true);
                EXPECT_EQ(con.finestra.join(QLatin1Char('|')).toStdString(),
                          senza.finestra.join(QLatin1Char('|')).toStdString());
                EXPECT_EQ(con.messaggi.join(QLatin1Char('|')).toStdString(),
                          senza.messaggi.join(QLatin1Char('|')).toStdString());
                EXPECT_EQ(con.risultato, senza.risultato);
                EXPECT_TRUE(con.righe == senza.righe) << prova::testoRighe(con.righe) << "\nwithout the look-up:\n"
                                                  << prova::testoRighe(senza.righe);
            }
        }
    }
}

} // namespace
} // namespace vestra::test
