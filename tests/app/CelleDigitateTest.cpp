// A figure typed into a grid cell, in every grid where a cell is edited:
// the cell opened by a click and a key, by a key after moving to it with the
// arrows, by a double click and by F2, the figure typed key by key at a
// user's speed, Enter. The cell shows the figure typed and, after
// "CONFERMA" where the grid saves on it (else at once), the stored row
// holds it. Each case opens its window afresh on the book, as the program
// opens it (a confirm there may end the program, or close the window).
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/products/ui/ModelloRipartizione.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "personalisation/Performance.h"
#include "personalisation/ui/GesPerformance.h"
#include "personalisation/ui/PersPort.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Format.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloCambi.h"
#include "prices/ui/ModelloIndici.h"
#include "services/ProdottiRicerca.h"
#include "services/ui/RicProd.h"
#include "support/Tasti.h"
#include "tables/ui/ProdExpo.h"

namespace vestra::test {
namespace {

// How the cell is opened before the figure is typed.
enum class Apertura { Clic, Tasto, DoppioClic, F2 };

const char* nomeApertura(Apertura a)
{
    switch (a) {
    case Apertura::Clic: return "a click, then the keys";
    case Apertura::Tasto: return "the arrow onto the cell, then the keys";
    case Apertura::DoppioClic: return "a double click";
    case Apertura::F2: return "a click and F2";
    }
    return "";
}

// The row typed into: not the first, so that no click lands on the cell in
// hand when the window opens.
constexpr int kRiga = 1;

// One grid open on its window: the column typed into, the confirm where the
// grid saves on it, and what the book holds for the cell.
struct GrigliaAperta {
    QPointer<QWidget> finestra;
    QAbstractItemView* griglia = nullptr;
    int colonna = -1;
    std::function<void()> conferma;         // null: the cell is written at once
    std::function<QVariant()> memorizzato;  // what the book holds, read after the confirm (null: not asked)
};

class CelleDigitate : public ProgrammaProva {
public:
    static QVariant valore(const QString& sql, const QVariantList& b = {})
    {
        if (!db().isOpen())
            ApriDataBase(nullptr);
        return db().scalar(sql, b);
    }

    // Shown as the program shows it, and made the active window as a
    // window manager makes a new window.
    static void mostra(QWidget* w, bool massimizzata = false)
    {
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (massimizzata)
            w->showMaximized();
        else
            w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w->window());
        QCoreApplication::processEvents();
    }

    GrigliaAperta gesIndici()
    {
        GrigliaAperta a;
        auto* w = new GesIndici(kIndiciDaMovimenti, &frame());
        mostra(w);
        a.finestra = w;
        a.griglia = w->tdbgCambi();
        a.colonna = ModelloIndici::ColValore;
        const QString prodotto = w->modello()->righe()[kRiga].codice;
        const int giorno = w->DataCorrente();
        a.conferma = [w] { premi(w, QStringLiteral("CONFERMA")); };
        a.memorizzato = [prodotto, giorno] {
            return valore(QStringLiteral("SELECT IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData = ?"),
                          {prodotto, giorno});
        };
        return a;
    }

    GrigliaAperta gesCambi()
    {
        // The book's currencies as nations with a rate position.
        db().exec(QStringLiteral("INSERT OR IGNORE INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb)"
                                 " SELECT DISTINCT CmbMoneta, 'VALUTA ' || CmbMoneta, 'N', 1 FROM TabCambi"));
        GrigliaAperta a;
        auto* w = new GesCambi(kCambiDatati, dataA(), false, &frame());
        mostra(w);
        a.finestra = w;
        a.griglia = w->tdbgCambi();
        a.colonna = ModelloCambi::ColRapporto;
        const QString moneta = w->righe().value(kRiga).codice;
        const int giorno = w->DataMostrata();
        a.conferma = [w] { premi(w, QStringLiteral("CONFERMA")); };
        a.memorizzato = [moneta, giorno] {
            return valore(QStringLiteral("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = ? AND CmbData = ?"),
                          {moneta, giorno});
        };
        return a;
    }

    // Its "CONFERMA" ends the program: the window alone, as often as asked.
    GrigliaAperta gesPerformance()
    {
        GrigliaAperta a;
        auto* w = new GesPerformance;
        mostra(w);
        a.finestra = w;
        a.griglia = w->griglia();
        a.colonna = ColPfLimite1;
        const QString codice = w->modello()->riga(kRiga).codice;
        const QString campo = QString::fromLatin1(w->modello()->tipo() == TipoLimiti::Performance ? "PfPrfMin"
                                                                                                  : "PfRendim");
        a.conferma = [w] { premi(w, QStringLiteral("CONFERMA")); };
        a.memorizzato = [codice, campo] {
            return valore(QStringLiteral("SELECT %1 FROM Performance WHERE PfCodice = ?").arg(campo), {codice});
        };
        return a;
    }

    GrigliaAperta prodExpo()
    {
        GrigliaAperta a;
        auto* w = new ProdExpo(&frame());
        mostra(w);
        a.finestra = w;
        a.griglia = w->TDBGrid2();
        a.colonna = 3;   // "COL"
        const int riga = w->TDBGrid2()->item(kRiga, 2)->text().toInt();
        a.memorizzato = [riga] {
            return valore(QStringLiteral("SELECT Colonna FROM TabProdExpo WHERE Riga = ?"), {riga});
        };
        return a;
    }

    // The product search in management, on the codes that begin as the
    // book's first product's (left empty, the code field would take back the
    // focus a click on the list gives), edited in place after F5.
    GrigliaAperta ricProd()
    {
        GrigliaAperta a;
        const QString inizio = valore(QStringLiteral("SELECT MIN(Codice) FROM TabProdotti")).toString().left(1);
        auto* w = new RicProd(&frame());
        w->setPlModo(1);
        w->setPlSqlRic(inizio);
        EXPECT_TRUE(w->prepara());
        mostra(w);
        a.finestra = w;
        a.griglia = w->griglia();
        if (w->modello()->rowCount() <= kRiga) {
            ADD_FAILURE() << "no products listed";
            return a;
        }
        clic(w->griglia()->viewport(), w->griglia()->visualRect(w->modello()->index(0, ColCodice)).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->modello()->modifica()) << "F5 did not start the editing";
        a.colonna = ColPerc1;
        const QString codice = w->modello()->riga(kRiga).codice;
        a.memorizzato = [codice] {
            return valore(QStringLiteral("SELECT Perc1 FROM TabProdotti WHERE Codice = ?"), {codice});
        };
        return a;
    }

    // The limits of the client in hand (its "CONFERMA" closes it): a
    // mandate's first limit shown.
    GrigliaAperta persPort()
    {
        GrigliaAperta a;
        suCliente(kCliente);
        auto* w = new PersPort;
        // As the main frame shows it: maximized.
        mostra(w, true);
        a.finestra = w;
        ModelloPersPort* m = w->modello(GrigliaPersPort::Mandati);
        // The grid itself, not the view of its frozen columns over it.
        a.griglia = w->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1(0)"));
        int colonna = 0;
        while (colonna < m->columnCount()
               && !(m->colonne()[colonna].visibile && (m->flags(m->index(kRiga, colonna)) & Qt::ItemIsEditable)))
            ++colonna;
        if (!a.griglia || m->rowCount() <= kRiga || colonna == m->columnCount()) {
            ADD_FAILURE() << "no mandate rows with limits";
            return a;
        }
        a.colonna = colonna;
        const QString mandato = m->riga(kRiga).mandato;
        const QString campo = QStringLiteral("Pp") + m->colonne()[colonna].campo.mid(2);
        a.conferma = [w] { premi(w, QStringLiteral("CONFERMA")); };
        a.memorizzato = [mandato, campo] {
            return valore(QStringLiteral("SELECT %1 FROM PersPortafoglio WHERE PpCliente = ? AND PpMandato = ?")
                              .arg(campo),
                          {kCliente, mandato});
        };
        return a;
    }

    // The product editor's split over categories, a product split 50 and
    // 50: the percentage is written with the product, whose confirm wants a
    // total of 100, so the cell is what is looked at.
    GrigliaAperta gesProd()
    {
        GrigliaAperta a;
        const QString codice = valore(QStringLiteral("SELECT MIN(Codice) FROM TabProdotti")).toString();
        db().exec(QStringLiteral("DELETE FROM TabMultiPartner WHERE MpProdotto = ?"), {codice});
        db().exec(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale)"
                                 " SELECT ?, Codice, 50 FROM TabCategorie ORDER BY Codice LIMIT 2"),
                  {codice});
        auto* w = new GesProd(&frame());
        ParametriGesProd par;
        par.plCodProd = codice;
        w->Carica(par);
        mostra(w);
        a.finestra = w;
        a.griglia = w->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1"));
        a.colonna = ModelloRipartizione::ColPercentuale;
        return a;
    }

    // The cell opened as `a` says, the figure typed key by key, Enter.
    static void digitaNellaCella(const GrigliaAperta& g, Apertura a, const QString& cifra)
    {
        QAbstractItemView* v = g.griglia;
        const QModelIndex cella = v->model()->index(kRiga, g.colonna);
        ASSERT_TRUE(cella.isValid()) << "no cell to type into";
        v->scrollTo(cella);
        const auto punto = [v](const QModelIndex& i) { return v->visualRect(i).center(); };
        // The keys that are no figure go to the widget in hand, as the
        // keyboard sends them.
        const auto tasto = [](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            QCoreApplication::processEvents();
        };
        switch (a) {
        case Apertura::Clic:
            clic(v->viewport(), punto(cella));
            break;
        case Apertura::Tasto:
            clic(v->viewport(), punto(cella.siblingAtColumn(cella.column() - 1)));
            tasto(Qt::Key_Right);
            break;
        case Apertura::DoppioClic:
            doppioClic(v->viewport(), punto(cella));
            break;
        case Apertura::F2:
            clic(v->viewport(), punto(cella));
            tasto(Qt::Key_F2);
            break;
        }
        ASSERT_TRUE(g.finestra && g.finestra->isVisible()) << "the window is gone";
        ASSERT_EQ(v->currentIndex(), cella) << "the cell is not the one in hand";
        // Past the double-click interval: the click is no half of a double
        // click with a later one.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        prova::tasti(cifra + QLatin1Char('\n'));
    }
};

TEST_F(CelleDigitate, UnaCifraDigitataNellaCellaEQuellaScritta)
{
    struct Caso {
        const char* griglia;
        GrigliaAperta (CelleDigitate::*apri)();
        std::vector<Apertura> aperture;   // the ways the grid opens a cell
        std::vector<const char*> cifre;   // one per way
    };
    const std::vector<Apertura> tutte{Apertura::Clic, Apertura::Tasto, Apertura::DoppioClic, Apertura::F2};
    const std::vector<const char*> cifre{"11,25", "123,45", "10,5", "45"};
    const Caso casi[] = {
        // F2 is the program's exit key there.
        {"GESTIONE INDICI", &CelleDigitate::gesIndici, {Apertura::Clic, Apertura::Tasto, Apertura::DoppioClic}, cifre},
        {"cambi", &CelleDigitate::gesCambi, tutte, cifre},
        {"GesPerformance", &CelleDigitate::gesPerformance, tutte, cifre},
        {"ProdExpo", &CelleDigitate::prodExpo, {Apertura::Clic, Apertura::Tasto, Apertura::DoppioClic},
         {"123", "45", "105"}},
        {"RicProd", &CelleDigitate::ricProd, tutte, {"11,25", "12,5", "10,5", "45"}},
        {"GesProd", &CelleDigitate::gesProd, tutte, {"11,25", "12,5", "10,5", "45"}},
        // A double click there opens the mandate's movements.
        {"PersPort", &CelleDigitate::persPort, {Apertura::Clic, Apertura::Tasto, Apertura::F2}, {"11,25", "12,5", "45"}},
    };
    for (const Caso& c : casi) {
        for (size_t k = 0; k < c.aperture.size(); ++k) {
            const QString cifra = QString::fromLatin1(c.cifre[k]);
            SCOPED_TRACE(std::string(c.griglia) + ", " + nomeApertura(c.aperture[k]) + ": " + c.cifre[k]);
            msgbox_script::clear();
            const GrigliaAperta g = (this->*c.apri)();
            ASSERT_TRUE(g.finestra && g.griglia && g.colonna >= 0);
            digitaNellaCella(g, c.aperture[k], cifra);
            // Enter closed the cell's box.
            EXPECT_TRUE(QTest::qWaitFor([&g] {
                const QWidget* f = QApplication::focusWidget();
                return !f || !g.griglia->viewport()->isAncestorOf(f);
            }));
            bool letta = false;
            const double atteso = parseNumber(cifra);
            // By its place: a grid that reads its rows again after a write
            // leaves the cell where it was.
            const QString mostrato = g.griglia->model()->index(kRiga, g.colonna).data(Qt::DisplayRole).toString();
            EXPECT_EQ(parseNumber(mostrato, &letta), atteso) << "the cell shows " << mostrato.toStdString();
            EXPECT_TRUE(letta) << mostrato.toStdString();
            if (g.conferma)
                g.conferma();
            QCoreApplication::processEvents();
            if (g.memorizzato) {
                const QVariant v = g.memorizzato();
                EXPECT_TRUE(v.isValid() && !v.isNull()) << "nothing stored";
                EXPECT_DOUBLE_EQ(v.toDouble(), atteso);
            }
            EXPECT_EQ(msgbox_script::shownTexts().join(QLatin1Char('|')), QString());
            if (g.finestra && g.finestra->isVisible()) {
                g.finestra->close();
                QCoreApplication::processEvents();
            }
        }
    }
}

} // namespace
} // namespace vestra::test
