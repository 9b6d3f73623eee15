/*
 * Runs a pick list laid over a movement window. A fill turns the rows read from the archive into
 * list items with their data attached, mostra() puts the list in use, and Enter, a double click,
 * F2 or a loss of focus ends that use with or without a pick. m_attiva tells the window whether
 * the list is in use, while m_inScelta keeps the focus changes made by the window's own handlers
 * from counting as the user leaving the list. The window answers the signals and moves the focus
 * itself.
 */
#include "movements/ui/ListeMovimento.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QListWidget>

#include <optional>

#include "core/Impostazioni.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

namespace {
// Item data roles written by riempi() and read by scegli(); the line's text serves the pick just
// to tell a blank line from a real one.
constexpr int kRuoloMandato = Qt::UserRole;
constexpr int kRuoloCliente = Qt::UserRole + 1;
constexpr int kRuoloNome = Qt::UserRole + 2;
constexpr int kTwipsPerPixel = 15;
} // namespace

ListaMovimento::ListaMovimento(QListWidget* lista, VarianteLista variante, QObject* parent)
    : QObject(parent), m_lista(lista), m_variante(variante)
{
    // Registered with the meta-object system so that scelta() can also travel through queued
    // connections, which must copy the argument.
    qRegisterMetaType<SceltaLista>();
    m_lista->setObjectName(QStringLiteral("Lista"));
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    m_lista->setFont(f);
    m_lista->hide();
    // Both are filtered because keys and focus changes reach the list itself, while mouse presses
    // reach its viewport.
    m_lista->installEventFilter(this);
    m_lista->viewport()->installEventFilter(this);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { scegli(); });
}

// Built anew for each fill, so a changed number of mandate digits counts from the next fill on.
ContestoLista ListaMovimento::contesto() const
{
    ContestoLista c;
    c.variante = m_variante;
    c.cifreMandato = impostazioni().gyCifreMandato2;
    return c;
}

RiempimentoLista ListaMovimento::cointestatariMandato(const QString& testoMandato, int clienteCorrente)
{
    // The editors of the real movements never waited on this list; the
    // others scan every holder row for a blank text.
    std::optional<BusyCursor> attesa;
    if (m_variante != VarianteLista::GesMovim)
        attesa.emplace();
    // The qualifier is needed: the member of the same name hides the free function that reads the
    // data.
    const RiempimentoLista r = vestra::cointestatariMandato(contesto(), testoMandato, clienteCorrente);
    riempi(r);
    return r;
}

RiempimentoLista ListaMovimento::mandatiCliente(const QString& testoCliente, const QString& testoMandato,
                                                const QString& mandatoCorrente)
{
    BusyCursor attesa;
    const bool ancheChiusi = m_variante != VarianteLista::ChkMov;
    const RiempimentoLista r = vestra::mandatiCliente(contesto(), testoCliente, testoMandato, mandatoCorrente,
                                                      ancheChiusi);
    riempi(r);
    return r;
}

void ListaMovimento::riempi(const RiempimentoLista& r)
{
    m_lista->clear();
    // The count is that of the mandates found, not of the lines added; a failed read sets it back
    // to 0 below.
    m_contatore = r.mandati;
    if (!r.ok) {
        m_contatore = 0;
        MsgBox(QStringLiteral("ERRORE IN LETTURA ARCHIVIO") + QLatin1Char('\n') + r.errore, vbOKOnly + vbCritical);
        return;
    }
    m_lista->setUpdatesEnabled(false);
    for (const RigaListaMovimento& riga : r.righe) {
        auto* item = new QListWidgetItem(riga.testo);
        item->setData(kRuoloMandato, riga.mandato);
        item->setData(kRuoloCliente, riga.cliente);
        item->setData(kRuoloNome, riga.nome);
        m_lista->addItem(item);
    }
    m_lista->setUpdatesEnabled(true);
}

void ListaMovimento::mostra()
{
    m_lista->show();
    m_lista->raise();
    // In use before the field loses the focus, so that leaving the field
    // for the list runs no check of it.
    m_attiva = m_lista->count() > 0;
    // Qt sends no FocusIn to a widget that already has the focus, so the entry steps are then run
    // by hand.
    if (m_lista->hasFocus())
        entrata();
    else
        m_lista->setFocus(Qt::OtherFocusReason);
    // For AggMovCl the event filter passes over FocusIn, so entrata() does not choose the first
    // line and it is done here.
    if (m_variante == VarianteLista::AggMovCl && m_attiva && !m_lista->currentItem())
        m_lista->setCurrentRow(0);
}

void ListaMovimento::mostraSenzaFuoco()
{
    m_attiva = false;
    m_lista->show();
    m_lista->raise();
}

void ListaMovimento::nascondi()
{
    m_attiva = false;
    m_lista->hide();
}

void ListaMovimento::entrata()
{
    if (m_lista->count() == 0) {
        m_contatore = -1;
        Q_EMIT vuota();
        return;
    }
    m_attiva = true;
    if (m_variante == VarianteLista::ChkMov)
        adattaAltezza();
    // A current line that is not selected is not enough, since scegli() takes a line just when it
    // is selected.
    if (m_lista->currentRow() < 0 || !m_lista->currentItem()->isSelected())
        m_lista->setCurrentRow(0);
}

void ListaMovimento::adattaAltezza()
{
    // One line more than the list holds, down to the window's bottom.
    const int riga = std::max(1, 300 / kTwipsPerPixel);
    // A line counts 300 / 15 = 20 pixels, so 4 lines ask for (4 + 1) * 20 = 100. The room below
    // the list's top caps this, but one line's height is always left.
    int altezza = (m_lista->count() + 1) * riga;
    if (QWidget* finestra = m_lista->parentWidget())
        altezza = std::min(altezza, std::max(riga, finestra->contentsRect().height() - m_lista->y()));
    m_lista->resize(m_lista->width(), altezza);
}

void ListaMovimento::scegli()
{
    // The handlers of the signals below can bring another Enter or double click here before the
    // first pick has ended.
    if (m_inScelta)
        return;
    m_inScelta = true;
    m_attiva = false;
    QListWidgetItem* item = m_lista->currentItem();
    m_contatore = item && item->isSelected() ? m_lista->row(item) : -1;
    SceltaLista s;
    // A position of 0 or more implies that item is not null, so the test order matters. A blank
    // line is answered with annullata().
    const bool presa = m_contatore >= 0 && !item->text().trimmed().isEmpty();
    if (presa) {
        s.mandato = item->data(kRuoloMandato).toString();
        s.cliente = item->data(kRuoloCliente).toInt();
        s.nome = item->data(kRuoloNome).toString();
    }
    // The window moves the focus first, then the list hides: hiding a
    // focused list would send the focus through another field.
    if (presa)
        Q_EMIT scelta(s);
    else
        Q_EMIT annullata();
    // Outside ChkMov a pick that takes nothing leaves the list on screen.
    if (presa || m_variante == VarianteLista::ChkMov)
        m_lista->hide();
    m_inScelta = false;
}

void ListaMovimento::annulla()
{
    // Raised around the signal and hide(), so that the FocusOut they cause does not run uscita().
    m_inScelta = true;
    m_attiva = false;
    m_contatore = -1;
    Q_EMIT annullata();
    m_lista->hide();
    m_inScelta = false;
}

void ListaMovimento::uscita()
{
    // Leaving the list without Enter or a double click takes nothing.
    if (!m_attiva)
        return;
    m_attiva = false;
    if (m_variante == VarianteLista::ChkMov)
        m_lista->hide();
}

bool ListaMovimento::eventFilter(QObject* o, QEvent* e)
{
    if (!m_lista)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // Marks the list in use for AggMovCl as well, where FocusIn does nothing.
        if (o == m_lista->viewport())
            m_attiva = true;
        break;
    case QEvent::FocusIn:
        if (o == m_lista && m_variante != VarianteLista::AggMovCl)
            entrata();
        break;
    case QEvent::FocusOut:
        if (o == m_lista && !m_inScelta)
            uscita();
        break;
    case QEvent::KeyPress:
        if (o == m_lista) {
            const int tasto = static_cast<QKeyEvent*>(e)->key();
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                // Enter is consumed even on an empty list, so it does not go on to the dialog's
                // default button.
                if (m_lista->count() > 0)
                    scegli();
                return true;
            }
            if (tasto == Qt::Key_F2 && m_variante == VarianteLista::ChkMov) {
                annulla();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace vestra
