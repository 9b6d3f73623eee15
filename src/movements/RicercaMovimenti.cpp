/*
 * Searches the movements by date, mandate, client, product and causal, and adds up the totals in
 * the same pass. cercaMovimenti turns the typed codes into stored keys, has sqlRicercaMovimenti
 * write the statement, then reads the rows. The result rows hold indexes into one shared vector of
 * texts, filled by a Dizionario per column, so a repeated text is stored once per column. A
 * movement appears once per holder in the list but CodiciVisti lets it into the sums once. The
 * columns are read by position, so the SELECT list and the reading loop must change together.
 */
#include "movements/RicercaMovimenti.h"

#include <QHash>
#include <QSet>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

double dataDaCampi(const QString& giorno, const QString& mese, const QString& anno, bool* valida)
{
    // The three fields are joined as day/month/year, for instance "5/3/2024", and parsed as one
    // text; the caller must look at valida, since the 0 returned on failure is no date.
    const QString testo = giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/') + anno.trimmed();
    QDateTime dt;
    *valida = parseDateText(testo, dt) && dt.isValid();
    return *valida ? dayNumber(dt.date()) : 0;
}

// The texts of one column, each kept once: rows of the same client,
// product or causal share one string.
class Dizionario
{
public:
    explicit Dizionario(QVector<QString>& testi) : testi_(testi) {}
    int indice(QByteArrayView utf8)
    {
        // Index 0 stands for a blank text. This holds only because cercaMovimenti puts an empty
        // string in the vector before any dictionary is used.
        if (utf8.isEmpty())
            return 0;
        const QByteArray chiave = utf8.toByteArray();
        auto it = indici_.constFind(chiave);
        if (it == indici_.constEnd()) {
            // The index is the position in the shared vector: with 7 texts stored, a new one gets
            // 7. Another dictionary may have appended in between, so the size of this hash would
            // not do.
            testi_.append(QString::fromUtf8(utf8));
            it = indici_.insert(chiave, int(testi_.size() - 1));
        }
        return it.value();
    }

private:
    // Held by reference: the vector must outlive the dictionary, and may only grow while indexes
    // are in use.
    QVector<QString>& testi_;
    QHash<QByteArray, int> indici_;
};

// The movements already added up: a movement listed once per holder counts
// once. Codes are small whole numbers, so a bit per code up to 16 million
// and a set above.
class CodiciVisti
{
public:
    // Answers true the first time a code is seen and records it in the same call, so it must be
    // asked just once per row to be counted.
    bool nuovo(qint64 codice)
    {
        if (codice >= 0 && codice < kLimite) {
            const size_t i = size_t(codice);
            // Grows at least to the code and otherwise doubles, to avoid a resize per row: from
            // 100 bits, code 150 leads to 200 and code 1000 to 1001.
            if (bit_.size() <= i)
                bit_.resize(std::max(i + 1, bit_.size() * 2), false);
            if (bit_[i])
                return false;
            bit_[i] = true;
            return true;
        }
        if (altri_.contains(codice))
            return false;
        altri_.insert(codice);
        return true;
    }

private:
    static constexpr qint64 kLimite = 1 << 24;
    std::vector<bool> bit_;
    QSet<qint64> altri_;
};

// A number column: one call into the engine for its type and its value.
double numero(const LetturaVeloce& q, int c)
{
    const Colonna v = q.colonna(c);
    // A null becomes the absent marker and not 0, so a missing amount stays distinct from a zero
    // one.
    return v.isNull() ? valoreAssente() : v.real();
}

void somma(double& totale, double v)
{
    // An absent value is skipped; added in, the marker would spoil the total.
    if (!assente(v))
        totale += v;
}

} // namespace

double primaDataRicerca(const QString& giorno, const QString& mese, const QString& anno)
{
    bool valida = false;
    const double d = dataDaCampi(giorno, mese, anno, &valida);
    // A missing or wrong first date gives 0, which leaves the search open towards the past.
    return valida ? d : 0;
}

double ultimaDataRicerca(const QString& giorno, const QString& mese, const QString& anno, double oggi)
{
    bool valida = false;
    const double d = dataDaCampi(giorno, mese, anno, &valida);
    // A missing or wrong last date ends the search at the day passed as oggi.
    return valida ? d : oggi;
}

#ifdef __linux__
namespace {
constexpr size_t kPaginaGrande = size_t(2) << 20;
// Rounded up to whole 2 MB pages, because aligned_alloc wants a size that is a multiple of the
// alignment: 3 MB of rows would take 4 MB.
constexpr size_t kByteBlocco =
    (sizeof(MovimentoTrovato) * RigheTrovate::kBlocco + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
} // namespace

RigheTrovate::Blocco RigheTrovate::nuovoBlocco()
{
    // No constructor runs on this memory, unlike the new[] of the other branch, so a slot means
    // nothing until a row is written to it.
    void* p = std::aligned_alloc(kPaginaGrande, kByteBlocco);
    if (!p)
        throw std::bad_alloc();
    madvise(p, kByteBlocco, MADV_HUGEPAGE);   // a hint: without large pages it works all the same
    return Blocco(static_cast<MovimentoTrovato*>(p));
}

// The release must match the allocation of the same branch: free for aligned_alloc here, delete[]
// for new[] below.
void RigheTrovate::Libera::operator()(MovimentoTrovato* p) const { std::free(p); }
#else
RigheTrovate::Blocco RigheTrovate::nuovoBlocco() { return Blocco(new MovimentoTrovato[kBlocco]); }
void RigheTrovate::Libera::operator()(MovimentoTrovato* p) const { delete[] p; }
#endif

namespace {

// The stored key of the row a filter's code names; the code as the table's
// rule reads it when no row is that code (nothing then matches); empty for
// a blank code.
QString chiaveFiltro(const QString& tabella, const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return QString();
    // An ErroreDati raised during this look-up is caught by cercaMovimenti and becomes a failed
    // result.
    const std::optional<CodiceMemorizzato> r = TrovaCodice({tabella, QStringLiteral("Codice")}, testo);
    return r ? r->chiave : CodiceDellaTabella(tabella, testo);
}

} // namespace

QString sqlRicercaMovimenti(const FiltroRicercaMovimenti& f, QVariantList* binds)
{
    // The table name goes into the text unchecked here; cercaMovimenti tests it first. The join on
    // the holders repeats a movement for each of them, while the LEFT JOIN keeps mandates whose
    // plan has no description.
    const QString t = f.tabella;
    QString sql = QStringLiteral(
        "SELECT m.MovCodice, m.MovMandato, cl.CliRagsoc, ma.ManProdotto, ca.Tipo, ca.Descrizione, ca.Segno,"
        " m.MovImporto, m.MovQuote, m.MovData, m.MovIndice, m.MovSpese, m.MovCommissioni, mo.Descrizione,"
        " ma.rowid, co.CoCliente, ca.rowid"
        " FROM %1 m"
        " INNER JOIN Mandati ma ON ma.ManMandato = m.MovMandato"
        " INNER JOIN Cointestatari co ON co.CoMandato = ma.ManMandato"
        " INNER JOIN Clienti cl ON cl.CliCodice = co.CoCliente"
        " INNER JOIN TabCausali ca ON ca.Codice = m.MovCausale"
        " LEFT JOIN TabModalita mo ON mo.Codice = ma.ManPiano"
        " WHERE m.MovData BETWEEN ? AND ?")
                      .arg(t);
    // From here on each condition adds its value right after its placeholder, since the caller
    // binds them by position.
    binds->clear();
    *binds << f.dal << f.al;
    const QString mandato = f.mandato.trimmed();
    if (!mandato.isEmpty()) {
        // On the mandate (the same value by the join): the mandates are
        // scanned, and only their movements read.
        sql += QStringLiteral(" AND ma.ManMandato LIKE ? ESCAPE '\\'");
        *binds << QString(QLatin1Char('%') + likeLiteral(mandato) + QLatin1Char('%'));
    }
    if (f.cliente > 0) {
        sql += QStringLiteral(" AND co.CoCliente = ?");
        *binds << f.cliente;
    }
    // Product and causal as stored keys: mandates and movements name their
    // row exactly.
    if (!f.prodotto.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ma.ManProdotto = ?");
        *binds << f.prodotto;
    }
    if (!f.causale.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND m.MovCausale = ?");
        *binds << f.causale;
    }
    // Indexed by column number, so the entries must keep the order of the columns. Entry 0 has no
    // key and the test below excludes it; the sort key is always one of these fixed names.
    static const char* const chiavi[RcNumeroColonne] = {
        nullptr, "m.MovCodice", "m.MovMandato", "m.MovData", "cl.CliRagsoc", "ma.ManProdotto", "ca.Descrizione",
        "ca.Segno", "m.MovImporto", "m.MovIndice", "m.MovQuote", "m.MovSpese", "m.MovCommissioni", "mo.Descrizione",
    };
    if (f.colonnaOrdine > 0 && f.colonnaOrdine < RcNumeroColonne) {
        // Equal keys are ordered by date, or by mandate when the date is the main key: RcData
        // descending gives "ORDER BY m.MovData DESC, m.MovMandato". The direction applies to the
        // first key only.
        sql += QStringLiteral(" ORDER BY %1%2, %3")
                   .arg(QLatin1String(chiavi[f.colonnaOrdine]),
                        f.discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"),
                        f.colonnaOrdine == RcData ? QStringLiteral("m.MovMandato") : QStringLiteral("m.MovData"));
    }
    return sql;
}

double TotaliRicerca::costoMedio() const
{
    if (quote == 0)
        return 0;
    // With an amount of 1000, commissions of 20, expenses of 30 and 10 units the cost is 95. A
    // negative result is shown as 0, and no units at all give 0 without dividing.
    const double c = (importo - commissioni - spese) / quote;
    return c < 0 ? 0 : c;
}

std::array<QString, 5> testiTotali(const TotaliRicerca& t)
{
    const QString interi = QStringLiteral("#,###,###,###");
    const QString tre = QStringLiteral("#,###,###,##0.000");
    // The average cost is left blank when the rows span several products, as units of different
    // products do not add up to a meaningful average.
    return {
        QStringLiteral("Mov.  ") + QString::number(t.righe),
        QStringLiteral("Imp.  ") + formatNumber(t.importo, interi),
        QStringLiteral("Quote  ") + formatNumber(t.quote, tre),
        t.piuProdotti ? QString() : QStringLiteral("Cst medio  ") + formatNumber(t.costoMedio(), tre),
        QStringLiteral("Sp./Comm.  ") + formatNumber(t.spese + t.commissioni, interi),
    };
}

EsitoRicercaMovimenti cercaMovimenti(const FiltroRicercaMovimenti& f, const std::function<bool(int)>& continua,
                                     RigheTrovate riuso)
{
    EsitoRicercaMovimenti e;
    // The caller's row store is taken over and emptied, so rows of an earlier search cannot mix
    // with the new ones.
    e.righe = std::move(riuso);
    e.righe.svuota();
    // The name becomes part of the SQL text, so a bad one is refused before any query is built.
    if (!nomeTabellaValido(f.tabella)) {
        e.ok = false;
        e.errore = QStringLiteral("Nome di tabella non valido: ") + f.tabella;
        return e;
    }
    // The product and causal typed or handed back name their stored rows by
    // the code rule, as every look-up reads them.
    FiltroRicercaMovimenti chiavi = f;
    try {
        chiavi.prodotto = chiaveFiltro(QStringLiteral("TabProdotti"), f.prodotto);
        chiavi.causale = chiaveFiltro(QStringLiteral("TabCausali"), f.causale);
    } catch (const ErroreDati& x) {
        e.ok = false;
        e.errore = x.testo();
        return e;
    }
    QVariantList binds;
    LetturaVeloce q(db(), sqlRicercaMovimenti(chiavi, &binds));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));

    // The blank text takes position 0, the index a dictionary returns for an empty value; it must
    // go in first.
    e.testi.append(QString());
    Dizionario mandati(e.testi), nomi(e.testi), prodotti(e.testi), causali(e.testi), modalita(e.testi);
    // The texts of a mandate, a holder and a causal are read once, at their
    // first row: the rows repeat them by the thousand.
    struct DatiMandato {
        QByteArray codice;   // the mandate code of the first row, as stored
        int mandato = 0, prodotto = 0, modalita = 0;
    };
    struct DatiCausale {
        int causale = 0;
        char segno = 0, tipo = 0;
    };
    // Mandates and causals are keyed by rowid and holders by client code, so a text is looked up
    // once per table row and not once per movement.
    QHash<qint64, DatiMandato> perMandato;
    QHash<int, int> perCliente;
    QHash<qint64, DatiCausale> perCausale;
    CodiciVisti visti;
    DatiMandato mandatoCorrente;
    DatiCausale causaleCorrente;
    qint64 ultimoMandato = 0, ultimaCausale = 0;
    int ultimoCliente = 0, ragsocCorrente = 0;
    // The flags tell that a last key exists; without them a first row whose key is 0 would be
    // taken for a repeat.
    bool mandatoLetto = false, clienteLetto = false, causaleLetta = false;
    TotaliRicerca& t = e.totali;
    int letti = 0;
    int primoProdotto = -1;
    while (q.next()) {
        ++letti;
        // Asked before the row is stored: a stop at the 1000th row leaves 999 rows and their
        // totals, marked as interrupted.
        if (continua && letti % 1000 == 0 && !continua(letti)) {
            e.interrotta = true;
            break;
        }
        MovimentoTrovato r;
        r.codice = q.int64(0);
        // Rows come in runs of one mandate, holder and causal: the last
        // one's texts are tried before the tables.
        const qint64 rigaMandato = q.int64(14);
        if (!mandatoLetto || rigaMandato != ultimoMandato) {
            auto im = perMandato.constFind(rigaMandato);
            if (im == perMandato.constEnd()) {
                DatiMandato dm;
                dm.codice = q.bytes(1).toByteArray();
                dm.mandato = mandati.indice(q.bytes(1));
                dm.prodotto = prodotti.indice(q.bytes(3));
                dm.modalita = modalita.indice(q.bytes(13));
                im = perMandato.insert(rigaMandato, dm);
            }
            mandatoCorrente = *im;
            ultimoMandato = rigaMandato;
            mandatoLetto = true;
        }
        const DatiMandato* im = &mandatoCorrente;
        const QByteArrayView codiceMandato = q.bytes(1);
        // The join may match codes whose bytes differ, for example in case if the column compares
        // that way. Such a movement keeps its own spelling through the dictionary; the usual equal
        // code reuses the index already found.
        r.mandato = codiceMandato.size() == im->codice.size()
                            && std::memcmp(codiceMandato.data(), im->codice.constData(), size_t(im->codice.size())) == 0
                        ? im->mandato
                        : mandati.indice(codiceMandato);
        r.prodotto = im->prodotto;
        r.modalita = im->modalita;
        const int rigaCliente = q.integer(15);
        if (!clienteLetto || rigaCliente != ultimoCliente) {
            auto ic = perCliente.constFind(rigaCliente);
            if (ic == perCliente.constEnd())
                ic = perCliente.insert(rigaCliente, nomi.indice(q.bytes(2)));
            ragsocCorrente = ic.value();
            ultimoCliente = rigaCliente;
            clienteLetto = true;
        }
        r.ragsoc = ragsocCorrente;
        const qint64 rigaCausale = q.int64(16);
        if (!causaleLetta || rigaCausale != ultimaCausale) {
            auto ik = perCausale.constFind(rigaCausale);
            if (ik == perCausale.constEnd()) {
                DatiCausale dc;
                dc.causale = causali.indice(q.bytes(5));
                // Only the first character counts, in upper case, so the tests on type and sign
                // below need no lower-case variants.
                dc.tipo = char(QChar::toUpper(uint(q.firstChar(4))));
                dc.segno = char(QChar::toUpper(uint(q.firstChar(6))));
                ik = perCausale.insert(rigaCausale, dc);
            }
            causaleCorrente = *ik;
            ultimaCausale = rigaCausale;
            causaleLetta = true;
        }
        const DatiCausale* ik = &causaleCorrente;
        r.causale = ik->causale;
        r.tipo = ik->tipo;
        r.segno = ik->segno;
        r.importo = numero(q, 7);
        r.quote = numero(q, 8);
        r.data = q.real(9);
        r.indice = numero(q, 10);
        r.spese = numero(q, 11);
        r.commissioni = numero(q, 12);

        // Comparing indexes is enough, since one dictionary gives equal product texts the same
        // index. Every listed row counts here, even one left out of the sums.
        if (primoProdotto < 0)
            primoProdotto = r.prodotto;
        else if (r.prodotto != primoProdotto)
            t.piuProdotti = true;

        // A "-" sign counts as outgoing for types P, T and S, any other sign as incoming for V, T
        // and S. Other pairs, such as V with "-", or a row without a sign, are listed but not
        // added up.
        const bool uscita = r.segno == '-' && (r.tipo == 'P' || r.tipo == 'T' || r.tipo == 'S');
        const bool entrata = r.segno != 0 && r.segno != '-' && (r.tipo == 'V' || r.tipo == 'T' || r.tipo == 'S');
        // The code is tested last because the test records it. A movement of 500 with two holders
        // gives two rows and adds 500 once.
        if ((uscita || entrata) && visti.nuovo(r.codice)) {
            if (uscita) {
                // An absent value is passed on unchanged, since a negated marker might not be
                // recognised by somma.
                somma(t.importo, assente(r.importo) ? r.importo : -r.importo);
                somma(t.quote, assente(r.quote) ? r.quote : -r.quote);
            } else {
                somma(t.importo, r.importo);
                somma(t.quote, r.quote);
            }
            // Expenses and commissions are added for both directions: an outgoing 300 with
            // expenses of 5 moves the amount by -300 and the expenses by +5.
            somma(t.spese, r.spese);
            somma(t.commissioni, r.commissioni);
        }
        e.righe.push_back(r);
    }
    if (!q.ok()) {
        // A new result is returned, so neither the rows nor the totals read so far reach the
        // caller.
        EsitoRicercaMovimenti fallita;
        fallita.ok = false;
        fallita.errore = q.error();
        return fallita;
    }
    // Done after the last row, on an interrupted search as well.
    e.righe.rilasciaLiberi();
    // Counts the listed rows, so a movement with two holders counts twice here though its amounts
    // are summed once.
    t.righe = int(e.righe.size());
    return e;
}

} // namespace vestra
