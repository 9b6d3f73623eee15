#include "prices/Cambi.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

#include <QSqlQuery>

namespace vestra {

namespace {

const QString kFormatoCambio = QStringLiteral("#,##0.000000");
const QString kFormatoVariazione = QStringLiteral("#0.000");
// The day a rate reader gives back when it found no stored row.
constexpr int kNessunaRiga = 99999;

QString testoONulla(const QVariant& v)
{
    const QString t = ValoreTesto(v, QStringLiteral(" "));
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

} // namespace

QVector<RigaCambio> CaricaValute(int modo)
{
    QString sql = QStringLiteral("SELECT Codice, Descrizione FROM TabNazioni WHERE GesCmb > 0");
    if (modo == kCambiDatati)
        sql += QStringLiteral(" AND TipoNaz = 'N'");
    sql += QStringLiteral(" ORDER BY GesCmb, Codice");
    QSqlQuery q = db().query(sql);
    richiedi(q.isActive(), db().lastError());
    QVector<RigaCambio> righe;
    while (q.next()) {
        RigaCambio r;
        r.codice = testoONulla(q.value(0));
        r.descrizione = testoONulla(q.value(1));
        righe.append(r);
    }
    return righe;
}

void CaricaCambiAllaData(QVector<RigaCambio>& righe, int giorno, const OpzioniIndici& opzioni)
{
    for (RigaCambio& r : righe) {
        const Cambio c = CambioAllaData(r.codice, giorno, opzioni);
        r.variazione = QStringLiteral(" ");
        if (c.data == kNessunaRiga) {
            r.rapporto = QStringLiteral("0");
            r.flag = QStringLiteral("N");
            r.originale = QStringLiteral(" ");
            continue;
        }
        r.rapporto = formatNumber(c.valore, kFormatoCambio);
        r.flag = c.data == giorno ? QStringLiteral(" ") : QStringLiteral("N");
        r.originale = r.rapporto;
    }
}

void ScriviRapporto(RigaCambio& riga, const QString& testo)
{
    bool ok = false;
    const double v = ValoreDecimale(testo.trimmed(), &ok);
    riga.rapporto = ok && !testo.trimmed().isEmpty() ? testo : QStringLiteral("0");
    const double originale = ValoreDecimale(riga.originale.trimmed());
    if (originale != 0)
        riga.variazione = formatNumber((v - originale) * 100 / originale, kFormatoVariazione);
}

Esito SalvaCambi(const QVector<RigaCambio>& righe, int giorno)
{
    const QString titolo = QStringLiteral("ERRORE IN AGGIORNAMENTO DEI CAMBI: NESSUN CAMBIO MEMORIZZATO");
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(titolo, d.lastError());
    const QString scrivi = QStringLiteral(
        "INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)"
        " ON CONFLICT (CmbMoneta, CmbData) DO UPDATE SET CmbValore = excluded.CmbValore");
    const QString togli = QStringLiteral("DELETE FROM TabCambi WHERE CmbMoneta = ? AND CmbData = ?");
    for (const RigaCambio& r : righe) {
        const double v = ValoreDecimale(r.rapporto.trimmed());
        const bool ok = v > 0 ? d.exec(scrivi, {r.codice, giorno, v}) : d.exec(togli, {r.codice, giorno});
        if (!ok)
            return Esito::fallito(titolo, d.lastError());
    }
    if (!tr.commit())
        return Esito::fallito(titolo, d.lastError());
    return Esito::riuscito();
}

Esito SalvaOrdineValute(const QStringList& codici)
{
    const QString titolo = QStringLiteral("Errore in aggiornamento tabella NAZIONI");
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(titolo, d.lastError());
    for (int i = 0; i < codici.size(); ++i)
        if (!d.exec(QStringLiteral("UPDATE TabNazioni SET GesCmb = ? WHERE Codice = ?"), {i + 1, codici.at(i)}))
            return Esito::fallito(titolo, d.lastError());
    if (!tr.commit())
        return Esito::fallito(titolo, d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
