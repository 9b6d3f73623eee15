/*
 * Steps the focus round the boxes of a client editor and keeps the text a box held on entry, so
 * that it can be brought back. The functions share gfCampoGestito and gsTestoAttivo of
 * statoFinestre(). EntraCasellaCliente has to run before RipristinaTestoCasella, which puts back
 * whatever gsTestoAttivo holds at that moment.
 */
#include "clients/ui/AnelloCaselle.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "clients/StatoClienti.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"

namespace vestra {

int IndiceCasella(std::span<QWidget* const> caselle, const QObject* obj)
{
    for (size_t i = 0; i < caselle.size(); ++i)
        if (caselle[i] && caselle[i] == obj)
            return int(i);
    return -1;
}

bool CasellaRaggiungibile(const QWidget* casella, const QWidget* finestra)
{
    return casella && casella->isEnabled() && casella->isVisibleTo(finestra);
}

int CasellaVicina(std::span<QWidget* const> caselle, int corrente, int verso, const QWidget* finestra)
{
    const int ultimo = int(caselle.size()) - 1;
    int i = corrente;
    for (size_t n = 0; n < caselle.size(); ++n) {
        // Box 0 is passed over at both ends: with five boxes, forward from 4 gives 1 and back from
        // 1 gives 4.
        if (verso > 0)
            i = i >= ultimo ? 1 : i + 1;
        else
            i = i <= 1 ? ultimo : i - 1;
        if (CasellaRaggiungibile(caselle[size_t(i)], finestra))
            break;
    }
    return i;
}

void EntraCasellaCliente(QWidget* casella, const QString& testo)
{
    StatoFinestre& sf = statoFinestre();
    // The flag is spent here, so it covers a single entry.
    if (sf.gfCampoGestito) {
        sf.gfCampoGestito = false;
        return;
    }
    statoClienti().giI = 0;
    const bool ritorno = RitornoCasella(casella);
    if (auto* e = qobject_cast<QLineEdit*>(casella); e && ritorno)
        SelezionaTesto(e);
    else if (e)
        SelezionaTestoCampo(e);
    else if (!ritorno)
        sf.gsTestoAttivo = testo.trimmed();
}

void RipristinaTestoCasella(QWidget* casella)
{
    const QString t = statoFinestre().gsTestoAttivo;
    if (auto* e = qobject_cast<QLineEdit*>(casella)) {
        e->setText(t);
        e->selectAll();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(casella)) {
        p->setPlainText(t);
    }
}

} // namespace vestra
