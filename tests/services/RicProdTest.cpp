// The product search: what the typed text lists, the closed products, the
// button rules by mode and rows, what the window hands back, and a failed
// statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QMap>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/Impostazioni.h"
#include "core/Lookup.h"
#include "core/ui/RicercaProdotti.h"
#include "core/StatoCore.h"
#include "platform/ui/MsgBox.h"
#include "services/ProdottiRicerca.h"
#include "platform/ui/Griglia.h"
#include "services/ui/RicProd.h"
#include "support/DbPrincipale.h"
#include "support/Tasti.h"

using namespace vestra;

namespace {

struct RicProdTest : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, Colore) VALUES ('AZ', 'N', 255), "
                                             "('OB', 'S', NULL)")));
        struct Riga {
            const char* codice;
            const char* descrizione;
            const char* categoria;
            int noIndici;
            const char* finanziaria;
        } righe[] = {
            {"AB1", "FONDO ALFA", "AZ", 0, "R"},
            {"AB2", "FONDO BETA", "OB", 1, "A"},
            {"ABC", "CHIUSO ABETE", "AZ", 2, "R"},
            {"XAB", "LABORATORIO", "AZ", 0, "R"},
            {"ZZ1", "GRABBO", "OB", 0, nullptr},
            {"A[1", "PARENTESI", "AZ", 0, "R"},
            {"A%1", "PERCENTO", "AZ", 0, "R"},
            {"AX1", "ALTRO", "AZ", 0, "R"},
            {"NOCAT", "ABBANDONATO", "XX", 0, "R"},
        };
        for (const Riga& r : righe)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, NoIndici, "
                                                 "Finanziaria, Perc1, Perc2) VALUES (?, ?, ?, ?, ?, 1.5, 50)"),
                                  {QString::fromLatin1(r.codice), QString::fromLatin1(r.descrizione),
                                   QString::fromLatin1(r.categoria), r.noIndici,
                                   r.finanziaria ? QVariant(QString::fromLatin1(r.finanziaria)) : QVariant()}));
    }
    void TearDown() override
    {
        ImpostaFinestraGesProd(nullptr);
        test::DbPrincipale::TearDown();
    }
    std::unique_ptr<RicProd> apri(int modo, const QString& testo, int chiusi = 0)
    {
        auto w = std::make_unique<RicProd>();
        w->setPlModo(modo);
        w->setPlSqlRic(testo);
        w->setPlAncheClose(chiusi);
        EXPECT_TRUE(w->prepara());
        return w;
    }
    static QStringList codici(const RicProd& w)
    {
        QStringList c;
        for (int r = 0; r < w.modello()->rowCount(); ++r)
            c << w.modello()->riga(r).codice;
        return c;
    }
    static QPushButton* rt(const RicProd& w, int i)
    {
        return w.findChild<QPushButton*>(QStringLiteral("cmdRt(%1)").arg(i));
    }
};

} // namespace

TEST_F(RicProdTest, TheTypedTextListsByCodeOrDescriptionLiterally)
{
    struct Caso {
        int modo;
        const char* testo;
        int chiusi;
        QStringList attesi;
    } casi[] = {
        {0, "AB", 0, {"AB1", "AB2"}},                     // closed ABC hidden, XAB does not start so
        {0, "ab", 1, {"AB1", "AB2", "ABC"}},               // "Chiusi" lists the closed one
        {2, "AB", 0, {"XAB", "ZZ1"}},                      // descriptions containing AB; NOCAT has no category
        {0, "A[", 0, {"A[1"}},
        {0, "A%", 0, {"A%1"}},
        {0, "A*1", 0, {"A%1", "A[1", "AB1", "AX1"}},       // "*" is the wildcard
        {2, "", 0, {"A%1", "A[1", "AB1", "AB2", "AX1", "XAB", "ZZ1"}},   // blank: mode 0 with everything
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        auto w = apri(c.modo, QString::fromLatin1(c.testo), c.chiusi);
        EXPECT_EQ(codici(*w), c.attesi);
    }
    // Row text: "Ind Pr" and "Ind Ct" letters, the computed total.
    auto w = apri(0, QStringLiteral("AB2"));
    ASSERT_EQ(w->modello()->rowCount(), 1);
    auto cella = [&](int col) { return w->modello()->index(0, col).data().toString(); };
    EXPECT_EQ(cella(ColIndPr), QStringLiteral("N"));
    EXPECT_EQ(cella(ColIndCt), QStringLiteral("N"));
    EXPECT_EQ(cella(ColYPercTot), QStringLiteral("0,750"));
    // The stored percentages in their own form, a whole one without a
    // trailing comma, in both modes of the grid (F5 switches editing).
    auto* griglia = w->findChild<QTableView*>(QStringLiteral("TDBGrid2"));
    ASSERT_NE(griglia, nullptr);
    for (bool modifica : {false, true}) {
        SCOPED_TRACE(modifica ? "editing" : "browsing");
        if (modifica) {
            w->show();
            griglia->setFocus();
            QTest::keyClick(griglia, Qt::Key_F5);
            ASSERT_TRUE(w->modello()->modifica());
        }
        EXPECT_EQ(cella(ColPerc1), QStringLiteral("1,5"));
        EXPECT_EQ(cella(ColPerc2), QStringLiteral("50"));
    }
}

TEST_F(RicProdTest, ButtonRulesByModeAndRows)
{
    struct Caso {
        int modo;
        const char* testo;
        bool conferma;
        const char* centrale;   // nullptr: hidden
    } casi[] = {
        {0, "AB", false, "&X SELEZIONA"},    // many rows
        {0, "", false, "&X SELEZIONA"},
        {0, "AB1", true, "&GESTISCI"},       // one row, selection
        {1, "AB1", false, "&GESTISCI"},      // one row, management
        {0, "QQ", false, "&INSERISCI"},      // none, code typed
        {2, "QQQ", false, nullptr},          // none, description typed
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.modo) + c.testo);
        auto w = apri(c.modo, QString::fromLatin1(c.testo));
        EXPECT_EQ(!rt(*w, 0)->isHidden(), c.conferma);
        EXPECT_EQ(!rt(*w, 1)->isHidden(), c.centrale != nullptr);
        if (c.centrale) {
            EXPECT_EQ(rt(*w, 1)->text(), QString::fromLatin1(c.centrale));
        }
        EXPECT_FALSE(rt(*w, 2)->isHidden());
    }
}

TEST_F(RicProdTest, WhatTheWindowHandsBack)
{
    // "&USCITA" returns the typed code with a blank description.
    auto w = apri(0, QStringLiteral("QQ9"));
    w->azione(2);
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("QQ9"));
    EXPECT_EQ(statoCore().gsDescrizioneScelta, QString());
    EXPECT_EQ(w->result(), QDialog::Rejected);

    // Selection: "&CONFERMA" picks the listed product.
    w = apri(0, QStringLiteral("AB1"));
    w->azione(0);
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("AB1"));
    EXPECT_EQ(statoCore().gsDescrizioneScelta, QStringLiteral("FONDO ALFA"));
    EXPECT_EQ(w->result(), QDialog::Accepted);

    // Management: "&GESTISCI" opens the editor on it and the window stays.
    QString aperto;
    ImpostaFinestraGesProd([&aperto](const QString& modo, const QString& codice) {
        aperto = modo + QLatin1Char('|') + codice;
        return 0;
    });
    w = apri(1, QStringLiteral("AB1"));
    w->show();
    w->azione(1);
    EXPECT_EQ(aperto, QStringLiteral("9|AB1"));
    EXPECT_TRUE(w->isVisible());

    // Nothing listed: "&INSERISCI" hands the typed code back in selection.
    w = apri(0, QStringLiteral("NUOVO"));
    w->azione(1);
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("NUOVO"));
}

TEST_F(RicProdTest, EachShapeOfAProductOrCategoryIsTheRowItNames)
{
    // Codes an older book holds in two shapes: a product's category stored
    // only with a blank after it ("CC "), a category beside its twin ("DD",
    // "DD "), a product beside its twin ("G002", "G002 "), one stored with
    // a blank before it (" H03").
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, Colore) VALUES ('CC ', 'N', 7),"
                                         " ('DD', 'N', 1), ('DD ', 'N', 2)")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, NoIndici) VALUES"
                                         " ('G002', 'G PIANO', 'CC', 0), ('G002 ', 'G SPAZIO', 'DD', 0),"
                                         " (' H03', 'H PRIMA', 'DD ', 0), ('0012', 'DODICI', 'AZ', 0)")));
    // Each product is listed once, with the colour of the category row its
    // category names.
    auto w = apri(2, QString());
    QMap<QString, qlonglong> colori;
    for (int r = 0; r < w->modello()->rowCount(); ++r)
        colori.insert(w->modello()->riga(r).codice, w->modello()->riga(r).colore.toLongLong());
    EXPECT_EQ(codici(*w).count(QStringLiteral("G002")), 1);
    EXPECT_EQ(colori.value(QStringLiteral("G002"), -1), 7);
    EXPECT_EQ(colori.value(QStringLiteral("G002 "), -1), 1);
    EXPECT_EQ(colori.value(QStringLiteral(" H03"), -1), 2);

    // "&CONFERMA" hands back the row picked as it is stored, with its own
    // description; a code typed with no row picked, the row it names.
    struct Caso {
        const char* testo;      // typed
        const char* riga;       // the row picked (nullptr: none)
        const char* codice;     // handed back
        const char* descrizione;
    } casi[] = {
        {"G002", "G002 ", "G002 ", "G SPAZIO"},
        {"G002", "G002", "G002", "G PIANO"},
        {"", " H03", " H03", "H PRIMA"},
        {"12", "0012", "0012", "DODICI"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string("picked [") + (c.riga ? c.riga : "") + "]");
        w = apri(c.riga && !*c.testo ? 2 : 0, QString::fromLatin1(c.testo));
        const int r = int(codici(*w).indexOf(QString::fromLatin1(c.riga)));
        ASSERT_GE(r, 0) << "not listed";
        w->griglia()->setCurrentIndex(w->modello()->index(r, 0));
        w->azione(0);
        EXPECT_EQ(statoCore().gsCodiceScelto.toStdString(), c.codice);
        EXPECT_EQ(statoCore().gsDescrizioneScelta, QString::fromLatin1(c.descrizione));
    }
    // The look-up behind it, by the rule of every look-up.
    for (const auto& [testo, codice] : std::initializer_list<std::pair<const char*, const char*>>{
             {"G002", "G002"}, {"G002 ", "G002 "}, {"H03", " H03"}, {"12", "0012"}, {"QQ", ""}}) {
        QString trovato;
        CercaProdotto(QString::fromLatin1(testo), &trovato, nullptr);
        EXPECT_EQ(trovato.toStdString(), codice) << testo;
    }
}

TEST_F(RicProdTest, AFailedSearchShowsAnEmptyListAndAMessage)
{
    auto w = apri(0, QStringLiteral("AB"));
    ASSERT_EQ(w->modello()->rowCount(), 2);
    ASSERT_TRUE(db().exec(QStringLiteral("ALTER TABLE TabCategorie RENAME TO TabCategorieVecchie")));
    msgbox_script::clear();
    w->findChild<QLineEdit*>(QStringLiteral("CodTab"))->setText(QStringLiteral("AB1"));
    EXPECT_EQ(w->modello()->rowCount(), 0);
    EXPECT_EQ(msgbox_script::shown().size(), 1u);
}

TEST_F(RicProdTest, FirmFilterOnlyInTheCrvNetwork)
{
    modificaImpostazioni().gsCodiceRete = QStringLiteral("CRV");
    auto w = apri(0, QStringLiteral("AB"));
    EXPECT_EQ(codici(*w), (QStringList{"AB1", "AB2"}));   // both firms
    auto* orbelix = w->findChild<QCheckBox*>(QStringLiteral("chkDitta(0)"));
    auto* corvel = w->findChild<QCheckBox*>(QStringLiteral("chkDitta(1)"));
    orbelix->setChecked(false);
    EXPECT_EQ(codici(*w), QStringList{"AB2"});             // Finanziaria 'A' only
    corvel->setChecked(false);                             // the last one stays ticked
    EXPECT_TRUE(corvel->isChecked());
    EXPECT_EQ(codici(*w), QStringList{"AB2"});
    w->findChild<QPushButton*>(QStringLiteral("cmdDitta"))->click();
    EXPECT_TRUE(orbelix->isChecked());
    EXPECT_FALSE(corvel->isChecked());
    EXPECT_EQ(codici(*w), QStringList{"AB1"});
}

// Managing ("Gestione" ticked), both search fields empty, every product
// listed: a click on the list, "&X SELEZIONA" clicked and Alt+X each take
// the focus to the list, so that F5 and the keys reach it (an empty field
// left for it sends the focus to the other field no more).
TEST_F(RicProdTest, TheListIsReachedWithBothSearchFieldsEmpty)
{
    enum class Via { ClicSullaLista, ClicSuXSeleziona, AltX };
    for (Via via : {Via::ClicSullaLista, Via::ClicSuXSeleziona, Via::AltX}) {
        SCOPED_TRACE(int(via));
        auto w = apri(1, QString());
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(prova::attivata(w.get()));
        auto* codice = w->findChild<QLineEdit*>(QStringLiteral("CodTab"));
        auto* griglia = w->findChild<QTableView*>(QStringLiteral("TDBGrid2"));
        ASSERT_TRUE(codice && griglia);
        ASSERT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
        ASSERT_TRUE(prova::finche([&] { return codice->hasFocus(); }));
        ASSERT_TRUE(codice->text().isEmpty());
        ASSERT_GT(w->modello()->rowCount(), 3);
        switch (via) {
        case Via::ClicSullaLista: {
            const QRect cella = griglia->visualRect(w->modello()->index(1, 0));
            ASSERT_TRUE(prova::raggiungibile(griglia->viewport(), cella.center()));
            QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, cella.center());
            break;
        }
        case Via::ClicSuXSeleziona:
            ASSERT_EQ(rt(*w, 1)->text(), QStringLiteral("&X SELEZIONA"));
            ASSERT_TRUE(prova::raggiungibile(rt(*w, 1)));
            QTest::mouseClick(rt(*w, 1), Qt::LeftButton);
            break;
        case Via::AltX:
            QTest::keyClick(codice, Qt::Key_X, Qt::AltModifier);
            break;
        }
        EXPECT_TRUE(prova::finche([&] { return griglia->hasFocus(); })) << "the focus stayed in the fields";
        EXPECT_TRUE(codice->isVisible());
        QTest::keyClick(griglia, Qt::Key_F5);
        EXPECT_TRUE(w->modello()->modifica()) << "F5 did not reach the list";
    }
}
