/*
 * Copies mandates in two stages, a valuation and then the writing. PreparaMovimentiLavoro fills
 * the work table and has to run before CalcolaSaldiMandati, which sums those rows into one line of
 * figures per mandate still holding units; both need the same options, since the mode decides
 * which rows are there and how they are read. DuplicaMandato then writes one mandate per call from
 * the figures the caller hands over, so a failed copy leaves earlier ones in place. The code
 * search, CreaMandatoCopia and the holder insert open no transaction and rely on the caller's.
 */
#include "movements/DuplicaMandati.h"

#include <QDate>
#include <QSqlQuery>
#include <cmath>

#include "core/db/Archivi.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/lookups/QueryCached.h"
#include "movements/ScritturaMovimenti.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"
#include "services/SaldiIniziali.h"

namespace vestra {

namespace {

const QString kErroreCopia = QStringLiteral("ERRORE NELLA DUPLICA DEL MANDATO ");

// Rounds halves away from zero: 12.3456 at 3 decimals becomes 12345.6, then 12346, then 12.346.
double arrotonda(double v, int decimali)
{
    const double f = std::pow(10.0, decimali);
    return std::round(v * f) / f;
}

bool mandatoEsiste(const QString& codice)
{
    // ManMandato compares without regard to case, as its key does.
    QueryCached q(QStringLiteral("SELECT 1 FROM Mandati WHERE ManMandato = ?"));
    q.bind(0, codice).exec();
    return q.next();
}

// Makes the client a holder of the mandate unless a row for the pair is there already; an existing
// row keeps its own flags. CoIntestato 0 matters later: the client selection of the movement
// duplication takes only holders with a value below 1.
void titolare(const QString& mandato, int cliente)
{
    QueryCached c(QStringLiteral("SELECT 1 FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"));
    c.bind(0, mandato).bind(1, cliente).exec();
    if (c.next())
        return;
    QueryCached q(QStringLiteral(
        "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES (?, ?, 0, ' ')"));
    q.bind(0, mandato).bind(1, cliente).exec();
}

// The source mandate's row under the new code and product: every other
// column copied as it is, a missing text as "" and a missing number as 0.
void copiaRigaMandato(const QString& sorgente, const QString& nuovo, const QString& prodotto)
{
    // The two lists grow in step, one value for each column. Their first two places are the bound
    // code and product, which is why the bind order below is new code, product, source code.
    QStringList colonne{QStringLiteral("ManMandato"), QStringLiteral("ManProdotto")};
    QStringList valori{QStringLiteral("?"), QStringLiteral("?")};
    // The columns are read from the table itself, so one added to Mandati later is copied without
    // a change here. In the result, field 1 is the column name and field 2 its declared type.
    QSqlQuery info = db().query(QStringLiteral("PRAGMA main.table_info(Mandati)"));
    while (info.next()) {
        const QString nome = info.value(1).toString();
        if (nome.compare(QLatin1String("ManMandato"), Qt::CaseInsensitive) == 0
            || nome.compare(QLatin1String("ManProdotto"), Qt::CaseInsensitive) == 0)
            continue;
        // A column name cannot be bound as a parameter and goes into the statement as text, so
        // each one must pass the name check first.
        if (!nomeTabellaValido(nome))
            throw ErroreDati(QStringLiteral("COLONNA NON VALIDA: %1").arg(nome));
        // The declared type picks the replacement for a NULL: a column declared with TEXT gets an
        // empty string, any other gets 0.
        const bool testo = info.value(2).toString().contains(QLatin1String("TEXT"), Qt::CaseInsensitive);
        colonne << nome;
        valori << QStringLiteral("COALESCE(%1, %2)").arg(nome, testo ? QStringLiteral("''") : QStringLiteral("0"));
    }
    if (colonne.size() <= 2)
        throw ErroreDati(QStringLiteral("TABELLA MANDATI ILLEGGIBILE"));
    int righe = 0;
    if (!db().exec(QStringLiteral("INSERT INTO Mandati (%1) SELECT %2 FROM Mandati WHERE ManMandato = ? LIMIT 1")
                       .arg(colonne.join(QStringLiteral(", ")), valori.join(QStringLiteral(", "))),
                   {nuovo, prodotto, sorgente}, &righe))
        throw ErroreDati(db().lastError());
    // An INSERT from a SELECT that finds nothing still succeeds, with 0 rows, so a missing source
    // mandate shows only in the count.
    if (righe != 1)
        throw ErroreDati(QStringLiteral("MANDATO %1 INESISTENTE").arg(sorgente));
}

// The new mandate of a copy: the source row under the first free code, with
// the product given, and the client's holder row. Nothing (and nothing
// written) when no code is free.
std::optional<QString> CreaNuovoMandato(const QString& sorgente, const QString& prodotto, int cliente)
{
    std::optional<QString> nuovo = CodiceLiberoMandato(sorgente);
    if (!nuovo)
        return std::nullopt;
    // The mandate row and the holder row belong together; the transaction opened by DuplicaMandato
    // is what undoes the first if the second fails.
    copiaRigaMandato(sorgente, *nuovo, prodotto);
    titolare(*nuovo, cliente);
    return nuovo;
}

} // namespace

std::optional<int> DataDaTesti(const QString& giorno, const QString& mese, const QString& anno)
{
    bool ok1 = false, ok2 = false, ok3 = false;
    const int g = giorno.trimmed().toInt(&ok1);
    const int m = mese.trimmed().toInt(&ok2);
    const int a = anno.trimmed().toInt(&ok3);
    // The year must be written in full: "24" would otherwise be accepted as the year 24.
    // Impossible days are left to QDate, so 29/2/2023 gives nothing while 29/2/2024 gives a day
    // number.
    if (!ok1 || !ok2 || !ok3 || a < 100)
        return std::nullopt;
    const QDate d(a, m, g);
    if (!d.isValid())
        return std::nullopt;
    return int(dayNumber(d));
}

Esito PreparaMovimentiLavoro(const OpzioniCopiaMan& o)
{
    const QString errore = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + o.tabLavoro;
    // The table name becomes part of SQL text, so it is checked before anything is opened or
    // written.
    if (!TabellaMovLavoroValida(o.tabLavoro))
        return Esito::fallito(errore, QStringLiteral("NOME TABELLA NON VALIDO"));
    OpzioniCopiaMovimenti copia;
    copia.cliente = o.cliente;
    copia.tabMovimenti = o.saldi.tabMovimenti;
    copia.tabLavoro = o.tabLavoro;
    copia.titolari = o.cointestati ? RegolaTitolari::Cointestati : RegolaTitolari::Intestatario;
    // The movement copy and the opening rows share this transaction; each early return below
    // leaves without a commit, so the table goes back to its former contents.
    Transaction tr;
    if (!tr.active())
        return Esito::fallito(errore, db().lastError());
    if (o.investito) {
        copia.dataA = o.dataIniziale;
        const Esito e = copiaMovimentiCliente(copia);
        if (!e)
            return e;
    } else {
        // The start day's movements from the day the opening position leaves
        // off: with the opening at the end of the start day they are in it
        // already, and are not copied a second time.
        copia.dataDa = primoGiornoCopia(o.dataIniziale, o.saldoIniOggi);
        copia.dataA = o.dataIniziale;
        const Esito e = copiaMovimentiCliente(copia);
        if (!e)
            return e;
        OpzioniSaldiIniziali s = o.saldi;
        // The client, table and start-day setting of the options replace those in the nested set,
        // so that the opening rows describe the same client and the same cut-off as the movements
        // just copied.
        s.cliente = o.cliente;
        s.tabLavoro = o.tabLavoro;
        s.saldoIniOggi = o.saldoIniOggi;
        const EsitoSaldiIniziali saldi =
            creaSaldiIniziali(s, o.cointestati, o.dataIniziale, o.dataIniziale, kTipoECTutti, false);
        // The helper's own message is kept when it has one; the general text with the table name
        // only fills in for an empty message.
        if (!saldi.ok())
            return Esito::fallito(saldi.messaggio.isEmpty() ? errore : saldi.messaggio, saldi.causa);
    }
    if (!tr.commit())
        return Esito::fallito(errore, db().lastError());
    return Esito::riuscito();
}

ValutazioneCopiaMan CalcolaSaldiMandati(const OpzioniCopiaMan& o)
{
    const QString& w = o.tabLavoro;
    if (!TabellaMovLavoroValida(w))
        throw ErroreDati(QStringLiteral("NOME TABELLA NON VALIDO: %1").arg(w));
    // The inner joins leave out a movement whose mandate, product or causal is not found. A
    // mandate has one product and so one group, which keeps its rows together in this order; the
    // change of mandate in the loop depends on that.
    LetturaVeloce q(db(),
                    QStringLiteral("SELECT %1.MovMandato, %1.MovImporto, %1.MovQuote, %1.MovSpese,"
                                   " %1.MovCommissioni, %1.MovMonetaInd, TabCausali.Segno, TabProdotti.Codice,"
                                   " TabProdotti.Descrizione, TabProdotti.Gruppo, TabCausali.Tipo"
                                   " FROM TabProdotti INNER JOIN (TabCausali INNER JOIN (Mandati INNER JOIN %1"
                                   " ON Mandati.ManMandato = %1.MovMandato) ON TabCausali.Codice = %1.MovCausale)"
                                   " ON TabProdotti.Codice = Mandati.ManProdotto"
                                   " ORDER BY TabProdotti.Gruppo, %1.MovMandato, %1.MovData")
                        .arg(w));
    ValutazioneCopiaMan v;
    ProdottiCache prodotti;
    // The day of the unit value follows the mode: invested money is turned into units at the
    // registration day, a balance is valued at the start day.
    const int giornoIndice = o.investito ? o.dataRegistrazione : o.dataIniziale;

    struct Somme {
        double quote = 0, versLordi = 0, versNetti = 0, entrateLorde = 0, entrateNette = 0;
        double usciteLorde = 0, usciteNette = 0, prelieviLordi = 0, prelieviNetti = 0;
    } somme;
    RigaCopiaMan corrente;
    double indice = 0;
    bool aperto = false;

    // Turns the sums of the mandate in hand into a list row. It reads corrente, somme and indice,
    // so it has to run before they are reset for the next mandate, and once more after the last
    // row.
    auto chiudi = [&] {
        if (!aperto)
            return;
        const double quote = arrotonda(somme.quote, 3);
        // The test is on the rounded units: a remainder of 0.0004 becomes 0 and the mandate is not
        // listed, in either mode.
        if (quote <= 0)
            return;
        RigaCopiaMan r = corrente;
        double importo = 0;
        double quoteCopia = quote;
        if (o.investito) {
            // The outgoing sums are already negative and are therefore added, while withdrawals
            // are kept positive and subtracted. Gross payments go with net withdrawals and the
            // reverse: 1000 paid in with 20 of charges and 200 withdrawn with 5 of charges give
            // 1000 - 195 = 805 gross, or 980 - 200 = 780 net.
            importo = o.lordo ? somme.entrateLorde + somme.versLordi + somme.usciteLorde - somme.prelieviNetti
                              : somme.entrateNette + somme.versNetti + somme.usciteNette - somme.prelieviLordi;
            // The units are those the invested money would buy, not those held: 805 at a unit
            // value of 12.5 gives 64.4. A unit value of 0 gives 0 units instead of a division by
            // zero.
            quoteCopia = indice != 0 ? importo / indice : 0;
        } else {
            importo = quote * indice;
        }
        r.indice = arrotonda(indice, o.decimaliIndice);
        // The unrounded value is compared, so 1.004 may be shown as 1.00 and still count as a
        // product valued by units. With exactly 1, the units are set equal to the amount in cents.
        r.perImporto = indice == 1;
        r.importo = arrotonda(importo, 2);
        r.quote = r.perImporto ? r.importo : arrotonda(quoteCopia, 3);
        if (r.perImporto)
            r.indice = 1;
        // The total adds the rounded amounts, so it agrees with the sum of the rows listed.
        v.totale += r.importo;
        v.righe.push_back(r);
    };

    while (q.next()) {
        // Set by the first row read, so an empty work table can be told from one whose mandates
        // hold no units any more.
        v.movimenti = true;
        const QString mandato = q.text(0);
        if (!aperto || mandato != corrente.mandato) {
            chiudi();
            corrente = RigaCopiaMan();
            corrente.mandato = mandato;
            corrente.prodotto = q.text(7);
            corrente.descrizione = q.text(8).left(22);
            corrente.gruppo = q.text(9).left(1);
            corrente.moneta = q.text(5);
            // The unit value is looked up once per mandate; the cache is shared by the whole walk.
            indice = ValoreIndiceProdotto(corrente.prodotto, giornoIndice, o.indici, &prodotti).valore;
            somme = Somme();
            aperto = true;
        }
        const double importo = q.real(1);
        const double netto = importo - q.real(3) - q.real(4);
        const QString segno = q.text(6).trimmed();
        const QString tipo = q.text(10).trimmed().toUpper();
        // The sign of the causal moves the units whatever its type; the type only chooses the
        // money sums, which the investment mode alone uses. A row with another sign changes
        // nothing.
        if (segno == QLatin1String("+")) {
            somme.quote += q.real(2);
            if (tipo == QLatin1String("V")) {
                somme.versLordi += importo;
                somme.versNetti += netto;
            } else if (tipo == QLatin1String("T") || tipo == QLatin1String("S")) {
                somme.entrateLorde += importo;
                somme.entrateNette += netto;
            }
        } else if (segno == QLatin1String("-")) {
            somme.quote -= q.real(2);
            if (tipo == QLatin1String("T") || tipo == QLatin1String("S")) {
                somme.usciteLorde -= importo;
                somme.usciteNette -= netto;
            } else if (tipo == QLatin1String("P")) {
                somme.prelieviLordi += importo;
                somme.prelieviNetti += netto;
            }
        }
    }
    // The loop also ends on a read error, so this is checked before the last mandate is closed;
    // otherwise partial sums would be listed as complete.
    if (!q.ok())
        throw ErroreDati(q.error());
    chiudi();
    return v;
}

// Each candidate is looked up in the table, so copies made earlier count: with M1A present, a
// further copy of M1 becomes M1B.
std::optional<QString> CodiceLiberoMandato(const QString& sorgente)
{
    const QString lettere = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    for (QChar c : lettere) {
        const QString candidato = sorgente + c;
        if (!mandatoEsiste(candidato))
            return candidato;
    }
    return std::nullopt;
}

// The source code serves only to derive the new one; unlike CreaNuovoMandato, the source row is
// not read, and the columns other than code and product get the constants in the statement.
std::optional<QString> CreaMandatoCopia(const QString& sorgente, const QString& prodotto, int cliente)
{
    const std::optional<QString> nuovo = CodiceLiberoMandato(sorgente);
    if (!nuovo)
        return std::nullopt;
    QueryCached q(QStringLiteral(
        "INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManScadenza, ManScadenzaImp, ManRata,"
        " ManRataImp, ManPeriodo, ManTipoPeriodo, ManStato, ManISIN, ManEmissioneDat, ManEmissioneImp,"
        " ManAcquistoDat, ManAcquistoImp, ManCedola, ManCommissioni, ManTassazione, ManContraente, ManAssicurato,"
        " ManNote, ManSito, ManUId, ManPassWd, ManFrazionamento, ManPercorso, ManDAS, ManMappa)"
        " VALUES (?, ?, '00', '0', 0, 0, 0, 0, 0, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0,"
        " ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'F')"));
    q.bind(0, *nuovo).bind(1, prodotto).exec();
    titolare(*nuovo, cliente);
    return nuovo;
}

// The filter is on the client alone, without a test of CoIntestato or CoChiuso, which is how joint
// and closed holdings come in. The codes are returned trimmed.
QStringList MandatiCliente(int cliente)
{
    QStringList l;
    QueryCached q(QStringLiteral(
        "SELECT Mandati.ManMandato, Mandati.ManProdotto FROM Mandati INNER JOIN Cointestatari"
        " ON Mandati.ManMandato = Cointestatari.CoMandato WHERE Cointestatari.CoCliente = ?"));
    q.bind(0, cliente).exec();
    while (q.next())
        l << q.value(0).toString().trimmed();
    return l;
}

EsitoDuplica DuplicaMandato(const MandatoDaCopiare& m, int cliente, int dataRegistrazione,
                            const QString& valutaBase, double fattoreValuta)
{
    EsitoDuplica r;
    const QString sorgente = m.mandato.trimmed();
    try {
        // Declared inside the try block, so an exception destroys the uncommitted transaction
        // before the handler builds the result.
        Transaction tr;
        if (!tr.active())
            throw ErroreDati(db().lastError());
        const std::optional<QString> nuovo = CreaNuovoMandato(sorgente, m.prodotto, cliente);
        if (!nuovo) {
            r.esito = Esito::fallito(kNessunCodiceLibero + sorgente);
            return r;
        }
        ColonneMovimento c;
        c.mandato = *nuovo;
        c.causale = QStringLiteral("001");
        c.data = dataRegistrazione;
        c.quote = m.quote;
        c.monetaImp = valutaBase;
        // Only this amount is converted: 1000 with a factor of 1.1 is stored as 1100 here, while
        // importo below stays 1000.
        c.importoMon = m.importo * fattoreValuta;
        c.monetaInd = m.moneta;
        c.indiceMon = m.indice;
        c.indiceCmb = 1;
        c.importo = m.importo;
        c.indice = m.indice;
        AggiungiMovimento(UltimoCodiceMovimento(), c, QStringLiteral("I"));
        if (!tr.commit())
            throw ErroreDati(db().lastError());
        // Set only after the commit, so a code is never reported for a mandate that was rolled
        // back.
        r.nuovoMandato = *nuovo;
        r.esito = Esito::riuscito();
    } catch (const ErroreDati& e) {
        r.esito = Esito::fallito(kErroreCopia + sorgente, e.testo());
    }
    return r;
}

} // namespace vestra
