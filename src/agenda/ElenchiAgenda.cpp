/*
 * Loads two lists of appointments from the database: month templates dated in 1900, and
 * appointments in an open state. Each loader joins a constant SELECT to a sort clause picked by
 * number, binds its dates and hands the statement to one shared reader. That reader goes by
 * position, so both SELECTs must keep the same eight columns in the same order.
 */
#include "agenda/ElenchiAgenda.h"

#include "agenda/Appuntamenti.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/util/DayNumber.h"

namespace vestra {

namespace {

// 26/09/1902: the open list starts here, after every template of 1900.
const double kInizioSospesi = 1000;

// The inner joins drop a template whose client or intervention is missing. A Null ApDelete or
// ApAnno fails its comparison, so that row is dropped too.
const QString kPeriodici = QStringLiteral(
    "SELECT a.ApData, c.CliRagsoc, a.ApAzione, z.TbaDescrizione, a.ApStato, a.ApCausa, a.ApCliente, z.TbaColore"
    " FROM (Appuntamenti a INNER JOIN Clienti c ON a.ApCliente = c.CliCodice)"
    " INNER JOIN TabAzioni z ON a.ApAzione = z.TbaCodice"
    " WHERE a.ApData BETWEEN ? AND ? AND a.ApDelete < 'S' AND a.ApAnno <> ?");

const QString kSospesi = QStringLiteral(
    "SELECT a.ApData, c.CliRagsoc, a.ApAzione, a.ApNote, a.ApStato, a.ApCausa, a.ApCliente, s.Colore"
    " FROM (Appuntamenti a INNER JOIN tabStatiApp s ON a.ApStato = s.Codice)"
    " INNER JOIN Clienti c ON a.ApCliente = c.CliCodice"
    " WHERE a.ApDelete < 'S' AND a.ApData BETWEEN ? AND ? AND (s.Tipo = 'S' OR s.Tipo = 'A')");

// The sort of a column number; the same numbers in both lists, the notes
// column reading the description in the periodic list.
QString ordinamento(int ordine, bool discendente, bool periodici)
{
    static const char* const campi[] = {"a.ApData", "c.CliRagsoc", "a.ApAzione", nullptr, "a.ApStato", "a.ApCausa"};
    // An unknown column gives no ORDER BY at all; the test must stay ahead of the array read
    // below.
    if (ordine < 0 || ordine > 5)
        return {};
    const QString campo = ordine == 3 ? QString::fromLatin1(periodici ? "z.TbaDescrizione" : "a.ApNote")
                                      : QString::fromLatin1(campi[ordine]);
    return QStringLiteral(" ORDER BY ") + campo + (discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

QVector<RigaExtra> leggi(LetturaVeloce& r)
{
    QVector<RigaExtra> righe;
    while (r.next()) {
        RigaExtra x;
        x.data = r.real(0);
        x.nominativo = r.text(1).trimmed();
        x.azione = r.text(2).trimmed();
        x.note = r.text(3).trimmed();
        x.stato = r.text(4).trimmed();
        x.causa = r.text(5).trimmed();
        x.cliente = r.integer(6);
        x.colore = r.integer(7);
        righe.append(std::move(x));
    }
    // The loop also ends on a failure, so without this check a broken read would pass for a short
    // list.
    richiedi(r.ok(), r.error());
    return righe;
}

} // namespace

int MeseElencoPeriodici(const QString& campoMese, const QDate& oggi)
{
    const QString t = campoMese.trimmed();
    if (t.isEmpty())
        return oggi.month();
    bool ok = false;
    const int m = t.toInt(&ok);
    return ok && m >= 1 && m <= 12 ? m : 0;
}

QString TitoloElencoPeriodici(int mese)
{
    return QString(23, QLatin1Char(' ')) + QStringLiteral("APPUNTAMENTI PERIODICI DI ")
           + (mese >= 1 && mese <= 12 ? gasMesi().at(mese - 1) : QString());
}

QVector<RigaExtra> CaricaElencoPeriodici(int mese, int annoDueCifre, int ordine, bool discendente)
{
    const double t = GiornoModello(mese);
    if (t <= 0)
        return {};
    LetturaVeloce r(db(), kPeriodici + ordinamento(ordine, discendente, true));
    // A date is a floating number, so the day is matched within a tolerance on both sides rather
    // than by equality.
    r.bind(0, t - kTolleranzaData);
    r.bind(1, t + kTolleranzaData);
    r.bind(2, annoDueCifre);
    return leggi(r);
}

int GiornoTaglioSospesi(TaglioSospesi taglio, const QString& dataImpostata, const QDate& oggi)
{
    if (taglio == TaglioSospesi::Tutti)
        return kGiornoTuttiSospesi;
    if (taglio == TaglioSospesi::AllaData) {
        // A date that does not exist, such as 31/02/2024, falls through to today.
        const QDate d = QDate::fromString(dataImpostata.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return int(dayNumber(d));
    }
    return int(dayNumber(oggi));
}

QVector<RigaExtra> CaricaElencoSospesi(int fino, int ordine, bool discendente)
{
    LetturaVeloce r(db(), kSospesi + ordinamento(ordine, discendente, false));
    r.bind(0, kInizioSospesi);
    // The fraction of a date is its time: with fino 45000 an appointment at 45000.75 (18:00) is
    // listed and one at 45001 is not.
    r.bind(1, fino + 0.99);
    return leggi(r);
}

} // namespace vestra
