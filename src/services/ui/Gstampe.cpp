/*
 * Builds one StampaReport job from the session's report name and the settings' output kind, runs
 * it, then puts the output kind back and empties the selection formula whatever the outcome.
 */
#include "services/ui/Gstampe.h"

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "services/ui/StampaReport.h"

namespace vestra {

report::Esito Gstampe(const report::Filtro& filtro, QWidget* parent)
{
    const QString tipo = impostazioni().gsTipoStampa;

    // "Lista.rpt" has 9 characters, so left(5) leaves "Lista"; the job then gets the ending
    // exactly once.
    if (sessione().gsModuloStampa.toUpper().contains(QLatin1String(".RPT")))
        sessione().gsModuloStampa = sessione().gsModuloStampa.left(sessione().gsModuloStampa.trimmed().size() - 4);

    StampaReport job;
    job.setStTipoStampa(impostazioni().gsTipoStampa);
    job.setStIntestazioneVideo(QStringLiteral("Modulo:  '") + sessione().gsModuloStampa + QStringLiteral("'"));
    job.setStNomeModuloStampa(sessione().gsModuloStampa + QStringLiteral(".rpt"));
    job.setStCopie(1);
    job.setStFiltro(filtro);
    job.setStObjStampante(parent);
    const report::Esito esito = job.lancioStampa();

    sessione().gsFormulaSelezione.clear();
    modificaImpostazioni().gsTipoStampa = tipo;
    return esito;
}

} // namespace vestra
