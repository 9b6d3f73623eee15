// A figure typed into a grid cell, in every grid where a cell is edited:
// the cell opened by a click and a key, by a second click on it and the
// keys at once (before the click could be half of a double click), by a
// key after moving to it with an arrow (from the left, from above), by a
// double click, by two clicks a pause apart on the last row shown, cut by
// the grid's bottom edge; the figure typed key by key at a user's speed,
// Enter. The cell shows the figure typed and, after
// "CONFERMA" where the grid saves on it (else at once), the stored row holds
// it; no other row changes, shown or stored. Each case opens its window afresh on the book,
// as the program opens it (a confirm there may end the program, or close
// the window). And on each cell that is only read, the keys a user may type
// there by mistake (Space, a letter, a digit) leave the row in hand: the
// arrows then lead to the cell typed into on that row. F2 on the cell is the
// program's exit key there: it opens no cell.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "app/Modali.h"
#include "app/RigaTagliata.h"
#include "agenda/Agenda.h"
#include "agenda/ui/GAgenda.h"
#include "app/ProgrammaProva.h"
#include "clients/ui/GesCli.h"
#include "clients/ui/GesCliC.h"
#include "clients/ui/ModelloContatti.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/products/ui/ModelloRipartizione.h"
#include "mandates/ui/GesTipiPac.h"
#include "core/Sessione.h"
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
#include "tables/ui/GesTipi.h"
#include "tables/ui/ProdExpo.h"

namespace vestra::test {
namespace {

// How the cell is opened before the figure is typed.
enum class Apertura { Clic, Riclic, Tasto, Giu, DoppioClic, UltimaRiga };

const char* nomeApertura(Apertura a)
{
    switch (a) {
    case Apertura::Clic: return "a click, then the keys";
    case Apertura::Riclic: return "a click, a second click on the cell, then the keys at once";
    case Apertura::Tasto: return "the Right arrow onto the cell, then the keys";
    case Apertura::Giu: return "the Down arrow onto the cell, then the keys";
    case Apertura::DoppioClic: return "a double click";
    case Apertura::UltimaRiga:
        return "the row shown last, cut by the bottom edge: a click, a pause past the double-click interval, a"
               " second click on the same point, then the keys";
    }
    return "";
}

// The row typed into: not the first, so that no click lands on the cell in
// hand when the window opens.
constexpr int kRiga = 1;

// One grid open on its window: the column typed into, the confirm where the
// grid saves on it, what the book holds for the cell and for the other rows.
struct GrigliaAperta {
    QPointer<QWidget> finestra;
    QAbstractItemView* griglia = nullptr;
    int colonna = -1;
    bool testo = false;                     // the cell holds a text, compared as typed
    std::function<void()> conferma;         // null: the cell is written at once
    std::function<QVariant()> memorizzato;  // what the book holds, read after the confirm (null: not asked)
    std::function<QString()> altreRighe;    // the stored rows but the one typed into (null: not asked)
};

// The columns shown whose cell on the row typed into is only read.
std::vector<int> colonneLette(const GrigliaAperta& g)
{
    std::vector<int> r;
    QAbstractItemModel* m = g.griglia->model();
    auto* t = qobject_cast<QTableView*>(g.griglia);
    for (int c = 0; c < m->columnCount(); ++c) {
        const bool mostrata = !t || (!t->isColumnHidden(c) && t->columnWidth(c) > 0);
        if (mostrata && !(m->flags(m->index(kRiga, c)) & Qt::ItemIsEditable))
            r.push_back(c);
    }
    return r;
}

// A key that searches the rows of a view for a text beginning with it: the
// first character of another row's text in the column, of the kind asked,
// so that a search would move the row in hand (else `altrimenti`).
QChar inizioDiUnAltraRiga(const QAbstractItemView* v, int colonna, bool (QChar::*tipo)() const, QChar altrimenti)
{
    const QAbstractItemModel* m = v->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString t = m->index(r, colonna).data(Qt::DisplayRole).toString();
        if (r != kRiga && !t.isEmpty() && (t.at(0).*tipo)())
            return t.at(0);
    }
    return altrimenti;
}

class CelleDigitate : public ProgrammaProva {
public:
    static QVariant valore(const QString& sql, const QVariantList& b = {})
    {
        if (!db().isOpen())
            ApriDataBase(nullptr);
        return db().scalar(sql, b);
    }

    // Every row a query reads, a line each; a NULL reads as `nullo`.
    static QString righe(const QString& sql, const QVariantList& b = {}, const QString& nullo = QStringLiteral("NULL"))
    {
        if (!db().isOpen())
            ApriDataBase(nullptr);
        QSqlQuery q = db().query(sql, b);
        EXPECT_TRUE(q.isActive()) << sql.toStdString();
        QStringList r;
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i)
                campi << (q.value(i).isNull() ? nullo : q.value(i).toString());
            r << campi.join(QLatin1Char('|'));
        }
        return r.join(QLatin1Char('\n'));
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
        EXPECT_TRUE(prova::esposta(w));
        QApplication::setActiveWindow(w->window());
        QCoreApplication::processEvents();
    }

    // The book's listed products and a copy of each after them (their
    // codes and names begin with Z): rows below the one typed into.
    GrigliaAperta gesIndici()
    {
        db().exec(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria,"
                                 " BuoniCattivi) SELECT 'Z' || Codice, 'ZZZ ' || COALESCE(Descrizione, ''), Moneta,"
                                 " NoIndici, Categoria, BuoniCattivi FROM TabProdotti AS p WHERE Codice NOT LIKE 'Z%'"
                                 " AND EXISTS (SELECT 1 FROM Indici WHERE IndProdotto = p.Codice AND IndData = 2)"
                                 " AND NOT EXISTS (SELECT 1 FROM TabProdotti WHERE Codice = 'Z' || p.Codice)"));
        db().exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                 " SELECT 'Z' || IndProdotto, 2, IndValore, IndMoneta, IndValoreMon FROM Indici AS i"
                                 " WHERE IndData = 2 AND IndProdotto NOT LIKE 'Z%' AND NOT EXISTS (SELECT 1 FROM"
                                 " Indici WHERE IndProdotto = 'Z' || i.IndProdotto AND IndData = 2)"));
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
        a.altreRighe = [prodotto, giorno] {
            return righe(QStringLiteral("SELECT * FROM Indici WHERE NOT (IndProdotto = ? AND IndData = ?)"
                                        " ORDER BY IndProdotto, IndData"),
                         {prodotto, giorno});
        };
        return a;
    }

    GrigliaAperta gesCambi()
    {
        // The book's currencies, and two after them in code order with the
        // rates of the last, as nations with a rate position.
        for (const char* nuova : {"ZAR", "ZMW"})
            db().exec(QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) SELECT ?, CmbData, CmbValore"
                                     " FROM TabCambi WHERE CmbMoneta = (SELECT MAX(CmbMoneta) FROM TabCambi"
                                     " WHERE CmbMoneta < 'Z') AND NOT EXISTS (SELECT 1 FROM TabCambi WHERE CmbMoneta = ?)"),
                      {QString::fromLatin1(nuova), QString::fromLatin1(nuova)});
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
        a.altreRighe = [moneta, giorno] {
            return righe(QStringLiteral("SELECT * FROM TabCambi WHERE NOT (CmbMoneta = ? AND CmbData = ?)"
                                        " ORDER BY CmbMoneta, CmbData"),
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
        a.altreRighe = [codice] {
            return righe(QStringLiteral("SELECT * FROM Performance WHERE PfCodice <> ? ORDER BY PfCodice"), {codice});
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
        a.altreRighe = [riga] {
            return righe(QStringLiteral("SELECT * FROM TabProdExpo WHERE Riga <> ? ORDER BY Riga, Colonna"), {riga});
        };
        return a;
    }

    // The sheet rows of the balances export's categories: four categories
    // ten rows apart; the sheet row of the second typed over, written at
    // once, where the list (in sheet-row order) keeps it in its place.
    GrigliaAperta prodExpoCategorie()
    {
        db().exec(QStringLiteral("DELETE FROM TabCategExpo"));
        db().exec(QStringLiteral("INSERT INTO TabCategExpo (Codice, Riga) SELECT Codice, 10 * (SELECT COUNT(*)"
                                 " FROM TabCategorie AS b WHERE b.Codice <= a.Codice) FROM TabCategorie AS a"
                                 " ORDER BY Codice LIMIT 4"));
        GrigliaAperta a;
        auto* w = new ProdExpo(&frame());
        mostra(w);
        a.finestra = w;
        a.griglia = w->TDBGrid1();
        a.colonna = 1;   // "RIG"
        const QString codice = w->TDBGrid1()->item(kRiga, 0)->text();
        a.memorizzato = [codice] {
            return valore(QStringLiteral("SELECT Riga FROM TabCategExpo WHERE Codice = ?"), {codice});
        };
        a.altreRighe = [codice] {
            return righe(QStringLiteral("SELECT * FROM TabCategExpo WHERE Codice <> ? ORDER BY Riga"), {codice});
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
        a.altreRighe = [codice] {
            return righe(QStringLiteral("SELECT * FROM TabProdotti WHERE Codice <> ? ORDER BY Codice"), {codice});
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
        // The mandates' rows, a limit not set read as 0 (stored NULL or 0):
        // the group rows the confirm writes and what it does to the limits
        // nobody typed are not what this test is about.
        a.altreRighe = [mandato] {
            return righe(QStringLiteral("SELECT * FROM PersPortafoglio WHERE NOT (PpCliente = ? AND PpMandato = ?)"
                                        " AND PpMandato NOT LIKE '   %' ORDER BY PpCliente, PpMandato"),
                         {kCliente, mandato}, QStringLiteral("0"));
        };
        return a;
    }

    // The product editor's split over categories, a product split 50, 25
    // and 25: the percentage is written with the product, whose confirm wants a
    // total of 100, so the cell is what is looked at.
    GrigliaAperta gesProd()
    {
        GrigliaAperta a;
        const QString codice = valore(QStringLiteral("SELECT MIN(Codice) FROM TabProdotti")).toString();
        db().exec(QStringLiteral("DELETE FROM TabMultiPartner WHERE MpProdotto = ?"), {codice});
        db().exec(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale)"
                                 " SELECT ?, Codice, CASE WHEN Codice = (SELECT MIN(Codice) FROM TabCategorie)"
                                 " THEN 50 ELSE 25 END FROM TabCategorie ORDER BY Codice LIMIT 3"),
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

    // The codes of a table of types, edited in place: each is written at
    // once and the list read again in code order, where the code typed
    // keeps its place between its neighbours.
    GrigliaAperta gesTipi()
    {
        db().exec(QStringLiteral("DELETE FROM TipiCollegati"));
        db().exec(QStringLiteral("INSERT INTO TipiCollegati (Codice) VALUES ('AAA'), ('BBB'), ('CCC')"));
        GrigliaAperta a;
        auto* w = new GesTipi(QStringLiteral("TipiCollegati"), QStringLiteral("TIPI COLLEGAMENTO CLIENTI"), 10, 0, 0,
                              &frame());
        mostra(w);
        a.finestra = w;
        a.griglia = w->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1"));
        a.colonna = 0;
        a.testo = true;
        const QString secondo = QStringLiteral("(SELECT Codice FROM TipiCollegati ORDER BY Codice LIMIT 1 OFFSET 1)");
        a.memorizzato = [secondo] { return valore(QStringLiteral("SELECT ") + secondo); };
        a.altreRighe = [secondo] {
            return righe(QStringLiteral("SELECT * FROM TipiCollegati WHERE Codice <> %1 ORDER BY Codice").arg(secondo));
        };
        return a;
    }

    // The PAC types: the two-digit code typed over, written at once; the
    // row is known by its name.
    GrigliaAperta gesTipiPac()
    {
        db().exec(QStringLiteral("DELETE FROM TabTipiPac"));
        db().exec(QStringLiteral("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (10, 'PRIMO'), (20, 'SECONDO'),"
                                 " (30, 'TERZO')"));
        GrigliaAperta a;
        auto* w = new GesTipiPac(&frame());
        EXPECT_TRUE(w->Carica());
        mostra(w);
        a.finestra = w;
        a.griglia = w->griglia();
        a.colonna = ModelloTipiPac::CCodice;
        a.memorizzato = [] { return valore(QStringLiteral("SELECT Codice FROM TabTipiPac WHERE Descrizione = 'SECONDO'")); };
        a.altreRighe = [] {
            return righe(QStringLiteral("SELECT * FROM TabTipiPac WHERE Descrizione <> 'SECONDO' ORDER BY Codice"));
        };
        return a;
    }

    // The agenda's day, two appointments at 08:00 and 08:30 (the first two
    // slots): the note of the second, written at once.
    GrigliaAperta agenda()
    {
        db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Tipo) SELECT 'A', 'DA FARE', ' '"
                                 " WHERE NOT EXISTS (SELECT 1 FROM tabStatiApp WHERE Codice = 'A')"));
        const int giorno = dataA();
        db().exec(QStringLiteral("DELETE FROM Appuntamenti WHERE ApData >= ? AND ApData < ?"), {giorno, giorno + 1});
        qint64 bersaglio = 0;
        for (const double ora : {8.0, 8.5}) {
            db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApDelete)"
                                     " VALUES (?, ?, 'VIS', 'NOTA', 'A', 'N')"),
                      {kCliente, giorno + ora / 24});
            bersaglio = valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        }
        GrigliaAperta a;
        const int primaData = sessione().glDataDa;
        sessione().glDataDa = giorno;
        auto* w = new GAgenda(&frame());
        mostra(w);
        premi(w, QStringLiteral("DAY"));
        sessione().glDataDa = primaData;
        prova::finche([w] { return w->tdbgAgenda()->isVisible(); });
        a.finestra = w;
        a.griglia = w->tdbgAgenda();
        a.colonna = GgNote;
        a.testo = true;
        const auto& righeGiorno = w->modelloGiorno()->righe();
        if (righeGiorno.size() <= kRiga || righeGiorno.at(kRiga).vuota()) {
            ADD_FAILURE() << "no appointment in the second slot";
            return a;
        }
        a.memorizzato = [bersaglio] {
            return valore(QStringLiteral("SELECT ApNote FROM Appuntamenti WHERE rowid = ?"), {bersaglio});
        };
        a.altreRighe = [bersaglio] {
            return righe(QStringLiteral("SELECT rowid, * FROM Appuntamenti WHERE rowid <> ? ORDER BY rowid"),
                         {bersaglio});
        };
        return a;
    }

    // Three contacts of one type of `cliente` in `tabella` (shown in the
    // order they were stored), the window open on them: the number of the
    // second, written at once.
    static GrigliaAperta contattiIn(const QString& tabella, int cliente, const std::function<QWidget*()>& apri)
    {
        db().exec(QStringLiteral("DELETE FROM %1 WHERE TelCliente = ?").arg(tabella), {cliente});
        qint64 bersaglio = 0;
        for (const char* numero : {"0211111", "0222222", "0233333"}) {
            db().exec(QStringLiteral("INSERT INTO %1 (TelCliente, TelTipo, TelNumero) VALUES (?, 'TEL', ?)").arg(tabella),
                      {cliente, QString::fromLatin1(numero)});
            if (bersaglio == 0 || QLatin1String(numero) == QLatin1String("0222222"))
                bersaglio = valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        }
        GrigliaAperta a;
        QWidget* w = apri();
        mostra(w);
        a.finestra = w;
        a.griglia = w->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1"));
        a.colonna = ModelloContatti::Numero;
        a.testo = true;
        a.memorizzato = [tabella, bersaglio] {
            return valore(QStringLiteral("SELECT TelNumero FROM %1 WHERE rowid = ?").arg(tabella), {bersaglio});
        };
        a.altreRighe = [tabella, bersaglio] {
            return righe(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid <> ? ORDER BY rowid").arg(tabella),
                         {bersaglio});
        };
        return a;
    }

    // The client editor's contacts.
    GrigliaAperta contatti()
    {
        return contattiIn(QStringLiteral("TabTelefoni"), kCliente, [this] {
            sessione().glCliCodice = kCliente;
            auto* w = new GesCli(EdizioneCliente::Standard, &frame());
            w->Carica();
            return w;
        });
    }

    // The contacts of a person linked to the client, in the editor of the
    // linked persons.
    GrigliaAperta contattiCollegato()
    {
        constexpr int kPersona = 1;
        db().exec(QStringLiteral("INSERT OR IGNORE INTO CliCollegati (CliCodice, CliBase, CliRagsoc, CliTipoCollegamento)"
                                 " VALUES (?, ?, 'ROSSI ANNA', 'CONIUGE')"),
                  {kPersona, kCliente});
        return contattiIn(QStringLiteral("TabTelColl"), kPersona, [this] {
            sessione().glCliCodice = kCliente;
            sessione().gClienteCollegato.CliCodice = kPersona;
            auto* w = new GesCliC(&frame());
            w->Carica();
            return w;
        });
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
        case Apertura::Riclic:
            clic(v->viewport(), punto(cella));
            clic(v->viewport(), punto(cella));
            break;
        case Apertura::Tasto:
            // From the left, or from the right onto a first column.
            if (cella.column() > 0) {
                clic(v->viewport(), punto(cella.siblingAtColumn(cella.column() - 1)));
                tasto(Qt::Key_Right);
            } else {
                clic(v->viewport(), punto(cella.siblingAtColumn(cella.column() + 1)));
                tasto(Qt::Key_Left);
            }
            break;
        case Apertura::Giu:
            clic(v->viewport(), punto(cella.siblingAtRow(cella.row() - 1)));
            tasto(Qt::Key_Down);
            break;
        case Apertura::DoppioClic:
            doppioClic(v->viewport(), punto(cella));
            break;
        case Apertura::UltimaRiga:
            if (!tagliaInBasso(v, cella))
                return;
            dueClicInBasso(v, v, cella);
            break;
        }
        ASSERT_TRUE(g.finestra && g.finestra->isVisible()) << "the window is gone";
        ASSERT_EQ(v->currentIndex(), cella) << "the cell is not the one in hand";
        // At once: a second click on the cell in hand may still be half of a
        // double click when the keys come.
        prova::tasti(cifra + QLatin1Char('\n'));
    }

    // A click on the cell of column `colonna`, only read, on the row typed
    // into (on a frozen column, two clicks on the row cut at the bottom);
    // Space, a letter and a digit there, each of them the beginning
    // of another row's text in that column where one begins so (a search of
    // the rows would move to it); the arrows along the row to the cell typed
    // into, the figure, Enter. The row in hand stays all along.
    static void tastiSuCellaLetta(const GrigliaAperta& g, int colonna, const QString& cifra)
    {
        QAbstractItemView* v = g.griglia;
        const QModelIndex letta = v->model()->index(kRiga, colonna);
        const QModelIndex cella = letta.siblingAtColumn(g.colonna);
        v->scrollTo(letta);
        // A frozen column is drawn by the view laid over the grid: the click
        // goes there, as the user's does, and there on the row cut by the
        // bottom edge too, twice a pause apart.
        QAbstractItemView* cliccata = v;
        if (auto* gr = qobject_cast<Griglia*>(v);
            gr && gr->vistaCongelata() && gr->vistaCongelata()->isVisible() && colonna < gr->colonneCongelate())
            cliccata = gr->vistaCongelata();
        if (cliccata == v) {
            clic(cliccata->viewport(), puntoDi(cliccata, letta));
        } else {
            if (!tagliaInBasso(v, letta))
                return;
            dueClicInBasso(v, cliccata, letta);
        }
        ASSERT_EQ(v->currentIndex(), letta) << "the cell clicked is not the one in hand";
        const QString tasti = QString(QLatin1Char(' ')) + inizioDiUnAltraRiga(v, colonna, &QChar::isLetter, u'A')
            + inizioDiUnAltraRiga(v, colonna, &QChar::isDigit, u'1');
        for (const QChar t : tasti) {
            prova::tasti(QString(t));
            ASSERT_EQ(v->currentIndex(), letta) << "'" << QString(t).toStdString() << "' moved the cell in hand";
        }
        const Qt::Key freccia = colonna < g.colonna ? Qt::Key_Right : Qt::Key_Left;
        for (int passi = 0; passi < v->model()->columnCount() && v->currentIndex() != cella; ++passi) {
            QTest::keyClick(QApplication::focusWidget(), freccia);
            prova::calma();
            ASSERT_EQ(v->currentIndex().row(), kRiga) << "an arrow along the row left it";
        }
        ASSERT_EQ(v->currentIndex(), cella) << "the arrows did not reach the cell typed into";
        prova::tasti(cifra + QLatin1Char('\n'));
    }

    void provaCella(GrigliaAperta (CelleDigitate::*apri)(), const std::function<void(const GrigliaAperta&)>& tasti,
                    const QString& cifra);

    // The grid's window opened by `apri`, on the book opened again where
    // the last window ended the program with it (the performance window,
    // a program of its own, closes the book when it closes).
    GrigliaAperta apriGriglia(GrigliaAperta (CelleDigitate::*apri)())
    {
        if (!db().isOpen())
            ApriDataBase(nullptr);
        return (this->*apri)();
    }
};

// The window opened afresh by `apri`, the keys given by `tasti` (which open
// the cell in hand and type the figure), then what the grid shows and the
// book holds: the figure on the row typed into, every other row as it was.
void CelleDigitate::provaCella(GrigliaAperta (CelleDigitate::*apri)(),
                               const std::function<void(const GrigliaAperta&)>& tasti, const QString& cifra)
{
    msgbox_script::clear();
    const GrigliaAperta g = apriGriglia(apri);
    ASSERT_TRUE(g.finestra && g.griglia && g.colonna >= 0);
    // What the other rows show and hold before the keys.
    QAbstractItemModel* m = g.griglia->model();
    const auto colonnaMostrata = [m, &g] {
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i)
            if (i != kRiga)
                r << m->index(i, g.colonna).data(Qt::DisplayRole).toString();
        return r;
    };
    const QStringList altreMostrate = colonnaMostrata();
    const QString altreMemorizzate = g.altreRighe ? g.altreRighe() : QString();
    // A fatal failure of the keys ends this case only (the test's flag of
    // one would stay up for the cases after it).
    const ::testing::TestResult* esito = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int partiPrima = esito->total_part_count();
    tasti(g);
    bool fermato = false;
    for (int i = partiPrima; i < esito->total_part_count(); ++i)
        fermato = fermato || esito->GetTestPartResult(i).fatally_failed();
    if (!fermato) {
        // Enter closed the cell's box.
        EXPECT_TRUE(QTest::qWaitFor(
            [&g] {
                const QWidget* f = QApplication::focusWidget();
                return !f || !g.griglia->viewport()->isAncestorOf(f);
            },
            prova::limite()));
        // By its place: a grid that reads its rows again after a write
        // leaves the cell where it was.
        const QString mostrato = m->index(kRiga, g.colonna).data(Qt::DisplayRole).toString();
        const double atteso = g.testo ? 0 : parseNumber(cifra);
        if (g.testo) {
            EXPECT_EQ(mostrato.trimmed(), cifra);
        } else {
            bool letta = false;
            EXPECT_EQ(parseNumber(mostrato, &letta), atteso) << "the cell shows " << mostrato.toStdString();
            EXPECT_TRUE(letta) << mostrato.toStdString();
        }
        EXPECT_EQ(colonnaMostrata(), altreMostrate) << "another row changed";
        if (g.conferma)
            g.conferma();
        QCoreApplication::processEvents();
        if (g.memorizzato) {
            const QVariant v = g.memorizzato();
            EXPECT_TRUE(v.isValid() && !v.isNull()) << "nothing stored";
            if (g.testo) {
                EXPECT_EQ(v.toString().trimmed(), cifra);
            } else {
                EXPECT_DOUBLE_EQ(v.toDouble(), atteso);
            }
        }
        if (g.altreRighe) {
            EXPECT_EQ(g.altreRighe().toStdString(), altreMemorizzate.toStdString()) << "another stored row changed";
        }
        EXPECT_EQ(msgbox_script::shownTexts().join(QLatin1Char('|')), QString());
    }
    if (g.finestra && g.finestra->isVisible()) {
        g.finestra->close();
        QCoreApplication::processEvents();
    }
}

// Every grid where a cell is typed into, how it is opened, and a figure for
// it.
struct GrigliaDigitata {
    const char* griglia;
    GrigliaAperta (CelleDigitate::*apri)();
    std::vector<Apertura> aperture;   // the ways the grid opens a cell
    std::vector<const char*> cifre;   // taken in turn, one per way
};

std::vector<GrigliaDigitata> grigleDigitate()
{
    using A = Apertura;
    const std::vector<Apertura> tutte{A::Clic, A::Riclic, A::Tasto, A::Giu, A::DoppioClic, A::UltimaRiga};
    const std::vector<const char*> cifre{"11,25", "123,45", "10,5", "45", "7", "0,5", "3,75"};
    return {
        {"GESTIONE INDICI", &CelleDigitate::gesIndici,
         {A::Clic, A::Riclic, A::Tasto, A::Giu, A::DoppioClic, A::UltimaRiga}, cifre},
        {"cambi", &CelleDigitate::gesCambi, tutte, cifre},
        {"GesPerformance", &CelleDigitate::gesPerformance, tutte, cifre},
        {"ProdExpo", &CelleDigitate::prodExpo, {A::Clic, A::Riclic, A::Tasto, A::Giu, A::DoppioClic, A::UltimaRiga},
         {"123", "45", "105", "7", "33", "64"}},
        // The sheet rows of the categories keep their order.
        {"ProdExpo categories", &CelleDigitate::prodExpoCategorie,
         {A::Clic, A::Riclic, A::Tasto, A::Giu, A::DoppioClic, A::UltimaRiga}, {"15", "25", "12", "18", "22", "17"}},
        {"RicProd", &CelleDigitate::ricProd, tutte, {"11,25", "12,5", "10,5", "45", "7", "3,75"}},
        {"GesProd", &CelleDigitate::gesProd, tutte, {"11,25", "12,5", "10,5", "45", "7", "3,75"}},
        // A double click there opens the mandate's movements.
        {"PersPort", &CelleDigitate::persPort, {A::Clic, A::Riclic, A::Tasto, A::Giu, A::UltimaRiga},
         {"11,25", "12,5", "45", "7", "3,75"}},
        // One column: no arrow from beside it.
        {"GesTipi", &CelleDigitate::gesTipi, {A::Clic, A::Riclic, A::Giu, A::DoppioClic, A::UltimaRiga},
         {"B1", "B22", "BA", "BC4", "B5", "B6"}},
        {"GesTipiPac", &CelleDigitate::gesTipiPac, tutte, {"15", "12", "25", "21", "18", "22", "19"}},
        // A double click there opens the appointment.
        {"agenda", &CelleDigitate::agenda, {A::Clic, A::Riclic, A::Tasto, A::Giu, A::UltimaRiga},
         {"12,5 DA RIVEDERE", "1 VOLTA", "45", "7 A", "RICHIAMARE 3", "FATTO 2"}},
        {"contatti", &CelleDigitate::contatti, tutte, {"0245", "3331234", "1", "0299", "45", "7", "0266"}},
        {"contatti del collegato", &CelleDigitate::contattiCollegato, tutte,
         {"0245", "3331234", "1", "0299", "45", "7", "0266"}},
    };
}

TEST_F(CelleDigitate, UnaCifraDigitataNellaCellaEQuellaScritta)
{
    for (const GrigliaDigitata& c : grigleDigitate()) {
        for (size_t k = 0; k < c.aperture.size(); ++k) {
            const char* digitata = c.cifre[k % c.cifre.size()];
            const QString cifra = QString::fromLatin1(digitata);
            SCOPED_TRACE(std::string(c.griglia) + ", " + nomeApertura(c.aperture[k]) + ": " + digitata);
            provaCella(c.apri, [&](const GrigliaAperta& g) { digitaNellaCella(g, c.aperture[k], cifra); }, cifra);
        }
    }
}

// A click on a cell that is only read, Space, a letter and a digit there,
// the arrows along the row to the cell typed into, a figure and Enter: the
// figure on the row clicked, no other row changed.
TEST_F(CelleDigitate, UnTastoSuUnaCellaLettaLasciaLaRiga)
{
    for (const GrigliaDigitata& c : grigleDigitate()) {
        std::vector<int> colonne;
        {
            const GrigliaAperta g = apriGriglia(c.apri);
            ASSERT_TRUE(g.finestra && g.griglia) << c.griglia;
            colonne = colonneLette(g);
            if (g.finestra)
                g.finestra->close();
            QCoreApplication::processEvents();
        }
        for (size_t k = 0; k < colonne.size(); ++k) {
            const int colonna = colonne[k];
            const QString cifra = QString::fromLatin1(c.cifre[k % c.cifre.size()]);
            SCOPED_TRACE(std::string(c.griglia) + ", column " + std::to_string(colonna) + ": " + cifra.toStdString());
            provaCella(c.apri, [&](const GrigliaAperta& g) { tastiSuCellaLetta(g, colonna, cifra); }, cifra);
        }
    }
}

// A click on the cell typed into, then F2: the program's exit key leaves
// the window (F2 does not open the cell for typing), nothing shown asked,
// nothing stored changed; in the windows that run the program's keys
// themselves too.
TEST_F(CelleDigitate, F2SullaCellaEsceDallaFinestra)
{
    for (const GrigliaDigitata& c : grigleDigitate()) {
        SCOPED_TRACE(c.griglia);
        msgbox_script::clear();
        const GrigliaAperta g = apriGriglia(c.apri);
        ASSERT_TRUE(g.finestra && g.griglia && g.colonna >= 0);
        const QVariant memorizzato = g.memorizzato ? g.memorizzato() : QVariant();
        const QString altre = g.altreRighe ? g.altreRighe() : QString();
        QAbstractItemView* v = g.griglia;
        const QModelIndex cella = v->model()->index(kRiga, g.colonna);
        v->scrollTo(cella);
        clic(v->viewport(), v->visualRect(cella).center());
        // To the widget in hand, as the keyboard sends it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        EXPECT_TRUE(prova::finche([&g] { return !g.finestra || !g.finestra->isVisible(); }))
            << "F2 left the window open";
        EXPECT_EQ(msgbox_script::shownTexts().join(QLatin1Char('|')), QString());
        if (g.memorizzato) {
            EXPECT_EQ(g.memorizzato(), memorizzato) << "the cell's row changed";
        }
        if (g.altreRighe) {
            EXPECT_EQ(g.altreRighe().toStdString(), altre.toStdString()) << "another stored row changed";
        }
        if (g.finestra && g.finestra->isVisible()) {
            g.finestra->close();
            QCoreApplication::processEvents();
        }
    }
}

} // namespace
} // namespace vestra::test
