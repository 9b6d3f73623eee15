// The small code-table search: caption by kind, widths from the table, the
// long-list question once per window, what a pick or a button hands back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/StatoCore.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/GesTabX.h"
#include "support/DbPrincipale.h"

using namespace vestra;

namespace {

// Tests the code-table search window on tables of a test database. The table's name and the
// starting code or description go in through the shared state, the kind and group are set on the
// window, and prepara() has to come after them and before show(). Text set in the code or
// description field fills the list, which the tests read back row by row. The chosen code returns
// through the same shared state, so each opening first resets those fields.
struct GesTabXTest : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE TabStatiProva (Codice TEXT(1), Descrizione TEXT(50))")));
        // APERTO and 44 letters X fill the 50 characters of the column, ten more than the window
        // shows.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabStatiProva VALUES ('A', ?), ('B', 'BLOCCATO'), "
                                             "('C', 'CHIUSO')"),
                              {QStringLiteral("APERTO") + QString(44, QLatin1Char('X'))}));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabGruppi2 VALUES ('1', 'AZIONARI'), ('2', 'OBBLIGAZIONARI')")));
    }
    void TearDown() override
    {
        test::DbPrincipale::TearDown();
    }
    std::unique_ptr<GesTabX> apri(const QString& tipo, const QString& tabella, const QString& codice,
                                  const QString& gruppo = QString())
    {
        statoCore().gsNomeTabella = tabella;
        statoCore().gsCodiceScelto = codice;
        statoCore().gsDescrizioneScelta.clear();
        auto w = std::make_unique<GesTabX>();
        w->setPlTipo(tipo);
        w->setPlQualeGruppo(gruppo);
        w->prepara();
        w->show();
        return w;
    }
    static QStringList righe(const GesTabX& w)
    {
        QStringList r;
        const auto* l = w.findChild<QListWidget*>(QStringLiteral("Lista"));
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
};

} // namespace

TEST_F(GesTabXTest, CaptionByKind)
{
    struct Caso {
        const char* tipo;
        const char* gruppo;
        // The kind is accepted in lower case and with a blank at its end. The group follows in
        // brackets only when one is given.
        const char* didascalia;
    } casi[] = {
        {"grup ", "2", "GESTIONE GRUPPI  DI  PRODOTTI  (2)"},
        {"GRUP", "", "GESTIONE GRUPPI  DI  PRODOTTI  "},
        {"AZIO", "", "GESTIONE DEGLI INTERVENTI SUI CLIENTI"},
        {"STAP", "", "GESTIONE STATI DEGLI APPUNTAMENTI"},
    };
    for (const Caso& c : casi) {
        auto w = apri(QString::fromLatin1(c.tipo), QStringLiteral("TabGruppi2"), QString(), QString::fromLatin1(c.gruppo));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.didascalia));
    }
}

TEST_F(GesTabXTest, WidthsComeFromTheTableWithTheDescriptionCappedAt40)
{
    auto w = apri(QStringLiteral("STAP"), QStringLiteral("TabStatiProva"), QString());
    EXPECT_EQ(w->tabella().lungCodice, 1);
    EXPECT_EQ(w->tabella().lungDescrizione, 40);
    w->findChild<QLineEdit*>(QStringLiteral("CodTab"))->setText(QStringLiteral("A"));
    ASSERT_EQ(righe(*w).size(), 1);
    // Of the 50 characters 40 are kept: the 6 of APERTO and 34 letters X.
    EXPECT_EQ(righe(*w).first(), QStringLiteral("A - APERTO") + QString(34, QLatin1Char('X')));

    auto g = apri(QStringLiteral("GRUP"), QStringLiteral("TabGruppi2"), QString());
    // This table's description is narrower than the cap, so its own width of 30 is used.
    EXPECT_EQ(g->tabella().lungDescrizione, 30);
    // A table that does not exist keeps the kind's widths.
    auto a = apri(QStringLiteral("AZIO"), QStringLiteral("TabNonCi"), QString());
    EXPECT_EQ(a->tabella().lungCodice, 5);
    EXPECT_EQ(a->tabella().lungDescrizione, 25);
}

TEST_F(GesTabXTest, TheLongListQuestionIsAskedOncePerWindow)
{
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE TabLunga (Codice TEXT(4), Descrizione TEXT(20))")));
    Transaction t;
    // The codes run from 0000 to 0319, so the text "0" matches all 320 rows, just as an empty
    // field does.
    for (int i = 0; i < 320; ++i)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabLunga VALUES (?, 'X')"),
                              {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))}));
    ASSERT_TRUE(t.commit());
    // A single answer is queued for the two searches that follow, since the No given to the first
    // must hold for the second.
    msgbox_script::pushAnswer(vbNo);
    auto w = apri(QStringLiteral("STAP"), QStringLiteral("TabLunga"), QString());
    auto* cod = w->findChild<QLineEdit*>(QStringLiteral("CodTab"));
    cod->setFocus();
    cod->setText(QStringLiteral("0"));
    EXPECT_EQ(righe(*w).size(), 300);
    // Clearing the field starts another search over the limit, which is cut to 300 without a new
    // question.
    cod->setText(QString());
    EXPECT_EQ(righe(*w).size(), 300);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, QStringLiteral("OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?"));

    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    // A new window asks again, as the earlier No belonged to the other one. After the Yes both
    // searches list all 320 rows.
    auto s = apri(QStringLiteral("STAP"), QStringLiteral("TabLunga"), QStringLiteral("0"));
    s->findChild<QLineEdit*>(QStringLiteral("CodTab"))->setText(QString());
    EXPECT_EQ(righe(*s).size(), 320);
    s->findChild<QLineEdit*>(QStringLiteral("CodTab"))->setText(QStringLiteral("0"));
    EXPECT_EQ(righe(*s).size(), 320);
    EXPECT_EQ(msgbox_script::shown().size(), 1u);
}

TEST_F(GesTabXTest, APickedRowReturnsItsCodeAButtonTheTypedText)
{
    auto w = apri(QStringLiteral("GRUP"), QStringLiteral("TabGruppi2"), QStringLiteral("2"));
    EXPECT_EQ(statoCore().gsCodiceScelto, QString());   // cleared at load
    auto* cod = w->findChild<QLineEdit*>(QStringLiteral("CodTab"));
    EXPECT_EQ(cod->text(), QStringLiteral("2"));
    // Qt reports no change when the same text is set again, so the field is emptied first to make
    // the "2" start a search.
    cod->setText(QString());
    cod->setText(QStringLiteral("2"));
    // The description is filled with blanks to the width of 30: 14 letters and 16 blanks.
    ASSERT_EQ(righe(*w), QStringList{QStringLiteral("2 - OBBLIGAZIONARI") + QString(16, QLatin1Char(' '))});
    auto* conferma = w->findChild<QPushButton*>(QStringLiteral("cmdRt(0)"));
    EXPECT_FALSE(conferma->isHidden());
    conferma->click();
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("2"));
    EXPECT_EQ(w->result(), QDialog::Accepted);

    // Description search: a double click on a row gives the row's code.
    statoCore().gsNomeTabella = QStringLiteral("TabGruppi2");
    statoCore().gsCodiceScelto.clear();
    // A starting description instead of a code makes the window show the description field.
    statoCore().gsDescrizioneScelta = QStringLiteral("AZ");
    GesTabX d;
    d.setPlTipo(QStringLiteral("GRUP"));
    d.prepara();
    d.show();
    auto* desc = d.findChild<QLineEdit*>(QStringLiteral("DescTab"));
    EXPECT_FALSE(desc->isHidden());
    desc->setText(QStringLiteral("AZI"));
    auto* lista = d.findChild<QListWidget*>(QStringLiteral("Lista"));
    // Only AZIONARI is found, although OBBLIGAZIONARI also contains AZI: the match is made from
    // the start of the description.
    ASSERT_EQ(lista->count(), 1);
    lista->setCurrentRow(0);
    // The signal is emitted by hand in place of a mouse double click, after the row has been made
    // current as a click would do.
    Q_EMIT lista->itemDoubleClicked(lista->item(0));
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("1"));

    // "&USCITA" with a typed code returns it.
    auto u = apri(QStringLiteral("AZIO"), QStringLiteral("TabNonCi"), QStringLiteral("AB"));
    u->findChild<QPushButton*>(QStringLiteral("cmdRt(2)"))->click();
    EXPECT_EQ(statoCore().gsCodiceScelto, QStringLiteral("AB"));
}
