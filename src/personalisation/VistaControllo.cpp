/*
 * Turns stored text into typed values for the check screen: SQL rows become RigaControllo records
 * and INI strings become an ImpostazioniControllo. The row reader picks mandates, groups or the
 * total by comparing WkMandato with one portfolio key, and throws on a database failure, while the
 * clearing of ChkVarSaldi reports its failure in an Esito. The settings reader fetches strings
 * through small lambdas that also convert them, then replaces blank or out-of-range results for
 * the settings that have a default.
 */
#include "personalisation/VistaControllo.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "core/lookups/ErroreDati.h"
#include "personalisation/Limiti.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

const QString kParametri = QStringLiteral("PARAMETRI");

QString testo(const QSqlQuery& q, int i)
{
    return q.value(i).isNull() ? QString() : q.value(i).toString();
}

} // namespace

// One query serves the three views: the switch supplies only the comparison, and the portfolio key
// is bound to its placeholder. This relies on group keys, which start with blanks, sorting below
// that key and on mandate codes sorting above it: "   A" is then a group and "   z" the total.
QVector<RigaControllo> LeggiRigheControllo(VistaRighe vista, const QString& tabella)
{
    // A table name cannot be a bound parameter, so it is joined into the SQL text and must pass
    // this check first.
    if (!nomeTabellaValido(tabella))
        throw ErroreDati(QStringLiteral("Tabella non valida: ") + tabella);
    QString dove;
    switch (vista) {
    case VistaRighe::Mandati: dove = QStringLiteral("WkMandato > ?"); break;
    case VistaRighe::Gruppi: dove = QStringLiteral("WkMandato < ?"); break;
    case VistaRighe::Totale: dove = QStringLiteral("WkMandato = ?"); break;
    }
    const QString sql = QStringLiteral(
                            "SELECT WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkInvEff, WkSaldo, WkDifferenza,"
                            " WkDiffPerc, WkPercPrfMin, WkAdeguaMin, WkPercPrfMax, WkAdeguaMax, WkPesoInvEff,"
                            " WkPesoSaldo, WkPercAlcMin, WkPercAlcMax, WkColore, WkSfondo FROM ")
        + tabella + QStringLiteral(" WHERE ") + dove + QStringLiteral(" ORDER BY WkGruppo, WkProdotto, WkMandato");
    QSqlQuery q = db().query(sql, {kChiavePortafoglio});
    // An inactive query means the statement failed; without this test a database error would look
    // like an empty table.
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    QVector<RigaControllo> righe;
    while (q.next()) {
        RigaControllo r;
        r.mandato = testo(q, 0);
        r.gruppo = testo(q, 1);
        r.prodotto = testo(q, 2);
        r.descrizione = testo(q, 3);
        r.invEff = q.value(4);
        r.saldo = q.value(5);
        r.differenza = q.value(6);
        r.diffPerc = q.value(7);
        r.percPrfMin = q.value(8);
        r.adeguaMin = q.value(9);
        r.percPrfMax = q.value(10);
        r.adeguaMax = q.value(11);
        r.pesoInvEff = q.value(12);
        r.pesoSaldo = q.value(13);
        r.percAlcMin = q.value(14);
        r.percAlcMax = q.value(15);
        r.colore = testo(q, 16);
        r.sfondo = q.value(17);
        // A row marked inside its limits ("N" in front of its colour) is
        // hidden from the mandate and group grids, never from the total.
        if (vista != VistaRighe::Totale && !IsNumeric(r.colore))
            continue;
        righe.push_back(std::move(r));
    }
    return righe;
}

// Empties the whole table. The check window calls this while loading and carries on with the
// outcome in hand, so a failure is returned, not thrown.
Esito SvuotaScostamenti()
{
    if (!db().exec(QStringLiteral("DELETE FROM ChkVarSaldi")))
        return Esito::fallito(QStringLiteral("ERRORE IN CANCELLAZIONE TABELLA ChkVarSaldi"), db().lastError());
    return Esito::riuscito();
}

ImpostazioniControllo LeggiImpostazioniControllo(const QString& fileLocale, const QString& fileCondiviso,
                                                 int larghezzaArea)
{
    auto locale = [&](const char* chiave) { return LeggiIni(fileLocale, kParametri, QLatin1String(chiave)); };
    auto condiviso = [&](const char* chiave) { return LeggiIni(fileCondiviso, kParametri, QLatin1String(chiave)); };
    auto numero = [&](const char* chiave) { return ValoreMemorizzato(locale(chiave)); };
    // Rounds to the nearest whole number, so a stored 0.6 switches on a flag tested against 1,
    // while 2 leaves it off.
    auto intero = [&](const char* chiave) { return static_cast<int>(std::lround(numero(chiave))); };
    auto colore = [&](const char* chiave, int predefinito) {
        const QString v = locale(chiave);
        return IsNumericMemorizzato(v) ? v.trimmed() : QString::number(predefinito);
    };
    // Only the first character counts, trimmed afterwards: " N" is blank.
    auto lettera = [](const QString& v) { return v.left(1).trimmed(); };

    ImpostazioniControllo s;
    s.giorniRecenti = intero("GGGIOVANE");
    // Tested after rounding, so a stored 0 or 0.4 gives 30 days; a negative number passes through.
    if (s.giorniRecenti == 0)
        s.giorniRecenti = 30;
    s.cointestazioni = numero("sXcMarry") != 0;
    s.vediAdeguamento = intero("VediAdeg") == 1;
    s.vediValori = intero("VediValori") == 1;
    s.vediCedole = intero("VediCedole") == 1;
    s.larghezzaColonna2 = intero("sXcLenCol2");
    // A stored width wins. Otherwise the limit itself still counts as narrow: 13000 gives 2600,
    // 13001 gives 3600.
    if (s.larghezzaColonna2 == 0)
        s.larghezzaColonna2 = larghezzaArea > 13000 ? 3600 : 2600;
    s.coloreRecentiSfondo = colore("CHKCOLORBACK", 16777215);
    s.coloreRecentiTesto = colore("CHKCOLORFORE", 0);
    s.coloreMinSfondo = colore("CHKCOLORMINBK", 16777215);
    s.coloreMaxSfondo = colore("CHKCOLORMAXBK", 16777215);
    s.coloreMinTesto = colore("CHKCOLORMINFR", 255);
    s.coloreMaxTesto = colore("CHKCOLORMAXFR", 255);
    // Only 0 and 1 name an option; anything else is the first one.
    s.tuttiMandati = intero("CHKTUTTI") == 1 ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        // The temporary byte array lives until the end of this full expression, which covers the
        // call; keeping its pointer in a variable first would leave it dangling.
        const QString v = lettera(locale(QStringLiteral("CHKPERS%1").arg(i).toLatin1().constData()));
        s.controlli[i] = v.isEmpty() ? QStringLiteral("S") : v;
    }
    // Neither trimmed nor upper-cased: "Versato" gives "V", but "v" or " V" falls to "I".
    s.percAss = condiviso("PercAssC").left(1) == QLatin1String("V") ? QStringLiteral("V") : QStringLiteral("I");
    s.nettoLordo = lettera(locale("NettoLordo"));
    if (s.nettoLordo.isEmpty())
        s.nettoLordo = QStringLiteral("N");
    s.varMin = numero("varmin");
    s.varMax = numero("varmax");
    s.dataRendim = locale("datarendim");
    s.sldMin = numero("sldmin");
    s.sldMax = numero("sldmax");
    // The whole trimmed text is kept, not just its first letter, and the window compares it with
    // "S".
    s.gestAlloc = locale("GestAlloc").trimmed();
    if (s.gestAlloc.isEmpty())
        s.gestAlloc = QStringLiteral("N");
    s.larghezzaElenco = static_cast<int>(std::lround(ValoreMemorizzato(condiviso("PpEleCLiW"))));
    s.vediValoriElenco = condiviso("ChVediVal").left(1).toUpper().trimmed();
    if (s.vediValoriElenco.isEmpty())
        s.vediValoriElenco = QStringLiteral("S");
    // The window uses this as an index into a two-entry box, so anything but 1 becomes 0.
    s.rendMedReal = intero("RendMedReal") == 1 ? 1 : 0;
    return s;
}

} // namespace vestra
