#pragma once
// Shared table recordsets: one per table, kept for the whole run beside its
// "open" flag in the global state (statoCore().gfClientiAperto, ...). Users read the
// flag first; when it is clear they open, use and close; when it is set they
// use the open recordset and leave it open.
//
// Every table recordset here is a keyed table recordset on the program's
// connection (platform/db): Seek works on the index set at open.
#include "core/StatoCore.h"
#include <QString>
#include <QVariantList>

#include "platform/db/Recordset.h"

namespace vestra {

Recordset& grsClienti();
Recordset& grsCointestatari();
Recordset& grsCliCollegati();
Recordset& grsColori();
Recordset& grsColoriGrp();
Recordset& grsIndici();
Recordset& grsLayout();
Recordset& grsMandati();
Recordset& grsMovimenti();
Recordset& grsTabProdotti();
Recordset& grsSquadre();
Recordset& grsArchivio();
Snapshot& grsLavoro();          // read-only: the statement in gsSQL on the work file
// The code-table recordset: mode 1 is the table gsNomeTabella (grsTabella),
// mode 2 a snapshot of gsSQL (grsTabellaSql).
Recordset& grsTabella();
Snapshot& grsTabellaSql();

// Open routines. On failure they show the table's message with Retry and
// Cancel ("ERRORE APERTURA TABELLA"); Retry opens again, Cancel leaves the
// flag false.
void ApriClienti(QString& tabella);
void ApriCointestatari();        // does nothing when already open
void ApriCliCollegati();
void ApriColori();
void ApriColoriGrp();
void ApriIndici();
void ApriLayout();               // silent: only clears its flag on failure
void ApriMandati();
void ApriMovimenti();            // the table named by gsTabMovimenti
void ApriTabProdotti();
void ApriSquadre();
void ApriArchivio(const QString& tabella, const QString& nomeVisualizzato);
// gsSQL on the work file; binds are the values of its "?" placeholders.
void ApriRecordsetLavoro(const QVariantList& binds = {});

void ChiudiClienti();
void ChiudiCointestatari();
void ChiudiCliCollegati();
void ChiudiLayout();
void ChiudiMandati();
void ChiudiMovimenti();
void ChiudiTabProdotti();
void ChiudiRecordsetLavoro();
void ChiudiSquadre();

void ApriTabella(int modo, const QVariantList& binds = {});
void ChiudiTabella();

// The movement tables a name held in a global may stand for; any other name
// is refused (it would otherwise become part of SQL text).
bool TabellaMovimentiValida(const QString& nome);
// The same for the movement work tables (gsTabMovLavoro).
bool TabellaMovLavoroValida(const QString& nome);

// Closes every shared recordset and clears the flags (the connection stays).
void ChiudiArchiviCondivisi();

} // namespace vestra
