// The code-table picker: caption, the search and its long-list question,
// what each way of closing hands back, adding, deleting, and the names that
// never open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/StatoCore.h"
#include "core/ui/MenuHooks.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "support/DbPrincipale.h"
#include "support/Tasti.h"
#include "tables/CodiceSostituito.h"
#include "tables/ui/GesTabel.h"
#include "tables/ui/RegistraTabelle.h"

using namespace vestra;

namespace {

struct GesTabelTest : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('R', 'RATE'),"
                                             " ('RA', 'RATEALE'), ('RZ', 'RIMBORSO'), ('S', 'SINGOLO'),"
                                             " ('01', 'UNICA SOLUZIONE')")));
    }
    std::unique_ptr<GesTabel> apri(const QString& tabella, const QString& codice,
                                   const QString& descrizione = QString())
    {
        statoCore().gsNomeTabella = tabella;
        statoCore().gsCodiceScelto = codice;
        statoCore().gsDescrizioneScelta = descrizione;
        auto w = std::make_unique<GesTabel>();
        EXPECT_TRUE(w->prepara());
        w->show();
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
        return w;
    }
    template <class T = QWidget>
    static T* c(const GesTabel& w, const char* nome)
    {
        return w.findChild<T*>(QString::fromLatin1(nome));
    }
    static QStringList righe(const GesTabel& w)
    {
        QStringList r;
        const auto* l = c<QListWidget>(w, "Lista");
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text().trimmed();
        return r;
    }
    static void scrivi(const GesTabel& w, const char* campo, const QString& testo)
    {
        auto* e = c<QLineEdit>(w, campo);
        e->setFocus();
        e->setText(testo);
    }
    static int conta(const QString& where = QString())
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabModalita") + where).toInt();
    }
};

} // namespace

TEST_F(GesTabelTest, CaptionAndCodeSearchFromTheTypedCode)
{
    auto w = apri(QStringLiteral("TabModalita"), QStringLiteral("R"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("GESTIONE Modalita"));
    EXPECT_TRUE(statoCore().gsCodiceScelto.isEmpty());
    EXPECT_EQ(c<QLineEdit>(*w, "CodTab")->text(), QStringLiteral("R"));
    EXPECT_TRUE(c<QLineEdit>(*w, "DescTab")->isHidden());
    scrivi(*w, "CodTab", QStringLiteral("R"));
    EXPECT_EQ(righe(*w), (QStringList{"R  - RATE", "RA - RATEALE", "RZ - RIMBORSO"}));
    EXPECT_TRUE(c<QPushButton>(*w, "cmdRt(0)")->isHidden());
    EXPECT_EQ(c<QPushButton>(*w, "cmdRt(1)")->text(), QStringLiteral("&X SELEZIONA"));

    // One row left: "&CONFERMA" returns its code and description.
    scrivi(*w, "CodTab", QStringLiteral("RA"));
    auto* conferma = c<QPushButton>(*w, "cmdRt(0)");
    ASSERT_FALSE(conferma->isHidden());
    EXPECT_EQ(c<QPushButton>(*w, "cmdRt(1)")->text(), QStringLiteral("&GESTISCI"));
    conferma->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("RA"));
    EXPECT_EQ(statoCore().gsDescrizioneScelta, QStringLiteral("RATEALE"));
}

TEST_F(GesTabelTest, DescriptionOrderPicksTheCodeAfterTheDescription)
{
    auto w = apri(QStringLiteral("TabModalita"), QString(), QStringLiteral("UNICA"));
    auto* desc = c<QLineEdit>(*w, "DescTab");
    EXPECT_FALSE(desc->isHidden());
    EXPECT_TRUE(c<QLineEdit>(*w, "CodTab")->isHidden());
    scrivi(*w, "DescTab", QStringLiteral("UNICA"));
    auto* lista = c<QListWidget>(*w, "Lista");
    ASSERT_EQ(lista->count(), 1);
    EXPECT_TRUE(lista->item(0)->text().startsWith(QStringLiteral("UNICA SOLUZIONE") + QString(25, QLatin1Char(' '))
                                                  + QStringLiteral(" - 01")));
    lista->setCurrentRow(0);
    Q_EMIT lista->itemDoubleClicked(lista->item(0));
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("01"));
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(GesTabelTest, TheLongListQuestionIsAskedOncePerOpening)
{
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE TabLunga (Codice TEXT(5), Descrizione TEXT(20))")));
    Transaction tr;
    for (int i = 0; i < 301; ++i)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabLunga VALUES (?, 'X')"),
                              {QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'))}));
    ASSERT_TRUE(tr.commit());
    struct Caso {
        int risposta;
        int righe;
    } casi[] = {{vbNo, 300}, {vbYes, 301}};
    for (const Caso& k : casi) {
        msgbox_script::clear();
        msgbox_script::pushAnswer(k.risposta);
        auto w = apri(QStringLiteral("TabLunga"), QString());
        scrivi(*w, "CodTab", QStringLiteral("R"));
        EXPECT_EQ(righe(*w).size(), k.righe);
        scrivi(*w, "CodTab", QString());
        EXPECT_EQ(righe(*w).size(), k.righe);
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown().front().text, QStringLiteral("OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?"));
        EXPECT_EQ(msgbox_script::shown().front().title, QStringLiteral("ELENCO LUNGO"));
    }
}

TEST_F(GesTabelTest, ExitReturnsTheTypedCodeAndTheCloseBoxNothing)
{
    auto w = apri(QStringLiteral("TabModalita"), QString());
    scrivi(*w, "CodTab", QStringLiteral("MI"));
    EXPECT_TRUE(righe(*w).isEmpty());
    c<QPushButton>(*w, "cmdRt(2)")->click();
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("MI"));

    auto chiusa = apri(QStringLiteral("TabModalita"), QString());
    scrivi(*chiusa, "CodTab", QStringLiteral("RA"));
    chiusa->reject();
    EXPECT_TRUE(statoCore().gsCodiceScelto.isEmpty());
    EXPECT_TRUE(statoCore().gsDescrizioneScelta.isEmpty());
}

TEST_F(GesTabelTest, ABlankCodeBoxIsSwappedOnlyByARealLeave)
{
    auto w = apri(QStringLiteral("TabModalita"), QString());
    auto* codice = c<QLineEdit>(*w, "CodTab");
    auto* descrizione = c<QLineEdit>(*w, "DescTab");
    codice->setFocus();
    ASSERT_TRUE(codice->hasFocus());

    // The user switches to another program and back: the box stays.
    QWidget altro;
    altro.show();
    QApplication::setActiveWindow(&altro);
    QCoreApplication::processEvents();
    ASSERT_FALSE(w->isActiveWindow());
    EXPECT_FALSE(codice->isHidden());
    EXPECT_TRUE(descrizione->isHidden());
    QApplication::setActiveWindow(w.get());
    QCoreApplication::processEvents();
    EXPECT_TRUE(codice->hasFocus());
    EXPECT_TRUE(descrizione->isHidden());

    // Leaving it for real hands over to the description box.
    QTest::keyClick(codice, Qt::Key_Tab);
    EXPECT_TRUE(codice->isHidden());
    EXPECT_FALSE(descrizione->isHidden());
    EXPECT_TRUE(descrizione->hasFocus());
}

TEST_F(GesTabelTest, NoMatchOffersInsertAndConfirmingAddsTheRow)
{
    auto w = apri(QStringLiteral("TabModalita"), QString());
    scrivi(*w, "CodTab", QStringLiteral("MI"));
    auto* inserisci = c<QPushButton>(*w, "cmdRt(1)");
    ASSERT_FALSE(inserisci->isHidden());
    EXPECT_EQ(inserisci->text(), QStringLiteral("&INSERISCI"));
    EXPECT_EQ(w->marcatore(), 2);
    inserisci->click();
    EXPECT_FALSE(c(*w, "Picture2")->isHidden());
    EXPECT_TRUE(c(*w, "Picture1")->isHidden());
    EXPECT_EQ(c<QLineEdit>(*w, "Cod2")->text(), QStringLiteral("MI"));
    EXPECT_TRUE(c<QPushButton>(*w, "CmdT(2)")->isHidden());
    c<QLineEdit>(*w, "Des2")->setText(QStringLiteral("MILANO"));
    c<QPushButton>(*w, "CmdT(0)")->click();
    EXPECT_EQ(conta(QStringLiteral(" WHERE Codice = 'MI' AND Descrizione = 'MILANO'")), 1);
    EXPECT_FALSE(c(*w, "Picture1")->isHidden());
    EXPECT_EQ(righe(*w), QStringList{QStringLiteral("MI - MILANO")});
    EXPECT_TRUE(c<QLineEdit>(*w, "Cod2")->text().isEmpty());
}

TEST_F(GesTabelTest, ABlankCodeIsRefusedAndTheEditPanelStays)
{
    auto w = apri(QStringLiteral("TabModalita"), QString());
    scrivi(*w, "CodTab", QStringLiteral("NEW"));
    c<QPushButton>(*w, "cmdRt(1)")->click();
    c<QLineEdit>(*w, "Cod2")->setText(QStringLiteral("  "));
    c<QLineEdit>(*w, "Des2")->setText(QStringLiteral("SENZA CODICE"));
    const int prima = conta();
    c<QPushButton>(*w, "CmdT(0)")->click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("INDICARE UN CODICE")});
    EXPECT_EQ(conta(), prima);
    EXPECT_FALSE(c(*w, "Picture2")->isHidden());
    EXPECT_EQ(c<QLineEdit>(*w, "Des2")->text(), QStringLiteral("SENZA CODICE"));
}

TEST_F(GesTabelTest, DeletingAsksFirst)
{
    auto w = apri(QStringLiteral("TabModalita"), QString());
    for (int risposta : {vbNo, vbYes}) {
        msgbox_script::clear();
        msgbox_script::pushAnswer(risposta);
        scrivi(*w, "CodTab", QStringLiteral("S"));
        ASSERT_EQ(righe(*w).size(), 1);
        c<QPushButton>(*w, "cmdRt(1)")->click();   // "&GESTISCI"
        auto* elimina = c<QPushButton>(*w, "CmdT(2)");
        ASSERT_FALSE(elimina->isHidden());
        elimina->click();
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown().front().text, QStringLiteral("Elimino il codice S ?"));
        EXPECT_EQ(msgbox_script::shown().front().title, QStringLiteral("ELIMINAZIONE RECORD"));
        EXPECT_EQ(msgbox_script::shown().front().buttons, vbYesNo + vbExclamation + vbDefaultButton2);
        EXPECT_EQ(conta(QStringLiteral(" WHERE Codice = 'S'")), risposta == vbYes ? 0 : 1);
    }
}

TEST_F(GesTabelTest, ATableThatDoesNotOpenShowsNoWindow)
{
    registraTabelle(nullptr, nullptr);
    ASSERT_TRUE(menuHooks().apriGesTabel);
    const int clienti = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Clienti")).toInt();
    // A name that is no plain table name: refused without a word.
    EXPECT_FALSE(menuHooks().apriGesTabel(nullptr, QStringLiteral("Clienti; DROP")));
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(statoCore().gyTabellaAperta, 99);
    EXPECT_TRUE(db().hasTable(QStringLiteral("Clienti")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Clienti")).toInt(), clienti);
    // A missing table: the open message with Retry and Cancel.
    statoCore().gyTabellaAperta = 0;
    msgbox_script::pushAnswer(vbCancel);
    EXPECT_FALSE(menuHooks().apriGesTabel(nullptr, QStringLiteral("TabProvincieX")));
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown().front().text.startsWith(QStringLiteral("ERRORE IN APERTURA TABELLA TabProvincieX")));
    EXPECT_EQ(statoCore().gyTabellaAperta, 99);
}

TEST_F(GesTabelTest, TheOpenerHookRunsTheWindowModally)
{
    registraTabelle(nullptr, nullptr);
    statoCore().gsCodiceScelto = QStringLiteral("RZ");
    statoCore().gsDescrizioneScelta.clear();
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<GesTabel*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        auto* cod = w->findChild<QLineEdit*>(QStringLiteral("CodTab"));
        cod->setFocus();
        cod->setText(QStringLiteral("RZ"));
        w->findChild<QPushButton*>(QStringLiteral("cmdRt(0)"))->click();
    });
    EXPECT_TRUE(menuHooks().apriGesTabel(nullptr, QStringLiteral("TabModalita")));
    EXPECT_EQ(statoCore().gsNomeTabella, QStringLiteral("TabModalita"));
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("RZ"));
    EXPECT_EQ(statoCore().gsDescrizioneScelta, QStringLiteral("RIMBORSO"));
}

// The edit panel's code typed over, key by key, then "&CONFERMA" clicked:
// the code of another stored row is written over only after the question
// (Yes/No, No the default); No writes nothing and leaves the panel with
// what was typed. A new code adds its row, the code opened saves its own,
// both without a word.
TEST_F(GesTabelTest, ACodeTypedOverWithAnotherStoredOneAsksFirst)
{
    struct Caso {
        const char* nome;
        const char* aperto;     // typed in the search box, then "&GESTISCI" or "&INSERISCI"
        const char* digitato;   // typed over it in Cod2
        int risposta;           // 0: nothing asked
        QStringList righe;      // the table afterwards
    };
    const QStringList prima{"01=UNICA SOLUZIONE", "R=RATE", "RA=RATEALE", "RZ=RIMBORSO", "S=SINGOLO"};
    const Caso casi[] = {
        {"another stored code, No", "RA", "RZ", vbNo, prima},
        {"another stored code, Yes", "RA", "RZ", vbYes,
         {"01=UNICA SOLUZIONE", "R=RATE", "RA=RATEALE", "RZ=NUOVA", "S=SINGOLO"}},
        {"a stored code over a new one, No", "MI", "RZ", vbNo, prima},
        {"a new code", "RA", "MI", 0,
         {"01=UNICA SOLUZIONE", "MI=NUOVA", "R=RATE", "RA=RATEALE", "RZ=RIMBORSO", "S=SINGOLO"}},
        {"the code opened", "RA", "RA", 0, {"01=UNICA SOLUZIONE", "R=RATE", "RA=NUOVA", "RZ=RIMBORSO", "S=SINGOLO"}},
    };
    const auto tabella = [] {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT Codice, Descrizione FROM TabModalita ORDER BY Codice"));
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return r;
    };
    // A click into the box, what it holds typed over key by key.
    const auto digita = [](QLineEdit* box, const QString& testo) {
        ASSERT_TRUE(prova::raggiungibile(box));
        QTest::mouseClick(box, Qt::LeftButton);
        prova::calma();   // the box's entry has run before the first key
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        prova::tastiIn(box, testo);
    };
    const auto clic = [](QWidget* b) {
        ASSERT_TRUE(prova::raggiungibile(b));
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabModalita")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('R', 'RATE'),"
                                             " ('RA', 'RATEALE'), ('RZ', 'RIMBORSO'), ('S', 'SINGOLO'),"
                                             " ('01', 'UNICA SOLUZIONE')")));
        ASSERT_EQ(tabella(), prima);
        auto w = apri(QStringLiteral("TabModalita"), QString());
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "CodTab"), QString::fromLatin1(k.aperto)));
        ASSERT_NO_FATAL_FAILURE(clic(c<QPushButton>(*w, "cmdRt(1)")));
        ASSERT_FALSE(c(*w, "Picture2")->isHidden());
        auto* codice = c<QLineEdit>(*w, "Cod2");
        ASSERT_EQ(codice->text(), QString::fromLatin1(k.aperto));
        ASSERT_NO_FATAL_FAILURE(digita(codice, QString::fromLatin1(k.digitato)));
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "Des2"), QStringLiteral("NUOVA")));
        test::confermaCodiceDigitato(
            QString::fromLatin1(k.digitato), k.risposta, [&] { clic(c<QPushButton>(*w, "CmdT(0)")); },
            [&] { EXPECT_EQ(tabella(), k.righe); }, c(*w, "Picture2"), codice, c<QLineEdit>(*w, "Des2"));
    }
}

// The modalities' codes are numbers the movement editors pad to two digits
// ("1" is 01): typed short, after a blank or with one after it, in the
// search box before "&INSERISCI" or in the code box, the editor reads them
// so before it looks them up and before it stores, and a stored one is
// opened or asked about as its own code is; the code box shows the padded
// code once it is left. A code stored with a blank after it (as an older
// book may hold) is that code; a code typed in lower case is the upper-case
// one. Confirmed by a click or by Alt+C from the box in hand.
TEST_F(GesTabelTest, ACodeIsReadAsTheWindowsThatUseItReadIt)
{
    enum Via { Clic, AltC };
    struct Caso {
        const char* nome;
        const char* aperto;     // typed in the search box, then "&INSERISCI" or "&GESTISCI"
        const char* inCodice;   // what the code box then shows
        const char* digitato;   // typed over it in Cod2 (nullptr: left alone)
        bool lasciato;          // Cod2 left by Tab before the description is typed
        const char* chiesto;    // the code the confirm looks up (what the box shows, left)
        Via via;
        int risposta;           // 0: nothing asked
        QStringList righe;      // the table afterwards
    };
    const QStringList prima{"01=UNICA SOLUZIONE", "R=RATE", "RA=RATEALE", "X1 =VECCHIA"};
    const QStringList con01{"01=NUOVA", "R=RATE", "RA=RATEALE", "X1 =VECCHIA"};
    const Caso casi[] = {
        {"short, inserted", "1", "01", nullptr, false, "01", Clic, 0, con01},
        {"after a blank, inserted", " 1", "01", nullptr, false, "01", AltC, 0, con01},
        {"with a blank after it, inserted", "1 ", "01", nullptr, false, "01", Clic, 0, con01},
        {"short over another code, left, No", "RA", "RA", "1", true, "01", Clic, vbNo, prima},
        {"short over another code, in hand, No", "RA", "RA", "1", false, "01", Clic, vbNo, prima},
        {"short over another code, in hand by Alt+C, No", "RA", "RA", "1", false, "01", AltC, vbNo, prima},
        {"after a blank over another code, in hand by Alt+C, Yes", "RA", "RA", " 1", false, "01", AltC, vbYes,
         con01},
        {"a new short number, in hand by Alt+C", "RA", "RA", "5", false, "05", AltC, 0,
         {"01=UNICA SOLUZIONE", "05=NUOVA", "R=RATE", "RA=RATEALE", "X1 =VECCHIA"}},
        {"stored with a blank after it, opened", "X1", "X1", nullptr, false, "X1", Clic, 0,
         {"01=UNICA SOLUZIONE", "R=RATE", "RA=RATEALE", "X1 =NUOVA"}},
        {"stored with a blank after it, over another code, No", "RA", "RA", "X1", false, "X1", AltC, vbNo, prima},
        {"lower case over another code, No", "RA", "RA", "r", true, "R", Clic, vbNo, prima},
    };
    const auto tabella = [] {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT Codice, Descrizione FROM TabModalita ORDER BY Codice"));
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return r;
    };
    const auto digita = prova::riscrivi;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        msgbox_script::clear();
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabModalita")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('R', 'RATE'),"
                                             " ('RA', 'RATEALE'), ('01', 'UNICA SOLUZIONE'), ('X1 ', 'VECCHIA')")));
        ASSERT_EQ(tabella(), prima);
        auto w = apri(QStringLiteral("TabModalita"), QString());
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "CodTab"), QString::fromLatin1(k.aperto)));
        auto* gestisci = c<QPushButton>(*w, "cmdRt(1)");
        ASSERT_TRUE(prova::raggiungibile(gestisci));
        QTest::mouseClick(gestisci, Qt::LeftButton);
        prova::calma();
        ASSERT_FALSE(c(*w, "Picture2")->isHidden());
        auto* codice = c<QLineEdit>(*w, "Cod2");
        ASSERT_EQ(codice->text().trimmed(), QString::fromLatin1(k.inCodice));
        if (k.digitato) {
            ASSERT_NO_FATAL_FAILURE(digita(codice, QString::fromLatin1(k.digitato)));
            if (k.lasciato) {
                prova::tab(codice);
                // What the box shows once left is the code the confirm reads.
                EXPECT_EQ(codice->text(), QString::fromLatin1(k.chiesto));
            }
        }
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "Des2"), QStringLiteral("NUOVA")));
        if (k.digitato && !k.lasciato) {
            ASSERT_NO_FATAL_FAILURE(digita(codice, QString::fromLatin1(k.digitato)));
        }
        auto* conferma = c<QPushButton>(*w, "CmdT(0)");
        test::confermaCodiceDigitato(
            QString::fromLatin1(k.chiesto), k.risposta,
            [&] {
                ASSERT_TRUE(prova::raggiungibile(conferma));
                if (k.via == AltC) {
                    prova::altC(QApplication::focusWidget(), conferma);
                } else {
                    QTest::mouseClick(conferma, Qt::LeftButton);
                    QCoreApplication::processEvents();
                }
            },
            [&] { EXPECT_EQ(tabella(), k.righe); }, c(*w, "Picture2"), codice, c<QLineEdit>(*w, "Des2"));
    }
}

// Earlier editors stored one code in two shapes, each a row of its own:
// "1" beside "01", "X1" beside "X1 ", "H3" beside " H3". Each shape typed in
// the search box lists its own row; "&GESTISCI" opens it with its own data,
// and "&CONFERMA" and "&ELIMINA" change that row and only it. The other
// twin's shape typed over the code box (where the box can tell them apart)
// stays that twin, and is written only once asked. A code stored alone
// with a blank before it is listed by its plain shape, also where it is
// wider than the code box (" 12" shows " 1" in the modalities' box).
TEST_F(GesTabelTest, EachShapeOfACodeIsARowOfItsOwn)
{
    const auto digita = prova::riscrivi;
    // The modalities' codes are two wide; a table with wider codes holds
    // the shapes with a blank.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE TabGemelli (Codice TEXT(5) COLLATE NOCASE, Descrizione TEXT(20))")));
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE UNIQUE INDEX TabGemelli_primaria ON TabGemelli (Codice)")));
    struct Libro {
        const char* tabella;
        const char* forme[2];   // the second null: the first stored alone
        const char* cercato;    // typed to list the first shape (null: the shape itself)
    };
    const Libro libri[] = {{"TabModalita", {"01", "1"}, nullptr},   {"TabGemelli", {"X1", "X1 "}, nullptr},
                           {"TabGemelli", {"H3", " H3"}, nullptr},  {"TabGemelli", {" H3", nullptr}, "H3"},
                           {"TabModalita", {" 12", nullptr}, "12"}};
    enum Azione { Gestisci, Conferma, Elimina, Digitata };
    QString nomeTabella;
    const auto tabella = [&nomeTabella] {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT Codice || '=' || Descrizione FROM ") + nomeTabella);
        while (q.next())
            r << q.value(0).toString();
        r.sort();
        return r;
    };
    for (const Libro& libro : libri) {
        nomeTabella = QString::fromLatin1(libro.tabella);
        const auto& l = libro.forme;
        for (int i = 0; i < (l[1] ? 2 : 1); ++i) {
            for (Azione a : {Gestisci, Conferma, Elimina, Digitata}) {
                const QString forma = QString::fromLatin1(l[i]);
                const QString gemella = l[1] ? QString::fromLatin1(l[1 - i]) : QString();
                if (a == Digitata && (gemella.isEmpty() || gemella.trimmed() == forma.trimmed()))
                    continue;
                SCOPED_TRACE(std::string("\"") + l[i] + "\" beside \"" + gemella.toStdString() + "\", "
                             + (a == Gestisci ? "&GESTISCI" : a == Conferma ? "&CONFERMA" : a == Elimina ? "&ELIMINA"
                                                                                         : "twin typed, &CONFERMA"));
                msgbox_script::clear();
                ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ") + nomeTabella));
                for (int j = 0; j < 2; ++j)
                    if (l[j]) {
                        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (Codice, Descrizione) VALUES (?, ?)").arg(nomeTabella),
                                              {QString::fromLatin1(l[j]), j == 0 ? QStringLiteral("PRIMA") : QStringLiteral("SECONDA")}));
                    }
                const QString propria = i == 0 ? QStringLiteral("PRIMA") : QStringLiteral("SECONDA");
                const QString altrui = i == 0 ? QStringLiteral("SECONDA") : QStringLiteral("PRIMA");
                auto w = apri(nomeTabella, QString());
                const QString cercato = i == 0 && libro.cercato ? QString::fromLatin1(libro.cercato) : forma;
                ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "CodTab"), cercato));
                ASSERT_EQ(c<QListWidget>(*w, "Lista")->count(), 1) << righe(*w).join('|').toStdString();
                auto* gestisci = c<QPushButton>(*w, "cmdRt(1)");
                ASSERT_TRUE(prova::raggiungibile(gestisci));
                EXPECT_EQ(gestisci->text(), QStringLiteral("&GESTISCI"));
                QTest::mouseClick(gestisci, Qt::LeftButton);
                prova::calma();
                ASSERT_FALSE(c(*w, "Picture2")->isHidden());
                auto* codice = c<QLineEdit>(*w, "Cod2");
                // The stored code, as far as the box is wide.
                EXPECT_EQ(codice->text().trimmed(), forma.left(codice->maxLength()).trimmed());
                EXPECT_EQ(c<QLineEdit>(*w, "Des2")->text(), propria) << "not the row listed";
                QStringList attese{forma + QLatin1Char('=') + propria};
                if (!gemella.isEmpty())
                    attese << gemella + QLatin1Char('=') + altrui;
                if (a == Conferma) {
                    ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "Des2"), QStringLiteral("NUOVA")));
                    auto* conferma = c<QPushButton>(*w, "CmdT(0)");
                    ASSERT_TRUE(prova::raggiungibile(conferma));
                    QTest::mouseClick(conferma, Qt::LeftButton);
                    prova::calma();
                    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
                    attese[0] = forma + QStringLiteral("=NUOVA");
                } else if (a == Elimina) {
                    msgbox_script::pushAnswer(vbYes);
                    auto* elimina = c<QPushButton>(*w, "CmdT(2)");
                    ASSERT_TRUE(prova::raggiungibile(elimina));
                    QTest::mouseClick(elimina, Qt::LeftButton);
                    prova::calma();
                    EXPECT_EQ(msgbox_script::shownTexts(),
                              QStringList{QStringLiteral("Elimino il codice ") + forma.trimmed() + QStringLiteral(" ?")});
                    attese.removeFirst();
                } else if (a == Digitata) {
                    // The twin's shape typed over the code and the box left:
                    // it stays that shape, the twin's own row.
                    ASSERT_NO_FATAL_FAILURE(digita(codice, gemella));
                    prova::tab(codice);
                    EXPECT_EQ(codice->text(), gemella);
                    ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "Des2"), QStringLiteral("NUOVA")));
                    auto* conferma = c<QPushButton>(*w, "CmdT(0)");
                    test::confermaCodiceDigitato(
                        gemella, vbYes,
                        [&] {
                            ASSERT_TRUE(prova::raggiungibile(conferma));
                            QTest::mouseClick(conferma, Qt::LeftButton);
                            prova::calma();
                        },
                        [] {}, c(*w, "Picture2"), codice, c<QLineEdit>(*w, "Des2"));
                    attese[1] = gemella + QStringLiteral("=NUOVA");
                }
                attese.sort();
                EXPECT_EQ(tabella().join('|').toStdString(), attese.join('|').toStdString());
            }
        }
    }
}

// A code typed in another shape than the one stored (a blank before or
// after it, fewer or more zeros, an accented capital with a blank) lists the
// stored row it names, and only it: "&GESTISCI" opens that row with
// "&ELIMINA". A blank search box lists every row, one past "zzz" too.
TEST_F(GesTabelTest, AStoredCodeTypedInAnotherShapeIsListed)
{
    struct Caso {
        const char* tabella;
        QStringList memorizzati;   // codes stored, described "[code]"
        const char* digitato;
        QStringList elencati;      // the codes listed
    };
    const Caso casi[] = {
        {"TabModalita", {"7"}, " 7", {"7"}},
        {"TabModalita", {"7"}, "7 ", {"7"}},
        {"TabModalita", {"7"}, "07", {"7"}},
        {"TabModalita", {"1", "01"}, " 1", {"1"}},
        {"TabCliRelazioni", {" H3"}, "H3 ", {" H3"}},
        {"TabCliRelazioni", {"AB"}, "AB ", {"AB"}},
        {"TabCliRelazioni", {"\xc3\x89"}, "\xc3\x89 ", {"\xc3\x89"}},
        {"TabNazioni", {"\xc3\x89"}, "\xc3\x89 ", {"\xc3\x89"}},
        {"TabNazioni", {"XA"}, " XA", {"XA"}},
        {"TabModalita", {"\xc3\x89", "R"}, "", {"R", "\xc3\x89"}},
    };
    const auto digita = prova::riscrivi;
    for (const Caso& k : casi) {
        const QString tabella = QString::fromLatin1(k.tabella);
        SCOPED_TRACE(std::string(k.tabella) + " \"" + k.digitato + "\"");
        msgbox_script::clear();
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(tabella)));
        for (const QString& m : k.memorizzati) {
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (Codice, Descrizione) VALUES (?, ?)").arg(tabella),
                                  {m, QLatin1Char('[') + m + QLatin1Char(']')}));
        }
        auto w = apri(tabella, QString());
        auto* ricerca = c<QLineEdit>(*w, "CodTab");
        ASSERT_NO_FATAL_FAILURE(digita(ricerca, QString::fromUtf8(k.digitato)));
        const auto* lista = c<QListWidget>(*w, "Lista");
        QStringList elencati;
        for (int i = 0; i < lista->count(); ++i)
            elencati << lista->item(i)->data(Qt::UserRole).toString();
        const QStringList& attesi = k.elencati;
        EXPECT_EQ(elencati, attesi);
        if (attesi.size() != 1 || ricerca->text().trimmed().isEmpty())
            continue;
        auto* gestisci = c<QPushButton>(*w, "cmdRt(1)");
        EXPECT_EQ(gestisci->text(), QStringLiteral("&GESTISCI"));
        ASSERT_TRUE(prova::raggiungibile(gestisci));
        QTest::mouseClick(gestisci, Qt::LeftButton);
        prova::calma();
        ASSERT_FALSE(c(*w, "Picture2")->isHidden());
        EXPECT_EQ(c<QLineEdit>(*w, "Des2")->text(), QLatin1Char('[') + attesi.first() + QLatin1Char(']'));
        EXPECT_FALSE(c(*w, "CmdT(2)")->isHidden()) << "no &ELIMINA on a stored row";
    }
}

// The code table on the nations deletes a nation only when nothing uses it,
// as the nations' own window: a product quoted in it, a rate, a unit value
// or a client living there keeps it, whatever shape names it.
TEST_F(GesTabelTest, ANationInUseIsNotDeletedFromTheCodeTable)
{
    struct Caso {
        const char* memorizzata;
        const char* uso;          // SQL naming the nation, bound with `forma`
        const char* forma;
    };
    const Caso casi[] = {
        {"XPT", "INSERT INTO TabProdotti (Codice, Descrizione, Moneta) VALUES ('P009', 'PLATINO', ?)", "XPT"},
        {"XPT ", "INSERT INTO TabProdotti (Codice, Descrizione, Moneta) VALUES ('P009', 'PLATINO', ?)", "XPT"},
        {"XPT", "INSERT INTO TabProdotti (Codice, Descrizione, Moneta) VALUES ('P009', 'PLATINO', ?)", " xpt"},
        {"XPT", "INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, 45000, 1.5)", "XPT "},
        {"XPT", "INSERT INTO Clienti (CliCodice, CliRagsoc, CliNazione) VALUES (77, 'ROSSI', ?)", "XPT"},
        {"XPT", nullptr, nullptr},
    };
    const auto digita = prova::riscrivi;
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string("\"") + k.memorizzata + "\", " + (k.uso ? k.uso : "unused"));
        msgbox_script::clear();
        // The unit values live in a file of their own, which this book
        // lacks: an empty table stands for it.
        ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Indici (IndMoneta TEXT)")));
        for (const char* t : {"TabNazioni", "TabProdotti", "TabCambi", "Clienti"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t))));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione) VALUES (?, 'PLATINO')"),
                              {QString::fromLatin1(k.memorizzata)}));
        if (k.uso) {
            ASSERT_TRUE(db().exec(QString::fromLatin1(k.uso), {QString::fromLatin1(k.forma)})) << db().lastError().toStdString();
        }
        auto w = apri(QStringLiteral("TabNazioni"), QString());
        ASSERT_NO_FATAL_FAILURE(digita(c<QLineEdit>(*w, "CodTab"), QStringLiteral("XPT")));
        auto* gestisci = c<QPushButton>(*w, "cmdRt(1)");
        ASSERT_TRUE(prova::raggiungibile(gestisci));
        QTest::mouseClick(gestisci, Qt::LeftButton);
        prova::calma();
        ASSERT_FALSE(c(*w, "Picture2")->isHidden());
        msgbox_script::pushAnswer(vbYes);
        auto* elimina = c<QPushButton>(*w, "CmdT(2)");
        ASSERT_TRUE(prova::raggiungibile(elimina));
        QTest::mouseClick(elimina, Qt::LeftButton);
        prova::calma();
        const QStringList mostrati = msgbox_script::shownTexts();
        ASSERT_FALSE(mostrati.isEmpty());
        EXPECT_EQ(mostrati.first(), QStringLiteral("Elimino il codice XPT ?"));
        if (k.uso) {
            EXPECT_EQ(mostrati.value(1), QStringLiteral("NON CANCELLO XPT"));
        }
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabNazioni")).toInt(), k.uso ? 1 : 0);
    }
}
