/*
 * Reads and writes visit pairings and client teams. A pairing number lives both in AbbVisite and
 * in the client's own row, and a team number in Squadre and in the client's marker, so the writers
 * change both places together. They pass their statements to one Scritture, which carries the
 * outcome from statement to statement and yields a result only when fine() is called. The member
 * lists of pairings and teams share one reader, which depends on the column order of the queries
 * given to it.
 */
#include "clients/Abbinamenti.h"

#include <QSqlQuery>

#include "core/db/Connessioni.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

const QString kErrore = QStringLiteral("Errore in scrittura: operazione impossibile");

// Runs the writes in order inside one transaction; the first that fails
// rolls them all back.
class Scritture {
public:
    Scritture() : m_d(gdbDati()), m_t(m_d) { m_ok = m_t.active(); }
    bool esegui(const QString& sql, const QVariantList& v, int* righe = nullptr)
    {
        // Once false, m_ok stays false, so the later statements are skipped. That is why the
        // callers below can ignore what esegui returns and look only at fine().
        if (m_ok)
            m_ok = m_d.exec(sql, v, righe);
        return m_ok;
    }
    Esito fine()
    {
        // Nothing else commits, so a writer that returns without calling fine() stores nothing.
        if (m_ok && m_t.commit())
            return Esito::riuscito();
        return Esito::fallito(kErrore, m_d.lastError());
    }

private:
    // Must stay declared before m_t: members are initialised in declaration order, and the
    // transaction is opened on this connection.
    Database& m_d;
    Transaction m_t;
    bool m_ok = false;
};

// The query must select, in this order, member code, pairing or team number, name, address, town
// and the client's own key from the LEFT JOIN. A query that fails gives an empty list, just like a
// number without members.
QVector<VoceCliente> membri(const QString& sql, int numero)
{
    QVector<VoceCliente> l;
    QSqlQuery q = gdbDati().query(sql, {numero});
    while (q.isActive() && q.next()) {
        VoceCliente v;
        v.codice = q.value(0).toInt();
        v.numero = q.value(1).toInt();
        // The joined key is null only when no Clienti row matched. The name could not tell this,
        // since a stored client may have a null name.
        v.esiste = !q.value(5).isNull();
        v.nome = v.esiste ? q.value(2).toString() : QStringLiteral("*** CODICE INESISTENTE ***");
        v.indirizzo = q.value(3).toString();
        v.localita = q.value(4).toString();
        l.push_back(v);
    }
    return l;
}

} // namespace

QVector<VoceCliente> ElencoClienti(bool perNome, bool* ok)
{
    QVector<VoceCliente> l;
    // A column name cannot be bound as a value, so the order is picked from two fixed texts.
    QSqlQuery q = gdbDati().query(QStringLiteral("SELECT CliCodice, CliRagsoc, CliIndirizzo, CliLocalita FROM Clienti ORDER BY ")
                                  + (perNome ? QStringLiteral("CliRagsoc") : QStringLiteral("CliLocalita, CliIndirizzo, CliRagsoc")));
    if (ok)
        *ok = q.isActive();
    while (q.isActive() && q.next()) {
        VoceCliente v;
        v.codice = q.value(0).toInt();
        v.nome = q.value(1).toString();
        v.indirizzo = q.value(2).toString();
        v.localita = q.value(3).toString();
        l.push_back(std::move(v));
    }
    return l;
}

int NumeroAbbinamento(int cliente)
{
    const int proprio = AbbinamentoDi(cliente);
    if (proprio > 0)
        return proprio;
    // The bound keeps a row numbered 999999999 from pushing the sequence up: with pairings 7 and
    // 999999999 the result is 8. The number is only computed here and is stored by AbbinaCliente.
    return int(ValoreNumerico(gdbDati().scalar(QStringLiteral("SELECT MAX(Abbinamento) FROM AbbVisite WHERE Abbinamento <= ?"),
                                               {kLimiteAbbinamenti})))
           + 1;
}

int AbbinamentoDi(int cliente)
{
    return gdbDati().scalar(QStringLiteral("SELECT Abbinamento FROM AbbVisite WHERE AbbCliente = ?"), {cliente}).toInt();
}

QVector<VoceCliente> MembriAbbinamento(int numero)
{
    return membri(QStringLiteral("SELECT a.AbbCliente, a.Abbinamento, c.CliRagsoc, c.CliIndirizzo, c.CliLocalita, c.CliCodice"
                                 " FROM AbbVisite a LEFT JOIN Clienti c ON c.CliCodice = a.AbbCliente"
                                 " WHERE a.Abbinamento = ? ORDER BY a.AbbCliente"),
                  numero);
}

Esito AbbinaCliente(int numero, int corrente, int scelto, const QString& visite, const QString& ora)
{
    Scritture s;
    // One row per client: any older row of the client goes first.
    const QString via = QStringLiteral("DELETE FROM AbbVisite WHERE AbbCliente = ?");
    const QString riga = QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (?, ?)");
    // When both are the same client, its visit plan and time are left as they are and only the
    // writes below run.
    if (scelto != corrente) {
        s.esegui(via, {scelto});
        s.esegui(riga, {numero, scelto});
        s.esegui(QStringLiteral("UPDATE Clienti SET CliAbbinamento = ?, CliOraVisita = ?, CliVisite = ? WHERE CliCodice = ?"),
                 {numero, ora, visite, scelto});
    }
    // Repeated even when the current client already belongs to the pairing, so the first member
    // and later ones take the same path. Only the number is updated, because the visit plan comes
    // from this client.
    s.esegui(via, {corrente});
    s.esegui(riga, {numero, corrente});
    s.esegui(QStringLiteral("UPDATE Clienti SET CliAbbinamento = ? WHERE CliCodice = ?"), {numero, corrente});
    return s.fine();
}

Esito DisabbinaCliente(int cliente, bool* rimosso)
{
    Scritture s;
    int righe = 0;
    s.esegui(QStringLiteral("DELETE FROM AbbVisite WHERE AbbCliente = ?"), {cliente}, &righe);
    // A client without a pairing leaves righe at 0: its record is not touched, the commit still
    // succeeds and rimosso comes back false.
    if (righe > 0)
        s.esegui(QStringLiteral("UPDATE Clienti SET CliAbbinamento = 0 WHERE CliCodice = ?"), {cliente});
    const Esito e = s.fine();
    if (rimosso)
        *rimosso = e.ok && righe > 0;
    return e;
}

int NuovaSquadra()
{
    // A number can come back: with teams 3 and 5 the next is 6, but once team 5 is dissolved it is
    // 4.
    return int(ValoreNumerico(gdbDati().scalar(QStringLiteral("SELECT MAX(Squadra) FROM Squadre")))) + 1;
}

int SquadraDi(int cliente)
{
    return gdbDati().scalar(QStringLiteral("SELECT Squadra FROM Squadre WHERE Cliente = ?"), {cliente}).toInt();
}

QVector<VoceCliente> MembriGruppo(int squadra)
{
    return membri(QStringLiteral("SELECT s.Cliente, s.Squadra, c.CliRagsoc, c.CliIndirizzo, c.CliLocalita, c.CliCodice"
                                 " FROM Squadre s LEFT JOIN Clienti c ON c.CliCodice = s.Cliente"
                                 " WHERE s.Squadra = ? ORDER BY s.Cliente"),
                  squadra);
}

namespace {

// Dissolves team `precedente` when one member is left in it: its row goes
// and its marker becomes " ". True when it did.
bool SciogliSquadra(Scritture& s, int precedente)
{
    if (precedente <= 0)
        return false;
    // Counted after the leaving client's row has been rewritten, so callers must run
    // ScriviSquadraCliente first. If client 10 leaves a team of 10 and 11, one is left and the
    // team goes; from a team of three, two are left and it stays.
    const int restanti =
        gdbDati().scalar(QStringLiteral("SELECT COUNT(*) FROM Squadre WHERE Squadra = ?"), {precedente}).toInt();
    if (restanti != 1)
        return false;
    // Comes before the DELETE because the subquery finds the last member through its row in
    // Squadre.
    s.esegui(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = ' ' WHERE CliCodice IN"
                            " (SELECT Cliente FROM Squadre WHERE Squadra = ?)"),
             {precedente});
    s.esegui(QStringLiteral("DELETE FROM Squadre WHERE Squadra = ?"), {precedente});
    return true;
}

// A client's team: its one row in Squadre (any older row goes first; none
// for team 0) and its marker, the number as text (" " for team 0).
void ScriviSquadraCliente(Scritture& s, int cliente, int squadra)
{
    s.esegui(QStringLiteral("DELETE FROM Squadre WHERE Cliente = ?"), {cliente});
    if (squadra > 0)
        s.esegui(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (?, ?)"), {squadra, cliente});
    s.esegui(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = ? WHERE CliCodice = ?"),
             {squadra > 0 ? QString::number(squadra) : QStringLiteral(" "), cliente});
}

} // namespace

Esito AssociaCliente(int squadra, int corrente, int scelto, bool* sciolta)
{
    Scritture s;
    bool sciolto = false;
    if (scelto != corrente) {
        // Read before the write below, which replaces the row that holds the old team.
        const int precedente = SquadraDi(scelto);
        ScriviSquadraCliente(s, scelto, squadra);
        // A client already in the target team must not trigger the check: if it were alone there,
        // the count of 1 would dissolve the very team being filled.
        if (precedente != squadra)
            sciolto = SciogliSquadra(s, precedente);
    }
    // Comes after the dissolving, which may blank this client too. With both clients in team 4 and
    // squadra 6, moving `scelto` dissolves team 4 and clears the marker of `corrente`; this call
    // then puts it in team 6.
    ScriviSquadraCliente(s, corrente, squadra);
    const Esito e = s.fine();
    if (sciolta)
        *sciolta = e.ok && sciolto;
    return e;
}

Esito DisassociaCliente(int cliente, bool* sciolta)
{
    Scritture s;
    const int precedente = SquadraDi(cliente);
    ScriviSquadraCliente(s, cliente, 0);
    // The old team was read before the client's row was deleted, and the count runs after it, so
    // the client is no longer among those left.
    const bool sciolto = SciogliSquadra(s, precedente);
    const Esito e = s.fine();
    if (sciolta)
        *sciolta = e.ok && sciolto;
    return e;
}

} // namespace vestra
