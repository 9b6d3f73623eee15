// The balances export panel of the situation window: opening and closing,
// the file choice, the formats it refuses, an empty valuation, the lists it
// prepares and the average-yield step with its messages.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "SituazioneFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "situation/ui/PannelloEsportaSaldi.h"
#include "situation/ui/SitCliente.h"

using namespace vestra;
using vestra::test::d;

namespace {

class EspSaldiFinestra : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        fissaOggi(QDate(2024, 12, 31));
        msgbox_script::enable();
        ini = dir.filePath(QStringLiteral("Vestra.ini"));
        ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QStringLiteral("S"));
        percorsi().gsFileIni = ini;
        percorsi().gsCartellaBase = dir.path() + QLatin1Char('/');
        percorsi().gsCartellaTesti = dir.path() + QLatin1Char('/');
        run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'F')");
        prodotto("PAZI", "EUR", 0, "AZI");
        for (int m = 1; m <= 12; ++m)
            indice("PAZI", d(1, m), 10.0);
        mandato("M1", "PAZI");
        mandato("M2", "PAZI", {{2, 0}});
        movimento("M1", "VER", d(2, 2), 1000, 100);
        movimento("M2", "VER", d(2, 2), 500, 50);
        cliente({1, QStringLiteral("ROSSI MARIO")});
        cliente({2, QStringLiteral("BIANCHI LUCA")});
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        sessione().glCliCodice = 1;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(30, 6);
        sessione().gyChiamante = 11;
        w = std::make_unique<SitCliente>();
        w->resize(1200, 800);
        w->show();
        msgbox_script::clear();
    }
    void TearDown() override
    {
        w.reset();
        Situazione::TearDown();
    }
    static QStringList mostrati()
    {
        QStringList t;
        for (const ShownMessage& m : msgbox_script::shown())
            t << m.text;
        return t;
    }
    QString ini;
    std::unique_ptr<SitCliente> w;
};

TEST_F(EspSaldiFinestra, PanelOpensOverADisabledWindowAndTheFileChoiceIsStored)
{
    w->voce(QStringLiteral("MuEspSaldi"))->trigger();
    PannelloEsportaSaldi* p = w->pannelloEspSaldi();
    ASSERT_TRUE(p->isVisible());
    EXPECT_FALSE(w->griglia()->isEnabled());
    EXPECT_EQ(p->lbFilxls->text(), dir.path() + QStringLiteral("/Saldi.csv"));
    EXPECT_TRUE(p->optTipo[1]->isChecked());

    w->sceltaFileEspSaldi(dir.path() + QStringLiteral("/sub/conto.2007.xlsx"));
    EXPECT_EQ(p->lbFilxls->text(), dir.path() + QStringLiteral("/sub/conto.2007.xlsx"));
    EXPECT_EQ(LeggiIni(ini, "ESPSALDI", "PATH"), dir.path() + QStringLiteral("/sub"));
    EXPECT_EQ(LeggiIni(ini, "ESPSALDI", "FILE"), QStringLiteral("conto.2007"));
    EXPECT_EQ(LeggiIni(ini, "ESPSALDI", "EXT"), QStringLiteral("xlsx"));
    w->sceltaFileEspSaldi(QString());   // cancelled
    EXPECT_EQ(p->lbFilxls->text(), dir.path() + QStringLiteral("/sub/conto.2007.xlsx"));
    EXPECT_EQ(LeggiIni(ini, "ESPSALDI", "FILE"), QStringLiteral("conto.2007"));

    p->optTipo[1]->click();             // the text option writes its extension back
    EXPECT_EQ(LeggiIni(ini, "ESPSALDI", "EXT"), QStringLiteral("csv"));
    EXPECT_EQ(p->lbFilxls->text(), dir.path() + QStringLiteral("/sub/conto.2007.csv"));

    p->cmdExcel[0]->click();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(w->griglia()->isEnabled());
    EXPECT_TRUE(mostrati().isEmpty());
}

TEST_F(EspSaldiFinestra, RefusedFormatsAndAnEmptyValuationAreToldAndNothingIsExported)
{
    w->MuEspSaldi_Click();
    w->sceltaFileEspSaldi(dir.path() + QStringLiteral("/note.tx"));
    w->cmdExcel_Click(1);
    ASSERT_EQ(mostrati().size(), 1);
    EXPECT_TRUE(mostrati()[0].contains(QStringLiteral("note.tx")));
    EXPECT_TRUE(w->pannelloEspSaldi()->isVisible());
    EXPECT_TRUE(w->saldiProdotti().prodotti.empty());

    msgbox_script::clear();
    w->sceltaFileEspSaldi(dir.path() + QStringLiteral("/vecchio.xls"));
    w->cmdExcel_Click(1);
    EXPECT_EQ(mostrati(), QStringList{QString::fromUtf8("Il file %1/vecchio.xls\nè in formato .xls: salvarlo in "
                                                       "formato .xlsx")
                                          .arg(dir.path())});

    msgbox_script::clear();
    w->sceltaFileEspSaldi(dir.path() + QStringLiteral("/Saldi.csv"));
    run("DELETE FROM MovimentiFinti");
    w->cmdExcel_Click(1);
    EXPECT_EQ(mostrati(), QStringList{QStringLiteral("NESSUN SALDO DA ESPORTARE")});
    EXPECT_FALSE(w->pannelloEspSaldi()->isVisible());
    EXPECT_TRUE(w->griglia()->isEnabled());
}

TEST_F(EspSaldiFinestra, BasePanelButtonPreparesTheProductListsWithoutThePanel)
{
    ScriviIni(ini, "PARAMETRI", "EspSaldiG", "300");
    w->cmdEspSaldi_Click();
    ASSERT_EQ(mostrati().size(), 1);
    EXPECT_TRUE(mostrati()[0].contains(QStringLiteral("EspSaldiG")));
    EXPECT_TRUE(w->saldiProdotti().prodotti.empty());

    msgbox_script::clear();
    ScriviIni(ini, "PARAMETRI", "EspSaldiG", "12");
    w->cmdEspSaldi_Click();
    EXPECT_TRUE(mostrati().isEmpty());
    EXPECT_FALSE(w->pannelloEspSaldi()->isVisible());
    ASSERT_EQ(w->saldiProdotti().prodotti.size(), 1u);
    EXPECT_EQ(w->saldiProdotti().prodotti[0].codice, QStringLiteral("PAZI"));
    EXPECT_DOUBLE_EQ(w->saldiProdotti().prodotti[0].saldo, 1000);   // 100 units at 10
}

TEST_F(EspSaldiFinestra, AverageYieldStepChecksItsSettingsAndRunsOncePerTypedClient)
{
    // A click with no workbook set is told; after a new client's valuation it is silent.
    w->cmdExcel_Click(3);
    EXPECT_EQ(mostrati(), QStringList{QStringLiteral("Indicare il file Excel con il calcolo del Rendimento Medio")});
    msgbox_script::clear();
    w->campo(1)->setText(QStringLiteral("2"));
    w->Calcola();
    EXPECT_TRUE(mostrati().isEmpty());

    const QString manca = dir.filePath(QStringLiteral("manca.xlsx"));
    ScriviIni(ini, "PARAMETRI", "EspSaldRmP", manca);
    w->Calcola();                       // the same client again: the step is not repeated
    EXPECT_TRUE(mostrati().isEmpty());
    w->campo(1)->setText(QStringLiteral("1"));
    w->Calcola();                       // another client typed in
    EXPECT_EQ(mostrati(), QStringList{QStringLiteral("Il file Excel con il calcolo del Rendimento Medio\n") + manca
                                      + QStringLiteral("\nnon eiste")});

    const QString c = dir.filePath(QStringLiteral("rend.xlsx"));
    QFile f(c);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ScriviIni(ini, "PARAMETRI", "EspSaldRmP", c);
    struct Caso {
        QString riga, colonna, messaggio;
    };
    const Caso casi[] = {
        {"", "3", "Indicare la riga del foglio Excel con il calcolo del Rendimento Medio"},
        {"4", "0", "Indicare la colonna del foglio Excel con il calcolo del Rendimento Medio"},
        {"abc", "3", "Il parametro EspSaldRmY deve essere un numero intero da 1 a 32767"},
        {"4", "2,5", "Il parametro EspSaldRmX deve essere un numero intero da 1 a 32767"},
    };
    for (const Caso& k : casi) {
        msgbox_script::clear();
        ScriviIni(ini, "PARAMETRI", "EspSaldRmY", k.riga);
        ScriviIni(ini, "PARAMETRI", "EspSaldRmX", k.colonna);
        w->cmdExcel_Click(3);
        EXPECT_EQ(mostrati(), QStringList{k.messaggio}) << k.riga.toStdString();
    }
}

} // namespace
