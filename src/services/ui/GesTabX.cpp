/*
 * Runs a modal search in a code table, by code or by description, with one of the two fields shown
 * at a time. Preparation takes the request from the shared state and clears it there. Entering a
 * field or changing its text refills the list and then sets the buttons, which depend on the
 * number of rows found. A picked row or a pressed button writes the answer back to that same
 * shared state.
 */
#include "services/ui/GesTabX.h"
#include "services/ui/CampiRicerca.h"

#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pulsanti.h"
#include "platform/ui/Twips.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <algorithm>

namespace vestra {

namespace {
constexpr int kLimiteLista = 300;

// Cuts blanks at the end only, so leading ones stay part of the typed text: " A1  " gives " A1".
QString senzaBlankFinali(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}
} // namespace

GesTabX::GesTabX(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GesTabX"));
    const QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    auto* griglia = new QGridLayout(this);
    m_lcod = new QLabel(QStringLiteral("Codice"), this);
    m_lcod->setObjectName(QStringLiteral("Lcod"));
    m_codTab = new QLineEdit(this);
    m_codTab->setObjectName(QStringLiteral("CodTab"));
    m_ldesc = new QLabel(QStringLiteral("Descrizione"), this);
    m_ldesc->setObjectName(QStringLiteral("Ldesc"));
    m_descTab = new QLineEdit(this);
    m_descTab->setObjectName(QStringLiteral("DescTab"));
    for (QLineEdit* e : {m_codTab, m_descTab}) {
        e->setFont(fisso);
        CampoEdit::Opzioni o;
        o.avanzaPieno = false;
        CampoEdit::installa(e, TipoCampo::Maiuscolo, o);
        e->installEventFilter(this);
    }
    griglia->addWidget(m_lcod, 0, 0);
    griglia->addWidget(m_codTab, 0, 1);
    griglia->addWidget(m_ldesc, 1, 0);
    griglia->addWidget(m_descTab, 1, 1);

    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setFont(fisso);
    // Focus and key events reach the list itself, mouse presses reach its viewport, so both are
    // filtered.
    m_lista->installEventFilter(this);
    m_lista->viewport()->installEventFilter(this);
    griglia->addWidget(m_lista, 2, 0, 1, 2);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { scegliRiga(); });

    auto* riga = new QHBoxLayout;
    m_cmdRt = rigaPulsanti<3>(this, riga, QStringLiteral("cmdRt"), {"&CONFERMA", "&X SELEZIONA", "&USCITA"}, 2);
    for (int i = 0; i < 3; ++i) {
        m_cmdRt[i]->installEventFilter(this);
        connect(m_cmdRt[i], &QPushButton::clicked, this, [this, i] { pulsante(i); });
    }
    griglia->addLayout(riga, 3, 0, 1, 2);
    // Tab order: code, the buttons, the list, the description.
    setTabOrder(m_codTab, m_cmdRt[0]);
    setTabOrder(m_cmdRt[0], m_cmdRt[1]);
    setTabOrder(m_cmdRt[1], m_lista);
    setTabOrder(m_lista, m_descTab);
}

// Loads once per window, so calling this before exec() is harmless. A second load would find the
// request already cleared and would connect the text signals twice.
bool GesTabX::prepara()
{
    if (!m_caricato)
        carica();
    return true;
}

int GesTabX::exec()
{
    prepara();
    return QDialog::exec();
}

bool GesTabX::codiceMostrato() const
{
    // isHidden() reads the field's own flag, so the answer also holds before the window is on
    // screen, when isVisible() would still be false.
    return !m_codTab->isHidden();
}

void GesTabX::carica()
{
    m_caricato = true;
    RipristinaFinestra(this);
    setWindowTitle(DidascaliaTabellaX(m_tipo, m_qualeGruppo));
    m_nomeTabella = statoCore().gsNomeTabella;
    m_tabella = DefinizioneTabellaX(m_tipo);
    LeggiLunghezzeCampi(m_tabella, m_nomeTabella);
    m_caricamento = true;
    m_listaConFuoco = false;
    m_pulsantePremuto = false;
    m_rispostaOltre300 = 0;
    m_cmdRt[0]->hide();
    m_cmdRt[1]->hide();
    m_cmdRt[2]->show();

    const int car = QFontMetrics(m_codTab->font()).horizontalAdvance(QLatin1Char('W'));
    // At least 1, because a maximum length of 0 would let nothing be typed.
    m_codTab->setMaxLength(std::max(1, m_tabella.lungCodice));
    // Takes the wider of two measures: for a length of 4, 540 twips against four W widths plus 12
    // pixels, which makes 52 pixels with a W of 10.
    m_codTab->setFixedWidth(std::max(twipsToPx(m_tabella.lungCodice * 120 + 60), car * m_tabella.lungCodice + 12));
    m_descTab->setMaxLength(std::max(1, m_tabella.lungDescrizione));
    m_descTab->setFixedWidth(
        std::max(twipsToPx(m_tabella.lungDescrizione * 120 + 120), car * m_tabella.lungDescrizione + 12));

    m_codTab->hide();
    m_lcod->hide();
    m_descTab->hide();
    m_ldesc->hide();
    // A preset description wins over a preset code; with both empty the code field is shown.
    if (statoCore().gsDescrizioneScelta.isEmpty()) {
        m_codTab->setText(statoCore().gsCodiceScelto);
        m_codTab->show();
        m_lcod->show();
        m_codTab->setFocus();
    } else {
        m_descTab->setText(statoCore().gsDescrizioneScelta);
        m_descTab->show();
        m_ldesc->show();
        m_descTab->setFocus();
    }
    // The fields now hold the request. Clearing it here is what lets a window closed without a
    // choice return two empty strings.
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    m_caricamento = false;

    // Connected after the fields are filled, so the preset text starts no search; the first one is
    // left to entrato().
    connect(m_codTab, &QLineEdit::textChanged, this, [this] {
        if (!m_caricamento) {
            cercaElementi(0);
            aggiornaPulsanti();
        }
    });
    connect(m_descTab, &QLineEdit::textChanged, this, [this] {
        if (!m_caricamento) {
            cercaElementi(1);
            aggiornaPulsanti();
        }
    });
}

void GesTabX::cercaElementi(int modo)
{
    m_chiave = (modo == 1 ? m_descTab : m_codTab)->text().trimmed();
    // Past 300 rows the question is asked once per window; its answer holds
    // for every later search.
    const int limite = m_rispostaOltre300 == vbYes ? 0 : kLimiteLista;
    EsitoTabellaX e = CercaElementiTabellaX(m_tabella, m_nomeTabella, m_chiave, modo, limite);
    // While the answer is still 0, a list that was cut short asks the question, and a yes repeats
    // the search without a limit. After a no the rows already fetched stay, and later searches
    // keep the limit without asking again.
    if (e.ok && e.altre && m_rispostaOltre300 == 0 && ElencoLungoContinua(kLimiteLista + 1, m_rispostaOltre300))
        e = CercaElementiTabellaX(m_tabella, m_nomeTabella, m_chiave, modo, 0);
    // The stable sort keeps rows whose texts differ only in case in the order they were fetched.
    std::stable_sort(e.righe.begin(), e.righe.end(), [](const RigaTabellaX& a, const RigaTabellaX& b) {
        return a.testo.compare(b.testo, Qt::CaseInsensitive) < 0;
    });
    m_lista->clear();
    for (const RigaTabellaX& r : e.righe) {
        // Passing the list as parent appends the item and gives the list ownership, so clear()
        // above frees the old ones.
        auto* item = new QListWidgetItem(r.testo, m_lista);
        item->setData(Qt::UserRole, r.chiave);
    }
}

// Needs the list already refilled. With "AB" typed as a code, no rows show button 1 alone, one row
// shows buttons 0 and 1, and several rows show button 1 alone. In a description search without
// rows both are hidden. Button 2 is left as it is.
void GesTabX::aggiornaPulsanti()
{
    const QLineEdit* campo = codiceMostrato() ? m_codTab : m_descTab;
    const bool testo = !senzaBlankFinali(campo->text()).isEmpty();
    const int righe = m_lista->count();
    if (righe == 0) {
        m_cmdRt[0]->hide();
        m_cmdRt[1]->setVisible(codiceMostrato() && testo);
    } else if (righe == 1) {
        m_cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
        m_cmdRt[0]->setVisible(testo);
        m_cmdRt[1]->show();
    } else {
        m_cmdRt[0]->hide();
        m_cmdRt[1]->show();
    }
}

void GesTabX::scegliRiga()
{
    QListWidgetItem* item = m_lista->currentItem();
    // Without a current row, or on a blank one, the window stays open and the shared state is
    // unchanged.
    if (!item || item->text().trimmed().isEmpty())
        return;
    // The row picked, by its stored key: its twins are rows of their own.
    statoCore().gsCodiceScelto = item->data(Qt::UserRole).toString();
    statoCore().gsDescrizioneScelta.clear();
    accept();
}

void GesTabX::pulsante(int indice)
{
    m_pulsantePremuto = true;
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    if (codiceMostrato())
        statoCore().gsCodiceScelto = senzaBlankFinali(m_codTab->text());
    else
        statoCore().gsDescrizioneScelta = senzaBlankFinali(m_descTab->text());
    // Button 1 moves to the list and keeps the window open. The typed text is already stored by
    // then, so closing the window afterwards still returns it unless a row is picked.
    if (indice == 1) {
        m_lista->setFocus();
        return;
    }
    accept();
}

void GesTabX::entrato(QLineEdit* campo)
{
    // Being back in a field ends list mode. The search runs even when the text has not changed,
    // because the list may still hold the results of the other field.
    m_listaConFuoco = false;
    const CampiRicerca campi{m_codTab, m_descTab, m_lcod, m_ldesc};
    campi.mostraSolo(campo);
    cercaElementi(campi.eCodice(campo) ? 0 : 1);
    aggiornaPulsanti();
}

// Leaving a blank field swaps it for the other one, so tabbing out of an empty code leads to the
// description search, and the reverse.
void GesTabX::uscito(QLineEdit* campo)
{
    // The visibility test matters because hiding a field that has the focus also makes it lose the
    // focus, which must not swap the fields again.
    if (m_pulsantePremuto || m_listaConFuoco || !campo->isVisible())
        return;
    if (!campo->text().trimmed().isEmpty())
        return;
    QLineEdit* altro = CampiRicerca{m_codTab, m_descTab, m_lcod, m_ldesc}.mostraAltro(campo);
    altro->clear();
    altro->setFocus();
}

bool GesTabX::eventFilter(QObject* o, QEvent* e)
{
    const CampiRicerca campi{m_codTab, m_descTab, m_lcod, m_ldesc};
    // An event handled here is still passed on, so the line edit does its own focus work.
    if (campi.smista(o, e, [this](QLineEdit* c) { entrato(c); }, [this](QLineEdit* c) { uscito(c); }))
        return QDialog::eventFilter(o, e);
    if (o == m_lista) {
        if (e->type() == QEvent::FocusIn) {
            if (m_lista->count() == 0) {
                QLineEdit* campo = codiceMostrato() ? m_codTab : m_descTab;
                // An empty list sends the focus back to the field. The zero timer waits until the
                // current focus change is over, and with the field as context the call is dropped
                // if the field is destroyed first.
                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
            } else {
                m_listaConFuoco = true;
                m_cmdRt[1]->setText(QStringLiteral("&X RICERCA"));
                // Gives Enter a row to pick even when none was selected yet.
                if (!m_lista->currentItem())
                    m_lista->setCurrentRow(0);
            }
        } else if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && m_listaConFuoco) {
                scegliRiga();
                // Consumed here, so the key reaches neither the list nor keyPressEvent().
                return true;
            }
        }
    } else if (o == m_lista->viewport() && e->type() == QEvent::MouseButtonPress) {
        m_listaConFuoco = true;
    } else if (e->type() == QEvent::MouseButtonPress) {
        for (QPushButton* b : m_cmdRt)
            if (o == b)
                m_pulsantePremuto = true;
    }
    return QDialog::eventFilter(o, e);
}

void GesTabX::keyPressEvent(QKeyEvent* e)
{
    // Enter never closes the window nor beeps.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Returning without the base class keeps QDialog from clicking its default button.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Accepting, rejecting and closing the window all pass through here, so SalvaFinestra runs for
// each of them, as the counterpart of RipristinaFinestra in carica().
void GesTabX::done(int r)
{
    SalvaFinestra(this);
    QDialog::done(r);
}

} // namespace vestra
