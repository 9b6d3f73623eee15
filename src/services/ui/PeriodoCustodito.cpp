/*
 * Saves the session's period and year once and writes them back once, with m_custodito telling
 * whether a saved pair is waiting.
 */
#include "services/ui/PeriodoCustodito.h"

#include <QDialog>

#include "core/Sessione.h"

namespace vestra {

PeriodoCustodito::PeriodoCustodito(QDialog* finestra)
{
    if (finestra)
        m_fine = QObject::connect(finestra, &QDialog::finished, finestra, [this] { riprendi(); });
}

PeriodoCustodito::~PeriodoCustodito()
{
    // Cut first: the dialog may outlive the guard, and its finished signal would then call into a
    // destroyed object.
    QObject::disconnect(m_fine);
    riprendi();
}

void PeriodoCustodito::custodisci()
{
    if (m_custodito)
        return;
    m_custodito = true;
    m_periodo = sessione().giPeriodo;
    m_anno = sessione().giAnno;
}

void PeriodoCustodito::imposta(int opzione)
{
    custodisci();
    sessione().giPeriodo = opzione;
}

void PeriodoCustodito::riprendi()
{
    if (!m_custodito)
        return;
    m_custodito = false;
    sessione().giPeriodo = m_periodo;
    sessione().giAnno = m_anno;
}

} // namespace vestra
