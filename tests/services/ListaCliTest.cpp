// The client-list pop-up: the name search, the sort by heading click, the
// choice of a client, and the window's size and place.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/ui/Geometria.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/StatoFinestre.h"
#include "services/StatoServizi.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/ListaCli.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;

namespace {

class ListaCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.valid());
        ASSERT_TRUE(env.start());
        ASSERT_TRUE(CreaDatabaseMancanti());
        if (!statoCore().gfDbDatiAperto)
            ApriDataBase(nullptr);
        ASSERT_TRUE(Database::current().isOpen());
        const test::Cliente righe[] = {
            {1, "ROSSI MARIO", "SQ1", "VIA ROMA 1", "MILANO", "A"},
            {2, "ROSSI ANNA", {}, "VIA VERDI 2", "TORINO", "A"},
            {3, "ROSSINI LUCA", {}, "VIA PO 3", "BERGAMO", {}},
            {4, "ROSSO CHIUSO", {}, "VIA BUIA 4", "ASTI", "ZZZZZ"},
            {5, "D'AMICO PIA", {}, {}, {}, "B"},
            {6, "DXAMICO ELIO", {}, {}, {}, "B"},
            {7, "A[B SRL", {}, {}, {}, "B"},
            {8, "AB SRL", {}, {}, {}, "B"},
            {9, "50% SPA", {}, {}, {}, "B"},
            {10, "500 SPA", {}, {}, {}, "B"},
            {11, "ART_UNO", {}, {}, {}, "B"},
            {12, "ARTXUNO", {}, {}, {}, "B"},
            {999999999, "SEGNAPOSTO", {}, {}, {}, "B"},
        };
        for (test::Cliente r : righe) {
            r.abbinamento = r.codice % 100000 * 10;
            test::Libro::cliente(r);
        }
        lista = std::make_unique<ListaCli>();
    }
    void TearDown() override
    {
        lista.reset();
        ChiudiDataBase();
    }
    QStringList nomi() const
    {
        QStringList n;
        for (const RigaCliente& r : lista->modello()->righe())
            n << r.ragsoc;
        return n;
    }
    // What the grid shows in a cell.
    QString cella(int riga, ModelloListaCli::Colonna colonna) const
    {
        return lista->modello()->index(riga, colonna).data().toString();
    }
    int righeGriglia() const { return lista->modello()->rowCount(); }
    // x in the header, `dentro` pixels right of the column's left border.
    int xColonna(int colonna, int dentro) const
    {
        return lista->Grid1()->horizontalHeader()->sectionViewportPosition(colonna) + dentro;
    }
    int xMezzo(int colonna) const
    {
        return xColonna(colonna, lista->Grid1()->horizontalHeader()->sectionSize(colonna) / 2);
    }

    test::TestEnv env;
    std::unique_ptr<ListaCli> lista;
};

} // namespace

TEST_F(ListaCliTest, NameSearchMatchesTheStartOfTheNameLiterallyExceptTheApostrophe)
{
    struct Caso {
        const char* testo;
        QStringList attesi;
    } casi[] = {
        {"rossi", {"ROSSI ANNA", "ROSSI MARIO", "ROSSINI LUCA"}},
        {"ROSSI MARIO >SQ1", {"ROSSI MARIO"}},           // a display name: the name part
        {"D'AMICO", {"D'AMICO PIA", "DXAMICO ELIO"}},     // the apostrophe is any one character
        {"A[B", {"A[B SRL"}},
        {"50%", {"50% SPA"}},
        {"ART_", {"ART_UNO"}},
        {"AR*", {}},
        {"NESSUNO", {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        const int n = lista->CercaNomi(QString::fromUtf8(c.testo));
        EXPECT_EQ(n, c.attesi.size());
        if (c.attesi.isEmpty()) {
            // Only the blank row is left.
            EXPECT_EQ(righeGriglia(), 1);
            EXPECT_EQ(cella(0, ModelloListaCli::Codice), QString());
        } else {
            EXPECT_EQ(nomi(), c.attesi);
        }
    }
}

// Accented letters too match and sort without regard to case: "città"
// finds "CITTÀ", and "CITTÀ ÈLITE" sorts after "Città Vecchia" as "città
// èlite" after "città vecchia" (by case alone, À would come first).
TEST_F(ListaCliTest, NameSearchIgnoresCaseOfAccentedLettersToo)
{
    test::Libro::cliente({20, "CITTÀ ÈLITE", {}, {}, {}, "B"});
    test::Libro::cliente({21, "Città Vecchia", {}, {}, {}, "B"});
    test::Libro::cliente({22, "CITTADELLA", {}, {}, {}, "B"});
    EXPECT_EQ(lista->CercaNomi(QString::fromUtf8("città")), 2);
    EXPECT_EQ(nomi(), (QStringList{QString::fromUtf8("Città Vecchia"), QString::fromUtf8("CITTÀ ÈLITE")}));
}

TEST_F(ListaCliTest, FirstMatchBecomesTheCurrentClientAndRowsKeepTheirCellLayout)
{
    EXPECT_EQ(lista->CercaNomi(QStringLiteral("ROSSI M")), 1);
    EXPECT_EQ(sessione().glCliCodice, 1);
    EXPECT_EQ(sessione().gCliente.CliCodice, 1);
    EXPECT_EQ(sessione().gCliente.NomeVisualizzato, QStringLiteral("ROSSI MARIO >SQ1"));
    EXPECT_EQ(sessione().gCliente.CliIndirizzo.trimmed(), QStringLiteral("VIA ROMA 1"));
    EXPECT_EQ(sessione().gCliente.CliAbbinamento, 10);
    EXPECT_EQ(cella(0, ModelloListaCli::Codice), QStringLiteral("        1"));
    EXPECT_EQ(cella(0, ModelloListaCli::Squadra), QStringLiteral("SQ1"));
    EXPECT_FALSE(lista->isVisible());

    EXPECT_EQ(lista->CercaNomi(QStringLiteral("ROSSI")), 3);
    EXPECT_EQ(sessione().glCliCodice, 2);   // first in name order
    EXPECT_EQ(sessione().gCliente.NomeVisualizzato, QStringLiteral("ROSSI ANNA"));
    EXPECT_EQ(cella(0, ModelloListaCli::Squadra).trimmed(), QString());   // no extended name

    // A blank text leaves everything as it was.
    EXPECT_EQ(lista->CercaNomi(QStringLiteral("   ")), 0);
    EXPECT_EQ(righeGriglia(), 3);
    EXPECT_EQ(lista->testoRicerca(), QStringLiteral("ROSSI"));
    EXPECT_EQ(sessione().glCliCodice, 2);
}

TEST_F(ListaCliTest, ClosedClientsOnlyWithTheCheckBox)
{
    statoServizi().gfListaCliAttiva = false;
    lista->Check1()->setChecked(false);
    EXPECT_EQ(lista->CercaNomi(QStringLiteral("ROSS")), 3);   // a client without category is not closed
    EXPECT_TRUE(nomi().contains(QStringLiteral("ROSSINI LUCA")));
    EXPECT_FALSE(nomi().contains(QStringLiteral("ROSSO CHIUSO")));

    // The caller's preset does not search; the user's click does.
    statoServizi().gfListaCliAttiva = false;
    lista->Check1()->setChecked(true);
    EXPECT_EQ(righeGriglia(), 3);
    EXPECT_TRUE(statoServizi().gfListaCliAttiva);
    lista->Check1()->setChecked(false);
    lista->Check1()->setChecked(true);
    ASSERT_EQ(righeGriglia(), 4);
    const int r = static_cast<int>(nomi().indexOf(QStringLiteral("ROSSO CHIUSO")));
    ASSERT_GE(r, 0);
    EXPECT_EQ(cella(r, ModelloListaCli::Chiuso), QStringLiteral("X"));
    EXPECT_EQ(cella(r == 0 ? 1 : 0, ModelloListaCli::Chiuso), QString());
}

TEST_F(ListaCliTest, HeadingClicksSortByTheMouseButton)
{
    lista->CercaNomi(QStringLiteral("ROSSI"));
    const QStringList perCittaDisc = {"ROSSI ANNA", "ROSSI MARIO", "ROSSINI LUCA"};   // TORINO, MILANO, BERGAMO
    const QStringList perCittaAsc = {"ROSSINI LUCA", "ROSSI MARIO", "ROSSI ANNA"};

    lista->clickIntestazione(xMezzo(3), 2);   // right button: descending
    EXPECT_EQ(nomi(), perCittaDisc);
    EXPECT_EQ(lista->versoOrdine(), 2);

    // The same click again does not search again (the list is left alone).
    lista->CercaNomi(QStringLiteral("ROSSI M"));
    lista->clickIntestazione(xMezzo(3), 2);
    EXPECT_EQ(nomi(), QStringList{"ROSSI MARIO"});

    lista->CercaNomi(QStringLiteral("ROSSI"));
    lista->clickIntestazione(xMezzo(3), 1);   // left button: ascending
    EXPECT_EQ(nomi(), perCittaAsc);

    // "Codice" does not sort now; the next search orders by name.
    lista->clickIntestazione(xMezzo(0), 1);
    EXPECT_EQ(nomi(), perCittaAsc);
    EXPECT_EQ(lista->colonnaOrdine(), 0);
    lista->CercaNomi(QStringLiteral("ROSSI"));
    EXPECT_EQ(nomi(), (QStringList{"ROSSI ANNA", "ROSSI MARIO", "ROSSINI LUCA"}));

    // A real right click on the "Indirizzo" heading of the shown list.
    lista->show();
    QTest::mouseClick(lista->Grid1()->horizontalHeader()->viewport(), Qt::RightButton, {}, QPoint(xMezzo(2), 5));
    EXPECT_EQ(lista->colonnaOrdine(), 2);
    EXPECT_EQ(lista->versoOrdine(), 2);
    EXPECT_EQ(nomi(), (QStringList{"ROSSI ANNA", "ROSSI MARIO", "ROSSINI LUCA"}));   // VIA VERDI, ROMA, PO
    lista->hide();
}

TEST_F(ListaCliTest, ClicksNearAColumnBorderDoNotSort)
{
    struct Caso {
        int dentro;        // pixels from the left border (15 twips each)
        bool daDestra;     // measured from the right border instead
        bool ordina;
    } casi[] = {
        {2, false, false},   // 30 twips
        {3, false, true},    // 45 twips
        {3, true, false},    // 45 twips from the right border
        {4, true, true},     // 60 twips
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dentro * 10 + c.daDestra);
        lista->CercaNomi(QStringLiteral("ROSSI"));
        lista->clickIntestazione(xMezzo(1), 1);   // back to name ascending
        const int larghezza = lista->Grid1()->horizontalHeader()->sectionSize(3);
        lista->clickIntestazione(xColonna(3, c.daDestra ? larghezza - c.dentro : c.dentro), 2);
        EXPECT_EQ(lista->colonnaOrdine() == 3, c.ordina);
        EXPECT_EQ(statoFinestre().glGrigliaA, 3);
    }
}

TEST_F(ListaCliTest, ChoosingARowOrLeaving)
{
    // Several matches: the list opens where the caller's field is and the
    // double-clicked row becomes the current client.
    QWidget chiamante(nullptr, Qt::Window);
    MuoviTwips(&chiamante, 1500, 1500, 9000, 5000);
    ASSERT_EQ(lista->CercaNomi(QStringLiteral("ROSSI")), 3);
    QTimer::singleShot(0, lista.get(), [this] {
        EXPECT_TRUE(lista->isVisible());
        lista->Grid1()->setCurrentIndex(lista->Grid1()->model()->index(1, 3));
        lista->ConfermaCliente();
    });
    MostraListaClienti(&chiamante, 1);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(sessione().glCliCodice, 1);
    EXPECT_EQ(sessione().gCliente.CliCodice, 1);
    EXPECT_EQ(TopTwips(lista.get()), 1500 + 380);

    // Exit: no client.
    lista->CercaNomi(QStringLiteral("ROSSI"));
    QTimer::singleShot(0, lista.get(), [this] { lista->Command1()->click(); });
    lista->exec();
    EXPECT_EQ(sessione().glCliCodice, 0);
    EXPECT_EQ(sessione().gCliente.CliRagsoc.trimmed(), QString());
    EXPECT_EQ(sessione().gCliente.NomeVisualizzato, QString());

    // The reserved code is taken as it is, without reading the client.
    lista->CercaNomi(QStringLiteral("SEGNA"));
    lista->ConfermaCliente();
    EXPECT_EQ(sessione().glCliCodice, 999999999);
    EXPECT_EQ(sessione().gCliente.CliRagsoc.trimmed(), QString());

    // The blank row of an empty list: nothing happens, the list stays open.
    lista->CercaNomi(QStringLiteral("NESSUNO"));
    QTimer::singleShot(0, lista.get(), [this] {
        lista->ConfermaCliente();
        EXPECT_TRUE(lista->isVisible());
        EXPECT_EQ(sessione().glCliCodice, 0);
        lista->Esci();
    });
    lista->exec();
}

TEST_F(ListaCliTest, LayoutSizesAndKeepsTheListInsideTheWorkArea)
{
    const int riga = 240;   // row height, twips
    struct Caso {
        const char* nome;
        int righe, larghezzaArea, altezzaArea, posX, posY;
        int righeVisibili, altezzaGriglia, posYAtteso, left;
    } casi[] = {
        // Narrow area: the window (11960 wide) would cross its right edge.
        {"stretta, 100 clienti", 101, 12000, 30000, 100, 500, 34, (riga + 3) * 34 + 50 + riga + 20, 500, 10},
        {"larga, 100 clienti", 101, 15000, 30000, 100, 500, 40, (riga + 3) * 40 + 50, 500, 100},
        // Bottom past the area: moved up by the needed height and 210.
        {"sale", 4, 15000, 3000, 100, 2500, 4, (riga + 3) * 4 + 50, 3000 - ((riga + 3) * 4 + 50 + 400 + 20) - 210, 100},
        // Crossing the right edge: ends 30 twips short of it.
        {"destra", 4, 15000, 30000, 5000, 500, 4, (riga + 3) * 4 + 50, 500, 15000 - 12320 - 30},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const DisposizioneLista d =
            calcolaDisposizioneLista(c.righe, riga, 0, 400, c.larghezzaArea, c.altezzaArea, c.posX, c.posY);
        EXPECT_EQ(d.righeVisibili, c.righeVisibili);
        EXPECT_EQ(d.altezzaGriglia, c.altezzaGriglia);
        EXPECT_EQ(d.posY, c.posYAtteso);
        EXPECT_EQ(d.left, c.left);
    }
    // Taller than the whole area: top 0 and the area's height less 220.
    const DisposizioneLista alta = calcolaDisposizioneLista(30, riga, 0, 400, 15000, 3000, 0, 500);
    EXPECT_EQ(alta.posY, 0);
    EXPECT_EQ(alta.altezzaNecessaria, 3000 - 220);

    // The caption: a title for one showing only.
    lista->setPlTitolo(QStringLiteral("Scegli"));
    lista->DisponiFinestra();
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Scegli"));
    lista->DisponiFinestra();
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("  Elenco Clienti: selezione"));
}

TEST_F(ListaCliTest, AFailedReadIsToldAndNeverShownAsAShorterList)
{
    ASSERT_EQ(lista->CercaNomi(QStringLiteral("ROSSINI")), 1);
    ASSERT_EQ(sessione().glCliCodice, 3);

    // The clients are read through a view whose town fails for one client,
    // as a damaged page would: the read stops at that row with the
    // engine's error. By name, ROSSI ANNA (2) comes first, ROSSI MARIO (1)
    // second.
    ASSERT_TRUE(Database::current().exec(QStringLiteral("ALTER TABLE Clienti RENAME TO ClientiSani")));
    struct Caso {
        const char* nome;
        int guasto;   // the client whose row fails
    } casi[] = {
        {"at the first row", 2},
        {"after a row was read", 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(Database::current().exec(QStringLiteral("DROP VIEW IF EXISTS Clienti")));
        ASSERT_TRUE(Database::current().exec(
            QStringLiteral("CREATE VIEW Clienti AS SELECT CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, "
                           "CASE WHEN CliCodice = %1 THEN json('guasto') ELSE CliLocalita END AS CliLocalita, "
                           "CliCategoria, CliAbbinamento FROM ClientiSani")
                .arg(c.guasto)))
            << Database::current().lastError().toStdString();
        msgbox_script::clear();

        EXPECT_EQ(lista->CercaNomi(QStringLiteral("ROSSI")), -1);
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        const QStringList righe = msgbox_script::shown()[0].text.split(QLatin1Char('\n'));
        ASSERT_EQ(righe.size(), 2);
        EXPECT_EQ(righe[0], QStringLiteral("ERRORE NELLA RICERCA DEI CLIENTI"));
        EXPECT_TRUE(righe[1].contains(QStringLiteral("JSON"), Qt::CaseInsensitive)) << righe[1].toStdString();
        // No half list, and no client taken from it.
        EXPECT_EQ(nomi(), QStringList());
        EXPECT_EQ(righeGriglia(), 1);
        EXPECT_EQ(sessione().glCliCodice, 3);
    }
}
