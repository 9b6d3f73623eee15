/*
 * Runs a dialog that swaps a search panel for a one-row edit panel and leaves the list and the
 * button actions to the derived window through virtual calls. Focus events drive the search: the
 * event filter hands them to entrato and uscito, which keep one search box in view, have
 * entratoRicerca refresh the list, and let the row count set the list buttons. The marker set
 * along with those buttons later decides whether the edit panel offers deletion. m_codiceAperto
 * and m_rigaAperta tell whether Cod2 still names the row that panel was opened on. The derived
 * constructor has to fill m_cmdRt before a search runs, because the base creates m_cmdT alone.
 */
#include "tables/ui/FinestraCodici.h"

#include "core/ui/Geometria.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pulsanti.h"
#include "platform/ui/Twips.h"
#include "services/ui/CampiRicerca.h"

#include <QApplication>
#include <QLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vestra {

namespace {

// Blanks at the end do not count as search text: "AB  " gives "AB" and a string of blanks gives an
// empty one. Leading blanks stay.
QString senzaBlankFinali(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// 120 twips a character plus 120, or what the font needs for that many
// wide characters, whichever is more.
int larghezzaCampo(const QLineEdit* campo, int caratteri)
{
    const QFontMetrics fm(campo->font());
    // For 5 characters the twips measure is 5 * 120 + 120 = 720; this one, five widths of W plus
    // two average characters and 12 pixels, wins when the font is large.
    const int perFont = fm.horizontalAdvance(QLatin1Char('W')) * caratteri + fm.averageCharWidth() * 2 + 12;
    return std::max(twipsToPx(caratteri * 120 + 120), perFont);
}

} // namespace

FinestraCodici::FinestraCodici(const Nomi& nomi, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(nomi.finestra));
    // Copied into a QString, so the caller's Nomi may be a temporary.
    m_pulsanteMolti = QString::fromUtf8(nomi.pulsanteMolti);
    auto* principale = new QVBoxLayout(this);

    // List panel.
    m_elenco = new QWidget(this);
    m_elenco->setObjectName(QString::fromLatin1(nomi.pannelloElenco));
    m_layoutElenco = new QVBoxLayout(m_elenco);
    m_layoutElenco->setContentsMargins(0, 0, 0, 0);
    m_rigaRicerca = new QHBoxLayout;
    m_lcod = new QLabel(QStringLiteral("Codice"), m_elenco);
    m_lcod->setObjectName(QStringLiteral("Lcod"));
    m_codTab = new QLineEdit(m_elenco);
    m_codTab->setObjectName(QStringLiteral("CodTab"));
    m_ldesc = new QLabel(QString::fromUtf8(nomi.etichettaDescrizione), m_elenco);
    m_ldesc->setObjectName(QStringLiteral("Ldesc"));
    m_descTab = new QLineEdit(m_elenco);
    m_descTab->setObjectName(QStringLiteral("DescTab"));
    for (QLineEdit* e : {m_codTab, m_descTab}) {
        CampoEdit::Opzioni o;
        o.avanzaPieno = false;
        CampoEdit::installa(e, TipoCampo::Maiuscolo, o);
        e->installEventFilter(this);
    }
    m_rigaRicerca->addWidget(m_lcod);
    m_rigaRicerca->addWidget(m_codTab);
    m_rigaRicerca->addWidget(m_ldesc);
    m_rigaRicerca->addWidget(m_descTab);
    m_rigaRicerca->addStretch(1);
    m_layoutElenco->addLayout(m_rigaRicerca);

    // Edit panel.
    m_dati = new QWidget(this);
    m_dati->setObjectName(QString::fromLatin1(nomi.pannelloDati));
    auto* layoutDati = new QVBoxLayout(m_dati);
    m_campiDati = new QGridLayout;
    // The empty third column takes the spare width, so the labels and Cod2 stay together at the
    // left.
    m_campiDati->setColumnStretch(2, 1);
    auto* lCod2 = new QLabel(QStringLiteral("Codice"), m_dati);
    m_cod2 = new QLineEdit(m_dati);
    m_cod2->setObjectName(QStringLiteral("Cod2"));
    CampoEdit::installa(m_cod2, TipoCampo::Maiuscolo);
    m_cod2->installEventFilter(this);
    m_campiDati->addWidget(lCod2, 0, 0);
    m_campiDati->addWidget(m_cod2, 0, 1, Qt::AlignLeft);
    layoutDati->addLayout(m_campiDati);
    layoutDati->addStretch(1);
    auto* rigaDati = new QHBoxLayout;
    rigaDati->addStretch(1);
    m_cmdT = rigaPulsanti<3>(m_dati, rigaDati, QStringLiteral("CmdT"), {"&CONFERMA", "&USCITA", "&ELIMINA"}, 1);
    layoutDati->addLayout(rigaDati);
    // The virtual call is made at the click, long after construction, so it reaches the derived
    // window's pulsanteDati.
    for (int i = 0; i < 3; ++i)
        connect(m_cmdT[i], &QPushButton::clicked, this, [this, i] { pulsanteDati(i); });

    principale->addWidget(m_elenco, 1);
    principale->addWidget(m_dati, 1);
    m_dati->hide();
}

bool FinestraCodici::elencoMostrato() const
{
    // isHidden looks at the panel's own flag and not at whether the dialog is on screen, so the
    // answer also holds while the window is still being prepared.
    return !m_elenco->isHidden();
}

bool FinestraCodici::codiceMostrato() const
{
    return !m_codTab->isHidden();
}

QLineEdit* FinestraCodici::campoRicerca() const
{
    return codiceMostrato() ? m_codTab : m_descTab;
}

void FinestraCodici::mostraRicerca(QLineEdit* campo)
{
    CampiRicerca{m_codTab, m_descTab, m_lcod, m_ldesc}.mostraSolo(campo);
    // Unless m_caricamento is set, the FocusIn that follows reaches entrato, so this call can
    // start a search.
    campo->setFocus();
}

// Chooses among four cases: no rows with a typed code offers the insert, no rows otherwise hides
// both buttons, one row found by text offers confirm and manage, and the rest shows the window's
// own caption. A single row under a blank search falls in the last case: it is the whole table,
// not a find.
void FinestraCodici::aggiornaPulsanti()
{
    const bool testo = !senzaBlankFinali(campoRicerca()->text()).isEmpty();
    const int n = righeElenco();
    QPushButton* conferma = m_cmdRt[0];
    QPushButton* gestisci = m_cmdRt[1];
    if (n == 0) {
        conferma->hide();
        if (codiceMostrato() && testo) {
            gestisci->setText(QStringLiteral("&INSERISCI"));
            gestisci->show();
            m_marcatore = 2;
        } else {
            gestisci->hide();
        }
    } else if (n == 1 && testo) {
        conferma->setText(QStringLiteral("&CONFERMA"));
        conferma->show();
        gestisci->setText(QStringLiteral("&GESTISCI"));
        gestisci->show();
        m_marcatore = 1;
    } else {
        conferma->hide();
        gestisci->setText(m_pulsanteMolti);
        gestisci->show();
    }
}

void FinestraCodici::mostraPannello(int pannello)
{
    m_elenco->setVisible(pannello == 0);
    // A value other than 0 means the edit panel. Both flags change together because elencoMostrato
    // reads the list panel's one.
    m_dati->setVisible(pannello != 0);
    if (pannello != 0) {
        // "&ELIMINA" only for a row that the search found.
        m_cmdT[2]->setVisible(m_marcatore == 1);
    }
}

bool FinestraCodici::codiceCambiato() const
{
    // Both sides are trimmed, so blanks around the code are no change, while "1" against "01" or a
    // different letter case is.
    return m_cod2->text().trimmed() != m_codiceAperto;
}

void FinestraCodici::completaCodice()
{
    // A new code has no m_rigaAperta, so it is completed even when it is still the text the panel
    // opened with.
    if (m_rigaAperta && !codiceCambiato())
        return;
    const QString completo = codiceCompleto(m_cod2->text());
    // setText moves the cursor and drops the undo history, so a code that is already complete is
    // left untouched.
    if (completo != m_cod2->text())
        m_cod2->setText(completo);
}

CodiceIndicato FinestraCodici::codiceInOpera() const
{
    // Opened on "01" and retyped as "02", the row is dropped and the text "02" alone goes on; left
    // at "01", the stored key goes with it.
    return CodiceIndicato(codiceCambiato() ? std::nullopt : m_rigaAperta, m_cod2->text().trimmed());
}

bool FinestraCodici::sostituzioneConfermata()
{
    const QString codice = m_cod2->text().trimmed();
    if (MsgBox(QStringLiteral("CODICE ") + codice + QStringLiteral(" GIA' ESISTENTE: LO SOSTITUISCO?"),
               vbYesNo + vbExclamation + vbDefaultButton2, windowTitle())
        == vbYes)
        return true;
    // Whatever answer is not Yes lands here; the code is selected so that the next key typed
    // replaces it.
    m_cod2->setFocus();
    m_cod2->selectAll();
    return false;
}

void FinestraCodici::tornaAllaRicerca()
{
    // The panel comes first, because a box inside a hidden panel cannot take the focus at once.
    mostraPannello(0);
    QLineEdit* campo = campoRicerca();
    campo->setFocus();
    // Called directly, so the list is refreshed even when setFocus brings no FocusIn, as in an
    // inactive window.
    entratoRicerca(campo);
}

void FinestraCodici::impostaLarghezze(int lungCodice, int lungDescrizione, int maxRicercaDescrizione)
{
    // A maximum of 0 would leave the box unable to hold text, so at least one character is
    // allowed.
    m_codTab->setMaxLength(std::max(1, lungCodice));
    m_codTab->setFixedWidth(larghezzaCampo(m_codTab, lungCodice));
    m_cod2->setMaxLength(std::max(1, lungCodice));
    m_cod2->setFixedWidth(larghezzaCampo(m_cod2, lungCodice));
    m_descTab->setMaxLength(std::max(1, maxRicercaDescrizione));
    m_descTab->setFixedWidth(larghezzaCampo(m_descTab, lungDescrizione));
}

void FinestraCodici::preparaRicerca(const QString& codice, const QString& descrizione, bool soloCodice)
{
    // Everything is hidden first and mostraRicerca brings back one box with its label. The text
    // goes in before the focus, so that a search started by the focus already uses it. Code "A1"
    // with no description fills the code box; "A1" with "BOLLO" fills the description box.
    m_codTab->hide();
    m_lcod->hide();
    m_descTab->hide();
    m_ldesc->hide();
    if (soloCodice || apertaDalMenu()) {
        mostraRicerca(m_codTab);
    } else if (descrizione.trimmed().isEmpty()) {
        m_codTab->setText(codice);
        mostraRicerca(m_codTab);
    } else {
        m_descTab->setText(descrizione);
        mostraRicerca(m_descTab);
    }
}

void FinestraCodici::adattaLarghezza()
{
    const QMargins m = layout()->contentsMargins();
    // A layout leaves hidden widgets out of its own hint, so each panel is asked for its width
    // directly.
    const int pannelli = std::max(m_elenco->sizeHint().width(), m_dati->sizeHint().width());
    const int larghezza = pannelli + m.left() + m.right() + fontMetrics().averageCharWidth() * 4;
    if (minimumWidth() < larghezza)
        setMinimumWidth(larghezza);
    if (width() < larghezza)
        resize(larghezza, height());
}

bool FinestraCodici::apertaDalMenu() const
{
    const QWidget* principale = finestraPrincipale();
    // Without a visible main frame the answer is no, and preparaRicerca uses the texts it was
    // given.
    if (!principale || !principale->isVisible())
        return false;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w != principale && w->isVisible() && w->windowType() != Qt::ToolTip
            && w->windowType() != Qt::Popup)
            return false;
    return true;
}

bool FinestraCodici::fuocoVersoComandi() const
{
    // Qt has already moved focusWidget to the new widget when the old one receives FocusOut, which
    // is what makes this test work inside uscito.
    return qobject_cast<const QPushButton*>(QApplication::focusWidget()) != nullptr;
}

void FinestraCodici::entratoRicerca(QLineEdit* campo)
{
    Q_UNUSED(campo);
    RiempiLista();
    aggiornaPulsanti();
}

void FinestraCodici::uscitoRicerca(QLineEdit* campo)
{
    if (!campo->text().trimmed().isEmpty())
        return;
    // The other box appears before this one is hidden, and it is emptied before it takes the
    // focus, so the search begun on entry does not use its old text.
    QLineEdit* altro = CampiRicerca{m_codTab, m_descTab, m_lcod, m_ldesc}.mostraAltro(campo);
    campo->hide();
    (campo == m_codTab ? m_lcod : m_ldesc)->hide();
    altro->clear();
    altro->setFocus();
}

void FinestraCodici::entrato(QLineEdit* campo)
{
    m_elencoConFuoco = false;
    CampiRicerca{m_codTab, m_descTab, m_lcod, m_ldesc}.mostraSolo(campo);
    entratoRicerca(campo);
}

void FinestraCodici::uscito(QLineEdit* campo)
{
    // Hiding a focused box also sends FocusOut, so a box hidden by the program is skipped, as are
    // moves made while loading or outside the list panel.
    if (m_caricamento || campo->isHidden() || !elencoMostrato() || fuocoVersoComandi() || m_elencoConFuoco)
        return;
    uscitoRicerca(campo);
}

bool FinestraCodici::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_codTab || o == m_descTab) {
        auto* campo = static_cast<QLineEdit*>(o);
        // Switching to another program and back neither leaves nor enters
        // the box: a blank code box stays where it is.
        if (!CambioFuocoVero(campo, e))
            return QDialog::eventFilter(o, e);
        if (e->type() == QEvent::FocusIn && !m_caricamento)
            entrato(campo);
        else if (e->type() == QEvent::FocusOut)
            uscito(campo);
    } else if (o == m_cod2 && e->type() == QEvent::FocusOut && !m_caricamento && CambioFuocoVero(o, e)) {
        completaCodice();
    }
    return QDialog::eventFilter(o, e);
}

void FinestraCodici::keyPressEvent(QKeyEvent* e)
{
    // Enter never closes the window; Escape is the close box.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // QDialog would answer Enter by clicking its default button, so the key stops here.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FinestraCodici::showEvent(QShowEvent* e)
{
    // Each showing starts without a marker, so one left from an earlier showing does not decide
    // whether deletion is offered.
    m_marcatore = 0;
    QDialog::showEvent(e);
}

} // namespace vestra
