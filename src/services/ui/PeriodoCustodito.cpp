#include "services/ui/PeriodoCustodito.h"

#include <QDialog>
#include <algorithm>
#include <vector>

#include "core/Sessione.h"

namespace vestra {

namespace {

// The guards holding a kept option, in the order they took it.
std::vector<const PeriodoCustodito*>& custodi()
{
    static std::vector<const PeriodoCustodito*> v;
    return v;
}

} // namespace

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
    custodi().push_back(this);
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
    auto& v = custodi();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    sessione().giPeriodo = m_periodo;
    sessione().giAnno = m_anno;
}

int PeriodoCustodito::periodoScelto()
{
    return custodi().empty() ? sessione().giPeriodo : custodi().front()->m_periodo;
}

} // namespace vestra
