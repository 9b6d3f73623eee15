// The per-client limits window: its columns by personalisation type, its
// title bands, and what it shows and saves for a client.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QAction>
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

// An emptied limit cell takes a bound chosen by its field, in every grid:
// the total strip has its deviations at other places than the other grids.
TEST_F(FinestraPersPort, CelleSvuotatePerCampo)
{
    PersPort f;
    struct Caso {
        const char* nome;
        GrigliaPersPort griglia;
        QString campo;
        double atteso;
    };
    const std::vector<Caso> casi = {
        {"minimo di prestazione", GrigliaPersPort::Mandati, "WkPercPrfMin", -99999},
        {"massimo di prestazione", GrigliaPersPort::Mandati, "WkPercPrfMax", 99999},
        {"adeguamento", GrigliaPersPort::Mandati, "WkAdeguaMin", 0},
        {"allocazione minima", GrigliaPersPort::Gruppi, "WkPercAlcMin", -99999},
        {"allocazione massima", GrigliaPersPort::Gruppi, "WkPercAlcMax", 99999},
        {"deviazione inferiore: quella generale", GrigliaPersPort::Mandati, "WkPercVarInf", 0},
        {"totale: deviazione inferiore", GrigliaPersPort::Totale, "WkPercVarInf", 0},
        {"totale: deviazione superiore", GrigliaPersPort::Totale, "WkPercVarSup", 99999},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ModelloPersPort* m = f.modello(c.griglia);
        int col = -1;
        for (int i = 0; i < m->colonne().size(); ++i)
            if (m->colonne()[i].campo == c.campo)
                col = i;
        ASSERT_GE(col, 0);
        ASSERT_TRUE(m->setData(m->index(0, col), "7"));
        ASSERT_TRUE(m->setData(m->index(0, col), "  "));
        EXPECT_DOUBLE_EQ(ModelloPersPort::valore(m->riga(0), c.campo).toDouble(), c.atteso);
        EXPECT_DOUBLE_EQ(db().scalar(QString("SELECT %1 FROM WkPersPortafoglio WHERE WkMandato = ?").arg(c.campo),
                                     {m->riga(0).mandato})
                             .toDouble(),
                         c.atteso);
    }
    // Figures are not typed into.
    ModelloPersPort* m = f.modello(GrigliaPersPort::Mandati);
    EXPECT_FALSE(m->flags(m->index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->setData(m->index(0, 7), "abc"));
}

TEST_F(FinestraPersPort, RipristinaDopoUnaModificaVera)
{
    PersPort f;
    auto* ripristina = f.findChild<QPushButton*>("Command1(1)");
    ModelloPersPort* m = f.modello(GrigliaPersPort::Mandati);
    EXPECT_TRUE(ripristina->isHidden());
    const QString prima = m->data(m->index(0, 7), Qt::EditRole).toString();
    ASSERT_TRUE(m->setData(m->index(0, 7), prima));      // the same value again
    EXPECT_TRUE(ripristina->isHidden());
    ASSERT_TRUE(m->setData(m->index(0, 7), "-3,5"));
    EXPECT_FALSE(ripristina->isHidden());
    EXPECT_DOUBLE_EQ(m->riga(0).percPrfMin, -3.5);
    // "&RIPRISTINA" builds the rows again from what is saved.
    ripristina->click();
    EXPECT_TRUE(ripristina->isHidden());
    EXPECT_DOUBLE_EQ(f.modello(GrigliaPersPort::Mandati)->riga(0).percPrfMin, 0);

    // A typed limit is what "&CONFERMA" saves.
    ASSERT_TRUE(m->setData(m->index(0, 9), "12"));
    f.findChild<QPushButton*>("Command1(2)")->click();
    EXPECT_EQ(count("SELECT PpPercPrfMax FROM PersPortafoglio WHERE PpCliente = 12 AND PpMandato = 'M1'"), 12);
}

TEST(CampiPersPort, ControlloDelleDate)
{
    struct Caso {
        const char* nome;
        int indice;
        QStringList campi;   // fields 3 to 8
        int errore;
    };
    const std::vector<Caso> casi = {
        {"giorno 31", 3, {"31", "", "", "", "", ""}, 0},
        {"giorno 32", 3, {"32", "", "", "", "", ""}, 3},
        {"giorno con lettere: vale il numero iniziale", 3, {"4x", "", "", "", "", ""}, 0},
        {"mese 13", 4, {"1", "13", "", "", "", ""}, 4},
        {"data valida", 5, {"29", "02", "2024", "", "", ""}, 0},
        {"data non valida", 5, {"30", "02", "2024", "", "", ""}, 5},
        {"anno a due cifre", 5, {"1", "2", "24", "", "", ""}, 5},
        {"tre parti vuote", 5, {" ", "", "", "", "", ""}, 0},
        {"valutazione non valida", 8, {"", "", "", "31", "04", "2024"}, 8},
        {"mese finale", 7, {"", "", "", "1", "0", "2024"}, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QStringList testi = QStringList{"", "12", "VERDI"} + c.campi;
        EXPECT_EQ(ValidaCampoDataPersPort(c.indice, testi), c.errore);
    }
    EXPECT_EQ(MessaggioCampoPersPort(1), "CODICE CLIENTE INESISTENTE");
    EXPECT_EQ(MessaggioCampoPersPort(5), "DATA INIZIALE ERRATA");
    EXPECT_EQ(MessaggioCampoPersPort(8), "DATA FINALE ERRATA");
    EXPECT_EQ(TitoloErroreCampoPersPort(6), "VESTRA - ERRORE N. 6");
}

TEST_F(FinestraPersPort, MessaggiDeiCampi)
{
    PersPort f;
    msgbox_script::clear();
    auto* codice = f.findChild<QLineEdit*>("Txt(1)");
    codice->setText("99");
    Q_EMIT codice->editingFinished();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "CODICE CLIENTE INESISTENTE");
    EXPECT_EQ(msgbox_script::shown()[0].title, "VESTRA - ERRORE N. 1");
    EXPECT_EQ(f.clienteRighe(), 12);   // the rows shown stay those of client 12

    auto* anno = f.findChild<QLineEdit*>("Txt(8)");
    f.findChild<QLineEdit*>("Txt(6)")->setText("31");
    f.findChild<QLineEdit*>("Txt(7)")->setText("02");
    Q_EMIT anno->editingFinished();
    ASSERT_EQ(msgbox_script::shown().size(), 2u);
    EXPECT_EQ(msgbox_script::shown()[1].text, "DATA FINALE ERRATA");
    EXPECT_EQ(msgbox_script::shown()[1].buttons, vbCritical + vbOKOnly);
}

TEST(ElencoPersPort, VociEMosse)
{
    EXPECT_EQ(VoceClientePersPort(12, "VERDI", "VIA ROMA 1 ", " MILANO", "SPA ESTESA"),
              "       12-VERDI" + QString(55, ' ') + "-VIA ROMA 1-MILANO>SPA");
    EXPECT_EQ(VoceClientePersPort(7, QVariant(), QVariant(), QVariant(), "X"),
              "        7-" + QString(60, ' ') + "-->X  ");
    struct Caso {
        const char* mossa;
        int posizione, n, attesa;
    };
    for (const Caso& c : std::vector<Caso>{{"P", 3, 5, 1}, {"U", 1, 5, 5}, {"+", 5, 5, 1}, {"+", 2, 5, 3},
                                           {"-", 1, 5, 5}, {"-", 4, 5, 3}, {"=", 4, 5, 4}}) {
        SCOPED_TRACE(std::string(c.mossa) + " da " + std::to_string(c.posizione));
        EXPECT_EQ(PosizioneDopoMossa(c.mossa, c.posizione, c.n), c.attesa);
    }
}

TEST_F(FinestraPersPort, ElencoENavigazione)
{
    sessione().glCliCodice = 0;
    {
        // No client with limits: the list says so.
        PersPort vuota;
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown()[0].text, "Nessun cliente con personalizzazione");
    }
    cliente({13, "ALBERTI"});
    mandato("M3", "P1", {{13, 0}});
    movimento("M3", "VER", test::d(1, 6), 100, 10);
    run("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (12, '   z'), (13, '   z')");
    msgbox_script::clear();
    PersPort f;
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(f.findChild<QLabel*>("LbRec(1)")->text(), "2");
    EXPECT_EQ(f.clienteRighe(), 0);

    f.SpostaCliente("P");   // ALBERTI first by name
    EXPECT_EQ(f.clienteRighe(), 13);
    EXPECT_EQ(f.findChild<QLineEdit*>("Txt(1)")->text(), "13");
    EXPECT_TRUE(f.findChild<QLineEdit*>("Txt(2)")->text().startsWith("ALBERTI"));
    EXPECT_EQ(f.findChild<QLineEdit*>("Txt(3)")->text(), "01");   // from the first movement
    EXPECT_EQ(f.findChild<QLineEdit*>("Txt(4)")->text(), "06");
    EXPECT_FALSE(f.findChild<QToolButton*>("imgPrimo")->isEnabled());
    f.SpostaCliente("+");
    EXPECT_EQ(f.clienteRighe(), 12);
    EXPECT_FALSE(f.findChild<QToolButton*>("imgUltimo")->isEnabled());
    f.SpostaCliente("+");   // wraps to the first
    EXPECT_EQ(f.clienteRighe(), 13);

    // Deleting: No keeps everything, Yes removes the client's rows and the
    // list is read again.
    auto* cancella = f.findChild<QAction*>("MuP_Cancel");
    ASSERT_NE(cancella, nullptr);
    msgbox_script::pushAnswer(vbNo);
    cancella->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 13"), 1);
    msgbox_script::pushAnswer(vbYes);
    cancella->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 13"), 0);
    EXPECT_EQ(f.findChild<QLabel*>("LbRec(1)")->text(), "1");
}
