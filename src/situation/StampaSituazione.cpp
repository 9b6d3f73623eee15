/*
 * Refills the print tables for a client's situation and picks the report form that will read them.
 * PreparaStampaSituazione makes one Preparazione per call, whose esegui empties the tables and
 * then writes the header, the body and the foot inside a single transaction. The body takes one of
 * two routes over the same query: a row per valued mandate, or a row per movement of those
 * mandates. Both routes count into righe_, which decides whether the contract parties are written
 * and whether a form is looked up. A failure is thrown out of the transaction's block before its
 * commit, then turned into a failed outcome. The helpers at the end hold the percentage, text and
 * form-name rules.
 */
#include "situation/StampaSituazione.h"

#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>

#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "core/ModuliStampa.h"
#include "core/Percorsi.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "situation/DatiMandato.h"
#include "situation/LayoutGriglia.h"
#include "situation/Periodo.h"

namespace vestra {

namespace {

// The day number is truncated to an int first, so a time of day in the fraction never reaches the
// text.
QString dataSit(double giorno, const char* maschera)
{
    return formatDate(dateFromDayNumber(int(giorno)), QString::fromLatin1(maschera));
}

double due(double v) { return roundByFormat(v, 2); }

// The header's numbers: TNumero1 to TNumero13.
constexpr int kNumeriTesta = 13;

// Exactly eight characters: padded with blanks or cut.
QString otto(const QString& s) { return s.leftJustified(8, u' ', true); }

// True when the class begins with a character from "a" upwards in Unicode order: "a" is excluded,
// while "A", "1" and an empty class are not. The mandate rows skip these categories and the foot
// collects them, so both must keep using this same test.
bool classeEsclusa(const QString& classe) { return !classe.isEmpty() && classe.at(0).unicode() >= u'a'; }

// Column names in binding order, all texts before all numbers: ("TCampo", 18, "TNumero", 13) gives
// TCampo1 to TCampo18, then TNumero1 to TNumero13. RigaStampa::scrivi and the fixed positions in
// dettaglioMovimenti rely on this order.
QStringList nomiCampi(const char* testo, int nt, const char* numero, int nn)
{
    QStringList c;
    for (int i = 1; i <= nt; ++i)
        c << QStringLiteral("%1%2").arg(QLatin1String(testo)).arg(i);
    for (int i = 1; i <= nn; ++i)
        c << QStringLiteral("%1%2").arg(QLatin1String(numero)).arg(i);
    return c;
}

// One placeholder per column, in the order of campi. Table and column names go into the SQL text
// as they are, since they cannot be bound, so they must be names fixed in the code.
QString inserimento(const QString& tabella, const QStringList& campi)
{
    QStringList segni;
    for (qsizetype i = 0; i < campi.size(); ++i)
        segni << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabella, campi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")));
}

// A print row: the texts then the numbers, Null where nothing is written.
struct RigaStampa {
    // The two counts must match those given to nomiCampi for the same table, or the values land in
    // the wrong columns.
    RigaStampa(int nt, int nn) : testi(nt), numeri(nn), nt_(nt) {}
    std::vector<QVariant> testi;
    std::vector<QVariant> numeri;
    // Indexes start at 1 so that they read like the column suffixes: t(3, ...) fills CCampo3. The
    // index is not checked and must lie between 1 and the count given to the constructor.
    void t(int i, const QString& v) { testi[size_t(i - 1)] = v; }
    void n(int i, double v) { numeri[size_t(i - 1)] = v; }
    // Numbers follow the texts: with 18 texts, the first number goes to position 18, counting from
    // 0. Unset values are bound too, so a statement used for many rows does not carry a value over
    // from the row before.
    bool scrivi(ScritturaVeloce& w) const
    {
        for (size_t i = 0; i < testi.size(); ++i)
            w.bindValue(int(i), testi[i]);
        for (size_t i = 0; i < numeri.size(); ++i)
            w.bindValue(nt_ + int(i), numeri[i]);
        return w.run();
    }

private:
    int nt_;
};

// Thrown inside the refill: the stage's text and the engine's reason.
struct FallimentoStampa {
    // The first text tells the user which stage failed, the second carries the reason given by the
    // database.
    QString messaggio;
    QString errore;
};

class Preparazione
{
public:
    // The context is held by reference and must outlive the object. The caller's index cache is
    // used when there is one, so values it already holds serve here too; otherwise cache_ refers
    // to the object's own. cacheLocale_ has to stay declared before cache_, because members are
    // initialised in declaration order.
    explicit Preparazione(const ContestoStampaSituazione& c)
        : c_(c), cacheLocale_(c.indici), cache_(c.cache ? *c.cache : cacheLocale_)
    {
    }

    EsitoStampaSituazione esegui();

private:
    // Amounts are multiplied by the lire factor only when the base currency is the lira: with a
    // factor of 2000, 1.5 is written as 3000. Percentages must not pass through here.
    double conv(double x) const { return lire() ? x * c_.indici.lireEuro : x; }
    bool lire() const { return c_.valutaBase == c_.indici.codLire; }
    double tasso(TipoTotale tipo, const QString& codice, const QString& gruppo);
    void testata(ScritturaVeloce& w);
    void righeMandati(QSqlQuery& q, ScritturaVeloce& w);
    void dettaglioMovimenti(QSqlQuery& q, ScritturaVeloce& w);
    void piede(ScritturaVeloce& w);
    void mandatiContraenti();
    QString descrizioneGruppo(const QString& lettera);
    QHash<QString, QString> noteCointestatari();
    QHash<QString, MarcaDas> marcheDas();
    // Callers pass deposits, incoming and outgoing transfers as pairs, net before gross, and the
    // view in use picks one of each pair. All eight arguments are doubles, so a swapped pair
    // compiles and silently gives the other view's percentage.
    Scostamento scostamento(double m, double e, double vN, double vL, double pN, double pL, double nN, double nL) const
    {
        BaseScostamento b;
        b.effettivo = e;
        b.vers = c_.lordo ? vL : vN;
        b.trasfP = c_.lordo ? pL : pN;
        b.trasfN = c_.lordo ? nL : nN;
        return PercentualeScostamento(m, b, c_.percAss, c_.versTrasf);
    }

    const ContestoStampaSituazione& c_;
    CacheIndici cacheLocale_;
    CacheIndici& cache_;
    // Rates already worked out, by total type, code and group. The group is part of the key
    // because one code can be asked for under different groups.
    std::map<std::tuple<int, QString, QString>, double> tassi_;
    QHash<QString, QString> gruppi_;
    // Body rows written so far; the header and foot rows are not counted.
    int righe_ = 0;
};

// The mandates of one category all ask for the same rate, so it is calculated and rounded to two
// decimals once and then served from tassi_. Without a calculator in the context the rate is 0.
double Preparazione::tasso(TipoTotale tipo, const QString& codice, const QString& gruppo)
{
    if (!c_.tassi)
        return 0;
    const auto chiave = std::make_tuple(int(tipo), codice, gruppo);
    auto it = tassi_.find(chiave);
    if (it == tassi_.end())
        it = tassi_.emplace(chiave, due(c_.tassi->calcola(tipo, codice, gruppo).tir)).first;
    return it->second;
}

// Looked up once per letter and kept, since the rows of a group follow one another and share the
// same description.
QString Preparazione::descrizioneGruppo(const QString& lettera)
{
    auto it = gruppi_.find(lettera);
    if (it == gruppi_.end())
        it = gruppi_.insert(lettera, DescrizioneGruppo(lettera, c_.raggruppamento));
    return it.value();
}

void Preparazione::testata(ScritturaVeloce& w)
{
    const TotaliStampaSituazione& t = c_.totali;
    RigaStampa r(18, kNumeriTesta);
    r.t(1, c_.codiceTesto);
    r.t(2, c_.nomeTesto);
    r.t(3, dataSit(c_.dataInizio, "dd/mm/yyyy"));
    r.t(4, dataSit(c_.dataSituazione, "dd/mm/yyyy"));
    r.t(5, c_.nettoLordo);
    r.t(6, c_.rendComposto != 0 ? QStringLiteral("S") : QStringLiteral("N"));
    r.t(7, c_.note != 0 ? QStringLiteral("S") : QStringLiteral("N"));
    r.t(8, c_.percAssoluta != 0 ? QStringLiteral("S") : QStringLiteral("N"));
    // Any other option leaves TCampo9 Null, which the report can tell apart from option 0.
    if (c_.opzioneSelezionata == 0 || c_.opzioneSelezionata == 1)
        r.t(9, QString::number(c_.opzioneSelezionata));
    r.t(10, c_.dataVisita > 0 ? dataSit(c_.dataVisita, "dd/mm/yyyy") : QStringLiteral(" "));
    r.t(11, TestoPercentoZero(t.percTotale));
    r.t(12, TestoPercentoZero(t.tirTotale));
    r.t(13, dataSit(fineAOggi(c_.ultIndOggi) ? c_.dataProposta : c_.dataUltimoIndice,
                    "dd/mm/yy"));
    r.t(14, c_.rischio);
    r.t(15, c_.rischioData > 0 ? dataSit(c_.rischioData, "dd/mm/yyyy") : QString(""));
    r.t(16, c_.tipoEC);
    // The day before the first day of the movements: a start on 1 March prints the last day of
    // February.
    r.t(17, dataSit(c_.dataMovimenti - 1, "dd/mm/yyyy"));
    if (c_.periodo == 3)
        r.t(18, QString::number(c_.anno));
    // After both ways of each figure, the transfers and the effective
    // investment of the view in use: the statement's footer prints those,
    // as the grid's totals show them.
    const bool l = c_.lordo;
    // Positions here are the column numbers: entry 1 goes to TNumero1, entry 13 to TNumero13.
    // Outgoing transfers change sign on their way to the header. A new figure belongs at the end,
    // so that the existing columns keep their meaning for the report.
    const double numeri[] = {t.versLordo,    t.versNetto,    t.prelievi,  t.saldo,       t.trasfLordoP,
                             -t.trasfLordoN, t.trasfNettoP, -t.trasfNettoN, t.effettLordo, t.effettNetto,
                             l ? t.trasfLordoP : t.trasfNettoP, -(l ? t.trasfLordoN : t.trasfNettoN),
                             l ? t.effettLordo : t.effettNetto};
    // kNumeriTesta also sizes the insert statement, so a figure added or removed without changing
    // it stops the build instead of shifting columns.
    static_assert(std::size(numeri) == kNumeriTesta);
    for (int i = 0; i < kNumeriTesta; ++i)
        r.n(i + 1, conv(numeri[i]));
    if (!r.scrivi(w))
        throw FallimentoStampa{kStampaSitErrore3, w.error()};
}

QHash<QString, QString> Preparazione::noteCointestatari()
{
    // The real holder of each mandate the client holds for someone else.
    QHash<QString, QString> note;
    const int cliente = int(ValoreNumerico(c_.codiceTesto));
    if (cliente <= 0)
        return note;
    // The left join keeps a holder row whose CoIntestato is not in Clienti. Such a row still takes
    // its mandate, and a later row of the same mandate cannot replace it. The rowid order makes
    // the choice of the first row repeatable.
    QSqlQuery q = db().query(QStringLiteral(
                                 "SELECT Cointestatari.CoMandato, Cointestatari.CoIntestato, Clienti.CliRagsoc"
                                 " FROM Cointestatari LEFT JOIN Clienti ON Clienti.CliCodice = Cointestatari.CoIntestato"
                                 " WHERE Cointestatari.CoCliente = ? ORDER BY Cointestatari.rowid"),
                             {cliente});
    if (!q.isActive())
        throw FallimentoStampa{kStampaSitErrore3, db().lastError()};
    while (q.next()) {
        const QString mandato = q.value(0).toString();
        if (note.contains(mandato))
            continue;   // the first holder row of the mandate, as a seek finds it
        const double intestato = ValoreNumerico(q.value(1));
        // A blank is stored rather than skipping the mandate when CoIntestato is zero or less, so
        // that the first row found still settles the note.
        note.insert(mandato, intestato > 0 ? ValoreTesto(q.value(2), QStringLiteral(" ")) : QStringLiteral(" "));
    }
    return note;
}

QHash<QString, MarcaDas> Preparazione::marcheDas()
{
    // The DAS mark and identifier of every valued mandate, in one read.
    QHash<QString, MarcaDas> marche;
    QSqlQuery q = db().query(QStringLiteral("SELECT ManMandato, ManUId, ManDAS FROM Mandati"
                                            " WHERE ManMandato IN (SELECT FinMandato FROM MovimentiFinti)"));
    if (!q.isActive())
        throw FallimentoStampa{kStampaSitErrore3, db().lastError()};
    while (q.next()) {
        MarcaDas m;
        m.identificativo = ValoreTesto(q.value(1), QStringLiteral(" "));
        // Any text left after trimming counts as a mark; its content is not looked at.
        m.das = ValoreTesto(q.value(2), QStringLiteral(" ")).trimmed().isEmpty() ? 0 : 1;
        // Keys are upper case and the lookup in righeMandati uses upper case as well, so a mandate
        // code written in different case still finds its mark.
        marche.insert(q.value(0).toString().toUpper(), m);
    }
    return marche;
}

// Writes one row per valued mandate, carrying its own figures together with those of its category,
// class and group. The query must arrive sorted by group, because the group's figures are worked
// out at a change of letter and then carried along.
void Preparazione::righeMandati(QSqlQuery& q, ScritturaVeloce& w)
{
    const std::vector<SlotCategoria>& cat = c_.categorie;
    // Position of the first category with this code, or -1. A mandate without a category is still
    // printed, but its category and class percentages stay Null.
    auto primaCategoria = [&](const QString& codice) {
        for (size_t i = 0; i < cat.size(); ++i)
            if (cat[i].codice == codice)
                return int(i);
        return -1;
    };
    const bool conCliente = ValoreNumerico(c_.codiceTesto) > 0;
    const QHash<QString, QString> note = noteCointestatari();
    const QHash<QString, MarcaDas> marche = marcheDas();
    QString gruppoPrec = QStringLiteral(" ");
    int k = 0;
    double qGruppo = 0, tGruppo = 0;

    while (q.next()) {
        const QString mandato = q.value(QStringLiteral("FinMandato")).toString();
        const QString categoria = ValoreTesto(q.value(QStringLiteral("FinCategoria")));
        const int ic = primaCategoria(categoria);
        // Skipped before righe_ is raised: a client whose mandates are all in excluded classes
        // ends with no body rows at all.
        if (ic >= 0 && classeEsclusa(cat[size_t(ic)].classe))
            continue;
        auto num = [&](const char* campo) { return ValoreNumerico(q.value(QLatin1String(campo))); };
        const QString prodotto = ValoreTesto(q.value(QStringLiteral("FinProdottoCod")));
        const QString gruppoIntero = ValoreTesto(q.value(QStringLiteral("FinGruppo")));
        // A missing group becomes a blank, the same value gruppoPrec starts with. Rows without a
        // group that come before the first real one therefore trigger no group calculation and
        // print 0 for both figures.
        const QString gruppo = gruppoIntero.isEmpty() ? QStringLiteral(" ") : gruppoIntero.left(1);
        const QString moneta = ValoreTesto(q.value(QStringLiteral("FinMoneta")));
        const double quote = num("FinQuote"), effett = num("FinEffett"), rNetto = num("FinRNetto");
        const double rLordo = num("FinRlordo");

        RigaStampa r(21, 21);
        ++righe_;
        // Without a client CCampo1 stays Null; with one, a mandate that has no note gets a blank.
        if (conCliente)
            r.t(1, note.value(mandato, QStringLiteral(" ")));
        const MarcaDas das = marche.value(mandato.toUpper());
        r.t(18, das.identificativo);
        r.t(16, das.das == 1 ? QStringLiteral("DAS") : QStringLiteral(" "));
        r.t(2, mandato);
        r.t(3, ValoreTesto(q.value(QStringLiteral("FinProdottoDes"))));
        r.t(4, gruppo);
        r.t(5, categoria);
        r.t(7, prodotto);
        r.t(11, descrizioneGruppo(gruppo));
        // The first date and the expiry are read for listed products alone. Each needs a lookup of
        // its own per row, and a database error there ends the whole print.
        if (ProdottoInElenco(prodotto, c_.vitaRiv)) {
            r.t(14, PrimaDataMandato(mandato, c_.tabMovimenti));
            r.t(17, ScadenzaMandato(mandato));
        } else {
            r.t(14, QStringLiteral(" "));
            r.t(17, QStringLiteral(" "));
        }
        r.n(1, conv(num("FinVLordo")));
        r.n(2, conv(num("FinVNetto")));

        // Unit value at the valuation date and the balance it gives.
        const ValoreIndice vi = cache_.valore(prodotto, c_.dataSituazione);
        const double u = vi.valore;
        r.n(6, conv(u));
        // A date of 2 or less counts as no date for the unit value, and the day of the last
        // movement is shown in its place.
        r.t(21, dataSit(vi.data > 2 ? vi.data : c_.dataUltimoMovimento, "dd/mm/yy"));
        r.n(3, conv(num("FinIndice")));
        // A unit value of exactly 1 marks a product valued by amount, so it stays 1 in lire: with
        // a factor of 2000 both columns would otherwise show 2000.
        if (lire() && u == 1) {
            r.n(3, 1);
            r.n(6, 1);
        }
        // The balance is the valuation's own, as the grid, the totals and
        // the export show it: valuing the units again here would round the
        // amount-only part apart and miss the valuation's rules (a
        // liquidated listed product's trifle at zero).
        const double b = num("FinSaldo");
        // The gain or loss that the percentage below is taken on: a balance of 1100 on an
        // effective investment of 1000 gives 100.
        const double d = b - effett;
        r.n(4, conv(b));
        // The units held, as the grid shows them.
        r.n(7, quote);
        r.n(8, conv(num("FinPLordo")));
        r.n(9, conv(num("FinPNetto")));
        r.n(10, conv(num("FinTLordP")));
        r.n(11, conv(num("FinTNettP")));
        r.n(12, conv(num("FinTLordN")));
        r.n(13, conv(num("FinTNettN")));
        r.n(14, rLordo);
        r.n(15, conv(rNetto));
        r.n(16, conv(effett));
        r.n(17, conv(d));
        r.n(18, conv(num("FinSaldoI")));
        if (rLordo != 0)
            r.t(9, TestoPercento(rLordo));
        const Scostamento pm = scostamento(d, effett, num("FinVNetto"), num("FinVLordo"), num("FinTNettP"),
                                           num("FinTLordP"), num("FinTNettN"), num("FinTLordN"));
        r.t(10, TestoPercento(pm.p));
        // Class 0 and a blank class name stand for a mandate without a category; the block below
        // overwrites them when there is one.
        r.n(5, 0);
        r.t(19, QStringLiteral(" "));
        r.t(20, moneta);
        r.n(21, conv(num("FinCedole")));

        // The category's figures.
        if (ic >= 0) {
            const SlotCategoria& s = cat[size_t(ic)];
            // The class number indexes both the class names and the class totals, so the two lists
            // must stay in the same order.
            const int j = ClasseDellaCategoria(cat, ic, c_.classi);
            r.n(5, j);
            r.t(19, c_.classi.value(j));
            const TotaleClasse tc = size_t(j) < c_.totaliClassi.size() ? c_.totaliClassi[size_t(j)] : TotaleClasse();
            // The category's share of its class: a balance of 250 in a class of 1000 gives 25
            // percent. A class with a zero balance prints "0%" instead of dividing by it; the
            // invested share follows the same rule.
            r.t(8, tc.saldo != 0 ? TestoPercento(s.saldo * 100 / tc.saldo) : QStringLiteral("0%"));
            r.t(6, tc.investito != 0 ? TestoPercento(s.investito * 100 / tc.investito) : QStringLiteral("0%"));
            const Scostamento sc = scostamento(s.saldo - s.investito, s.investito, s.versNetto, s.versLordo,
                                               s.trasfPNetto, s.trasfPLordo, s.trasfNNetto, s.trasfNLordo);
            // A deviation of zero with a real divisor is printed as a number, while a missing
            // divisor gives the padded zero text.
            r.t(12, sc.conDivisore ? TestoPercento(sc.p) : QStringLiteral("   0,00%"));
            r.t(13, TestoPercentoZero(tasso(TipoTotale::Categoria, s.codice, s.gruppo)));
            // Two figures share one column, the class percentage in characters 1 to 8 and its rate
            // in 9 to 16. Fixing both at eight characters keeps the second in place whatever the
            // length of the first.
            r.t(15, otto(TestoPercentoZero(tc.percAss)) + otto(TestoPercentoZero(tc.tir)));
        }

        // The group's figures, worked out when the group changes.
        if (gruppo != gruppoPrec) {
            gruppoPrec = gruppo;
            for (size_t g = 1; g < c_.gruppi.size(); ++g)
                if (c_.gruppi[g].gruppo == gruppo) {
                    k = int(g);
                    break;
                }
            bool presente = false;
            // The group's figures are worked out only if at least one category belongs to it.
            for (const SlotCategoria& s : cat)
                presente = presente || s.gruppo == gruppo;
            if (presente && size_t(k) < c_.gruppi.size()) {
                const TotaleGruppo& tg = c_.gruppi[size_t(k)];
                const Scostamento sg = scostamento(tg.saldo - tg.investito, tg.investito, tg.versNetto, tg.versLordo,
                                                   tg.trasfPNetto, tg.trasfPLordo, tg.trasfNNetto, tg.trasfNLordo);
                qGruppo = sg.daInvestito ? due(sg.p) : sg.p;
                tGruppo = tasso(TipoTotale::Gruppo, tg.gruppo, QStringLiteral(" "));
            }
        }
        // Both figures are repeated on each row of the group, so the report can read them from
        // whichever row it is on.
        r.n(19, due(qGruppo));
        r.n(20, due(tGruppo));
        if (!r.scrivi(w))
            throw FallimentoStampa{kStampaSitErrore3, w.error()};
    }
}

// Writes one row per movement for each mandate of the query, through the same insert statement as
// the mandate rows but with its own meaning for the columns. Amounts are not converted here: they
// stay as the movement holds them.
void Preparazione::dettaglioMovimenti(QSqlQuery& q, ScritturaVeloce& w)
{
    // The name is put into the SQL text, where no placeholder is possible, so it is checked before
    // use.
    if (!nomeTabellaValido(c_.tabLavoro))
        throw FallimentoStampa{kStampaSitErrore3, QStringLiteral("tabella %1 non valida").arg(c_.tabLavoro)};
    static const char* const kTipi[] = {" ", "V", "P", "R", "S", "T"};
    // Types 1 to 5 select a letter, 2 giving "P". Any other value gives a blank, which means
    // movements of all types.
    const QString tipo = c_.tipoCausale > 0 && c_.tipoCausale < 6 ? QString::fromLatin1(kTipi[c_.tipoCausale])
                                                                  : QStringLiteral(" ");
    // Each movement once, however many holders the mandate has; ties of a
    // day by movement code. The unit value is the one in the currency the
    // row names (MovIndiceMon beside MovMonetaInd), as the movement list
    // shows it: the euro figure (MovIndice) beside a fund's own currency
    // would read as that currency's.
    QString sql = QStringLiteral(
                      "SELECT m.MovCodice, m.MovMandato, m.MovTipo, p.Descrizione, c.Descrizione, c.Segno,"
                      " m.MovImporto, m.MovQuote, m.MovData, m.MovIndiceMon, m.MovSpese, m.MovCommissioni,"
                      " m.MovMonetaInd, m.MovIndiceCmb"
                      " FROM %1 m INNER JOIN Mandati ON Mandati.ManMandato = m.MovMandato"
                      " INNER JOIN TabProdotti p ON p.Codice = Mandati.ManProdotto"
                      " INNER JOIN TabCausali c ON c.Codice = m.MovCausale"
                      " WHERE m.MovMandato = ?"
                      " AND EXISTS (SELECT 1 FROM Cointestatari WHERE Cointestatari.CoMandato = Mandati.ManMandato)")
                      .arg(c_.tabLavoro);
    // The filter adds a second placeholder, so the bind in the loop below must stay under this
    // same condition.
    if (tipo != QLatin1String(" "))
        sql += QStringLiteral(" AND c.Tipo = ?");
    sql += QStringLiteral(" ORDER BY m.MovData, m.MovCodice");
    // The movements are read and written straight on the engine: thousands
    // of rows per print.
    for (int i = 0; i < 42; ++i)
        w.bindNull(i);
    while (q.next()) {
        LetturaVeloce mq(db(), sql, LetturaVeloce::Conservata::Si);
        mq.bind(0, q.value(QStringLiteral("FinMandato")).toString());
        if (tipo != QLatin1String(" "))
            mq.bind(1, tipo);
        while (mq.next()) {
            // The sign comes from the movement's cause and applies to amount and units alike: 500
            // with "-" is written as -500. Expenses and commissions keep their own sign.
            const double segno = mq.firstChar(5) == '-' ? -1 : 1;
            w.bind(0, ValoreTesto(mq.value(0)).trimmed());
            w.bind(1, mq.bytes(1));
            w.bind(2, mq.bytes(3));
            w.bind(3, dataSit(mq.real(8), "dd/mm/yy"));
            w.bind(4, mq.bytes(4));
            w.bind(5, mq.bytes(12));
            w.bind(6, mq.bytes(2));
            w.bind(21, mq.real(6) * segno);
            w.bind(22, mq.real(9));
            w.bind(23, mq.real(7) * segno);
            w.bind(24, mq.real(10));
            w.bind(25, mq.real(11));
            const double cambio = mq.real(13);
            // The test is for exactly 1, so a rate of 1.0001 is written unchanged.
            w.bind(26, cambio == 1 ? 0.0 : cambio);
            ++righe_;
            if (!w.run())
                throw FallimentoStampa{kStampaSitErrore3, w.error()};
        }
        // The loop ends in the same way after the last row and after a read error, so the error
        // has to be asked for; otherwise a cut-off list would print as complete.
        if (!mq.ok())
            throw FallimentoStampa{kStampaSitErrore3, mq.error()};
    }
}

// Writes the single foot row: the exchange rates used, the switch totals, and eight figures for
// each category of an excluded class. It is written even when the body got no rows.
void Preparazione::piede(ScritturaVeloce& w)
{
    RigaStampa r(20, 66);
    r.t(19, dataSit(c_.cambi.dataMinima, "dd/mm/yyyy"));
    r.t(20, TestoCambi(c_.cambi));
    r.n(1, c_.totali.switchNetto);
    r.n(2, c_.totali.switchLordo);
    int k = 0;
    // Eight blocks of eight figures after the two switch totals make the 66 numbers. Stopping at
    // the eighth category keeps k at 7 or less, so the last index is 3 + 56 + 7 = 66. With no
    // categories ultimo is -1 and the loop does not run.
    const int ultimo = std::min(int(c_.categorie.size()) - 1, 7);
    for (int i = 0; i <= ultimo; ++i) {
        const SlotCategoria& s = c_.categorie[size_t(i)];
        if (!classeEsclusa(s.classe))
            continue;
        const double vers = c_.lordo ? s.versLordo : s.versNetto;
        const double trasfP = c_.lordo ? s.trasfPLordo : s.trasfPNetto;
        const double trasfN = c_.lordo ? s.trasfNLordo : s.trasfNNetto;
        const double prel = c_.lordo ? s.prelLordo : s.prelNetto;
        r.t(k + 1, s.codice);
        const double valori[] = {vers, trasfP, trasfN, prel, s.effettivo, s.saldo - s.investito, s.saldo,
                                 s.saldoIniziale};
        for (int j = 0; j < 8; ++j)
            r.n(3 + 8 * k + j, conv(valori[j]));
        ++k;
    }
    if (!r.scrivi(w))
        throw FallimentoStampa{kStampaSitErrore3, w.error()};
}

// Refills QMandati with the mandates held by the client that name a contractor or an insured
// person. The comparison with a blank leaves out Null, empty and single-blank values. The table is
// emptied even when there is no client, so another client's parties do not remain.
void Preparazione::mandatiContraenti()
{
    Database& d = db();
    if (!d.exec(QStringLiteral("DELETE FROM QMandati")))
        throw FallimentoStampa{kStampaSitErrore3, d.lastError()};
    const int cliente = int(ValoreNumerico(c_.codiceTesto));
    if (cliente > 0
        && !d.exec(QStringLiteral(
                       "INSERT INTO QMandati (ManMandato, ManContraente, ManAssicurato, ManTipo)"
                       " SELECT Mandati.ManMandato, Mandati.ManContraente, Mandati.ManAssicurato, Mandati.ManTipo"
                       " FROM Mandati INNER JOIN Cointestatari ON Mandati.ManMandato = Cointestatari.CoMandato"
                       " WHERE (Mandati.ManContraente > ' ' OR Mandati.ManAssicurato > ' ')"
                       " AND Cointestatari.CoCliente = ?"
                       " ORDER BY Mandati.ManMandato"),
                   {cliente}))
        throw FallimentoStampa{kStampaSitErrore3, d.lastError()};
}

// Runs the stages in order and tells four endings apart: a failure, nothing valued (vuota),
// nothing to print (nessunMovimento), and a print ready with its form. The form fields are filled
// in the last case alone.
EsitoStampaSituazione Preparazione::esegui()
{
    EsitoStampaSituazione e;
    Database& d = db();
    try {
        {
            // The transaction lives in its own block, so it is over before the form is looked up.
            // A throw leaves the block without reaching the commit.
            Transaction tr(d);
            if (!tr.active())
                throw FallimentoStampa{kStampaSitErrore1, d.lastError()};
            for (const char* t : {"PrtTesta", "PrtCorpo", "PrtPiede"})
                if (!d.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t)))
                    throw FallimentoStampa{kStampaSitErrore1, d.lastError()};

            // The three inserts are prepared before any row is written, so a table that lacks a
            // column is reported with the text of this stage and not halfway through the rows.
            ScritturaVeloce wt(d, inserimento(QStringLiteral("PrtTesta"),
                                              nomiCampi("TCampo", 18, "TNumero", kNumeriTesta)));
            ScritturaVeloce wc(d, inserimento(QStringLiteral("PrtCorpo"), nomiCampi("CCampo", 21, "CNumero", 21)));
            ScritturaVeloce wp(d, inserimento(QStringLiteral("PrtPiede"), nomiCampi("PCampo", 20, "PNumero", 66)));
            for (ScritturaVeloce* w : {&wt, &wc, &wp})
                if (!w->ok())
                    throw FallimentoStampa{kStampaSitErrore2, w->error()};

            testata(wt);
            bool ok = false;
            // Products of class "0" are outside the classification: the grid
            // and the totals leave them out, and so does the statement.
            const int valutati = d.scalar(QStringLiteral("SELECT COUNT(*) FROM MovimentiFinti"
                                                         " WHERE FinBuoniCattivi > '0'"), {}, &ok).toInt();
            if (!ok)
                throw FallimentoStampa{kStampaSitErrore3, d.lastError()};
            if (valutati < 1) {
                // Nothing valued: the emptied tables and the header stay.
                if (!tr.commit())
                    throw FallimentoStampa{kStampaSitErrore3, d.lastError()};
                e.vuota = true;
                return e;
            }
            // Sorting by group first is what righeMandati needs to spot a change of group. The
            // condition must stay the same as in the count above.
            QSqlQuery q = d.query(QStringLiteral("SELECT * FROM MovimentiFinti WHERE FinBuoniCattivi > '0'"
                                                 " ORDER BY FinGruppo, FinCategoria, FinMandato"));
            if (!q.isActive())
                throw FallimentoStampa{kStampaSitErrore3, d.lastError()};
            e.estratto = c_.corpo == CorpoStampa::Mandati;
            if (e.estratto)
                righeMandati(q, wc);
            else
                dettaglioMovimenti(q, wc);
            // Set before the foot and the commit, which can still fail; the handlers below take it
            // back.
            e.registraVisita = true;
            piede(wp);
            // The contract parties only when something prints; one commit
            // for the whole print.
            if (righe_ > 0)
                mandatiContraenti();
            if (!tr.commit())
                throw FallimentoStampa{kStampaSitErrore3, d.lastError()};
        }
        e.righe = righe_;
        // The header and foot are already committed here, but without body rows no form is chosen.
        if (righe_ == 0) {
            e.nessunMovimento = true;
            return e;
        }
    } catch (const FallimentoStampa& f) {
        e.esito = Esito::fallito(f.messaggio, f.errore);
        e.registraVisita = false;
        e.righe = 0;
        return e;
    } catch (const ErroreDati& x) {
        // Helpers such as ScadenzaMandato raise this type and know nothing of the print's stages,
        // so the general text is used with their reason.
        e.esito = Esito::fallito(kStampaSitErrore3, x.testo());
        e.registraVisita = false;
        e.righe = 0;
        return e;
    }

    // A problem with the form comes back as a warning beside a successful outcome, because the
    // tables are already filled. The mandate statement has its form name adapted to the dates, the
    // movement list takes its form as found.
    if (e.estratto) {
        const ModuloStampa m = CercaModuloStampa(c_.chiaveColonne);
        e.avvisoModuli = m.errore;
        e.modulo = ModuloEstratto(m.file, c_.dataPrimoMovimento, c_.dataInizio);
    } else {
        const ModuloStampa m = CercaModuloStampa(kModuloSitxclid);
        e.avvisoModuli = m.errore;
        e.modulo = m.file;
    }
    return e;
}

} // namespace

// A new object for each call starts the row count and the kept rates from nothing, so one client's
// figures cannot reach the next.
EsitoStampaSituazione PreparaStampaSituazione(const ContestoStampaSituazione& c)
{
    Preparazione p(c);
    return p.esegui();
}

// Mode 1 reads a team, mode 2 a visit matching. Another mode, or a code of zero or less, gives an
// empty list without touching the database. Stored order and repeated clients are kept, and a
// failed query raises ErroreDati to the caller.
std::vector<int> MembriEstrattiConto(int modo, int codice)
{
    std::vector<int> membri;
    if (codice <= 0 || (modo != 1 && modo != 2))
        return membri;
    QSqlQuery q = db().query(modo == 1 ? QStringLiteral("SELECT Cliente FROM Squadre WHERE Squadra = ? ORDER BY rowid")
                                       : QStringLiteral("SELECT AbbCliente FROM AbbVisite WHERE Abbinamento = ?"
                                                        " ORDER BY rowid"),
                             {codice});
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    while (q.next())
        membri.push_back(int(ValoreNumerico(q.value(0))));
    return membri;
}

// Expresses m as a percentage of the effective investment or of what was paid in. With no usable
// divisor p is left unset and conDivisore stays false, so callers should look at that flag before
// treating the figure as a real zero.
Scostamento PercentualeScostamento(double m, const BaseScostamento& b, const QString& percAss, int versTrasf)
{
    Scostamento s;
    if (percAss == QLatin1String("I") && PercentualeSottoMassimo(m, b.effettivo)) {
        // Set before the divisor is tested: once this basis is chosen, a zero investment gives no
        // percentage and does not fall back on the deposits.
        s.daInvestito = true;
        if (b.effettivo != 0) {
            // The absolute value lets the sign follow m alone: -50 on -200 gives -25, a loss,
            // where a plain division would give +25.
            s.p = m * 100 / std::fabs(b.effettivo);
            s.conDivisore = true;
        }
        return s;
    }
    double divisore;
    if (versTrasf == 0) {
        // Outgoing transfers are expected as negative numbers, so the sum is the net transfer, and
        // it counts only when positive. Deposits of 1000 with 300 in and -100 out give 1200; with
        // -500 out they give 1000. Without deposits the incoming transfers alone are the divisor.
        divisore = b.vers + (b.trasfP + b.trasfN > 0 ? b.trasfP + b.trasfN : 0);
        if (b.vers == 0)
            divisore = b.trasfP;
    } else {
        // Here incoming transfers count in full and outgoing ones are ignored: the same 1000, 300
        // and -100 give 1300.
        divisore = b.vers + b.trasfP;
    }
    if (divisore != 0) {
        s.p = m * 100 / std::fabs(divisore);
        s.conDivisore = true;
    }
    return s;
}

QString TestoPercento(double v) { return formatNumber(v, QStringLiteral("#0.00")) + QLatin1Char('%'); }

// Only an exact zero takes the padded text, which is eight characters long and fills one of the
// fields made by otto. A tiny value such as 0.001 goes through the normal format.
QString TestoPercentoZero(double v) { return v != 0 ? TestoPercento(v) : QStringLiteral("   0,00%"); }

// Compares whole codes between the bars, with case: "12" is not found in "123|45". An empty
// product is refused first, since splitting an empty list yields one empty entry that it would
// match.
bool ProdottoInElenco(const QString& prodotto, const QString& elenco)
{
    if (prodotto.isEmpty())
        return false;
    const QStringList codici = elenco.split(QLatin1Char('|'));
    for (const QString& x : codici)
        if (x == prodotto)
            return true;
    return false;
}

// An expiry whose whole day number is zero or less gives a blank; a failed read raises ErroreDati
// instead, so the two cannot be confused.
QString ScadenzaMandato(const QString& mandato)
{
    bool ok = false;
    const QVariant v =
        db().scalar(QStringLiteral("SELECT ManScadenza FROM Mandati WHERE ManMandato = ?"), {mandato}, &ok);
    if (!ok)
        throw ErroreDati(db().lastError());
    const double g = ValoreNumerico(v);
    return int(g) > 0 ? dataSit(g, "dd/mm/yy") : QStringLiteral(" ");
}

// The last entry of classi is not compared. With A, B and C, class B gives 1, while C gives 0, as
// does a class that is not listed or an index out of range. A result of 0 can also mean a match
// with the first entry.
int ClasseDellaCategoria(const std::vector<SlotCategoria>& categorie, int indice, const QStringList& classi)
{
    if (indice < 0 || size_t(indice) >= categorie.size())
        return 0;
    const QString& classe = categorie[size_t(indice)].classe;
    for (int i = 0; i + 1 < classi.size(); ++i)
        if (classi[i] == classe)
            return i;
    return 0;
}

QString TestoCambi(const CambiUsati& cambi)
{
    // A fixed Italian locale gives the decimal comma whatever the machine's settings.
    static const QLocale it(QLocale::Italian, QLocale::Italy);
    QString t;
    for (int i = 0; i < CambiUsati::kPosti; ++i)
        if (!cambi.monete[i].isEmpty())
            t += cambi.monete[i] + QStringLiteral(" = ") + it.toString(cambi.cambi[i], 'g', 15).remove(it.groupSeparator())
                 + QStringLiteral("  -  ");
    const QString tr = t.trimmed();
    // Each rate adds its own separator, so the last one is taken off here: "AAA = 1,25  -  BBB =
    // 0,5  -  " loses its final dash and blanks. With no currencies the text is empty and is
    // returned as it is.
    if (tr.endsWith(QLatin1Char('-')))
        return tr.left(tr.size() - 1).trimmed();
    return t;
}

// Swaps the extension for a lower-case one and marks the variant used when movements exist before
// the start date. "Modulo.RPT" with a first movement on day 45000 and a start on day 45100 gives
// "ModuloIni.rpt"; with both on the same day it gives "Modulo.rpt".
QString ModuloEstratto(const QString& file, double dataPrimoMovimento, int dataInizio)
{
    QString nome = file;
    // The search ignores case and cuts at the first match, so anything after the extension is
    // dropped. A name without one is kept whole.
    const qsizetype at = nome.toUpper().indexOf(QLatin1String(".RPT"));
    if (at >= 0)
        nome = nome.left(at);
    if (std::lround(dataPrimoMovimento) < dataInizio)
        nome += QStringLiteral("Ini");
    return nome + QStringLiteral(".rpt");
}

} // namespace vestra
