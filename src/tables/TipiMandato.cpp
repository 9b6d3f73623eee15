/*
 * Loads and saves mandate types, prepares the data their editor relies on, and builds the texts of
 * the map's amount columns. PreparaTipiMandato comes first, since it calls CreaTabTipiMand before
 * the rows are read. Rows are reached through the code helpers, which settle which stored key a
 * given code means. Column headings live in an ini file instead of the database, and a blank one
 * falls back to a numbered default.
 */
#include "tables/TipiMandato.h"

#include <QSqlQuery>

#include "core/CodiciTabelle.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "services/Liste.h"

namespace vestra {

namespace {

const QString kSezione = QStringLiteral("GESMAPPATDBG");

} // namespace

const QStringList& VociTipoMandato()
{
    // Items sit one place after the stored kind: kind 0 is item 1 "FONDO", kind 9 is item 10 "A
    // SOLI SALDI", and -1 falls on the blank item 0.
    static const QStringList v = {QStringLiteral(" "),          QStringLiteral("FONDO"),
                                  QStringLiteral("TITOLO"),     QStringLiteral("PENSIONE"),
                                  QStringLiteral("RENDIPAC"),   QStringLiteral("CONTO CORRENTE"),
                                  QStringLiteral("SICAV"),      QStringLiteral("POLIZZA VITA"),
                                  QStringLiteral("ASSICURAZIONE"), QStringLiteral("RISORSE ESTERNE"),
                                  QStringLiteral("A SOLI SALDI")};
    return v;
}

Esito PreparaTipiMandato()
{
    const QString errore = QStringLiteral("ERRORE IN PREPARAZIONE DEI TIPI MANDATI");
    Database& d = db();
    CreaTabTipiMand();
    // Nothing is written when no mandate lacks its map column, nor where the
    // mandates cannot be written (a book opened for consultation).
    bool letto = false;
    // EXISTS yields 0 or 1 and can stop at the first null. letto tells a failed read from a true
    // 0, which would otherwise pass as nothing to do.
    const QVariant senzaMappa =
        d.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Mandati WHERE ManMappa IS NULL)"), {}, &letto);
    if (!letto || !senzaMappa.isValid())
        return Esito::fallito(errore, d.lastError());
    // A read-only Mandati counts as success, so the editor can still open on such a book.
    if (senzaMappa.toInt() == 0 || d.isTableReadOnly(QStringLiteral("Mandati")))
        return Esito::riuscito();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(errore, d.lastError());
    if (!d.exec(QStringLiteral("UPDATE Mandati SET ManMappa = 'F' WHERE ManMappa IS NULL")))
        return Esito::fallito(errore, d.lastError());
    if (!tr.commit())
        return Esito::fallito(errore, d.lastError());
    return Esito::riuscito();
}

std::optional<TipoMandato> LeggiTipoMandato(const QString& codice)
{
    // TrovaCodice turns the given code into the key as stored; the SELECT then binds that key, so
    // it reads the same row that was found.
    const std::optional<CodiceMemorizzato> riga = TrovaCodice({QStringLiteral("TabTipiMand"), QStringLiteral("Codice")}, codice);
    if (!riga)
        return std::nullopt;
    QSqlQuery q = db().query(
        QStringLiteral("SELECT Codice, Descrizione, Tipo, Colonna FROM TabTipiMand WHERE Codice = ? LIMIT 1"),
        {riga->chiave});
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    if (!q.next())
        return std::nullopt;
    TipoMandato t;
    t.codice = q.value(0).toString();
    t.descrizione = q.value(1).toString();
    const int tipo = int(ValoreNumerico(q.value(2)));
    // Out-of-range numbers become -1 instead of reaching the lists: a kind of 12 gives -1. For the
    // column below, 10 is still valid and 11 is not.
    t.tipo = tipo >= 0 && tipo <= 9 ? tipo : -1;
    const int colonna = int(ValoreNumerico(q.value(3)));
    t.colonna = colonna >= 0 && colonna <= 10 ? colonna : -1;
    return t;
}

Esito SalvaTipoMandato(const TipoMandato& t)
{
    // The code becomes a CodiceIndicato with no displayed row attached, so the text alone names
    // the row.
    return SalvaTipoMandato(t.codice, t);
}

Esito SalvaTipoMandato(const CodiceIndicato& codice, const TipoMandato& t)
{
    const QString errore = QStringLiteral("Errore in scrittura: operazione impossibile");
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(errore, d.lastError());
    // The type's code stays as stored: the mandates name it so.
    const EsitoCodice e = ScriviCodice({QStringLiteral("TabTipiMand"), QStringLiteral("Codice")}, codice,
                                       {{QStringLiteral("Descrizione"), t.descrizione},
                                        {QStringLiteral("Tipo"), QString::number(t.tipo)},
                                        {QStringLiteral("Colonna"), t.colonna}});
    // ScriviCodice carries its own error text, so that is reported here instead of the database's
    // last error.
    if (!e)
        return Esito::fallito(errore, e.errore);
    if (!tr.commit())
        return Esito::fallito(errore, d.lastError());
    return Esito::riuscito();
}

QString IntestazioneColonnaMappa(const QString& fileIni, int n)
{
    // Column 3 reads key COLIMPO3 and gives "IMPORTO 3" when the value is missing or only blanks.
    const QString t = LeggiIni(fileIni, kSezione, QStringLiteral("COLIMPO") + QString::number(n)).trimmed();
    return t.isEmpty() ? QStringLiteral("IMPORTO ") + QString::number(n) : t;
}

void ScriviIntestazioneColonnaMappa(const QString& fileIni, int n, const QString& testo)
{
    ScriviIni(fileIni, kSezione, QStringLiteral("COLIMPO") + QString::number(n), testo);
}

QString VoceColonnaMappa(int n, const QString& intestazione)
{
    // Covers -1, the out-of-range column, as well as 0, so both show as not totalled.
    if (n <= 0)
        return QStringLiteral("0=NON TOTALIZZARE");
    // Padding to two characters lines up the items: " 3=IMPORTO 3" above "10=IMPORTO 10". The
    // number must stay in front of the equals sign.
    return QString::number(n).rightJustified(2) + QLatin1Char('=') + intestazione;
}

} // namespace vestra
