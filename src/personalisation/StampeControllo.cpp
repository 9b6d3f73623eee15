/*
 * Turns the check rows and the list of personalised clients into what leaves the screen: CSV bytes
 * held in memory, or filled print tables. The CSV side only reads WWkPersCli and leaves the file
 * writing to its caller. The two preparation functions empty their target tables before filling
 * them, so each run replaces the previous one. They pass data on through the database alone and
 * return an Esito carrying the failed step's text and the database error.
 */
#include "personalisation/StampeControllo.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "core/Percorsi.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "services/Csv.h"

namespace vestra {

namespace {

// Empty text does not convert, so a row with a NULL or blank WkColore counts as not numeric and is
// left out of the CSV.
bool numerico(const QString& testo)
{
    bool ok = false;
    testo.trimmed().toDouble(&ok);
    return ok;
}

QString valoreCsv(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return NumeroCsv(v);
    default:
        return CampoCsv(v.toString());
    }
}

QStringList colonne(const QString& tabella)
{
    QStringList out;
    QSqlQuery q = db().query(QStringLiteral("PRAGMA table_info(%1)").arg(tabella));
    while (q.next())
        out << q.value(1).toString();
    return out;
}

} // namespace

QString PercorsoRigheCheckCsv(int cliente)
{
    // No separator is inserted, so gsCartellaTemp has to end with one for the file to land inside
    // that folder.
    return percorsi().gsCartellaTemp + QStringLiteral("expppc") + QString::number(cliente) + QStringLiteral(".csv");
}

ContenutoCheckCsv ContenutoRigheCheckCsv()
{
    ContenutoCheckCsv out;
    QSqlQuery q = db().query(QStringLiteral("SELECT * FROM WWkPersCli ORDER BY WkGruppo, WkProdotto"));
    if (!q.isActive()) {
        out.esito = Esito::fallito(QString(), db().lastError());
        return out;
    }
    const QSqlRecord r = q.record();
    // Without a WkColore column this is -1 and the loop skips every row, leaving the content
    // empty.
    const int colore = r.indexOf(QStringLiteral("WkColore"));
    QStringList intestazione;
    for (int i = 0; i < r.count(); ++i)
        intestazione << r.fieldName(i).mid(2).toUpper();
    QByteArray corpo;
    while (q.next()) {
        if (colore < 0 || !numerico(q.value(colore).toString()))
            continue;
        QStringList campi;
        for (int i = 0; i < r.count(); ++i)
            campi << valoreCsv(q.value(i));
        corpo += RigaCsv(campi);
        ++out.righe;
    }
    if (out.righe > 0)
        out.contenuto = RigaCsv(intestazione) + corpo;
    return out;
}

QString TestoDataStampa(const QString& giorno, const QString& mese, const QString& anno)
{
    return giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/') + anno.trimmed();
}

Esito PreparaStampaPersonalizzazione(const TestataStampaCheck& t)
{
    Database& d = db();
    // The rows the report reads: every check row, in the fields both tables have.
    const QStringList origine = colonne(QStringLiteral("WWkPersCli"));
    // The one list serves both sides of the INSERT, so values are matched by name even if the
    // tables order their columns differently.
    QStringList comuni;
    for (const QString& c : colonne(QStringLiteral("WkPersCli")))
        if (origine.contains(c, Qt::CaseInsensitive))
            comuni << c;
    const QString campi = comuni.join(QStringLiteral(", "));
    // These statements run in order before the transaction opens, so a later failure of the header
    // does not undo them through tr.
    if (comuni.isEmpty() || !d.exec(QStringLiteral("DELETE FROM PrtTesta")) ||
        !d.exec(QStringLiteral("DELETE FROM WkPersCli")) ||
        !d.exec(QStringLiteral("INSERT INTO WkPersCli (%1) SELECT %1 FROM WWkPersCli").arg(campi)))
        return Esito::fallito(kErrorePuliziaStampa, d.lastError());

    Transaction tr;
    if (!tr.active())
        return Esito::fallito(kErroreAggiornamentoStampa, d.lastError());
    // Position decides the field: 1 to 5 are these values, 6 to 9 fuori, 10 to 13 totale, 14 the
    // limits text. Inserting a value midway shifts all that follow.
    QVariantList valori{t.codice, t.nome, t.dataDa, t.dataA, t.nettoLordo};
    for (const QString& s : t.fuori)
        valori << s;
    for (const QString& s : t.totale)
        valori << s;
    valori << (t.soloOltreLimiti ? QStringLiteral("FONDI OLTRE I LIMITI") : QString(""));
    QStringList nomi, segni;
    for (int i = 1; i <= valori.size(); ++i) {
        nomi << QStringLiteral("TCampo%1").arg(i);
        segni << QStringLiteral("?");
    }
    if (!d.exec(QStringLiteral("INSERT INTO PrtTesta (%1) VALUES (%2)").arg(nomi.join(", "), segni.join(", ")), valori) ||
        !tr.commit())
        return Esito::fallito(kErroreAggiornamentoStampa, d.lastError());
    return Esito::riuscito();
}

Esito PreparaStampaElencoPers(bool soloOltreLimiti, const std::array<bool, kTipiEsito>& spunte,
                              const OrdineElencoPers& ordine)
{
    Database& d = db();
    if (!d.exec(QStringLiteral("DELETE FROM PrtCorpo")))
        return Esito::fallito(kErrorePuliziaStampa, d.lastError());
    QString filtro;
    // With kinds 1 and 3 ticked this gives " WHERE CliOut1 > ' ' OR CliOut3 > ' '"; NULL and empty
    // outcomes fail the comparison.
    if (soloOltreLimiti)
        for (int i = 0; i < kTipiEsito; ++i)
            if (spunte[i])
                filtro += (filtro.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" OR ")) +
                          QStringLiteral("CliOut%1 > ' '").arg(i);
    // The sort field comes from our own column table, never from the user.
    QString campo = ordine.campo;
    if (!nomeTabellaValido(campo))
        campo = QStringLiteral("CliCodice");
    // Columns pair by position and not in numeric order: CliOut2, CliOut1, CliOut0 go to CCampo6,
    // 7, 8, and CliCheck comes last for CCampo9. OR IGNORE skips a row that breaks a uniqueness
    // constraint instead of failing the whole insert.
    const QString sql = QStringLiteral(
        "INSERT OR IGNORE INTO PrtCorpo (CNumero1, CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7,"
        " CCampo8, CCampo10, CCampo11, CNumero2, CNumero3, CNumero4, CNumero5, CNumero6, CNumero7, CCampo9)"
        " SELECT CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliProvincia, CliLocalita, CliOut2, CliOut1, CliOut0,"
        " CliOut3, CliOut4, CliInvestito, CliSaldo, CliDifferenza, CliDiffPerc, CliPercPrfMin, CliPercPrfMax, CliCheck"
        " FROM CliCkPersCli") + filtro + QStringLiteral(" ORDER BY ") + campo +
        (ordine.ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    if (!d.exec(sql))
        return Esito::fallito(kErroreAggiornamentoElenco, d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
