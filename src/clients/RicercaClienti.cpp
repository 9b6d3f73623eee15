/*
 * Turns search criteria into a statement with bound values, then either reads the result into
 * typed rows or pours it into the print work tables. The two functions that build a search gather
 * their terms in a Condizioni and hand back a SqlRicercaClienti; the caller passes that same
 * object to the reading or the printing function, so list and print share filter, values and
 * order. Values are matched to placeholders by position only, so text and binds must grow
 * together. Both prints work inside one transaction and share the label writing and the error
 * wrapping.
 */
#include "clients/RicercaClienti.h"

#include <map>

#include "core/CodiciTabelle.h"
#include "core/ColonneCliente.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

// The columns of the typed row, in the order cercaClienti reads them.
const QString kColonneRiga = QStringLiteral(
    "CliCodice, CliAbbinamento, CliRagsocEstesa, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia,"
    " CliNazione, CliSesso, CliCodiceFiscale, CliContoCo, CliAttivita, CliRelazione, CliReferenze, CliRiconosci");

// Every column of Clienti, named: the print work tables have the same ones.
const QStringList& colonneClienti()
{
    // Built once, on the first call. The same list serves the INSERT and the SELECT of a print,
    // which is what keeps the columns paired by position.
    static const QStringList c = [] {
        QStringList l;
        for (const ColonnaCliente& k : kColonneCliente)
            l << QString::fromLatin1(k.nome);
        return l;
    }();
    return c;
}

// Collects the WHERE clause and its values in step: the n-th "?" in m_sql belongs to the n-th
// entry of m_binds, so a term and its values must be added in the same call.
class Condizioni {
public:
    void aggiungi(const QString& termine) { aggiungi(termine, {}); }
    void aggiungi(const QString& termine, const QVariantList& binds)
    {
        // The first term opens the clause and the later ones are joined by AND. With no term at
        // all m_sql stays empty, and the statement simply has no WHERE.
        m_sql += m_sql.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        m_sql += termine;
        m_binds += binds;
    }
    // A LIKE criterion on a column: the pattern as the user's text (with
    // its own "*" and "?") inside the given wildcards.
    void simile(const QString& colonna, const QString& testo, bool ovunque)
    {
        const QString t = testo.trimmed();
        if (t.isEmpty())
            return;
        // "ROSSI" becomes "*ROSSI*" when searched anywhere and "ROSSI*" when only the start
        // counts. The doubled backslash below is C++ escaping: SQL receives a single one as the
        // escape character.
        const QString jet = (ovunque ? QStringLiteral("*") : QString()) + t + QStringLiteral("*");
        aggiungi(QLatin1Char('(') + colonna + QStringLiteral(" LIKE ? ESCAPE '\\')"), {likePattern(jet)});
    }
    QString m_sql;
    QVariantList m_binds;
};

} // namespace

QString patternMesi(const std::array<bool, 12>& mesi)
{
    QString p;
    for (bool m : mesi)
        p += m ? QLatin1Char('S') : QLatin1Char('?');
    return p;
}

QString ordineRicercaAnagrafiche(int colonna, int pulsante)
{
    // A column name cannot travel as a bound value, so the expression is picked from fixed texts,
    // and a number outside the list falls back to CliCodice. The direction applies to the first
    // key alone; the keys added after it to settle ties stay ascending.
    const QString d = pulsante == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    switch (colonna) {
    case 1: return QStringLiteral("CliAbbinamento") + d;
    case 2: return QStringLiteral("CliRagsocEstesa") + d;
    case 3: return QStringLiteral("CliRagSoc") + d;
    case 4: return QStringLiteral("CliIndirizzo") + d + QStringLiteral(", CliAbbinamento ASC");
    case 5: return QStringLiteral("CliCap") + d + QStringLiteral(", CliAbbinamento ASC, CliRagSoc");
    case 6: return QStringLiteral("CliLocalita") + d + QStringLiteral(", CliAbbinamento ASC, CliRagSoc");
    case 7: return QStringLiteral("CliProvincia") + d + QStringLiteral(", CliAbbinamento ASC, CliRagSoc");
    case 8: return QStringLiteral("CliNazione") + d + QStringLiteral(", CliRagSoc ASC");
    case 9: return QStringLiteral("CliSesso") + d + QStringLiteral(", CliRagSoc ASC");
    case 10: return QStringLiteral("CliTelefono") + d;
    case 11: return QStringLiteral("CliTelefono1") + d;
    case 12: return QStringLiteral("CliTelefono2") + d;
    case 13: return QStringLiteral("CliTelefono3") + d;
    case 14: return QStringLiteral("CliCodiceFiscale") + d + QStringLiteral(", CliRagSoc ASC");
    case 15: return QStringLiteral("CliContoCo") + d;
    case 16: return QStringLiteral("CliAttivita") + d;
    case 17: return QStringLiteral("CliRelazione") + d;
    case 18: return QStringLiteral("CliReferenze") + d;
    case 19: return QStringLiteral("CliRiconosci") + d;
    default: return QStringLiteral("CliCodice") + d;
    }
}

QString SqlRicercaClienti::sql(const QString& colonne) const
{
    // The criterion condizioni brings its own leading " WHERE ", or is empty. The values are not
    // in this text: whoever runs it must bind q.binds from index 0, in order.
    return QStringLiteral("SELECT ") + colonne + QStringLiteral(" FROM ") + tabella + condizioni
           + QStringLiteral(" ORDER BY ") + ordine;
}

namespace {

// The client's intervention rows that name the catalogue row the code names
// (a key picked names its own row beside its twins), in whatever shape they
// are stored, as every look-up reads them; a code the catalogue does not
// hold is read by the rule, blanks and case aside.
std::pair<QString, QVariantList> condizioneIntervento(const QString& codice)
{
    // The code is first resolved to a catalogue row, and the condition is then built from that row
    // instead of from the typed text.
    const TabellaCodice catalogo{QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice")};
    try {
        if (const std::optional<CodiceMemorizzato> riga = RigaIndicata(catalogo, codice))
            return CondizioneCodiciCheNominano(QStringLiteral("Azioni"), QStringLiteral("AzCodice"),
                                               QStringLiteral("Azioni.AzCodice"), catalogo, *riga);
    } catch (const ErroreDati&) {
        // The search's own read reports a book it cannot read.
    }
    // Reached in two cases: the catalogue has no row for the code, or reading it threw ErroreDati.
    // The code is then compared on its own, trimmed.
    return {CondizioneCodice(QStringLiteral("Azioni.AzCodice")), {codice.trimmed()}};
}

// A map code (activity, relation, reference, recognition), typed or picked
// from its code table: the start of the client's code, the code itself by
// the row it names (FiltroCodice). A table that cannot be read names no
// row: the text is searched as typed.
void codiceMappa(Condizioni& w, const QString& colonna, const QString& tabella, const QString& testo)
{
    // An empty fragment from FiltroCodice means there is nothing to filter, so no term is added.
    // If the code table cannot be read, the catch falls back to a match on the start of the text,
    // which in turn ignores a blank one.
    try {
        if (const auto [sql, binds] = FiltroCodice({tabella, QStringLiteral("Codice")}, QStringLiteral("Clienti"),
                                                   colonna, colonna, testo);
            !sql.isEmpty())
            w.aggiungi(sql, binds);
    } catch (const ErroreDati&) {
        w.simile(colonna, testo, false);
    }
}

} // namespace

SqlRicercaClienti sqlRicercaAnagrafiche(const CriteriRicercaClienti& c)
{
    // The order of the calls below is the order of the placeholders, and so of the binds.
    Condizioni w;
    w.simile(QStringLiteral("CliPartitaIva"), c.partitaIva, false);
    w.simile(QStringLiteral("CliCodiceFiscale"), c.codiceFiscale, false);
    w.simile(QStringLiteral("CliRagSoc"), c.nome, true);
    w.simile(QStringLiteral("CliCap"), c.cap, false);
    w.simile(QStringLiteral("CliProvincia"), c.provincia, false);
    // The first character is taken before the blank test: "Maschio" filters on "M", while an empty
    // text or one that starts with a blank adds no term.
    const QString sesso = c.sesso.left(1);
    if (!sesso.trimmed().isEmpty())
        w.aggiungi(QStringLiteral("(CliSesso = ?)"), {sesso});
    w.simile(QStringLiteral("CliTelefono"), c.telefono, true);
    codiceMappa(w, QStringLiteral("CliAttivita"), QStringLiteral("TabCliAttivita"), c.attivita);
    codiceMappa(w, QStringLiteral("CliRelazione"), QStringLiteral("TabCliRelazioni"), c.relazione);
    codiceMappa(w, QStringLiteral("CliReferenze"), QStringLiteral("TabCliReferenze"), c.referenze);
    codiceMappa(w, QStringLiteral("CliRiconosci"), QStringLiteral("TabCliRiconoscimenti"), c.riconosci);
    const QString mesi = patternMesi(c.mesi);
    if (mesi != QStringLiteral("????????????"))
        w.aggiungi(QStringLiteral("(CliVisite LIKE ? ESCAPE '\\')"), {likePattern(mesi + QLatin1Char(' '))});
    if (c.abbinati)
        w.aggiungi(QStringLiteral("(CliAbbinamento > 0)"));
    // A team member holds its team number; a blank means none.
    if (c.gruppi)
        w.aggiungi(QStringLiteral("(TRIM(CliRagsocEstesa) <> '')"));
    // A client without a category is an open client.
    w.aggiungi(c.chiusi ? QStringLiteral("(CliCategoria = 'ZZZZZ')")
                        : QStringLiteral("(COALESCE(CliCategoria, '') <> 'ZZZZZ')"));
    // A client with the action listed once, however many live rows it has.
    if (!c.azione.trimmed().isEmpty()) {
        // The condition is placed inside the subquery and its placeholders are the only ones in
        // this term, so its values can be handed on just as they come.
        const auto [condizione, valori] = condizioneIntervento(c.azione);
        w.aggiungi(QStringLiteral("EXISTS (SELECT 1 FROM Azioni WHERE Azioni.AzCliente = Clienti.CliCodice AND ")
                       + condizione + QStringLiteral(" AND Azioni.AzDelete = ' ')"),
                   valori);
    }
    SqlRicercaClienti q;
    q.condizioni = w.m_sql;
    q.binds = w.m_binds;
    q.ordine = ordineRicercaAnagrafiche(c.colonnaOrdine, c.pulsanteOrdine);
    return q;
}

EsitoRicercaAnagrafiche cercaAnagrafiche(const SqlRicercaClienti& q)
{
    EsitoRicercaAnagrafiche e;
    Database& d = db();
    // The column numbers used below follow kColonneRiga. Moving a column there without renumbering
    // the reads here would put values in the wrong fields.
    LetturaVeloce r(d, q.sql(kColonneRiga));
    for (int i = 0; i < q.binds.size(); ++i)
        r.bindValue(i, q.binds.at(i));
    QVector<ClienteTrovato> righe;
    while (r.next()) {
        ClienteTrovato t;
        t.codice = r.integer(0);
        t.abbinamento = int(r.real(1));
        // The team number may be stored as null, as a number or as text. Null and text made only
        // of blanks leave gruppo at 0; other text goes through ValoreNumerico. The blank test
        // works on the raw bytes, so no QString is built for blank values.
        if (!r.isNull(2)) {
            if (r.isNumber(2))
                t.gruppo = int(r.real(2));
            else {
                const QByteArrayView b = r.bytes(2);
                bool vuoto = true;
                for (char ch : b)
                    if (ch != ' ')
                        vuoto = false;
                if (!vuoto)
                    t.gruppo = int(ValoreNumerico(r.text(2)));
            }
        }
        t.ragsoc = r.text(3);
        t.indirizzo = r.text(4);
        t.cap = r.text(5);
        t.localita = r.text(6);
        t.provincia = r.text(7);
        t.nazione = r.text(8);
        t.sesso = r.text(9);
        t.codiceFiscale = r.text(10);
        t.contoCo = r.text(11);
        t.attivita = r.text(12);
        t.relazione = r.text(13);
        t.referenze = r.text(14);
        t.riconosci = r.text(15);
        righe.push_back(std::move(t));
    }
    // The loop ends both at the last row and on a read error, and only this check tells them
    // apart. The rows stay in a local list until it has passed, so a failed read returns none.
    if (!r.ok()) {
        e.ok = false;
        e.errore = r.error();
        return e;
    }
    e.righe = std::move(righe);
    return e;
}

QString nomeEtichetta(const QString& ragsoc)
{
    // Traced on "ROSSI MARIO 12 *= ": the trailing blank goes, then "=" and "*", the trim leaves
    // "ROSSI MARIO 12", and the digits go one by one until "ROSSI MARIO" remains.
    QString n = ragsoc;
    while (n.endsWith(QLatin1Char(' ')))
        n.chop(1);
    while (n.endsWith(QLatin1Char('*')) || n.endsWith(QLatin1Char('=')))
        n.chop(1);
    n = n.trimmed();
    // Trimming inside the loop lets several numbers go: "ROSSI 1 2" ends as "ROSSI". A name made
    // only of digits ends empty, and the isEmpty test keeps back() from being called on it.
    while (!n.isEmpty() && n.back().isDigit()) {
        n.chop(1);
        n = n.trimmed();
    }
    return n;
}

namespace {

// Gives both prints the same leading message, with the reason of the failing step passed along
// beside it.
Esito fallito(const QString& errore)
{
    return Esito::fallito(QStringLiteral("Errore nella preparazione della stampa"), errore);
}

// Copies the reason right after the failure. Callers chain these calls with &&, so the first
// failure stops the chain and its reason is the one reported.
bool esegui(const QString& sql, const QVariantList& binds, QString& errore)
{
    Database& d = db();
    if (d.exec(sql, binds))
        return true;
    errore = d.lastError();
    return false;
}

// Writes the labels into the work table `lavoro` (WPrtClienti,
// WPrtCollegati): one per label name and address; then copies them in the
// list's order into `stampa`.
bool scriviEtichette(const SqlRicercaClienti& q, const QStringList& colonne, const QString& lavoro,
                     const QString& stampa, QString& errore)
{
    // One column list serves the reading, the insert and the final copy, so column c of a row read
    // is also parameter c of the insert.
    const QString elenco = colonne.join(QStringLiteral(", "));
    // The list must hold both names in exactly this spelling: indexOf is case-sensitive and gives
    // -1 when it finds nothing.
    const int nomeCol = int(colonne.indexOf(QStringLiteral("CliRagsoc")));
    const int indirizzoCol = int(colonne.indexOf(QStringLiteral("CliIndirizzo")));
    Database& d = db();
    LetturaVeloce r(d, q.sql(elenco));
    for (int i = 0; i < q.binds.size(); ++i)
        r.bindValue(i, q.binds.at(i));
    QStringList segni;
    for (int i = 0; i < colonne.size(); ++i)
        segni << QStringLiteral("?");
    // Prepared once and run again for each label, with a reset in between.
    LetturaVeloce ins(d, QStringLiteral("INSERT INTO ") + lavoro + QStringLiteral(" (") + elenco + QStringLiteral(") VALUES (")
                             + segni.join(QStringLiteral(", ")) + QLatin1Char(')'));
    if (!ins.ok()) {
        errore = ins.error();
        return false;
    }
    // The labels made so far, by their name as the name index compares
    // them, with their trimmed addresses.
    std::multimap<QString, QString> fatte;
    while (r.next()) {
        const QString nome = nomeEtichetta(r.text(nomeCol));
        // Name and address are compared in upper case, so labels differing only by case count as
        // the same.
        const QString chiave = nome.toUpper();
        const QString indirizzo = r.text(indirizzoCol).trimmed().toUpper();
        bool doppia = false;
        // The map is sorted, so the names starting with chiave stand together from lower_bound on,
        // and the first other name ends the search. With "ROSSI MARIO" already made, a later
        // "ROSSI" at the same address is skipped; in the opposite order both are kept, so the
        // list's order matters. An empty name is the start of every name, so it is skipped
        // whenever its address already has a label.
        for (auto it = fatte.lower_bound(chiave); it != fatte.end() && it->first.startsWith(chiave); ++it)
            if (it->second == indirizzo) {
                doppia = true;
                break;
            }
        if (doppia)
            continue;
        // The stored name is replaced by the label name; the other columns are copied as read.
        for (int c = 0; c < colonne.size(); ++c) {
            if (c == nomeCol)
                ins.bind(c, nome);
            else
                ins.bindValue(c, r.value(c));
        }
        // An INSERT yields no row, so next() serves only to run it, and ok() tells whether it
        // succeeded.
        ins.next();
        if (!ins.ok()) {
            errore = ins.error();
            return false;
        }
        // The statement must be reset before new values are bound for the next row. The label is
        // remembered only once it has been written.
        ins.reset();
        fatte.emplace(chiave, indirizzo);
    }
    // Without this check a read broken off halfway would pass for a complete, shorter list.
    if (!r.ok()) {
        errore = r.error();
        return false;
    }
    // The order expression uses bare column names, so it fits the work table as well as the
    // searched one. Here CliRagsoc already holds the label names, so an order by name follows
    // those.
    return esegui(QStringLiteral("INSERT INTO ") + stampa + QStringLiteral(" (") + elenco + QStringLiteral(") SELECT ")
                      + elenco + QStringLiteral(" FROM ") + lavoro + QStringLiteral(" ORDER BY ") + q.ordine,
                  {}, errore);
}

} // namespace

Esito riempiStampaClienti(const SqlRicercaClienti& q, const TestataStampaClienti& testata, bool etichette)
{
    Database& d = db();
    // Opened before the first DELETE, so that returning without a commit also undoes the emptying.
    Transaction t(d);
    QString errore;
    const QString elenco = colonneClienti().join(QStringLiteral(", "));
    // The work table must be empty too: scriviEtichette copies all its rows into the print table,
    // and rows left from an earlier print would come out again.
    bool ok = esegui(QStringLiteral("DELETE FROM PrtTesta"), {}, errore)
              && esegui(QStringLiteral("DELETE FROM PrtClienti"), {}, errore)
              && esegui(QStringLiteral("DELETE FROM WPrtClienti"), {}, errore);
    if (ok) {
        // Labels need a row-by-row pass to shorten names and drop doubles. The plain list is
        // copied by a single INSERT ... SELECT, with the search's own binds, and leaves
        // WPrtClienti empty.
        if (etichette)
            ok = scriviEtichette(q, colonneClienti(), QStringLiteral("WPrtClienti"), QStringLiteral("PrtClienti"),
                                 errore);
        else
            ok = esegui(QStringLiteral("INSERT INTO PrtClienti (") + elenco + QStringLiteral(") ") + q.sql(elenco),
                        q.binds, errore);
    }
    if (ok) {
        const QString vuoto = QStringLiteral(" ");
        // Thirteen columns take thirteen values by position, and TCampo9 is not among them. The
        // telephone lands in TCampo8 and the action in TCampo11; TCampo6, TCampo7 and TCampo10 get
        // a blank, as do the three flags when off.
        ok = esegui(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TCampo6,"
                                   " TCampo7, TCampo8, TCampo10, TCampo11, TCampo12, TCampo13, TCampo14)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {testata.campi[0], testata.campi[1], testata.campi[2], testata.campi[3], testata.campi[4], vuoto,
                     vuoto, testata.telefono, vuoto, testata.azione,
                     testata.chiusi ? QStringLiteral("CHIUSI") : vuoto,
                     testata.abbinati ? QStringLiteral("ABBINATI") : vuoto,
                     testata.gruppi ? QStringLiteral("IN GRUPPO") : vuoto},
                    errore);
    }
    if (!ok)
        return fallito(errore);
    // The commit can fail by itself after every step went well, so it is checked and reported the
    // same way.
    if (!t.commit())
        return fallito(d.lastError());
    return Esito::riuscito();
}

// ---- Linked persons ---------------------------------------------------------

namespace {

const QStringList& colonneCollegati()
{
    // This order fixes the column numbers read in cercaCollegati, 0 to 14. CliRagsoc and
    // CliIndirizzo must stay in the list, because scriviEtichette looks them up.
    static const QStringList c{
        QStringLiteral("CliCodice"),     QStringLiteral("CliBase"),          QStringLiteral("CliRagsoc"),
        QStringLiteral("CliIndirizzo"),  QStringLiteral("CliLocalita"),      QStringLiteral("CliCap"),
        QStringLiteral("CliProvincia"),  QStringLiteral("CliPartitaIva"),    QStringLiteral("CliCodiceFiscale"),
        QStringLiteral("CliSesso"),      QStringLiteral("CliNatoA"),         QStringLiteral("CliNatoProv"),
        QStringLiteral("CliNatoIl"),     QStringLiteral("CliNote"),          QStringLiteral("CliTipoCollegamento"),
    };
    return c;
}

} // namespace

QString ordineRicercaCollegati(int colonna, int pulsante)
{
    // The column numbers differ from those of ordineRicercaAnagrafiche: 2 is the link type here
    // and CliRagsocEstesa there. Where a second key is added it is the name, ascending whatever
    // the direction.
    const QString d = pulsante == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    const QString nome = QStringLiteral(", CliRagSoc ASC");
    switch (colonna) {
    case 1: return QStringLiteral("CliBase") + d;
    case 2: return QStringLiteral("CliTipoCollegamento") + d + nome;
    case 3: return QStringLiteral("CliRagSoc") + d;
    case 4: return QStringLiteral("CliIndirizzo") + d;
    case 5: return QStringLiteral("CliCap") + d + nome;
    case 6: return QStringLiteral("CliLocalita") + d + nome;
    case 7: return QStringLiteral("CliProvincia") + d + nome;
    case 8: return QStringLiteral("CliSesso") + d + nome;
    case 9: return QStringLiteral("CliPartitaIva") + d + nome;
    case 10: return QStringLiteral("CliCodiceFiscale") + d + nome;
    case 11: return QStringLiteral("CliNatoA") + d + nome;
    case 12: return QStringLiteral("CliNatoProv") + d + nome;
    case 13: return QStringLiteral("CliNatoIl") + d + nome;
    case 14: return QStringLiteral("CliNote") + d;
    default: return QStringLiteral("CliCodice") + d;
    }
}

SqlRicercaClienti sqlRicercaCollegati(const CriteriRicercaCollegati& c)
{
    // No term is added unconditionally here, so blank criteria leave the clause empty. Unlike the
    // client search, the name is matched from its start only.
    Condizioni w;
    w.simile(QStringLiteral("CliPartitaIva"), c.partitaIva, false);
    w.simile(QStringLiteral("CliCodiceFiscale"), c.codiceFiscale, false);
    w.simile(QStringLiteral("CliRagSoc"), c.nome, false);
    w.simile(QStringLiteral("CliCap"), c.cap, false);
    w.simile(QStringLiteral("CliProvincia"), c.provincia, false);
    const QString sesso = c.sesso.left(1);
    if (!sesso.trimmed().isEmpty())
        w.aggiungi(QStringLiteral("(CliSesso = ?)"), {sesso});
    // The text is turned into a whole number and bound as such; zero or a negative value adds no
    // term.
    const int base = int(ValoreNumerico(c.base.trimmed()));
    if (base > 0)
        w.aggiungi(QStringLiteral("(CliBase = ?)"), {base});
    SqlRicercaClienti q;
    // Replaces the default "Clienti", which sql() would otherwise put after FROM.
    q.tabella = QStringLiteral("CliCollegati");
    q.condizioni = w.m_sql;
    q.binds = w.m_binds;
    q.ordine = ordineRicercaCollegati(c.colonnaOrdine, c.pulsanteOrdine);
    return q;
}

EsitoRicercaCollegati cercaCollegati(const SqlRicercaClienti& q)
{
    EsitoRicercaCollegati e;
    // The numbers below follow colonneCollegati, not the order of the fields in CollegatoTrovato:
    // tipo comes from the last column, 14.
    LetturaVeloce r(db(), q.sql(colonneCollegati().join(QStringLiteral(", "))));
    for (int i = 0; i < q.binds.size(); ++i)
        r.bindValue(i, q.binds.at(i));
    QVector<CollegatoTrovato> righe;
    while (r.next()) {
        CollegatoTrovato t;
        t.codice = r.integer(0);
        t.base = int(r.real(1));
        t.ragsoc = r.text(2);
        t.indirizzo = r.text(3);
        t.localita = r.text(4);
        t.cap = r.text(5);
        t.provincia = r.text(6);
        t.partitaIva = r.text(7);
        t.codiceFiscale = r.text(8);
        t.sesso = r.text(9);
        t.natoA = r.text(10);
        t.natoProv = r.text(11);
        t.natoIl = r.real(12);
        t.note = r.text(13);
        t.tipo = r.text(14);
        righe.push_back(std::move(t));
    }
    // As for the clients, the rows are handed over only once the read is known to have reached its
    // end.
    if (!r.ok()) {
        e.ok = false;
        e.errore = r.error();
        return e;
    }
    e.righe = std::move(righe);
    return e;
}

Esito riempiStampaCollegati(const SqlRicercaClienti& q, const std::array<QString, 6>& testata)
{
    Database& d = db();
    Transaction t(d);
    QString errore;
    // The steps run left to right and stop at the first failure. The label rule is applied on
    // every call, with no plain copy as for the clients, and the header row is written last.
    bool ok = esegui(QStringLiteral("DELETE FROM PrtTesta"), {}, errore)
              && esegui(QStringLiteral("DELETE FROM PrtCollegati"), {}, errore)
              && esegui(QStringLiteral("DELETE FROM WPrtCollegati"), {}, errore)
              && scriviEtichette(q, colonneCollegati(), QStringLiteral("WPrtCollegati"), QStringLiteral("PrtCollegati"),
                                 errore)
              && esegui(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TCampo6)"
                                       " VALUES (?, ?, ?, ?, ?, ?)"),
                        {testata[0], testata[1], testata[2], testata[3], testata[4], testata[5]}, errore);
    if (!ok)
        return fallito(errore);
    if (!t.commit())
        return fallito(d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
