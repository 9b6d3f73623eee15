/*
 * Shows a modal list of text lines with a row of buttons and reports which button closed it and on
 * which line. The constructor builds the list and the buttons, Cmde_Click records the outcome in
 * m_scelta and closes the window, and the caller reads scelta() or codiceScelto() after exec. The
 * editors come in through MostraElencoCodici, which puts the picked code in the session; other
 * screens use the eleCli hook, whose lines carry no code. registraEleCli must run before either
 * hook can be used.
 */
#include "clients/ui/EleCli.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "clients/StatoClienti.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "platform/ui/Twips.h"
#include "services/ui/RicercaCodice.h"

namespace vestra {

EleCli::EleCli(QWidget* parent, const QVector<RigaRicercaCodice>& righe, const QString& titolo,
               const QStringList& altriPulsanti)
    : QDialog(parent), m_righe(righe)
{
    setObjectName(QStringLiteral("EleCli"));
    setWindowTitle(titolo.isEmpty() ? QStringLiteral("ELENCO CLIENTI") : titolo);
    escludiTastiFunzione(this);

    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("Lista1"));
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(8.25);
    m_lista->setFont(fisso);
    for (const RigaRicercaCodice& r : m_righe)
        m_lista->addItem(r.riga);
    // The filter lets eventFilter see Enter and the function keys before the list does.
    m_lista->installEventFilter(this);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { Cmde_Click(0); });

    QStringList didascalie{QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA")};
    didascalie += altriPulsanti;
    for (int i = 0; i < didascalie.size(); ++i) {
        auto* b = new QPushButton(didascalie.at(i), this);
        b->setObjectName(QStringLiteral("Cmde(%1)").arg(i));
        // Enter on a button that has the focus presses it.
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, i] { Cmde_Click(i); });
        m_cmde << b;
    }
    // Tab goes from the list to the first button and then along the row, extra buttons included.
    setTabOrder(m_lista, m_cmde.at(0));
    for (int i = 1; i < m_cmde.size(); ++i)
        setTabOrder(m_cmde.at(i - 1), m_cmde.at(i));

    // Load: design size, centred in the work area.
    resize(twipsToPx(9600), twipsToPx(4515));
    CentraForm(this);
    m_lista->setFocus(Qt::OtherFocusReason);
}

EleCli::~EleCli() = default;

int EleCli::codiceScelto() const
{
    // A code is given only for a confirmed line. The range test also covers riga -1, which
    // Cmde_Click leaves for the other buttons.
    if (m_scelta.pulsante != 0 || m_scelta.riga < 0 || m_scelta.riga >= m_righe.size())
        return 0;
    return m_righe.at(m_scelta.riga).codice;
}

void EleCli::Cmde_Click(int indice)
{
    // The line is cleared first, so only a confirmation can leave one in m_scelta.
    m_scelta.pulsante = indice;
    m_scelta.riga = -1;
    if (indice == 0) {
        // Confirming an empty list changes nothing: it is an exit.
        if (m_lista->count() == 0)
            m_scelta.pulsante = 1;
        else {
            if (m_lista->currentRow() < 0)
                m_lista->setCurrentRow(0);
            m_scelta.riga = m_lista->currentRow();
        }
    }
    // Confirming an empty list still returns Accepted, so callers test scelta().pulsante and not
    // the result of exec.
    done(indice == 0 ? QDialog::Accepted : QDialog::Rejected);
}

bool EleCli::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_lista) {
        if (e->type() == QEvent::FocusIn && m_lista->count() > 0 && m_lista->currentRow() < 0)
            m_lista->setCurrentRow(0);
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (GestioneTastiFunzione(k, this))
                return true;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Enter in the list only moves the focus to the confirm button; a second Enter
                // presses it.
                m_cmde.at(0)->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void EleCli::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    int larghezza = 9600, altezza = 4000;
    ImponiDimensioniMinime(this, larghezza, altezza);
    const int interna = height();
    // The list ends 400 twips above the bottom and the buttons start at 380, which leaves a gap of
    // 20.
    m_lista->setGeometry(twipsToPx(20), 0, std::max(10, width() - twipsToPx(40)),
                         std::max(10, interna - twipsToPx(400)));
    const int top = interna - twipsToPx(380);
    // Button 2 starts at 540 + 2 * 1935 = 4410 twips. The step is 15 less than the width, so
    // neighbours overlap slightly.
    for (int i = 0; i < m_cmde.size(); ++i)
        m_cmde.at(i)->setGeometry(twipsToPx(540 + 1935 * i), top, twipsToPx(1950), twipsToPx(360));
}

void EleCli::done(int r)
{
    statoFinestre().gfCampoGestito = false;
    QDialog::done(r);
}

void EleCli::MostraElencoCodici(QWidget* chiamante, const QVector<RigaRicercaCodice>& righe)
{
    EleCli w(chiamante ? chiamante->window() : nullptr, righe);
    w.exec();
    // Leaving without a confirmation keeps the client already in glCliCodice.
    if (w.scelta().pulsante != 0)
        return;
    sessione().glCliCodice = w.codiceScelto();
    if (statoClienti().giI == 0)
        LeggiCliente(sessione().glCliCodice);
}

void registraEleCli()
{
    registraElencoCodici(&EleCli::MostraElencoCodici);
    menuHooks().eleCli = [](QWidget* opener, const QString& titolo, const QStringList& righe,
                            const QStringList& altriPulsanti) {
        QVector<RigaRicercaCodice> elenco;
        // These lines get code 0, so codiceScelto() tells nothing here: the caller finds its
        // client by the line number in the returned choice.
        for (const QString& r : righe)
            elenco.push_back({0, r});
        EleCli w(opener ? opener->window() : nullptr, elenco, titolo, altriPulsanti);
        w.exec();
        return w.scelta();
    };
}

} // namespace vestra
