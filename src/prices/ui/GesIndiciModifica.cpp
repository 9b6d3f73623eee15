// Editing in the unit-value window: the value typed in "VALORE" and its
// change mark, the recovery of a failed edit, "&MODIFICA TUTTI", the save
// of the marked rows ("&CONFERMA"), "&RIPRISTINA", the sort by a heading,
// the grid's mouse handling and the double clicks.
#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "core/ui/RicercaProdotti.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/CifraDigitata.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "prices/ScritturaIndici.h"
#include "prices/StatoPrezzi.h"
#include "prices/ui/CellaRifiutata.h"
#include "prices/ui/GesIndici.h"

#include "core/ui/MenuHooks.h"
#include "prices/ui/ModelloIndici.h"

namespace vestra {

namespace {

QString titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
}

// The editor of "VALORE": twelve characters of a decimal number, the whole
// text selected; the window is told when an edit begins.
class DelegatoValore : public QStyledItemDelegate {
public:
    DelegatoValore(std::function<void(int)> inizio, QObject* parent)
        : QStyledItemDelegate(parent), m_inizio(std::move(inizio))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        m_inizio(index.row());
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("editValore"));
        e->setMaxLength(12);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        CampoEdit::Opzioni o;
        o.invioAvanza = false;
        o.avanzaPieno = false;
        o.separatore = QLatin1Char(',');
        CampoEdit::installa(e, TipoCampo::Decimale, o);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        // The value shown whole: a cut one would be read back as another.
        const QString testo = index.data(Qt::EditRole).toString();
        e->setMaxLength(std::max(12, int(testo.size())));
        e->setText(testo);
        e->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

private:
    std::function<void(int)> m_inizio;
};

} // namespace

void GesIndici::impostaModifica()
{
    m_griglia->setItemDelegateForColumn(ModelloIndici::ColValore,
                                        new DelegatoValore([this](int riga) { inizioModifica(riga); }, this));
    m_griglia->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                               | QAbstractItemView::DoubleClicked);
    m_griglia->setMouseTracking(true);
    m_modello->valoreScritto = [this](int riga, const QString& testo) { scriviValore(riga, testo); };
    connect(m_griglia, &Griglia::intestazioneCliccata, this, [this](int colonna, Qt::MouseButton b) {
        ordinaPerColonna(colonna, b == Qt::LeftButton ? 1 : 2);
    });
    connect(m_griglia, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { doppioClick(i.row(), i.column()); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, [this] { scorriTimer(); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("Mp_popup"));
    const char* voci[3][2] = {{"Mu_PerProd", "&Indici del prodotto"},
                              {"Mu_StatProd", "&Statistiche del prodotto"},
                              {"Mu_MovxProd", "&Movimenti per il prodotto"}};
    for (const auto& v : voci) {
        QAction* a = m_popup->addAction(QString::fromLatin1(v[1]));
        a->setObjectName(QString::fromLatin1(v[0]));
        // What they open is not part of this window yet.
        a->setEnabled(false);
    }
    // The holders of the product pressed, up to the day shown.
    if (QAction* a = m_popup->findChild<QAction*>(QStringLiteral("Mu_MovxProd"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] {
            if (!m_prodottoCliccato.trimmed().isEmpty() && menuHooks().apriMovxProd)
                menuHooks().apriMovxProd(this, m_prodottoCliccato, m_dataCorrente);
        });
    }

    for (int i = 1; i <= 4; ++i)
        connect(m_cmdc[size_t(i)], &QPushButton::clicked, this, [this, i] {
            primaDiComando();
            switch (i) {
            case 1: Conferma(); break;
            case 2: Ripristina(); break;
            case 3: Ordina(); break;
            default: ModificaTutti(); break;
            }
        });
}

// Every console button first shows the date panel in the dated mode.
void GesIndici::primaDiComando()
{
    m_pctData->setVisible(datato());
}

void GesIndici::statoModificato()
{
    m_cmdc[1]->setEnabled(true);
    m_cmdc[2]->setEnabled(true);
    m_cmdc[3]->setEnabled(false);
}

// ---- Typing a value --------------------------------------------------------

void GesIndici::inizioModifica(int riga)
{
    if (riga < 0 || riga >= NumeroRighe())
        return;
    const RigaIndice& r = m_modello->righe()[riga];
    m_primaRigaVisibile = m_griglia->rowAt(0);
    ColonnaModifica = ModelloIndici::ColValore;
    m_rigaModifica = riga;
    m_monetaModifica = r.moneta;
    ValoreModifica = r.valore;
    m_digitatoModifica = r.digitato;
    MarcaModifica = r.marca;
}

void GesIndici::scriviValore(int riga, const QString& testo)
{
    if (riga < 0 || riga >= NumeroRighe())
        return;
    if (riga != m_rigaModifica)
        inizioModifica(riga);
    RigaIndice& r = m_modello->righe()[riga];
    const QString formato = impostazioni().gsFormatoImporti;
    const QString mostrato = m_modello->testo(riga, ModelloIndici::ColValore);
    // A cell with no value left blank: nothing was typed.
    if (testo.trimmed().isEmpty() && mostrato.isEmpty())
        return;
    // A unit value is read as the movement editor reads it, and must be
    // above 0: digits whose separators fit no reading ("1,2,3",
    // "1.000.50"), a point before three digits ("12.345": the comma is
    // asked for), a blank, a text with no digit ("-") and a value of 0 or
    // below are refused. The row keeps what it had, rather than a value
    // nobody typed, the user is told why and the cell takes the focus back.
    CifraDigitata letta = LeggiCifraDigitata(testo, {GenereCifra::Decimali, SegnoCifra::Positiva});
    if (letta.ok() && testo.trimmed().isEmpty())
        letta.rifiuto = RifiutoCifra::Illeggibile;
    if (!letta.ok()) {
        ripristinaModifica();
        m_rifiutato = true;
        RiprendiCellaRifiutata(m_griglia, m_modello->index(riga, ModelloIndici::ColValore), testo,
                               MessaggioRifiuto(letta.rifiuto, QStringLiteral("INDICE ERRATO")),
                               [this] { m_rifiutato = false; });
        return;
    }
    const double v = letta.valore;
    // The same number, however written: nothing changes.
    if (mostrato == formatNumber(v, formato))
        return;
    try {
        // The stored value typed again as it shows: the row keeps it as
        // stored, not as rounded.
        r.digitato = !(r.memorizzato && formatNumber(*r.memorizzato, formato) == formatNumber(v, formato));
        r.valore = roundByFormat(r.digitato ? v : *r.memorizzato, decimalsOfPattern(formato));
        r.marca = QStringLiteral("M");
        statoModificato();
        const IndicePrecedenteTrovato p = IndicePrecedente(r.codice, int(statoPrezzi().gdtDataRiferimento));
        if (p.data > 0) {
            r.dataOrig = p.data;
            if (p.valore > 0 && v > 0) {
                r.variazione = (v - p.valore) * 100 / p.valore;
                r.valoreOrig = p.valore;
            }
        }
        m_modello->aggiornaRiga(riga);
        ColonnaModifica = 0;
    } catch (const ErroreDati&) {
        ripristinaModifica();
    }
}

// A failed edit: the row as it was when editing began, the console by the
// marks left.
void GesIndici::ripristinaModifica()
{
    if (m_rigaModifica < 0 || m_rigaModifica >= NumeroRighe())
        return;
    RigaIndice& r = m_modello->righe()[m_rigaModifica];
    r.moneta = m_monetaModifica;
    r.valore = ValoreModifica;
    r.digitato = m_digitatoModifica;
    r.marca = MarcaModifica;
    bool marcate = false;
    for (const RigaIndice& x : m_modello->righe())
        marcate = marcate || x.marcata();
    if (marcate)
        statoModificato();
    else
        ImpostaFinestra();
    m_modello->aggiorna();
    m_griglia->verticalScrollBar()->setValue(m_primaRigaVisibile);
    m_griglia->setCurrentIndex(m_modello->index(m_rigaModifica, ModelloIndici::ColValore));
}

void GesIndici::cambiaMarca(int riga)
{
    if (riga < 0 || riga >= NumeroRighe())
        return;
    RigaIndice& r = m_modello->righe()[riga];
    r.marca = r.marcata() ? QString() : QStringLiteral("M");
    m_modello->aggiornaRiga(riga);
    statoModificato();
}

void GesIndici::ModificaTutti()
{
    for (RigaIndice& r : m_modello->righe())
        if (r.valore && *r.valore != 0)
            r.marca = QStringLiteral("M");
    m_modello->aggiorna();
    m_cmdc[1]->setEnabled(true);
    m_cmdc[2]->setEnabled(true);
}

// ---- Saving ----------------------------------------------------------------

void GesIndici::Conferma()
{
    // A value still being typed counts (Alt+C leaves the cell open): the
    // editor hands its text over as it loses the focus. A value it refuses,
    // then or on the way to the button, stops the confirm: the cell takes
    // the focus back, nothing is stored.
    QWidget* editore = QApplication::focusWidget();
    if (editore && editore != m_griglia && m_griglia->isAncestorOf(editore))
        m_griglia->setFocus(Qt::OtherFocusReason);
    if (m_rifiutato)
        return;
    const bool titoli = m_chiamante == kIndiciDaSituazione;
    const int giorno = int(statoPrezzi().gdtDataRiferimento);
    QVector<IndiceDaSalvare> valori;
    for (const RigaIndice& r : m_modello->righe()) {
        if (!r.marcata())
            continue;
        // A marked row writes the value typed in it, or the value of an
        // earlier day it shows, copied to the date in hand as stored. A
        // value stored at the date in hand and not typed over stays as it
        // is, to the last decimal; a row with no value writes nothing.
        std::optional<double> v;
        if (r.digitato)
            v = r.valore;
        else if (r.memorizzato && r.data != giorno)
            v = r.memorizzato;
        if (!v || *v <= 0)
            continue;
        valori.push_back({r.codice, r.moneta, *v});
    }
    BusyCursor attesa;
    const EsitoSalvaIndici e = SalvaIndici(valori, giorno, OpzioniIndici::daGlobali());
    if (!e.esito.ok) {
        attesa.release();
        // Nothing was stored: every row keeps its value and its mark.
        MsgBox(QStringLiteral("Errore in aggiornamento indici:\n") + e.esito.errore
                   + QStringLiteral("\nnessun indice aggiornato!"),
               vbOKOnly + vbCritical, titoloProgramma() + QStringLiteral(" -ERRORE N. ") + QString::number(m_erroreCampo));
        return;
    }
    if (e.scritti > 0)
        sessione().gyRicalcola = 1;
    for (RigaIndice& r : m_modello->righe()) {
        if (!r.marcata())
            continue;
        r.marca = QStringLiteral(" ");
        r.nonAllaData = false;
    }
    m_modello->aggiorna();
    if (titoli) {
        accept();
        return;
    }
    CaricaIndiciAllaData();
    ImpostaFinestra();
}

void GesIndici::Ripristina()
{
    CaricaProdotti();
    m_griglia->show();
    ImpostaFinestra();
    Form_Activate();
    if (m_griglia->isHidden())
        m_griglia->show();
}

// ---- Headings and double clicks --------------------------------------------

void GesIndici::ordinaPerColonna(int colonna, int pulsante)
{
    static const char* const campi[4] = {"IndProdotto", "Descrizione", "Moneta", "IndValore"};
    if (colonna < 0 || colonna > 3)
        return;
    m_campoOrdine = QString::fromLatin1(campi[colonna]);
    m_versoOrdine = pulsante;
    if (m_campoOrdine == CampoOrdineApplicato && m_versoOrdine == VersoOrdineApplicato)
        return;
    CaricaProdotti();
    CaricaIndiciAllaData();
    CampoOrdineApplicato = m_campoOrdine;
    VersoOrdineApplicato = m_versoOrdine;
}

void GesIndici::doppioClick(int riga, int colonna)
{
    if (riga < 0 || riga >= NumeroRighe())
        return;
    const RigaIndice& r = m_modello->righe()[riga];
    if (colonna <= ModelloIndici::ColMoneta) {
        const bool cambiato = ApriGestioneProdotti(this, r.codice) != 0;
        m_saltaAttivazione = !cambiato;
        Form_Activate();
    } else if (colonna == ModelloIndici::ColDataOrig && r.dataOrig > 0) {
        m_bloccaEventi = true;
        scriviData(1, dateFromDayNumber(r.dataOrig));
        m_bloccaEventi = false;
        m_saltoData = 0;
        CaricaIndiciAllaData();
    }
}

// ---- The grid's mouse and keys ---------------------------------------------

void GesIndici::mostraPopup(int riga)
{
    const QList<QAction*> voci = m_popup->actions();
    const QString codice = QStringLiteral("  '") + m_prodottoCliccato + QLatin1Char('\'');
    voci[0]->setText(QStringLiteral("&Indici del prodotto") + codice);
    voci[1]->setText(QStringLiteral("&Statistiche del prodotto") + codice);
    voci[2]->setText(QStringLiteral("&Movimenti per il prodotto") + codice);
    const QRect cella = m_griglia->visualRect(m_modello->index(riga, 0));
    const QPoint punto(0, cella.bottom() + twipsToPx(30));
    m_popup->popup(m_griglia->viewport()->mapToGlobal(punto));
}

void GesIndici::pressioneGriglia(QMouseEvent* e)
{
    if (!modoOrdine())
        return;
    const int riga = m_griglia->rowAt(e->position().toPoint().y());
    if (riga < 0)
        return;
    // The row picked up for a move.
    m_rigaPuntatore = riga;
    m_rigaDestinazione = riga;
    m_rigaSottoStriscia = riga - m_griglia->rowAt(0);
    m_trascina = true;
    m_griglia->viewport()->setCursor(Qt::SizeVerCursor);
}

void GesIndici::movimentoGriglia(QMouseEvent* e)
{
    m_timer->stop();
    if (!m_trascina)
        return;
    const QPoint p = e->position().toPoint();
    if (!m_griglia->viewport()->rect().contains(p)) {
        m_griglia->viewport()->setCursor(Qt::ForbiddenCursor);
        m_timer->start();
        return;
    }
    m_griglia->viewport()->setCursor(Qt::SizeVerCursor);
    const int riga = m_griglia->rowAt(p.y());
    if (riga >= 0) {
        m_rigaSottoStriscia = riga - m_griglia->rowAt(0);
        m_rigaDestinazione = riga;
    }
}

void GesIndici::rilascioGriglia(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (m_trascina) {
        m_timer->stop();
        m_trascina = false;
        m_griglia->viewport()->unsetCursor();
        if (m_griglia->viewport()->rect().contains(p))
            spostaRiga(m_rigaPuntatore, m_rigaDestinazione < 0 ? 0 : m_rigaDestinazione);
        return;
    }
    m_campoAttivo = 0;
    m_pctExport->hide();
    m_pctChkProd->hide();
    m_pctConsole->setEnabled(true);
    m_pctData->setEnabled(datato());
    m_colonnaPuntatore = m_griglia->columnAt(p.x());
    m_rigaPuntatore = m_griglia->rowAt(p.y());
    if (m_rigaPuntatore >= 0) {
        m_griglia->setCurrentIndex(m_modello->index(m_rigaPuntatore, std::max(0, m_colonnaPuntatore)));
        m_prodottoCliccato = m_modello->righe()[m_rigaPuntatore].codice;
        m_descrizioneCliccata = m_modello->righe()[m_rigaPuntatore].descrizione;
    }
    if (m_colonnaPuntatore < 0 || m_rigaPuntatore < 0)
        return;
    if (e->button() != Qt::LeftButton) {
        if (!modoOrdine())
            mostraPopup(m_rigaPuntatore);
        return;
    }
    if (m_colonnaPuntatore == ModelloIndici::ColMarca && !modoOrdine())
        cambiaMarca(m_rigaPuntatore);
}

void GesIndici::scorriTimer()
{
    QScrollBar* barra = m_griglia->verticalScrollBar();
    if (m_rigaSottoStriscia > 2)
        barra->setValue(barra->value() + 1);
    else if (m_rigaSottoStriscia == 0)
        barra->setValue(barra->value() - 1);
}

bool GesIndici::tastoGriglia(QKeyEvent* k)
{
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (ctrl && k->key() == Qt::Key_R) {
        if (m_rigaModifica < 0 || m_rigaModifica >= NumeroRighe())
            return true;
        if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            editor && editor->objectName() == QLatin1String("editValore") && ColonnaModifica != 0) {
            editor->setText(ValoreModifica ? formatNumber(*ValoreModifica, impostazioni().gsFormatoImporti)
                                             : QString());
            editor->selectAll();
            return true;
        }
        CaricaIndiceRiga(m_rigaModifica);
        return true;
    }
    // Only what makes a number reaches the grid.
    int codice = CodiceCarattere(k);
    if (codice > 0 && !ctrl && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) {
        SoloNumeroDecimale(codice, QLatin1Char(','));
        if (codice == 0)
            return true;
    }
    return false;
}

} // namespace vestra
