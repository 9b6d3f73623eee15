// The record editors of categories, products and mandates: a stored row
// opened and confirmed with nothing touched, by a click or by Alt+C, keeps
// every column of every row the save writes, to the bit (figures with more
// decimals than shown, 0, Null, negatives, 1e-9, long texts); the product's
// figures are proposed to a new mandate, not over a stored one. A new record
// stores, in each list and check box left untouched, what the box shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "app/Modali.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/MenuHooks.h"
#include "mandates/products/ui/AggCateg.h"
#include "mandates/products/ui/GesCategorie.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/ui/GesMand1.h"
#include "platform/ui/Griglia.h"
#include "services/ui/RicProd.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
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

const QString kTestoLungo = QString(250, QLatin1Char('L')) + QStringLiteral(" FINE");

class ConfermaInvariata : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.start());
        fissaOggi(QDate(2024, 6, 14));
        msgbox_script::enable();
        msgbox_script::clear();
        run("DELETE FROM TabCategorie");
        run("INSERT INTO TabCategorie (Codice, Descrizione, Totale, Tipo, BuoniCattivi, Colore, ColonnaBC) VALUES"
            " ('AZI', ?, ' A ', NULL, '5', NULL, 7), ('OBB', NULL, NULL, '', '3', -1, NULL),"
            " ('MISTO', NULL, 'B', 'T', '9', 255, 0)",
            {kTestoLungo});
        test::Libro::cliente({1, QStringLiteral("ROSSI MARIO")});
        test::Libro::cliente({7, QStringLiteral("BIANCHI LUCA")});
        Sessione& s = sessione();
        s.glCliCodice = 1;
        s.gCliente.CliRagsoc = QStringLiteral("ROSSI MARIO");
        s.glDataDa = 0;
        s.gdImportoIniziale = 0;
    }
    void TearDown() override
    {
        msgbox_script::clear();
        fissaOggi(QDate());
    }
    static void run(const QString& sql, const QVariantList& b = {})
    {
        ASSERT_TRUE(db().exec(sql, b)) << sql.toStdString() << ": " << db().lastError().toStdString();
    }
    // The confirm given as the case says: a click on the button, or Alt+C in
    // the box in hand.
    static void conferma(bool conAltC, QWidget* casella, QPushButton* pulsante)
    {
        ASSERT_TRUE(pulsante->isVisible() && pulsante->isEnabled());
        if (conAltC) {
            casella->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            prova::altC(casella, pulsante);
        } else {
            QTest::mouseClick(pulsante, Qt::LeftButton);
        }
        QApplication::processEvents();
    }
    test::TestEnv env;
};

// Into the box by a click, over what it holds, key by key.
void digita(QLineEdit* box, const QString& testo)
{
    QTest::mouseClick(box, Qt::LeftButton);
    prova::finche([box] { return box->hasFocus(); });
    box->selectAll();
    prova::tastiIn(box, testo);
}

struct Modo {
    const char* nome;
    bool conAltC;
};
const Modo kModi[] = {{"click", false}, {"Alt+C", true}};

} // namespace

// Categories: a blank-padded totaliser, a Null and a blank type (shown as
// "N=No"), a Null, a negative and a set colour, a long description.
TEST_F(ConfermaInvariata, ACategoryConfirmedUntouchedKeepsItsRow)
{
    for (const Modo& m : kModi) {
        for (const char* codice : {"AZI", "OBB", "MISTO"}) {
            SCOPED_TRACE(std::string(m.nome) + " " + codice);
            const QStringList prima = righeEsatte(QStringLiteral("TabCategorie"), QStringLiteral("1 = 1"));
            statoCore().gsCodiceScelto = QString::fromLatin1(codice);
            AggCateg w;
            w.show();
            ASSERT_TRUE(prova::attivata(&w));
            ASSERT_EQ(w.stato(), AggCateg::Stato::Variazione);
            if (QLatin1String(codice) != QLatin1String("MISTO")) {
                EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbSvInd"))->currentText(), QStringLiteral("N=No"));
            }
            conferma(m.conAltC, w.findChild<QLineEdit*>(QStringLiteral("Btxt(1)")),
                     w.findChild<QPushButton*>(QStringLiteral("Cmdv(1)")));
            EXPECT_EQ(w.result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_EQ(testoRighe(righeEsatte(QStringLiteral("TabCategorie"), QStringLiteral("1 = 1"))), testoRighe(prima));
        }
    }
    // A changed box writes its column alone.
    statoCore().gsCodiceScelto = QStringLiteral("AZI");
    AggCateg w;
    w.show();
    ASSERT_TRUE(prova::attivata(&w));
    w.findChild<QComboBox*>(QStringLiteral("cmbSvInd"))->setCurrentIndex(0);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Cmdv(1)")), Qt::LeftButton);
    EXPECT_EQ(testoRighe(righeEsatte(QStringLiteral("TabCategorie"), QStringLiteral("Codice = 'AZI'"))),
              testoRighe({QStringLiteral("#1|Codice=text:AZI|Descrizione=text:") + kTestoLungo
                          + QStringLiteral("|Tipo=text:S|Colore=null:|Totale=text: A |BuoniCattivi=text:5"
                                           "|ColonnaBC=integer:7")}));
}

// Products: a euro and a dollar product, figures with more decimals than
// shown, 1e-9, negatives, 0 and Null (the fee percentage's Null shows the
// settings' one), long texts, a split whose shares have more decimals than
// shown, the unit-value marker.
TEST_F(ConfermaInvariata, AProductConfirmedUntouchedKeepsItsRowsAndSplit)
{
    env.setIni(QStringLiteral("PARAMETRI"), QStringLiteral("PercCommissioni"), QStringLiteral("1,5"));
    run("INSERT OR IGNORE INTO TabNazioni (Codice, Descrizione) VALUES ('USD', 'DOLLARO')");
    run("DELETE FROM TabProdotti");
    run("INSERT INTO TabProdotti (Codice, Descrizione, DescrDitta, Finanziaria, Categoria, Gruppo, Gruppo2, Moneta,"
        " ISIN, Periodo, TipoPeriodo, AcqInvEff, BuoniCattivi, NoIndici, EmissioneDat, EmissioneImp, AcquistoDat,"
        " AcquistoImp, ScadenzaDat, ScadenzaImp, Tasso, Tassazione, Perc1, Perc2, PercSpese, Perc3, Perc4) VALUES"
        " ('FEUR', 'FONDO EURO', ?, NULL, 'AZI', NULL, NULL, 'EUR', NULL, NULL, NULL, NULL, '5', NULL, 0,"
        " 1234.5678, NULL, 1e-9, NULL, -3.25, NULL, 0, 1.23456789, -0.5, 2.123456789, 1e-9, NULL),"
        " ('FUSD', 'FONDO DOLLARO', NULL, 'R', 'MISTO', ' ', NULL, 'USD', 'US0000000001', 6, 2, 1, '9', 0, ?,"
        " 99.999999999, ?, 0, ?, 101.123456789, NULL, 12.5, NULL, NULL, NULL, NULL, 0.000001)",
        {kTestoLungo, test::d(1, 2, 2020), test::d(3, 4, 2021), test::d(31, 12, 2030)});
    run("DELETE FROM TabMultiPartner");
    run("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('FUSD', 'AZI', 33.333333333),"
        " ('FUSD', 'OBB', 66.666666667)");
    run("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES"
        " ('FUSD', 2, 999999999, 'USD', 0), ('FUSD', 45000, 1.0852345678901234, 'USD', 1.5)");
    const auto righe = [] {
        return righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("1 = 1"))
               + righeEsatte(QStringLiteral("TabMultiPartner"), QStringLiteral("1 = 1"))
               + righeEsatte(QStringLiteral("Indici"), QStringLiteral("IndProdotto IN ('FEUR', 'FUSD')"));
    };
    for (const Modo& m : kModi) {
        for (const char* codice : {"FEUR", "FUSD"}) {
            SCOPED_TRACE(std::string(m.nome) + " " + codice);
            const QStringList prima = righe();
            GesProd w;
            ParametriGesProd p;
            p.plCodProd = QString::fromLatin1(codice);
            w.Carica(p);
            w.show();
            ASSERT_TRUE(prova::attivata(&w));
            if (QLatin1String(codice) == QLatin1String("FEUR")) {
                // Shown as a single-precision figure; kept as stored.
                EXPECT_EQ(w.testo(22), QStringLiteral("2,123457"));
            } else {
                EXPECT_EQ(w.testo(22), QStringLiteral("1,5"));   // Null: what the fee statement takes
            }
            conferma(m.conAltC, w.findChild<QLineEdit*>(QStringLiteral("Des2")),
                     w.findChild<QPushButton*>(QStringLiteral("CmdT(0)")));
            EXPECT_TRUE(w.pgChange()) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_EQ(testoRighe(righe()), testoRighe(prima));
        }
    }
    // A stored 0 shows the settings' percentage, the one the fee statement
    // charges for it, and an untouched confirm keeps the 0; the box typed
    // anew stores what was typed, the other columns stay.
    run("UPDATE TabProdotti SET PercSpese = 0 WHERE Codice = 'FEUR'");
    const QStringList prima = righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("Codice = 'FUSD'"));
    const QStringList primaFeur = righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("Codice = 'FEUR'"));
    for (const Modo& m : kModi) {
        SCOPED_TRACE(m.nome);
        GesProd w;
        ParametriGesProd p;
        p.plCodProd = QStringLiteral("FEUR");
        w.Carica(p);
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        EXPECT_EQ(w.testo(22), QStringLiteral("1,5"));
        // Into the box and out of it, by a click and by Tab.
        QTest::mouseClick(w.Txt(22), Qt::LeftButton);
        prova::tab(w.Txt(22));
        EXPECT_EQ(w.testo(22), QStringLiteral("1,5"));
        conferma(m.conAltC, w.Txt(21), w.findChild<QPushButton*>(QStringLiteral("CmdT(0)")));
        EXPECT_TRUE(w.pgChange()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(testoRighe(righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("Codice = 'FEUR'"))),
                  testoRighe(primaFeur));
    }
    GesProd w;
    ParametriGesProd p;
    p.plCodProd = QStringLiteral("FEUR");
    w.Carica(p);
    w.show();
    ASSERT_TRUE(prova::attivata(&w));
    digita(w.Txt(22), QStringLiteral("2,25"));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("CmdT(0)")), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PercSpese FROM TabProdotti WHERE Codice = 'FEUR'")).toDouble(), 2.25);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Perc1 FROM TabProdotti WHERE Codice = 'FEUR'")).toDouble(), 1.23456789);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Tasso IS NULL FROM TabProdotti WHERE Codice = 'FEUR'")).toBool());
    EXPECT_EQ(testoRighe(righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("Codice = 'FUSD'"))), testoRighe(prima));
}

// Products: every list moved one row and back, by the wheel, by the keys or
// by clicks in it, and the confirm given from it: nothing stored changes
// (a category moved and back gives back the class shown as loaded).
TEST_F(ConfermaInvariata, AProductListMovedAndBackChangesNothingStored)
{
    run("DELETE FROM TabProdotti");
    run("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, Periodo, TipoPeriodo, AcqInvEff,"
        " BuoniCattivi, NoIndici, EmissioneImp, Perc1, PercSpese) VALUES"
        " ('FEUR', 'FONDO EURO', 'AZI', 'A', 'EUR', 6, 2, 1, '5', 0, 1234.5678, 1.23456789, 2.123456789)");
    const auto righe = [] { return righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("1 = 1")); };
    for (const char* nome : {"cmbCateg", "cmbGruppi(0)", "cmbBuoniCattivi", "cmbIndici", "cmbInvEff", "Combo3"}) {
        for (const prova::ModoLista& via : prova::kModiLista) {
            for (const Modo& m : kModi) {
                SCOPED_TRACE(std::string(nome) + " by " + via.nome + ", " + m.nome);
                msgbox_script::clear();
                const QStringList prima = righe();
                GesProd w;
                ParametriGesProd p;
                p.plCodProd = QStringLiteral("FEUR");
                w.Carica(p);
                w.show();
                ASSERT_TRUE(prova::attivata(&w));
                auto* lista = w.findChild<QComboBox*>(QString::fromLatin1(nome));
                ASSERT_NE(lista, nullptr);
                if (!lista->isVisible() || lista->count() < 2)
                    continue;
                const int riga = lista->currentIndex();
                const QString classe = w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->currentText();
                prova::viaERitorno(lista, via.via);
                ASSERT_EQ(lista->currentIndex(), riga);
                EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->currentText(), classe);
                conferma(m.conAltC, lista, w.findChild<QPushButton*>(QStringLiteral("CmdT(0)")));
                EXPECT_TRUE(w.pgChange()) << msgbox_script::shownTexts().join('|').toStdString();
                EXPECT_EQ(testoRighe(righe()), testoRighe(prima));
            }
        }
    }
}

// Mandates: one without an emission date whose product has its emission
// price, coupon, taxation and maturity price (never put over the stored
// ones), figures with more decimals than shown, 1e-9, negatives, Null texts
// and a long note, a real holder with a Null closing mark, a plan row.
TEST_F(ConfermaInvariata, AMandateConfirmedUntouchedKeepsItsRowsAndHolders)
{
    test::Libro::prodotto(QStringLiteral("PROD"), QStringLiteral("EUR"), 0, QStringLiteral("AZI"), QStringLiteral("5"));
    run("UPDATE TabProdotti SET Descrizione = 'OBBLIGAZIONE', EmissioneDat = ?, EmissioneImp = 98.5, Tasso = 4.25,"
        " Tassazione = 12.5, ScadenzaDat = ?, ScadenzaImp = 100, ISIN = 'IT0000000001' WHERE Codice = 'PROD'",
        {test::d(1, 1, 2020), test::d(1, 1, 2030)});
    test::Libro::mandato(QStringLiteral("M1"), QStringLiteral("PROD"), {{1, 7}});
    run("UPDATE Cointestatari SET CoChiuso = NULL WHERE CoMandato = 'M1'");
    run("UPDATE Mandati SET ManPiano = NULL, ManTipo = NULL, ManScadenza = 0, ManScadenzaImp = 1234.5678,"
        " ManRata = 0, ManRataImp = 0, ManPeriodo = 0, ManTipoPeriodo = NULL, ManStato = NULL, ManISIN = NULL,"
        " ManEmissioneDat = 0, ManEmissioneImp = 0, ManAcquistoDat = ?, ManAcquistoImp = 1e-9,"
        " ManCedola = 1.23456789, ManCommissioni = -2.5, ManTassazione = NULL, ManContraente = NULL,"
        " ManAssicurato = '  SPAZI  ', ManNote = ?, ManSito = NULL, ManUId = 'utente', ManPassWd = NULL,"
        " ManFrazionamento = 'X', ManPercorso = NULL, ManDAS = NULL, ManMappa = NULL, ManChiuso = NULL"
        " WHERE ManMandato = 'M1'",
        {test::d(15, 3, 2021), kTestoLungo});
    const auto righe = [] {
        return righeEsatte(QStringLiteral("Mandati"), QStringLiteral("1 = 1"))
               + righeEsatte(QStringLiteral("Cointestatari"), QStringLiteral("1 = 1"))
               + righeEsatte(QStringLiteral("MandatiPac"), QStringLiteral("1 = 1"))
               + righeEsatte(QStringLiteral("Cedole"), QStringLiteral("1 = 1"));
    };
    for (const Modo& m : kModi) {
        SCOPED_TRACE(m.nome);
        const QStringList prima = righe();
        sessione().gsMandato = QStringLiteral("M1");
        GesMand1 w;
        w.Carica();
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        // What is stored, not the product's figures.
        EXPECT_EQ(w.testo(8), QStringLiteral("0"));
        EXPECT_EQ(w.testo(14), QStringLiteral("1,23456789"));
        EXPECT_EQ(w.testo(24), QStringLiteral("1234,5678"));
        EXPECT_EQ(w.testo(5).trimmed(), QString());
        conferma(m.conAltC, w.casella(27), w.findChild<QPushButton*>(QStringLiteral("CmdI(0)")));
        EXPECT_FALSE(w.isVisible()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(testoRighe(righe()), testoRighe(prima));
    }
    // Another product chosen proposes its figures, and the confirm stores them.
    test::Libro::prodotto(QStringLiteral("PROD2"), QStringLiteral("EUR"), 0, QStringLiteral("AZI"), QStringLiteral("5"));
    run("UPDATE TabProdotti SET Descrizione = 'ALTRA', EmissioneImp = 97.25, Tasso = 3 WHERE Codice = 'PROD2'");
    sessione().gsMandato = QStringLiteral("M1");
    GesMand1 w;
    w.Carica();
    w.show();
    ASSERT_TRUE(prova::attivata(&w));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdProdotto")), Qt::LeftButton);
    digita(w.casella(1), QStringLiteral("PROD2\t"));
    EXPECT_EQ(w.testo(1).toStdString(), "PROD2") << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_EQ(w.testo(8).toStdString(), "97,25");
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("CmdI(0)")), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ManEmissioneImp FROM Mandati WHERE ManMandato = 'M1'")).toDouble(), 97.25);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ManCedola FROM Mandati WHERE ManMandato = 'M1'")).toDouble(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ManAcquistoImp FROM Mandati WHERE ManMandato = 'M1'")).toDouble(), 1e-9);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ManFrazionamento FROM Mandati WHERE ManMandato = 'M1'")).toString(),
              QStringLiteral("X"));
}

namespace {

// A list or check box of a new record and the column it fills: what the
// column must hold for what the box showed at the confirm.
struct CasellaNuova {
    const char* casella;
    const char* colonna;
    std::function<QVariant(const QWidget*)> atteso;
};

QVariant primaLettera(const QWidget* w)
{
    const QString t = static_cast<const QComboBox*>(w)->currentText().left(1);
    return t.trimmed().isEmpty() ? QStringLiteral(" ") : t;
}
QVariant posizione(const QWidget* w)
{
    return static_cast<const QComboBox*>(w)->currentIndex();
}
QVariant spunta(const QWidget* w, const char* si, const char* no)
{
    return QString::fromLatin1(static_cast<const QCheckBox*>(w)->isChecked() ? si : no);
}

// Each box read before the confirm, its column after it.
void confronta(QWidget* w, const std::vector<CasellaNuova>& caselle, const QString& tabella, const QString& chiave,
               const QVariant& codice, const std::function<void()>& confermaFinestra)
{
    std::vector<QVariant> attesi;
    for (const CasellaNuova& c : caselle) {
        const QWidget* box = w->findChild<QWidget*>(QString::fromLatin1(c.casella));
        ASSERT_NE(box, nullptr) << c.casella;
        attesi.push_back(c.atteso(box));
    }
    confermaFinestra();
    for (size_t i = 0; i < caselle.size(); ++i) {
        const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(QLatin1String(caselle[i].colonna), tabella, chiave),
                                       {codice});
        EXPECT_FALSE(v.isNull()) << caselle[i].casella << " stored Null";
        EXPECT_EQ(v.toString().toStdString(), attesi[i].toString().toStdString()) << caselle[i].casella << " -> " << caselle[i].colonna;
    }
}

} // namespace

// A new category, product and mandate, only the boxes they need filled:
// each list and check box left as it showed is stored as it showed.
TEST_F(ConfermaInvariata, ANewRecordStoresWhatItsUntouchedBoxesShow)
{
    {
        SCOPED_TRACE("category");
        AggCateg w;
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        digita(w.findChild<QLineEdit*>(QStringLiteral("Cod1")), QStringLiteral("FON\t"));
        ASSERT_EQ(w.stato(), AggCateg::Stato::Inserimento);
        EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbSvInd"))->currentText(), QStringLiteral("N=No"));
        // The class, shown empty, is asked for.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Cmdv(1)")), Qt::LeftButton);
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("INDICARE BUONI/CATTIVI")});
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCategorie WHERE Codice = 'FON'")).toInt(), 0);
        w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->setCurrentIndex(1);
        confronta(&w, {{"cmbSvInd", "Tipo", primaLettera}, {"cmbBuoniCattivi", "BuoniCattivi", posizione}},
                  QStringLiteral("TabCategorie"), QStringLiteral("Codice"), QStringLiteral("FON"), [&w] {
                      QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Cmdv(1)")), Qt::LeftButton);
                  });
        EXPECT_EQ(w.result(), QDialog::Accepted) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tipo FROM TabCategorie WHERE Codice = 'FON'")).toString(),
                  QStringLiteral("N"));
    }
    {
        SCOPED_TRACE("product");
        msgbox_script::clear();
        GesProd w;
        ParametriGesProd p;
        p.plCodProd = QStringLiteral("NUOVO");
        w.Carica(p);
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        digita(w.findChild<QLineEdit*>(QStringLiteral("Des2")), QStringLiteral("FONDO NUOVO"));
        w.findChild<QComboBox*>(QStringLiteral("cmbCateg"))->setCurrentText(QStringLiteral("AZI"));
        w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->setCurrentIndex(5);
        const auto corvel = [](const QWidget* b) { return spunta(b, "A", "R"); };
        confronta(&w,
                  {{"chkCorvel", "Finanziaria", corvel},
                   {"cmbGruppi(0)", "Gruppo", primaLettera},
                   {"cmbGruppi(1)", "Gruppo2", primaLettera},
                   {"cmbIndici", "NoIndici", posizione},
                   {"cmbInvEff", "AcqInvEff", posizione},
                   {"Combo3", "TipoPeriodo", posizione},
                   {"cmbBuoniCattivi", "BuoniCattivi", posizione},
                   {"cmbCateg", "Categoria", [](const QWidget* b) { return static_cast<const QComboBox*>(b)->currentText(); }}},
                  QStringLiteral("TabProdotti"), QStringLiteral("Codice"), QStringLiteral("NUOVO"), [&w] {
                      QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("CmdT(0)")), Qt::LeftButton);
                  });
        EXPECT_TRUE(w.pgChange()) << msgbox_script::shownTexts().join('|').toStdString();
    }
    {
        SCOPED_TRACE("mandate");
        msgbox_script::clear();
        test::Libro::prodotto(QStringLiteral("PROD"), QStringLiteral("EUR"), 0, QStringLiteral("AZI"), QStringLiteral("5"));
        sessione().gsMandato = QStringLiteral("NUOVO1");
        GesMand1 w;
        w.Carica();
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdProdotto")), Qt::LeftButton);
        digita(w.casella(1), QStringLiteral("PROD\t"));
        const auto mappa = [](const QWidget* b) {
            return static_cast<const QComboBox*>(b)->currentText().left(1);
        };
        const auto chiuso = [](const QWidget* b) { return spunta(b, "S", " "); };
        confronta(&w,
                  {{"cmbTipoMand", "ManMappa", mappa},
                   {"chkClose", "ManChiuso", chiuso},
                   {"chkDAS", "ManDAS", chiuso},
                   {"cmbPeriodo", "ManTipoPeriodo", posizione},
                   {"cmbStato", "ManStato", posizione},
                   {"cmbPercor", "ManPercorso", primaLettera}},
                  QStringLiteral("Mandati"), QStringLiteral("ManMandato"), QStringLiteral("NUOVO1"), [&w] {
                      QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("CmdI(0)")), Qt::LeftButton);
                  });
        EXPECT_FALSE(w.isVisible()) << msgbox_script::shownTexts().join('|').toStdString();
    }
}

// From the product editor's "Categoria": a new code in the categories,
// "&INSERISCI", the category editor with only its class chosen, its
// confirm; back in the categories "&CONFERMA" hands the new category to the
// product editor's box, and its class to the product's.
TEST_F(ConfermaInvariata, ACategoryAddedFromTheProductEditorIsHandedBack)
{
    registraGesCategorie();
    GesProd w;
    ParametriGesProd p;
    p.plCodProd = QStringLiteral("NUOVO");
    w.Carica(p);
    w.show();
    ASSERT_TRUE(prova::attivata(&w));
    bool categorie = false;
    bool editore = false;
    test::quandoApre<GesCategorie>(
        [&](GesCategorie* c) {
            test::quandoApre<AggCateg>(
                [&](AggCateg* a) {
                    test::scegli(a->findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi")), QStringLiteral("4"));
                    test::premi(a, QStringLiteral("&CONFERMA"));
                },
                &editore);
            prova::scrivi(c->findChild<QLineEdit*>(QStringLiteral("CodTab")), QStringLiteral("FON"));
            test::premi(c, QStringLiteral("&INSERISCI"));
            QPushButton* ok = test::pulsante(c, QStringLiteral("&CONFERMA"));
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(ok->isEnabled()) << "the new category cannot be handed back";
            test::premi(c, QStringLiteral("&CONFERMA"));
            if (c->isVisible())
                test::premi(c, QStringLiteral("&USCITA"));
        },
        &categorie);
    test::clic(w.findChild<QPushButton*>(QStringLiteral("cmdCateg")));
    EXPECT_TRUE(categorie);
    EXPECT_TRUE(editore);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tipo FROM TabCategorie WHERE Codice = 'FON'")).toString(),
              QStringLiteral("N"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbCateg"))->currentText(), QStringLiteral("FON"));
    EXPECT_TRUE(w.findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"))->currentText().startsWith(QStringLiteral("4")));
    menuHooks().apriGesCategorie = nullptr;
}

// An older book holds one product in two shapes ("G002" beside "G002 ") and
// one only with a blank before it (" H03"), each a row of its own. The
// mandate editor shows and keeps the row its product names: loaded and
// confirmed untouched, typed in a shape of its own, or picked in the product
// search, the row named is the row stored.
TEST_F(ConfermaInvariata, AMandateNamesTheProductRowOfItsOwnShape)
{
    registraRicProd();
    test::Libro::prodotto(QStringLiteral("G002"));
    for (const char* altro : {"GA", "HA"})
        test::Libro::prodotto(QString::fromLatin1(altro));
    run("UPDATE TabProdotti SET Descrizione = 'G PIANO' WHERE Codice = 'G002'");
    run("UPDATE TabProdotti SET Codice = 'G002 ', Descrizione = 'G SPAZIO' WHERE Codice = 'GA'");
    run("UPDATE TabProdotti SET Codice = ' H03', Descrizione = 'H PRIMA' WHERE Codice = 'HA'");
    test::Libro::prodotto(QStringLiteral("ALTRO"));
    run("UPDATE TabProdotti SET Descrizione = 'ALTRO' WHERE Codice = 'ALTRO'");
    struct Caso {
        const char* nome;
        const char* memorizzato;   // the mandate's product as stored
        const char* digitato;      // typed into the product box; none: untouched
        const char* scelto;        // picked in the product search by F4; none: no search
        const char* descrizione;   // shown once the box is left
        const char* atteso;        // stored by the confirm
    } casi[] = {
        {"twin with a blank after it, untouched", "G002 ", nullptr, nullptr, "G SPAZIO", "G002 "},
        {"plain twin, untouched", "G002", nullptr, nullptr, "G PIANO", "G002"},
        {"blank before it, untouched", " H03", nullptr, nullptr, "H PRIMA", " H03"},
        {"typed without the blank it is stored with", "ALTRO", "H03", nullptr, "H PRIMA", " H03"},
        {"typed with the twin's blank", "ALTRO", "G002 ", nullptr, "G SPAZIO", "G002 "},
        {"twin with a blank picked in the search", "ALTRO", "G00", "G002 ", "G SPAZIO", "G002 "},
        {"plain twin picked in the search", "ALTRO", "G00", "G002", "G PIANO", "G002"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        msgbox_script::clear();
        run("DELETE FROM Mandati");
        run("DELETE FROM Cointestatari");
        test::Libro::mandato(QStringLiteral("M1"), QStringLiteral("ALTRO"), {{1, 7}});
        run("UPDATE Mandati SET ManProdotto = ? WHERE ManMandato = 'M1'", {QString::fromLatin1(c.memorizzato)});
        sessione().gsMandato = QStringLiteral("M1");
        GesMand1 w;
        w.Carica();
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        QLineEdit* box = w.casella(1);
        if (c.digitato) {
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdProdotto")), Qt::LeftButton);
            digita(box, QString::fromLatin1(c.digitato));
        }
        if (c.scelto) {
            bool aperta = false;
            test::quandoApre<RicProd>(
                [&](RicProd* r) {
                    int riga = -1;
                    for (int i = 0; i < r->modello()->rowCount(); ++i)
                        if (r->modello()->riga(i).codice == QLatin1String(c.scelto))
                            riga = i;
                    ASSERT_GE(riga, 0) << "not listed";
                    test::doppioClic(r->griglia()->viewport(),
                                     r->griglia()->visualRect(r->modello()->index(riga, 0)).center());
                },
                &aperta, &w);
            prova::tasto(box, Qt::Key_F4);
            ASSERT_TRUE(prova::finche([&] { return aperta; })) << "no product search";
            prova::calma();
        }
        if (c.digitato) {
            prova::tab(box);
            prova::calma();
        }
        EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("TxtDescrProd"))->text().toStdString(), c.descrizione);
        conferma(false, w.casella(27), w.findChild<QPushButton*>(QStringLiteral("CmdI(0)")));
        EXPECT_TRUE(prova::finche([&] { return !w.isVisible(); })) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = 'M1'")).toString(),
                  QString::fromLatin1(c.atteso));
    }
}
