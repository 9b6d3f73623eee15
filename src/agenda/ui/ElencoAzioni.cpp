/*
 * Runs two modal dialogs that edit a work list next to a catalogue, with the shared behaviour in a
 * base class and the differences left to virtual hooks. A derived constructor finishes the layout
 * and then calls avvia(), which fills the work list through prepara() and loads both table models
 * through AggiornaMotivi(). Adding or removing a row changes the work list first; the models are
 * then reread from it, so they are never edited in place. The result goes out through salva() when
 * the confirm button is pressed. exec() refuses to open a window whose loading did not succeed.
 */
#include "agenda/ui/ElencoAzioni.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "agenda/Appuntamenti.h"
#include "agenda/ui/AggAzion.h"
#include "core/ui/Geometria.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

namespace vestra {

// ---- ModelloAzioni ---------------------------------------------------------------

int ModelloAzioni::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no children, so only the root index reports rows.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloAzioni::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant ModelloAzioni::data(const QModelIndex& index, int role) const
{
    // Both conditions matter: a stale index may point past the end after a shorter list was
    // loaded.
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaAzione& r = m_righe.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Codice: return r.TbaCodice;
        case Descrizione: return r.TbaDescrizione;
        case Colore: return r.TbaColore;
        }
    } else if (role == Qt::ForegroundRole) {
        // The colour number applies to the whole row, whichever column is asked for. This is why
        // the Colore column can stay hidden in the grids and still have an effect.
        return ColoreDaNumero(r.TbaColore);
    }
    return {};
}

QVariant ModelloAzioni::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    switch (section) {
    case Codice: return QStringLiteral("CODICE");
    case Descrizione: return QStringLiteral("DESCRIZIONE");
    case Colore: return QStringLiteral("TbaColore");
    }
    return {};
}

void ModelloAzioni::imposta(QVector<RigaAzione> righe)
{
    // The reset makes attached views drop their current index and selection. A caller that wants
    // to keep its place must note the row beforehand and set it again, as
    // InsAzion::TogliIntervento does.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- ElencoAzioni ----------------------------------------------------------------

namespace {

QTableView* nuovaGriglia(QWidget* padre, const QString& nome, ModelloAzioni* modello)
{
    auto* g = new QTableView(padre);
    g->setObjectName(nome);
    g->setModel(modello);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    // Hiding a column and setting its width need the sections that setModel() creates, so both
    // come after it. With Colore hidden, the stretched last section is Descrizione.
    g->setColumnHidden(ModelloAzioni::Colore, true);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setColumnWidth(ModelloAzioni::Codice, twipsToPx(900));
    return g;
}

} // namespace

// Builds the parts common to both dialogs. It cannot call avvia() itself, because prepara() is
// still pure virtual while the base is being constructed. m_griglia1 is created but left out of
// the layout: each derived constructor must place it. The two maximum heights are in twips.
ElencoAzioni::ElencoAzioni(QWidget* parent, const QString& nome, const QString& titoloElenco, int massimoScelti,
                           int massimoCatalogo)
    : QDialog(parent), m_massimoScelti(massimoScelti), m_massimoCatalogo(massimoCatalogo)
{
    setObjectName(nome);
    m_scelti = new ModelloAzioni(this);
    m_catalogo = new ModelloAzioni(this);
    m_intestazione = new QLabel(titoloElenco, this);
    m_griglia1 = nuovaGriglia(this, QStringLiteral("TDBGrid1"), m_scelti);
    m_griglia2 = nuovaGriglia(this, QStringLiteral("TDBGrid2"), m_catalogo);
    // The filter only acts through the eventFilter() overrides of the derived classes, which turn
    // the Delete key into a removal.
    m_griglia1->installEventFilter(this);
    m_griglia2->setToolTip(QStringLiteral(" Doppio click per aggiungere l'Intervento"));
    connect(m_griglia2, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { Aggiungi(i.isValid() ? i.row() : -1); });
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    auto* pulsanti = new QHBoxLayout;
    // The position in this array is the number handed to cmdCli(), so the order must match the
    // cases of its switch.
    const char* testi[] = {"&USCITA", "&CONFERMA", "&INTERVENTI"};
    for (int i = 0; i < 3; ++i) {
        m_cmd[i] = new QPushButton(QString::fromUtf8(testi[i]), this);
        m_cmd[i]->setObjectName(QStringLiteral("cmdCli(%1)").arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a grid
        // could then press one of them.
        m_cmd[i]->setAutoDefault(false);
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { cmdCli(i); });
        pulsanti->addWidget(m_cmd[i]);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_intestazione);
    v->addWidget(m_frame);
    v->addWidget(m_griglia2);
    v->addStretch(1);
    v->addLayout(pulsanti);
    resize(twipsToPx(6400), twipsToPx(6200));
}

QString ElencoAzioni::titolo() const
{
    return QCoreApplication::applicationName().toUpper();
}

// Must be called from the derived constructor, once its widgets exist. If prepara() fails,
// m_pronta keeps its initial false and exec() will not show the window.
void ElencoAzioni::avvia()
{
    BusyCursor attesa;
    const Esito e = prepara();
    if (!e) {
        attesa.release();
        MsgBox(e.messaggio, vbOKOnly, titolo());
        return;
    }
    m_pronta = AggiornaMotivi();
}

int ElencoAzioni::exec()
{
    // Returning Rejected lets the caller treat a window that could not load like one that was
    // cancelled.
    if (!m_pronta)
        return QDialog::Rejected;
    return QDialog::exec();
}

bool ElencoAzioni::AggiornaMotivi()
{
    // Both lists are read into locals before either model is touched, so an error in the second
    // read leaves the two grids as they were.
    QVector<RigaAzione> scelti, catalogo;
    try {
        scelti = LeggiElencoLavoro();
        catalogo = LeggiCatalogo();
    } catch (const ErroreDati&) {
        MsgBox(MessaggioInterventiNonPronti(), vbOKOnly, titolo());
        return false;
    }
    m_scelti->imposta(std::move(scelti));
    m_catalogo->imposta(std::move(catalogo));
    // The height is worked out in twips, the unit of the maximums, and converted back to pixels
    // for Qt. The row height of the first grid serves for both.
    const int riga = pxToTwips(m_griglia1->verticalHeader()->defaultSectionSize());
    m_griglia1->setFixedHeight(twipsToPx(AltezzaElenco(m_scelti->rowCount(), riga, m_massimoScelti)));
    m_griglia2->setFixedHeight(twipsToPx(AltezzaElenco(m_catalogo->rowCount(), riga, m_massimoCatalogo)));
    // The models are already replaced at this point; false tells avvia() not to open the window
    // and cmdCli() to close it.
    if (m_catalogo->rowCount() == 0) {
        MsgBox(messaggioCatalogoVuoto(), vbOKOnly, titolo());
        return false;
    }
    return true;
}

void ElencoAzioni::Aggiungi(int riga)
{
    if (riga < 0 || riga >= m_catalogo->rowCount())
        return;
    try {
        // A false result means nothing was added, so the reread and the elencoCambiato() notice
        // are both skipped.
        if (!AggiungiElencoLavoro(m_catalogo->righe().at(riga)))
            return;
    } catch (const ErroreDati&) {
        return;   // the list stays as it was
    }
    AggiornaMotivi();
    elencoCambiato();
}

void ElencoAzioni::cmdCli(int indice)
{
    switch (indice) {
    case 0:
        reject();
        return;
    case 1: {
        BusyCursor attesa;
        // On failure the dialog stays open with the work list intact on screen, so the user can
        // try again or leave.
        const Esito e = salva();
        if (!e) {
            attesa.release();
            MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
            return;
        }
        accept();
        return;
    }
    case 2: {
        AggAzion w(this);
        w.exec();
        // The editor may have changed the catalogue, so both lists are reread. If that fails or
        // the catalogue is now empty, the dialog closes as cancelled, without calling salva().
        if (!AggiornaMotivi())
            reject();
        return;
    }
    }
}

// ---- InsAzion --------------------------------------------------------------------

InsAzion::InsAzion(QWidget* parent, int cliente, const QString& nome, int plPosX, int plPosY)
    : ElencoAzioni(parent, QStringLiteral("InsAzion"), QString(), 1830, 2730), m_cliente(cliente)
{
    setWindowTitle(QStringLiteral("INTERVENTI PROGRAMMATI SUL CLIENTE"));
    auto* cod = new QLabel(QString::number(cliente), this);
    cod->setObjectName(QStringLiteral("LbCod"));
    auto* nomeCliente = new QLabel(nome, this);
    nomeCliente->setObjectName(QStringLiteral("lbNome"));
    m_qta = new QLabel(QStringLiteral("-"), this);
    m_qta->setObjectName(QStringLiteral("lbQta"));
    auto* riga = new QHBoxLayout(m_intestazione);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(cod);
    riga->addWidget(nomeCliente, 1);
    riga->addWidget(m_qta);
    // A QLabel takes its size hint from its own text, empty here, and not from the layout placed
    // in it. Without this minimum the header row could collapse.
    m_intestazione->setMinimumHeight(cod->sizeHint().height());
    m_frame->setTitle(QStringLiteral("Interventi programmati"));
    auto* f = new QVBoxLayout(m_frame);
    f->addWidget(m_griglia1);
    m_griglia1->setToolTip(QStringLiteral(" 'Doppio_Click' per cancellare l'Intervento"));
    connect(m_griglia1, &QAbstractItemView::doubleClicked, this, [this] { TogliIntervento(); });

    CentraForm(this);
    RipristinaFinestra(this, true, plPosX, PosizioneVerticaleInterventi(plPosY));
    avvia();
    // avvia() does not call this hook, so the count label has to be filled once by hand.
    elencoCambiato();
}

Esito InsAzion::prepara()
{
    return PreparaInterventiCliente(m_cliente);
}

Esito InsAzion::salva()
{
    return SalvaInterventiCliente(m_cliente);
}

void InsAzion::elencoCambiato()
{
    // Reads the model, so it must run after AggiornaMotivi(); an empty list shows a dash instead
    // of 0.
    const int n = m_scelti->rowCount();
    m_qta->setText(n < 1 ? QStringLiteral("-") : QString::number(n));
}

QString InsAzion::messaggioCatalogoVuoto() const
{
    return QStringLiteral("Non è stato codificato nessun Intervento\nMenu: 'Archivi',  Funzione: ' Interventi'");
}

void InsAzion::TogliIntervento()
{
    // The double click and the Delete key both arrive here and act on the current cell, whose text
    // also appears in the question. A blank cell ends the removal without asking.
    const QModelIndex i = m_griglia1->currentIndex();
    if (!i.isValid() || i.row() >= m_scelti->rowCount())
        return;
    const RigaAzione r = m_scelti->righe().at(i.row());
    const QString cella = m_scelti->data(i).toString().trimmed();
    if (cella.isEmpty())
        return;
    if (MsgBox(QStringLiteral("Confermi la cancellazione dell'intervento\n'") + m_scelti->data(i).toString()
                   + QStringLiteral("' - ") + r.TbaDescrizione.trimmed(),
               vbYesNo + vbQuestion, QStringLiteral("ELIMINAZIONE"))
        != vbYes)
        return;
    // Kept because the reload clears the current index.
    const int posizione = i.row();
    try {
        TogliElencoLavoro(r.chiave);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        return;
    }
    AggiornaMotivi();
    elencoCambiato();
    const int n = m_scelti->rowCount();
    if (n > 0) {
        m_griglia1->setFocus();
        // Selects the row that moved up into the gap, or the new last row. Removing position 2 of
        // 3 rows leaves n = 2, so min(2, 1) selects row 1; removing position 0 selects row 0
        // again.
        m_griglia1->setCurrentIndex(m_scelti->index(std::min(posizione, n - 1), ModelloAzioni::Codice));
    }
}

bool InsAzion::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        TogliIntervento();
        // Returning true consumes the key, so the grid does not handle it as well.
        return true;
    }
    return ElencoAzioni::eventFilter(o, e);
}

// ---- InsAssis --------------------------------------------------------------------

InsAssis::InsAssis(QWidget* parent, int cliente, int mese)
    : ElencoAzioni(parent, QStringLiteral("InsAssis"), QString(), 1360, 2250), m_cliente(cliente), m_mese(mese)
{
    setWindowTitle(QStringLiteral("GESTIONE DELLE VISITE PERIODICHE AI CLIENTI"));
    auto* motivo = new QLabel(QStringLiteral("Motivi delle visite di"), this);
    motivo->setObjectName(QStringLiteral("LbMotivo"));
    // Months count from 1 and the list from 0, so 3 reads entry 2; a month outside 1 to 12 gives
    // an empty label.
    auto* lbMese = new QLabel(mese >= 1 && mese <= 12 ? gasMesi().at(mese - 1) : QString(), this);
    lbMese->setObjectName(QStringLiteral("lbMese"));
    auto* riga = new QHBoxLayout(m_intestazione);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(motivo);
    riga->addWidget(lbMese, 1);
    m_intestazione->setMinimumHeight(motivo->sizeHint().height());
    m_frame->setTitle(QStringLiteral("Posibili motivi di intervento"));
    // The chosen list sits above the frame, the catalogue inside it.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Index 1 lies between the header at 0 and the frame, which moves down to 2.
    layout->insertWidget(1, m_griglia1);
    auto* f = new QVBoxLayout(m_frame);
    // Adding the grid to the frame's layout also takes it out of the outer layout where the base
    // constructor had put it.
    f->addWidget(m_griglia2);
    CentraForm(this);
    // elencoCambiato() is not called after this, unlike in InsAzion: here it sets m_cambiato, and
    // the first load must not count as a change.
    avvia();
}

Esito InsAssis::prepara()
{
    return PreparaMotiviVisita(m_cliente, m_mese);
}

Esito InsAssis::salva()
{
    return SalvaMotiviVisita(m_cliente, m_mese);
}

QString InsAssis::messaggioCatalogoVuoto() const
{
    return QStringLiteral("Non è stata codificata nessun Intervento\nMenu: 'Archivi',  Funzione: '9) Interventi'");
}

// Removes without a question, and the row is range-checked here because the key handler passes -1
// when there is no current row.
void InsAssis::TogliMotivo(int riga)
{
    if (riga < 0 || riga >= m_scelti->rowCount())
        return;
    try {
        TogliElencoLavoro(m_scelti->righe().at(riga).chiave);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        return;
    }
    // The flag is set as soon as the removal succeeds, so it holds even if the reread fails. It is
    // not cleared again, not even when the dialog is cancelled.
    elencoCambiato();
    AggiornaMotivi();
}

bool InsAssis::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        const QModelIndex i = m_griglia1->currentIndex();
        TogliMotivo(i.isValid() ? i.row() : -1);
        return true;
    }
    return ElencoAzioni::eventFilter(o, e);
}

} // namespace vestra
