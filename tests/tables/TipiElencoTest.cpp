// The statement list types: the selectable categories, adding and removing
// with any type name, and the window's selection for a list kind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "support/DbPrincipale.h"
#include "tables/TipiElenco.h"
#include "tables/ui/GesTipEC.h"

using namespace vestra;

namespace {

// Checks the list types held in TabTipoEC, first through the free functions and then through the
// GesTipEC window for one list kind. A type exists only as its rows there, one per category, so
// adding, removing and deleting are checked by counting rows. The window's choice goes to the
// shared settings and to a TIPOEC key ending in the kind's number, which is why the fixture swaps
// in its own ini file and resets both afterwards.
struct TipiElencoTest : test::DbPrincipale {
    QString iniPrima;
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        iniPrima = percorsi().gsFileIni;
        percorsi().gsFileIni = dir.filePath(QStringLiteral("Locale.ini"));
        ASSERT_TRUE(db().exec(QStringLiteral(
            "INSERT INTO TabCategorie (Codice, Tipo, Totale, BuoniCattivi) VALUES ('AZ EUROPA', 'N', '1', '5'),"
            " ('AZ USA', 'N', '1', '5'), ('OBBLIGAZ', 'S', '2', '2'), ('MONETARI', 'N', '3', '1')")));
    }
    void TearDown() override
    {
        percorsi().gsFileIni = iniPrima;
        // A confirmed choice stays in the process-wide settings, so the kinds go back to "TUTTO",
        // which a new window shows as an empty box.
        modificaImpostazioni().gasTipoEC.fill(QStringLiteral("TUTTO"));
        test::DbPrincipale::TearDown();
    }
    static QStringList codici(const QVector<CategoriaSelezionabile>& v)
    {
        QStringList r;
        for (const auto& c : v)
            r << c.codice;
        return r;
    }
    static int righe(const QString& tipo)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabTipoEC WHERE Codice = ?"), {tipo}).toInt();
    }
};

} // namespace

TEST_F(TipiElencoTest, SelectableCategoriesLeaveOutTheTypesOwnAndSort)
{
    ASSERT_TRUE(AggiungiCategorieTipoElenco(QStringLiteral("AZIONARI"), {QStringLiteral("AZ USA")}).ok);
    // AZ USA already belongs to AZIONARI, so it is absent from every row below. Totale descending
    // runs 3, 2, 1, hence MONETARI, OBBLIGAZ, AZ EUROPA; kind 10 also drops OBBLIGAZ, the one
    // category here with Tipo 'S'.
    struct Caso {
        int tipoElenco, colonna;
        bool discendente;
        QStringList codici;
    } casi[] = {
        {0, SelCodice, true, {"OBBLIGAZ", "MONETARI", "AZ EUROPA"}},
        {0, SelCodice, false, {"AZ EUROPA", "MONETARI", "OBBLIGAZ"}},
        {0, SelTotale, true, {"MONETARI", "OBBLIGAZ", "AZ EUROPA"}},
        {10, SelCodice, false, {"AZ EUROPA", "MONETARI"}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(codici(CategorieSelezionabili(QStringLiteral("AZIONARI"), c.tipoElenco, c.colonna, c.discendente)),
                  c.codici);
    // A type with no rows leaves nothing out: AZ USA is offered too, though AZIONARI holds it.
    EXPECT_EQ(CategorieSelezionabili(QStringLiteral("NUOVO"), 0, SelCodice, false).size(), 4);
}

TEST_F(TipiElencoTest, AnyTypeNameTouchesOnlyItsOwnRows)
{
    // These names would break SQL built by pasting text: a quote ends the literal early, and
    // SQLite reads a double-quoted "CODICE" as the column, so a delete by that name would match
    // every type.
    for (const char* t : {"CODICE", "A\"B", "L'ALTRO"})
        ASSERT_TRUE(AggiungiCategorieTipoElenco(QString::fromLatin1(t), {QStringLiteral("AZ USA")}).ok) << t;
    EXPECT_EQ(TipiElenco(), (QStringList{"A\"B", "CODICE", "L'ALTRO"}));
    ASSERT_TRUE(EliminaTipoElenco(QStringLiteral("CODICE")).ok);
    // AZ USA is this type's one category, so taking it away also removes the type from the list.
    ASSERT_TRUE(TogliCategoriaTipoElenco(QStringLiteral("A\"B"), QStringLiteral("AZ USA")).ok);
    EXPECT_EQ(TipiElenco(), QStringList{QStringLiteral("L'ALTRO")});
    // A failed insert (a category twice) adds none of the list.
    const Esito e = AggiungiCategorieTipoElenco(QStringLiteral("NUOVO"), {QStringLiteral("MONETARI"),
                                                                         QStringLiteral("MONETARI")});
    EXPECT_FALSE(e.ok);
    // If the insert were not undone as a whole, the first MONETARI row would remain and this would
    // be 1.
    EXPECT_EQ(righe(QStringLiteral("NUOVO")), 0);
}

TEST_F(TipiElencoTest, TheWindowAddsAndSelectsATypeForItsKind)
{
    GesTipEC w(0);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TIPO ELENCO PER: SITUAZIONE CLIENTE PER MANDATO"));
    auto* tipo = w.findChild<QComboBox*>(QStringLiteral("cmbTipo"));
    EXPECT_TRUE(tipo->currentText().isEmpty());   // "TUTTO" is no stored type
    tipo->setEditText(QStringLiteral("AZIONARI"));
    auto* grid1 = w.findChild<Griglia*>(QStringLiteral("Grid1"));
    auto* m = static_cast<QStandardItemModel*>(grid1->model());
    ASSERT_EQ(m->rowCount(), 4);
    // The "S" in the SelMarca cell is what cmdAdd picks up. The two AZ rows get it, so they move
    // to the type and two of the four stay.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->item(r, SelCodice)->text().startsWith(QStringLiteral("AZ ")))
            m->item(r, SelMarca)->setText(QStringLiteral("S"));
    w.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
    EXPECT_EQ(righe(QStringLiteral("AZIONARI")), 2);
    EXPECT_EQ(m->rowCount(), 2);

    // The Delete key on the type's grid gives one category back.
    auto* grid2 = w.findChild<Griglia*>(QStringLiteral("TDBGrid2"));
    ASSERT_EQ(grid2->model()->rowCount(), 2);
    grid2->setCurrentIndex(grid2->model()->index(1, 1));
    // Read before the key is sent, since the row is gone afterwards.
    const QString tolta = grid2->model()->index(1, 1).data().toString();
    QTest::keyClick(grid2, Qt::Key_Delete);
    EXPECT_EQ(righe(QStringLiteral("AZIONARI")), 1);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabTipoEC WHERE Categoria = ?"), {tolta}).toInt(), 0);
    // Looked up by its code, as the returned category's place in the list is not taken for
    // granted.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->item(r, SelCodice)->text() == tolta)
            m->item(r, SelMarca)->setText(QStringLiteral("S"));
    w.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
    EXPECT_EQ(righe(QStringLiteral("AZIONARI")), 2);

    // Without categories a type cannot be selected.
    tipo->setEditText(QStringLiteral("VUOTO"));
    w.findChild<QPushButton*>(QStringLiteral("CmdGrd(0)"))->click();
    // A single text in the log also shows that the adds and the Delete key above raised no
    // message.
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("TIPO ELENCO SENZA CATEGORIE")});
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.selezionato());

    tipo->setEditText(QStringLiteral("AZIONARI"));
    w.findChild<QPushButton*>(QStringLiteral("CmdGrd(0)"))->click();
    EXPECT_TRUE(w.selezionato());
    EXPECT_EQ(impostazioni().gasTipoEC[0], QStringLiteral("AZIONARI"));
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC0")),
              QStringLiteral("AZIONARI"));
}

TEST_F(TipiElencoTest, DeletingATypeAsksAndKeepsTheKindsChoice)
{
    ASSERT_TRUE(AggiungiCategorieTipoElenco(QStringLiteral("CODICE"), {QStringLiteral("AZ USA")}).ok);
    ASSERT_TRUE(AggiungiCategorieTipoElenco(QStringLiteral("ALTRO"), {QStringLiteral("AZ USA")}).ok);
    // Written before the window is built, because the window starts from the kind's stored type:
    // kind 4 reads TIPOEC4.
    ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC4"), QStringLiteral("CODICE"));
    GesTipEC w(4);
    auto* tipo = w.findChild<QComboBox*>(QStringLiteral("cmbTipo"));
    EXPECT_EQ(tipo->currentText(), QStringLiteral("CODICE"));
    // The answer has to be waiting when the click raises the question.
    msgbox_script::pushAnswer(vbYes);
    w.findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, QStringLiteral("Cancello il Tipo Elenco 'CODICE' "));
    EXPECT_EQ(msgbox_script::shown().front().title, QStringLiteral("CANCELLAZIONE"));
    EXPECT_EQ(righe(QStringLiteral("CODICE")), 0);
    EXPECT_EQ(righe(QStringLiteral("ALTRO")), 1);
    EXPECT_EQ(tipo->findText(QStringLiteral("CODICE")), -1);
    w.findChild<QPushButton*>(QStringLiteral("CmdGrd(1)"))->click();
    EXPECT_FALSE(w.selezionato());
    // Deleting the type's rows leaves the stored choice alone, so the key still names CODICE.
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC4")),
              QStringLiteral("CODICE"));
}
