/*
 * Reads a stored movement and the rows around it (holders, mandate, product, category) for the
 * movement editors, and works out dates, day limits and proposed units from typed text. A reader
 * that finds no row answers with an empty optional, a blank name or default values, while database
 * errors leave as exceptions. The day limits from GiorniFinestraData feed VerificaDataMovimento,
 * and the unit value from ValoreQuotaMovimento feeds QuoteProposte, which proposes nothing when
 * that value is 0.
 */
#include "movements/EditorMovimenti.h"

#include <algorithm>

#include "core/CodiciTabelle.h"
#include "core/Percorsi.h"
#include "core/db/Archivi.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "core/lookups/QueryCached.h"
#include "core/lookups/TipoCategoria.h"
#include "movements/ScritturaMovimenti.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"

namespace vestra {

namespace {

const TabellaCodice kProdotti{QStringLiteral("TabProdotti"), QStringLiteral("Codice")};

// Keeps a Null column apart from an empty text, which toString() alone would turn into the same
// blank.
std::optional<QString> testoONull(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toString();
}

// Text that is not a whole number gives 0, and GiorniFinestraData reads 0 as "use the default", so
// "abc", blank and "0" all end the same way.
int intero(const QString& testo)
{
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

std::optional<RigaMovimento> LeggiMovimento(const QString& tabella, int codice)
{
    // The name becomes part of the statement: only the known movement tables.
    if (!TabellaMovimentiValida(tabella) && !TabellaMovLavoroValida(tabella))
        throw ErroreDati(QStringLiteral("TABELLA MOVIMENTI NON VALIDA: %1").arg(tabella));
    const QStringList& scritte = ColonneMovimentoScritte();
    // The fixed columns fill positions 0 to 15 and the saved ones follow from 16 in the order of
    // the list. Adding or removing a fixed column means moving every later index and the 16 in the
    // loop below.
    QueryCached q(QStringLiteral(
        "SELECT MovCodice, MovTipo, MovMandato, MovCausale, MovData, MovMonetaImp, MovImportoMon,"
        " MovSpese, MovCommissioni, MovMonetaInd, MovIndiceCmb, MovPerc1, MovPerc2, MovQuote,"
        " MovIndiceMon, MovIndice, %2 FROM %1 WHERE MovCodice = ?").arg(tabella, scritte.join(QStringLiteral(", "))));
    q.bind(0, codice).exec();
    if (!q.next())
        return std::nullopt;
    RigaMovimento r;
    r.codice = q.value(0).toInt();
    r.tipo = ValoreTesto(q.value(1), QStringLiteral(" "));
    r.mandato = q.value(2).toString().trimmed();
    r.causale = q.value(3).toString();
    r.data = int(ValoreNumerico(q.value(4)));
    r.monetaImp = testoONull(q.value(5));
    r.importoMon = ValoreNumerico(q.value(6));
    r.spese = ValoreNumerico(q.value(7));
    r.commissioni = ValoreNumerico(q.value(8));
    r.monetaInd = testoONull(q.value(9));
    // Left unset on Null, so a missing rate can still be told from a stored 0.
    if (!q.value(10).isNull())
        r.indiceCmb = ValoreNumerico(q.value(10));
    r.perc1 = ValoreNumerico(q.value(11));
    r.perc2 = ValoreNumerico(q.value(12));
    r.quote = ValoreNumerico(q.value(13));
    // The fallback looks at Null alone: a MovIndiceMon stored as 0 is kept as 0 and does not bring
    // in MovIndice.
    r.indiceMon = q.value(14).isNull() ? ValoreNumerico(q.value(15)) : ValoreNumerico(q.value(14));
    for (int i = 0; i < scritte.size(); ++i)
        r.salvate.insert(scritte.at(i), q.value(16 + i));
    return r;
}

// The left join keeps a holder whose client row is missing: the code comes back and the name is
// blank. An empty result therefore means that the mandate has no holder row.
std::optional<TitolareMandato> PrimoTitolareMandato(const QString& mandato)
{
    QueryCached q(QStringLiteral(
        "SELECT c.CoCliente, k.CliRagsoc FROM Cointestatari c"
        " LEFT JOIN Clienti k ON k.CliCodice = c.CoCliente"
        " WHERE c.CoMandato = ? ORDER BY c.CoMandato, c.CoCliente LIMIT 1"));
    q.bind(0, mandato.trimmed()).exec();
    if (!q.next())
        return std::nullopt;
    return TitolareMandato{q.value(0).toInt(), q.value(1).toString().trimmed()};
}

bool TitolareDelMandato(const QString& mandato, int cliente)
{
    QueryCached q(QStringLiteral("SELECT 1 FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ? LIMIT 1"));
    q.bind(0, mandato.trimmed()).bind(1, cliente).exec();
    return q.next();
}

// A client stored without a name and a client that does not exist both give a blank, so this
// cannot serve as an existence test.
QString NomeClienteMovimento(int cliente)
{
    QueryCached q(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = ?"));
    q.bind(0, cliente).exec();
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Both texts come back as stored, blanks included; just the mandate code is trimmed for the
// search.
std::optional<MandatoMovimento> LeggiMandatoMovimento(const QString& mandato)
{
    QueryCached q(QStringLiteral("SELECT ManProdotto, ManPiano FROM Mandati WHERE ManMandato = ?"));
    q.bind(0, mandato.trimmed()).exec();
    if (!q.next())
        return std::nullopt;
    return MandatoMovimento{q.value(0).toString(), q.value(1).toString()};
}

// The values arrive in the order the columns are asked for: 0 is the description, 1 the currency.
// A Null currency becomes the euro code, while a currency stored as blank text is passed on as it
// is.
std::optional<ProdottoMovimento> LeggiProdottoMovimento(const QString& codice, const QString& codEuro)
{
    const std::optional<RigaTrovata> riga =
        TrovaRigaCodice(kProdotti, codice, {QStringLiteral("Descrizione"), QStringLiteral("Moneta")});
    if (!riga)
        return std::nullopt;
    ProdottoMovimento p;
    p.chiave = riga->codice.chiave;
    p.descrizione = riga->valori.at(0).toString();
    p.moneta = riga->valori.at(1).isNull() ? codEuro : riga->valori.at(1).toString();
    return p;
}

// The result starts as "not found, type blank, euro" and is filled in once both rows have been
// read. Either early return therefore carries the euro code, and trovato tells whether type and
// currency come from the tables.
TipoCategoria LeggiTipoCategoria(const QString& prodotto, const QString& codEuro)
{
    TipoCategoria t;
    t.moneta = codEuro;
    // The product and then its category, each the row its code names
    // (a category named "CC" is the one stored "CC " when no other is).
    // One read of each table: the look-up brings the columns wanted.
    const std::optional<RigaTrovata> p =
        TrovaRigaCodice(kProdotti, prodotto, {QStringLiteral("Categoria"), QStringLiteral("Moneta")});
    if (!p)
        return t;
    const QString categoria = p->valori.at(0).toString();
    const QString moneta = p->valori.at(1).isNull() ? codEuro : p->valori.at(1).toString();
    const std::optional<RigaTrovata> c =
        TrovaRigaCodice({QStringLiteral("TabCategorie"), QStringLiteral("Codice")}, categoria, {QStringLiteral("Tipo")});
    if (!c)
        return t;
    t.trovato = true;
    t.tipo = tipoCategoriaLetto(c->valori.at(0));
    t.moneta = moneta;
    return t;
}

// For example, funds "15" gives 10 and blank gives 3; policies "60" gives 45 and "0" gives 30.
GiorniFinestra GiorniFinestraData(const QString& ggFondi, const QString& ggPolizze)
{
    GiorniFinestra g;
    const int fondi = intero(ggFondi);
    const int polizze = intero(ggPolizze);
    g.fondi = fondi == 0 ? 3 : std::min(fondi, 10);
    g.polizze = polizze == 0 ? 30 : std::min(polizze, 45);
    return g;
}

GiorniFinestra GiorniFinestraDaIni()
{
    const QString& ini = percorsi().gsFileIniServer;
    return GiorniFinestraData(LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("GGFONDI")),
                              LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("GGPOLIZZE")));
}

// The outer limits are tested first, so Futura and Vecchia apply just to dates inside them. With
// today at 45000 and 30 days allowed, 45030 is Futura and 45031 Errata; 44820, exactly 180 days
// back, is still Valida and 44819 is Vecchia.
FinestraData VerificaDataMovimento(int giorno, int oggi, int giorniConsentiti)
{
    constexpr int kPrimoGiorno = 23000;   // 20/12/1962
    if (giorno < kPrimoGiorno || giorno > oggi + giorniConsentiti)
        return FinestraData::Errata;
    if (giorno > oggi)
        return FinestraData::Futura;
    if (oggi - giorno > 180)
        return FinestraData::Vecchia;
    return FinestraData::Valida;
}

bool MonetaConosciuta(const QString& codice, const QString& codEuro, const QString& codLire)
{
    const QString c = codice.trimmed();
    // Without the isEmpty test a blank code would equal a lira code that was not given, and would
    // pass as known.
    if (c == codEuro || (!codLire.isEmpty() && c == codLire))
        return true;
    // Any stored shape of the code: a nation stored " XAG" is currency XAG.
    return TrovaCodice({QStringLiteral("TabNazioni"), QStringLiteral("Codice")}, c).has_value();
}

std::optional<QDate> DataDaCampi(const QString& giorno, const QString& mese, const QString& anno)
{
    bool okG = false, okM = false, okA = false;
    const int g = giorno.trimmed().toInt(&okG);
    const int m = mese.trimmed().toInt(&okM);
    const int a = anno.trimmed().toInt(&okA);
    // QDate accepts a year such as 62 as the year 62 itself, so a two-digit year has to be refused
    // here or it would pass as a real date.
    if (!okG || !okM || !okA || a < 100)
        return std::nullopt;
    // Only the dates a stored day number can hold (up to 31/12/9999): the
    // editor turns this date into a day number and that into an int.
    const QDate data(a, m, g);
    if (!data.isValid() || !isDateDayNumber(dayNumber(data)))
        return std::nullopt;
    return data;
}

QString TestoDataMovimento(const QString& giorno, const QString& mese, const QString& anno)
{
    const std::optional<QDate> data = DataDaCampi(giorno, mese, anno);
    return formatDate(data ? *data : oggi(), QStringLiteral("dd/mm/yyyy"));
}

// An answer of 1 with date 0 is the one case questioned here. It becomes 0 when the product is not
// marked senzaIndici and has no Indici row dated after day 2; otherwise the 1 stands. The currency
// is handed back before this check, so the caller gets it even when the value is 0.
double ValoreQuotaMovimento(const QString& prodotto, int data, QString* moneta)
{
    const ValoreIndice v = ValoreIndiceProdotto(prodotto, data);
    if (moneta)
        *moneta = v.moneta;
    if (v.valore == 1 && v.data == 0 && !prodotto.trimmed().isEmpty()) {
        const QString codice = codiceIndici(prodotto, OpzioniIndici::daGlobali());
        if (!leggiFattiProdotto(codice).senzaIndici) {
            // Rows dated 01/01/1900 or earlier only order the list.
            QueryCached q(QStringLiteral("SELECT 1 FROM Indici WHERE IndProdotto = ? AND IndData > 2 LIMIT 1"));
            q.bind(0, codice).exec();
            if (!q.next())
                return 0;
        }
    }
    return v.valore;
}

// Example in one currency: 1000 with fee 10 and commission 5 on a "+" causal leaves 985, and at a
// unit value of 12.5 gives 78.8 units. On other causals the full 1000 is divided, giving 80.
std::optional<double> QuoteProposte(const DatiQuote& d)
{
    if (d.valoreQuota == 0)
        return std::nullopt;
    double a = ValoreCifra(d.importo);
    if (d.segnoCausale == QLatin1String("+")) {
        // Only a fee written as a positive number comes off ("-5" and ".5"
        // sort before "0" and stay).
        if (d.spese.testo.trimmed() > QLatin1String("0"))
            a -= ValoreCifra(d.spese);
        if (d.commissioni.testo.trimmed() > QLatin1String("0"))
            a -= ValoreCifra(d.commissioni);
    }
    // The conversion passes through the euro: 1000 at 1.25 per euro is 800, and at an index rate
    // of 2 becomes 1600. A rate of 0 skips its own step, which avoids a division by zero and an
    // amount wiped out to 0.
    if (d.monetaImporto.trimmed() != d.monetaIndice.trimmed() && !d.quoteFisse) {
        if (d.cambioImporto != 0)
            a /= d.cambioImporto;
        if (d.cambioIndice != 0)
            a *= d.cambioIndice;
    }
    double quote = a / d.valoreQuota;
    // With no conversion above, 1,936,270 lire at a unit value of 10 give 193,627, and dividing by
    // 1936.27 brings that to 100 units.
    if (d.monetaImporto.trimmed() == d.codLire)
        quote /= d.lireEuro;
    return roundByFormat(quote, 3);
}

} // namespace vestra
