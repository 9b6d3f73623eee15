/*
 * Keeps the exchange rates of a day: lists the currencies from TabNazioni, fills each row with the
 * rate valid at the day, takes the figures typed over them and writes the outcome to TabCambi. The
 * rows carry the state between these steps: a rapporto without a cifra marks a typed rate, and
 * flag "N" beside a caricato marks an older one. SalvaCambi chooses its writes by those marks and
 * leaves the rows unaltered, so CambiSalvati has to follow it on the same rows to settle them for
 * the next edit.
 */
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

// "RAPPORTO" as loaded: the stored rate behind its rounded text, or the 0
// of a currency with no rate.
TestoCifra comeCaricato(const RigaCambio& r)
{
    return r.caricato ? TestoCifra(formatNumber(*r.caricato, kFormatoCambio), *r.caricato)
                      : TestoCifra(QStringLiteral("0"), 0.0);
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
        const Cambio c = CambioAllaData(r.moneta(), giorno, opzioni);
        r.variazione = QStringLiteral(" ");
        if (c.data == kNessunaRiga) {
            r.caricato.reset();
            r.rapporto = comeCaricato(r);
            r.flag = QStringLiteral("N");
            r.originale = QStringLiteral(" ");
            continue;
        }
        r.caricato = c.valore;
        // Needs caricato already set, since comeCaricato builds both the text and the figure from
        // it.
        r.rapporto = comeCaricato(r);
        r.flag = c.data == giorno ? QStringLiteral(" ") : QStringLiteral("N");
        // The original is the rounded text, so ScriviRapporto measures the variation from the
        // figure on screen and not from the stored decimals.
        r.originale = r.rapporto.testo;
    }
}

CifraDigitata LeggiRapporto(const QString& testo)
{
    CifraDigitata c = LeggiCifraDigitata(testo, {GenereCifra::Decimali, SegnoCifra::NonNegativa});
    // A blank must not pass for 0, because a typed 0 makes SalvaCambi delete the rate of the day.
    if (c.ok() && testo.trimmed().isEmpty())
        c.rifiuto = RifiutoCifra::Illeggibile;
    return c;
}

CifraDigitata ScriviRapporto(RigaCambio& riga, const QString& testo)
{
    const CifraDigitata c = LeggiRapporto(testo);
    if (!c.ok())
        return c;
    const TestoCifra caricato = comeCaricato(riga);
    // Both sides go through the same reader, so the comparison is between figures as shown. With
    // 1.23456789 stored, typing the six-decimal 1.234568 counts as no change and the stored
    // decimals survive; typing 0 over a currency with no rate likewise leaves nothing to save.
    if (LeggiRapporto(caricato.testo).valore == c.valore) {
        riga.rapporto = caricato;
        riga.variazione = QStringLiteral(" ");
        return c;
    }
    riga.rapporto = TestoCifra(testo);
    const double originale = LeggiRapporto(riga.originale).valore;
    // A zero original would divide by zero. From 1.25 to 1.30 the variation is 0.05 * 100 / 1.25 =
    // 4 percent.
    if (originale != 0)
        riga.variazione = formatNumber((c.valore - originale) * 100 / originale, kFormatoVariazione);
    return c;
}

Esito SalvaCambi(const QVector<RigaCambio>& righe, int giorno)
{
    const QString titolo = QStringLiteral("ERRORE IN AGGIORNAMENTO DEI CAMBI: NESSUN CAMBIO MEMORIZZATO");
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(titolo, d.lastError());
    // The upsert lets the same day be saved repeatedly. Rows whose codes differ only in outer
    // blanks share one key, so when both are written the later one in the list wins.
    const QString scrivi = QStringLiteral(
        "INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)"
        " ON CONFLICT (CmbMoneta, CmbData) DO UPDATE SET CmbValore = excluded.CmbValore");
    const QString togli = QStringLiteral("DELETE FROM TabCambi WHERE CmbMoneta = ? AND CmbData = ?");
    for (const RigaCambio& r : righe) {
        bool ok = true;
        if (r.cambiato()) {
            const double v = ValoreCifra(r.rapporto);
            ok = v > 0 ? d.exec(scrivi, {r.moneta(), giorno, v}) : d.exec(togli, {r.moneta(), giorno});
        } else if (r.copiaDelGiornoPrima()) {
            // Writes caricato and not the text, which would lose the decimals beyond the sixth.
            ok = d.exec(scrivi, {r.moneta(), giorno, *r.caricato});
        }
        if (!ok)
            return Esito::fallito(titolo, d.lastError());
    }
    if (!tr.commit())
        return Esito::fallito(titolo, d.lastError());
    return Esito::riuscito();
}

void CambiSalvati(QVector<RigaCambio>& righe)
{
    for (RigaCambio& r : righe) {
        // The rate now belongs to the day: with the flag cleared the row no longer counts as a
        // copy, and a second save skips it.
        if (r.copiaDelGiornoPrima()) {
            r.flag = QStringLiteral(" ");
            continue;
        }
        if (!r.cambiato())
            continue;
        // The text stays as typed; behind it, what the day now holds.
        const double v = ValoreCifra(r.rapporto);
        // Giving the text a figure again makes cambiato() false, so the row counts as loaded.
        r.rapporto.cifra = v;
        if (v > 0) {
            r.caricato = v;
            r.flag = QStringLiteral(" ");
        } else {
            r.caricato.reset();
            r.flag = QStringLiteral("N");
        }
    }
}

Esito SalvaOrdineValute(const QStringList& codici)
{
    const QString titolo = QStringLiteral("Errore in aggiornamento tabella NAZIONI");
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(titolo, d.lastError());
    // Positions start from 1 because CaricaValute leaves out a GesCmb of 0. The codes must be the
    // stored keys, blanks included, and a currency missing from the list keeps its old position.
    for (int i = 0; i < codici.size(); ++i)
        if (!d.exec(QStringLiteral("UPDATE TabNazioni SET GesCmb = ? WHERE Codice = ?"), {i + 1, codici.at(i)}))
            return Esito::fallito(titolo, d.lastError());
    if (!tr.commit())
        return Esito::fallito(titolo, d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
