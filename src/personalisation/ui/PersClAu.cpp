/*
 * Builds the window that sets the limits of many clients in one go, and runs that job within the
 * click that starts it. A click reaches comando, which calls the member PersonalizzaTutti; this
 * gathers the amount, the check box and the global settings into one options object and hands it
 * to the namespace function of the same name. That function reports progress through a callback
 * that updates the labels, and its result stays in m_esito for the closing messages. The call
 * holds up the event loop, so the labels are repainted by hand.
 */
#include "personalisation/ui/PersClAu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/ui/FineProgramma.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"

namespace vestra {

PersClAu::PersClAu(QWidget* parent)
    : FinestraPersonalizzazione(parent)
{
    setObjectName(QStringLiteral("PersClAu"));
    setWindowTitle(QStringLiteral("Impostazione delle personalizzazioni in automatico"));

    const bool performance = impostazioni().gyTipoPersonalizzazione == 0;
    auto* l0 = new QLabel(QStringLiteral("Personalizzazione del portafoglio in base ai parametri inseriti nella funzione ")
                              + QLatin1Char('"') + QStringLiteral("Imposta Cliente") + QLatin1Char('"')
                              + (performance ? QStringLiteral("Performance") : QStringLiteral("Rendimenti"))
                              + QLatin1Char('"'),
                          this);
    l0->setObjectName(QStringLiteral("Label1(0)"));
    l0->setWordWrap(true);
    auto* l1 = new QLabel(QStringLiteral("Saldo minimo"), this);
    l1->setObjectName(QStringLiteral("Label1(1)"));
    auto* l2 = new QLabel(QStringLiteral("Elabora tutti i Clienti con saldo superiore o uguale all'importo indicato:"),
                          this);
    l2->setObjectName(QStringLiteral("Label1(2)"));
    auto* l3 = new QLabel(QStringLiteral("e non ancora personalizzati"), this);
    l3->setObjectName(QStringLiteral("Label1(3)"));

    m_txtSaldo = new QLineEdit(this);
    m_txtSaldo->setObjectName(QStringLiteral("txtSaldo"));
    m_txtSaldo->setMaxLength(11);
    m_txtSaldo->setMaximumWidth(120);
    m_txtSaldo->setAlignment(Qt::AlignRight);
    CampoEdit::Opzioni opz;
    opz.avanzaPieno = false;
    CampoEdit::installa(m_txtSaldo, TipoCampo::Cifre, opz);

    m_chkAgg = new QCheckBox(QStringLiteral("Aggiorna i valori già impostati"), this);
    m_chkAgg->setObjectName(QStringLiteral("chkAgg"));
    // With gyTipoPersonalizzazione 0 the box is hidden and keeps its initial unchecked state, so
    // aggiornaEsistenti is false for the run.
    m_chkAgg->setVisible(!performance);

    const QString testi[2] = {QStringLiteral("&ELABORA"), QStringLiteral("&USCITA")};
    for (int i = 0; i < 2; ++i) {
        m_command1[i] = new QPushButton(testi[i], this);
        m_command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        // The index is captured by value, because the loop variable is gone by the time a button
        // is clicked.
        connect(m_command1[i], &QPushButton::clicked, this, [this, i] { comando(i); });
    }
    m_command1[1]->setFocusPolicy(Qt::NoFocus);

    m_lbAttendi = new QLabel(QStringLiteral("Estrazione dei Clienti in corso ..."), this);
    m_lbAttendi->setObjectName(QStringLiteral("lbAttendi"));
    m_lbelab[0] = new QLabel(QStringLiteral("Elaboro Cliente"), this);
    m_lbelab[0]->setObjectName(QStringLiteral("Lbelab(0)"));
    m_lbelab[1] = new QLabel(this);
    m_lbelab[1]->setObjectName(QStringLiteral("Lbelab(1)"));
    // A label does not fill its own background by default; without this the white Window colour
    // set below would not show.
    m_lbelab[1]->setAutoFillBackground(true);
    QPalette p = m_lbelab[1]->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_lbelab[1]->setPalette(p);
    m_lbelab[1]->setMinimumWidth(90);
    m_lbAttendi->hide();
    m_lbelab[0]->hide();
    m_lbelab[1]->hide();

    auto* griglia = new QGridLayout;
    griglia->addWidget(l2, 0, 0, 1, 2);
    griglia->addWidget(l3, 1, 0, 1, 2);
    griglia->addWidget(l1, 2, 0);
    griglia->addWidget(m_txtSaldo, 2, 1, Qt::AlignLeft);
    griglia->addWidget(m_chkAgg, 3, 0, 1, 2);
    auto* stato = new QHBoxLayout;
    stato->addWidget(m_lbAttendi);
    stato->addWidget(m_lbelab[0]);
    stato->addWidget(m_lbelab[1]);
    stato->addStretch(1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(m_command1[0]);
    pulsanti->addWidget(m_command1[1]);
    auto* v = new QVBoxLayout(this);
    v->addWidget(l0);
    v->addLayout(griglia);
    v->addLayout(stato);
    v->addStretch(1);
    v->addLayout(pulsanti);

    setTabOrder(m_command1[0], m_txtSaldo);
    setTabOrder(m_txtSaldo, m_chkAgg);
    // Focus given to the window as a whole goes to "&ELABORA", which also comes first in the tab
    // order, before the amount.
    setFocusProxy(m_command1[0]);
}

// Index 0 closes the window unless the user declined the run; any other index closes it at once. A
// run that ended in an error also returns true, so the window closes after its message.
void PersClAu::comando(int indice)
{
    if (indice == 0 && !PersonalizzaTutti())
        return;
    close();
}

bool PersClAu::PersonalizzaTutti()
{
    OpzioniPersAutomatica o;
    o.saldoMinimo = ValoreNumerico(m_txtSaldo->text());
    // The question is asked only for an amount of 0, where the minimum excludes no positive total.
    // Answering no puts the focus back on the amount and leaves the window open.
    if (o.saldoMinimo == 0
        && MsgBox(QStringLiteral("Per tutti i clienti?"), vbYesNo + vbQuestion, QStringLiteral("Personalizzazione"))
            == vbNo) {
        m_txtSaldo->setFocus();
        return false;
    }
    o.aggiornaEsistenti = m_chkAgg->isChecked();
    o.mandatiChiusi = impostazioni().gyMandatiChiusi != 0;
    o.giorno = oggiGiorno();
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.indici = OpzioniIndici::daGlobali();
    bool primo = true;
    // The callback holds a reference to the local primo, so it may be called only while this
    // method is running. The first call swaps the waiting label for the two client labels; later
    // calls change only the number.
    o.avanzamento = [this, &primo](int cliente) {
        if (primo) {
            primo = false;
            m_lbAttendi->hide();
            m_lbelab[0]->show();
            m_lbelab[1]->show();
        }
        m_lbelab[1]->setText(QString::number(cliente));
        m_lbelab[1]->repaint();
    };

    BusyCursor attesa;
    m_lbAttendi->show();
    m_lbAttendi->repaint();
    // The namespace must be spelled out: inside the class the plain name finds the member, which
    // takes no arguments.
    m_esito = vestra::PersonalizzaTutti(o);
    attesa.release();
    if (!m_esito.ok)
        MsgBox(QStringLiteral("PERSONALIZZAZIONE AUTOMATICA INTERROTTA") + QLatin1Char('\n') + m_esito.errore,
               vbOKOnly + vbExclamation, QStringLiteral("VESTRA - ERRORE"));
    // This test does not depend on ok: an interrupted run with nessunMovimento false shows the
    // error first and then this message too.
    if (!m_esito.nessunMovimento)
        MsgBox(m_esito.messaggio(), vbOKOnly, QStringLiteral("Fine Personalizzazione"));
    return true;
}

void PersClAu::Form_Unload()
{
    mostraMenuCornice();
    FineProgramma();
}

} // namespace vestra
