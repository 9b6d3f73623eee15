/*
 * Prepares the texts of two kinds of client list: the members of a group or of a visit pairing,
 * and the joint holders of a client. Group rows are fixed-width lines read in one query, each with
 * its client code kept alongside. Joint holder entries are single texts that
 * LeggiVoceCointestatario can take apart again, so their layout and its character positions have
 * to change together.
 */
#include "situation/SquadreSituazione.h"

#include "situation/ClienteSituazione.h"

#include <QSqlQuery>

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

namespace {

// The text cut or padded with blanks to exactly width characters.
QString campoFisso(const QString& testo, int larghezza)
{
    return testo.left(larghezza).leftJustified(larghezza, QLatin1Char(' '));
}

} // namespace

// The columns take 6, 30, 22 and 22 characters with one blank between them, 83 in all, so the rows
// line up in a fixed-pitch font. A missing client keeps its code and shows the notice in place of
// the name.
QString RigaElencoSquadra(int codice, bool trovato, const QVariant& nome, const QVariant& localita,
                          const QVariant& indirizzo)
{
    // A code wider than its column keeps its last six digits rather than
    // pushing the other columns out of place.
    const QString cod = QString::number(codice).right(6).rightJustified(6, QLatin1Char(' '));
    const QString n = trovato ? ValoreTesto(nome) : QStringLiteral("*** CODICE INESISTENTE ***");
    const QString l = trovato ? ValoreTesto(localita) : QStringLiteral(" ");
    const QString i = trovato ? ValoreTesto(indirizzo) : QStringLiteral(" ");
    return cod + QLatin1Char(' ') + campoFisso(n, 30) + QLatin1Char(' ') + campoFisso(l, 22) + QLatin1Char(' ')
           + campoFisso(i, 22);
}

int NumeroSquadraCliente(const QString& ragsocEstesa)
{
    const double n = ValoreNumerico(ragsocEstesa.trimmed());
    // The range is tested before the conversion because turning a double outside the int range
    // into an int is undefined. A value of 12.7 gives 12, while 0.5, negative numbers and
    // 2147483647 itself give 0, meaning no group.
    return n >= 1 && n < 2147483647.0 ? int(n) : 0;
}

ElencoSquadra ElencoClientiSquadra(TipoElencoSquadra tipo, int numero)
{
    ElencoSquadra e;
    const bool squadra = tipo == TipoElencoSquadra::Squadra;
    e.gruppo = squadra;
    e.titolo = squadra ? QStringLiteral("ELENCO CLIENTI COMPONENTI IL GRUPPO N. ") + QString::number(numero)
                       : QStringLiteral("ELENCO CLIENTI ABBINATI PER LE VISITE: N. ") + QString::number(numero);
    // One statement for the whole list: each stored row once, in the order
    // stored, with its client when there is one.
    const QString sql = squadra
                            ? QStringLiteral("SELECT s.Cliente, c.CliCodice, c.CliRagsoc, c.CliLocalita, c.CliIndirizzo"
                                             " FROM Squadre s LEFT JOIN Clienti c ON c.CliCodice = s.Cliente"
                                             " WHERE s.Squadra = ? ORDER BY s.rowid")
                            : QStringLiteral("SELECT a.AbbCliente, c.CliCodice, c.CliRagsoc, c.CliLocalita,"
                                             " c.CliIndirizzo FROM AbbVisite a"
                                             " LEFT JOIN Clienti c ON c.CliCodice = a.AbbCliente"
                                             " WHERE a.Abbinamento = ? ORDER BY a.rowid");
    Database& d = db();
    QSqlQuery q = d.query(sql, {numero});
    richiedi(q.isActive(), d.lastError());
    while (q.next()) {
        const int codice = int(ValoreNumerico(q.value(0)));
        // The client's own code comes from the outer join and is null when no client matches; a
        // client with an empty name is still found.
        const bool trovato = !q.value(1).isNull();
        e.righe << RigaElencoSquadra(codice, trovato, q.value(2), q.value(3), q.value(4));
        // Added in step with the row text, so the code at an index belongs to the row at the same
        // index.
        e.codici.push_back(codice);
    }
    return e;
}

QString VoceCointestatario(int codice, const QString& ragsoc)
{
    // Goes through the overload for the structure, so entries made from loose values have the same
    // layout as those of the list.
    return VoceCointestatario(CointestatarioSituazione{codice, ragsoc});
}

VoceScelta LeggiVoceCointestatario(const QString& voce)
{
    VoceScelta s;
    // The code is in the first 6 characters and the name starts at index 9, the 3 characters
    // between being skipped. A blank or non-numeric code fails the conversion and returns the
    // default entry, which callers tell apart through valida.
    const QString codice = voce.left(6).trimmed();
    bool ok = false;
    const int n = codice.toInt(&ok);
    if (!ok)
        return s;
    s.valida = true;
    s.codice = n;
    s.nome = voce.mid(9);
    return s;
}

QStringList VociCointestatari(int cliente)
{
    QStringList voci;
    // A client code of 0 or less gives an empty list without a query.
    if (cliente <= 0)
        return voci;
    for (const CointestatarioSituazione& c : CointestatariSituazione(cliente))
        voci << VoceCointestatario(c);
    return voci;
}

} // namespace vestra
