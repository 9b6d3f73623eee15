/*
 * Moves client records between the database and the session, and writes, numbers and deletes them.
 * The column table kColonneCliente drives the reading and writing: each entry ties a column name
 * to a member of RecCliente, and std::visit picks the text or number handling. The loaders fill
 * sessione().gCliente or gClienteCollegato through the shared recordsets, which they close only if
 * they opened them. The two copy routines insert through a keyed recordset, while the editors'
 * ConfermaCliente builds SQL from column lists. New codes come from the highest one below a limit,
 * plus one.
 */
#include "core/db/Clienti.h"

#include "core/ColonneCliente.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

#include <QDate>
#include <algorithm>
#include <type_traits>
#include <variant>

namespace vestra {

namespace {

QString blanks(int width)
{
    return QString(width, QLatin1Char(' '));
}

// Text column read with the default " " and then padded or cut.
QString testo(const Recordset& rs, const char* col, int width = 0)
{
    const QString v = ValoreTesto(rs.field(QLatin1String(col)), QStringLiteral(" "));
    // Width 0 stands for a text of free length, returned as read.
    return width > 0 ? testoFisso(v, width) : v;
}

double numero(const Recordset& rs, const char* col)
{
    return ValoreNumerico(rs.field(QLatin1String(col)));
}

// Blank texts are written as empty texts.
QVariant come(const QString& s)
{
    return s.trimmed().isEmpty() ? QString(QLatin1String("")) : s;
}
QVariant trim(const QString& s)
{
    return s.trimmed();
}

// Works on a copy, so the new code and name reach the row while the caller's record, often the
// session's own, stays unchanged.
void scriviCampi(Recordset& rs, int codice, const QString& ragsoc, const RecCliente& dato)
{
    RecCliente c = dato;
    c.CliCodice = codice;
    c.CliRagsoc = ragsoc;
    for (const ColonnaCliente& k : kColonneCliente) {
        if (k.scrittura == ColonnaCliente::Scrittura::No)
            continue;
        // The variant holds a pointer to a member, so the lambda is compiled once for each field
        // type and the right one runs for the column.
        const QVariant v = std::visit(
            [&](auto campo) -> QVariant {
                const auto& valore = c.*campo;
                // Taglia columns lose their outer blanks; the other texts keep their padding
                // unless they are wholly blank. Numbers go in unchanged.
                if constexpr (std::is_same_v<std::decay_t<decltype(valore)>, QString>)
                    return k.scrittura == ColonnaCliente::Scrittura::Taglia ? trim(valore) : come(valore);
                else
                    return valore;
            },
            k.campo);
        rs.setField(QLatin1String(k.nome), v);
    }
}

void leggiCampi(const Recordset& rs, RecCliente& c)
{
    for (const ColonnaCliente& k : kColonneCliente) {
        std::visit(
            [&](auto campo) {
                auto& valore = c.*campo;
                using Tipo = std::decay_t<decltype(valore)>;
                // Key columns are read with width 0, that is neither padded nor cut, so the code
                // keeps the length it has in the table. Other texts get the width of their column
                // entry.
                if constexpr (std::is_same_v<Tipo, QString>)
                    valore = testo(rs, k.nome, k.chiave ? 0 : k.larghezza);
                else
                    valore = static_cast<Tipo>(numero(rs, k.nome));
            },
            k.campo);
    }
}

// Highest code below the bound on the primary index; 0 when none. ok=false
// on an engine error.
int codiceSotto(Recordset& rs, int limite, bool& ok)
{
    const bool found = rs.seek(QStringLiteral("<"), QVariant(limite));
    // Finding nothing is not an error: on an empty table ok stays true and the result is 0, which
    // makes the first code handed out 1.
    ok = rs.lastError().isEmpty();
    return found ? int(rs.number(QStringLiteral("CliCodice"))) : 0;
}

const QString kErroreTabella = QStringLiteral("ERRORE NELLA TABELLA CLIENTI");

} // namespace

// Both parts are trimmed of their padding first: "ROSSI     " and "SRL  " give "ROSSI >SRL", and a
// blank second part gives just "ROSSI".
QString NomeVisualizzatoDa(const QString& ragsoc, const QString& estesa)
{
    QString n = ragsoc.trimmed();
    if (!estesa.trimmed().isEmpty())
        n += QStringLiteral(" >") + estesa.trimmed();
    return n;
}

void PulisciCliente()
{
    RecCliente& c = sessione().gCliente;
    c = RecCliente();
    for (const ColonnaCliente& k : kColonneCliente) {
        // get_if yields a pointer for text members only, so numbers keep the 0 of the fresh
        // record, and texts without a width stay empty.
        if (const auto* campo = std::get_if<QString RecCliente::*>(&k.campo); campo && k.larghezza > 0)
            c.**campo = blanks(k.larghezza);
    }
    // Set after the loop, which may have blanked it: the visit time starts as "0" followed by four
    // blanks.
    c.CliOraVisita = testoFisso(QStringLiteral("0"), 5);
}

// Works on the client code held in the session, so that must be set first. The limit day itself is
// included; a limit of 0 or less means no limit. A failed query gives 0, the same as no visits.
int UltimaVisitaCliente(int limite)
{
    QString sql = QStringLiteral("SELECT MAX(VsData) AS Ultima FROM VisiteN WHERE VsCliente = ?");
    QVariantList binds{sessione().gCliente.CliCodice};
    if (limite > 0) {
        sql += QStringLiteral(" AND VsData <= ?");
        binds << limite;
    }
    Snapshot s(Database::current(), sql, binds);
    if (!s.ok() || s.isEmpty())
        return 0;
    return int(ValoreNumerico(s.field(QStringLiteral("Ultima"))));
}

// Loads a client into the session. An unknown code is no failure: the record is blanked, its
// CliCodice is 0 and the result is a success, so callers must look at the code. After a failed
// search the session keeps the client it had.
Esito CaricaCliente(int codice)
{
    const bool apertoQui = !statoCore().gfClientiAperto;
    if (apertoQui)
        ApriClienti(QStringLiteral("Clienti"));
    Recordset& rs = grsClienti();
    bool errore = !statoCore().gfClientiAperto || !rs.isOpen();
    bool trovato = false;
    if (!errore) {
        // The shared recordset may have been left on another index by whoever opened it, and the
        // search below is by client code.
        rs.setIndex(QStringLiteral("primaria"));
        trovato = rs.seek(QStringLiteral("="), QVariant(codice));
        errore = !rs.lastError().isEmpty();
    }
    if (!errore && !trovato)
        PulisciCliente();
    if (!errore && trovato) {
        RecCliente c;
        leggiCampi(rs, c);
        c.NomeVisualizzato = NomeVisualizzatoDa(c.CliRagsoc, c.CliRagsocEstesa);
        // The session must hold the new client before UltimaVisitaCliente runs, since that reads
        // the code from there; the other way round it would look up the previous client's visits.
        sessione().gCliente = c;

        // Keep the stored last visit in step with the visits file; the
        // record keeps the value that was read.
        const int ultima = UltimaVisitaCliente(0);
        if (ultima != c.CliUltimaVisita) {
            if (!rs.edit()) {
                errore = true;
            } else {
                rs.setField(QStringLiteral("CliUltimaVisita"), ultima);
                errore = !rs.update();
            }
        }
    }
    // Taken before the recordset is closed, while its error text still belongs to the failed step.
    const QString motivo = errore ? rs.lastError() : QString();
    if (apertoQui)
        ChiudiClienti();
    return errore ? Esito::fallito(kErroreTabella, motivo) : Esito::riuscito();
}

// Replaces just the name, code and pairing of the session's client; the other fields keep what
// they held, so the record is not a whole client afterwards. The result tells whether the table
// opened, not whether the client was found.
Esito CaricaNomeCliente(int codice)
{
    RecCliente& c = sessione().gCliente;
    c.CliCodice = 0;
    c.CliRagsoc = testoFisso(QStringLiteral("???"), 35);
    c.CliRagsocEstesa = blanks(35);
    c.NomeVisualizzato.clear();
    const Esito aperto = ApriArchivio(QStringLiteral("Clienti"), QStringLiteral("CLIENTI"));
    if (aperto) {
        // The archive recordset is used rather than grsClienti, so a window that has the clients
        // open does not lose its row.
        Recordset& rs = grsArchivio();
        if (rs.setIndex(QStringLiteral("primaria")) && rs.seek(QStringLiteral("="), QVariant(codice))) {
            c.CliCodice = int(numero(rs, "CliCodice"));
            c.CliRagsoc = testo(rs, "CliRagsoc", 35);
            c.CliRagsocEstesa = testo(rs, "CliRagsocEstesa", 35);
            c.NomeVisualizzato = NomeVisualizzatoDa(c.CliRagsoc, c.CliRagsocEstesa);
            c.CliAbbinamento = int(numero(rs, "CliAbbinamento"));
        }
    }
    grsArchivio().close();
    return aperto;
}

// Notes and kind of link have no fixed width, so they stay empty instead of being filled with
// blanks.
void PulisciClienteCollegato()
{
    RecClienteCollegato& c = sessione().gClienteCollegato;
    c = RecClienteCollegato();
    c.CliRagsoc = blanks(35);
    c.CliIndirizzo = blanks(35);
    c.CliLocalita = blanks(35);
    c.CliCap = blanks(5);
    c.CliProvincia = blanks(3);
    c.CliPartitaIva = blanks(11);
    c.CliCodiceFiscale = blanks(16);
    c.CliSesso = blanks(1);
    c.CliNatoA = blanks(35);
    c.CliNatoProv = blanks(3);
}

// Follows the steps of CaricaCliente without writing anything back: an unknown code blanks the
// record and succeeds, and an error leaves the session's record as it was.
Esito CaricaClienteCollegato(int codice)
{
    const bool apertoQui = !statoCore().gfCliCollegatiAperto;
    if (apertoQui)
        ApriCliCollegati();
    Recordset& rs = grsCliCollegati();
    bool errore = !statoCore().gfCliCollegatiAperto || !rs.isOpen();
    bool trovato = false;
    if (!errore) {
        // No index is chosen here: the search relies on "primaria", set by ApriCliCollegati, still
        // being in force.
        trovato = rs.seek(QStringLiteral("="), QVariant(codice));
        errore = !rs.lastError().isEmpty();
    }
    if (!errore && !trovato)
        PulisciClienteCollegato();
    if (!errore && trovato) {
        RecClienteCollegato c;
        c.CliCodice = int(numero(rs, "CliCodice"));
        c.CliBase = int(numero(rs, "CliBase"));
        c.CliRagsoc = testo(rs, "CliRagsoc", 35);
        c.CliIndirizzo = testo(rs, "CliIndirizzo", 35);
        c.CliLocalita = testo(rs, "CliLocalita", 35);
        c.CliCap = testo(rs, "CliCap", 5);
        c.CliProvincia = testo(rs, "CliProvincia");
        c.CliPartitaIva = testo(rs, "CliPartitaIva", 11);
        c.CliCodiceFiscale = testo(rs, "CliCodiceFiscale", 16);
        c.CliSesso = testo(rs, "CliSesso", 1);
        c.CliNatoA = testo(rs, "CliNatoA", 35);
        c.CliNatoProv = testo(rs, "CliNatoProv");
        c.CliNatoIl = numero(rs, "CliNatoIl");
        // testo turns a missing value into a single blank; trimming makes it an empty text again.
        c.CliNote = testo(rs, "CliNote").trimmed();
        c.CliTipoCollegamento = testo(rs, "CliTipoCollegamento").trimmed();
        sessione().gClienteCollegato = c;
    }
    const QString motivo = errore ? rs.lastError() : QString();
    if (apertoQui)
        ChiudiCliCollegati();
    return errore ? Esito::fallito(kErroreTabella, motivo) : Esito::riuscito();
}

// These appointments belong to a month and not to a real date: they are stored under the first day
// of that month in 1900, so March is 1 March 1900. The least action in text order is returned for
// the session's client, or an empty text when there is none. The month must be 1 to 12, or the
// QDate is invalid.
QString AzioniAppuntamentiGiorno(int mese)
{
    const double giorno = dayNumber(QDate(1900, mese, 1));
    // Blank actions and rows whose ApDelete is "S" are left out. In SQL a NULL in either column
    // fails its comparison too, so such a row is also skipped.
    const QString sql = QStringLiteral("SELECT ApData, ApAzione FROM Appuntamenti WHERE ApCliente = ? AND ApData = ? "
                                       "AND ApAzione > ' ' AND ApDelete < 'S' ORDER BY ApAzione");
    Snapshot s(Database::current(), sql, {sessione().gCliente.CliCodice, giorno});
    for (s.moveFirst(); !s.eof(); s.moveNext()) {
        const QDate d = dateFromDayNumber(s.number(QStringLiteral("ApData")));
        if (d.month() == mese)
            return ValoreTesto(s.field(QStringLiteral("ApAzione")), QStringLiteral(" "));
    }
    return QString();
}

std::optional<int> ClienteConNome(const QString& nome)
{
    // The name goes in as a parameter: quotes of any kind are just text.
    // Equal ignoring case for every letter ("città" is "CITTÀ").
    const CondizioneNome uguale = likeUguale(QStringLiteral("CliRagsoc"), nome);
    Snapshot s(Database::current(), QStringLiteral("SELECT CliCodice, CliRagsoc FROM Clienti WHERE ") + uguale.sql,
               uguale.binds);
    if (s.isEmpty())
        return std::nullopt;
    // When several clients share the name, the row the engine yields first wins, as the query sets
    // no order.
    return int(s.number(QStringLiteral("CliCodice")));
}

// Inserts a copy of the session's client under a new name and code. The code is the highest one
// below kCodiceLimitePotenziali plus one, so 120 leads to 121. The session's own record does not
// change.
ClienteScritto ScriviClientePotenziale(const QString& nome)
{
    const bool apertoQui = !statoCore().gfClientiAperto;
    if (apertoQui)
        ApriClienti(QStringLiteral("Clienti"));
    Recordset& rs = grsClienti();
    int nuovo = 0;
    QString descrizione;
    {
        // The highest code is taken inside the write transaction, so two
        // writers can never hand out the same one.
        Transaction t(Database::current());
        bool ok = t.active() && rs.isOpen() && rs.setIndex(QStringLiteral("primaria"));
        if (ok) {
            const int alto = codiceSotto(rs, kCodiceLimitePotenziali, ok);
            nuovo = alto + 1;
        }
        if (ok) {
            ok = rs.addNew();
            if (ok) {
                scriviCampi(rs, nuovo, nome, sessione().gCliente);
                ok = rs.update();
            }
        }
        if (ok)
            ok = t.commit();
        if (!ok) {
            // The recordset's own error comes first; when it has none, the failure lies with the
            // transaction and the connection's error is used.
            descrizione = rs.lastError().isEmpty() ? Database::current().lastError() : rs.lastError();
            // 0 also serves as the mark of failure tested after the block, so a code that was
            // worked out but not committed is never returned.
            nuovo = 0;
        }
    }
    if (apertoQui)
        ChiudiClienti();
    if (nuovo == 0)
        return {0, Esito::fallito(QStringLiteral("Errore in scrittura: Cliente non Duplicato"), descrizione)};
    return {nuovo, Esito::riuscito()};
}

// Inserts the session's client, with a new code when codice is 0 and otherwise with the code
// given. A row that already exists is left as it is and counts as success, so this cannot be used
// to update. On failure the code passed in is returned.
ClienteScritto ScriviCliente(int codice)
{
    // A recordset of its own leaves the shared one, with its row and flag, out of this.
    Recordset rs(Database::current(), QStringLiteral("Clienti"));
    int risultato = codice;
    bool ok = rs.isOpen() && rs.setIndex(QStringLiteral("primaria"));
    QString descrizione = rs.lastError();
    if (ok) {
        Transaction t(Database::current());
        ok = t.active();
        int nuovo = codice;
        bool scrivi = true;
        if (ok && codice == 0) {
            nuovo = codiceSotto(rs, kCodiceLimiteScritti, ok) + 1;
        } else if (ok) {
            const bool esiste = rs.seek(QStringLiteral("="), QVariant(codice));
            ok = rs.lastError().isEmpty();
            // With an existing row nothing is added, yet the transaction is still committed and
            // the same code returned.
            scrivi = !esiste;
        }
        if (ok && scrivi) {
            ok = rs.addNew();
            if (ok) {
                scriviCampi(rs, nuovo, sessione().gCliente.CliRagsoc, sessione().gCliente);
                ok = rs.update();
            }
        }
        if (ok)
            ok = t.commit();
        if (ok)
            risultato = nuovo;
        else
            descrizione = rs.lastError().isEmpty() ? Database::current().lastError() : rs.lastError();
    }
    if (!ok)
        return {risultato, Esito::fallito(QStringLiteral("Errore in scrittura: Cliente non generato"), descrizione)};
    return {risultato, Esito::riuscito()};
}

} // namespace vestra

// ---- The client editors' writes --------------------------------------------

namespace vestra {

namespace {

const QString kErroreScrittura = QStringLiteral("Errore in scrittura: operazione impossibile");

// The columns each edition writes from the editor (besides the code, the
// category and the last visit, which have rules of their own).
const char* const kColonneComuni[] = {
    "CliRagsoc", "CliIndirizzo", "CliLocalita", "CliCap", "CliProvincia", "CliNazione", "CliPartitaIva",
    "CliCodiceFiscale", "CliAgevolazione", "CliSesso", "CliNatoA", "CliNatoIl", "CliContoCo", "CliVisite",
    "CliOraVisita", "CliNote", "CliRelazione", "CliRiconosci", "CliReferenze", "CliAttivita", "CliDossier",
};
// The other edition does not list these columns: its updates leave them as stored, and a row it
// inserts takes the table's defaults for them.
const char* const kColonneStandard[] = {
    "CliCorrispondenza", "CliCorRagsoc", "CliCorIndirizzo", "CliCorLocalita", "CliCorCap", "CliCorProvincia",
    "CliNatoProv",
};
// Kept by the standard edition as they were read: written only for a new row.
const char* const kColonneStandardNuovo[] = {
    "CliDocumTipo", "CliDocumento", "CliDocRilascA", "CliDocRilascIl", "CliEta",
};
// The document columns and the age appear here too, so this edition can also change them on an
// existing client, while the standard one fills them only at insertion.
const char* const kColonneRete[] = {
    "CliTelefono", "CliTelefono1", "CliTelefono2", "CliTelefono3", "CliDocumTipo", "CliDocumento",
    "CliDocRilascA", "CliDocRilascIl", "CliEta", "CliRischio", "CliRischioData",
};
// Written at their full width, blank-padded, never trimmed.
bool larghezzaFissa(const QString& colonna)
{
    return colonna == QLatin1String("CliSesso") || colonna == QLatin1String("CliDocumTipo")
           || colonna == QLatin1String("CliDocRilascIl") || colonna == QLatin1String("CliVisite")
           || colonna == QLatin1String("CliRischio");
}

// ConfermaCliente uses the result without testing it, so each name in the column lists above must
// also be in kColonneCliente.
const ColonnaCliente* colonnaCliente(const QString& nome)
{
    for (const ColonnaCliente& k : kColonneCliente)
        if (nome == QLatin1String(k.nome))
            return &k;
    return nullptr;
}

// The value stored for one column of the record, by the editors' rules.
QVariant valoreScritto(const RecCliente& c, const ColonnaCliente& k)
{
    const QString nome = QLatin1String(k.nome);
    if (const auto* campo = std::get_if<QString RecCliente::*>(&k.campo)) {
        // The name is cut to the editor's own width and not to that of its column entry.
        const int larghezza = nome == QLatin1String("CliRagsoc") ? kLarghezzaNomeEditor : k.larghezza;
        QString v = c.**campo;
        // Key texts are neither cut nor trimmed, since they must match the code in their own
        // table; a blank one is stored as a single blank.
        if (k.chiave)
            return v.trimmed().isEmpty() ? QStringLiteral(" ") : v;
        if (larghezza > 0)
            v = v.left(larghezza);
        // The cut came first, so the result has exactly the width: with width 5, "AB" is stored as
        // "AB" and three blanks. The other texts are trimmed, and a blank one becomes a single
        // blank.
        if (larghezzaFissa(nome))
            return v.leftJustified(larghezza, QLatin1Char(' '));
        v = v.trimmed();
        return v.isEmpty() ? QStringLiteral(" ") : v;
    }
    if (const auto* campo = std::get_if<int RecCliente::*>(&k.campo))
        return c.**campo;
    return c.*std::get<double RecCliente::*>(k.campo);
}

// The latest visit of the client in the visits file; nothing when that
// file is not there or cannot be read (the record keeps its own value).
std::optional<int> ultimaVisita(const RecCliente& c)
{
    Database& d = Database::current();
    if (!d.hasTable(QStringLiteral("VisiteN")))
        return std::nullopt;
    bool ok = false;
    const QVariant v = d.scalar(QStringLiteral("SELECT MAX(VsData) FROM VisiteN WHERE VsCliente = ?"), {c.CliCodice}, &ok);
    // Unlike UltimaVisitaCliente, a failed query is kept apart from a count of no visits, so the
    // caller does not overwrite a good date with 0.
    if (!ok)
        return std::nullopt;
    return int(ValoreNumerico(v));
}

} // namespace

// Proposes the code after the highest one below the limit in all the tables that refer to clients.
// If Clienti ends at 41 but AbbVisite still holds 57, the result is 58, so rows left by a deleted
// client do not pass to a new one. The code is not reserved: ConfermaCliente with solaInserzione
// refuses it if it has been taken meanwhile. On error ok is false and the result 0.
int ProssimoCodiceCliente(int limite, bool& ok)
{
    struct Tabella {
        const char* tabella;
        const char* colonna;
    };
    const Tabella tabelle[] = {
        {"Clienti", "CliCodice"}, {"TabTelefoni", "TelCliente"}, {"CliCollegati", "CliBase"},
        {"AbbVisite", "AbbCliente"}, {"Squadre", "Cliente"},
    };
    Database& d = Database::current();
    QStringList parti;
    QVariantList binds;
    for (const Tabella& t : tabelle) {
        // A table absent from this database is passed over, but at least one must exist, or the
        // statement below has nothing to select from.
        if (!d.hasTable(QLatin1String(t.tabella)))
            continue;
        parti << QStringLiteral("SELECT MAX(%1) AS c FROM %2 WHERE %1 < ?")
                     .arg(QLatin1String(t.colonna), QLatin1String(t.tabella));
        // One value for each SELECT added, to match its "?".
        binds << limite;
    }
    const QVariant v = d.scalar(QStringLiteral("SELECT MAX(c) FROM (") + parti.join(QStringLiteral(" UNION ALL "))
                                    + QLatin1Char(')'),
                                binds, &ok);
    return ok ? int(ValoreNumerico(v)) + 1 : 0;
}

// Builds the 13 characters of CliVisite: one for each month, "S" when chosen, then a last one that
// is "S" only when no month is. January and March give "S S" and ten blanks; no month gives twelve
// blanks and "S".
QString VisiteDaMesi(const bool (&mesi)[12])
{
    QString v;
    bool almenoUno = false;
    for (bool m : mesi) {
        v += m ? QLatin1Char('S') : QLatin1Char(' ');
        almenoUno = almenoUno || m;
    }
    return v + (almenoUno ? QLatin1Char(' ') : QLatin1Char('S'));
}

// Gives 0 both for boxes that are empty or not numeric and for a day that does not exist, such as
// 31 February, so the caller cannot tell the two apart.
int GiornoDaCaselle(const QString& giorno, const QString& mese, const QString& anno)
{
    bool okG = false, okM = false, okA = false;
    const int g = giorno.trimmed().toInt(&okG), m = mese.trimmed().toInt(&okM);
    int a = anno.trimmed().toInt(&okA);
    if (!okG || !okM || !okA)
        return 0;
    // A year of one or two digits: 00-29 in the 2000s, 30-99 in the 1900s.
    if (anno.trimmed().size() <= 2)
        a += a < 30 ? 2000 : 1900;
    const QDate data(a, m, g);
    return data.isValid() ? int(dayNumber(data)) : 0;
}

// Saves the editor's client in one transaction: it looks whether the row exists, gathers the
// columns this edition may write, then updates or inserts and removes the client's row from
// ClientiNew. On an update scelte narrows the columns to those changed; on an insertion it is
// ignored. An error returns before the commit and leaves *scritto untouched.
Esito ConfermaCliente(const RecCliente& cliente, EdizioneCliente edizione, bool solaInserzione, RecCliente* scritto,
                      const ColonneScritte& scelte)
{
    Database& d = Database::current();
    RecCliente c = cliente;
    if (edizione == EdizioneCliente::Standard)
        c.CliAgevolazione = QStringLiteral(" ");
    const std::optional<int> dalleVisite = ultimaVisita(c);
    // The visits file wins over the date in the record, which is used only when that file gives no
    // answer.
    c.CliUltimaVisita = dalleVisite.value_or(c.CliUltimaVisita);
    Transaction t(d);
    if (!t.active())
        return Esito::fallito(kErroreScrittura, d.lastError());
    bool ok = false;
    // Looked up inside the transaction, so the choice between insertion and update rests on the
    // same state the write will meet.
    const bool esiste = d.scalar(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = ?"), {c.CliCodice}, &ok)
                            .toInt() > 0;
    if (!ok)
        return Esito::fallito(kErroreScrittura, d.lastError());
    // A caller that proposed a new code sets solaInserzione, so a client stored under it meanwhile
    // is not overwritten.
    if (esiste && solaInserzione)
        return Esito::fallito(kErroreScrittura,
                              QStringLiteral("il cliente %1 esiste già").arg(c.CliCodice));

    QStringList colonne;
    auto aggiungi = [&colonne](const auto& elenco) {
        for (const char* n : elenco)
            colonne << QLatin1String(n);
    };
    aggiungi(kColonneComuni);
    if (edizione == EdizioneCliente::Standard) {
        aggiungi(kColonneStandard);
        if (!esiste)
            aggiungi(kColonneStandardNuovo);
    } else {
        aggiungi(kColonneRete);
    }
    if (!esiste) {
        // A new row starts with these two values whatever the caller's record holds; an update
        // does not touch the columns.
        c.CliRagsocEstesa = QStringLiteral(" ");
        c.CliAbbinamento = 0;
        colonne << QStringLiteral("CliRagsocEstesa") << QStringLiteral("CliAbbinamento");
    }
    colonne << QStringLiteral("CliCategoria");
    if (esiste) {
        // What the user did not change stays as stored.
        colonne.erase(std::remove_if(colonne.begin(), colonne.end(),
                                     [&scelte](const QString& n) { return !scelte.scrive(n); }),
                      colonne.end());
        // The last visit is written when scelte asks for it, or when the visits file disagrees
        // with the stored value: with 45000 stored and 45010 in the visits the column is added
        // even if the user changed nothing.
        bool scrivi = scelte.scrive("CliUltimaVisita");
        if (!scrivi && dalleVisite) {
            const QVariant memorizzata = d.scalar(
                QStringLiteral("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = ?"), {c.CliCodice}, &ok);
            if (!ok)
                return Esito::fallito(kErroreScrittura, d.lastError());
            scrivi = ValoreNumerico(memorizzata) != *dalleVisite;
        }
        if (scrivi)
            colonne << QStringLiteral("CliUltimaVisita");
    } else {
        colonne << QStringLiteral("CliUltimaVisita");
    }
    // The values follow the order of colonne, because the placeholders are matched by position.
    QVariantList valori;
    for (const QString& n : colonne)
        valori << valoreScritto(c, *colonnaCliente(n));
    // With no columns left an UPDATE would have an empty SET, which is not valid SQL. The step is
    // skipped, but the ClientiNew row is still removed and the transaction committed.
    if (esiste && colonne.isEmpty()) {
        ok = true;
    } else if (esiste) {
        QStringList assegna;
        for (const QString& n : colonne)
            assegna << n + QStringLiteral(" = ?");
        // Added last, for the "?" of the WHERE that follows the assignments.
        valori << c.CliCodice;
        ok = d.exec(QStringLiteral("UPDATE Clienti SET ") + assegna.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE CliCodice = ?"),
                    valori);
    } else {
        // The code is in none of the column lists; it goes in front of both lists together, to
        // keep names and values in step.
        colonne.prepend(QStringLiteral("CliCodice"));
        valori.prepend(c.CliCodice);
        QStringList segni;
        for (int i = 0; i < colonne.size(); ++i)
            segni << QStringLiteral("?");
        ok = d.exec(QStringLiteral("INSERT INTO Clienti (") + colonne.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (") + segni.join(QStringLiteral(", ")) + QLatin1Char(')'),
                    valori);
    }
    // Part of the same transaction, so a failure here also stops the client's row from being
    // committed. Having no such row is not an error.
    ok = ok && d.exec(QStringLiteral("DELETE FROM ClientiNew WHERE CliCodice = ?"), {c.CliCodice});
    if (!ok)
        return Esito::fallito(kErroreScrittura, d.lastError());
    if (!t.commit())
        return Esito::fallito(kErroreScrittura, d.lastError());
    // The caller gets the texts as they were stored, cut, trimmed or padded, so a later comparison
    // with the database finds no false change. Columns that were not written keep the value passed
    // in.
    if (scritto) {
        for (const ColonnaCliente& k : kColonneCliente) {
            const QString n = QLatin1String(k.nome);
            if (!colonne.contains(n))
                continue;
            const QVariant v = valoreScritto(c, k);
            if (const auto* campo = std::get_if<QString RecCliente::*>(&k.campo))
                c.**campo = v.toString();
        }
        *scritto = c;
    }
    return Esito::riuscito();
}

// Removes the client and its ClientiNew row together; the chain stops at the first failure, before
// the commit. Rows in other tables that refer to the client stay, which is why
// ProssimoCodiceCliente looks there too. Deleting an unknown code succeeds.
Esito EliminaCliente(int codice)
{
    Database& d = Database::current();
    Transaction t(d);
    const bool ok = t.active() && d.exec(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = ?"), {codice})
                    && d.exec(QStringLiteral("DELETE FROM ClientiNew WHERE CliCodice = ?"), {codice}) && t.commit();
    if (!ok)
        return Esito::fallito(QStringLiteral("Errore in cancellazione: operazione impossibile"), d.lastError());
    return Esito::riuscito();
}

// Takes the client off ClientiNew alone; its row in Clienti stays. A single statement needs no
// transaction of its own.
Esito CancellaClienteNuovo(int codice)
{
    Database& d = Database::current();
    if (!d.exec(QStringLiteral("DELETE FROM ClientiNew WHERE CliCodice = ?"), {codice}))
        return Esito::fallito(QStringLiteral("Errore in cancellazione: operazione impossibile"), d.lastError());
    return Esito::riuscito();
}

} // namespace vestra

namespace vestra {

// Gives the same answers as AzioniAppuntamentiGiorno for the twelve months, with one query and for
// the client passed in instead of the session's. Element 0 is January; a month without an action
// stays empty.
std::array<QString, 12> AzioniAppuntamentiAnno(int codice)
{
    std::array<QString, 12> azioni;
    std::array<double, 12> giorni{};
    for (int m = 1; m <= 12; ++m)
        giorni[size_t(m - 1)] = dayNumber(QDate(1900, m, 1));
    // The rows of each month come together, the least action first.
    Snapshot s(Database::current(),
               QStringLiteral("SELECT ApData, ApAzione FROM Appuntamenti WHERE ApCliente = ? AND ApData >= ? AND ApData <= ?"
                              " AND ApAzione > ' ' AND ApDelete < 'S' ORDER BY ApData, ApAzione"),
               {codice, giorni[0], giorni[11]});
    for (s.moveFirst(); !s.eof(); s.moveNext()) {
        const double data = s.number(QStringLiteral("ApData"));
        for (size_t m = 0; m < 12; ++m)
            if (data == giorni[m] && azioni[m].isEmpty())
                azioni[m] = ValoreTesto(s.field(QStringLiteral("ApAzione")), QStringLiteral(" "));
    }
    return azioni;
}

} // namespace vestra
