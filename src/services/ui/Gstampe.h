#pragma once
// The one path every print takes: the calling routine fills the print work
// tables (PrtTesta, PrtCorpo, PrtPiede or the report's own table), sets
// gsModuloStampa and calls Gstampe with the conditions its report needs.
#include "platform/report/ReportData.h"
#include "platform/report/ReportOutput.h"

class QWidget;

namespace vestra {

// Runs the report gsModuloStampa (with or without ".rpt"; the global loses
// that ending) with the output kind gsTipoStampa, which is the same after the
// print as before. gsFormulaSelezione is emptied: filters are given here.
report::Esito Gstampe(const report::Filtro& filtro = {}, QWidget* parent = nullptr);

} // namespace vestra
