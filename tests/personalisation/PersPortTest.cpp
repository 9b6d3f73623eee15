// The per-client limits window: its columns by personalisation type, its
// title bands, and what it shows and saves for a client.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "personalisation/ui/PersPort.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"

using namespace vestra;
using vestra::test::LookupDb;

TEST(ColonnePersPort, PerTipoDiPersonalizzazione)
{
    struct Caso {
        const char* nome;
        GrigliaPersPort griglia;
        bool performance;
        int area;
        int colonna;
        QString campo, intestazione;
        int larghezza;
        bool visibile;
    };
    const std::vector<Caso> casi = {
        {"performance: adeguamento minimo", GrigliaPersPort::Mandati, true, 14000, 8, "WkAdeguaMin", "ADEG%", 690, true},
        {"performance: adeguamento massimo", GrigliaPersPort::Gruppi, true, 14000, 10, "WkAdeguaMax", "ADEG%", 690, true},
        {"performance: limite minimo", GrigliaPersPort::Mandati, true, 14000, 7, "WkPercPrfMin", "LOSE %", 735, true},
        {"performance: prodotto su area larga", GrigliaPersPort::Mandati, true, 14000, 2, "WkProdDescr", "PRODOTTO", 3600, true},
        {"performance: prodotto su area stretta", GrigliaPersPort::Mandati, true, 13000, 2, "WkProdDescr", "PRODOTTO", 2600, true},
        {"rendimenti: rendimento atteso", GrigliaPersPort::Mandati, false, 14000, 8, "WkPercRendim", "RENDIM", 740, true},
        {"rendimenti: varianza", GrigliaPersPort::Totale, false, 14000, 10, "WkPercVarian", "VAR.", 630, true},
        {"rendimenti: limiti nascosti", GrigliaPersPort::Mandati, false, 14000, 9, "WkPercPrfMax", "EARN %", 735, false},
        {"rendimenti: prodotto di progetto", GrigliaPersPort::Gruppi, false, 14000, 2, "WkProdDescr", "GRUPPO", 2595, true},
        {"totale: peso", GrigliaPersPort::Totale, true, 14000, 11, "WkPesoInvEff", "peso %", 735, true},
        {"totale: deviazione inferiore", GrigliaPersPort::Totale, true, 14000, 12, "WkPercVarInf", "INF", 495, true},
        {"mandati: deviazione inferiore", GrigliaPersPort::Mandati, true, 14000, 11, "WkPercVarInf", "INF", 495, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QVector<ColonnaPersPort> col = ColonnePersPort(c.griglia, c.performance, c.area);
        EXPECT_EQ(col.size(), c.griglia == GrigliaPersPort::Totale ? 16 : 19);
        ASSERT_LT(c.colonna, col.size());
        EXPECT_EQ(col[c.colonna].campo, c.campo);
        EXPECT_EQ(col[c.colonna].intestazione, c.intestazione);
        EXPECT_EQ(col[c.colonna].larghezza, c.larghezza);
        EXPECT_EQ(col[c.colonna].visibile, c.visibile);
    }
    // Hidden columns take no part in the title measures.
    const MisureTitoliPersPort p = CalcolaMisureTitoli(ColonnePersPort(GrigliaPersPort::Mandati, true, 14000));
    const MisureTitoliPersPort r = CalcolaMisureTitoli(ColonnePersPort(GrigliaPersPort::Mandati, false, 14000));
    EXPECT_EQ(p.gruppo1, 2595 + 525 + 3600 + 1275 + 1275 + 1155);
    EXPECT_EQ(p.gruppo2, 795 + 735 + 690 + 735 + 690 + 495 + 495 + 7 * 5);
    EXPECT_EQ(r.gruppo2, 795 + 740 + 630 + 495 + 495 + 5 * 5);
    EXPECT_EQ(p.gruppo3, 4 * 735 + 2 * 375 + 6 * 5);
    EXPECT_EQ(TitoloPrestazioniPersPort(true), "PERFORMANCE ASSOLUTA");
    EXPECT_EQ(TitoloPrestazioniPersPort(false), "RENDIM. MEDIO ANNUO");
}

namespace {

// Client 12 with two mandates of group A and one limit row saved.
class FinestraPersPort : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        msgbox_script::enable();
        fissaOggi(QDate(2024, 12, 31));
        run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V')");
        run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'Azionari')");
        prodotto("P1");
        prodotto("P2");
        run("UPDATE TabProdotti SET Gruppo = 'A', Descrizione = 'Fondo ' || Codice");
        indice("P1", test::d(1, 1, 2020), 10);
        indice("P2", test::d(1, 1, 2020), 20);
        cliente({12, "VERDI"});
        mandato("M1", "P1", {{12, 0}});
        mandato("M2", "P2", {{12, 0}});
        movimento("M1", "VER", test::d(1, 2), 1000, 110);
        movimento("M2", "VER", test::d(1, 3), 2000, 100);
        sessione().glCliCodice = 12;
        sessione().glDataDa = test::d(1, 1);
        sessione().glDataA = test::d(31, 12);
    }
    void TearDown() override
    {
        fissaOggi(QDate());
        LookupDb::TearDown();
    }
};

} // namespace

TEST_F(FinestraPersPort, MostraIlClienteESalva)
{
    std::unique_ptr<QWidget> w(creaFinestraPersonalizzazione(4));
    auto* f = qobject_cast<PersPort*>(w.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), "PersPort");
    EXPECT_EQ(f->findChild<QLineEdit*>("Txt(1)")->text(), "12");
    EXPECT_EQ(f->findChild<QLineEdit*>("Txt(3)")->text(), "01");
    EXPECT_EQ(f->clienteRighe(), 12);
    EXPECT_EQ(f->modello(GrigliaPersPort::Mandati)->rowCount(), 2);
    EXPECT_EQ(f->modello(GrigliaPersPort::Gruppi)->rowCount(), 1);
    ASSERT_EQ(f->modello(GrigliaPersPort::Totale)->rowCount(), 1);
    // The total strip's weight is 100.
    const QModelIndex peso = f->modello(GrigliaPersPort::Totale)->index(0, 11);
    EXPECT_EQ(f->modello(GrigliaPersPort::Totale)->data(peso).toString(), "100");
    EXPECT_EQ(f->modello(GrigliaPersPort::Mandati)->headerData(8, Qt::Horizontal).toString(), "ADEG%");
    EXPECT_EQ(f->findChild<QLabel*>("LbTitolo(0)")->text(), "PERFORMANCE ASSOLUTA");
    EXPECT_EQ(f->findChild<QLabel*>("lbUltData")->text(), "");
    EXPECT_FALSE(f->findChild<QPushButton*>("Command1(2)")->isHidden());

    // The first confirmation stores the client's limits for the first time.
    f->findChild<QPushButton*>("Command1(2)")->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 12"), 4);
    EXPECT_EQ(sessione().gyRicalcola, 2);
    EXPECT_EQ(f->findChild<QLabel*>("lbUltData")->text(), "Ultima impostazione:  31/12/24");
    sessione().gyRicalcola = 0;
    f->findChild<QPushButton*>("Command1(2)")->click();
    EXPECT_EQ(sessione().gyRicalcola, 1);

    // Another code typed over the client: nothing is saved under it.
    f->findChild<QLineEdit*>("Txt(1)")->setText("13");
    msgbox_script::clear();
    f->findChild<QPushButton*>("Command1(2)")->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 13"), 0);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, kMessaggioClienteCambiato);
}

TEST_F(FinestraPersPort, RendimentiNascondeILimitiDiPrestazione)
{
    modificaImpostazioni().gyTipoPersonalizzazione = 1;
    PersPort f;
    EXPECT_EQ(f.findChild<QLabel*>("LbTitolo(2)")->text(), "RENDIM. MEDIO ANNUO");
    auto* g = f.findChild<QTableView*>("TDBGrid1(0)");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isColumnHidden(7));
    EXPECT_TRUE(g->isColumnHidden(9));
    EXPECT_FALSE(g->isColumnHidden(8));
    EXPECT_EQ(f.modello(GrigliaPersPort::Mandati)->headerData(10, Qt::Horizontal).toString(), "VAR.");
}
