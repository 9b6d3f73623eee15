// The category editor, the group editor and the category list: what each
// state shows, what a save or a delete leaves in the tables, and that a
// refused write changes nothing and keeps the window open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/Modali.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/ui/Colori.h"
#include "mandates/products/TabellaCategorie.h"
#include "mandates/products/TabellaGruppi.h"
#include "mandates/products/ui/AggCateg.h"
#include "mandates/products/ui/AggGruppi.h"
#include "mandates/products/ui/GesCategorie.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "support/DbPrincipale.h"
#include "support/Tasti.h"

using namespace vestra;

namespace {

struct TabelleProdotti : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        percorsi().gsFileIni = dir.filePath(QStringLiteral("Vestra11PP.ini"));
        percorsi().gsCartellaTemp = dir.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        impostaDialogoColore({});
        test::DbPrincipale::TearDown();
    }
    static QVariantList riga(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery q = db().query(sql, binds);
        QVariantList r;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i);
        return r;
    }
    template <typename W>
    static QPushButton* pulsante(W& w, const QString& nome)
    {
        return w.template findChild<QPushButton*>(nome);
    }
    template <typename W>
    static QLineEdit* campo(W& w, const QString& nome)
    {
        return w.template findChild<QLineEdit*>(nome);
    }
    // Types a code in Cod1 and leaves the field, as a user does with Tab.
    template <typename W>
    static void digitaCodice(W& w, const QString& codice)
    {
        QLineEdit* cod = campo(w, QStringLiteral("Cod1"));
        cod->setFocus();
        QApplication::processEvents();
        cod->setText(codice);
        campo(w, QStringLiteral("Btxt(1)"))->setFocus();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(TabelleProdotti, CategoryEditorInsertsChangesAndDeletes)
{
    // A new code saved with only its class chosen: empty totaliser, the
    // type the box showed ("N=No"), the class, black.
    {
        AggCateg w;
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        digitaCodice(w, QStringLiteral("OBBL"));
        EXPECT_EQ(w.stato(), AggCateg::Stato::Inserimento);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("INSERIMENTO CATEGORIE DI PRODOTTI"));
        EXPECT_TRUE(msgbox_script::shown().empty());
        w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->setCurrentIndex(2);
        pulsante(w, QStringLiteral("Cmdv(1)"))->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(riga(QStringLiteral("SELECT Codice, Totale, Tipo, ColonnaBC, BuoniCattivi, Colore FROM TabCategorie")),
              (QVariantList{QStringLiteral("OBBL"), QString(), QStringLiteral("N"), 0, QStringLiteral("2"), 0}));

    // The first letters of the only code beginning with them show it for change.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore) "
                                         "VALUES ('AZIONI', ' A ', NULL, 'X', 255)")));
    statoCore().gsCodiceScelto = QStringLiteral("AZ");
    {
        AggCateg w;
        w.show();
        EXPECT_TRUE(statoCore().gsCodiceScelto.isEmpty());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("VARIAZIONE CATEGORIE DI PRODOTTI"));
        EXPECT_EQ(campo(w, QStringLiteral("Cod1"))->text(), QStringLiteral("AZIONI"));
        EXPECT_FALSE(campo(w, QStringLiteral("Cod1"))->isEnabled());
        EXPECT_EQ(campo(w, QStringLiteral("Btxt(1)"))->text(), QStringLiteral("A"));
        // A missing type shows "N=No"; a class that matches no entry shows none.
        EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbSvInd"))->currentText(), QStringLiteral("N=No"));
        EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->currentIndex(), -1);
        EXPECT_EQ(w.colore(), 255);
        // A cancelled colour dialog keeps the colour.
        impostaDialogoColore([](QWidget*, ColoriPersonalizzati&) { return std::optional<QColor>(); });
        QTest::mouseClick(campo(w, QStringLiteral("Btxt(2)")), Qt::LeftButton);
        EXPECT_EQ(w.colore(), 255);
        impostaDialogoColore([](QWidget*, ColoriPersonalizzati&) { return std::optional<QColor>(QColor(0, 0, 255)); });
        QTest::mouseClick(campo(w, QStringLiteral("Btxt(2)")), Qt::LeftButton);
        EXPECT_EQ(w.colore(), 0xFF0000);
        // No to the delete question: nothing goes, the window stays.
        msgbox_script::pushAnswer(vbNo);
        pulsante(w, QStringLiteral("Cmdv(2)"))->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(msgbox_script::shown().back().text, QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA CATEGORIA"));
        // The class that matched no entry is asked for, not taken as "0".
        pulsante(w, QStringLiteral("Cmdv(1)"))->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(msgbox_script::shown().back().text, QStringLiteral("INDICARE BUONI/CATTIVI"));
        EXPECT_EQ(riga(QStringLiteral("SELECT BuoniCattivi, Colore FROM TabCategorie WHERE Codice = 'AZIONI'")),
                  (QVariantList{QStringLiteral("X"), 255}));
        // "0 - DA ESCLUDERE" chosen is stored as chosen.
        w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->setCurrentIndex(0);
        pulsante(w, QStringLiteral("Cmdv(1)"))->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    // The class and the colour changed; the totaliser and the Null type,
    // untouched, stay as stored.
    EXPECT_EQ(riga(QStringLiteral("SELECT Totale, Tipo IS NULL, BuoniCattivi, Colore FROM TabCategorie"
                                  " WHERE Codice = 'AZIONI'")),
              (QVariantList{QStringLiteral(" A "), 1, QStringLiteral("0"), 0xFF0000}));

    statoCore().gsCodiceScelto = QStringLiteral("AZIONI");
    {
        AggCateg w;
        w.show();
        msgbox_script::pushAnswer(vbYes);
        pulsante(w, QStringLiteral("Cmdv(2)"))->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(riga(QStringLiteral("SELECT Codice FROM TabCategorie WHERE Codice = 'AZIONI'")).isEmpty());
}

TEST_F(TabelleProdotti, CategoryEditorAsksForACodeAndKeepsARefusedSaveOpen)
{
    AggCateg w;
    w.show();
    ASSERT_TRUE(prova::attivata(&w));
    digitaCodice(w, QStringLiteral("   "));
    ASSERT_FALSE(msgbox_script::shown().empty());
    EXPECT_EQ(msgbox_script::shown().back().text, QStringLiteral("INDICARE UNA CATEGORIA"));
    EXPECT_EQ(w.stato(), AggCateg::Stato::AttesaCodice);

    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON TabCategorie "
                                         "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")));
    msgbox_script::clear();
    digitaCodice(w, QStringLiteral("NUOVA"));
    ASSERT_EQ(w.stato(), AggCateg::Stato::Inserimento);
    w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->setCurrentIndex(1);
    pulsante(w, QStringLiteral("Cmdv(1)"))->click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_FALSE(msgbox_script::shown().empty());
    EXPECT_TRUE(msgbox_script::shown().back().text.startsWith(QStringLiteral("Errore in scrittura")));
    EXPECT_TRUE(msgbox_script::shown().back().text.contains(QStringLiteral("rifiutato")));
    EXPECT_EQ(riga(QStringLiteral("SELECT COUNT(*) FROM TabCategorie")), QVariantList{0});
}

// A new category is saved only with its good/bad class chosen, however the
// save is confirmed (a click on "&CONFERMA" or Alt+C): without one the save
// says so, puts the focus on the class list, keeps the window open and
// stores nothing; "0 - DA ESCLUDERE" is a choice like any other.
// A new code typed with blanks before or after it is stored without them,
// and typed again in any of those shapes opens the stored category.
TEST_F(TabelleProdotti, CategoryEditorStoresANewCodeWithoutTheBlanksAroundIt)
{
    const QStringList forme{QStringLiteral(" 7"), QStringLiteral("7 "), QStringLiteral(" 7 ")};
    // The editor opened empty, the code typed key by key and left with Tab.
    const auto apri = [](AggCateg& w, const QString& codice) {
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        ASSERT_NO_FATAL_FAILURE(prova::riscrivi(campo(w, QStringLiteral("Cod1")), codice));
        prova::tab(campo(w, QStringLiteral("Cod1")));
    };
    for (const QString& nuovo : forme) {
        SCOPED_TRACE(("new \"" + nuovo + "\"").toStdString());
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCategorie")));
        {
            AggCateg w;
            ASSERT_NO_FATAL_FAILURE(apri(w, nuovo));
            ASSERT_EQ(w.stato(), AggCateg::Stato::Inserimento);
            // The box shows the code as it will be stored.
            EXPECT_EQ(campo(w, QStringLiteral("Cod1"))->text().toStdString(), "7");
            w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->setCurrentIndex(3);
            QTest::mouseClick(pulsante(w, QStringLiteral("Cmdv(1)")), Qt::LeftButton);
            EXPECT_EQ(w.result(), QDialog::Accepted);
        }
        EXPECT_EQ(riga(QStringLiteral("SELECT group_concat('[' || Codice || ']') FROM TabCategorie")),
                  QVariantList{QStringLiteral("[7]")});
        for (const QString& digitato : forme) {
            SCOPED_TRACE(("typed \"" + digitato + "\"").toStdString());
            AggCateg w;
            ASSERT_NO_FATAL_FAILURE(apri(w, digitato));
            EXPECT_EQ(w.stato(), AggCateg::Stato::Variazione);
        }
    }
    // The writer itself: a new code goes in trimmed, a row stored with a
    // blank before its code (an older book) is written over as it is shown.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCategorie")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES (' 9', '1')")));
    for (const char* codice : {" 8 ", " 9"})
        EXPECT_TRUE(SalvaCategoria({QString::fromLatin1(codice), QString(), QStringLiteral("N"), QStringLiteral("3"), 0},
                                   ColonneScritte::tutte()).ok)
            << codice;
    EXPECT_EQ(riga(QStringLiteral("SELECT group_concat('[' || Codice || ']' || BuoniCattivi, ' ') FROM"
                                  " (SELECT * FROM TabCategorie ORDER BY trim(Codice))")),
              QVariantList{QStringLiteral("[8]3 [ 9]3")});
}

// A category stored in two shapes ("X1" beside "X1 ", " H3" beside "H3"):
// each shape typed key by key opens its own row, shown with its key whole,
// and "&CONFERMA" after a change writes that row and only it.
TEST_F(TabelleProdotti, CategoryEditorWritesTheTwinItShows)
{
    const auto righe = [] {
        return riga(QStringLiteral("SELECT group_concat('[' || Codice || ']=' || Totale, '|') FROM"
                                   " (SELECT * FROM TabCategorie ORDER BY Codice)"))
            .value(0)
            .toString()
            .toStdString();
    };
    const char* aperti[][2] = {{"X1 ", "B"}, {" H3", "D"}, {"X1", "A"}, {"H3", "C"}};
    for (const auto& [chiave, totale] : aperti) {
        SCOPED_TRACE(std::string("\"") + chiave + "\"");
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCategorie")));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi) VALUES"
                                             " ('X1', 'A', 'N', '1'), ('X1 ', 'B', 'N', '1'), ('H3', 'C', 'N', '1'),"
                                             " (' H3', 'D', 'N', '1')")));
        const QString k = QString::fromLatin1(chiave);
        std::string attese = righe();
        const std::string prima = "[" + std::string(chiave) + "]=" + totale;
        attese.replace(attese.find(prima), prima.size(), "[" + std::string(chiave) + "]=Z");
        AggCateg w;
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        QLineEdit* codice = campo(w, QStringLiteral("Cod1"));
        ASSERT_NO_FATAL_FAILURE(prova::riscrivi(codice, k));
        prova::tab(codice);
        ASSERT_EQ(w.stato(), AggCateg::Stato::Variazione);
        EXPECT_EQ(codice->text().toStdString(), chiave) << "the box does not hold the key shown";
        QLineEdit* totaleBox = campo(w, QStringLiteral("Btxt(1)"));
        EXPECT_EQ(totaleBox->text().trimmed().toStdString(), totale) << "not the row typed";
        ASSERT_NO_FATAL_FAILURE(prova::riscrivi(totaleBox, QStringLiteral("Z")));
        QTest::mouseClick(pulsante(w, QStringLiteral("Cmdv(1)")), Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(righe(), attese);
    }
}

TEST_F(TabelleProdotti, CategoryEditorAsksForAClass)
{
    struct Caso {
        const char* nome;
        int classe;   // entry chosen, -1 none
        bool altC;
    };
    for (const Caso& c : {Caso{"none, clicked", -1, false}, Caso{"none, Alt+C", -1, true},
                          Caso{"to exclude, clicked", 0, false}, Caso{"class 4, Alt+C", 4, true}}) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCategorie")));
        msgbox_script::clear();
        AggCateg w;
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        digitaCodice(w, QStringLiteral("FON"));
        ASSERT_EQ(w.stato(), AggCateg::Stato::Inserimento);
        auto* classi = w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"));
        ASSERT_EQ(classi->count(), 10);
        EXPECT_EQ(classi->currentIndex(), -1) << "a class proposed";
        if (c.classe >= 0)
            classi->setCurrentIndex(c.classe);
        if (c.altC) {
            // The mnemonic presses the button as a click does, a moment later.
            prova::altC(campo(w, QStringLiteral("Btxt(1)")), pulsante(w, QStringLiteral("Cmdv(1)")));
        } else {
            QTest::mouseClick(pulsante(w, QStringLiteral("Cmdv(1)")), Qt::LeftButton);
        }
        QApplication::processEvents();
        if (c.classe < 0) {
            EXPECT_TRUE(w.isVisible());
            ASSERT_EQ(msgbox_script::shown().size(), 1u);
            EXPECT_EQ(msgbox_script::shown().back().text, QStringLiteral("INDICARE BUONI/CATTIVI"));
            EXPECT_TRUE(classi->hasFocus());
            EXPECT_EQ(riga(QStringLiteral("SELECT COUNT(*) FROM TabCategorie")), QVariantList{0});
        } else {
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_TRUE(msgbox_script::shown().empty());
            EXPECT_EQ(riga(QStringLiteral("SELECT BuoniCattivi FROM TabCategorie WHERE Codice = 'FON'")),
                      QVariantList{QString::number(c.classe)});
        }
    }
}

TEST_F(TabelleProdotti, GroupEditorOfTheSecondGroupingStaysOpenBetweenGroups)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabGruppi2 VALUES ('A', 'AZIONARI'), ('B', 'BILANCIATI')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabGruppi VALUES ('K', 'DEL PRIMO')")));
    AggGruppi w;
    w.setPlQualeGruppo(QStringLiteral("2"));
    w.show();
    ASSERT_TRUE(prova::attivata(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("GESTIONE GRUPPI DI PRODOTTI  (2)"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Panel2"))->text(), QStringLiteral(" Record totali=2"));

    // "&-  <" on the first group does nothing; "&+  >" from an empty code shows the first.
    pulsante(w, QStringLiteral("Muoviti(0)"))->click();
    EXPECT_EQ(campo(w, QStringLiteral("Cod1"))->text(), QStringLiteral("A"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("VARIAZIONE GRUPPI PRODOTTI  (2)"));
    pulsante(w, QStringLiteral("Muoviti(1)"))->click();
    EXPECT_EQ(campo(w, QStringLiteral("Cod1"))->text(), QStringLiteral("A"));
    pulsante(w, QStringLiteral("Cmdv(3)"))->click();

    // An unknown code answered No: nothing happens.
    msgbox_script::pushAnswer(vbNo);
    digitaCodice(w, QStringLiteral("Q"));
    EXPECT_EQ(msgbox_script::shown().back().text, QStringLiteral("GRUPPO INESISTENTE: INSERISCI"));
    EXPECT_EQ(w.stato(), AggGruppi::Stato::AttesaCodice);

    // Yes: a new "K" in the second grouping, blank description, black colour.
    msgbox_script::pushAnswer(vbYes);
    digitaCodice(w, QStringLiteral("K"));
    ASSERT_EQ(w.stato(), AggGruppi::Stato::Inserimento);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("INSERIMENTO GRUPPI PRODOTTI  (2)"));
    pulsante(w, QStringLiteral("Cmdv(1)"))->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.stato(), AggGruppi::Stato::AttesaCodice);
    EXPECT_TRUE(campo(w, QStringLiteral("Cod1"))->isEnabled());
    EXPECT_EQ(campo(w, QStringLiteral("Cod1"))->text(), QStringLiteral("K"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Panel2"))->text(), QStringLiteral(" Record totali=3"));
    EXPECT_EQ(riga(QStringLiteral("SELECT GrpDescrizione FROM TabGruppi2 WHERE GrpCodice = 'K'")),
              QVariantList{QStringLiteral(" ")});
    EXPECT_EQ(riga(QStringLiteral("SELECT GrpDescrizione FROM TabGruppi WHERE GrpCodice = 'K'")),
              QVariantList{QStringLiteral("DEL PRIMO")});
    EXPECT_EQ(riga(QStringLiteral("SELECT ColRgb FROM ColoriGrp WHERE ColGrp = 'K'")), QVariantList{0});

    // Deleting keeps the colour row.
    digitaCodice(w, QStringLiteral("K"));
    ASSERT_EQ(w.stato(), AggGruppi::Stato::Variazione);
    msgbox_script::pushAnswer(vbYes);
    pulsante(w, QStringLiteral("Cmdv(2)"))->click();
    EXPECT_TRUE(riga(QStringLiteral("SELECT 1 FROM TabGruppi2 WHERE GrpCodice = 'K'")).isEmpty());
    EXPECT_EQ(riga(QStringLiteral("SELECT ColRgb FROM ColoriGrp WHERE ColGrp = 'K'")), QVariantList{0});
    EXPECT_TRUE(w.isVisible());
}

// A new group's code is stored as the rule reads it, trimmed and in
// capitals, colour row included; a group stored with a blank before its code
// (an older book) is written over under its stored key, no twin added.
TEST_F(TabelleProdotti, ANewGroupCodeIsStoredTrimmed)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabGruppi2 VALUES (' Y', 'VECCHIO')")));
    struct Caso {
        const char* gruppo;
        const char* codice;
    };
    for (const Caso k : {Caso{"1", " z "}, Caso{"2", "W "}, Caso{"2", "Y"}})
        EXPECT_TRUE(SalvaGruppo(QString::fromLatin1(k.gruppo), QString::fromLatin1(k.codice), QStringLiteral("NUOVO"), 5).ok)
            << k.codice;
    EXPECT_EQ(riga(QStringLiteral("SELECT group_concat('[' || GrpCodice || ']' || GrpDescrizione, ' ') FROM TabGruppi")),
              QVariantList{QStringLiteral("[Z]NUOVO")});
    EXPECT_EQ(riga(QStringLiteral("SELECT group_concat('[' || GrpCodice || ']' || GrpDescrizione, ' ') FROM"
                                  " (SELECT * FROM TabGruppi2 ORDER BY trim(GrpCodice))")),
              QVariantList{QStringLiteral("[W]NUOVO [ Y]NUOVO")});
    EXPECT_EQ(riga(QStringLiteral("SELECT group_concat('[' || ColGrp || ']', ' ') FROM"
                                  " (SELECT * FROM ColoriGrp WHERE trim(ColGrp) IN ('W', 'Y', 'Z') ORDER BY trim(ColGrp))")),
              QVariantList{QStringLiteral("[W] [ Y] [Z]")});
}

// The category list's "&INSERISCI" offered for a text no category begins
// with becomes "&GESTISCI" once the text lists one ("7 " lists "7"), and
// opens that category.
TEST_F(TabelleProdotti, TheCategoryListNamesTheButtonByWhatItOpens)
{
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCategorie")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice) VALUES ('7'), ('AZI'), (' BZI')")));
    statoCore().gsCodiceScelto.clear();
    GesCategorie w;
    w.show();
    ASSERT_TRUE(prova::attivata(&w));
    QLineEdit* ricerca = campo(w, QStringLiteral("CodTab"));
    auto* centrale = pulsante(w, QStringLiteral("cmdRt(1)"));
    ASSERT_NO_FATAL_FAILURE(prova::riscrivi(ricerca, QStringLiteral("X")));
    EXPECT_EQ(centrale->text(), QStringLiteral("&INSERISCI"));
    // "X" selected and typed over: the list goes from none to one row.
    prova::tasto(ricerca, Qt::Key_Home, Qt::ShiftModifier);
    prova::tastiIn(ricerca, QStringLiteral("7 "));
    ASSERT_TRUE(prova::finche([&] { return ricerca->text() == QLatin1String("7 "); }));
    auto* griglia = w.findChild<QTableView*>();
    ASSERT_EQ(griglia->model()->rowCount(), 1);
    EXPECT_EQ(centrale->text(), QStringLiteral("&GESTISCI"));
    bool aperto = false;
    QString codiceAperto;
    test::quandoApre<AggCateg>(
        [&](AggCateg* e) {
            codiceAperto = campo(*e, QStringLiteral("Cod1"))->text();
            test::premi(e, QStringLiteral("&USCITA"));
        },
        &aperto);
    ASSERT_TRUE(prova::raggiungibile(centrale));
    QTest::mouseClick(centrale, Qt::LeftButton);
    prova::finche([&] { return aperto; });
    EXPECT_TRUE(aperto);
    EXPECT_EQ(codiceAperto.trimmed(), QStringLiteral("7"));

    // The beginning of a code stored with a blank before it lists that row,
    // and the editor opens it, not a new code.
    ASSERT_NO_FATAL_FAILURE(prova::riscrivi(ricerca, QStringLiteral("X")));
    EXPECT_EQ(centrale->text(), QStringLiteral("&INSERISCI"));
    prova::tasto(ricerca, Qt::Key_Home, Qt::ShiftModifier);
    prova::tastiIn(ricerca, QStringLiteral("BZ"));
    ASSERT_TRUE(prova::finche([&] { return ricerca->text() == QLatin1String("BZ"); }));
    ASSERT_EQ(griglia->model()->rowCount(), 1);
    EXPECT_EQ(griglia->model()->index(0, 0).data().toString(), QStringLiteral(" BZI"));
    EXPECT_EQ(centrale->text(), QStringLiteral("&GESTISCI"));
    aperto = false;
    test::quandoApre<AggCateg>(
        [&](AggCateg* e) {
            codiceAperto = campo(*e, QStringLiteral("Cod1"))->text();
            EXPECT_EQ(e->windowTitle().toStdString(), "VARIAZIONE CATEGORIE DI PRODOTTI");
            test::premi(e, QStringLiteral("&USCITA"));
        },
        &aperto);
    QTest::mouseClick(centrale, Qt::LeftButton);
    prova::finche([&] { return aperto; });
    EXPECT_TRUE(aperto);
    EXPECT_EQ(codiceAperto, QStringLiteral(" BZI"));

    // So does the editor's own code box, the beginning typed there.
    AggCateg e;
    e.show();
    ASSERT_TRUE(prova::esposta(&e));
    QApplication::setActiveWindow(&e);
    QLineEdit* codice = campo(e, QStringLiteral("Cod1"));
    ASSERT_NO_FATAL_FAILURE(prova::riscrivi(codice, QStringLiteral("BZ")));
    prova::tab(codice);
    ASSERT_TRUE(prova::finche([&] { return !codice->isEnabled(); }));
    EXPECT_EQ(codice->text(), QStringLiteral(" BZI"));
    EXPECT_EQ(e.windowTitle().toStdString(), "VARIAZIONE CATEGORIE DI PRODOTTI");
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
}

TEST_F(TabelleProdotti, AGroupWhoseColourCannotBeWrittenIsNotWrittenEither)
{
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON ColoriGrp "
                                         "BEGIN SELECT RAISE(ABORT, 'colore rifiutato'); END")));
    AggGruppi w;
    w.show();
    ASSERT_TRUE(prova::attivata(&w));
    msgbox_script::pushAnswer(vbYes);
    digitaCodice(w, QStringLiteral("Z"));
    ASSERT_EQ(w.stato(), AggGruppi::Stato::Inserimento);
    pulsante(w, QStringLiteral("Cmdv(1)"))->click();
    EXPECT_EQ(w.stato(), AggGruppi::Stato::Inserimento);
    EXPECT_TRUE(msgbox_script::shown().back().text.contains(QStringLiteral("colore rifiutato")));
    EXPECT_EQ(riga(QStringLiteral("SELECT COUNT(*) FROM TabGruppi")), QVariantList{0});
}

TEST_F(TabelleProdotti, CategoryListButtonsFollowRowsAndText)
{
    struct Caso {
        const char* categorie;   // codes separated by ","
        const char* testo;
        bool conferma;
        bool centrale;
        const char* didascalia;
    } casi[] = {
        {"", "ZZZ", false, true, "&INSERISCI"},
        {"", "", false, false, nullptr},
        {"AZIONI", "AZ", true, true, "&X SELEZIONA"},
        {"AZIONI", "", false, true, "&X SELEZIONA"},
        {"AZIONI,OBBL", "", true, true, "&X SELEZIONA"},
    };
    for (const Caso& c : casi) {
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCategorie")));
        for (const QString& cod : QString::fromLatin1(c.categorie).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice) VALUES (?)"), {cod}));
        statoCore().gsCodiceScelto = QString::fromLatin1(c.testo);
        GesCategorie w;
        SCOPED_TRACE(std::string(c.categorie) + " / " + c.testo);
        EXPECT_EQ(pulsante(w, QStringLiteral("cmdRt(0)"))->isEnabled(), c.conferma);
        EXPECT_EQ(pulsante(w, QStringLiteral("cmdRt(1)"))->isEnabled(), c.centrale);
        if (c.didascalia) {
            EXPECT_EQ(pulsante(w, QStringLiteral("cmdRt(1)"))->text(), QString::fromLatin1(c.didascalia));
        }
    }
}

TEST_F(TabelleProdotti, CategoryListFiltersLiterallyAndSortsByTheHeading)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Colore) VALUES "
                                         "('AZIONI', '1', 255), ('O''REILLY', '3', NULL), ('[ALTRO', '2', NULL), "
                                         "('OBBL', '3', 0)")));
    GesCategorie w;
    w.show();
    ASSERT_TRUE(prova::attivata(&w));
    // Every column whole, the last ("Colore") too: nothing to scroll sideways.
    EXPECT_EQ(w.findChild<QTableView*>(QStringLiteral("TDBGrid2"))->horizontalScrollBar()->maximum(), 0);
    auto codici = [&] {
        QStringList r;
        for (int i = 0; i < w.modello()->rowCount(); ++i)
            r << w.modello()->riga(i).codice;
        return r;
    };
    // Codes compare as the column does: letters without regard to case.
    EXPECT_EQ(codici(), (QStringList{"[ALTRO", "AZIONI", "O'REILLY", "OBBL"}));
    // Right button on "Tot": descending, then by code.
    w.ordinaPer(2, Qt::RightButton);
    EXPECT_EQ(codici(), (QStringList{"O'REILLY", "OBBL", "[ALTRO", "AZIONI"}));
    w.ordinaPer(0, Qt::LeftButton);

    QLineEdit* cod = campo(w, QStringLiteral("CodTab"));
    cod->setFocus();
    QApplication::processEvents();
    for (const auto& [testo, attesi] : std::vector<std::pair<QString, QStringList>>{
             {QStringLiteral("O'R"), {"O'REILLY"}},
             {QStringLiteral("[A"), {"[ALTRO"}},
             {QStringLiteral("   "), {"[ALTRO", "AZIONI", "O'REILLY", "OBBL"}},
             {QStringLiteral("%"), {}}}) {
        cod->setText(testo);
        EXPECT_EQ(codici(), attesi) << testo.toStdString();
    }
    // A row in its colour; one without keeps the grid's.
    cod->setText(QString());
    EXPECT_EQ(w.modello()->data(w.modello()->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(w.modello()->data(w.modello()->index(0, 0), Qt::ForegroundRole).isValid());

    // The export writes what the list shows.
    ScriviIni(percorsi().gsFileIni, QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), QStringLiteral("/bin/true"));
    pulsante(w, QStringLiteral("cmdExcel"))->click();
    QFile f(dir.filePath(QStringLiteral("EXPCategorie.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readLine().startsWith("\xEF\xBB\xBF" "CODICE;BC;Tot;Sv.Ind.;Colore;"));

    // "&USCITA" hands nothing back, even with a row current.
    pulsante(w, QStringLiteral("cmdRt(2)"))->click();
    EXPECT_TRUE(statoCore().gsCodiceScelto.isEmpty());
}

TEST_F(TabelleProdotti, AnUnknownCodeIsInsertedThroughTheEditorAndListed)
{
    statoCore().gsCodiceScelto = QStringLiteral("ZZZ");
    GesCategorie w;
    w.show();
    ASSERT_EQ(pulsante(w, QStringLiteral("cmdRt(1)"))->text(), QStringLiteral("&INSERISCI"));
    QString titoloEditor;
    QTimer::singleShot(0, [&] {
        auto* e = qobject_cast<AggCateg*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        titoloEditor = e->windowTitle();
        e->findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->setCurrentIndex(4);
        e->findChild<QPushButton*>(QStringLiteral("Cmdv(1)"))->click();
    });
    pulsante(w, QStringLiteral("cmdRt(1)"))->click();
    EXPECT_EQ(titoloEditor, QStringLiteral("INSERIMENTO CATEGORIE DI PRODOTTI"));
    ASSERT_EQ(w.modello()->rowCount(), 1);
    EXPECT_EQ(w.modello()->riga(0).codice, QStringLiteral("ZZZ"));

    // The category just added can be handed back at once; the text
    // changed, confirming hands the current code back.
    EXPECT_TRUE(pulsante(w, QStringLiteral("cmdRt(0)"))->isEnabled());
    w.activateWindow();
    ASSERT_TRUE(prova::attivata(&w));
    QLineEdit* cod = campo(w, QStringLiteral("CodTab"));
    cod->setFocus();
    QApplication::processEvents();
    cod->setText(QStringLiteral("ZZ"));
    pulsante(w, QStringLiteral("cmdRt(0)"))->click();
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("ZZZ"));
}

// Earlier editors stored one code in two shapes, each a row of its own:
// "A1" beside "A1 " or " A1". In the group and the category editors the
// code typed opens its plain row (a code stored alone with a blank before or
// after it is found), and "&CONFERMA" and "&ELIMINA" change that row and
// only it. Where the code box is wide enough, the other shape typed, blank
// and all, opens that twin, and the buttons change it alone.
TEST_F(TabelleProdotti, EachShapeOfACodeIsARowOfItsOwn)
{
    struct Editore {
        const char* tabella;
        const char* colonnaCodice;
        const char* colonna;   // the column Btxt(1) shows
        const char* codice;    // a code as wide as the box
        const char* valori[3];  // the first row's, the second's, the new one (as wide as the box)
        bool gemellaDigitabile;  // the box takes a shape with a blank
        std::function<std::unique_ptr<QDialog>()> apri;
    };
    const Editore editori[] = {
        {"TabGruppi", "GrpCodice", "GrpDescrizione", "A", {"PRIMA", "SECONDA", "NUOVA"}, false,
         [] { return std::make_unique<AggGruppi>(); }},
        {"TabCategorie", "Codice", "Totale", "A1", {"P", "S", "N"}, true, [] { return std::make_unique<AggCateg>(); }},
    };
    // The shapes of the code (%1).
    const char* const libri[][2] = {{"%1", "%1 "}, {"%1", " %1"}, {" %1", nullptr}, {"%1 ", nullptr}};
    enum Azione { Apri, Conferma, Elimina };
    for (const Editore& ed : editori) {
        const QString tabella = QString::fromLatin1(ed.tabella);
        const QString righe = QStringLiteral("SELECT %2 || '=' || %3 FROM %1")
                                  .arg(tabella, QString::fromLatin1(ed.colonnaCodice), QString::fromLatin1(ed.colonna));
        const auto tutte = [&righe] {
            QStringList r;
            QSqlQuery q = db().query(righe);
            while (q.next())
                r << q.value(0).toString();
            r.sort();
            return r;
        };
        for (const auto& l : libri) {
            for (int i = 0; i < (l[1] && ed.gemellaDigitabile ? 2 : 1); ++i) {
                for (Azione a : {Apri, Conferma, Elimina}) {
                    const QString plain = QString::fromLatin1(ed.codice);
                    const QString forma = QString::fromLatin1(l[i]).arg(plain);
                    SCOPED_TRACE(std::string(ed.tabella) + " \"" + forma.toStdString() + "\" beside \""
                                 + (l[1] ? QString::fromLatin1(l[1 - i]).arg(plain).toStdString() : std::string())
                                 + "\", " + (a == Apri ? "Tab" : a == Conferma ? "&CONFERMA" : "&ELIMINA"));
                    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ") + tabella));
                    for (int j = 0; j < 2; ++j) {
                        if (!l[j])
                            continue;
                        const QString valore = QString::fromLatin1(ed.valori[j]);
                        ASSERT_TRUE(db().exec(tabella == QLatin1String("TabGruppi")
                                                  ? QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione)"
                                                                   " VALUES (?, ?)")
                                                  : QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo,"
                                                                   " BuoniCattivi, Colore) VALUES (?, ?, 'N', '1', 0)"),
                                              {QString::fromLatin1(l[j]).arg(plain), valore}));
                    }
                    const QString propria = QString::fromLatin1(ed.valori[i]);
                    const QString nuova = QString::fromLatin1(ed.valori[2]);
                    QStringList attese = tutte();
                    msgbox_script::clear();
                    std::unique_ptr<QDialog> w = ed.apri();
                    w->show();
                    ASSERT_TRUE(prova::esposta(w.get()));
                    QApplication::setActiveWindow(w.get());
                    QLineEdit* codice = campo(*w, QStringLiteral("Cod1"));
                    QLineEdit* testo = campo(*w, QStringLiteral("Btxt(1)"));
                    ASSERT_NO_FATAL_FAILURE(prova::riscrivi(codice, i == 0 ? plain : forma));
                    prova::tab(codice);
                    ASSERT_TRUE(prova::finche([&] { return testo->text().trimmed() == propria; }))
                        << testo->text().toStdString() << msgbox_script::shownTexts().join('|').toStdString();
                    if (a == Conferma) {
                        ASSERT_NO_FATAL_FAILURE(prova::riscrivi(testo, nuova));
                        QPushButton* conferma = pulsante(*w, QStringLiteral("Cmdv(1)"));
                        ASSERT_TRUE(prova::raggiungibile(conferma));
                        QTest::mouseClick(conferma, Qt::LeftButton);
                        prova::calma();
                        attese.removeAll(forma + QLatin1Char('=') + propria);
                        attese << forma + QLatin1Char('=') + nuova;
                        attese.sort();
                    } else if (a == Elimina) {
                        msgbox_script::pushAnswer(vbYes);
                        QPushButton* elimina = pulsante(*w, QStringLiteral("Cmdv(2)"));
                        ASSERT_TRUE(prova::raggiungibile(elimina));
                        QTest::mouseClick(elimina, Qt::LeftButton);
                        prova::calma();
                        attese.removeAll(forma + QLatin1Char('=') + propria);
                    }
                    EXPECT_EQ(tutte(), attese) << msgbox_script::shownTexts().join('|').toStdString();
                }
            }
        }
    }
}
