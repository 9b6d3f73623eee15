/*
 * Reads and writes what the situation grid needs for one mandate: its cell marks and menu entries,
 * single fields of Mandati, liquidation and balance movements, and the fixed-date unit value of a
 * security. The database readers throw ErroreDati on failure, while the writers return the
 * failure's text in a result. Single-field updates go through scriviCampoMandato. The movement
 * writers check the request first, build their rows in memory and hand them to scriviMovimenti,
 * which stores them in one transaction.
 */
#include "situation/AzioniMandato.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>

#include "core/CodiciTabelle.h"
#include "core/Percorsi.h"
#include "core/lookups/Indici.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/lookups/TipoCategoria.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

const QString kSi = QStringLiteral("S");

// The engine's reason is read after the step ran, never before.
void esegui(bool ok)
{
    // Turning a false result into an exception lets a chain of writes stop at its first failure,
    // with one catch to report it.
    if (!ok)
        throw ErroreDati(db().lastError());
}
const QString kBianco = QStringLiteral(" ");

// One field of one mandate, in its own transaction.
Esito scriviCampoMandato(const QString& campo, const QString& mandato, const QString& valore)
{
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(QStringLiteral("Errore nell'aggiornamento del mandato ") + mandato, d.lastError());
    int righe = 0;
    // The column name is part of the SQL text because a name cannot be bound; the callers in this
    // file pass literals, while the value and the mandate code are bound.
    if (!d.exec(QStringLiteral("UPDATE Mandati SET %1 = ? WHERE ManMandato = ?").arg(campo), {valore, mandato},
                &righe))
        return Esito::fallito(QStringLiteral("Errore nell'aggiornamento del mandato ") + mandato, d.lastError());
    // An UPDATE that matches no row still succeeds, so the row count is what tells a missing
    // mandate.
    if (righe == 0)
        return Esito::fallito(QStringLiteral("Mandato ") + mandato + QStringLiteral(" non trovato"));
    if (!tr.commit())
        return Esito::fallito(QStringLiteral("Errore nell'aggiornamento del mandato ") + mandato, d.lastError());
    return Esito::riuscito();
}

// One row to insert. aggiungiMovimento writes codEuro as both currencies, importo and indice twice
// each, 0 for expenses and commissions, and 1 in MovIndiceCmb, so the amounts must already be in
// euro.
struct RigaMovimento {
    QString mandato, causale, tipo, codEuro;
    int data = 0;
    double quote = 0, importo = 0, indice = 0;
    std::optional<double> saldo;
};

// Adds one movement with the next free code (the highest of the whole table,
// simulated codes included) and returns the code.
int aggiungiMovimento(const QString& tabella, const RigaMovimento& m)
{
    // Asked again for each row, after the previous insert, so the second row of a request takes a
    // code of its own.
    const int codice = UltimoCodiceMovimento();
    const QString sql = QStringLiteral(
        "INSERT INTO %1 (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, MovImportoMon,"
        " MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice, MovTipo,"
        " MovSaldo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 1, ?, ?, ?, ?)").arg(tabella);
    // An unset balance is bound as NULL, which keeps a movement without a typed balance distinct
    // from one whose balance is 0.
    const QVariant saldo = m.saldo ? QVariant(*m.saldo) : QVariant();
    esegui(db().exec(sql, {codice, m.mandato, m.causale, m.data, m.quote, m.codEuro, m.importo, m.codEuro,
                             m.indice, m.importo, m.indice, m.tipo, saldo}));
    return codice;
}

QString tabellaMovimenti()
{
    // The name enters the statements through arg(), so it has to pass the check before any SQL is
    // built from it.
    const QString t = percorsi().gsTabMovimenti;
    if (!nomeTabellaValido(t))
        throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(t));
    return t;
}

// Writes the rows in one transaction: all of them or none.
EsitoMovimenti scriviMovimenti(const QVector<RigaMovimento>& righe)
{
    EsitoMovimenti e;
    try {
        const QString tabella = tabellaMovimenti();
        Transaction tr(db());
        esegui(tr.active());
        for (const RigaMovimento& m : righe)
            e.codici << aggiungiMovimento(tabella, m);
        esegui(tr.commit());
    } catch (const ErroreDati& x) {
        // Codes collected before the failure belong to rows that were not kept, so they must not
        // reach the caller.
        e.codici.clear();
        e.esito = Esito::fallito(QStringLiteral("Errore nella registrazione dei movimenti: nessun movimento registrato"),
                                 x.testo());
    }
    return e;
}

} // namespace

// The last three characters are the note mark, the type mark and one that is dropped unread. In
// "AB12Np " (7 characters) position 5 gives "p", so pac becomes 1, position 4 gives "N" as the
// note mark, and the first 4 characters, "AB12", are the code. A cell of exactly three characters
// leaves an empty code.
MarcheCella LeggiMarcheMandato(const QString& cella)
{
    MarcheCella m;
    if (cella.size() < 3) {
        m.mandato = cella;
        return m;
    }
    m.marcaTipo = cella.mid(cella.size() - 2, 1);
    if (m.marcaTipo == QLatin1String("d") || m.marcaTipo == QLatin1String("*"))
        m.das = 1;
    if (m.marcaTipo == QLatin1String("p") || m.marcaTipo == QLatin1String("*"))
        m.pac = 1;
    m.marcaNote = cella.mid(cella.size() - 3, 1);
    m.mandato = cella.left(cella.size() - 3);
    return m;
}

QString marcaTipoMandato(int das, int pac)
{
    // The double case has to come first: after either single test, a mandate with both flags would
    // show only one of them.
    if (das == 1 && pac == 1)
        return QStringLiteral("*");
    if (das == 1)
        return QStringLiteral("d");
    if (pac == 1)
        return QStringLiteral("p");
    return kBianco;
}

bool prodottoElencato(const QString& prodotto, const QString& elenco)
{
    const QString p = prodotto.trimmed();
    // A list such as "A|B|" splits into "A", "B" and an empty piece, which an empty product code
    // would match; hence the early refusal.
    if (p.isEmpty())
        return false;
    const QStringList codici = elenco.split(QLatin1Char('|'));
    for (const QString& c : codici)
        if (c.trimmed().compare(p, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

VociPopup vociPopupMandato(int tipo, bool chiuso, const QString& prodotto, const QString& elencati)
{
    VociPopup v;
    // These two types get the account number entry and their own captions, and lose the DAS entry.
    // As an example, an open mandate of type 6 gets das and liquidazione; once closed it keeps
    // liquidazione, loses das and is offered "&Apri il mandato".
    const bool conto = tipo == 1 || tipo == 4;
    v.numeroCC = conto;
    v.das = !conto && !chiuso;
    v.didascalia0 = conto ? QStringLiteral("mand. C/C") : QStringLiteral("Contraente");
    v.didascalia1 = conto ? QStringLiteral("Varie/IBAN") : QStringLiteral("Assicurato");
    v.liquidazione = tipo == 6 || prodottoElencato(prodotto, elencati);
    v.saldo = tipo == 9;
    v.chiudi = chiuso ? QStringLiteral("&Apri il mandato") : QStringLiteral("&Chiudi il mandato");
    return v;
}

SchedaMandato LeggiSchedaMandato(const QString& mandato)
{
    SchedaMandato s;
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT ManTipo, ManProdotto, ManContraente, ManAssicurato, ManNote, ManChiuso FROM Mandati"
        " WHERE ManMandato = ?"), {mandato});
    // A failed query throws, while a query without a row returns the defaults: trovato false and
    // chiuso true.
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    if (!q.next())
        return s;
    s.trovato = true;
    s.tipo = int(ValoreNumerico(q.value(0)));
    s.prodotto = ValoreTesto(q.value(1), QString()).trimmed();
    s.contraente = ValoreTesto(q.value(2), kBianco);
    s.assicurato = ValoreTesto(q.value(3), kBianco);
    s.note = ValoreTesto(q.value(4), kBianco);
    // Whatever text is left after trimming counts as closed, not just the "S" that ChiudiMandato
    // writes.
    s.chiuso = !ValoreTesto(q.value(5), kBianco).trimmed().isEmpty();
    return s;
}

QStringList MandatiSenzaMovimenti(int cliente)
{
    const QString t = tabellaMovimenti();
    // Codes are stored trimmed: the movements are found by their index.
    QSqlQuery q = db().query(QStringLiteral("SELECT CoMandato FROM Cointestatari c WHERE CoCliente = ? AND NOT EXISTS"
                                            " (SELECT 1 FROM %1 m WHERE m.MovMandato = c.CoMandato) ORDER BY CoMandato")
                                 .arg(t),
                             {cliente});
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    QStringList mandati;
    while (q.next())
        mandati << q.value(0).toString().trimmed();
    return mandati;
}

// The base height is 520 and each text present adds 210: one gives 730, both give 940. Text made
// of blanks counts as absent, so the single blank used for an empty field takes no room.
int altezzaSchedaMandato(const QString& note, const QString& cedola)
{
    const bool n = !note.trimmed().isEmpty();
    const bool c = !cedola.trimmed().isEmpty();
    if (!n && !c)
        return 520;
    if (n && c)
        return 940;
    return 730;
}

// Passing false reopens the mandate: the blank written then is what LeggiSchedaMandato trims to
// nothing and reads as open.
Esito ChiudiMandato(const QString& mandato, bool chiuso)
{
    return scriviCampoMandato(QStringLiteral("ManChiuso"), mandato, chiuso ? kSi : kBianco);
}

Esito ImpostaDasMandato(const QString& mandato, bool das)
{
    return scriviCampoMandato(QStringLiteral("ManDAS"), mandato, das ? kSi : kBianco);
}

// The text is stored as passed, neither trimmed nor turned into a blank when empty, unlike the
// account number below.
Esito SalvaNoteMandato(const QString& mandato, const QString& note)
{
    return scriviCampoMandato(QStringLiteral("ManNote"), mandato, note);
}

// The number goes into ManContraente, the column LeggiSchedaMandato returns as contraente. The
// mandate's type is not checked here, so the caller must offer this only where numeroCC is set, or
// the text held there is replaced.
Esito SalvaNumeroContoCorrente(const QString& mandato, const QString& numero)
{
    const QString n = numero.trimmed();
    return scriviCampoMandato(QStringLiteral("ManContraente"), mandato, n.isEmpty() ? kBianco : n);
}

QString CausaleLiquidazione()
{
    // The first causal in the table's own order.
    bool ok = false;
    const QVariant v = db().scalar(
        QStringLiteral("SELECT Codice FROM TabCausali WHERE Azione = 11 ORDER BY rowid LIMIT 1"), {}, &ok);
    // The flag separates a failed read from a table without such a causal, which gives a null
    // value and so an empty string.
    if (!ok)
        throw ErroreDati(db().lastError());
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString causalePlusMinus(bool plus)
{
    const QString v = LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"),
                               plus ? QStringLiteral("CauPlus") : QStringLiteral("CauMinus")).trimmed();
    if (v.isEmpty())
        return plus ? QStringLiteral("PM+") : QStringLiteral("PM-");
    return v;
}

// All checks and the unit value come before the write, so a refused request stores nothing. With
// importo 1000, saldo 950 and a unit value of 12.5, the "I" row has 80 units and a cauPlus row
// follows with 50 euro and 4 units. With saldo 1020 the second row uses cauMinus, with 20 euro and
// 1.6 units.
EsitoMovimenti RegistraLiquidazione(const RichiestaLiquidazione& r)
{
    EsitoMovimenti e;
    if (r.data <= 0) {
        e.esito = Esito::fallito(QStringLiteral("Data della Liquidazione errata"));
        return e;
    }
    if (r.data > r.oggi) {
        e.esito = Esito::fallito(QStringLiteral("Data maggiore dell'odierna"));
        return e;
    }
    if (r.causale.trimmed().isEmpty()) {
        e.esito = Esito::fallito(QStringLiteral("Indicare la Causale della Liquidazione"));
        return e;
    }
    // Zero is accepted: the "I" row then has 0 units and the balance, if positive, becomes a minus
    // as a whole.
    if (r.importo < 0) {
        e.esito = Esito::fallito(QStringLiteral("Importo della Liquidazione negativo"));
        return e;
    }
    double indice = 0;
    try {
        indice = ValoreIndiceProdotto(r.prodotto, r.data).valore;
    } catch (const ErroreDati& x) {
        e.esito = Esito::fallito(QStringLiteral("Errore nella lettura dell'indice di ") + r.prodotto, x.testo());
        return e;
    }
    // Written as a negation so that NaN is refused along with zero and negative values; the
    // divisions below need a positive unit value.
    if (!(indice > 0)) {
        e.esito = Esito::fallito(QStringLiteral("Indice del prodotto ") + r.prodotto
                                 + QStringLiteral(" non disponibile alla data della Liquidazione"));
        return e;
    }
    e.indice = indice;
    QVector<RigaMovimento> righe;
    RigaMovimento liq;
    liq.mandato = r.mandato;
    liq.causale = r.causale.trimmed();
    liq.tipo = QStringLiteral("I");
    liq.codEuro = r.codEuro;
    liq.data = r.data;
    liq.importo = r.importo;
    liq.indice = indice;
    liq.quote = roundByPattern(r.importo / indice, QStringLiteral("#0.000"));
    righe << liq;
    // The difference as the amounts are kept, to the cent.
    const double differenza = roundByFormat(r.importo - r.saldo, 2);
    // Testing the rounded figure keeps a difference under half a cent from making a second
    // movement: 100.004 against 100 gives 0.
    if (differenza != 0) {
        // The copy keeps mandate, date, currency and unit value. The amount is stored positive, so
        // the direction of the difference is carried by the causal alone.
        RigaMovimento pm = liq;
        pm.causale = differenza > 0 ? r.cauPlus : r.cauMinus;
        pm.tipo = kBianco;
        pm.importo = std::fabs(differenza);
        pm.quote = roundByPattern(pm.importo / indice, QStringLiteral("#0.000"));
        righe << pm;
    }
    const EsitoMovimenti w = scriviMovimenti(righe);
    // Only the outcome and the codes are taken over; assigning w as a whole would reset the unit
    // value set above to 0.
    e.esito = w.esito;
    e.codici = w.codici;
    return e;
}

// The row stores the size of the change next to the new balance: going from 1000 to 980.50 gives
// importo 19.5, quote 19.5, indice 1 and saldo 980.50. The sign is dropped, so the caller must
// pass the causal that fits the direction.
EsitoMovimenti RegistraSaldoAttuale(const RichiestaSaldo& r)
{
    EsitoMovimenti e;
    if (r.data <= 0) {
        e.esito = Esito::fallito(QStringLiteral("Data del Saldo attuale errata"));
        return e;
    }
    if (r.data > r.oggi) {
        e.esito = Esito::fallito(QStringLiteral("Data maggiore dell'odierna"));
        return e;
    }
    if (r.causale.trimmed().isEmpty()) {
        e.esito = Esito::fallito(QStringLiteral("Indicare la Causale per Plus/Minus-valenza"));
        return e;
    }
    const double plusMinus = std::fabs(roundByFormat(r.saldo - r.saldoPrecedente, 2));
    if (plusMinus == 0) {
        e.esito = Esito::fallito(QStringLiteral("Saldo uguale al precedente!"));
        return e;
    }
    RigaMovimento k;
    k.mandato = r.mandato;
    k.causale = r.causale.trimmed();
    k.tipo = QStringLiteral("K");
    k.codEuro = r.codEuro;
    k.data = r.data;
    k.importo = plusMinus;
    k.quote = roundByPattern(plusMinus, QStringLiteral("#0.000"));
    k.indice = 1;
    k.saldo = r.saldo;
    e = scriviMovimenti({k});
    // Set after the write because the assignment above replaces the whole result.
    e.indice = 1;
    return e;
}

// Goes from the product to its category and then to the category's Tipo. An unknown product, an
// unknown category or a Tipo other than "T" gives nothing, while a failed read throws, so the
// caller can tell "no panel" from an error.
std::optional<IndiceTitolo> LeggiIndiceTitolo(const QString& prodotto, const QString& codEuro)
{
    IndiceTitolo t;
    t.moneta = codEuro;
    // The product row and then the category row each code names by the code
    // rule (a category stored " CD" is a product's "CD").
    const std::optional<CodiceMemorizzato> riga =
        TrovaCodice({QStringLiteral("TabProdotti"), QStringLiteral("Codice")}, prodotto);
    if (!riga)
        return std::nullopt;
    QSqlQuery q =
        db().query(QStringLiteral("SELECT Moneta, Categoria FROM TabProdotti WHERE Codice = ?"), {riga->chiave});
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    QString categoria;
    if (q.next()) {
        t.moneta = ValoreTesto(q.value(0), codEuro).trimmed();
        if (t.moneta.isEmpty())
            t.moneta = codEuro;
        categoria = ValoreTesto(q.value(1), QString());
    }
    // Releases the statement before further look-ups run on the same connection.
    q.finish();
    const std::optional<CodiceMemorizzato> cat =
        TrovaCodice({QStringLiteral("TabCategorie"), QStringLiteral("Codice")}, categoria);
    if (!cat)
        return std::nullopt;
    bool ok = false;
    const QVariant tipo =
        db().scalar(QStringLiteral("SELECT Tipo FROM TabCategorie WHERE Codice = ?"), {cat->chiave}, &ok);
    if (!ok)
        throw ErroreDati(db().lastError());
    if (tipoCategoriaLetto(tipo).trimmed() != QLatin1String("T"))
        return std::nullopt;
    t.valore = ValoreIndiceProdotto(prodotto, kDataIndiceFisso).valore;
    return t;
}

EsitoIndice SalvaIndiceTitolo(const QString& prodotto, const IndiceTitolo& mostrato, double valore, int dataA,
                              const QString& codEuro)
{
    EsitoIndice e;
    if (valore < 0) {
        e.esito = Esito::fallito(QStringLiteral("Indice del Titolo negativo: non registrato"));
        return e;
    }
    try {
        double euro = valore;
        if (mostrato.moneta != codEuro) {
            // The typed value is divided by the rate: 110 at a rate of 1.1 is stored as 110 in
            // IndValoreMon and 100 in IndValore. When the rate is not above 0, both columns take
            // the typed figure.
            const double cambio = CambioAllaData(mostrato.moneta, dataA).valore;
            if (cambio > 0)
                euro = roundByPattern(valore / cambio, QStringLiteral("#0.000000"));
        }
        Transaction tr(db());
        esegui(tr.active());
        int righe = 0;
        esegui(db().exec(QStringLiteral("UPDATE Indici SET IndMoneta = ?, IndValoreMon = ?, IndValore = ?"
                                          " WHERE IndProdotto = ? AND IndData = ?"),
                           {mostrato.moneta, valore, euro, prodotto, kDataIndiceFisso}, &righe));
        // The insert runs only if the update touched no row, so saving again changes the existing
        // fixed-date row instead of adding another.
        if (righe == 0)
            esegui(db().exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndMoneta, IndValoreMon,"
                                              " IndValore) VALUES (?, ?, ?, ?, ?)"),
                               {prodotto, kDataIndiceFisso, mostrato.moneta, valore, euro}));
        esegui(tr.commit());
    } catch (const ErroreDati& x) {
        e.esito = Esito::fallito(QStringLiteral("Errore nella registrazione dell'indice di ") + prodotto, x.testo());
        return e;
    }
    // Reached only after the commit, so a failed save never reports a change.
    e.cambiato = valore != mostrato.valore;
    return e;
}

} // namespace vestra
