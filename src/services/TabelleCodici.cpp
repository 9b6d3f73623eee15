/*
 * Lists the rows of a small code table whose code or description begins with a typed key. The kind
 * picks the column names and default widths, the table's declared sizes may then replace those
 * widths, and the search uses both to build its query and its fixed-width lines. Widths must
 * therefore be settled before the search runs, since it pads and cuts with whatever the definition
 * holds at that moment.
 */
#include "services/TabelleCodici.h"

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/util/Format.h"
#include "services/ProdottiRicerca.h"

#include <QSqlQuery>

namespace vestra {

namespace {

constexpr int kMassimaDescrizione = 40;

} // namespace

TabellaX DefinizioneTabellaX(const QString& tipo)
{
    TabellaX t;
    t.tipo = tipo.trimmed().toUpper();
    if (t.tipo == QLatin1String("GRUP")) {
        t.campoCodice = QStringLiteral("GrpCodice");
        t.campoDescrizione = QStringLiteral("GrpDescrizione");
        t.lungCodice = 1;
        t.lungDescrizione = 30;
    } else if (t.tipo == QLatin1String("AZIO")) {
        t.campoCodice = QStringLiteral("TbaCodice");
        t.campoDescrizione = QStringLiteral("TbaDescrizione");
        t.lungCodice = 5;
        t.lungDescrizione = 25;
    } else if (t.tipo == QLatin1String("STAP")) {
        t.campoCodice = QStringLiteral("Codice");
        t.campoDescrizione = QStringLiteral("Descrizione");
        t.lungCodice = 1;
        t.lungDescrizione = 20;
    } else {
        // An unknown kind leaves the type empty and the widths at 0; the search tests for that and
        // refuses it.
        t.tipo.clear();
    }
    return t;
}

QString DidascaliaTabellaX(const QString& tipo, const QString& qualeGruppo)
{
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("GRUP")) {
        QString d = QStringLiteral("GESTIONE GRUPPI  DI  PRODOTTI  ");
        if (!qualeGruppo.isEmpty())
            d += QLatin1Char('(') + qualeGruppo + QLatin1Char(')');
        return d;
    }
    if (t == QLatin1String("AZIO"))
        return QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI");
    if (t == QLatin1String("STAP"))
        return QStringLiteral("GESTIONE STATI DEGLI APPUNTAMENTI");
    return QString();
}

void LeggiLunghezzeCampi(TabellaX& t, const QString& tabella)
{
    if (nomeTabellaValido(tabella) && db().hasTable(tabella)) {
        const int c = LunghezzaDichiarata(tabella, 0);
        const int d = LunghezzaDichiarata(tabella, 1);
        // A size of 0 or less keeps the default, each column on its own.
        if (c > 0)
            t.lungCodice = c;
        if (d > 0)
            t.lungDescrizione = d;
    }
    // Applied outside the table check, so it limits a width set by the caller too: 60 becomes 40,
    // 25 stays.
    if (t.lungDescrizione > kMassimaDescrizione)
        t.lungDescrizione = kMassimaDescrizione;
}

EsitoTabellaX CercaElementiTabellaX(const TabellaX& t, const QString& tabella, const QString& chiave, int modo,
                                    int limite)
{
    EsitoTabellaX e;
    // The table name is joined into the SQL as text, because a placeholder cannot stand for a
    // name; it has to pass this test before any query is built.
    if (t.tipo.isEmpty() || !nomeTabellaValido(tabella) || !db().hasTable(tabella)) {
        e.ok = false;
        e.errore = QStringLiteral("Tabella %1 inesistente").arg(tabella);
        return e;
    }
    const QString campo = modo == 1 ? t.campoDescrizione : t.campoCodice;
    // Wildcards in the key are escaped before the closing % is added, so only that % matches
    // freely. An empty key leaves just the %, which matches every code or description that is not
    // null.
    const QString inizio = likeLiteral(chiave.trimmed()) + QLatin1Char('%');
    QString dove = QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(campo);
    QVariantList binds{inizio};
    if (modo != 1) {
        // A code stored with blanks before it is listed as that code, as in
        // every code list (these tables read a code trimmed).
        dove += QStringLiteral(" OR ltrim(%1) LIKE ? ESCAPE '\\'").arg(campo);
        binds << inizio;
    }
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%4)").arg(t.campoCodice, t.campoDescrizione, tabella, dove);
    // One row more than the limit is requested: with a limit of 100, a 101st row only sets altre
    // and is not returned.
    if (limite > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limite + 1);
    QSqlQuery q = db().query(sql, binds);
    if (!q.isActive()) {
        e.ok = false;
        e.errore = db().lastError();
        return e;
    }
    while (q.next()) {
        if (limite > 0 && e.righe.size() >= limite) {
            e.altre = true;
            break;
        }
        RigaTabellaX r;
        r.chiave = q.value(0).toString();
        r.codice = testoFisso(r.chiave, t.lungCodice);
        r.descrizione = testoFisso(q.value(1).toString(), t.lungDescrizione);
        // The searched column comes first in the line, so the text the user typed is matched at
        // its start.
        r.testo = modo == 1 ? r.descrizione + QStringLiteral(" - ") + r.codice
                            : r.codice + QStringLiteral(" - ") + r.descrizione;
        e.righe.append(r);
    }
    return e;
}

} // namespace vestra
