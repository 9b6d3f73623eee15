/*
 * Reads, writes and deletes product rows and keeps the Indici marker in step with them. A code
 * given by the caller is first resolved to a stored key by prodottoDellaForma, directly in
 * LeggiProdotto and through ChiaveProdotto elsewhere. ConfermaProdotto writes the row, resolves
 * the key again and runs PassoIndiciProdotto; EliminaProdotto deletes first and runs that step
 * only if a row went. Both work in one transaction with the commit last, so an early return
 * commits nothing. Lookup failures travel as ErroreDati, which the reading functions let through
 * and the writing ones turn into an error text.
 */
#include "mandates/products/RecordProdotto.h"
#include "mandates/ScritturaRecord.h"

#include "core/CodiciTabelle.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "services/ProdottiRicerca.h"

namespace vestra {

namespace {

constexpr int kLunghezzaCodiceBase = 10;   // when the table declares no size
constexpr int kMassimaDescrizione = 60;

// The stored product the code names in the shape given (blanks and case
// aside): the product editor opens "12" as a new product's code, which its
// confirm refuses while 0012 is stored, rather than opening 0012 itself.
std::optional<CodiceMemorizzato> prodottoDellaForma(const QString& codice)
{
    std::optional<CodiceMemorizzato> riga = TrovaCodice({QStringLiteral("TabProdotti"), QStringLiteral("Codice")}, codice);
    if (riga && riga->mostrato().compare(codice.trimmed(), Qt::CaseInsensitive) != 0)
        riga.reset();
    return riga;
}

} // namespace

QString ChiaveProdotto(const CodiceIndicato& codice)
{
    if (codice.vuoto())
        return QString();
    // A row shown is looked up by its key as stored: its own row first.
    const QString testo = codice.riga ? codice.riga->chiave : codice.testo;
    const std::optional<CodiceMemorizzato> riga = prodottoDellaForma(testo);
    // The trimmed text returned when no row matches is what lets ScriviProdotto use the result as
    // the key of a new row.
    return riga ? riga->chiave : testo.trimmed();
}

std::optional<RecProdotto> LeggiProdotto(const QString& codice)
{
    const QString c = codice.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    const std::optional<CodiceMemorizzato> riga = prodottoDellaForma(codice);
    if (!riga)
        return std::nullopt;
    Recordset rs(Database::current(), QStringLiteral("TabProdotti"));
    // The index must be chosen before the seek, which compares its value with that index's key.
    if (!rs.isOpen() || !rs.setIndex(QStringLiteral("primaria")))
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA PRODOTTO %1").arg(c));
    // A failed seek has two meanings: with an error text the table could not be read, without one
    // the row is simply not there, for instance because it went after the lookup above.
    if (!rs.seek(QStringLiteral("="), QVariant(riga->chiave))) {
        if (!rs.lastError().isEmpty())
            throw ErroreDati(QStringLiteral("ERRORE IN LETTURA PRODOTTO %1").arg(c));
        return std::nullopt;
    }
    // A Null text is read as " " and trimmed, so Null and blank both end up as "".
    auto t = [&](const char* f) { return ValoreTesto(rs.field(QLatin1String(f)), QStringLiteral(" ")).trimmed(); };
    auto n = [&](const char* f) { return ValoreNumerico(rs.field(QLatin1String(f))); };
    RecProdotto p;
    p.codice = t("Codice");
    p.chiave = riga->chiave;
    p.descrizione = t("Descrizione");
    p.descrDitta = t("DescrDitta");
    p.finanziaria = t("Finanziaria");
    // The category as stored: a twin stored with blanks is a row of its
    // own, and the editor shows and keeps that row.
    p.categoria = t("Categoria").isEmpty() ? QString() : ValoreTesto(rs.field(QStringLiteral("Categoria")));
    p.gruppo = t("Gruppo");
    p.gruppo2 = t("Gruppo2");
    // The currency as stored, as the category.
    p.moneta = t("Moneta").isEmpty() ? QString() : ValoreTesto(rs.field(QStringLiteral("Moneta")));
    p.isin = t("ISIN");
    p.periodo = n("Periodo");
    p.tipoPeriodo = int(n("TipoPeriodo"));
    p.acqInvEff = int(n("AcqInvEff"));
    p.buoniCattivi = t("BuoniCattivi");
    p.noIndici = int(n("NoIndici"));
    p.emissioneDat = int(n("EmissioneDat"));
    p.emissioneImp = n("EmissioneImp");
    p.acquistoDat = int(n("AcquistoDat"));
    p.acquistoImp = n("AcquistoImp");
    p.scadenzaDat = int(n("ScadenzaDat"));
    p.scadenzaImp = n("ScadenzaImp");
    p.tasso = n("Tasso");
    p.tassazione = n("Tassazione");
    p.perc1 = n("Perc1");
    p.perc2 = n("Perc2");
    p.percSpese = n("PercSpese");
    // The number in percSpese carries no sign that the column was Null, so the flag is kept beside
    // it.
    p.percSpeseNulla = rs.isNull(QStringLiteral("PercSpese"));
    p.perc3 = n("Perc3");
    p.perc4 = n("Perc4");
    p.categMacro = t("CategMacro");
    p.categAssoGest = t("CategAssoGest");
    p.codiceRKT = t("CodiceRKT");
    return p;
}

bool ScriviProdotto(const RecProdotto& p, QString* errore, const ColonneScritte& colonne)
{
    const QString testo = QStringLiteral("ERRORE IN SCRITTURA PRODOTTO %1").arg(p.codice.trimmed());
    QString codice;
    try {
        // ChiaveProdotto raises, but this function answers with false and a text, so the exception
        // is converted here.
        codice = ChiaveProdotto(p.codice);
    } catch (const ErroreDati& e) {
        return fallito(errore, testo, e.testo());
    }
    Recordset rs(Database::current(), QStringLiteral("TabProdotti"));
    bool trovato = false;
    // trovato has to be filled in before the first column is set, because the lambdas below read
    // it to tell an edit from an addition.
    if (!ApriRigaPerChiave(rs, QStringLiteral("Codice"), codice, testo, errore, &trovato))
        return false;
    // For a stored row and a colonne naming only Tasso, the calls below set Tasso and skip the
    // rest; for a new row colonne is ignored, so no column of the list is left unset.
    auto scrive = [&](const char* f) { return !trovato || colonne.scrive(f); };
    auto t = [&](const char* f, const QString& v) {
        if (scrive(f))
            rs.setField(QLatin1String(f), testoSalvato(v));
    };
    auto n = [&](const char* f, double v) {
        if (scrive(f))
            rs.setField(QLatin1String(f), v);
    };
    // Whole numbers have their own setter so that they reach setField as int, not widened to
    // double.
    auto g = [&](const char* f, int v) {
        if (scrive(f))
            rs.setField(QLatin1String(f), v);
    };
    t("Descrizione", p.descrizione);
    t("DescrDitta", p.descrDitta);
    t("Finanziaria", p.finanziaria);
    t("Categoria", p.categoria);
    t("Gruppo", p.gruppo);
    t("Gruppo2", p.gruppo2);
    t("Moneta", p.moneta);
    t("ISIN", p.isin);
    n("Periodo", p.periodo);
    g("TipoPeriodo", p.tipoPeriodo);
    g("AcqInvEff", p.acqInvEff);
    t("BuoniCattivi", p.buoniCattivi);
    g("NoIndici", p.noIndici);
    g("EmissioneDat", p.emissioneDat);
    n("EmissioneImp", p.emissioneImp);
    g("AcquistoDat", p.acquistoDat);
    n("AcquistoImp", p.acquistoImp);
    g("ScadenzaDat", p.scadenzaDat);
    n("ScadenzaImp", p.scadenzaImp);
    n("Tasso", p.tasso);
    n("Tassazione", p.tassazione);
    n("Perc1", p.perc1);
    n("Perc2", p.perc2);
    n("PercSpese", p.percSpese);
    n("Perc3", p.perc3);
    n("Perc4", p.perc4);
    // The columns set above are handed to the database here, so a refusal of the row is reported
    // at this point.
    if (!rs.update())
        return fallito(errore, testo, rs.lastError());
    return true;
}

int LunghezzaCodiceProdotto()
{
    const int n = LunghezzaDichiarata(QStringLiteral("TabProdotti"), QStringLiteral("Codice"));
    return n > 0 ? n : kLunghezzaCodiceBase;
}

int LunghezzaDescrizioneProdotto()
{
    const int n = LunghezzaDichiarata(QStringLiteral("TabProdotti"), QStringLiteral("Descrizione"));
    // A declared size of 40 gives 40; 100 or no declared size gives 60.
    return n > 0 && n <= kMassimaDescrizione ? n : kMassimaDescrizione;
}

bool PassoIndiciProdotto(const QString& codice, bool conferma, int scelta, const QString& moneta,
                         const QString& codEuro, QString* errore)
{
    // The stored key, as the unit values name the product.
    const QString& c = codice;
    const QString testo = QStringLiteral("ERRORE IN AGGIORNAMENTO INDICI DEL PRODOTTO %1").arg(c.trimmed());
    Database& d = Database::current();
    bool ok = false;
    // The count runs before the choice is looked at, so an Indici that cannot be read refuses the
    // step whatever the choice.
    const QVariant c0 = d.scalar(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndProdotto = ? AND IndData = ?"),
                                 {c, kDataSegnaIndici}, &ok);
    if (!ok)
        return fallito(errore, testo, d.lastError());
    const bool segnaPresente = c0.toInt() > 0;
    // With "No" or closed handling an existing marker is left where it is.
    if (scelta != kIndiciSi)
        return true;
    if (!conferma) {
        // Only the row with the marker's day is deleted; without a marker there is nothing to do
        // and the step still succeeds.
        if (segnaPresente
            && !d.exec(QStringLiteral("DELETE FROM Indici WHERE IndProdotto = ? AND IndData = ?"),
                       {c, kDataSegnaIndici}))
            return fallito(errore, testo, d.lastError());
        return true;
    }
    const QString valuta = moneta.trimmed().isEmpty() ? codEuro : moneta.trimmed();
    // The insert depends on the earlier count, so confirming the same product again does not add a
    // second marker.
    if (!segnaPresente
        && !d.exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                  " VALUES (?, ?, ?, ?, 0)"),
                   {c, kDataSegnaIndici, kValoreSegnaIndici, valuta}))
        return fallito(errore, testo, d.lastError());
    // This has no condition on the date, so a marker that was already there changes currency
    // together with the dated rows.
    if (!d.exec(QStringLiteral("UPDATE Indici SET IndMoneta = ? WHERE IndProdotto = ?"), {valuta, c}))
        return fallito(errore, testo, d.lastError());
    return true;
}

Esito ConfermaProdotto(const RecProdotto& p, const QString& codEuro)
{
    Transaction t;
    if (!t.active())
        return Esito::fallito(QStringLiteral("ERRORE IN SCRITTURA PRODOTTO %1").arg(p.codice.trimmed()),
                              Database::current().lastError());
    QString errore;
    if (!ScriviProdotto(p, &errore))
        return Esito::fallito(errore);
    try {
        // The key is resolved after the write so that a product just added is found too, and
        // Indici gets the key as it is stored. The lookup can raise, hence the try around the
        // step.
        if (!PassoIndiciProdotto(ChiaveProdotto(p.codice), true, p.noIndici, p.moneta, codEuro, &errore))
            return Esito::fallito(errore);
    } catch (const ErroreDati& e) {
        return Esito::fallito(e.testo());
    }
    if (!t.commit())
        return Esito::fallito(QStringLiteral("ERRORE IN SCRITTURA PRODOTTO %1").arg(p.codice.trimmed()),
                              Database::current().lastError());
    return Esito::riuscito();
}

Esito EliminaProdotto(const QString& codice, int scelta, bool* eliminato)
{
    const QString testo = QStringLiteral("ERRORE IN CANCELLAZIONE PRODOTTO %1").arg(codice.trimmed());
    // Set to false at the start and to its final value only after the commit, so a caller never
    // sees true for a deletion that failed.
    if (eliminato)
        *eliminato = false;
    Database& d = Database::current();
    Transaction t;
    if (!t.active())
        return Esito::fallito(testo, d.lastError());
    QString c;
    try {
        c = ChiaveProdotto(codice);
    } catch (const ErroreDati& e) {
        return Esito::fallito(testo, e.testo());
    }
    int righe = 0;
    // The number of rows deleted decides what follows: with 0 the marker is not touched, and the
    // function still succeeds with eliminato false.
    if (!d.exec(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = ?"), {c}, &righe))
        return Esito::fallito(testo, d.lastError());
    QString errore;
    // The shared marker goes only with a product that really went.
    if (righe > 0 && !PassoIndiciProdotto(c, false, scelta, QString(), QString(), &errore))
        return Esito::fallito(errore);
    if (!t.commit())
        return Esito::fallito(testo, d.lastError());
    if (eliminato)
        *eliminato = righe > 0;
    return Esito::riuscito();
}

} // namespace vestra
