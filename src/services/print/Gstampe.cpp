/*
 * Turns the print request held in the globals into a StampaReport job for one copy, runs it and
 * hands back its outcome.
 */
#include "services/print/Gstampe.h"

#include "core/Globals.h"
#include "services/print/StampaReport.h"

namespace vestra {

report::Esito Gstampe(const report::Filtro& filtro, QWidget* parent)
{
    Globali& g = G();
    const QString tipo = g.gsTipoStampa;

    if (g.gsModuloStampa.toUpper().contains(QLatin1String(".RPT")))
        g.gsModuloStampa = g.gsModuloStampa.left(g.gsModuloStampa.trimmed().size() - 4);

    StampaReport job;
    job.setStTipoStampa(g.gsTipoStampa);
    job.setStIntestazioneVideo(QStringLiteral("Modulo:  '") + g.gsModuloStampa + QStringLiteral("'"));
    job.setStNomeModuloStampa(g.gsModuloStampa + QStringLiteral(".rpt"));
    job.setStCopie(1);
    job.setStFiltro(filtro);
    job.setStObjStampante(parent);
    const report::Esito esito = job.lancioStampa();

    // Reached after an error outcome too: a print that failed leaves no selection formula for the
    // next one, and the type is again the one found on entry.
    g.gsFormulaSelezione.clear();
    g.gsTipoStampa = tipo;
    return esito;
}

} // namespace vestra
