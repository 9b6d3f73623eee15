/*
 * Gathers the movements of a client, or of the members of a team, in the work table kTabMovMovBC,
 * sums them by product class and writes the result as one row of PrtPiede. CalcolaMovMovBC wraps
 * the run in a transaction and mbcCalcola does the steps in order: empty the table, then for each
 * client copy the period, create the opening balances and add the movements of the listed
 * products, then sum and print. mbcSomme sees the table alone, so what the earlier steps put there
 * decides the figures.
 */
#include "situation/MovimentiBC.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>

#include "core/CodiciTabelle.h"
#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "core/ModuliStampa.h"
#include "core/Percorsi.h"
#include "core/lookups/MovimentiCliente.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"
#include "services/SaldiIniziali.h"
#include "services/valuation/ValutazioneLavoro.h"
#include "situation/MovimentiSituazione.h"
#include "situation/PiramideBC.h"

namespace vestra {

namespace {

// The listed products (vitariv then tlmbank): each text before a "|",
// trimmed, kept when the statement type keeps it, numeric codes padded to
// four digits. A text after the last "|" is not a code.
QStringList mbcProdottiElencati()
{
    // The two strings are joined as they stand, so the first has to end in "|" or its last code
    // would run into the next one. "12|" and "7|" split into "12", "7" and an empty text, and give
    // 0012 and 0007.
    QStringList pezzi = (impostazioni().gsVitaRiv + impostazioni().gsBancaRete).split(QLatin1Char('|'));
    // split returns at least one piece even for an empty string, so there is a last one to remove.
    pezzi.removeLast();
    QStringList codici;
    for (const QString& pezzo : pezzi) {
        const QString c = FiltraTipoEC(pezzo.trimmed());
        if (!c.isEmpty())
            codici << CodiceProdotto(c);
    }
    return codici;
}

int mbcAggiungi(const QString& tabella, const QString& tabMovimenti, int cliente, bool cointestati,
                int squadra, const QString& condizioneData, QVariantList binds)
{
    // Both names are pasted into the SQL as text, so they are checked before anything is built
    // from them.
    if (!nomeTabellaValido(tabella) || !nomeTabellaValido(tabMovimenti))
        throw ErroreDati(QStringLiteral("NOME TABELLA NON VALIDO"));
    const QStringList codici = mbcProdottiElencati();
    // With no code the IN list would be empty; there is nothing to add anyway.
    if (codici.isEmpty())
        return 0;
    QStringList segnaposto;
    for (const QString& c : codici) {
        segnaposto << QStringLiteral("?");
        binds << c;
    }
    const MandatiSquadra titolari =
        mandatiProdottiElencati(tabMovimenti + QStringLiteral(".MovMandato"), cliente, cointestati, squadra);
    // The values must stand in the order of the question marks in the statement: first the dates
    // passed by the caller, then the product codes, then those of the holder condition. Moving a
    // condition in the SQL means moving its values too.
    binds << titolari.valori;
    // Each movement once, however many holder rows its mandate has, and none
    // the table holds already (a movement dated on the period's end is in
    // the period's copy too).
    const QString sql = QStringLiteral(
        "INSERT INTO %1 SELECT %2.* FROM %2 WHERE %3"
        " AND %2.MovMandato IN (SELECT ManMandato FROM Mandati WHERE ManProdotto IN (%4))"
        " AND %5"
        " AND %2.MovCodice NOT IN (SELECT MovCodice FROM %1)")
                            .arg(tabella, tabMovimenti, condizioneData.arg(tabMovimenti),
                                 segnaposto.join(QLatin1Char(',')), titolari.sql);
    int righe = 0;
    if (!db().exec(sql, binds, &righe))
        throw ErroreDati(db().lastError());
    return righe;
}

double mbcDue(double v)
{
    return roundByFormat(v, 2);
}

// What is gathered for one mandate while its rows are read; mbcSomme starts a fresh one at each
// change of mandate.
struct MbcMandato {
    QString prodotto, moneta;
    int classe = 0;
    double quote = 0;
    ClasseMovBC somme;
    ImportiMandato importi;   // for a fund valued by amount
};

// Sums MovMovBC by class. False when no classified movement is there.
bool mbcSomme(int dal, int al, const ContestoMovMovBC& c, ClasseMovBC classi[10])
{
    // The order by mandate is what lets the loop below close a mandate when the code changes.
    // Holders are tested with EXISTS, since a join would repeat a movement for each holder row and
    // inflate the sums.
    QSqlQuery q(db().sql());
    q.setForwardOnly(true);
    const QString sql = QStringLiteral(
        "SELECT TabProdotti.Codice, TabProdotti.BuoniCattivi, TabProdotti.Moneta, TabCausali.Segno, TabCausali.Tipo,"
        " M.MovMandato, M.MovImporto, M.MovSpese, M.MovCommissioni, M.MovQuote, M.MovCausale, M.MovDataBc"
        " FROM %1 AS M"
        " INNER JOIN TabCausali ON TabCausali.Codice = M.MovCausale"
        " INNER JOIN Mandati ON Mandati.ManMandato = M.MovMandato"
        " INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
        " INNER JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria"
        " WHERE TabProdotti.BuoniCattivi > '0'"
        " AND EXISTS (SELECT 1 FROM Cointestatari WHERE Cointestatari.CoMandato = M.MovMandato)"
        " ORDER BY M.MovMandato, M.MovData, M.MovCodice").arg(kTabMovMovBC);
    if (!q.exec(sql))
        throw ErroreDati(testoErrore(q.lastError()));

    CacheIndici cache(c.indici);
    QHash<QString, std::vector<std::pair<int, float>>> ripartizioni;
    // Closes a mandate: values its units at the end date, converts the value to euro, rounds it to
    // two decimals and adds the mandate's sums to its class.
    auto chiudi = [&](MbcMandato& m) {
        const bool euro = m.moneta.compare(c.indici.codEuro, Qt::CaseInsensitive) == 0;
        double finale = ValoreQuote(m.quote, cache.valore(m.prodotto, al).valore, InvestitoEffettivo(m.importi, c.netto),
                                    euro);
        if (!euro) {
            // The rate is units of the currency for one euro, so 500 at a rate of 1.25 becomes
            // 400. Without a positive rate the value stays as it is.
            const double cambio = cache.cambio(m.moneta, al).valore;
            if (cambio > 0)
                finale /= cambio;
        }
        m.somme.finale = mbcDue(finale);
        auto aggiungi = [&](int k, double f) {
            ClasseMovBC& t = classi[k];
            t.finale += f * m.somme.finale;
            t.iniziale += f * m.somme.iniziale;
            t.versamenti += f * m.somme.versamenti;
            t.prelievi += f * m.somme.prelievi;
            t.trasfP += f * m.somme.trasfP;
            t.trasfN += f * m.somme.trasfN;
        };
        // Class 9 is spread over other classes by percentage instead of being added as a whole: a
        // product split 60 and 40 with a final value of 1000 adds 600 and 400. The split is kept
        // per product, so mandates of the same product look it up once.
        if (m.classe == 9) {
            auto it = ripartizioni.find(m.prodotto);
            if (it == ripartizioni.end())
                it = ripartizioni.insert(m.prodotto, RipartizioneBC(m.prodotto));
            for (const auto& [k, p] : *it)
                aggiungi(k, double(p) / 100);
        } else {
            aggiungi(m.classe, 1);
        }
    };

    bool righe = false;
    QString corrente;
    MbcMandato m;
    while (q.next()) {
        righe = true;
        const QString mandato = q.value(5).toString();
        // A new code closes the mandate before it; the empty corrente marks the start, when there
        // is none to close.
        if (mandato != corrente) {
            if (!corrente.isEmpty())
                chiudi(m);
            corrente = mandato;
            m = MbcMandato{};
        }
        m.prodotto = q.value(0).toString();
        m.classe = ClasseBC(q.value(1));
        m.moneta = q.value(2).toString();
        const QString segno = q.value(3).toString();
        const QString tipo = q.value(4).toString();
        const double importo = ValoreNumerico(q.value(6));
        double quote = ValoreNumerico(q.value(9));
        // For a product in lire the amount itself serves as the number of units.
        if (m.moneta.compare(c.indici.codLire, Qt::CaseInsensitive) == 0)
            quote = importo;
        // With c.netto, an amount of 1000 with 5 of expenses and 15 of commissions counts as 980.
        // The opening balance below takes the full importo in either case.
        const double flusso = c.netto ? importo - ValoreNumerico(q.value(7)) - ValoreNumerico(q.value(8)) : importo;
        const int stampato = int(ValoreNumerico(q.value(11)));
        // The size test also protects front(), which must not be called on an empty string.
        if (segno.size() == 1 && tipo.size() == 1)
            SommaImporti(m.importi, segno.front().toLatin1(), tipo.front().toLatin1(), importo,
                         importo - ValoreNumerico(q.value(7)) - ValoreNumerico(q.value(8)));
        if (segno == QLatin1String("+")) {
            m.quote += quote;
            // Tested before the type, so a deposit whose MovDataBc is set and not later than dal
            // goes to the opening balance and not to the deposits. A type that matches no branch
            // changes the units alone.
            if (q.value(10).toString() == c.cauSaldoIniPiu || (stampato > 0 && stampato <= dal))
                m.somme.iniziale += importo;
            else if (tipo == QLatin1String("V"))
                m.somme.versamenti += flusso;
            else if (tipo == QLatin1String("T") || tipo == QLatin1String("S"))
                m.somme.trasfP += flusso;
        } else if (segno == QLatin1String("-")) {
            // Units are stored without sign, so a "-" movement takes them off here, while
            // withdrawals and outgoing transfers are summed as positive amounts.
            m.quote -= quote;
            if (tipo == QLatin1String("P"))
                m.somme.prelievi += flusso;
            else if (tipo == QLatin1String("T") || tipo == QLatin1String("S"))
                m.somme.trasfN += flusso;
        }
    }
    // Checked before the last mandate is closed, so a read that broke off raises an error and
    // gives no partial totals.
    if (q.lastError().isValid())
        throw ErroreDati(testoErrore(q.lastError()));
    // No further row announces the end of the last mandate, so it is closed here.
    if (!corrente.isEmpty())
        chiudi(m);
    return righe;
}

} // namespace

int AggiungiMovProdottiElencati(const QString& tabella, const QString& tabMovimenti, int cliente, bool cointestati,
                                int dataDa, int squadra)
{
    // BETWEEN includes both ends, so the window is 31 days long, from dataDa to dataDa + 30.
    return mbcAggiungi(tabella, tabMovimenti, cliente, cointestati, squadra,
                       QStringLiteral("%1.MovData BETWEEN ? AND ?"), {dataDa, dataDa + 30});
}

int AggiungiMovSuccessivi(const QString& tabella, const QString& tabMovimenti, int cliente, bool cointestati,
                          int dataA, int oggi, int squadra)
{
    // A period that ended exactly 30 days ago still gets its later movements; from 31 days on
    // nothing is added. Within that limit the query has no upper date.
    if (oggi - dataA > 30)
        return 0;
    return mbcAggiungi(tabella, tabMovimenti, cliente, cointestati, squadra, QStringLiteral("%1.MovData > ?"),
                       {dataA});
}

QString PercentualeClasseMovBC(double plusMinus, double investito, double iniziale, const QString& percAss)
{
    // An empty text, not 0%, stands for no gain or no base to measure it on.
    if (plusMinus == 0)
        return QString();
    double perc = 0;
    bool ha = false;
    // With "I" the base is the invested amount, provided PercentualeSottoMassimo accepts the pair;
    // if it refuses, or the invested amount is 0, the opening balance is the base.
    if (percAss == QLatin1String("I") && PercentualeSottoMassimo(plusMinus, investito)) {
        if (investito != 0) {
            // fabs keeps the sign of the gain whatever the sign of the base: 50 on -1000 is 5
            // percent, not -5.
            perc = plusMinus * 100 / std::fabs(investito);
            ha = true;
        } else if (iniziale != 0) {
            perc = plusMinus * 100 / std::fabs(iniziale);
            ha = true;
        }
    } else if (iniziale != 0) {
        perc = plusMinus * 100 / std::fabs(iniziale);
        ha = true;
    }
    return ha ? formatNumber(perc, QStringLiteral("#0.00")) + QLatin1Char('%') : QString();
}

namespace {

EsitoMovMovBC mbcCalcola(int dal, int al, const ContestoMovMovBC& c)
{
    EsitoMovMovBC r;
    Database& d = db();
    if (!d.exec(QStringLiteral("DELETE FROM %1").arg(kTabMovMovBC))) {
        r.errore = EsitoMovMovBC::Errore::Pulizia;
        r.esito = Esito::fallito(QStringLiteral("ERRORE PULIZIA DELLA TABELLA 'MOVMOVBC'"), d.lastError());
        return r;
    }

    // Team 0 means the single client of the context; otherwise the whole team shares one work
    // table and one set of totals.
    std::vector<int> clienti;
    if (c.squadra == 0)
        clienti.push_back(c.cliente);
    else
        clienti = MembriSquadra(c.squadra);
    QStringList codici;
    for (int cliente : clienti) {
        // The co-holder of the view shown by his team rule, as the
        // situation copies him; every other client by his own holder rows.
        OpzioniSaldiIniziali o = c.saldi;
        o.squadra = c.cointestatario > 0 && cliente == c.cointestatario ? cliente : 0;
        const Esito copia = copiaMovimentiCliente(
            opzioniCopiaPeriodo(o, cliente, kTabMovMovBC, false, c.cointestati, dal, al));
        if (!copia.ok) {
            r.errore = EsitoMovMovBC::Errore::Copia;
            r.esito = copia;
            return r;
        }
        // Set after the period copy, which receives client and table as arguments;
        // creaSaldiIniziali reads them from the options. o is a new copy for each client, so
        // nothing carries over to the next.
        o.cliente = cliente;
        o.tabLavoro = kTabMovMovBC;
        o.tabMovimenti = c.tabMovimenti;
        const EsitoSaldiIniziali saldi = creaSaldiIniziali(o, c.cointestati, dal, al, 0, false);
        if (!saldi.ok()) {
            r.errore = EsitoMovMovBC::Errore::Copia;
            r.esito = Esito::fallito(saldi.messaggio, saldi.causa);
            return r;
        }
        try {
            // The start passed is al, the end of the period, so this adds listed products'
            // movements from that day to 30 days later.
            AggiungiMovProdottiElencati(kTabMovMovBC, c.tabMovimenti, cliente, c.cointestati, al, o.squadra);
        } catch (const ErroreDati& e) {
            r.errore = EsitoMovMovBC::Errore::Copia;
            r.esito = Esito::fallito(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + kTabMovMovBC,
                                     e.testo());
            return r;
        }
        codici << QString::number(cliente);
    }
    r.clienti = codici.join(QStringLiteral(", "));

    try {
        // Indexed by class number, so slot 0 is not printed and 1 to 9 match the printed classes.
        ClasseMovBC classi[10];
        // With no classified movement the run ends here, before PrtPiede is emptied.
        if (!mbcSomme(dal, al, c, classi)) {
            r.vuota = true;
            return r;
        }
        // The class headings and the figures are written together, so a failure in either leaves
        // neither changed.
        Transaction tr(d);
        if (!tr.active() || !d.exec(QStringLiteral("DELETE FROM PrtPiede")))
            throw ErroreDati(d.lastError());
        const Esito testata = ScriviTestataClassi(NomiClassiBC(c.fileIni, c.suffissoRete));
        if (!testata.ok)
            throw ErroreDati(testata.errore);
        // campi and valori grow side by side; a name added to one needs its value at the same
        // place in the other.
        QStringList campi{QStringLiteral("PCampo1"), QStringLiteral("PCampo4"), QStringLiteral("PCampo5")};
        QVariantList valori{r.clienti, formatNumber(dal, QStringLiteral("dd/mm/yyyy")),
                            formatNumber(al, QStringLiteral("dd/mm/yyyy"))};
        for (int n = 1; n <= 9; ++n) {
            ClasseMovBC& k = classi[n];
            // Opening and final values are rounded before the gain is worked out, so it agrees
            // with the printed figures. Opening 1000, flows 200 and final 1250 give 1200 invested
            // and a gain of 50.
            k.iniziale = mbcDue(k.iniziale);
            k.finale = mbcDue(k.finale);
            const double flussi = mbcDue(k.flussi());
            const double investito = mbcDue(k.iniziale + k.flussi());
            const double plusMinus = mbcDue(k.finale - investito);
            // Each class takes four numbers and one text: class 1 fills PNumero1 to PNumero4 and
            // PCampo6, class 9 fills PNumero33 to PNumero36 and PCampo14.
            const int base = 4 * (n - 1);
            campi << QStringLiteral("PNumero%1").arg(base + 1) << QStringLiteral("PNumero%1").arg(base + 2)
                  << QStringLiteral("PNumero%1").arg(base + 3) << QStringLiteral("PNumero%1").arg(base + 4)
                  << QStringLiteral("PCampo%1").arg(n + 5);
            valori << k.iniziale << flussi << plusMinus << k.finale
                   << PercentualeClasseMovBC(plusMinus, investito, k.iniziale, c.percAss);
        }
        // One question mark per field, 3 + 9 * 5 = 48 in all.
        QStringList segnaposto;
        for (int i = 0; i < campi.size(); ++i)
            segnaposto << QStringLiteral("?");
        if (!d.exec(QStringLiteral("INSERT INTO PrtPiede (%1) VALUES (%2)")
                        .arg(campi.join(QLatin1Char(',')), segnaposto.join(QLatin1Char(','))),
                    valori)
            || !tr.commit())
            throw ErroreDati(d.lastError());
        // Copied after the commit, so the caller gets class figures, already rounded, when they
        // have been stored.
        std::copy(std::begin(classi), std::end(classi), std::begin(r.classi));
    } catch (const ErroreDati& e) {
        r.errore = EsitoMovMovBC::Errore::Aggiornamento;
        r.esito = Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO"),
                                 QStringLiteral("Errore: ") + e.testo());
        return r;
    }
    // The report is named without its extension, which is looked for in upper case so that ".rpt"
    // is cut too.
    QString file = CercaModuloStampa(QStringLiteral("MovMovBC")).file.trimmed();
    const int punto = file.toUpper().indexOf(QLatin1String(".RPT"));
    r.report = punto >= 0 ? file.left(punto) : file;
    return r;
}

} // namespace

EsitoMovMovBC CalcolaMovMovBC(int dal, int al, const ContestoMovMovBC& c)
{
    // One write to disk for the whole run; a failed step is undone on its
    // own (its savepoint) and what was copied before it is kept.
    Database& d = db();
    Transaction tutto(d);
    EsitoMovMovBC r = mbcCalcola(dal, al, c);
    // The order of the tests matters: commit comes before r.ok(), so a failed run is committed as
    // well and keeps its own error. If a good run cannot be committed, its result is replaced by a
    // new one, so no figures are returned for data that was not stored.
    if (tutto.active() && !tutto.commit() && r.ok()) {
        r = EsitoMovMovBC{};
        r.errore = EsitoMovMovBC::Errore::Aggiornamento;
        r.esito = Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO"),
                                 QStringLiteral("Errore: ") + d.lastError());
    }
    return r;
}

} // namespace vestra
