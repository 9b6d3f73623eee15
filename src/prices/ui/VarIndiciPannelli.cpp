// The variation window's list events, its fields and keys, and the product
// panels: unit-value history, statistics program and product search.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/TastiFunzione.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "prices/EsportaIndici.h"
#include "prices/Storici.h"
#include "prices/ui/ModelloStorico.h"
#include "prices/ui/ModelloVariazioni.h"
#include "prices/ui/VarIndici.h"
#include "services/ui/EsportaCsv.h"

namespace vestra {

// The history panel, the search panel and the pop-up menu are children of the window, so Qt
// deletes them with it. Both panels start hidden; the other methods here only fill, move, show and
// hide them.
void VarIndici::costruisciPannelli()
{
    // The unit-value history of one product, a panel the user can drag by
    // its title.
    m_picture2 = new QFrame(this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    m_picture2->setFrameShape(QFrame::Panel);
    m_picture2->setFrameShadow(QFrame::Raised);
    m_picture2->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(m_picture2);
    v->setContentsMargins(4, 4, 4, 4);
    m_lbProdDes = new QLabel(m_picture2);
    m_lbProdDes->setObjectName(QStringLiteral("lbProdDes"));
    m_lbProdDes->setStyleSheet(QStringLiteral("background: #000080; color: white; font-weight: bold;"));
    m_lbProdDes->setCursor(Qt::SizeAllCursor);
    m_lbProdDes->installEventFilter(this);
    v->addWidget(m_lbProdDes);
    m_storico = new Griglia(m_picture2);
    m_storico->setObjectName(QStringLiteral("TDBGrid1"));
    m_storico->setOrdinamentoAutomatico(false);
    m_storico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_storico->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_storico->verticalHeader()->hide();
    m_storico->verticalHeader()->setDefaultSectionSize(m_storico->fontMetrics().height() + 6);
    const QString importi = impostazioni().gsFormatoImporti;
    // ordinaStorico fills its rows in this column order, and a column's position is also the sort
    // number handed to StoricoIndici: 1 is DATA, 4 is INDICE MON. Moving a column means changing
    // both places.
    m_modelloStorico = new ModelloStorico({{QStringLiteral("IndProdotto"), TipoValoreCsv::Testo, {}},
                                           {QStringLiteral("DATA"), TipoValoreCsv::Data, {}},
                                           {QStringLiteral("INDICE"), TipoValoreCsv::Numero, importi},
                                           {QStringLiteral("MON"), TipoValoreCsv::Testo, {}},
                                           {QStringLiteral("INDICE MON"), TipoValoreCsv::Numero, importi}},
                                          this);
    m_storico->setModel(m_modelloStorico);
    m_storico->setColumnHidden(0, true);
    const int larghezze[5] = {2725, 1931, 2646, 979, 2461};
    for (int c = 1; c < 5; ++c)
        m_storico->setLarghezzaTwips(c, larghezze[c]);
    connect(m_storico, &Griglia::intestazioneCliccata, this,
            [this](int colonna, Qt::MouseButton b) { ordinaStorico(colonna, b); });
    v->addWidget(m_storico, 1);
    auto* riga = new QHBoxLayout;
    m_cmdExcel = new QPushButton(QStringLiteral("Excel"), m_picture2);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdExcel->setToolTip(QStringLiteral("Esporta l'elenco"));
    m_cmdExcel->setAutoDefault(false);
    m_cmdT = new QPushButton(QStringLiteral("&USCITA"), m_picture2);
    m_cmdT->setObjectName(QStringLiteral("CmdT"));
    m_cmdT->setAutoDefault(false);
    riga->addWidget(m_cmdExcel);
    riga->addStretch(1);
    riga->addWidget(m_cmdT);
    v->addLayout(riga);
    connect(m_cmdT, &QPushButton::clicked, m_picture2, &QWidget::hide);
    connect(m_cmdExcel, &QPushButton::clicked, this, [this] {
        m_storico->hide();
        EsportaDatiCsv(m_storico, QStringLiteral("IndXProd"));
        m_storico->show();
    });
    m_picture2->resize(twipsToPx(8600), twipsToPx(4200));
    m_picture2->hide();

    // The product search over the code column.
    m_pctChkProd = new QFrame(this);
    m_pctChkProd->setObjectName(QStringLiteral("pctChkProd"));
    m_pctChkProd->setFrameShape(QFrame::Panel);
    m_pctChkProd->setAutoFillBackground(true);
    auto* r = new QHBoxLayout(m_pctChkProd);
    r->setContentsMargins(4, 2, 4, 2);
    auto* etichetta = new QLabel(QStringLiteral("Prodotto "), m_pctChkProd);
    etichetta->setObjectName(QStringLiteral("Label1"));
    r->addWidget(etichetta);
    auto* t = new QLineEdit(m_pctChkProd);
    t->setObjectName(QStringLiteral("Txt(7)"));
    t->setMaxLength(2);
    t->installEventFilter(this);
    connect(t, &QLineEdit::textChanged, this, [this] { campoCambiato(7); });
    // Slot 7 follows the six date boxes in the same array, so the event filter and the field
    // methods serve this box too, with a branch for 7 where it differs.
    m_txt[7] = t;
    r->addWidget(t);
    m_pctChkProd->adjustSize();
    m_pctChkProd->hide();

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("Mp_popup"));
    m_popup->setTitle(QStringLiteral("BASE"));
    // mostraPopup rewrites the captions of the first two entries by position, so these two must
    // stay first and in this order.
    QAction* perProd = m_popup->addAction(QStringLiteral("&Per Prodotto"));
    perProd->setObjectName(QStringLiteral("Mu_PerProd"));
    QAction* stat = m_popup->addAction(QStringLiteral("&Statistiche"));
    stat->setObjectName(QStringLiteral("Mu_StatProd"));
    m_popup->addSeparator();
    QAction* chiudi = m_popup->addAction(QStringLiteral("&Chiudi il menu"));
    chiudi->setObjectName(QStringLiteral("Mu_Chiudi"));
    connect(perProd, &QAction::triggered, this, [this] { VisualizzaStoricoProdotto(); });
    connect(stat, &QAction::triggered, this, [this] { AvviaStatisticheProdotto(); });
}

// ---- The list --------------------------------------------------------------

void VarIndici::nascondiPannelli()
{
    m_picture2->hide();
    m_pctChkProd->hide();
}

// Records the cell of each release for doppioClick, which arrives without coordinates. A row of 0
// or more picks the product that the pop-up, the history and the statistics work on; row -1 with a
// real column is a heading and sorts.
void VarIndici::rilascioCella(int riga, int colonna, Qt::MouseButton pulsante)
{
    m_campoAttivo = 0;
    nascondiPannelli();
    m_colonnaCliccata = colonna;
    m_rigaCliccata = riga;
    // eventFilter sends -1 for both when the release is below the last row. Without this test that
    // release would pass for a click on a heading, which also has row -1.
    if (colonna < 0)
        return;
    if (riga >= 0) {
        if (riga < m_modello->rowCount()) {
            m_griglia->setCurrentIndex(m_modello->index(riga, colonna));
            m_prodottoCliccato = m_modello->righe().at(riga).codice;
            m_descrizioneCliccata = m_modello->righe().at(riga).descrizione;
        }
        if (pulsante == Qt::RightButton)
            mostraPopup(riga);
        return;
    }
    // The heading: its field, the button the direction; a query only when
    // either changed.
    if (colonna < CampiVariazioni().size())
        m_campoOrdine = CampiVariazioni().at(colonna);
    m_pulsanteOrdine = pulsante == Qt::LeftButton ? 1 : 2;
    // With a field applied in direction 1, another left click on its heading gives 1 again and
    // nothing runs; a right click gives 2 and the list is sorted again.
    if (m_campoOrdine != m_campoOrdineApplicato || m_pulsanteOrdine != m_pulsanteOrdineApplicato)
        OrdinaVariazioni();
}

// popup() returns at once, so a chosen entry acts later, on m_prodottoCliccato. The menu opens
// under the first cell of the row, not at the pointer.
void VarIndici::mostraPopup(int riga)
{
    const QList<QAction*> voci = m_popup->actions();
    const QString codice = QStringLiteral("  '") + m_prodottoCliccato + QLatin1Char('\'');
    voci[0]->setText(QStringLiteral("&Indici del prodotto") + codice);
    voci[1]->setText(QStringLiteral("&Statistiche del prodotto") + codice);
    const QRect cella = m_griglia->visualRect(m_modello->index(riga, 0));
    m_popup->popup(m_griglia->viewport()->mapToGlobal(QPoint(0, cella.bottom() + twipsToPx(30))));
}

void VarIndici::doppioClick()
{
    const int riga = m_rigaCliccata;
    if (m_colonnaCliccata < 0 || riga < 0 || riga >= m_modello->rowCount())
        return;
    const RigaVariazione r = m_modello->righe().at(riga);
    switch (m_colonnaCliccata) {
    case ModelloVariazioni::ColCodice:
    case ModelloVariazioni::ColDescrizione:
        // A result of 0 sets the flag and any other clears it, which must be settled before
        // Form_Activate runs. The category branch looks at no result and clears it.
        m_saltaAggiornamento = ApriGestioneProdotti(this, r.codice) == 0;
        Form_Activate();
        break;
    case ModelloVariazioni::ColCategoria:
        statoCore().gsCodiceScelto = r.categoria;
        statoCore().gsDescrizioneScelta.clear();
        if (menuHooks().apriGesCategorie)
            menuHooks().apriGesCategorie(this);
        m_saltaAggiornamento = false;
        Form_Activate();
        break;
    case ModelloVariazioni::ColDataVecchio:
    case ModelloVariazioni::ColDataNuovo: {
        const int giorno = m_colonnaCliccata == ModelloVariazioni::ColDataVecchio ? r.dataVecchio : r.dataNuovo;
        if (giorno <= 0)
            return;
        // The boxes are filled by code, and the flag keeps campoCambiato from moving the focus on.
        // One date starts at box 1 and the other at box 4, so the day the value came from replaces
        // just the date of its own column.
        m_inRiempimento = true;
        scriviData(m_colonnaCliccata == ModelloVariazioni::ColDataVecchio ? 1 : 4, dateFromDayNumber(giorno));
        CalcolaVariazioni();
        m_inRiempimento = false;
        break;
    }
    default:
        break;
    }
}

// ---- Product panels --------------------------------------------------------

void VarIndici::VisualizzaStoricoProdotto()
{
    // The history keeps its own copy of the code. It must be set before ordinaStorico, which reads
    // it here and at each later heading click.
    m_queryStorico = m_prodottoCliccato;
    m_lbProdDes->setText(QStringLiteral(" ") + m_prodottoCliccato + QStringLiteral(" - ") + m_descrizioneCliccata);
    ordinaStorico(1, Qt::RightButton);
    m_picture2->move(std::max(0, (width() - m_picture2->width()) / 2), m_griglia->y() + twipsToPx(600));
    m_picture2->show();
    m_picture2->raise();
}

void VarIndici::ordinaStorico(int colonna, Qt::MouseButton pulsante)
{
    // Outside the four sortable columns the history stays as it is.
    if (colonna < 1 || colonna > 4)
        return;
    try {
        // The rows are gathered in full before the model takes them, so a read that throws leaves
        // the model with the rows it had and shows the message.
        QVector<QVariantList> righe;
        for (const RigaStoricoIndice& r :
             StoricoIndici(m_queryStorico, oggiGiorno(), colonna, pulsante == Qt::LeftButton))
            righe.append({r.prodotto, r.data, r.valore, r.moneta, r.valoreMon});
        m_modelloStorico->imposta(std::move(righe));
    } catch (const ErroreDati& e) {
        mostraErroreDati(e.testo());
    }
}

void VarIndici::AvviaStatisticheProdotto()
{
    if (m_prodottoCliccato.trimmed().isEmpty())
        return;
    const QPoint posizione = pos();
    if (!AvviaStatistiche(CartellaStatistiche(), percorsi().gsOperatore, pxToTwips(posizione.x()), pxToTwips(posizione.y()),
                          m_prodottoCliccato))
        MsgBox(QStringLiteral("Il programma delle STATISTICHE non esiste"), vbOKOnly);
}

// Moves to the first row, in the order shown, whose code starts with the text of box 7. With rows
// AB, AC and BA, "A" finds AB, "AC" the second row and "C" none; an empty text is a prefix of
// every code and finds the first row.
void VarIndici::CercaProdottoInElenco()
{
    const QString t = m_txt[7]->text();
    const auto& righe = m_modello->righe();
    for (int i = 0; i < righe.size(); ++i) {
        if (righe[i].codice.startsWith(t, Qt::CaseSensitive)) {
            m_griglia->setCurrentIndex(m_modello->index(i, 0));
            m_griglia->scrollTo(m_modello->index(i, 0));
            return;
        }
    }
    // No such code: no current row.
    m_griglia->setCurrentIndex(QModelIndex());
    m_griglia->clearSelection();
}

// Chooses by the active box: from a date box it opens the search panel, from box 7 the product
// search window, and with 0, as after a click in the list, it does nothing.
void VarIndici::RicercaCampoVariazione()
{
    if (m_campoAttivo >= 1 && m_campoAttivo <= 6) {
        m_pctChkProd->move(m_griglia->x() + twipsToPx(20), m_griglia->y());
        m_pctChkProd->show();
        m_pctChkProd->raise();
        vaiCampo(7);
        return;
    }
    if (m_campoAttivo != 7)
        return;
    // The search window takes the focus from box 7. If that reached campoUscito unsuspended, the
    // panel would close and the focus would go to the list.
    m_sospeso = true;
    RicercaProdotto(this, m_txt[7]->text(), 0, 0);
    m_sospeso = false;
    m_saltaAggiornamento = true;
    Form_Activate();
    const QString scelto = statoCore().gsCodiceScelto.trimmed();
    if (!scelto.isEmpty())
        m_txt[7]->setText(scelto);
    vaiCampo(7);
}

// ---- Fields and keys -------------------------------------------------------

int VarIndici::indiceCampo(QObject* o) const
{
    for (int i = 1; i <= 7; ++i)
        if (m_txt[size_t(i)] == o)
            return i;
    return 0;
}

// Does nothing for a box that is hidden or disabled, so the search panel must be shown before
// vaiCampo(7) is called.
void VarIndici::vaiCampo(int i)
{
    QLineEdit* t = m_txt[size_t(i)];
    if (t && t->isVisible() && t->isEnabled())
        t->setFocus(Qt::OtherFocusReason);
}

// Goes round the six date boxes past disabled ones: up from 1 gives 0, which becomes 6, and if 6
// is disabled the next turn tries 5. Six turns lead back to the start, so the loop ends even with
// every box disabled.
void VarIndici::campoVicino(int i, int verso)
{
    int c = i;
    for (int giri = 0; giri < 6; ++giri) {
        c += verso;
        if (c < 1)
            c = 6;
        if (c > 6)
            c = 1;
        if (m_txt[size_t(c)]->isEnabled())
            break;
    }
    vaiCampo(c);
}

void VarIndici::campoEntrato(int i)
{
    if (m_sospeso)
        return;
    m_erroreCampo = 0;
    m_campoAttivo = i;
    m_testoAttivo = SelezionaTesto(m_txt[size_t(i)]);
}

void VarIndici::campoUscito(int i)
{
    // The suspension covers a single leaving and is used up here, so the next one is checked
    // again.
    if (m_sospeso) {
        m_sospeso = false;
        return;
    }
    if (m_erroreCampo > 0 || m_ritornoInCorso)
        return;
    if (i == 7) {
        m_pctChkProd->hide();
        CercaProdottoInElenco();
        m_griglia->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ControllaCampoVariazione(i) == 0)
        return;
    m_sospeso = true;
    ErroreVariazione();
    m_sospeso = false;
    // Kept in a local because campoEntrato, run for the box the focus goes on to, clears
    // m_erroreCampo before the timer fires. m_testoAttivo is captured below for the same reason.
    const int campo = m_erroreCampo;
    SelezionaTesto(m_txt[size_t(i)]);
    m_ritornoInCorso = true;
    // The focus is still on its way to the next widget during this event, so the return waits
    // until control is back in the event loop.
    QTimer::singleShot(0, this, [this, campo, i, entrata = m_testoAttivo] {
        m_erroreCampo = 0;
        // This takes the focus out of the other box and so runs campoUscito for it;
        // m_ritornoInCorso must still be set then, and is cleared only afterwards.
        vaiCampo(campo);
        m_ritornoInCorso = false;
        // Back in the box whose leaving was refused: no new entry. Ctrl+R
        // gives back what it held when the user came into it.
        if (campo == i && m_txt[size_t(i)]->hasFocus())
            m_testoAttivo = entrata;
    });
}

void VarIndici::campoCambiato(int i)
{
    if (i == 7)
        CercaProdottoInElenco();
    // Only a change in the box that has the focus may move on to the next; text written by
    // doppioClick under m_inRiempimento must not.
    if (!m_inRiempimento && m_txt[size_t(i)]->hasFocus())
        AvanzaCampoPieno(m_txt[size_t(i)]);
}

bool VarIndici::tastoFinestra(QKeyEvent* k)
{
    if (k->key() == Qt::Key_F2 && m_pctChkProd->isVisible()) {
        m_pctChkProd->hide();
        return true;
    }
    // A shared key may open another window; the focus lost to it must not set off the check of a
    // half-typed date.
    m_sospeso = true;
    const bool fatto = GestioneTastiFunzione(k, this);
    m_sospeso = false;
    if (fatto)
        return true;
    if (k->key() == Qt::Key_F4) {
        // The first F4 opens the search, also from the list, where m_campoAttivo is 0 and
        // RicercaCampoVariazione would do nothing; a second F4 goes on from there.
        if (m_pctChkProd->isVisible()) {
            RicercaCampoVariazione();
        } else {
            m_pctChkProd->move(m_griglia->x() + twipsToPx(20), m_griglia->y());
            m_pctChkProd->show();
            m_pctChkProd->raise();
            vaiCampo(7);
        }
        return true;
    }
    return false;
}

bool VarIndici::tastoCampo(int i, QKeyEvent* k)
{
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (i <= 6 && ctrl && k->key() == Qt::Key_R) {
        m_txt[size_t(i)]->setText(m_testoAttivo);
        m_testoAttivo = SelezionaTesto(m_txt[size_t(i)]);
        return true;
    }
    int tasto = k->key();
    if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter)
        tasto = Qt::Key_Down;
    if (i == 7) {
        // The Tab makes the box lose the focus, and campoUscito does the rest: it closes the panel
        // and enters the list.
        if (tasto == Qt::Key_Down) {
            InviaTab(m_txt[7]);
            return true;
        }
        if (tasto == Qt::Key_Up)
            return true;
    } else {
        // Down in the last date box leaves the dates by Tab, where campoVicino would go back to
        // box 1.
        if (tasto == Qt::Key_Down && i == 6) {
            InviaTab(m_txt[6]);
            return true;
        }
        if (tasto == Qt::Key_Down || tasto == Qt::Key_Up) {
            campoVicino(i, tasto == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    if (m_sospeso || ctrl)
        return false;
    int codice = CodiceCarattere(k);
    if (codice <= 0)
        return false;
    const int prima = codice;
    // The filters change the code in place: 0 refuses the key, another value replaces it. In box 7
    // an "a" (97) becomes "A" (65), so "A" is inserted here and the original key is swallowed; an
    // "A" typed as such comes out equal and is left to the box.
    if (i <= 6)
        SoloCifre(codice);
    else
        ConvertiMaiuscolo(codice);
    if (codice == 0)
        return true;
    if (codice != prima) {
        m_txt[size_t(i)]->insert(QString(QChar(codice)));
        return true;
    }
    return false;
}

bool VarIndici::eventFilter(QObject* o, QEvent* e)
{
    const int i = indiceCampo(o);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (i == 0 && o != m_griglia)
            break;
        if (tastoFinestra(k))
            return true;
        if (i > 0)
            return tastoCampo(i, k);
        // The list takes only what a decimal number may hold.
        int codice = CodiceCarattere(k);
        if (codice > 0 && !(k->modifiers() & Qt::ControlModifier)) {
            SoloNumeroDecimale(codice);
            if (codice == 0)
                return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (i > 0) {
            if (CambioFuocoVero(o, e))
                campoEntrato(i);
        } else if (o == m_griglia)
            m_campoAttivo = 0;
        break;
    case QEvent::FocusOut:
        if (i > 0 && CambioFuocoVero(o, e))
            campoUscito(i);
        break;
    case QEvent::MouseButtonDblClick:
        if (i > 0) {
            m_campoAttivo = i;
            RicercaCampoVariazione();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (o == m_cmdExp || o == m_cmdc) {
            // The press comes before the focus leaves the box, so these two buttons can be used
            // without the check of the date being typed. With no box in focus the flag is cleared,
            // or it would swallow a later check.
            m_sospeso = qobject_cast<QLineEdit*>(focusWidget()) != nullptr;
        } else if (o == m_lbProdDes) {
            m_trascinaDa = static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - m_picture2->pos();
        }
        break;
    case QEvent::MouseMove:
        if (o == m_lbProdDes && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton)) {
            // The offset taken at the press keeps the grabbed point under the pointer: pressed at
            // 500 with the panel at 200 gives 300, and a pointer at 520 puts the panel at 220.
            m_picture2->move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - m_trascinaDa);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (o == m_griglia->viewport()) {
            // Below the last row no cell lies under the pointer.
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            const int riga = m_griglia->rowAt(p.y());
            rilascioCella(riga, riga < 0 ? -1 : m_griglia->columnAt(p.x()), static_cast<QMouseEvent*>(e)->button());
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
