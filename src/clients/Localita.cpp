/*
 * Searches, steps through, stores and deletes the localities, and translates province and region
 * codes. A row is identified by name and CAP together, and that pair is also the order in which
 * the browsing functions move. An empty CAP is stored as one space, and saving and deleting apply
 * the same conversion so that they meet on the same key. Single-row reads share one helper that
 * selects a fixed list of columns.
 */
#include "clients/Localita.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/CodiciTabelle.h"
#include "core/db/Connessioni.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace vestra {

namespace {

// riga() reads these columns by position and SalvaLocalita binds its values in the same order, so
// all three must change together.
const QString kColonne = QStringLiteral("LocLocalita, LocCAP, LocProvincia, LocPrefisso, LocRegione");

RigaLocalita riga(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString()};
}

// An empty result means either no row or a failed query; LocalitaLeggibile is the call that tells
// whether the table can be read.
std::optional<RigaLocalita> una(const QString& sql, const QVariantList& valori)
{
    QSqlQuery q = gdbDati().query(sql, valori);
    if (q.isActive() && q.next())
        return riga(q);
    return std::nullopt;
}

QString oSpazio(const QString& t)
{
    // Only a blank text is replaced; any other is returned untrimmed, with its blanks.
    return t.trimmed().isEmpty() ? QStringLiteral(" ") : t;
}

const QString kErroreScrittura = QStringLiteral("Errore in scrittura: operazione impossibile");

} // namespace

QVector<RigaLocalita> CercaLocalita(const QString& testo, int massimo, bool* ok)
{
    QVector<RigaLocalita> righe;
    // Every name that begins with the text lies between the text and the
    // text followed by the highest character: the index answers.
    QSqlQuery q = gdbDati().query(QStringLiteral("SELECT ") + kColonne
                                      + QStringLiteral(" FROM LOCALITA WHERE LocLocalita >= ? AND LocLocalita < ?"
                                                       " ORDER BY LocLocalita, LocCAP LIMIT ?"),
                                  {testo, testo + QChar(0xFFFF), massimo});
    if (ok)
        *ok = q.isActive();
    while (q.isActive() && q.next())
        righe.push_back(riga(q));
    return righe;
}

std::optional<RigaLocalita> LeggiLocalita(const QString& localita, const QString& cap)
{
    // Both sides are trimmed, so an empty CAP finds the row stored with " ". The browsing
    // functions below compare the stored texts as they are.
    return una(QStringLiteral("SELECT ") + kColonne
                   + QStringLiteral(" FROM LOCALITA WHERE TRIM(LocLocalita) = ? AND TRIM(LocCAP) = ? LIMIT 1"),
               {localita.trimmed(), cap.trimmed()});
}

int LarghezzaCampoLocalita()
{
    QSqlQuery q = gdbDati().query(QStringLiteral("PRAGMA table_info(LOCALITA)"));
    while (q.isActive() && q.next())
        if (q.value(1).toString().compare(QLatin1String("LocLocalita"), Qt::CaseInsensitive) == 0) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\((\\d+)\\)")).match(q.value(2).toString());
            if (m.hasMatch())
                return std::min(60, m.captured(1).toInt());
        }
    return 50;
}

bool LocalitaLeggibile(QString* errore)
{
    bool ok = false;
    // WHERE 0 lets no row through, yet the statement must still compile, so a missing table shows
    // up without a scan. The count itself is ignored and only the flag matters.
    gdbDati().scalar(QStringLiteral("SELECT COUNT(*) FROM LOCALITA WHERE 0"), {}, &ok);
    if (!ok && errore)
        *errore = gdbDati().lastError();
    return ok;
}

int ContaLocalita()
{
    return gdbDati().scalar(QStringLiteral("SELECT COUNT(*) FROM LOCALITA")).toInt();
}

std::optional<RigaLocalita> PrimaLocalitaDa(const QString& localita)
{
    return una(QStringLiteral("SELECT ") + kColonne
                   + QStringLiteral(" FROM LOCALITA WHERE LocLocalita >= ? ORDER BY LocLocalita, LocCAP LIMIT 1"),
               {localita});
}

std::optional<RigaLocalita> LocalitaSuccessiva(const QString& localita, const QString& cap)
{
    // Compares the pair and not just the name, so that localities with several CAPs are not
    // skipped: after ROMA 00118 comes ROMA 00119, and only after the last CAP the next name. The
    // CAP must be passed as stored, " " when there is none.
    return una(QStringLiteral("SELECT ") + kColonne
                   + QStringLiteral(" FROM LOCALITA WHERE LocLocalita > ? OR (LocLocalita = ? AND LocCAP > ?)"
                                    " ORDER BY LocLocalita, LocCAP LIMIT 1"),
               {localita, localita, cap});
}

std::optional<RigaLocalita> LocalitaPrecedente(const QString& localita, const QString& cap)
{
    // Both columns are sorted downwards so that LIMIT 1 takes the nearest earlier row; ascending
    // order would return the first row of the table.
    return una(QStringLiteral("SELECT ") + kColonne
                   + QStringLiteral(" FROM LOCALITA WHERE LocLocalita < ? OR (LocLocalita = ? AND LocCAP < ?)"
                                    " ORDER BY LocLocalita DESC, LocCAP DESC LIMIT 1"),
               {localita, localita, cap});
}

Esito SalvaLocalita(const RigaLocalita& r)
{
    Database& d = gdbDati();
    Transaction t(d);
    if (!t.active())
        return Esito::fallito(kErroreScrittura, d.lastError());
    const QString cap = oSpazio(r.cap);
    const QVariantList valori{r.localita, cap, oSpazio(r.provincia), oSpazio(r.prefisso), r.regione};
    // ON CONFLICT needs a unique key on exactly these two columns. An existing pair gets the new
    // province, prefix and region, where `excluded` is the row offered; a changed name or CAP
    // makes another row and leaves the old one in place.
    const bool ok = d.exec(QStringLiteral("INSERT INTO LOCALITA (") + kColonne
                               + QStringLiteral(") VALUES (?, ?, ?, ?, ?) ON CONFLICT (LocLocalita, LocCAP) DO UPDATE"
                                                " SET LocProvincia = excluded.LocProvincia,"
                                                " LocPrefisso = excluded.LocPrefisso, LocRegione = excluded.LocRegione"),
                           valori)
                    && t.commit();
    if (!ok)
        return Esito::fallito(kErroreScrittura, d.lastError());
    return Esito::riuscito();
}

Esito EliminaLocalita(const QString& localita, const QString& cap)
{
    Database& d = gdbDati();
    Transaction t(d);
    // The CAP is converted as on saving, otherwise an empty one would miss its row. A pair that is
    // not stored deletes nothing and still succeeds.
    const bool ok = t.active()
                    && d.exec(QStringLiteral("DELETE FROM LOCALITA WHERE LocLocalita = ? AND LocCAP = ?"),
                              {localita, oSpazio(cap)})
                    && t.commit();
    if (!ok)
        return Esito::fallito(QStringLiteral("Errore in cancellazione: operazione impossibile"), d.lastError());
    return Esito::riuscito();
}

std::optional<ProvinciaNominata> CercaProvincia(const QString& codice)
{
    try {
        if (const std::optional<RigaTrovata> r
            = TrovaRigaCodice({QStringLiteral("TabProvincie"), QStringLiteral("Codice")}, codice, {QStringLiteral("Descrizione")}))
            return ProvinciaNominata{r->codice.chiave, r->valori.value(0).toString()};
    } catch (const ErroreDati&) {
    }
    return std::nullopt;
}

const QVector<Regione>& Regioni()
{
    // Built once, at the first call; the reference stays valid afterwards.
    static const QVector<Regione> r{
        {"ABR", "ABRUZZO"}, {"BAS", "BASILICATA"}, {"CAL", "CALABRIA"}, {"CAM", "CAMPANIA"},
        {"EMI", "EMILIA ROMAGNA"}, {"FRI", "FRIULI - VENEZIA GIULIA"}, {"LIG", "LIGURIA"}, {"LAZ", "LAZIO"},
        {"LOM", "LOMBARDIA"}, {"MAR", "MARCHE"}, {"MOL", "MOLISE"}, {"PIE", "PIEMONTE"},
        {"PUG", "PUGLIA"}, {"SAR", "SARDEGNA"}, {"SIC", "SICILIA"}, {"TOS", "TOSCANA"},
        {"TRE", "TRENTO"}, {"UMB", "UMBRIA"}, {"VAL", "VALLE D'AOSTA"}, {"VEN", "VENETO"},
    };
    return r;
}

QString ConvertiRegione(int modo, const QString& testo)
{
    // Blanks around the text are dropped but case counts: with modo 1 "LAZ" gives "LAZIO", with
    // modo 2 "LAZIO" gives "LAZ", and "lazio" gives an empty text, as does any other modo.
    const QString t = testo.trimmed();
    for (const Regione& r : Regioni()) {
        if (modo == 1 && t == QLatin1String(r.codice))
            return QString::fromLatin1(r.nome);
        if (modo == 2 && t == QLatin1String(r.nome))
            return QString::fromLatin1(r.codice);
    }
    return QString();
}

} // namespace vestra
