/*
 * Runs a modal town search in which typed text fills a grid and the chosen row travels back
 * through the shared StatoClienti record. The hook set by registraGesLocalita stores the caller's
 * values there and calls Scegli, which runs Carica before exec. From then on eventFilter and
 * keyPressEvent drive the dialog: focus entering or text changing in the field searches, while
 * leaving the field or confirming goes through LeggiRigaScelta and RestituisciLocalita.
 * m_listaAttiva and m_chiusura tell those handlers whether the list is in use and whether the user
 * is leaving; m_presa carries the outcome.
 */
#include "clients/ui/GesLocalita.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "clients/Localita.h"
#include "clients/StatoClienti.h"
#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

namespace vestra {

namespace {

struct Colonna {
    const char* titolo;
    int larghezza;   // twips
    int caratteri;
};
// The order must match the valori array in CercaLocalita, which is indexed by the same column
// number.
const Colonna kColonne[5] = {
    {"Localita'", 6000, 50}, {" CAP ", 680, 5}, {"REG", 500, 3}, {"PRV", 400, 2}, {"PREF", 580, 5},
};

// The town name passes through whole because LeggiRigaScelta uses the cell text as a search key.
// Other values are cut or padded to their width: with 5 characters "123" becomes "123" plus two
// blanks, and an empty value becomes a single blank.
QString cella(const QString& valore, int caratteri, bool localita)
{
    if (localita)
        return valore;
    if (valore.trimmed().isEmpty())
        return QStringLiteral(" ");
    return valore.left(caratteri).leftJustified(caratteri, QLatin1Char(' '));
}

} // namespace

GesLocalita::GesLocalita(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GesLocalita"));
    setWindowTitle(QStringLiteral("Ricerca Localita'"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* alto = new QFrame(this);
    alto->setFrameShape(QFrame::StyledPanel);
    auto* va = new QVBoxLayout(alto);
    auto* r = new QHBoxLayout;
    va->addLayout(r);
    r->addWidget(new QLabel(QStringLiteral("Località"), alto));
    m_codTab = new QLineEdit(alto);
    m_codTab->setObjectName(QStringLiteral("CodTab"));
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(9.75);
    m_codTab->setFont(fisso);
    r->addWidget(m_codTab);
    r->addStretch(1);
    auto* b = new QHBoxLayout;
    va->addLayout(b);
    b->addStretch(1);
    // The position here is the button's number everywhere else: cmdRt_Click, the tab order and
    // eventFilter all rely on 0 confirming, 1 switching between field and list, and 2 leaving.
    static const char* const testi[3] = {"&CONFERMA", "&X SELEZIONA", "&USCITA"};
    for (int i = 0; i < 3; ++i) {
        auto* p = new QPushButton(QString::fromLatin1(testi[i]), alto);
        p->setObjectName(QStringLiteral("cmdRt(%1)").arg(i));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // one instead of reaching keyPressEvent.
        p->setAutoDefault(false);
        // Button 1 changes its caption at run time, so the minimum leaves room for the other text
        // too.
        p->setMinimumWidth(std::max(twipsToPx(1275), p->fontMetrics().horizontalAdvance(QStringLiteral("X RICERCA")) + 24));
        p->installEventFilter(this);
        // A click leaves the focus where it is: the search field is left only
        // by the keyboard.
        p->setFocusPolicy(Qt::TabFocus);
        m_cmdRt[size_t(i)] = p;
        connect(p, &QPushButton::clicked, this, [this, i] { cmdRt_Click(i); });
    }
    // On screen the order is 1, 0, 2, and the tab order below follows it; the numbers themselves
    // do not change.
    for (int i : {1, 0, 2})
        b->addWidget(m_cmdRt[size_t(i)]);
    b->addStretch(1);
    v->addWidget(alto);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    QFont lista(QStringLiteral("Courier New"));
    lista.setStyleHint(QFont::Monospace);
    lista.setPointSizeF(8.25);
    m_grid->setFont(lista);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->setColumnCount(5);
    m_grid->setRowCount(1);
    m_grid->installEventFilter(this);
    // Mouse presses on a table arrive at its viewport, focus events at the table itself, so both
    // are watched.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { cmdRt_Click(0); });
    v->addWidget(m_grid, 1);

    setTabOrder(m_codTab, m_cmdRt[1]);
    setTabOrder(m_cmdRt[1], m_cmdRt[0]);
    setTabOrder(m_cmdRt[0], m_cmdRt[2]);
    setTabOrder(m_cmdRt[2], m_grid);

    CampoEdit::Opzioni o;
    o.invioAvanza = false;
    o.evidenza = QColor();
    CampoEdit::installa(m_codTab, TipoCampo::Maiuscolo, o);
    m_codTab->installEventFilter(this);
    // While Carica fills the field, m_caricamento keeps this from searching. Afterwards each edit
    // searches again, and button 1 shows only when there is a list to go to.
    connect(m_codTab, &QLineEdit::textChanged, this, [this] {
        if (m_caricamento)
            return;
        CercaLocalita();
        m_cmdRt[1]->setVisible(numeroLocalita() > 0);
    });
}

// The base class deletes the child widgets after this body has run, and they can still receive
// events then. Taking the filter off first keeps those events away from a dialog already partly
// destroyed.
GesLocalita::~GesLocalita()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
}

int GesLocalita::numeroLocalita() const
{
    return std::max(0, m_grid->rowCount() - 1);
}

// Prepares the dialog before exec. If the table cannot be opened, it sets gyTabellaAperta to 99
// and returns before any field is filled, which Scegli then checks.
void GesLocalita::Carica()
{
    ImpostaDimensioniProgetto(this, 8460, 6120);
    RipristinaFinestra(this, true);
    m_caricamento = true;
    m_chiusura = false;
    m_listaAttiva = false;
    m_presa = false;
    m_cmdRt[1]->setText(QStringLiteral("&X SELEZIONA"));
    PopolaLocalita();
    if (!m_aperta) {
        statoCore().gyTabellaAperta = 99;
        return;
    }
    const int larghezza = LarghezzaCampoLocalita();
    m_codTab->setMaxLength(larghezza);
    // The wider of two measures wins, so that the full length fits whatever the font: a length of
    // 50 asks for 51 * 120 = 6120 twips, or the width of 50 letters N plus 10 pixels.
    m_codTab->setFixedWidth(std::max(twipsToPx((larghezza + 1) * 120),
                                     m_codTab->fontMetrics().horizontalAdvance(QString(larghezza, QLatin1Char('N'))) + 10));
    m_codTab->setText(statoClienti().gsLocalita);
    QStringList titoli;
    for (int c = 0; c < 5; ++c) {
        titoli << QString::fromLatin1(kColonne[c].titolo);
        m_grid->setColumnWidth(c, c == 0 ? twipsToPx(kColonne[c].larghezza)
                                         : std::max(twipsToPx(kColonne[c].larghezza),
                                                    m_grid->fontMetrics().horizontalAdvance(
                                                        QString(kColonne[c].caratteri + 1, QLatin1Char('N')))
                                                        + 10));
    }
    m_grid->setHorizontalHeaderLabels(titoli);
    // No row is current at the start, so confirming does nothing until a town row is picked.
    m_grid->setCurrentCell(-1, -1);
    m_caricamento = false;
}

// Loads no rows: it only tests that the table can be read, asking again for as long as the user
// answers Retry. The result is left in m_aperta.
void GesLocalita::PopolaLocalita()
{
    for (;;) {
        QString errore;
        m_aperta = LocalitaLeggibile(&errore);
        if (m_aperta)
            return;
        if (MsgBox(errore, vbRetryCancel + vbCritical, QStringLiteral("ERRORE IN APERTURA TABELLA LOCALITA'")) != vbRetry)
            return;
    }
}

// Needs two characters besides outer blanks; shorter text returns early and leaves the rows
// already listed as they are.
void GesLocalita::CercaLocalita()
{
    const QString testo = m_codTab->text();
    if (testo.trimmed().size() < 2)
        return;
    BusyCursor attesa;
    // The qualification is needed: inside the class the plain name means this method, not the free
    // function that queries the table.
    const QVector<RigaLocalita> righe = vestra::CercaLocalita(testo, 99);
    // Row 0 stays blank, so three towns give four rows, with the towns in 1 to 3. Shrinking the
    // count also drops the rows left by a longer earlier result.
    m_grid->setRowCount(1 + int(righe.size()));
    for (int r = 0; r < righe.size(); ++r) {
        const RigaLocalita& l = righe.at(r);
        const QString valori[5] = {l.localita, l.cap, l.regione, l.provincia, l.prefisso};
        for (int c = 0; c < 5; ++c) {
            auto* it = new QTableWidgetItem(cella(valori[c], kColonne[c].caratteri, c == 0));
            if (c == 4)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r + 1, c, it);
        }
    }
}

// Each early return leaves the shared values and m_presa untouched. Otherwise the cell texts go
// into gsLocalita and gsCap first, because RestituisciLocalita takes its key from there.
void GesLocalita::LeggiRigaScelta()
{
    if (numeroLocalita() < 1)
        return;
    const int r = m_grid->currentRow();
    if (r < 1)
        return;
    const QTableWidgetItem* localita = m_grid->item(r, 0);
    const QTableWidgetItem* cap = m_grid->item(r, 1);
    if (!localita || localita->text().trimmed().isEmpty())
        return;
    statoClienti().gsLocalita = localita->text();
    statoClienti().gsCap = cap ? cap->text() : QString();
    RestituisciLocalita();
}

// Replaces the key with the values of the record found, so the padding added for the grid does not
// stay in the result. This is where m_presa becomes true.
void GesLocalita::RestituisciLocalita()
{
    StatoClienti& s = statoClienti();
    const std::optional<RigaLocalita> r = LeggiLocalita(s.gsLocalita, s.gsCap);
    if (!r) {
        // Not found again: the caller's values come back.
        return;
    }
    s.gsLocalita = r->localita;
    s.gsCap = r->cap;
    s.gsProvincia = r->provincia;
    m_presa = true;
}

void GesLocalita::cmdRt_Click(int i)
{
    m_chiusura = false;
    switch (i) {
    case 1:
        // The caption is the state of this button: it is compared here and rewritten in
        // eventFilter, so a change of wording must be made in all those places. Moving to the grid
        // changes the caption through its focus-in event.
        if (m_cmdRt[1]->text() == QLatin1String("&X SELEZIONA")) {
            m_grid->setFocus(Qt::OtherFocusReason);
        } else {
            m_cmdRt[1]->setText(QStringLiteral("&X SELEZIONA"));
            m_codTab->setFocus(Qt::OtherFocusReason);
        }
        break;
    case 0:
        // Row 0 is the blank one and -1 means no current row; in both cases the dialog stays open.
        if (m_grid->currentRow() < 1)
            return;
        LeggiRigaScelta();
        accept();
        break;
    default:
        // Set before reject, since closing can take the focus from the search field, and its
        // focus-out would otherwise take the first town.
        m_chiusura = true;
        reject();
        break;
    }
}

void GesLocalita::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_primaAttivazione)
        return;
    m_primaAttivazione = false;
    // The zero timer lets the show finish before the focus is placed. A caller's text sends the
    // focus to the list, no text to the search field.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        if (!statoClienti().gsLocalita.trimmed().isEmpty())
            m_grid->setFocus(Qt::OtherFocusReason);
        else
            m_codTab->setFocus(Qt::OtherFocusReason);
    });
}

bool GesLocalita::eventFilter(QObject* obj, QEvent* ev)
{
    const bool lista = obj == m_grid || obj == m_grid->viewport();
    switch (ev->type()) {
    case QEvent::FocusIn:
        if (!CambioFuocoVero(obj, ev))
            break;
        if (obj == m_codTab) {
            m_listaAttiva = false;
            SelezionaTestoCampo(m_codTab);
            if (!m_caricamento) {
                CercaLocalita();
                m_cmdRt[1]->setVisible(numeroLocalita() > 0);
            }
        } else if (obj == m_grid) {
            // An empty list cannot hold the focus; it goes back to the field, whose own focus-in
            // searches with the text already there.
            if (numeroLocalita() < 1) {
                m_codTab->setFocus(Qt::OtherFocusReason);
            } else {
                m_listaAttiva = true;
                m_cmdRt[1]->setText(QStringLiteral("&X RICERCA"));
                if (m_grid->currentRow() < 1)
                    m_grid->setCurrentCell(1, 0);
            }
        }
        break;
    case QEvent::FocusOut: {
        if (!CambioFuocoVero(obj, ev))
            break;
        if (obj == m_codTab) {
            // Leaving the field with towns listed takes the first one.
            if (!m_chiusura && !m_listaAttiva && numeroLocalita() > 0) {
                // LeggiRigaScelta works on the current row, so the first town, row 1, has to be
                // made current beforehand.
                m_grid->setCurrentCell(1, 0);
                LeggiRigaScelta();
            }
        } else if (obj == m_grid) {
            m_cmdRt[1]->setText(QStringLiteral("&X SELEZIONA"));
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (lista)
            m_listaAttiva = true;
        // The last button pressed decides the flag: a press on the exit sets it, on either of the
        // others clears it, and a press elsewhere leaves it alone.
        for (int i = 0; i < 3; ++i)
            if (obj == m_cmdRt[size_t(i)])
                m_chiusura = i == 2;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

// Enter has two meanings: with the list active it confirms the current row, otherwise it moves on
// like Tab.
void GesLocalita::keyPressEvent(QKeyEvent* e)
{
    const bool invio = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (m_listaAttiva && invio) {
        cmdRt_Click(0);
        return;
    }
    if (!m_listaAttiva) {
        if (e->key() == Qt::Key_F2) {
            // The exit button's access key: the field is left first.
            m_cmdRt[2]->setFocus(Qt::ShortcutFocusReason);
            // The focus-out of the field has run by now, before this call sets m_chiusura. It can
            // therefore have taken the first listed town, and Scegli then returns true although
            // the dialog is rejected.
            cmdRt_Click(2);
            return;
        }
        if (invio) {
            InviaTab(QApplication::focusWidget() ? QApplication::focusWidget() : m_codTab);
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

bool GesLocalita::Scegli(QWidget* opener)
{
    GesLocalita w(opener ? opener->window() : nullptr);
    w.Carica();
    // gyTabellaAperta is shared and Carica does not reset it on success, so a 99 may be left from
    // before; m_aperta tells whether this run failed.
    if (statoCore().gyTabellaAperta >= 99 && !w.m_aperta)
        return false;
    w.exec();
    // The exec result is not used: a town can be taken without accept, simply by leaving the
    // field.
    return w.presa();
}

void registraGesLocalita()
{
    // The three values are copied back whether or not a town was taken, so the return value is
    // what tells the caller.
    menuHooks().apriGesLocalita = [](QWidget* opener, QString& localita, QString& cap, QString& provincia) {
        StatoClienti& s = statoClienti();
        s.gsLocalita = localita;
        s.gsCap = cap;
        s.gsProvincia = provincia;
        const bool presa = GesLocalita::Scegli(opener);
        localita = s.gsLocalita;
        cap = s.gsCap;
        provincia = s.gsProvincia;
        return presa;
    };
}

} // namespace vestra
