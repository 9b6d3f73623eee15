// The per-client limits window: its columns by personalisation type, its
// title bands, and what it shows and saves for a client.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "personalisation/PortafoglioPers.h"
#include "platform/db/Database.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "core/Percorsi.h"
#include <QFileInfo>
#include "services/ui/Datario.h"
#include "services/ui/ListaCli.h"
#include "vestra/BuildInfo.h"
#include "personalisation/ui/PersPort.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "platform/ui/Griglia.h"
#include "support/Cornice.h"
#include "support/TestiTagliati.h"
#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>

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

// The field is entered, takes the text and is left, as the focus moves.
void lascia(PersPort& f, int i, const QString& testo)
{
    auto* t = f.findChild<QLineEdit*>(QString("Txt(%1)").arg(i));
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(t, &in);
    t->setText(testo);
    t->setModified(true);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(t, &out);
}

} // namespace

TEST_F(FinestraPersPort, MostraIlClienteESalva)
{
    std::unique_ptr<QWidget> w(creaFinestraPersonalizzazione(4));
    auto* f = qobject_cast<PersPort*>(w.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), "PersPort");
    EXPECT_FALSE(f->senzaCliente());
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

    // The first confirmation stores the client's limits for the first time;
    // opened for a client, the window then closes.
    f->show();
    f->findChild<QPushButton*>("Command1(2)")->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 12"), 4);
    EXPECT_EQ(sessione().gyRicalcola, 2);
    EXPECT_FALSE(f->isVisible());

    sessione().glCliCodice = 12;
    sessione().gyRicalcola = 0;
    PersPort di_nuovo;
    EXPECT_EQ(di_nuovo.findChild<QLabel*>("lbUltData")->text(), "Ultima impostazione:  31/12/24");
    di_nuovo.findChild<QPushButton*>("Command1(2)")->click();
    EXPECT_EQ(sessione().gyRicalcola, 1);

    // Another code typed over the client: nothing is saved under it.
    sessione().glCliCodice = 12;
    PersPort terza;
    terza.findChild<QLineEdit*>("Txt(1)")->setText("13");
    msgbox_script::clear();
    terza.findChild<QPushButton*>("Command1(2)")->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 13"), 0);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, kMessaggioClienteCambiato);
}

// The band of the portfolio's totals shows its figures and its headings
// whole, at the desktop's font and one half larger, in a window as wide as
// it opens and in one narrower than the columns: a scroll bar of its own
// would lie over its one row (its commas' tails cut: "85.000,00" read
// "85.000.00"), and its last headings would be cut at its edge. It scrolls
// with the grids under it. Its own columns after the shared ones (weight,
// deviations) widen to figures wider than they are set: a portfolio whose
// saved deviations are -12,5 and 150,25.
TEST_F(FinestraPersPort, LaBandaDelTotaleMostraCifreETitoliInteri)
{
    const QFont carattere = QApplication::font();
    struct Ripristina {
        QFont f;
        ~Ripristina() { QApplication::setFont(f); }
    } ripristina{carattere};
    for (bool deviazioni : {false, true})
    for (double scala : {1.0, 1.5}) {
        if (deviazioni && scala == 1.0)
            run("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercVarInf, PpPercVarSup, PpOut)"
                " VALUES (12, '   z', -12.5, 150.25, ' ')");
        SCOPED_TRACE(deviazioni ? "wide deviations" : "no limits saved");
        // As it opens, narrower, and wider than every column needs.
        for (int larghezza : {0, -1, 1}) {
            const bool stretta = larghezza < 0;
            SCOPED_TRACE(std::to_string(scala) + (stretta ? " narrow" : larghezza > 0 ? " wide" : " as it opens"));
            QFont f = carattere;
            f.setPointSizeF(carattere.pointSizeF() * scala);
            QApplication::setFont(f);
            PersPort w;
            w.show();
            ASSERT_TRUE(prova::incorniciata(&w));
            if (larghezza != 0) {
                w.resize(stretta ? w.width() * 2 / 3 : std::max(w.width() * 2, 2400), w.height());
                prova::calma();
            }
            auto* banda = w.findChild<Griglia*>(QStringLiteral("TDBGrid1(2)"));
            auto* mandati = w.findChild<Griglia*>(QStringLiteral("TDBGrid1(0)"));
            ASSERT_NE(banda, nullptr);
            ASSERT_TRUE(prova::finche([&] { return banda->model()->rowCount() > 0 && banda->isVisible(); }));
            EXPECT_FALSE(banda->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(banda->verticalScrollBar()->isVisible());
            const QRect riga = banda->visualRect(banda->model()->index(0, 0));
            EXPECT_GE(riga.height(), banda->fontMetrics().height());
            EXPECT_TRUE(banda->viewport()->rect().contains(riga))
                << riga.y() << "+" << riga.height() << " in " << banda->viewport()->height();
            QList<test::TestoTagliato> tagliati;
            for (const test::TestoTagliato& t : test::testiTagliati(&w))
                if (t.controllo.startsWith(banda->objectName()) || t.controllo.startsWith(QLatin1String("LbTitolo(2)"))
                    || t.controllo.startsWith(QLatin1String("LbTitolo(3)")))
                    tagliati << t;
            EXPECT_TRUE(tagliati.isEmpty()) << test::descrivi(tagliati).toStdString();
            // As wide as its columns, but never past the grids under it:
            // where they are narrower, as far as they reach.
            const int colonne = banda->horizontalHeader()->length() + 2 * banda->frameWidth();
            const int sinistraBanda = banda->mapTo(&w, QPoint()).x();
            const int sinistraGriglia = mandati->mapTo(&w, QPoint()).x();
            EXPECT_EQ(sinistraBanda, sinistraGriglia);
            EXPECT_LE(sinistraBanda + banda->width(), sinistraGriglia + mandati->width());
            EXPECT_EQ(banda->width(), std::min(colonne, mandati->width()))
                << "columns " << colonne << ", grid " << mandati->width();
            if (stretta) {
                // The band follows the mandates' grid as it is scrolled.
                QScrollBar* sotto = mandati->horizontalScrollBar();
                ASSERT_GT(sotto->maximum(), 0) << "the narrow window needs no scrolling";
                sotto->setValue(sotto->maximum());
                prova::calma();
                EXPECT_EQ(banda->horizontalScrollBar()->value(),
                          std::min(sotto->value(), banda->horizontalScrollBar()->maximum()));
                if (banda->horizontalScrollBar()->maximum() > 0) {
                    EXPECT_GT(banda->horizontalScrollBar()->value(), 0);
                }
            }
        }
    }
}

// At the program's font, as the window opens on a client, the mandates'
// and the groups' grids show every heading and cell whole, their last two
// ("WkColore", "WkGruppo") too; so does the total band. In a window wider
// than the columns need, with more mandates than the grid has room for, its
// vertical scroll bar does not lie over the last column, whatever the width
// the desktop gives scroll bars (the style's, and 24 px): every column is
// in sight whole, with nothing to scroll to.
TEST_F(FinestraPersPort, LeGriglieMostranoTitoliECelleInteri)
{
    const QString foglio = qApp->styleSheet();
    const auto ripristina = qScopeGuard([&foglio] { qApp->setStyleSheet(foglio); });
    for (int altri : {0, 30}) {
        for (int i = 0; i < altri; ++i) {
            const QString m = QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0'));
            mandato(m, i % 2 ? QStringLiteral("P1") : QStringLiteral("P2"), {{12, 0}});
            movimento(m, QStringLiteral("VER"), test::d(1, 4), 100 + i, 10);
        }
        for (int tipo : {0, 1}) {
            for (int barra : altri ? std::vector<int>{0, 24} : std::vector<int>{0}) {
            for (bool largo : {false, true}) {
                SCOPED_TRACE(std::string(tipo == 0 ? "performance" : "yields") + (altri ? ", many mandates" : ", two mandates")
                             + (barra ? ", scroll bars 24 px" : "") + (largo ? ", a wide window" : ", as it opens"));
                qApp->setStyleSheet(barra ? QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(barra) : foglio);
                modificaImpostazioni().gyTipoPersonalizzazione = tipo;
                PersPort w;
                w.show();
                ASSERT_TRUE(prova::incorniciata(&w));
                auto* mandati = w.findChild<Griglia*>(QStringLiteral("TDBGrid1(0)"));
                auto* gruppi = w.findChild<Griglia*>(QStringLiteral("TDBGrid1(1)"));
                ASSERT_TRUE(mandati && gruppi);
                ASSERT_TRUE(prova::finche(
                    [&] { return mandati->model()->rowCount() > altri && gruppi->model()->rowCount() > 0; }));
                if (largo)
                    w.resize(std::max(w.width() * 2, 2400), w.height());
                prova::calma();
                // Their last headings, the ones cut before.
                const int ultima = mandati->model()->columnCount() - 1;
                EXPECT_EQ(mandati->model()->headerData(ultima, Qt::Horizontal).toString(), QStringLiteral("WkGruppo"));
                if (largo) {
                    EXPECT_EQ(mandati->verticalScrollBar()->isVisible(), altri > 0) << "the rows do not fill the grid";
                    for (Griglia* g : {mandati, gruppi}) {
                        SCOPED_TRACE(g->objectName().toStdString());
                        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
                        for (int c = 0; c < g->model()->columnCount(); ++c) {
                            if (!g->isColumnHidden(c)) {
                                EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width())
                                    << "column " << c << " ("
                                    << g->model()->headerData(c, Qt::Horizontal).toString().toStdString()
                                    << ") runs past the grid's edge";
                            }
                        }
                    }
                }
                // Looked at as it stands and scrolled to its last columns.
                for (bool inFondo : {false, true}) {
                    SCOPED_TRACE(inFondo ? "scrolled to the end" : "not scrolled");
                    if (inFondo) {
                        for (Griglia* g : {mandati, gruppi})
                            g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
                        prova::calma();
                        EXPECT_GE(mandati->columnViewportPosition(ultima) + mandati->columnWidth(ultima), 0);
                        EXPECT_LE(mandati->columnViewportPosition(ultima), mandati->viewport()->width());
                    }
                    QList<test::TestoTagliato> tagliati;
                    for (const test::TestoTagliato& t : test::testiTagliati(&w))
                        if (t.controllo.startsWith(QLatin1String("TDBGrid1"))
                            || t.controllo.startsWith(QLatin1String("LbTitolo")))
                            tagliati << t;
                    EXPECT_TRUE(tagliati.isEmpty()) << test::descrivi(tagliati).toStdString();
                }
            }
            }
        }
    }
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
    lascia(f, 1, "99");
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "CODICE CLIENTE INESISTENTE");
    EXPECT_EQ(msgbox_script::shown()[0].title, "VESTRA - ERRORE N. 1");
    EXPECT_EQ(f.clienteRighe(), 12);   // the rows shown stay those of client 12

    f.findChild<QLineEdit*>("Txt(6)")->setText("31");
    f.findChild<QLineEdit*>("Txt(7)")->setText("02");
    lascia(f, 8, f.findChild<QLineEdit*>("Txt(8)")->text());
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

// The client by the beginning of its name: one match fills both fields,
// several open the client list, none is an error of the name field.
TEST_F(FinestraPersPort, ClienteCercatoPerNome)
{
    cliente({13, "ROSSI ANNA"});
    cliente({14, "ROSSI LUCA"});
    sessione().glCliCodice = 0;
    PersPort f;
    msgbox_script::clear();
    lascia(f, 2, "VER");
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(f.findChild<QLineEdit*>("Txt(1)")->text(), "12");
    EXPECT_EQ(f.findChild<QLineEdit*>("Txt(2)")->text(), "VERDI");
    EXPECT_EQ(f.clienteRighe(), 12);   // a new client builds its rows
    // The next field's entry and leave build nothing again.
    run("DELETE FROM WkPersPortafoglio");
    lascia(f, 3, f.findChild<QLineEdit*>("Txt(3)")->text());
    EXPECT_EQ(count("SELECT COUNT(*) FROM WkPersPortafoglio"), 0);

    lascia(f, 2, "NESSUNO");
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "CLIENTE NON CODIFICATO");
    EXPECT_EQ(msgbox_script::shown()[0].title, "VESTRA - ERRORE N. 2");
    EXPECT_EQ(sessione().glCliCodice, 0);

    // Two ROSSI: the list opens; the first (by name) is confirmed.
    msgbox_script::clear();
    QTimer conferma;
    QObject::connect(&conferma, &QTimer::timeout, [] {
        if (ListaCli::istanza()->isVisible())
            ListaCli::istanza()->ConfermaCliente();
    });
    conferma.start(20);
    lascia(f, 2, "ROSSI");
    conferma.stop();
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(f.findChild<QLineEdit*>("Txt(1)")->text(), "13");
    EXPECT_TRUE(f.findChild<QLineEdit*>("Txt(2)")->text().startsWith("ROSSI ANNA"));
}

// A client picked and then overtyped is checked before anything is saved.
TEST_F(FinestraPersPort, ClienteSovrascrittoControllatoPrimaDelSalvataggio)
{
    PersPort f;
    ASSERT_EQ(f.clienteRighe(), 12);
    auto* nome = f.findChild<QLineEdit*>("Txt(2)");
    nome->setText("NESSUNO");
    nome->setModified(true);   // typed, the field not left yet
    msgbox_script::clear();
    f.findChild<QPushButton*>("Command1(2)")->click();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "CLIENTE NON CODIFICATO");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio"), 0);

    // Overtyped with another client's code: its rows are shown, not saved.
    cliente({13, "ALBERTI"});
    mandato("M3", "P1", {{13, 0}});
    movimento("M3", "VER", test::d(1, 6), 100, 10);
    auto* codice = f.findChild<QLineEdit*>("Txt(1)");
    codice->setText("13");
    codice->setModified(true);
    msgbox_script::clear();
    f.findChild<QPushButton*>("Command1(2)")->click();
    EXPECT_EQ(f.clienteRighe(), 13);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio"), 0);
    // Confirmed again, the client now shown is saved.
    f.findChild<QPushButton*>("Command1(2)")->click();
    EXPECT_GT(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 13"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 12"), 0);
}

// Tips, colours and bold type follow the cell's field: the total strip has
// its deviations where the other grids have other fields.
TEST_F(FinestraPersPort, SuggerimentiEColoriPerCampo)
{
    PersPort f;
    struct Caso {
        const char* nome;
        GrigliaPersPort griglia;
        QString campo;
        QString suggerimento;
    };
    const std::vector<Caso> casi = {
        {"mandato: il codice", GrigliaPersPort::Mandati, "WkProdDescr", " M1 "},
        {"gruppo", GrigliaPersPort::Gruppi, "WkProdDescr", " Gruppo da personalizzare "},
        {"saldo: nessuno", GrigliaPersPort::Mandati, "WkSaldo", ""},
        {"limite minimo", GrigliaPersPort::Mandati, "WkPercPrfMin", " Performance % minima accettata"},
        {"adeguamento", GrigliaPersPort::Mandati, "WkAdeguaMin", " Adeguamento inferiore"},
        {"totale: deviazione inferiore", GrigliaPersPort::Totale, "WkPercVarInf", " Scostamento var. inferiore %"},
        {"totale: peso", GrigliaPersPort::Totale, "WkPesoInvEff", ""},
        {"allocazione massima", GrigliaPersPort::Gruppi, "WkPercAlcMax", " Allocation % Massima accettata"},
        {"investito", GrigliaPersPort::Mandati, "WkInvEff", "1.000,00"},
    };
    auto colonna = [](ModelloPersPort* m, const QString& campo) {
        for (int i = 0; i < m->colonne().size(); ++i)
            if (m->colonne()[i].campo == campo)
                return i;
        return -1;
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ModelloPersPort* m = f.modello(c.griglia);
        const int col = colonna(m, c.campo);
        ASSERT_GE(col, 0);
        EXPECT_EQ(m->data(m->index(0, col), Qt::ToolTipRole).toString(), c.suggerimento);
    }
    // The amounts read as the check shows them: thousands dot, two decimals.
    ModelloPersPort* mm = f.modello(GrigliaPersPort::Mandati);
    EXPECT_EQ(mm->data(mm->index(0, colonna(mm, "WkInvEff"))).toString(), "1.000,00");

    // Rendimenti: the yield in the place of the adjustment.
    modificaImpostazioni().gyTipoPersonalizzazione = 1;
    PersPort r;
    ModelloPersPort* mr = r.modello(GrigliaPersPort::Mandati);
    EXPECT_EQ(mr->data(mr->index(0, colonna(mr, "WkPercRendim")), Qt::ToolTipRole).toString(), " Rendimento %");

    // A mandate row takes its numeric colour; the limits stay black.
    run("UPDATE WkPersPortafoglio SET WkColore = '255' WHERE WkMandato = 'M1'");
    PersPort c;
    c.CalcolaPortafoglioPers();
    ModelloPersPort* m = c.modello(GrigliaPersPort::Mandati);
    ASSERT_EQ(m->riga(0).mandato, "M1");
    run("UPDATE WkPersPortafoglio SET WkColore = '255' WHERE WkMandato = 'M1'");
    m->imposta(m->colonne(), LeggiRighePortafoglioPers());
    EXPECT_EQ(m->data(m->index(0, colonna(m, "WkSaldo")), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m->data(m->index(0, colonna(m, "WkPercPrfMin")), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_TRUE(m->data(m->index(0, colonna(m, "WkDiffPerc")), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->data(m->index(0, colonna(m, "WkSaldo")), Qt::FontRole).value<QFont>().bold());
}

TEST_F(FinestraPersPort, DoppioClicSuUnMandatoNeApreIMovimenti)
{
    PersPort f;
    QStringList aperti;
    menuHooks().apriEleMovCl = [&](QWidget*) {
        aperti << QString("%1/%2").arg(sessione().glCliCodice).arg(sessione().gsMandato);
        sessione().gyRicalcola = 1;
    };
    sessione().glCliCodice = 77;   // another window moved on meanwhile
    f.Grid_DblClick(GrigliaPersPort::Gruppi, 0);
    EXPECT_TRUE(aperti.isEmpty());
    f.Grid_DblClick(GrigliaPersPort::Mandati, 1);
    EXPECT_EQ(aperti, QStringList{"12/M2"});
    EXPECT_EQ(f.clienteRighe(), 12);   // changed movements: the rows again
    // Through the grid's own signal, too.
    auto* g = f.findChild<QTableView*>("TDBGrid1(0)");
    Q_EMIT g->doubleClicked(f.modello(GrigliaPersPort::Mandati)->index(0, 4));
    EXPECT_EQ(aperti.size(), 2);
    EXPECT_EQ(aperti.last(), "12/M1");
    menuHooks().apriEleMovCl = nullptr;
}

TEST_F(FinestraPersPort, TastiTraCampiEGriglie)
{
    sessione().glCliCodice = 0;
    PersPort f;
    auto campo = [&](int i) { return f.findChild<QLineEdit*>(QString("Txt(%1)").arg(i)); };
    for (int i = 1; i <= 8; ++i)
        campo(i)->setEnabled(true);   // the free period: every date typed
    // Enter and Down go to the next field (8 wraps to 1), Up back.
    struct Caso {
        int da;
        Qt::Key tasto;
        int a;
    };
    for (const Caso& c : std::vector<Caso>{{1, Qt::Key_Return, 2}, {8, Qt::Key_Down, 1}, {1, Qt::Key_Up, 8},
                                           {5, Qt::Key_Up, 4}}) {
        SCOPED_TRACE(std::to_string(c.da) + " -> " + std::to_string(c.a));
        f.entraCampo(c.da);
        EXPECT_TRUE(f.tastoFinestra(c.tasto));
        EXPECT_EQ(f.campoAttivo(), c.a);
    }
    // Disabled client fields are passed over.
    campo(1)->setEnabled(false);
    campo(2)->setEnabled(false);
    f.entraCampo(8);
    f.tastoFinestra(Qt::Key_Down);
    EXPECT_EQ(f.campoAttivo(), 3);
    campo(1)->setEnabled(true);
    campo(2)->setEnabled(true);

    // F4 on the code field: the client search fills code and name and
    // values the client.
    menuHooks().apriRicercaClienti = [](QWidget*) {
        sessione().glCliCodice = 12;
        sessione().gCliente.CliCodice = 12;
        sessione().gCliente.NomeVisualizzato = "VERDI";
    };
    f.entraCampo(1);
    EXPECT_TRUE(f.tastoFinestra(Qt::Key_F4));
    EXPECT_EQ(campo(1)->text(), "12");
    EXPECT_EQ(campo(2)->text(), "VERDI");
    EXPECT_EQ(f.clienteRighe(), 12);
    menuHooks().apriRicercaClienti = nullptr;

    // Up on the first row of the group grid lands on the last mandate row
    // when the column is past the total strip's; Down on the last mandate
    // row goes to the total strip.
    auto* mandati = f.findChild<QTableView*>("TDBGrid1(0)");
    auto* gruppi = f.findChild<QTableView*>("TDBGrid1(1)");
    auto* totale = f.findChild<QTableView*>("TDBGrid1(2)");
    gruppi->setCurrentIndex(f.modello(GrigliaPersPort::Gruppi)->index(0, 13));
    EXPECT_TRUE(f.tastoGriglia(GrigliaPersPort::Gruppi, Qt::Key_Up));
    EXPECT_EQ(mandati->currentIndex().row(), 1);
    EXPECT_EQ(mandati->currentIndex().column(), 13);
    mandati->setCurrentIndex(f.modello(GrigliaPersPort::Mandati)->index(1, 5));
    EXPECT_TRUE(f.tastoGriglia(GrigliaPersPort::Mandati, Qt::Key_Down));
    EXPECT_EQ(totale->currentIndex().row(), 0);
    EXPECT_EQ(totale->currentIndex().column(), 5);
    mandati->setCurrentIndex(f.modello(GrigliaPersPort::Mandati)->index(0, 5));
    EXPECT_FALSE(f.tastoGriglia(GrigliaPersPort::Mandati, Qt::Key_Down));
}

TEST_F(FinestraPersPort, VociDelMenuEAttivazione)
{
    PersPort f;
    QString situazione;
    menuHooks().apriSituazioneCliente = [&](QWidget*) {
        situazione = QString("%1 %2 %3").arg(sessione().glCliCodice).arg(sessione().glDataDa).arg(sessione().glDataA);
    };
    f.findChild<QAction*>("MuP_SitCli")->trigger();
    EXPECT_EQ(situazione, QString("12 %1 %2").arg(test::d(1, 1)).arg(test::d(31, 12)));
    menuHooks().apriSituazioneCliente = nullptr;

    // A list type left without saving changes nothing; a saved one the
    // caption.
    bool salvato = false;
    menuHooks().apriTipiElenco = [&](QWidget*, int tipo) {
        EXPECT_EQ(tipo, 4);
        if (salvato)
            modificaImpostazioni().gasTipoEC[4] = "AZIONI";
        return salvato;
    };
    const QString prima = f.windowTitle();
    f.findChild<QAction*>("Mup_TipEc")->trigger();
    EXPECT_EQ(f.windowTitle(), prima);
    salvato = true;
    f.findChild<QAction*>("Mup_TipEc")->trigger();
    EXPECT_EQ(f.windowTitle(), "PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: AZIONI");
    menuHooks().apriTipiElenco = nullptr;
    modificaImpostazioni().gasTipoEC[4] = "";

    // Activation: the client fields locked for a window opened on a client;
    // a recompute asked by another window is served once.
    sessione().gsTabMovLavoro = "MovCliente";
    sessione().gyRicalcola = 1;
    run("DELETE FROM WkPersPortafoglio");
    f.Form_Activate();
    EXPECT_EQ(sessione().gsTabMovLavoro, "MovCkPersCli");
    EXPECT_FALSE(f.findChild<QLineEdit*>("Txt(1)")->isEnabled());
    EXPECT_EQ(sessione().gyRicalcola, 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM WkPersPortafoglio"), 0);
}

TEST_F(FinestraPersPort, ConfermaSenzaClienteRestaAperta)
{
    run("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (12, '   z')");
    sessione().glCliCodice = 0;
    PersPort f;
    EXPECT_TRUE(f.senzaCliente());
    f.SpostaCliente("P");
    ASSERT_EQ(f.clienteRighe(), 12);
    f.findChild<QPushButton*>("Command1(2)")->click();
    EXPECT_EQ(sessione().gyRicalcola, 1);
    EXPECT_EQ(f.findChild<QLineEdit*>("Txt(1)")->text(), "");
    EXPECT_EQ(f.clienteRighe(), 0);
    EXPECT_TRUE(f.findChild<QWidget*>("Picture1")->isHidden());
    EXPECT_EQ(f.findChild<QLabel*>("LbRec(1)")->text(), "1");
}

TEST_F(FinestraPersPort, StampaDeiLimiti)
{
    PersPort f;
    TestataStampaLimiti t{"12", "VERDI", "5/1/2024", "31/12/2024", "N"};
    ASSERT_TRUE(PreparaStampaLimitiCliente(t).ok);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta"), 1);
    EXPECT_EQ(db().scalar("SELECT TCampo3 || '|' || TCampo5 FROM PrtTesta").toString(), "5/1/2024|N");
    // Every row of the window: two mandates, the group and the total.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtCorpo"), 4);
    EXPECT_EQ(count("SELECT CNumero1 FROM PrtCorpo WHERE CCampo3 = 'M2'"), 2000);
    // Printed twice, the tables hold one print.
    ASSERT_TRUE(PreparaStampaLimitiCliente(t).ok);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtCorpo"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta"), 1);

    // "&Stampa" of the window: the layout of the project, as a file in
    // place of the paper.
    QTemporaryDir cartellaStampa;
    report::print_script::enable(true);
    report::print_script::clear();
    report::print_script::setCartella(cartellaStampa.path());
    report::print_script::setStampanti({"Ufficio"}, "Ufficio");
    percorsi().gsCartellaReport = QStringLiteral(VESTRA_SOURCE_DIR "/reports/");
    percorsi().gsCartellaReportOperatore = cartellaStampa.path() + "/";
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    f.findChild<QLineEdit*>("Txt(3)")->setText("5");
    msgbox_script::clear();
    f.findChild<QAction*>("Mup_Stampa")->trigger();
    report::print_script::enable(false);
    EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join(" / ").toStdString();
    ASSERT_EQ(report::print_script::lavori().size(), 1u);
    const QString pdf = report::print_script::lavori()[0].pdf;
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(testo.contains("5/01/2024")) << testo.toStdString();
    for (const char* atteso : {"VERDI", "Fondo P2", "2.000", "M1", "TOTALE"})
        EXPECT_TRUE(testo.contains(QLatin1String(atteso))) << atteso << "\n" << testo.toStdString();
}

// The date buttons: the picker opens on the date of the fields; the same
// date again builds nothing, another date builds the rows for it.
TEST_F(FinestraPersPort, PulsantiDelleDate)
{
    PersPort f;
    ASSERT_EQ(f.clienteRighe(), 12);
    QDate scelta;
    QDate aperta;
    QTimer conferma;
    QObject::connect(&conferma, &QTimer::timeout, [&] {
        Datario* d = Datario::condiviso();
        if (!d->isVisible())
            return;
        auto* calendario = d->findChild<QCalendarWidget*>();
        aperta = calendario->selectedDate();
        if (scelta.isValid())
            calendario->setSelectedDate(scelta);
        d->conferma();
    });
    conferma.start(20);
    run("DELETE FROM WkPersPortafoglio");
    f.cmdData_Click(1);
    EXPECT_EQ(aperta, QDate(2024, 12, 31));
    EXPECT_EQ(count("SELECT COUNT(*) FROM WkPersPortafoglio"), 0);

    scelta = QDate(2024, 6, 30);
    f.cmdData_Click(1);
    EXPECT_EQ(f.findChild<QLineEdit*>("Txt(6)")->text(), "30");
    EXPECT_EQ(f.findChild<QLineEdit*>("Txt(7)")->text(), "06");
    EXPECT_GT(count("SELECT COUNT(*) FROM WkPersPortafoglio"), 0);
    conferma.stop();
}
