// A list that opens a row on a double click, its target row shown last and
// cut by 3 px by the list's bottom edge: a click on that row, a pause past
// the double-click interval (when a view would scroll the row clicked into
// sight), a double click on the same point. What opens is the row's, the
// rows never moved, and the list scrolls to the row in hand again once the
// window it opened has closed (that window took the double click's
// release). The lists the user reaches by a road are walked from the main
// frame, each road in a program of its own; the others are opened as the
// window walk opens them, one after the other in one program. (The
// double-click interval is made short for the tests: support/RigaInBasso.h.)
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "agenda/ElencoAppuntamenti.h"
#include "agenda/ui/EleAppun.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "app/RigaTagliata.h"
#include "app/StradeSituazione.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/Startup.h"
#include "movements/ui/EleMovCl.h"
#include "movements/ui/MovxProd.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "services/ui/ListaCli.h"
#include "services/ui/RicProd.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Libro.h"
#include "support/Tasti.h"
#include "visits/ui/GesVisit.h"

namespace vestra::test {
namespace {

// What the double click opened, and what that shows of the row.
struct Visto {
    bool aperto = false;
    QString riga;
};

class RigaTagliata;

// A list of the table: the road to its window (`nella` runs there; what
// the double click opened may be read on the way back), the list, the
// row aimed at and the column clicked, what the row stands for as the list
// shows it, and the wait for what the double click opens (null: the list's
// own window shows the row, read by `mostrato`, or the road back reads it).
struct Elenco {
    const char* nome;
    std::function<void(RigaTagliata&, const std::function<void(QWidget*)>& nella, Visto&)> strada;
    std::function<QAbstractItemView*(QWidget*)> lista;
    std::function<int(QWidget*)> riga;
    std::function<int(QWidget*)> colonna;
    std::function<QString(QWidget*, int)> chiave;
    std::function<void(QWidget*, Visto&)> attesa;
    std::function<QString(QWidget*)> mostrato;
};

class RigaTagliata : public ProgrammaProva {
public:
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        // An appointment of each client on the book's last day, and visits
        // of the client: both lists hold more rows than are shown.
        // (The list's window writes the state 'A' where it is missing.)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato,"
                                             " ApDelete) SELECT CliCodice, ?, 'VIS', 'VISITA', 'A', 'N' FROM Clienti"),
                              {dayNumber(QDate(2025, 12, 31)) + 0.5}));
        const int giorno = int(dayNumber(QDate(2025, 6, 30)));
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsVersato, VsPrelevato,"
                                                 " VsTrasferitoP, VsTrasferitoN, VsSaldo, VsDataSaldo, VsPercAss,"
                                                 " VsPercTir, VsTipoElenco) VALUES (?, ?, ?, 0, 0, 0, ?, ?, 1, 1,"
                                                 " 'TUTTO')"),
                                  {kCliente, giorno - 30 * i, 1000 * (i + 1), 2000 * (i + 1), giorno - 30 * i}));
    }

    // The check from the main frame on the client.
    CkPersCl* controllo(int cliente = kCliente)
    {
        CkPersCl* ck = controlloSu(frame(), menu, cliente);
        EXPECT_NE(ck, nullptr) << "no check";
        return ck;
    }

    // The client's situation from the check; `passo` runs in it, then its
    // exit.
    void situazione(const std::function<void(SitCliente*)>& passo)
    {
        EXPECT_TRUE(situazioneAperta(menu, [this] { apriSituazione(kCliente); }, passo)) << "no situation";
    }

    static void voce(QWidget* finestra, const QStringList& voci) { menu(finestra, voci); }

    void provaElenco(const Elenco& e);
};

// The first column shown.
int primaColonna(QAbstractItemView* v)
{
    auto* t = qobject_cast<QTableView*>(v);
    for (int c = 0; t && c < v->model()->columnCount(); ++c)
        if (!t->isColumnHidden(c) && t->columnWidth(c) > 0)
            return c;
    return 0;
}

// Where a cell of the list is clicked: on the frozen columns laid over
// it, when it is one of those.
QAbstractItemView* vistaCliccata(QAbstractItemView* v, int colonna)
{
    if (auto* g = qobject_cast<Griglia*>(v);
        g && g->vistaCongelata() && g->vistaCongelata()->isVisible() && colonna < g->colonneCongelate())
        return g->vistaCongelata();
    return v;
}

// The row aimed at: the third, or the last but one of a shorter list (a
// row after it lets the list scroll).
int terzaRiga(QAbstractItemView* v)
{
    return std::min(2, v->model()->rowCount() - 2);
}

// The window's list, its row made the last in sight and cut, a click, the
// pause, a double click: what opened shows the row; the rows stayed; the
// list follows the row in hand again.
void RigaTagliata::provaElenco(const Elenco& e)
{
    bool raggiunto = false;
    Visto visto;
    QString atteso;
    e.strada(
        *this,
        [&](QWidget* w) {
            raggiunto = true;
            QPointer<QAbstractItemView> v = e.lista(w);
            ASSERT_TRUE(v && v->isVisible()) << "no list in sight";
            const int r = e.riga ? e.riga(w) : terzaRiga(v);
            ASSERT_GE(r, 0) << "too few rows: " << v->model()->rowCount();
            const QModelIndex i = v->model()->index(r, e.colonna ? e.colonna(w) : primaColonna(v));
            if (!tagliaInBasso(v, i))
                return;
            atteso = e.chiave(w, r);
            if (e.attesa)
                e.attesa(w, visto);
            const int scorrimento = v->verticalScrollBar()->value();
            dueClicInBasso(v, vistaCliccata(v, i.column()), i, true);
            attivazioniDate();
            if (e.mostrato) {
                visto.aperto = true;
                visto.riga = e.mostrato(w);
            }
            if (!v)
                return;   // the list's window closed with the row chosen
            EXPECT_EQ(v->verticalScrollBar()->value(), scorrimento) << "the rows moved";
            // The window opened took the double click's release: the list
            // brings the row in hand into sight again, as a window or a
            // search moving it expects.
            prova::finche([&v] { return !v || v->hasAutoScroll(); });
            if (v && v->isVisible() && r + 1 < v->model()->rowCount()) {
                v->setCurrentIndex(v->model()->index(v->model()->rowCount() - 1, i.column()));
                // (A list shorter than a row shows it in part.)
                EXPECT_TRUE(v->viewport()->rect().intersects(v->visualRect(v->currentIndex())))
                    << "the row in hand is not brought into sight";
            }
        },
        visto);
    EXPECT_TRUE(raggiunto) << "the list's window did not open; "
                           << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(visto.aperto) << "nothing opened";
    EXPECT_EQ(visto.riga, atteso) << "another row opened";
}

// The situation a double click opens: its client, then its exit.
void situazioneDelCliente(QWidget*, Visto& v)
{
    quandoApre<SitCliente>(
        [&v](SitCliente* s) {
            v.riga = QString::number(sessione().glCliCodice);
            RigaTagliata::voce(s, {QStringLiteral("Uscita")});
        },
        &v.aperto);
}

// The window as the window walk opens it (no road leads there on the
// small book); `nella` runs in it, then it is closed.
std::function<void(RigaTagliata&, const std::function<void(QWidget*)>&, Visto&)> registrata(
    const char* nome, const std::function<void(Visto&)>& ritorno = {})
{
    return [nome, ritorno](RigaTagliata& t, const std::function<void(QWidget*)>& nella, Visto& v) {
        const auto& tutte = finestreRegistrate();
        const auto it = std::find_if(tutte.begin(), tutte.end(), [nome](const FinestraRegistrata& f) {
            return f.nome == QLatin1String(nome);
        });
        ASSERT_NE(it, tutte.end()) << nome;
        QPointer<QWidget> w = it->apri(t);
        ASSERT_TRUE(w) << "the opener gave no window";
        nella(w);
        if (ritorno)
            ritorno(v);
        delete w.data();
    };
}

const Elenco kElenchi[] = {
    // The situation's grid: a double click on a mandate opens its movements.
    {"TheSituationsGrid",
     [](RigaTagliata& t, const std::function<void(QWidget*)>& nella, Visto&) {
         t.situazione([&](SitCliente* s) { nella(s); });
     },
     [](QWidget* w) -> QAbstractItemView* { return qobject_cast<SitCliente*>(w)->griglia(); },
     [](QWidget* w) {
         auto* s = qobject_cast<SitCliente*>(w);
         // A mandate below the first row, another row after it.
         for (int r = 1; r + 1 < s->modello()->rowCount(); ++r)
             if (s->modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato)
                 return r;
         return -1;
     },
     [](QWidget* w) { return qobject_cast<SitCliente*>(w)->modello()->layout().colMandato; },
     [](QWidget* w, int r) { return qobject_cast<SitCliente*>(w)->modello()->riga(r).mandato.trimmed(); },
     [](QWidget*, Visto& v) {
         quandoApre<EleMovCl>(
             [&v](EleMovCl* l) {
                 v.riga = l->etichetta(QStringLiteral("LMandato"))->text().trimmed();
                 esci(l);
             },
             &v.aperto);
     },
     {}},
    // The movement list of the client's mandate with most movements: a
    // double click opens the movement.
    {"TheMovementList",
     [](RigaTagliata& t, const std::function<void(QWidget*)>& nella, Visto&) {
         const QString mandato =
             db().scalar(QStringLiteral("SELECT CoMandato FROM Cointestatari JOIN Movimenti ON MovMandato = CoMandato"
                                        " WHERE CoCliente = ? GROUP BY CoMandato ORDER BY COUNT(*) DESC LIMIT 1"),
                         {RigaTagliata::kCliente})
                 .toString();
         t.situazione([&](SitCliente* s) { nellElenco(s, mandato, [&](EleMovCl* l) { nella(l); }); });
     },
     [](QWidget* w) -> QAbstractItemView* { return qobject_cast<EleMovCl*>(w)->Grid1(); },
     {},
     [](QWidget*) { return int(EmMovimento); },
     [](QWidget* w, int r) { return qobject_cast<EleMovCl*>(w)->modello()->cella(r, EmMovimento).trimmed(); },
     [](QWidget* l, Visto& v) {
         // The movement editor, told by its name (its header's names clash
         // with the appointments').
         quandoApre<QDialog>(
             [&v](QDialog* e) {
                 if (e->objectName() == QLatin1String("AggMovCl"))
                     v.riga = e->findChild<QLineEdit*>(QStringLiteral("Txt(1)"))->text().trimmed();
                 esci(e);
             },
             &v.aperto, l);
     },
     {}},
    // The appointments of every client (the check's entry lists only its
    // client's): a double click on a client's code opens his situation.
    {"TheAppointments", registrata("EleAppun"),
     [](QWidget* w) -> QAbstractItemView* { return w->findChild<QTableView*>(QStringLiteral("TDBGrid1")); },
     {},
     [](QWidget*) { return int(PaCodice); },
     [](QWidget* w, int r) {
         auto* g = w->findChild<QTableView*>(QStringLiteral("TDBGrid1"));
         return g->model()->index(r, PaCodice).data().toString().trimmed();
     },
     situazioneDelCliente,
     {}},
    // The client's visits, from the situation's "V": a double click takes
    // the visit into the panel.
    {"TheVisits",
     [](RigaTagliata& t, const std::function<void(QWidget*)>& nella, Visto&) {
         t.situazione([&](SitCliente* s) {
             bool aperta = false;
             quandoApre<GesVisit>(
                 [&](GesVisit* w) {
                     nella(w);
                     esci(w);
                 },
                 &aperta);
             clic(s->findChild<QToolButton*>(QStringLiteral("cmdVisite")));
             attivazioniDate();
             EXPECT_TRUE(aperta) << "no visits";
         });
     },
     [](QWidget* w) -> QAbstractItemView* { return qobject_cast<GesVisit*>(w)->TDBGrid1(); },
     {},
     {},
     [](QWidget* w, int r) {
         return dateFromDayNumber(qobject_cast<GesVisit*>(w)->modelloAssoluto()->righe().at(r).data)
             .toString(QStringLiteral("dd/MM/yyyy"));
     },
     {},
     [](QWidget* w) {
         auto* g = qobject_cast<GesVisit*>(w);
         return g->Txt(1)->text() + QLatin1Char('/') + g->Txt(2)->text() + QLatin1Char('/') + g->Txt(3)->text();
     }},
    // The client search of the check's name box: a name that several
    // clients' begin with ("'" stands for any letter), a double click
    // chooses one.
    {"TheClientSearch",
     [](RigaTagliata& t, const std::function<void(QWidget*)>& nella, Visto& v) {
         CkPersCl* ck = t.controllo(0);
         ASSERT_NE(ck, nullptr);
         bool aperta = false;
         quandoApre<ListaCli>([&](ListaCli* l) { nella(l); }, &aperta);
         clicETasti(ck->Txt(2), QStringLiteral("'"));
         prova::tasto(ck->Txt(2), Qt::Key_Tab);
         attivazioniDate();
         EXPECT_TRUE(aperta) << "no client search";
         v.aperto = ck->Txt(1)->text().trimmed().toInt() > 0;
         v.riga = ck->Txt(1)->text().trimmed();
     },
     [](QWidget* w) -> QAbstractItemView* { return qobject_cast<ListaCli*>(w)->Grid1(); },
     {},
     {},
     [](QWidget* w, int r) { return QString::number(qobject_cast<ListaCli*>(w)->modello()->righe().at(r).codice); },
     {},
     {}},
    // The holders of a product ("Movimenti per il prodotto"): a double
    // click opens the holder's situation.
    {"TheProductHolders",
     [](RigaTagliata& t, const std::function<void(QWidget*)>& nella, Visto& v) {
         // More holders of the product the window opens on (that of the
         // client's first movement): four more clients, each with a
         // mandate of it and a copy of that movement.
         QSqlQuery q = db().query(
             QStringLiteral("SELECT m.MovCodice, n.ManProdotto FROM Movimenti m INNER JOIN Mandati n"
                            " ON n.ManMandato = m.MovMandato INNER JOIN Cointestatari c ON c.CoMandato = m.MovMandato"
                            " WHERE c.CoCliente = ? ORDER BY m.MovCodice LIMIT 1"),
             {RigaTagliata::kCliente});
         ASSERT_TRUE(q.next()) << "the client has no movement";
         const int movimento = q.value(0).toInt();
         const QString prodotto = q.value(1).toString();
         for (int cliente = 2; cliente <= 5; ++cliente) {
             const QString mandato = QStringLiteral("T%1").arg(cliente, 8, 10, QLatin1Char('0'));
             Libro::mandato(mandato, prodotto, {{cliente, 0}});
             ASSERT_TRUE(db().exec(
                 QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto,"
                                " MovQuote, MovSpese, MovCommissioni) SELECT (SELECT MAX(MovCodice) FROM Movimenti)"
                                " + 1, ?, MovCausale, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni"
                                " FROM Movimenti WHERE MovCodice = ?"),
                 {mandato, movimento}));
         }
         registrata("MovxProd")(t, nella, v);
     },
     [](QWidget* w) -> QAbstractItemView* { return qobject_cast<MovxProd*>(w)->TDBGrid1(); },
     {},
     {},
     [](QWidget* w, int r) { return QString::number(qobject_cast<MovxProd*>(w)->modello()->righe().at(r).cliente); },
     situazioneDelCliente,
     {}},
    // The product search: a double click chooses the product.
    {"TheProductSearch",
     registrata("RicProd",
                [](Visto& v) {
                    v.riga = statoCore().gsCodiceScelto.trimmed();
                    v.aperto = !v.riga.isEmpty();
                }),
     [](QWidget* w) -> QAbstractItemView* { return qobject_cast<RicProd*>(w)->griglia(); },
     {},
     {},
     [](QWidget* w, int r) { return qobject_cast<RicProd*>(w)->modello()->riga(r).codice.trimmed(); },
     {},
     {}},
};

class ElenchiPerStrada : public RigaTagliata, public ::testing::WithParamInterface<int> {};

TEST_P(ElenchiPerStrada, TheRowDoubleClickedIsTheRowOpened)
{
    provaElenco(kElenchi[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(RigaTagliata, ElenchiPerStrada, ::testing::Range(0, int(std::size(kElenchi))),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kElenchi[i.param].nome); });


// The other windows with a list that opens, chooses or takes out a row on a
// double click, opened one after the other in one program as the window
// walk opens them. Every list in sight with rows enough: the third row (or
// the last but one) made the last in sight and cut, a click, the pause, a
// double click, whatever window it opens left at once: the rows never
// moved, and the row in hand is the one clicked where the list still holds
// it.
const char* const kAltreFinestre[] = {
    "ChkCli", "EleCli", "GesLocalita", "AggCoint", "GesCategorie", "CopiaMov", "CopiaManSaldo", "NewMovim",
    "Pensioni", "PersPort", "GesIndici", "GesCambi", "VarIndici", "GesColon", "GesTipEC", "GesCaus",
    "GesVisitRelativi", "EleVisit", "SitAnnua", "EleMFee", "GAgenda", "EleAppun", "SitCliente", "EleMovCl",
};

void provaAltraFinestra(RigaTagliata& t, const char* nome)
{
    int provate = 0;
    Visto nulla;
    // Whatever the double click opens is left at once.
    QPointer<QWidget> finestra;
    QTimer chiudi;
    chiudi.setInterval(10);
    QObject::connect(&chiudi, &QTimer::timeout, [&finestra] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != finestra)
            d->reject();
    });
    registrata(nome)(
        t,
        [&](QWidget* w) {
            finestra = w;
            chiudi.start();
            for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
                if (!v->isVisible() || !v->model() || v->model()->rowCount() < 2 || !v->verticalScrollBar())
                    continue;
                // A view laid over another (frozen columns) is tried with it.
                if (qobject_cast<QAbstractItemView*>(v->parentWidget()))
                    continue;
                SCOPED_TRACE(v->objectName().toStdString());
                QPointer<QAbstractItemView> vista = v;
                const int r = terzaRiga(v);
                const QModelIndex i = v->model()->index(r, primaColonna(v));
                if (!tagliaInBasso(v, i))
                    continue;
                ++provate;
                const int scorrimento = v->verticalScrollBar()->value();
                // The row the list reports double clicked, when it reports one.
                QList<int> doppie;
                QObject::connect(v, &QAbstractItemView::doubleClicked, v,
                                 [&doppie](const QModelIndex& d) { doppie << d.row(); });
                dueClicInBasso(v, vistaCliccata(v, i.column()), i, true);
                prova::calma();
                EXPECT_TRUE(doppie.isEmpty() || doppie == QList<int>{r}) << "another row double clicked";
                if (!vista || !vista->isVisible())
                    break;   // the window closed with the row chosen
                EXPECT_EQ(vista->verticalScrollBar()->value(), scorrimento) << "the rows moved";
                prova::finche([&vista] { return !vista || vista->hasAutoScroll(); });
            }
        },
        nulla);
    chiudi.stop();
    EXPECT_GT(provate, 0) << "no list with rows enough in " << nome;
}

TEST_F(RigaTagliata, TheRowsOfEveryOtherListStayUnderTheDoubleClick)
{
    for (const char* nome : kAltreFinestre) {
        SCOPED_TRACE(nome);
        provaAltraFinestra(*this, nome);
        // Nothing of one window is left over for the next.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a window is left open";
    }
}

} // namespace
} // namespace vestra::test
