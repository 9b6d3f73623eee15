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

void PeriodoCustodito::sulPeriodoDellaSessione(const std::function<void()>& passo)
{
    if (!m_custodito) {
        passo();
        return;
    }
    Sessione& s = sessione();
    const int proprio = s.giPeriodo, annoProprio = s.giAnno;
    s.giPeriodo = m_periodo;
    s.giAnno = m_anno;
    struct Dopo {
        PeriodoCustodito* c;
        int periodo, anno;
        ~Dopo()
        {
            c->m_periodo = sessione().giPeriodo;
            c->m_anno = sessione().giAnno;
            sessione().giPeriodo = periodo;
            sessione().giAnno = anno;
        }
    } dopo{this, proprio, annoProprio};
    passo();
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
