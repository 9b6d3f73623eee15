/*
 * Turns the movements of one client's work table into a statement with a row per mandate still
 * held, and copies that statement to the print tables. The calculation reads the movements in a
 * single pass, gathers one mandate at a time and closes it when the code changes; the percentage
 * cells wait for a second pass because they need the final totals. Cells are stored as finished
 * text beside the raw amounts, so the panels and the print start from the same result. A bad table
 * name or a failed read raises ErroreDati, whereas a failed print comes back as an Esito.
 */
#include "personalisation/SituazionePatrimoniale.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/db/Archivi.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

// The position in this list is the column number, so the order has to follow the ColSit constants
// that index the cells of a row.
const char* const kIntestazioni[NumColonneSituazione] = {
    "PRG", " MANDATO ", "GP", "       PRODOTTO", " % INIZ", " % ATT.", " IMPORTO INIZ", " QUOTE INIZ.",
    " IMPORTO ATT.", " QUOTE ATT.", " INDICE INIZ", " INDICE ATT."};

const QString kImporto = QStringLiteral("##,###,###,###");
const QString kQuote = QStringLiteral("#,###,###,##0.000");
const QString kTotali = QStringLiteral("###,###,###,###");
const QString kSenzaQuote = QStringLiteral("      --");

// Four decimals give "#,###,###,##0.0000"; with 0 or fewer the decimal point is left out too.
QString formatoIndice(int decimali)
{
    QString f = QStringLiteral("#,###,###,##0");
    if (decimali > 0)
        f += QLatin1Char('.') + QString(decimali, QLatin1Char('0'));
    return f;
}

// A share of a column total; a total of 0 shows 0.
QString percentuale(double importo, double totale)
{
    // An amount of 2500 in a total of 10000 gives 25; the test keeps a zero total out of the
    // division.
    const double quota = totale == 0 ? 0 : importo * 100 / totale;
    return AllineaTesto(formatNumber(quota, QStringLiteral("#0.000")), 7);
}

} // namespace

QString intestazioneSituazione(int colonna)
{
    return colonna >= 0 && colonna < NumColonneSituazione ? QString::fromLatin1(kIntestazioni[colonna]) : QString();
}

// The last panel is worked out here from the two totals, by the same subtraction the print footer
// uses.
std::array<QString, 5> SituazionePatrimoniale::pannelli() const
{
    return {QStringLiteral("Mand.  ") + QString::number(mandati),
            QStringLiteral("Tot.iniz.  ") + formatNumber(totaleIniziale, kTotali),
            QStringLiteral("Tot.inv.  ") + formatNumber(totaleInvestito, kTotali),
            QStringLiteral("Tot.att.  ") + formatNumber(totaleAttuale, kTotali),
            QStringLiteral("Utile  ") + formatNumber(totaleAttuale - totaleInvestito, kTotali)};
}

SituazionePatrimoniale CalcolaSituazionePatrimoniale(const OpzioniSituazione& o)
{
    // A table name cannot be bound as a parameter, so it is checked before being joined to the
    // statement text.
    if (!TabellaMovLavoroValida(o.tabLavoro))
        throw ErroreDati(QStringLiteral("tabella di lavoro non valida: ") + o.tabLavoro);
    const QString t = o.tabLavoro;
    // The copy holds the client's mandates, own or held through a joint
    // holder; each movement is read once, however many holder rows its
    // mandate has.
    LetturaVeloce r(db(),
                    QStringLiteral("SELECT t.MovMandato, t.MovImporto, t.MovIndice, t.MovQuote, t.MovSpese,"
                                   " t.MovCommissioni, c.Segno, p.Codice, p.Descrizione, p.Gruppo, p.Moneta, c.Tipo"
                                   " FROM ")
                        + t
                        + QStringLiteral(" t INNER JOIN TabCausali c ON c.Codice = t.MovCausale"
                                         " INNER JOIN Mandati m ON m.ManMandato = t.MovMandato"
                                         " INNER JOIN TabProdotti p ON p.Codice = m.ManProdotto"
                                         " WHERE EXISTS (SELECT 1 FROM Clienti WHERE CliCodice = ?1)"
                                         " AND EXISTS (SELECT 1 FROM Cointestatari k WHERE k.CoMandato = t.MovMandato"
                                         " AND (k.CoCliente = ?1 OR k.CoIntestato = ?1))"
                                         " ORDER BY p.Gruppo, t.MovMandato, t.MovData, t.MovCodice"));
    // One bind serves every ?1 in the statement. The inner joins drop a movement whose causal,
    // mandate or product row does not exist, so it reaches neither the rows nor the totals.
    r.bind(0, o.cliente);

    SituazionePatrimoniale s;
    CacheIndici cache(o.indici);
    const QString formatoInd = formatoIndice(o.decimaliIndici);

    // The starting amount, units and unit value come from the mandate's first movement, while
    // quote and importi grow with every movement read.
    struct Corrente {
        QString mandato, prodotto, descrizione, gruppo, moneta;
        double importoIniz = 0, quoteIniz = 0, indiceIniz = 0, indiceAtt = 0, quote = 0;
        ImportiMandato importi;   // what was put in and taken out, for a fund valued by amount
    } m;
    bool aperto = false;

    // Runs once per mandate, after its last movement, because the units held are known only then.
    auto chiudi = [&] {
        // Held and valued as the situation holds and values a mandate: a
        // euro fund valued by amount is worth what was put in it, whatever
        // its units.
        const double possedute = roundByFormat(m.quote, 3);
        // A mandate without a currency counts as euro and skips the conversion.
        const bool euro = m.moneta.isEmpty() || m.moneta.compare(o.indici.codEuro, Qt::CaseInsensitive) == 0;
        const double investito = InvestitoEffettivo(m.importi, o.netto);
        // A mandate no longer held gets no row, no number and no share in the starting and current
        // totals. Its movements stay in totaleInvestito, which the reading loop has already
        // updated.
        if (!MandatoDetenuto(possedute, m.indiceAtt, investito, euro))
            return;
        ++s.mandati;
        s.totaleIniziale += m.importoIniz;
        double valore = ValoreQuote(possedute, m.indiceAtt, investito, euro);
        if (!euro) {
            // The rate is foreign units per euro, hence the division: 110 at 1.10 becomes 100.
            const double cambio = cache.cambio(m.moneta, o.oggi).valore;
            if (cambio > 0)
                valore /= cambio;
        }
        // The total takes the value rounded to cents, while the row keeps it unrounded for later
        // rounding to whole units.
        s.totaleAttuale += roundByFormat(valore, 2);
        RigaPatrimonio riga;
        riga.importoIniziale = m.importoIniz;
        riga.valoreAttuale = valore;
        auto& c = riga.testo;
        c[ColSitPrg] = AllineaTesto(s.mandati, 3);
        c[ColSitMandato] = m.mandato;
        c[ColSitGruppo] = m.gruppo.left(1);
        c[ColSitProdotto] = m.prodotto + QLatin1Char('-') + testoFisso(m.descrizione, 22);
        c[ColSitImportoIniz] = AllineaTesto(formatNumber(m.importoIniz, kImporto), 14);
        c[ColSitImportoAtt] = AllineaTesto(formatNumber(valore, kImporto), 14);
        // The test looks at the unit value of the first movement and is exact: a start at 1.0001
        // still shows units and unit values.
        if (m.indiceIniz == 1.0) {
            // A product valued by amount: no units, no unit values.
            c[ColSitQuoteIniz] = c[ColSitQuoteAtt] = c[ColSitIndiceIniz] = c[ColSitIndiceAtt] = kSenzaQuote;
        } else {
            c[ColSitQuoteIniz] = AllineaTesto(formatNumber(m.quoteIniz, kQuote), 13);
            c[ColSitQuoteAtt] = AllineaTesto(formatNumber(possedute, kQuote), 13);
            c[ColSitIndiceIniz] = AllineaTesto(formatNumber(m.indiceIniz, formatoInd), 14);
            c[ColSitIndiceAtt] = AllineaTesto(formatNumber(m.indiceAtt, formatoInd), 14);
        }
        // The two percentage cells are still empty here. The reference c points into riga, so no
        // cell may be written through it after the move.
        s.righe.push_back(std::move(riga));
    };

    while (r.next()) {
        // Any movement read clears the flag, so a client whose mandates are all closed has no rows
        // and yet is not marked empty.
        s.vuota = false;
        const QString mandato = r.text(0);
        const double importo = r.real(1), spese = r.real(4), commissioni = r.real(5);
        // This relies on the query's order: the rows of a mandate must be adjacent, or it would be
        // closed more than once, and sorted by date, so that the first one gives the starting
        // figures. The aperto flag covers the first row, when there is nothing to close.
        if (!aperto || mandato != m.mandato) {
            if (aperto)
                chiudi();
            aperto = true;
            // A fresh Corrente clears the units and sums; otherwise they would carry over into the
            // next mandate.
            m = Corrente{};
            m.mandato = mandato;
            m.moneta = r.text(10);
            m.indiceIniz = r.real(2);
            // An amount of 10000 with 100 of expenses and 50 of commissions starts the mandate at
            // 9850.
            m.importoIniz = importo - spese - commissioni;
            m.quoteIniz = r.real(3);
            m.prodotto = r.text(7);
            m.descrizione = r.text(8);
            m.gruppo = r.text(9);
            m.indiceAtt = cache.valore(m.prodotto, o.oggi).valore;
        }
        const char segno = r.firstChar(6);
        // A causal type that is empty or longer than one character stays out of importi, but its
        // movement still counts for the units and for totaleInvestito.
        if (r.text(11).size() == 1)
            SommaImporti(m.importi, segno, r.firstChar(11), importo, importo - spese - commissioni);
        // A null leaves the units as they are, and so does a sign other than plus or minus.
        if (!r.isNull(3)) {
            if (segno == '+')
                m.quote += r.real(3);
            else if (segno == '-')
                m.quote -= r.real(3);
        }
        if (segno == '+')
            s.totaleInvestito += importo - spese - commissioni;
        else
            s.totaleInvestito -= importo + spese + commissioni;
    }
    // The loop ends in the same way after the last row and after a failure, so without this test a
    // partial read would pass for a full statement.
    if (!r.ok())
        throw ErroreDati(r.error());
    // No change of code follows the last mandate, so it is closed here, before the shares are
    // computed.
    if (aperto)
        chiudi();

    // The shares use the amounts as shown (whole units) over the totals.
    for (RigaPatrimonio& riga : s.righe) {
        // Rounded parts over unrounded totals need not add up to 100: two rows of 100.4 count as
        // 100 each over 200.8 and show 49.801 apiece.
        riga.testo[ColSitPercIniz] = percentuale(roundByFormat(riga.importoIniziale, 0), s.totaleIniziale);
        riga.testo[ColSitPercAtt] = percentuale(roundByFormat(riga.valoreAttuale, 0), s.totaleAttuale);
    }
    return s;
}

Esito ScriviStampaSituazione(const QString& codice, const QString& nome, const SituazionePatrimoniale& s)
{
    // Clearing and refilling share one transaction, and a failed statement returns before the
    // commit, so the old print rows are not replaced by half a statement.
    Database& d = db();
    Transaction tr;
    if (!tr.active())
        return Esito::fallito(QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA"), d.lastError());
    if (!d.exec(QStringLiteral("DELETE FROM PrtTesta")) || !d.exec(QStringLiteral("DELETE FROM PrtCorpo"))
        || !d.exec(QStringLiteral("DELETE FROM PrtPiede")))
        return Esito::fallito(QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA"), d.lastError());
    const QString errore3 = QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    if (!d.exec(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2) VALUES (?, ?)"), {codice, nome}))
        return Esito::fallito(errore3, d.lastError());
    for (const RigaPatrimonio& r : s.righe) {
        const auto& c = r.testo;
        QVariantList b;
        // The order of the values must match the column list of the INSERT: eight texts, the
        // current value as a number, then two more texts. The current value goes out as a whole
        // number in CNumero1 instead of its formatted cell.
        for (int col : {ColSitPrg, ColSitMandato, ColSitGruppo, ColSitProdotto, ColSitPercIniz, ColSitPercAtt,
                        ColSitImportoIniz, ColSitQuoteIniz})
            b << c[size_t(col)];
        b << roundByFormat(r.valoreAttuale, 0) << c[ColSitQuoteAtt] << c[ColSitIndiceIniz];
        if (!d.exec(QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6,"
                                   " CCampo7, CCampo8, CNumero1, CCampo9, CCampo10)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    b))
            return Esito::fallito(errore3, d.lastError());
    }
    if (!d.exec(QStringLiteral("INSERT INTO PrtPiede (PNumero1, PNumero2, PNumero3, PNumero4) VALUES (?, ?, ?, ?)"),
                {s.totaleIniziale, s.totaleInvestito, s.totaleAttuale, s.totaleAttuale - s.totaleInvestito}))
        return Esito::fallito(errore3, d.lastError());
    if (!tr.commit())
        return Esito::fallito(errore3, d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
