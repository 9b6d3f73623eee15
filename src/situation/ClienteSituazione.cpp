/*
 * Answers what a situation header asks about one client: who shares mandates with him, which
 * entries apply, and whether a date box is acceptable. The co-holder query reads the database and
 * throws when the read fails. The date checks share one numbering of the boxes:
 * ControllaDataTestata returns the number of the failing box, MessaggioErroreCampo turns it into
 * text and CampoDaCorreggere into the box to go back to.
 */
#include "situation/ClienteSituazione.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "situation/SquadreSituazione.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

std::vector<CointestatarioSituazione> CointestatariSituazione(int cliente)
{
    std::vector<CointestatarioSituazione> out;
    // The innermost SELECT keeps mandates with more than one holder row, so a client who holds
    // everything alone gets an empty list. The join drops a holder without a Clienti record.
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT DISTINCT Cointestatari.CoCliente, Clienti.CliRagsoc"
        " FROM Cointestatari INNER JOIN Clienti ON Cointestatari.CoCliente = Clienti.CliCodice"
        " WHERE Cointestatari.CoMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?"
        " AND CoMandato IN (SELECT CoMandato FROM Cointestatari GROUP BY CoMandato HAVING COUNT(CoMandato) > 1))"
        " ORDER BY Cointestatari.CoCliente"),
                             {cliente});
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString()});
    // next() returns false at the end and on a read error alike; without this check a broken read
    // would pass for a shorter list.
    if (q.lastError().type() != QSqlError::NoError)
        throw ErroreDati(testoErrore(q.lastError()));
    return out;
}

QString VoceCointestatario(const CointestatarioSituazione& c)
{
    return AllineaTesto(QString::number(c.cliente), 6) + QStringLiteral(" - ") + c.nome;
}

VociCliente VociPerCliente(int cliente, const RecCliente& rec, bool buoniCattivi, bool espSaldi, bool calcolata)
{
    VociCliente v;
    // Code 0 leaves every entry at its default, whatever flags were passed.
    if (cliente == 0)
        return v;
    v.cliente = true;
    v.buoniCattivi = buoniCattivi;
    v.espSaldi = espSaldi;
    v.calcolata = calcolata;
    v.squadra = NumeroSquadraCliente(rec.CliRagsocEstesa);
    v.abbinamento = rec.CliAbbinamento >= 1 ? rec.CliAbbinamento : 0;
    return v;
}

namespace {

bool dataTestoValida(const QString& t)
{
    QDateTime d;
    return parseDateText(t, d);
}

} // namespace

int ControllaDataTestata(int campo, const QString& giorno, const QString& mese, const QString& anno)
{
    const QString testo = giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/') + anno.trimmed();
    // A day or month box holds two digits; the value is taken as a byte.
    auto valore = [](const QString& t) { return int(ValoreNumerico(t.trimmed())) & 0xFF; };
    // Boxes run day, month, year from 3, 6 and 9. Day 32 in box 6 returns 6; only the year box
    // tests the three parts together.
    switch (campo) {
    case 3:
    case 6:
    case 9:
        return valore(giorno) > 31 ? campo : 0;
    case 4:
    case 7:
    case 10:
        return valore(mese) > 12 ? campo : 0;
    case 5:
    case 8:
        return testo != QLatin1String("//") && !dataTestoValida(testo) ? campo : 0;
    case 11:
        return dataTestoValida(testo) ? 0 : campo;
    default:
        return 0;
    }
}

QString MessaggioErroreCampo(int codice)
{
    static const char* const messaggi[] = {
        "CODICE CLIENTE INESISTENTE", "CLIENTE NON CODIFICATO", "GIORNO INIZIALE ERRATO",
        "MESE INIZIALE ERRATO",       "DATA INIZIALE ERRATA",   "GIORNO FINALE ERRATO",
        "MESE FINALE ERRATO",         "DATA FINALE ERRATA",     "GIORNO ULTIMA VISITA ERRATO",
        "MESE ULTIMA VISITA ERRATO",  "DATA ULTIMA VISITA ERRATA",
    };
    // Codes start at 1 and the table at 0, so code 3 reads entry 2; the upper bound must follow
    // the table's length.
    if (codice < 1 || codice > 11)
        return QString();
    return QString::fromLatin1(messaggi[codice - 1]);
}

int CampoDaCorreggere(int codice)
{
    switch (codice) {
    case 4:
    case 5:
        return 3;
    case 7:
    case 8:
        return 6;
    case 10:
    case 11:
        return 9;
    default:
        return codice;
    }
}

} // namespace vestra
