/*
 * Builds the fields, buttons and status bar that a subclass lays out, and turns their raw events
 * into calls on the subclass. The builders store the widgets in the shared pointers, so all three
 * fields and the status bar must exist before the event filter moves focus or a helper writes to
 * them. Entering or leaving the code field calls entraCodice or esciCodice. A one-shot flag, set
 * by a mouse press on a command button, cancels the next of these leave calls. The colour is kept
 * as a number beside its field, whose text is drawn in that colour.
 */
#include "mandates/products/ui/EditorTabellaProdotti.h"

#include "core/ui/Colori.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace vestra {

namespace {
const QString kSuggerimento = QStringLiteral(" F4=Ricerca");
// Eleven spaces, as many characters as the hint above, so the first panel keeps some width when
// the hint is hidden.
const QString kSenzaSuggerimento = QString(11, QLatin1Char(' '));
} // namespace

EditorTabellaProdotti::EditorTabellaProdotti(QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
}

QString EditorTabellaProdotti::titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
}

QLineEdit* EditorTabellaProdotti::creaCodice(int lunghezza)
{
    m_cod1 = new QLineEdit(this);
    m_cod1->setObjectName(QStringLiteral("Cod1"));
    m_cod1->setMaxLength(lunghezza);
    CampoEdit::Opzioni o;
    // Enter is left to the event filter below, which moves on to the text field itself.
    o.invioAvanza = false;
    o.avanzaPieno = false;
    CampoEdit::installa(m_cod1, TipoCampo::Maiuscolo, o);
    // Qt runs the filter installed last first, so this dialog sees an event before a filter added
    // by CampoEdit::installa.
    m_cod1->installEventFilter(this);
    return m_cod1;
}

QLineEdit* EditorTabellaProdotti::creaTesto1(int lunghezza)
{
    m_btxt1 = new QLineEdit(this);
    m_btxt1->setObjectName(QStringLiteral("Btxt(1)"));
    m_btxt1->setMaxLength(lunghezza);
    CampoEdit::Opzioni o;
    o.invioAvanza = false;
    CampoEdit::installa(m_btxt1, TipoCampo::Maiuscolo, o);
    m_btxt1->installEventFilter(this);
    return m_btxt1;
}

QLineEdit* EditorTabellaProdotti::creaColore(const QString& didascalia)
{
    m_btxt2 = new QLineEdit(this);
    m_btxt2->setObjectName(QStringLiteral("Btxt(2)"));
    // The user can't type here: a click or Enter opens the colour dialog through the event filter.
    m_btxt2->setReadOnly(true);
    m_btxt2->setMaxLength(25);
    QFont f = m_btxt2->font();
    f.setBold(true);
    m_btxt2->setFont(f);
    m_btxt2->setCursor(Qt::PointingHandCursor);
    m_btxt2->setToolTip(didascalia);
    m_btxt2->installEventFilter(this);
    return m_btxt2;
}

QPushButton* EditorTabellaProdotti::creaPulsante(int indice, const QString& testo)
{
    auto* b = new QPushButton(testo, this);
    // The event filter recognises command buttons by the "Cmdv" prefix, so the name must keep it.
    b->setObjectName(QStringLiteral("Cmdv(%1)").arg(indice));
    // Stops Enter in a field from pressing the button, as a QDialog would do with an auto-default
    // one.
    b->setAutoDefault(false);
    if (indice == 0)
        b->setFocusPolicy(Qt::NoFocus);
    b->installEventFilter(this);
    return b;
}

QStatusBar* EditorTabellaProdotti::creaBarraStato()
{
    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    m_pannello1 = new QLabel(kSenzaSuggerimento, barra);
    m_pannello1->setObjectName(QStringLiteral("Panel1"));
    m_pannello2 = new QLabel(barra);
    m_pannello2->setObjectName(QStringLiteral("Panel2"));
    barra->addWidget(m_pannello1);
    barra->addWidget(m_pannello2, 1);
    return barra;
}

// Needs creaBarraStato to have run. A total of 12 reads " Record totali=12".
void EditorTabellaProdotti::pannelli(bool suggerimento, int totale)
{
    m_pannello1->setText(suggerimento ? kSuggerimento : kSenzaSuggerimento);
    m_pannello2->setText(QStringLiteral(" Record totali=") + QString::number(totale));
}

void EditorTabellaProdotti::mostraColore(qint64 colore, const QString& testo)
{
    m_colore = colore;
    m_btxt2->setText(testo);
    QPalette p = m_btxt2->palette();
    // The number has red in its low byte, so 255 draws the text in pure red.
    p.setColor(QPalette::Text, ColoreDaNumero(int(colore)));
    m_btxt2->setPalette(p);
}

void EditorTabellaProdotti::scegliColore()
{
    // Without a code there is no record to colour, and the subclass can also refuse through
    // coloreAbilitato.
    if (m_cod1->text().trimmed().isEmpty() || !coloreAbilitato())
        return;
    const QString scelto = ScegliColore(this);
    // An empty answer leaves the present colour as it was.
    if (scelto.trimmed().isEmpty())
        return;
    // The answer is read as a decimal number. Only the colour changes; the text stays.
    mostraColore(scelto.trimmed().toLongLong(), m_btxt2->text());
}

bool EditorTabellaProdotti::eventFilter(QObject* o, QEvent* e)
{
    // Only a mouse press raises the flag: leaving the code field with Tab still runs its lookup.
    if (auto* b = qobject_cast<QPushButton*>(o)) {
        // A click on a command must not run the lookup of the field it leaves.
        if (e->type() == QEvent::MouseButtonPress && b->objectName().startsWith(QLatin1String("Cmdv")))
            m_saltaControllo = true;
        return QDialog::eventFilter(o, e);
    }
    if (o == m_cod1 && !CambioFuocoVero(o, e))
        return QDialog::eventFilter(o, e);
    if (o == m_cod1) {
        if (e->type() == QEvent::FocusIn) {
            m_campoAttivo = -1;
            entraCodice();
        } else if (e->type() == QEvent::FocusOut) {
            // The flag is used up here, so it cancels one leave check and no more. A field that
            // loses focus because it was disabled isn't looked up either.
            if (m_saltaControllo)
                m_saltaControllo = false;
            else if (m_cod1->isEnabled())
                esciCodice();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_F4) {
                elencoCodici();
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Moving the focus makes the code field send FocusOut, and that is what runs the
                // lookup. Enter therefore needs no call of its own.
                m_btxt1->setFocus(Qt::TabFocusReason);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            elencoCodici();
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
    if (o == m_btxt1 || o == m_btxt2) {
        const int indice = o == m_btxt1 ? 1 : 2;
        if (e->type() == QEvent::FocusIn) {
            // A pending skip is used up on entry too, and then m_campoAttivo and the hint stay
            // unchanged.
            if (m_saltaControllo) {
                m_saltaControllo = false;
            } else {
                m_campoAttivo = indice;
                if (indice == 1)
                    m_pannello1->setText(kSenzaSuggerimento);
            }
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (invio && indice == 2) {
                scegliColore();
                return true;
            }
            // With only two fields, Down and Up both go to the other one; they differ only in the
            // focus reason.
            if ((invio && indice == 1) || k->key() == Qt::Key_Down) {
                (indice == 1 ? m_btxt2 : m_btxt1)->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (k->key() == Qt::Key_Up) {
                (indice == 1 ? m_btxt2 : m_btxt1)->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease && indice == 2) {
            scegliColore();
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
