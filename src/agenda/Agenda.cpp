/*
 * Builds the agenda's day and week grids in half-hour slots from the stored appointments and
 * corrects the note and cause of one of them. Both loaders run the same query, turn each row into
 * one slot or more by stepping through ProssimaOra, then fill the empty slots of the working day.
 * The day grid is a flat list in which overlapping appointments follow one another; the week grid
 * has seven cells a row and adds a second row for an hour when a cell is taken. The remaining
 * functions work out the week's first day, column widths, titles and the current slot.
 */
#include "agenda/Agenda.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "agenda/Appuntamenti.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

// Appointments of [da + 0.1, a + 0.99], with their state's colour and the
// client's name (NULL when the client is unknown), in time order.
const QString kQuery = QStringLiteral(
    "SELECT a.ApCliente, a.ApData, a.ApAzione, a.ApNote, a.ApStato, a.ApCausa, a.ApAllarm, a.ApDocumento,"
    " a.ApDurata, s.Colore, c.CliRagsoc"
    " FROM Appuntamenti a INNER JOIN tabStatiApp s ON a.ApStato = s.Codice"
    " LEFT JOIN Clienti c ON c.CliCodice = a.ApCliente"
    " WHERE a.ApDelete < 'S' AND a.ApData BETWEEN ? AND ? ORDER BY a.ApData, a.rowid");

// Blank or missing text becomes a single space, the same form CorreggiAppuntamentoAgenda writes
// back.
QString testo(const LetturaVeloce& r, int c)
{
    const QString t = r.text(c);
    return t.trimmed().isEmpty() ? QStringLiteral(" ") : t;
}

QString oraDi(double apData)
{
    return dateTimeFromDayNumber(apData).toString(QStringLiteral("hh:mm"));
}

QString nome(const LetturaVeloce& r, int c)
{
    return r.isNull(c) ? QStringLiteral("???") : r.text(c).trimmed();
}

// Slots are compared as text, which gives time order only because hours and minutes are
// zero-padded to two digits.
const QString kFineGiorno = QStringLiteral("24:00");
const QString kUltimaOra = QStringLiteral("23:00");

} // namespace

QString ProssimaOra(const QString& ora)
{
    // Works on the hour as a number, hhmm: 09:30 is 930, plus 30 is 960, and the extra 40 carries
    // it to 1000. Empty text and "00:00" both give 0 and lead to the start of the day, 08:00.
    const QString t = ora.trimmed();
    int n = t.isEmpty() ? 0 : t.left(2).toInt() * 100 + t.right(2).toInt();
    if (n == 0)
        return QStringLiteral("08:00");
    n += 30;
    if (n % 100 >= 60)
        n += 40;
    return QStringLiteral("%1:%2").arg(n / 100, 2, 10, QLatin1Char('0')).arg(n % 100, 2, 10, QLatin1Char('0'));
}

QVector<RigaGiorno> CaricaGiorno(int giorno, int* istruzioni)
{
    Database& d = db();
    LetturaVeloce r(d, kQuery);
    r.bind(0, giorno + 0.1);
    r.bind(1, giorno + 0.99);
    QVector<RigaGiorno> righe;
    // Appends an empty row; prg is the row's position counted from 1.
    const auto vuota = [&](const QString& ora) {
        RigaGiorno g;
        g.ora = ora;
        g.prg = int(righe.size()) + 1;
        righe.append(g);
    };
    QString slot = QStringLiteral("08:00");
    while (r.next()) {
        const double apData = r.real(1);
        const QString t = oraDi(apData);
        // Fills the gap before the appointment, then restarts from its real time: at 09:15 the
        // empty rows are 08:00, 08:30 and 09:00, and the next slot is 09:45. With an overlap t is
        // earlier than slot, so nothing is filled and the time steps back.
        while (slot < t)
            vuota(std::exchange(slot, ProssimaOra(slot)));
        slot = t;
        // ApDurata counts the half hours after the first, so 0 still gives one row and the limit
        // of 15 gives 16.
        const int durata = std::clamp(r.integer(8), 0, 15);
        for (int k = 0; k <= durata; ++k) {
            RigaGiorno g;
            g.ora = slot;
            const double allarme = r.real(6);
            g.allarme = allarme > 0 ? QStringLiteral("!! ") + QString::number(allarme) : QString();
            g.cliente = r.integer(0);
            g.nominativo = nome(r, 10);
            g.azione = testo(r, 2);
            g.note = testo(r, 3);
            g.stato = testo(r, 4);
            g.causa = testo(r, 5);
            g.colore = r.integer(9);
            // Continuation rows carry "=" and the starting hour instead of the document.
            g.documento = k == 0 ? testo(r, 7) : QStringLiteral("=") + t;
            g.apData = apData;
            g.prg = int(righe.size()) + 1;
            righe.append(g);
            slot = ProssimaOra(slot);
            // 24:00 can still be a row: an appointment at 23:30 with durata 3 gives 23:30 and
            // 24:00, then stops at 24:30.
            if (slot > kFineGiorno)
                break;
        }
    }
    richiedi(r.ok(), r.error());
    // The last filler is 22:30, so a day without appointments has 30 rows.
    while (slot < kUltimaOra)
        vuota(std::exchange(slot, ProssimaOra(slot)));
    if (istruzioni)
        *istruzioni = 1;
    return righe;
}

QVector<RigaSettimana> CaricaSettimana(int primoGiorno, int* istruzioni)
{
    Database& d = db();
    LetturaVeloce r(d, kQuery);
    r.bind(0, primoGiorno + 0.1);
    r.bind(1, primoGiorno + 6 + 0.99);
    QVector<RigaSettimana> righe;
    while (r.next()) {
        const double apData = r.real(1);
        const QString t = oraDi(apData);
        // Column of the day, 0 for primoGiorno.
        const int g = std::clamp(int(std::floor(apData)) - primoGiorno, 0, 6);
        const int durata = std::clamp(r.integer(8), 0, 15);
        QString slot = t;
        CellaSettimana c;
        c.cliente = r.integer(0);
        c.azione = testo(r, 2);
        c.stato = testo(r, 4);
        c.colore = r.integer(9);
        c.note = testo(r, 3);
        c.apData = apData;
        c.testo = c.cliente == kClienteMemo ? c.note : c.cliente > 0 ? nome(r, 10) : QStringLiteral(" ");
        const QString documento = testo(r, 7);
        for (int k = 0; k <= durata; ++k) {
            int riga = -1;
            // Takes the first row of this hour whose cell for the day is free, that is with
            // cliente 0. Two appointments on Tuesday at 09:00 make two rows, and one on Wednesday
            // at 09:00 goes into the first.
            for (int i = 0; i < righe.size() && riga < 0; ++i)
                if (righe.at(i).ora == slot && righe.at(i).giorni[size_t(g)].cliente == 0)
                    riga = i;
            if (riga < 0) {
                RigaSettimana nuova;
                nuova.ora = slot;
                righe.append(nuova);
                riga = int(righe.size()) - 1;
            }
            c.documento = k == 0 ? documento : QStringLiteral("=") + t;
            righe[riga].giorni[size_t(g)] = c;
            slot = ProssimaOra(slot);
            if (slot > kFineGiorno)
                break;
        }
    }
    richiedi(r.ok(), r.error());
    // Adds the half hours that have no row yet; a row at 09:15 does not stand in for 09:00.
    for (QString slot = QStringLiteral("08:00"); slot < kUltimaOra; slot = ProssimaOra(slot)) {
        const bool c = std::any_of(righe.cbegin(), righe.cend(), [&](const RigaSettimana& x) { return x.ora == slot; });
        if (!c) {
            RigaSettimana nuova;
            nuova.ora = slot;
            righe.append(nuova);
        }
    }
    // Rows of one slot keep the order they were made in.
    std::stable_sort(righe.begin(), righe.end(), [](const RigaSettimana& a, const RigaSettimana& b) { return a.ora < b.ora; });
    // Numbered after the sort, since rows were appended in the order they were needed.
    for (int i = 0; i < righe.size(); ++i)
        righe[i].prg = i + 1;
    if (istruzioni)
        *istruzioni = 1;
    return righe;
}

int PrimoGiornoSettimana(int giorno)
{
    // dayOfWeek is 1 on Monday, so a Thursday goes back 3 days and a Monday stays.
    return giorno - (dateFromDayNumber(giorno).dayOfWeek() - 1);
}

int LarghezzaGiornoSettimana(int w, bool fineSettimana)
{
    return fineSettimana ? int(std::lround(w / 7.0)) : w / 5;
}

QString TitoloGiornoSettimana(int primoGiorno, int i)
{
    const QDate d = dateFromDayNumber(primoGiorno + i);
    return formatDate(d, QStringLiteral("dddd")).toUpper() + QStringLiteral("  ")
           + d.toString(QStringLiteral("dd.MM"));
}

QString OraCorrente(const QTime& adesso)
{
    // Minutes below 15 give the full hour, the others its half: 09:14 is 09:00, 09:15 and 09:50
    // are both 09:30.
    return QStringLiteral("%1:%2").arg(adesso.hour(), 2, 10, QLatin1Char('0'))
        .arg(adesso.minute() < 15 ? QStringLiteral("00") : QStringLiteral("30"));
}

bool CorreggiAppuntamentoAgenda(int cliente, double apData, const QString& azione, const QString& note,
                                const QString& causa)
{
    Database& d = db();
    const QString a = azione.trimmed();
    int cambiate = 0;
    // The inner SELECT picks one row, the lowest rowid, even if several match. The time is matched
    // within kTolleranzaData because it is a floating-point value. Trailing whitespace goes before
    // the cut to 100 and 50 characters, and a null action becomes empty text, as a comparison with
    // NULL would match nothing.
    richiedi(d.exec(QStringLiteral("UPDATE Appuntamenti SET ApNote = ?, ApCausa = ? WHERE rowid = (SELECT rowid FROM"
                                   " Appuntamenti WHERE ApCliente = ? AND ApData BETWEEN ? AND ? AND TRIM(ApAzione) = ?"
                                   " AND ApDelete < 'S' ORDER BY rowid LIMIT 1)"),
                    {note.left(note.size()).trimmed().isEmpty() ? QStringLiteral(" ") : QString(note).remove(QRegularExpression(QStringLiteral("\\s+$"))).left(100),
                     causa.trimmed().isEmpty() ? QStringLiteral(" ") : QString(causa).remove(QRegularExpression(QStringLiteral("\\s+$"))).left(50),
                     cliente, apData - kTolleranzaData, apData + kTolleranzaData, a.isNull() ? QStringLiteral("") : a},
                    &cambiate),
             d);
    // False when no undeleted appointment matched.
    return cambiate > 0;
}

} // namespace vestra
