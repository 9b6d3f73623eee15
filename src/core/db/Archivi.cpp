/*
 * Holds the one shared instance of each recordset and opens and closes it together with its flag
 * in statoCore(). Most openers hand their recordset, flag, table, index and message to
 * apriCondiviso, which opens through apriTabella and turns a failure into an Esito. The closing
 * routines go by the flag, so flag and recordset must change together. The code-table pair works
 * differently: one number, gyTabellaAperta, records which of the two is in use.
 */
#include "core/db/Archivi.h"

#include <QSqlError>

#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "platform/db/Database.h"

namespace vestra {

// Each accessor owns a static object, built at its first call and kept until the program ends.
// Reopening assigns to that same object, so a reference taken earlier still names the current
// recordset.
#define VESTRA_RS(name)            \
    Recordset& name()              \
    {                              \
        static Recordset rs;       \
        return rs;                 \
    }
VESTRA_RS(grsClienti)
VESTRA_RS(grsCointestatari)
VESTRA_RS(grsCliCollegati)
VESTRA_RS(grsColori)
VESTRA_RS(grsColoriGrp)
VESTRA_RS(grsIndici)
VESTRA_RS(grsLayout)
VESTRA_RS(grsMandati)
VESTRA_RS(grsMovimenti)
VESTRA_RS(grsTabProdotti)
VESTRA_RS(grsSquadre)
VESTRA_RS(grsArchivio)
VESTRA_RS(grsTabella)
#undef VESTRA_RS

Snapshot& grsLavoro()
{
    static Snapshot s;
    return s;
}

Snapshot& grsTabellaSql()
{
    static Snapshot s;
    return s;
}

// The comparison is exact, case included: "movimenti" is refused. ApriMovimenti relies on it
// before the name reaches the database layer.
bool TabellaMovimentiValida(const QString& nome)
{
    return nome == QLatin1String("Movimenti") || nome == QLatin1String("Movimenti_CV");
}

bool TabellaMovLavoroValida(const QString& nome)
{
    static const QStringList tabelle{QStringLiteral("MovCliente"), QStringLiteral("MovPersCli"),
                                     QStringLiteral("MovCkPersCli"), QStringLiteral("MovPensione")};
    return tabelle.contains(nome);
}

namespace {

// The engine's number and description of a failed open, for the second line.
QString erroreApertura(const QString& descrizione)
{
    // SQLite reports a missing table or a bad statement as error 1.
    return QStringLiteral("1: ") + descrizione;
}

// Opens `table` into rs with `indice` (may be empty). Returns the failure
// text, empty on success.
QString apriTabella(Recordset& rs, const QString& table, const QString& indice)
{
    // Assigning drops whatever the shared object held before, even when the new open then fails.
    rs = Recordset(Database::current(), table);
    if (!rs.isOpen())
        return rs.lastError().isEmpty() ? QStringLiteral("Tabella %1 non disponibile").arg(table) : rs.lastError();
    // A table whose index cannot be set is closed again, since users count on seeking by it. The
    // error text is taken before close() can change it.
    if (!indice.isEmpty() && !rs.setIndex(indice)) {
        const QString e = rs.lastError();
        rs.close();
        return e;
    }
    return QString();
}

// The open routine shared by the table members: flag, open, index. The
// failure carries the table's message (empty for a silent table).
Esito apriCondiviso(Recordset& rs, bool& flag, const QString& table, const QString& indice, const QString& testo)
{
    // The flag is not tested here: a call while the table is open opens it afresh and loses the
    // current row. Callers read the flag first.
    flag = true;
    const QString err = apriTabella(rs, table, indice);
    if (err.isEmpty())
        return Esito::riuscito();
    flag = false;
    return Esito::fallito(testo, erroreApertura(err));
}

// With a clear flag the recordset is left alone, so closing twice does nothing the second time.
void chiudi(Recordset& rs, bool& flag)
{
    if (flag)
        rs.close();
    flag = false;
}

} // namespace

Esito ApriClienti(const QString& tabella)
{
    return apriCondiviso(grsClienti(), statoCore().gfClientiAperto, tabella, QStringLiteral("primaria"),
                  QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'CLIENTI'"));
}

Esito ApriCointestatari()
{
    if (statoCore().gfCointestatariAperto)
        return Esito::riuscito();
    return apriCondiviso(grsCointestatari(), statoCore().gfCointestatariAperto, QStringLiteral("Cointestatari"), QString(),
                  QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'COINTESTATARI'"));
}

Esito ApriCliCollegati()
{
    return apriCondiviso(grsCliCollegati(), statoCore().gfCliCollegatiAperto, QStringLiteral("CliCollegati"),
                  QStringLiteral("primaria"), QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'CLIENTI COLLEGATI'"));
}

Esito ApriColori()
{
    return apriCondiviso(grsColori(), statoCore().gfColoriAperto, QStringLiteral("Colori"), QStringLiteral("primaria"),
                  QStringLiteral("ERRORE IN APERTURA TABELLA 'COLORI'"));
}

Esito ApriColoriGrp()
{
    return apriCondiviso(grsColoriGrp(), statoCore().gfColoriGrpAperto, QStringLiteral("ColoriGrp"), QStringLiteral("primaria"),
                  QStringLiteral("ERRORE IN APERTURA TABELLA 'COLORIGRP'"));
}

Esito ApriIndici()
{
    return apriCondiviso(grsIndici(), statoCore().gfIndiciAperto, QStringLiteral("Indici"), QStringLiteral("primaria"),
                  QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'INDICI'"));
}

Esito ApriLayout()
{
    // The empty message is what makes this failure silent; the engine's reason is still in the
    // result.
    return apriCondiviso(grsLayout(), statoCore().gfLayoutAperto, QStringLiteral("Layout"), QStringLiteral("primaria"), QString());
}

Esito ApriMandati()
{
    return apriCondiviso(grsMandati(), statoCore().gfMandatiAperto, QStringLiteral("Mandati"), QStringLiteral("primaria"),
                  QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'MANDATI'"));
}

Esito ApriMovimenti()
{
    // The name is read at each opening, so a change of gsTabMovimenti takes effect at the next
    // ApriMovimenti and not on a recordset already open. No index is set here: whoever seeks must
    // set one first.
    const QString tab = percorsi().gsTabMovimenti;
    // A name outside the known movement tables is opened as nothing: the
    // open fails with the table's message.
    return apriCondiviso(grsMovimenti(), statoCore().gfMovimentiAperto,
                  TabellaMovimentiValida(tab) ? tab : QStringLiteral("?") + tab, QString(),
                  QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'MOVIMENTI'"));
}

Esito ApriTabProdotti()
{
    return apriCondiviso(grsTabProdotti(), statoCore().gfTabProdottiAperto, QStringLiteral("TabProdotti"), QStringLiteral("primaria"),
                  QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'PRODOTTI'"));
}

Esito ApriSquadre()
{
    return apriCondiviso(grsSquadre(), statoCore().gfSquadreAperto, QStringLiteral("Squadre"), QStringLiteral("primaria"),
                  QStringLiteral("ERRORE IN APERTURA TABELLA 'SQUADRE'"));
}

// One recordset and one flag serve whichever table is asked for, so a new call replaces the table
// in use. No index is set; CaricaNomeCliente, for one, sets "primaria" before it seeks.
Esito ApriArchivio(const QString& tabella, const QString& nomeVisualizzato)
{
    return apriCondiviso(grsArchivio(), statoCore().gfArchivioAperto, tabella, QString(),
                  QStringLiteral("ERRORE IN APERTURA ARCHIVIO ") + nomeVisualizzato);
}

Esito ApriRecordsetLavoro(const QString& sql, const QVariantList& binds)
{
    statoCore().gfLavoroAperto = true;
    // The new snapshot replaces the earlier one even when the statement fails, so the old rows are
    // gone either way. The failed snapshot is kept because the error text is read from it below.
    grsLavoro() = Snapshot(Database::current(), sql, binds);
    if (grsLavoro().ok())
        return Esito::riuscito();
    statoCore().gfLavoroAperto = false;
    return Esito::fallito(QStringLiteral("ERRORE IN APERTURA RECORDSET"), erroreApertura(grsLavoro().lastError()));
}

void ChiudiClienti() { chiudi(grsClienti(), statoCore().gfClientiAperto); }
void ChiudiCointestatari() { chiudi(grsCointestatari(), statoCore().gfCointestatariAperto); }
void ChiudiCliCollegati() { chiudi(grsCliCollegati(), statoCore().gfCliCollegatiAperto); }
void ChiudiLayout() { chiudi(grsLayout(), statoCore().gfLayoutAperto); }
void ChiudiMandati() { chiudi(grsMandati(), statoCore().gfMandatiAperto); }
void ChiudiMovimenti() { chiudi(grsMovimenti(), statoCore().gfMovimentiAperto); }
void ChiudiTabProdotti() { chiudi(grsTabProdotti(), statoCore().gfTabProdottiAperto); }
void ChiudiSquadre() { chiudi(grsSquadre(), statoCore().gfSquadreAperto); }

void ChiudiRecordsetLavoro()
{
    if (statoCore().gfLavoroAperto)
        grsLavoro() = Snapshot();
    statoCore().gfLavoroAperto = false;
}

Esito ApriTabella(int modo, const QString& sql, const QVariantList& binds)
{
    // Only the mode is compared. With mode 1 open a new gsNomeTabella is ignored, and with mode 2
    // a new sql; call ChiudiTabella first to move to another table or statement.
    if (statoCore().gyTabellaAperta == modo)
        return Esito::riuscito();
    if (statoCore().gyTabellaAperta >= 1 && statoCore().gyTabellaAperta <= 98)
        ChiudiTabella();
    // A mode other than 1 or 2 opens nothing and still succeeds, with just its number recorded.
    statoCore().gyTabellaAperta = modo;
    QString err;
    if (modo == 1) {
        err = apriTabella(grsTabella(), statoCore().gsNomeTabella, QString());
    } else if (modo == 2) {
        grsTabellaSql() = Snapshot(Database::current(), sql, binds);
        if (!grsTabellaSql().ok())
            err = grsTabellaSql().lastError();
    }
    if (err.isEmpty())
        return Esito::riuscito();
    // Back to 0, or a new attempt with the same mode would be taken for already open.
    statoCore().gyTabellaAperta = 0;
    return Esito::fallito(QStringLiteral("ERRORE IN APERTURA TABELLA ") + statoCore().gsNomeTabella, erroreApertura(err));
}

void ChiudiTabella()
{
    // Both recordsets are emptied, whichever mode was in use.
    if (statoCore().gyTabellaAperta != 0) {
        grsTabella().close();
        grsTabellaSql() = Snapshot();
    }
    statoCore().gyTabellaAperta = 0;
}

void ChiudiArchiviCondivisi()
{
    ChiudiClienti();
    ChiudiCointestatari();
    ChiudiCliCollegati();
    ChiudiLayout();
    ChiudiMandati();
    ChiudiMovimenti();
    ChiudiTabProdotti();
    ChiudiSquadre();
    ChiudiRecordsetLavoro();
    // From here on the recordsets are closed without a look at their flags, which are cleared by
    // hand. Colours, indices and the archive have no closing routine of their own.
    grsColori().close();
    statoCore().gfColoriAperto = false;
    grsColoriGrp().close();
    statoCore().gfColoriGrpAperto = false;
    grsIndici().close();
    statoCore().gfIndiciAperto = false;
    grsArchivio().close();
    statoCore().gfArchivioAperto = false;
    grsTabella().close();
    grsTabellaSql() = Snapshot();
    statoCore().gyTabellaAperta = 0;
}

} // namespace vestra
