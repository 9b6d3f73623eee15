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

#include "core/lookups/ErroreDati.h"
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
Snapshot& grsLavoro();          // read-only: a statement on the work file
// The code-table recordset: mode 1 is the table gsNomeTabella (grsTabella),
// mode 2 a snapshot of a statement (grsTabellaSql).
Recordset& grsTabella();
Snapshot& grsTabellaSql();

// Open routines: one attempt each. On failure the flag stays false and the
// result holds the table's message and the engine's reason ("1: ...");
// the window asks Retry/Cancel ("ERRORE APERTURA TABELLA", see
// core/ui/Riprova.h) and calls again on Retry.
Esito ApriClienti(const QString& tabella);
Esito ApriCointestatari();        // does nothing when already open
Esito ApriCliCollegati();
Esito ApriColori();
Esito ApriColoriGrp();
Esito ApriIndici();
Esito ApriLayout();               // its failure has no message: nothing is shown
Esito ApriMandati();
Esito ApriMovimenti();            // the table named by gsTabMovimenti
Esito ApriTabProdotti();
Esito ApriSquadre();
Esito ApriArchivio(const QString& tabella, const QString& nomeVisualizzato);
// The statement on the work file; binds are the values of its "?" placeholders.
Esito ApriRecordsetLavoro(const QString& sql, const QVariantList& binds = {});

void ChiudiClienti();
void ChiudiCointestatari();
void ChiudiCliCollegati();
void ChiudiLayout();
void ChiudiMandati();
void ChiudiMovimenti();
void ChiudiTabProdotti();
void ChiudiRecordsetLavoro();
void ChiudiSquadre();

// Mode 1 opens the table gsNomeTabella, mode 2 the statement sql; the
// mode already open is kept.
Esito ApriTabella(int modo, const QString& sql = QString(), const QVariantList& binds = {});
void ChiudiTabella();

// The movement tables a name held in a global may stand for; any other name
// is refused (it would otherwise become part of SQL text).
bool TabellaMovimentiValida(const QString& nome);
// The same for the movement work tables (gsTabMovLavoro).
bool TabellaMovLavoroValida(const QString& nome);

// Closes every shared recordset and clears the flags (the connection stays).
void ChiudiArchiviCondivisi();

} // namespace vestra
