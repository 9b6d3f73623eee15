/*
 * Checks the boxes of a product form, then saves, duplicates or deletes the product with its
 * dependent rows. ControllaCampoProdotto returns 0 or an error number, which TestoErroreProdotto
 * turns into a message and CampoErroreProdotto into the box to go to. SalvaProdotto and
 * CancellaProdotto each resolve the exact stored key inside their transaction, use that key in
 * each later step, and commit last, so any earlier failure returns before the commit.
 */
#include "mandates/products/EditorProdotto.h"

#include "core/CodiciTabelle.h"
#include "core/db/Archivi.h"
#include "core/db/RigheMandato.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/PeriodDates.h"

namespace vestra {

namespace {

const QString kErroreCancellazione = QStringLiteral("ERRORE IN CANCELLAZIONE: non cancello");

QString casella(const CaselleProdotto& c, int i)
{
    // An index outside the list reads as blank, so a short list of boxes needs no check by the
    // callers.
    return i >= 0 && i < c.size() ? c.at(i).trimmed() : QString();
}

} // namespace

const QList<int>& CampiCifraProdotto()
{
    // Box numbers whose content must read as a number. They are tested before the switch in
    // ControllaCampoProdotto, so a number added here would bypass any case it has there.
    static const QList<int> campi{6, 10, 14, 16, 17, 18, 19, 20, 21, 22};
    return campi;
}

int ControllaCampoProdotto(int i, const CaselleProdotto& caselle, const QString& codEuro)
{
    const QString s = casella(caselle, i);
    if (CampiCifraProdotto().contains(i)) {
        // A blank figure is 0; a text no reading of numbers fits is no
        // figure, and is not stored as 0.
        bool ok = true;
        ValoreDecimale(s, &ok);
        return ok ? 0 : i;
    }
    switch (i) {
    case 1: {
        // A blank currency stands for codEuro and is accepted without a lookup; only another code
        // is sought in TabNazioni. A lookup that throws counts as an unknown currency, so this
        // check itself does not pass the exception on.
        const QString valuta = s.isEmpty() ? codEuro : s;
        if (valuta == codEuro)
            return 0;
        // The nation the text names by the code rule, whatever shape it is
        // stored in.
        try {
            return TrovaCodice({QStringLiteral("TabNazioni"), QStringLiteral("Codice")}, valuta) ? 0 : 1;
        } catch (const ErroreDati&) {
            return 1;
        }
    }
    case 3: case 7: case 11:
        // Only the upper limit is tested here. Whether day, month and year fit together is decided
        // at the year box, once all three can be read.
        return ValoreNumerico(s) > 31 ? i : 0;
    case 4: case 8: case 12:
        return ValoreNumerico(s) > 12 ? i : 0;
    case 5: case 9: case 13: {
        // Each date fills three boxes in a row, so the year finds its day and month by position:
        // for box 9 they are boxes 7 and 8.
        const QString g = casella(caselle, i - 2);
        const QString m = casella(caselle, i - 1);
        const QString d = g + QLatin1Char('/') + m + QLatin1Char('/') + s;
        // Two forms count as no date: all zeros, and three empty boxes, which join to "//". A
        // partly filled date goes on to DataDaCampi.
        if (d == QLatin1String("00/00/0000") || d == QLatin1String("//"))
            return 0;
        return DataDaCampi({g, m, s}).isValid() ? 0 : i;
    }
    default:
        return 0;
    }
}

QString TestoErroreProdotto(int numero)
{
    switch (numero) {
    case 1: return QStringLiteral("VALUTA INESISTENTE");
    case 3: return QStringLiteral("GIORNO EMISSIONE ERRATO");
    case 4: return QStringLiteral("MESE EMISSIONE ERRATO");
    case 5: return QStringLiteral("DATA EMISSIONE ERRATA");
    case 7: return QStringLiteral("GIORNO ACQUISTO ERRATO");
    case 8: return QStringLiteral("MESE ACQUISTO ERRATO");
    case 9: return QStringLiteral("DATA ACQUISTO ERRATA");
    case 11: return QStringLiteral("GIORNO SCADENZA ERRATO");
    case 12: return QStringLiteral("MESE SCADENZA ERRATO");
    case 13: return QStringLiteral("DATA SCADENZA ERRATA");
    case 6: return QStringLiteral("PREZZO EMISSIONE ERRATO");
    case 10: return QStringLiteral("PREZZO ACQUISTO ERRATO");
    case 14: return QStringLiteral("PREZZO SCADENZA ERRATO");
    case 16: return QStringLiteral("TASSO INTERESSE ERRATO");
    case 17: return QStringLiteral("TASSAZIONE ERRATA");
    case 18: case 19: case 20: case 21: case 22: return QStringLiteral("PERCENTUALE ERRATA");
    default: return QString();
    }
}

int CampoErroreProdotto(int numero)
{
    // A wrong whole date is reported at the year box but sends the user to its day: 5 gives 3, 9
    // gives 7 and 13 gives 11. Other numbers are their own box.
    return numero == 5 || numero == 9 || numero == 13 ? numero - 2 : numero;
}

bool ProdottoEsiste(const QString& codice)
{
    try {
        // The exception is caught only to add the product code to its text, then thrown again, so
        // a failed read is not mistaken for a missing product.
        return TrovaCodice({QStringLiteral("TabProdotti"), QStringLiteral("Codice")}, codice).has_value();
    } catch (const ErroreDati& e) {
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA PRODOTTO %1: %2").arg(codice.trimmed(), e.testo()));
    }
}

Esito SalvaProdotto(const SalvataggioProdotto& s)
{
    const QString testo = QStringLiteral("ERRORE IN SCRITTURA PRODOTTO %1").arg(s.prodotto.codice.trimmed());
    if (s.prodotto.codice.trimmed().isEmpty())
        return Esito::fallito(QStringLiteral("INDICARE IL CODICE"));
    Database& d = Database::current();
    Transaction t;
    if (!t.active())
        return Esito::fallito(testo, d.lastError());
    // The row the code names, blanks included: a twin stored in another
    // shape is left alone.
    QString codice;
    try {
        // A duplicate ignores s.riga, which belongs to the product it was copied from; its key
        // comes from the typed code alone.
        codice = ChiaveProdotto(CodiceIndicato(s.duplicato ? std::nullopt : s.riga, s.prodotto.codice));
    } catch (const ErroreDati& e) {
        return Esito::fallito(testo, e.testo());
    }
    // The row written is the one found here, by its key.
    RecProdotto p = s.prodotto;
    p.codice = codice;
    QString errore;
    // A duplicate writes all columns, because the column choice describes changes to the row being
    // edited.
    if (!ScriviProdotto(p, &errore, s.duplicato ? ColonneScritte::tutte() : s.colonne))
        return Esito::fallito(errore);
    // Three cases: a duplicate copies the split, an edit writes it only if asked, and otherwise
    // the step counts as done and the stored split stays.
    const bool ripartizione = s.duplicato ? CopiaRipartizione(s.ripartizione, codice, &errore)
                              : !s.scriviRipartizione ? true
                                                      : ScriviRipartizione(codice, s.ripartizione, &errore);
    if (!ripartizione)
        return Esito::fallito(errore);
    // The export row is added to a copy of the rows known, kept only once the
    // whole save is in.
    RigheEsportazione esportazione;
    // An edit adds no export row; a duplicate does so only if the caller passed its rows and the
    // code can be exported.
    const bool conRiga = s.duplicato && s.esportazione && CodiceEsportabile(codice);
    if (conRiga) {
        esportazione = *s.esportazione;
        if (!AggiungiProdExpo(esportazione, codice, &errore))
            return Esito::fallito(errore);
    }
    // The unit-value step follows the choice and the currency: a confirm
    // that left both as stored adds and changes no unit-value row.
    const bool passoIndici = s.duplicato || s.colonne.scrive("NoIndici") || s.colonne.scrive("Moneta");
    if (passoIndici
        && !PassoIndiciProdotto(codice, true, s.prodotto.noIndici, s.prodotto.moneta, s.codEuro, &errore))
        return Esito::fallito(errore);
    if (!t.commit())
        return Esito::fallito(testo, d.lastError());
    if (conRiga)
        *s.esportazione = esportazione;
    return Esito::riuscito();
}

Esito CancellaProdotto(const CodiceIndicato& codice, const QString& tabellaMovimenti, int sceltaIndici)
{
    Database& d = Database::current();
    // A table name cannot be bound as a parameter and goes straight into the SQL text, so it is
    // checked before anything is built or opened.
    if (!TabellaMovimentiValida(tabellaMovimenti))
        return Esito::fallito(kErroreCancellazione,
                              QStringLiteral("tabella dei movimenti non valida: %1").arg(tabellaMovimenti));
    Transaction t;
    if (!t.active())
        return Esito::fallito(kErroreCancellazione, d.lastError());
    // The row the code names and what names it exactly: a twin stored in
    // another shape keeps its mandates.
    QString c;
    try {
        c = ChiaveProdotto(codice);
    } catch (const ErroreDati& e) {
        return Esito::fallito(kErroreCancellazione, e.testo());
    }
    // Finds the mandates through the product. Movements, holders and the other dependent rows are
    // deleted with this subquery, so Mandati must go after them; deleted first, it would leave the
    // subquery empty and those rows behind.
    const QString mandati = QStringLiteral("(SELECT ManMandato FROM Mandati WHERE ManProdotto = ?)");
    // The movement table's name is one of the two whitelisted above.
    if (!d.exec(QStringLiteral("DELETE FROM %1 WHERE MovMandato IN ").arg(tabellaMovimenti) + mandati, {c})
        || !d.exec(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato IN ") + mandati, {c}))
        return Esito::fallito(kErroreCancellazione, d.lastError());
    QString motivo;
    if (!CancellaRigheMandati(d, QStringLiteral("IN ") + mandati, {c}, &motivo))
        return Esito::fallito(kErroreCancellazione, motivo);
    // The order matters for the first entry only in relation to the steps above; the product
    // record itself goes last.
    for (const QString& sql : {QStringLiteral("DELETE FROM Mandati WHERE ManProdotto = ?"),
                               QStringLiteral("DELETE FROM TabMultiPartner WHERE MpProdotto = ?"),
                               QStringLiteral("DELETE FROM TabProdotti WHERE Codice = ?")})
        if (!d.exec(sql, {c}))
            return Esito::fallito(kErroreCancellazione, d.lastError());
    QString errore;
    // The same step as in the save, but called with false and without a currency; it runs before
    // the commit, so its failure also stops the deletion.
    if (!PassoIndiciProdotto(c, false, sceltaIndici, QString(), QString(), &errore))
        return Esito::fallito(kErroreCancellazione, errore);
    if (!t.commit())
        return Esito::fallito(kErroreCancellazione, d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
