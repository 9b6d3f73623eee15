// The situation grid's mouse and key handling, the mandate pop-up and the
// floating panels of the actions on one mandate (notes, close, DAS, grouping,
// total liquidation, typed balance, account number, a security's unit value).
#include "situation/ui/ContestiSessione.h"
#include "situation/ui/SitCliente.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/startup/Avvio.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "services/ui/Datario.h"
#include "services/ui/PeriodoCustodito.h"
#include "situation/AzioniMandato.h"
#include "situation/DatiMandato.h"
#include "situation/GrigliaSituazione.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/PannelloInfoMandato.h"
#include "situation/ui/PannelloLiquida.h"
#include "situation/ui/PannelloNoteMandato.h"
#include "situation/ui/PannelloNumeroCC.h"

namespace vestra {

namespace {

constexpr int kTwipsPerPixel = 15;

// Sends the grid's mouse presses, releases, double clicks and the Home key
// to the window's handlers. The grid and its viewport are kept as plain
// objects from construction and only compared: nothing is called on them
// from here. The window removes this filter first thing when it closes
// (kNomeFiltroGriglia), before its children start to go: the viewport sends
// events while the grid's destructor runs, when neither the grid nor the
// window is whole any more.
class GrigliaFiltroEventi : public QObject
{
public:
    GrigliaFiltroEventi(SitCliente* w, QTableView* grid)
        : QObject(w), w_(w), grid_(grid), viewport_(grid->viewport())
    {
        setObjectName(QString::fromLatin1(SitCliente::kNomeFiltroGriglia));
        viewport_->installEventFilter(this);
        grid->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == viewport_) {
            switch (e->type()) {
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(e);
                w_->Grid1_MouseDown(m->button(), m->position().toPoint());
                return m->button() == Qt::RightButton;
            }
            case QEvent::MouseButtonRelease:
                w_->Grid1_MouseUp();
                break;
            case QEvent::MouseButtonDblClick:
                w_->Grid1_DblClick();
                return true;
            default:
                break;
            }
        } else if (o == grid_ && e->type() == QEvent::KeyPress
                   && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Home) {
            w_->Grid1_KeyDown(Qt::Key_Home);
            return true;
        } else if (o == grid_ && e->type() == QEvent::FocusIn) {
            // The print and export panels give way to the grid.
            for (const char* nome : {"pctStampe", "pctExcel"})
                if (auto* p = w_->findChild<QWidget*>(QString::fromLatin1(nome)))
                    p->hide();
        }
        return QObject::eventFilter(o, e);
    }

private:
    SitCliente* w_;
    const QObject* grid_;
    QObject* viewport_;
};

QString testoGiorno(int giorno)
{
    return dateFromDayNumber(giorno).toString(QStringLiteral("dd/MM/yyyy"));
}

int giornoDaTesto(const QString& t)
{
    const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? int(dayNumber(d)) : 0;
}

} // namespace

// What the grid's handlers and the panels share: the mandate of the last
// press and its state, the pop-up and the panels. A member of the window, so
// it works on the window's controls directly.
struct SitCliente::StatoGriglia : QObject {
    explicit StatoGriglia(SitCliente* finestra) : QObject(finestra), w(finestra) {}

    void apriPannello(QWidget* p, QWidget* fuoco);
    void chiudiPannello(QWidget* p);
    void posiziona(QWidget* p, int colonna);
    void riscriviCella();
    void ricalcolaDaArchivio(bool datiCambiati);
    void rifaiGriglia();
    double saldoMandato(const QString& mandato) const;

    void chiudiMandato();
    void das(bool das);
    void apriNote();
    void bottoneNote(int i);
    void raggruppa(int i);
    void apriLiquida(int modo);
    void importoCambiato();
    void dataLiquida();
    void causaleLiquida();
    void bottoneLiquida(int i);
    void apriNumeroCC();
    void bottoneNumeroCC(int i);

    SitCliente* w;
    QMenu* Mp_popup = nullptr;
    QAction* Mp_note = nullptr;
    QAction* Mp_NumeroCC = nullptr;
    QAction* Mu_Liquida[2] = {};
    QAction* Mp_Close = nullptr;
    QAction* Mp_Das = nullptr;
    QAction* Mp_end = nullptr;
    PannelloInfoMandato* pctVitariv = nullptr;
    PannelloNoteMandato* pctNoteMand = nullptr;
    // The notes as the panel showed them read from the mandate: a confirm
    // that finds them so writes nothing.
    QString noteLette;
    PannelloLiquida* pctLiquida = nullptr;
    PannelloNumeroCC* pctNumeCC = nullptr;

    // The widgets a panel disabled while it is open (the rest of the window).
    QList<QPointer<QWidget>> baseDisabilitata;

    int colonnaPunto = -1;        // column strictly under the last press (-1 on an edge or outside)
    bool suMandato = false;       // the last press was on a mandate row
    bool sottoLeRighe = false;    // the last press was below the rows (or on an empty grid)
    int rigaPremuta = -1;         // grid row of the last press on a mandate
    int colonnaPremuta = -1;      // grid column of the mandate cell
    // The mandate in hand.
    QString marcaNote = QStringLiteral(" ");
    QString marcaTipo = QStringLiteral(" ");
    QString marcaChiuso = QStringLiteral(" ");
    int dasMandato = 0, pac = 0;
    bool chiuso = true;
    QString contoCorrente;
    QString prodottoMandato;
    // The liquidation panel.
    int modoLiquida = 0;
    double saldoPrecedente = 0;   // euro balance of the last valuation
    // The unit-value panel.
    IndiceTitolo indice;
};

void SitCliente::creaGriglia()
{
    auto* g = new StatoGriglia(this);
    griglia_ = g;
    new GrigliaFiltroEventi(this, Grid1);

    g->Mp_popup = new QMenu(QStringLiteral("Note"), this);
    g->Mp_popup->setObjectName(QStringLiteral("Mp_popup"));
    auto voceMenu = [g](const char* nome, const QString& testo) {
        QAction* a = g->Mp_popup->addAction(testo);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    g->Mp_note = voceMenu("Mp_note", QStringLiteral("&Note"));
    g->Mp_NumeroCC = voceMenu("Mp_NumeroCC", QStringLiteral("&Numero C/C"));
    g->Mu_Liquida[0] = voceMenu("Mu_Liquida_0", QStringLiteral("&Liquidazione totale"));
    g->Mu_Liquida[1] = voceMenu("Mu_Liquida_1", QStringLiteral("&Saldo VELMORA"));
    g->Mp_Close = voceMenu("Mp_Close", QStringLiteral("&Chiudi mandato"));
    g->Mp_Das = voceMenu("Mp_Das", QStringLiteral("&DAS"));
    g->Mp_Das->setCheckable(true);
    g->Mp_popup->addSeparator()->setObjectName(QStringLiteral("Mp_f"));
    g->Mp_end = voceMenu("Mp_end", QStringLiteral("&Chiudi menu"));

    g->pctVitariv = new PannelloInfoMandato(this);
    g->pctNoteMand = new PannelloNoteMandato(this);
    g->pctLiquida = new PannelloLiquida(this);
    g->pctNumeCC = new PannelloNumeroCC(this);

    connect(g->Mp_Close, &QAction::triggered, g, &StatoGriglia::chiudiMandato);
    connect(g->Mp_Das, &QAction::triggered, g, &StatoGriglia::das);
    connect(g->Mp_note, &QAction::triggered, g, &StatoGriglia::apriNote);
    connect(g->pctNoteMand, &PannelloNoteMandato::premuto, g, &StatoGriglia::bottoneNote);
    for (int i = 0; i < 2; ++i)
        connect(g->Mu_Liquida[i], &QAction::triggered, g, [g, i] { g->apriLiquida(i); });
    connect(g->pctLiquida->txtSaldo, &QLineEdit::textChanged, g, &StatoGriglia::importoCambiato);
    // Leaving the box shows the amount as amounts are shown.
    connect(g->pctLiquida->txtSaldo, &QLineEdit::editingFinished, g, [g] {
        QLineEdit* t = g->pctLiquida->txtSaldo;
        const double v = parseNumber(t->text());
        MostraCifra(t, v, formatNumber(v, QStringLiteral("#,###,###,##0.00")));   // whole, however long
    });
    connect(g->pctLiquida->lbLdata, &QPushButton::clicked, g, &StatoGriglia::dataLiquida);
    connect(g->pctLiquida->lbLcaus, &QPushButton::clicked, g, &StatoGriglia::causaleLiquida);
    connect(g->pctLiquida, &PannelloLiquida::premuto, g, &StatoGriglia::bottoneLiquida);
    connect(g->Mp_NumeroCC, &QAction::triggered, g, &StatoGriglia::apriNumeroCC);
    connect(g->pctNumeCC, &PannelloNumeroCC::premuto, g, &StatoGriglia::bottoneNumeroCC);

    // The grouping in force is the shared setting until the menu changes it.
    const int gruppo = int(ValoreMemorizzato(LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"),
                                                   QStringLiteral("Gruppo")))) == 0 ? 0 : 1;
    for (int i = 0; i < 2; ++i) {
        QAction* a = voce(QStringLiteral("Mp_Grp_%1").arg(i));
        if (!a)
            continue;
        a->setCheckable(true);
        a->setChecked(i == gruppo);
        connect(a, &QAction::triggered, g, [g, i] { g->raggruppa(i); });
    }
}

QMenu* SitCliente::popupMandato() const
{
    return griglia_->Mp_popup;
}

// ---- Shared steps ------------------------------------------------------------------

void SitCliente::StatoGriglia::apriPannello(QWidget* p, QWidget* fuoco)
{
    QList<QWidget*> base{w->Grid1, w->menuBar_, w->Combo1, w->Combo2, w->CheckClose, w->chkMarry, w->cmdSaldiIniOggi};
    for (int i = 1; i <= 11; ++i)
        base << w->Txt[size_t(i)];
    for (QWidget* b : base)
        if (b && b->isEnabled()) {
            b->setEnabled(false);
            baseDisabilitata << b;
        }
    p->show();
    p->raise();
    if (fuoco)
        fuoco->setFocus();
}

void SitCliente::StatoGriglia::chiudiPannello(QWidget* p)
{
    for (const QPointer<QWidget>& b : std::as_const(baseDisabilitata))
        if (b)
            b->setEnabled(true);
    baseDisabilitata.clear();
    p->hide();
}

void SitCliente::StatoGriglia::posiziona(QWidget* p, int colonna)
{
    QTableView* grid = w->Grid1;
    const int riga = rigaPremuta;
    const int x = colonna >= 0 && colonna < w->modello_->columnCount() ? grid->columnViewportPosition(colonna) : 0;
    const int sotto = grid->rowViewportPosition(riga) + grid->rowHeight(riga);
    QPoint punto = grid->viewport()->mapTo(w, QPoint(x + 1, sotto + 40 / kTwipsPerPixel));
    if (punto.y() + p->height() > w->height())
        punto.setY(grid->viewport()->mapTo(w, QPoint(0, grid->rowViewportPosition(riga))).y() - p->height()
                   - 260 / kTwipsPerPixel);
    if (punto.x() + p->width() > w->width())
        punto.setX(w->width() - p->width());
    p->move(qMax(0, punto.x()), qMax(0, punto.y()));
}

void SitCliente::StatoGriglia::riscriviCella()
{
    const QString mandato = sessione().gsMandato;
    try {
        const DatiMandato dm = LeggiDatiMandato(mandato);
        marcaNote = dm.marcaNote;
        marcaTipo = dm.marcaTipo;
        marcaChiuso = dm.marcaChiuso;
        dasMandato = dm.das;
        pac = dm.pac;
        chiuso = dm.chiuso;
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    w->modello_->impostaCella(rigaPremuta, colonnaPremuta, mandato.trimmed() + marcaNote + marcaTipo + marcaChiuso);
}

void SitCliente::StatoGriglia::ricalcolaDaArchivio(bool datiCambiati)
{
    w->mfSaltaControllo = false;
    // This time the copy comes from the stored movements, whoever opened the
    // window: the new rows are not in an opener's table.
    const int chiamante = w->chiamante_;
    w->chiamante_ = 0;
    w->Calcola();
    w->chiamante_ = chiamante;
    if (datiCambiati)
        w->myRicalcolato = 1;
    sessione().gyRicalcola = 0;
}

void SitCliente::StatoGriglia::rifaiGriglia()
{
    if (!w->calcolo_.valutata)
        return;
    ContestoGriglia cg = contestoGrigliaCorrente(w->periodo_.dataA, w->periodo_.dataSaldoIniziale,
                                                    w->calcolo_.valutazione.saldoClassi);
    cg.cliente = int(ValoreNumerico(w->Txt[1]->text()));
    cg.nomeCliente = sessione().gCliente.CliRagsoc;
    try {
        SituazioneGriglia sg = MostraSituazione(cg, w->calcolo_.layout);
        w->modello_->impostaRighe(std::move(sg.righe));
        w->modelloXls_->imposta(std::move(sg.export_));
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
    }
}

double SitCliente::StatoGriglia::saldoMandato(const QString& mandato) const
{
    for (const MandatoValutato& m : w->calcolo_.valutazione.mandati)
        if (m.mandato.compare(mandato.trimmed(), Qt::CaseInsensitive) == 0)
            return m.saldo;
    return 0;
}

// ---- The grid's handlers --------------------------------------------------------------

void SitCliente::Grid1_MouseDown(Qt::MouseButton tasto, const QPoint& punto)
{
    StatoGriglia* g = griglia_;
    // The column under the point before anything scrolls; a point on a
    // column edge is in none.
    g->colonnaPunto = Grid1->columnAt(punto.x());
    if (g->colonnaPunto >= 0) {
        const int da = Grid1->columnViewportPosition(g->colonnaPunto);
        if (!(punto.x() > da && punto.x() < da + Grid1->columnWidth(g->colonnaPunto)))
            g->colonnaPunto = -1;
    }
    const int riga = Grid1->rowAt(punto.y());
    g->suMandato = riga >= 0 && riga < modello_->rowCount() && modello_->riga(riga).tipo == RigaSituazione::Tipo::Mandato;
    g->sottoLeRighe = riga < 0 && punto.y() >= 0;
    // The last row (a total) and below it select nothing.
    if (riga < 0 || riga >= modello_->rowCount() - 1)
        return;
    Grid1->setCurrentIndex(modello_->index(riga, qMax(0, Grid1->columnAt(punto.x()))));
    const int col = modello_->layout().colMandato;
    if (col == kColonnaAssente || g->colonnaPunto != col)
        return;
    const RigaSituazione& r = modello_->riga(riga);
    if (r.tipo != RigaSituazione::Tipo::Mandato)
        return;
    Grid1->setCurrentIndex(modello_->index(riga, col));
    const MarcheCella marche = LeggiMarcheMandato(r.celle.value(col));
    const QString mandato = r.mandato.isEmpty() ? marche.mandato : r.mandato;
    Sessione& s = sessione();
    s.gsMandato = mandato;
    if (mandato.trimmed().isEmpty())
        return;
    g->rigaPremuta = riga;
    g->colonnaPremuta = col;
    g->marcaNote = marche.marcaNote;
    g->marcaTipo = marche.marcaTipo;
    g->dasMandato = marche.das;
    g->pac = marche.pac;
    g->Mp_Das->setChecked(marche.das == 1);
    bool numerico = false;
    const int cliente = Txt[1]->text().trimmed().toInt(&numerico);
    if (!numerico)
        return;
    s.glCliCodice = cliente;

    SchedaMandato scheda;
    try {
        scheda = LeggiSchedaMandato(mandato);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    if (!scheda.trovato)
        return;
    g->contoCorrente = scheda.contraente.trimmed();
    g->chiuso = scheda.chiuso;
    g->prodottoMandato = scheda.prodotto;
    const VociPopup v = vociPopupMandato(scheda.tipo, scheda.chiuso, scheda.prodotto,
                                         impostazioni().gsVitaRiv + impostazioni().gsBancaRete);
    g->Mp_Das->setVisible(v.das);
    g->Mp_NumeroCC->setVisible(v.numeroCC);
    g->Mu_Liquida[0]->setVisible(v.liquidazione);
    g->Mu_Liquida[1]->setVisible(v.saldo);
    g->Mp_Close->setText(v.chiudi);

    const int xColonna = Grid1->columnViewportPosition(col);
    if (tasto == Qt::LeftButton) {
        QString cedola;
        if (scheda.tipo == 1) {
            try {
                cedola = RigaCedola(mandato, scheda.prodotto, periodo_.dataDa, periodo_.dataA);
            } catch (const ErroreDati&) {
                cedola.clear();   // the box shows what it has
            }
        }
        const QString extra = QString(g->dasMandato > 0 ? QStringLiteral("DAS ") : QString())
                              + (g->pac > 0 ? QStringLiteral("PAC") : QString());
        g->pctVitariv->mostra(v.didascalia0, v.didascalia1, scheda.contraente, scheda.assicurato, extra, scheda.note,
                              cedola);
        const int sotto = Grid1->rowViewportPosition(riga) + Grid1->rowHeight(riga);
        QPoint p = Grid1->viewport()->mapTo(this, QPoint(xColonna, sotto));
        if (p.y() + g->pctVitariv->height() > height())
            p.setY(qMax(0, p.y() - Grid1->rowHeight(riga) - g->pctVitariv->height()));
        g->pctVitariv->move(p);
        g->pctVitariv->show();
        g->pctVitariv->raise();
    } else if (tasto == Qt::RightButton) {
        g->Mp_note->setText(QStringLiteral("&Note di ") + mandato);
        const QPoint p(xColonna + Grid1->columnWidth(col) + 60 / kTwipsPerPixel, Grid1->rowViewportPosition(riga));
        // Not modal: the items act through their own handlers.
        g->Mp_popup->popup(Grid1->viewport()->mapToGlobal(p));
    }
}

void SitCliente::Grid1_MouseUp()
{
    griglia_->pctVitariv->hide();
}

void SitCliente::Grid1_DblClick()
{
    StatoGriglia* g = griglia_;
    if (!g->suMandato) {
        // Below the rows (the empty grid of a new client, the blank area
        // the view keeps under the totals, in sight at the end of the
        // scroll however many rows there are): the way to a new mandate and
        // to its first movement. A total or category row opens nothing.
        if (g->sottoLeRighe)
            MandatoNuovo();
        return;
    }
    const QModelIndex corrente = Grid1->currentIndex();
    const int riga = corrente.row();
    if (riga < 0 || riga >= modello_->rowCount() || modello_->riga(riga).tipo != RigaSituazione::Tipo::Mandato)
        return;
    const LayoutGriglia& l = modello_->layout();
    auto dentro = [g](int col) { return col != kColonnaAssente && g->colonnaPunto == col; };
    if (dentro(l.colProdotto)) {
        // The product code is what the cell shows before its first "-".
        QString prodotto = modello_->riga(riga).celle.value(l.colProdotto);
        const int p = int(prodotto.indexOf(QLatin1Char('-')));
        if (p > 0)
            prodotto = prodotto.left(p);
        sessione().gsProdotto = prodotto.trimmed();
        if (!sessione().gsProdotto.isEmpty()) {
            Grid1->setCurrentIndex(modello_->index(riga, l.colProdotto));
            g->rigaPremuta = riga;
            ApriIndiceTitolo();
        }
        return;
    }
    if (!dentro(l.colMandato) || g->rigaPremuta != riga)
        return;
    bool numerico = false;
    Txt[1]->text().trimmed().toInt(&numerico);
    if (!numerico)
        return;
    mfSaltaControllo = false;
    if (menuHooks().apriEleMovCl)
        menuHooks().apriEleMovCl(this);
    Ricalcola();
}

void SitCliente::MandatoNuovo()
{
    bool numerico = false;
    const int cliente = Txt[1]->text().trimmed().toInt(&numerico);
    if (!numerico || cliente <= 0 || !menuHooks().apriGesMandCliente)
        return;
    Sessione& s = sessione();
    mfSaltaControllo = false;
    // The mandates already waiting for their first movement are not the
    // search's: only one made there leads on to the movement editor.
    QStringList inAttesa;
    try {
        inAttesa = MandatiSenzaMovimenti(cliente);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    // The mandate search for this client: a new mandate is its code, then
    // "&INSERISCI" and the mandate editor.
    s.gsMandato.clear();
    s.gyRicalcola = 0;
    menuHooks().apriGesMandCliente(this, cliente);
    // The search leaves there the last client it read.
    s.glCliCodice = cliente;
    LeggiCliente(cliente);
    QString nuovo;
    try {
        for (const QString& m : MandatiSenzaMovimenti(cliente))
            if (!inAttesa.contains(m))
                nuovo = m;
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
    }
    if (!nuovo.isEmpty() && menuHooks().apriGesMovim) {
        // The mandate just made waits for its first movement: the movement
        // editor on a new movement (its mandate and client boxes list his
        // mandates).
        s.glMovimento = 0;
        s.gyRicalcola = 0;
        menuHooks().apriGesMovim(this);
        s.glCliCodice = cliente;
        LeggiCliente(cliente);
    }
    // The search and the editor tell nothing of what they wrote: the
    // situation is read again.
    s.gyRicalcola = 0;
    ricalcolaSituazione(CopiaSituazione::DaArchivio, true);
    CaricaCointestatari();
}

void SitCliente::Grid1_KeyDown(int tasto)
{
    if (tasto != Qt::Key_Home)
        return;
    if (Txt[1]->isEnabled())
        Txt[1]->setFocus();
    else if (Txt[3]->isEnabled())
        Txt[3]->setFocus();
    else if (Grid1->currentIndex().isValid())
        Grid1->setCurrentIndex(modello_->index(Grid1->currentIndex().row(), 0));
}

// ---- Close, DAS, grouping, notes -----------------------------------------------------

void SitCliente::StatoGriglia::chiudiMandato()
{
    const Esito e = ChiudiMandato(sessione().gsMandato, !chiuso);
    if (!e.ok) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    // Only the mark changes: the figures stay those of the last valuation.
    riscriviCella();
    w->mfChiusoDaMenu = true;
}

void SitCliente::StatoGriglia::das(bool das)
{
    const Esito e = ImpostaDasMandato(sessione().gsMandato, das);
    if (!e.ok) {
        Mp_Das->setChecked(!das);
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    riscriviCella();
}

void SitCliente::StatoGriglia::raggruppa(int i)
{
    w->miRaggruppamento = i;
    for (int k = 0; k < 2; ++k)
        if (QAction* a = w->voce(QStringLiteral("Mp_Grp_%1").arg(k)))
            a->setChecked(k == i);
    ricalcolaDaArchivio(false);
}

void SitCliente::StatoGriglia::apriNote()
{
    PannelloNoteMandato* p = pctNoteMand;
    p->lbNoteTit->setText(QStringLiteral("Note del Mandato  ") + sessione().gsMandato);
    try {
        p->impostaTesto(LeggiDatiMandato(sessione().gsMandato).note);
        noteLette = p->testo();
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    posiziona(p, colonnaPremuta);
    apriPannello(p, p->txtNoteMand);
}

void SitCliente::StatoGriglia::bottoneNote(int i)
{
    PannelloNoteMandato* p = pctNoteMand;
    const QString mandato = sessione().gsMandato;
    if (i == 1) {
        try {
            p->impostaTesto(LeggiDatiMandato(mandato).note);
            noteLette = p->testo();
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbExclamation);
        }
        p->txtNoteMand->setFocus();
        return;
    }
    if (i == 0 || i == 3) {
        if (i == 3 && MsgBox(QStringLiteral("Confermi la cancellazione delle Note"), vbYesNo + vbQuestion,
                             kNomeProdotto.toUpper() + QStringLiteral(" -CANCELLA NOTE")) != vbYes)
            return;
        const bool invariate = i == 0 && p->testo() == noteLette;
        const Esito e = invariate ? Esito::riuscito()
                                  : SalvaNoteMandato(mandato, i == 3 ? QStringLiteral(" ") : p->testo());
        if (!e.ok) {
            // The panel stays open with its text.
            MsgBox(e.testo(), vbExclamation);
            return;
        }
        if (i == 3)
            p->impostaTesto(QString());
    }
    // The mark follows what is stored.
    riscriviCella();
    w->mfSaltaControllo = false;
    chiudiPannello(p);
}

// ---- Total liquidation and typed balance -----------------------------------------------

void SitCliente::StatoGriglia::apriLiquida(int modo)
{
    PannelloLiquida* p = pctLiquida;
    const QString mandato = sessione().gsMandato;
    modoLiquida = modo;
    p->lbLdata->setText(testoGiorno(w->periodo_.dataA));
    QString causale;
    if (modo == 1) {
        p->lbTitLiquid->setText(QStringLiteral("Saldo Mandato:  ") + mandato);
        p->Label4[2]->setText(QStringLiteral("Saldo attuale"));
        causale = impostazioni().gsCauPlus;
    } else {
        p->lbTitLiquid->setText(QStringLiteral("Liquidazione Mandato:  ") + mandato);
        p->Label4[2]->setText(QStringLiteral("Importo"));
        try {
            causale = CausaleLiquidazione();
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbExclamation);
            return;
        }
        // No liquidation causal yet: the causal table opens on a new one;
        // the user then picks it.
        if (causale.isEmpty() && menuHooks().apriGesCaus)
            menuHooks().apriGesCaus(w, QStringLiteral("LQT"), QStringLiteral("LIQUIDAZIONE TOTALE"),
                                    QStringLiteral("-"));
    }
    p->lbLcaus->setText(causale);
    // The balance the last valuation kept, in euro whatever the display.
    saldoPrecedente = saldoMandato(mandato);
    p->lbSaldo->setText(formatNumber(saldoPrecedente, QStringLiteral("#,###,###,##0.00")));
    MostraCifra(p->txtSaldo, saldoPrecedente, formatNumber(saldoPrecedente, QStringLiteral("0.00")));
    importoCambiato();
    posiziona(p, colonnaPremuta);
    apriPannello(p, p->txtSaldo);
    p->txtSaldo->selectAll();
}

void SitCliente::StatoGriglia::importoCambiato()
{
    PannelloLiquida* p = pctLiquida;
    const double differenza = roundByFormat(parseNumber(p->txtSaldo->text()) - saldoPrecedente, 2);
    p->mostraDifferenza(differenza);
    if (modoLiquida == 1)
        p->lbLcaus->setText(differenza < 0 ? impostazioni().gsCauMinus : impostazioni().gsCauPlus);
}

void SitCliente::StatoGriglia::dataLiquida()
{
    Sessione& s = sessione();
    for (;;) {
        s.gdtData = giornoDaTesto(pctLiquida->lbLdata->text());
        {
            PeriodoCustodito periodo;
            periodo.imposta(kPeriodoDataSemplice);
            Datario::mostra(w);
        }
        if (s.gdtData < 1)
            return;   // left without a date
        pctLiquida->lbLdata->setText(testoGiorno(int(s.gdtData)));
        if (int(s.gdtData) <= oggiGiorno())
            return;
        MsgBox(QStringLiteral("Data maggiore dell'odierna"));
    }
}

void SitCliente::StatoGriglia::causaleLiquida()
{
    if (!menuHooks().apriGesCaus)
        return;
    const QString codice = menuHooks().apriGesCaus(w, QString(), QString(), QString()).trimmed();
    if (!codice.isEmpty())
        pctLiquida->lbLcaus->setText(codice);
}

void SitCliente::StatoGriglia::bottoneLiquida(int i)
{
    PannelloLiquida* p = pctLiquida;
    if (i == 1) {
        chiudiPannello(p);
        return;
    }
    const int data = giornoDaTesto(p->lbLdata->text());
    if (data > oggiGiorno()) {
        MsgBox(QStringLiteral("Data maggiore dell'odierna"));
        return;
    }
    const double importo = parseNumber(p->txtSaldo->text());
    EsitoMovimenti e;
    if (modoLiquida == 0) {
        RichiestaLiquidazione r;
        r.mandato = sessione().gsMandato;
        r.prodotto = prodottoMandato;
        r.causale = p->lbLcaus->text();
        r.data = data;
        r.oggi = oggiGiorno();
        r.importo = importo;
        r.saldo = saldoPrecedente;
        r.cauPlus = causalePlusMinus(true);
        r.cauMinus = causalePlusMinus(false);
        r.codEuro = impostazioni().gsCodEuro;
        e = RegistraLiquidazione(r);
    } else {
        RichiestaSaldo r;
        r.mandato = sessione().gsMandato;
        r.causale = p->lbLcaus->text();
        r.data = data;
        r.oggi = oggiGiorno();
        r.saldo = importo;
        r.saldoPrecedente = saldoPrecedente;
        r.codEuro = impostazioni().gsCodEuro;
        e = RegistraSaldoAttuale(r);
    }
    if (!e.esito.ok) {
        // Nothing written: the panel stays open with its contents.
        MsgBox(e.esito.testo());
        return;
    }
    chiudiPannello(p);
    ricalcolaDaArchivio(true);
}

// ---- Account number and a security's unit value ------------------------------------------

void SitCliente::StatoGriglia::apriNumeroCC()
{
    PannelloNumeroCC* p = pctNumeCC;
    p->Text2->setMaxLength(15);   // a unit value shown before may have widened it
    p->Text2->setText(contoCorrente);
    p->lbMandatoCC->setText(QStringLiteral("Mandato:  ") + sessione().gsMandato);
    p->Label5->setText(QStringLiteral("Numero C/C"));
    posiziona(p, colonnaPremuta);
    apriPannello(p, p->Text2);
}

void SitCliente::ApriIndiceTitolo()
{
    StatoGriglia* g = griglia_;
    const QString prodotto = sessione().gsProdotto;
    std::optional<IndiceTitolo> t;
    try {
        t = LeggiIndiceTitolo(prodotto, impostazioni().gsCodEuro);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    if (!t)
        return;
    g->indice = *t;
    PannelloNumeroCC* p = g->pctNumeCC;
    // The stored value in the program's form, whole, and kept behind the box.
    MostraCifra(p->Text2, t->valore, formatNumber(t->valore, QString()));
    p->lbMandatoCC->setText(QStringLiteral("Indice del Titolo:   ") + prodotto);
    p->Label5->setText(t->moneta);
    g->posiziona(p, modello_->layout().colProdotto);
    g->apriPannello(p, p->Text2);
    p->Text2->selectAll();
}

void SitCliente::StatoGriglia::bottoneNumeroCC(int i)
{
    PannelloNumeroCC* p = pctNumeCC;
    if (i == 1) {
        chiudiPannello(p);
        return;
    }
    if (p->lbMandatoCC->text().startsWith(QLatin1String("Mandato:"))) {
        const Esito e = SalvaNumeroContoCorrente(sessione().gsMandato, p->Text2->text());
        if (!e.ok) {
            MsgBox(e.testo(), vbExclamation);
            return;
        }
        chiudiPannello(p);
        contoCorrente = p->Text2->text().trimmed();
        sessione().gyRicalcola = 1;
        w->Ricalcola();
        return;
    }
    const double valore = CifraMostrata(p->Text2).value_or(parseNumber(p->Text2->text()));
    const EsitoIndice e =
        SalvaIndiceTitolo(sessione().gsProdotto, indice, valore, w->periodo_.dataA, impostazioni().gsCodEuro);
    if (!e.esito.ok) {
        MsgBox(e.esito.testo(), vbExclamation);
        return;
    }
    chiudiPannello(p);
    // Only the grid is refilled: the valuation is not run again.
    if (e.cambiato)
        rifaiGriglia();
}

} // namespace vestra
