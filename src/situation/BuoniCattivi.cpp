/*
 * Values the mandates of a client or a team, sums them by class and writes the sums, their weights
 * and their rankings to the BuoniCattivi table. CalcolaBuoniCattivi holds one transaction around
 * bcCalcola, which empties the output tables, prepares the movements, has bcSommeClassi total them
 * and then writes the rows. A print works on its own movement copy and goes on to the header, the
 * report and, in visit mode, the dates marked on the stored movements. That copy must be complete
 * before the classes are summed, because both the sums and the marks are taken from it.
 */
#include "situation/BuoniCattivi.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>
#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/MovimentiCliente.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "services/SaldiIniziali.h"
#include "services/valuation/ValutazioneLavoro.h"
#include "situation/DistinteCliente.h"
#include "situation/MovimentiBC.h"
#include "situation/MovimentiSituazione.h"
#include "situation/PiramideBC.h"

namespace vestra {

namespace {

const QString kSezione = QStringLiteral("BUONCATT");

double bcDue(double v)
{
    return roundByFormat(v, 2);
}

// The shares of a "9" product over categories: (class, percentage).
using BcQuote = std::vector<std::pair<int, float>>;

// One mandate of the walk.
struct BcMandato {
    // Filled in two stages: product, currency and class come from the query on the mandates, units
    // and amounts from the walk over the movements.
    QString prodotto, moneta;
    int classe = 0;
    double quote = 0;    // units
    double importiX = 0; // plain amounts (causal type "X")
    ImportiMandato importi;
};

// Class sums of the classified movements of a movement table, one pass in
// mandate order. Returns false when there is no classified movement.
bool bcSommeClassi(const ContestoBuoniCattivi& c, const QString& tabella, double somme[10])
{
    // The sums are added to somme without clearing it, so it must arrive zeroed. The result is
    // true as soon as one movement of a classified mandate is read, even if every balance then
    // comes to nothing.
    Database& d = db();
    // The mandates of the table whose product is classified (class above
    // "0", category known) and that have holders. Asking Cointestatari with
    // EXISTS counts a jointly held mandate's movements once, not once per
    // holder.
    QHash<QString, BcMandato> mandati;
    {
        LetturaVeloce q(d, QStringLiteral(
            "SELECT Mandati.ManMandato, TabProdotti.Codice, TabProdotti.BuoniCattivi,"
            " TabProdotti.Moneta"
            " FROM Mandati"
            " INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
            " INNER JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria"
            " WHERE Mandati.ManMandato IN (SELECT MovMandato FROM %1) AND TabProdotti.BuoniCattivi > '0'"
            " AND EXISTS (SELECT 1 FROM Cointestatari WHERE Cointestatari.CoMandato = Mandati.ManMandato)")
                               .arg(tabella));
        while (q.next()) {
            BcMandato m;
            m.prodotto = q.text(1);
            m.classe = ClasseBC(q.value(2));
            m.moneta = q.text(3);
            // The upper-case key is the one the walk builds for each movement, so codes that
            // differ only in case meet the same entry.
            mandati.insert(q.text(0).toUpper(), m);
        }
        if (!q.ok())
            throw ErroreDati(q.error());
    }
    if (mandati.isEmpty())
        return false;
    // One cache serves the whole walk, so mandates with the same product or currency reuse its
    // look-ups.
    CacheIndici cache(c.indici);
    QHash<QString, BcQuote> ripartizioni;
    // A closed mandate counts while it still holds something, as on every
    // other screen (a fund valued by amount what was put in it, whatever
    // its units); with nothing held, or nothing worth it, it is left out
    // as the situation leaves it out.
    auto chiudi = [&](const BcMandato& m) {
        const bool euro = m.moneta.compare(c.indici.codEuro, Qt::CaseInsensitive) == 0;
        const double indice = cache.valore(m.prodotto, c.dataSituazione).valore;
        const double investito = InvestitoEffettivo(m.importi, c.netto);
        if (!MandatoDetenuto(m.quote, indice, investito, euro))
            return;
        // Plain amounts join before the conversion and are divided by the rate too. For 100 units
        // at 12, plain amounts of 60 and a rate of 1.2, the balance is (1200 + 60) / 1.2 = 1050.
        double saldo = ValoreQuote(m.quote, indice, investito, euro) + m.importiX;
        if (!euro) {
            const double cambio = cache.cambio(m.moneta, c.dataSituazione).valore;
            if (cambio > 0)
                saldo /= cambio;
        }
        saldo = bcDue(saldo);
        // Zero and negative balances are left out, and so is NaN, thanks to the negated test.
        if (!(saldo > 0))
            return;
        if (m.classe == 9) {
            // The shares are read once per product and kept, even when the list is empty.
            auto it = ripartizioni.find(m.prodotto);
            if (it == ripartizioni.end())
                it = ripartizioni.insert(m.prodotto, RipartizioneBC(m.prodotto));
            // A balance of 1000 with shares of 60 and 40 adds 600 and 400 to the two classes. Each
            // part keeps three decimals, so the split loses less to rounding than it would at two.
            for (const auto& [classe, perc] : *it)
                somme[classe] += roundByFormat(double(perc) * saldo / 100, 3);
        } else {
            somme[m.classe] += saldo;
        }
    };

    // The causals' sign and kind, read once: a row whose causal is not on
    // file is left out, as a join would leave it out (codes are unique and
    // compare without regard to ASCII case).
    struct BcCausale {
        int verso = 0;
        char tipo = 0;   // the kind's first letter
    };
    std::unordered_map<std::string, BcCausale> causali;
    {
        LetturaVeloce cau(d, QStringLiteral("SELECT Codice, Segno, Tipo FROM TabCausali"));
        while (cau.next()) {
            if (cau.isNull(0))
                continue;
            const QByteArrayView segno = cau.bytes(1);
            const QByteArrayView tipo = cau.bytes(2);
            BcCausale x;
            // A sign that is neither "+" nor "-" gives 0: the movement then changes no sum, though
            // it still counts as read.
            x.verso = segno == QByteArrayView("+") ? 1 : segno == QByteArrayView("-") ? -1 : 0;
            // A kind that is not exactly one character long leaves tipo at 0, and the walk then
            // treats the movement as one of units.
            if (tipo.size() == 1)
                x.tipo = tipo.front();
            causali.emplace(chiaveNoCase(cau.bytes(0)), x);
        }
        if (!cau.ok())
            throw ErroreDati(cau.error());
    }

    bool righe = false;
    // corrente holds the current code as raw bytes and chiaveCorrente its upper-case form.
    // Comparing bytes first spares the text conversion on every row of the same mandate.
    QByteArray corrente;
    std::string chiaveCausale;
    QString chiaveCorrente;
    bool primo = true;
    BcMandato* m = nullptr;
    // The walk relies on this order: a mandate is closed when the code changes. If its rows were
    // scattered it would be closed more than once, and since its sums are kept, earlier amounts
    // would be counted again.
    LetturaVeloce q(d, QStringLiteral(
        "SELECT M.MovMandato, M.MovCausale, M.MovQuote, M.MovImporto, M.MovSpese, M.MovCommissioni FROM %1 AS M"
        " ORDER BY M.MovMandato, M.MovData").arg(tabella));
    while (q.next()) {
        if (q.isNull(1))
            continue;
        chiaveNoCase(q.bytes(1), chiaveCausale);
        const auto causale = causali.find(chiaveCausale);
        if (causale == causali.end())
            continue;
        const QByteArrayView mandato = q.bytes(0);
        // Without primo, a first row with an empty mandate code would equal the still empty
        // corrente and never start a group.
        if (primo || mandato != QByteArrayView(corrente)) {
            // Codes are compared as the database does, without regard to case.
            corrente = mandato.toByteArray();
            QString chiave = QString::fromUtf8(corrente).toUpper();
            // A code that differs only in case, such as "ab1" after "AB1", refreshes the bytes but
            // stays in the same group, so the mandate is not closed twice.
            if (primo || chiave != chiaveCorrente) {
                if (m)
                    chiudi(*m);
                primo = false;
                chiaveCorrente = std::move(chiave);
                auto it = mandati.find(chiaveCorrente);
                // The pointer leads into the hash, which must not be changed during the walk or it
                // could be left dangling. Null stands for a mandate without a class, whose rows
                // are skipped.
                m = it == mandati.end() ? nullptr : &*it;
            }
        }
        if (!m)
            continue;
        righe = true;
        const int verso = causale->second.verso;
        const char tipo = causale->second.tipo;
        // Kind X moves plain amounts, R and Y leave the units alone, and the others move units. A
        // signed movement of whatever kind then goes to SommaImporti, which picks what counts
        // towards the investment.
        if (tipo == 'X')
            m->importiX += verso * q.real(3);
        else if (tipo != 'R' && tipo != 'Y')
            m->quote += verso * q.real(2);
        // The net amount is the gross less expenses and commissions: 1000 with 10 and 5 is passed
        // as 1000 gross and 985 net.
        if (verso != 0)
            SommaImporti(m->importi, verso > 0 ? '+' : '-', tipo, q.real(3), q.real(3) - q.real(4) - q.real(5));
    }
    if (!q.ok())
        throw ErroreDati(q.error());
    // The last mandate has no following row to trigger its closing, so it is closed here.
    if (m)
        chiudi(*m);
    return righe;
}

// The kind ranking: for level j = 3, 2, 1 the heaviest kind left takes it
// (between equal weights the lower kind); a kind left out keeps its level
// empty.
struct BcLivelli {
    // Slot 0 stays unused so that a level number serves directly as the index. The initial 0 and
    // blank are what gets written for a level left empty.
    double peso[5] = {};     // 1..3 (1..4 for the pyramid)
    QString lettera[5] = {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                          QStringLiteral(" ")};
};

// Column names, placeholders and values are gathered in one pass over the map, which keeps them in
// step. Each key must be a column of BuoniCattivi; columns without a key are left to the table's
// defaults.
void bcScriviRiga(QVariantMap& r)
{
    QStringList campi, segnaposto;
    QVariantList valori;
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        campi << it.key();
        segnaposto << QStringLiteral("?");
        valori << it.value();
    }
    Database& d = db();
    if (!d.exec(QStringLiteral("INSERT INTO BuoniCattivi (%1) VALUES (%2)")
                    .arg(campi.join(QLatin1Char(',')), segnaposto.join(QLatin1Char(','))),
                valori))
        throw ErroreDati(d.lastError());
}

} // namespace

// A team number above 0 replaces the client with the team's members. The total comes back together
// with the outcome of its reading, so the caller must check esito before using saldo04.
RichiestaBuoniCattivi PreparaRichiestaBuoniCattivi(int cliente, int squadra, int dataSituazione,
                                                  const OpzioniDistinte& distinte)
{
    RichiestaBuoniCattivi r;
    const std::vector<int> clienti = squadra > 0 ? MembriSquadra(squadra) : std::vector<int>{cliente};
    const TotaleDistinte t = SaldoDistinte04(clienti, dataSituazione, distinte);
    r.esito = t.esito;
    r.saldo04 = t.totale;
    return r;
}

// The movements are picked by code from the print copy, and only those dated after data are
// marked. It must therefore run while that copy still belongs to the same print. The count is
// handed back only on success, and marcati may be null.
Esito SegnaDataBuoniCattivi(const QString& tabMovimenti, int data, int* marcati)
{
    const QString messaggio = QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO '%1'").arg(tabMovimenti.toUpper());
    if (!nomeTabellaValido(tabMovimenti))
        return Esito::fallito(messaggio, QStringLiteral("NOME TABELLA NON VALIDO"));
    Database& d = db();
    Transaction tr(d);
    int righe = 0;
    if (!tr.active()
        || !d.exec(QStringLiteral("UPDATE %1 SET MovDataBc = ? WHERE MovCodice IN"
                                  " (SELECT MovCodice FROM %2 WHERE MovData > ?)").arg(tabMovimenti, kTabMovCliBC),
                   {data, data}, &righe)
        || !tr.commit())
        return Esito::fallito(messaggio, d.lastError());
    if (marcati)
        *marcati = righe;
    return Esito::riuscito();
}

namespace {

// The steps run in a fixed order, and a failing one returns at once with its own Errore value, so
// the caller knows how far the run got. A compute-only run ends after the rows are written.
EsitoBuoniCattivi bcCalcola(bool stampa, const ContestoBuoniCattivi& c, const PannelloBuoniCattivi& p)
{
    EsitoBuoniCattivi r;
    Database& d = db();

    {
        // Emptying comes first so that a run that stops later, or finds nothing to classify, does
        // not leave the previous client's rows to be read.
        Transaction tr(d);
        if (!tr.active() || !d.exec(QStringLiteral("DELETE FROM BuoniCattivi"))
            || !d.exec(QStringLiteral("DELETE FROM PrtTesta")) || !tr.commit()) {
            r.errore = EsitoBuoniCattivi::Errore::Pulizia;
            r.esito = Esito::fallito(QStringLiteral("ERRORE DURANTE LA PULIZIA DELLA TABELLA 'BUONICATTIVI'"),
                                     d.lastError());
            return r;
        }
    }

    bool par[3] = {p.par[0], p.par[1], p.par[2]};
    // Without a print the panel's three choices are not used: all three kinds count, and
    // parSpuntati tells the caller so.
    if (!stampa) {
        par[0] = par[1] = par[2] = true;
        r.parSpuntati = true;
    }

    if (!nomeTabellaValido(c.tabLavoro)) {
        r.errore = EsitoBuoniCattivi::Errore::Generazione;
        r.esito = Esito::fallito(QStringLiteral("ERRORE DURANTE LA GENERAZIONE DELLA TABELLA 'MOVCLIBC'"),
                                 QStringLiteral("NOME TABELLA NON VALIDO"));
        return r;
    }
    // The print works on its own copy (MovCliBC): members are added to it
    // and the classification dates are taken from it. A compute-only run
    // adds nobody and marks nothing, so it reads the situation's copy as
    // it stands.
    if (stampa) {
        // SELECT * copies by position, so the two tables must have the same columns in the same
        // order.
        Transaction tr(d);
        if (!tr.active() || !d.exec(QStringLiteral("DELETE FROM %1").arg(kTabMovCliBC))
            || !d.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(kTabMovCliBC, c.tabLavoro))
            || !tr.commit()) {
            r.errore = EsitoBuoniCattivi::Errore::Generazione;
            r.esito = Esito::fallito(QStringLiteral("ERRORE DURANTE LA GENERAZIONE DELLA TABELLA 'MOVCLIBC'"),
                                     d.lastError());
            return r;
        }
    }

    // The clients classified: the one shown, or every member of the team.
    // A member's movements are added unless the situation's copy already
    // holds the whole team.
    const int squadra = (stampa || c.situazioneSquadra) ? c.squadra : 0;
    // The callback is tested as well as the mode, because calling an empty std::function throws.
    const bool visita = stampa && c.modoVisita && c.registraVisita;
    QStringList codici;
    if (squadra == 0) {
        codici << QString::number(c.cliente);
        if (visita)
            c.registraVisita(c.cliente);
    } else {
        for (int membro : MembriSquadra(squadra)) {
            // The client shown is already in the copy made above, so only the other members are
            // added.
            if (!c.situazioneSquadra && membro != c.cliente) {
                const Esito copia = copiaMovimentiCliente(opzioniCopiaPeriodo(
                    c.saldi, membro, kTabMovCliBC, false, c.cointestati, c.dataMovimenti, c.dataSituazione));
                if (!copia.ok) {
                    r.errore = EsitoBuoniCattivi::Errore::Copia;
                    r.esito = copia;
                    return r;
                }
                OpzioniSaldiIniziali o = c.saldi;
                o.cliente = membro;
                o.tabLavoro = kTabMovCliBC;
                o.tabMovimenti = c.tabMovimenti;
                // Read after the member's movements are copied and before the opening rows are
                // made: codes above this value are the new opening rows, which the DELETE below
                // compares with those already present.
                const QVariant ultimo = d.scalar(QStringLiteral("SELECT MAX(MovCodice) FROM %1").arg(kTabMovCliBC));
                const EsitoSaldiIniziali saldi =
                    creaSaldiIniziali(o, c.cointestati, c.dataInizio, c.dataSituazione, 0, false);
                if (!saldi.ok()) {
                    r.errore = EsitoBuoniCattivi::Errore::Copia;
                    r.esito = Esito::fallito(saldi.messaggio, saldi.causa);
                    return r;
                }
                // A mandate's opening rows depend on the mandate alone: one
                // held by two members keeps those of the first (its stored
                // movements are copied once by code too).
                if (saldi.righe > 0
                    && !d.exec(QStringLiteral("DELETE FROM %1 WHERE MovCodice > ? AND MovMandato IN"
                                              " (SELECT MovMandato FROM %1 WHERE MovCodice > ? AND MovCodice <= ?)")
                                   .arg(kTabMovCliBC),
                               {ultimo, kBaseLavoro, ultimo})) {
                    r.errore = EsitoBuoniCattivi::Errore::Copia;
                    r.esito = Esito::fallito(
                        QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + kTabMovCliBC, d.lastError());
                    return r;
                }
                // This step reports failure by exception, unlike the two before it, so it is
                // turned here into the same Copia outcome.
                try {
                    AggiungiMovSuccessivi(kTabMovCliBC, c.tabMovimenti, membro, c.cointestati, c.dataSituazione,
                                          c.oggi);
                } catch (const ErroreDati& e) {
                    r.errore = EsitoBuoniCattivi::Errore::Copia;
                    r.esito = Esito::fallito(
                        QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + kTabMovCliBC, e.testo());
                    return r;
                }
            }
            if (visita)
                c.registraVisita(membro);
            codici << QString::number(membro);
        }
    }
    r.clienti = codici.join(QStringLiteral(", "));

    double somme[10] = {};
    try {
        Transaction tr(d);
        if (!tr.active())
            throw ErroreDati(d.lastError());
        // Finding nothing is reported through vuota: the run ends with no rows, no report and no
        // marked dates.
        if (!bcSommeClassi(c, stampa ? kTabMovCliBC : c.tabLavoro, somme)) {
            r.vuota = true;
            return r;
        }
        const int n = ContaRighePiramide();
        const QString conforme = LeggiIni(c.fileIni, kSezione, QStringLiteral("NOTE_") + c.suffissoRete);
        QString nome5 = LeggiIni(c.fileIni, kSezione, QStringLiteral("NOMEBC") + c.suffissoRete + QStringLiteral("5"))
                            .trimmed();
        // A missing or blank name in the settings falls back to a fixed caption, here and for the
        // next one.
        if (nome5.isEmpty())
            nome5 = QStringLiteral("TLMBANK");
        QString nome6 = LeggiIni(c.fileIni, kSezione, QStringLiteral("NOMEBC") + c.suffissoRete + QStringLiteral("6"))
                            .trimmed();
        if (nome6.isEmpty())
            nome6 = QStringLiteral("ST. VAL. A SCAD.");

        // Slots 8 and 9 are the panel's figures and replace whatever the walk left there.
        somme[8] = p.totaleAScadenza;
        somme[9] = p.importoDescrittivo;
        const bool totAScade = p.totAScade && somme[8] != 0;
        // Used again at the end: with a maturity total of 0 the two-total report is not chosen,
        // even if the panel asks for it.
        r.scadenzaTolta = somme[8] == 0;
        // The maturity total joins class 3 in the totals when it is to be
        // summed; the class sums themselves stay as they are.
        const double c3 = somme[3] + (totAScade ? somme[8] : 0);
        // The extra monetary amount enters the totals only when the panel says so; the typed
        // figure is written to ClaBreveImporto either way.
        const double um = p.totUltMon ? p.ulterioreMonetario : 0;
        r.ulterioreMonetario = um;
        // With 100 in class 1, um 50, 200 in class 2 and c3 150, fisso is 500. If varia is 300 and
        // class 7 is 200, totale is 1000 and the weights are 50, 30 and 20.
        const double fisso = somme[1] + um + somme[2] + c3;
        const double varia = somme[4] + somme[5] + somme[6];
        double totale = 0;
        if (par[0])
            totale += fisso;
        if (par[1])
            totale += varia;
        if (par[2])
            totale += somme[7];
        double pesi[4] = {};
        // The test avoids a division by zero. The weights are rounded one by one, so they need not
        // add up to exactly 100: three equal parts give 33.33 each.
        if (totale != 0) {
            if (par[0])
                pesi[1] = bcDue(fisso * 100 / totale);
            if (par[1])
                pesi[2] = bcDue(varia * 100 / totale);
            if (par[2])
                pesi[3] = bcDue(somme[7] * 100 / totale);
        }
        // The position matches the index in pesi: O goes with fisso, A with varia and P with class
        // 7.
        static const QString lettere[4] = {QString(), QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("P")};
        BcLivelli livelli;
        if (totale > 0) {
            // Weights of 50, 30 and 20 give O level 3, A level 2 and P level 1. The chosen weight
            // is overwritten with a large negative number so the next round cannot pick it again,
            // and the exact comparison works because m is a copy of one of the entries.
            double w[4] = {0, pesi[1], pesi[2], pesi[3]};
            for (int j = 3; j >= 1; --j) {
                const double m = std::max({w[1], w[2], w[3]});
                int i = 1;
                while (w[i] != m)
                    ++i;
                w[i] = -9999999;
                if (par[i - 1]) {
                    livelli.peso[j] = m;
                    livelli.lettera[j] = lettere[i];
                }
            }
        }

        // The pyramid (print mode): level 1 short-term money and policies,
        // level 2 medium fixed income with what of class 3 is due at maturity,
        // level 3 equity, level 4 the rest of class 3.
        double piramide = 0, livello[5] = {}, pesoLivello[5] = {};
        BcLivelli rango;
        if (stampa) {
            // With 500 in class 3 and a maturity total of 200 not summed, base is 200 and oltre
            // 300, so level 2 takes the 200 and level 4 the rest. If it is summed, base is the
            // whole c3, 700, and level 4 stays 0.
            double base = c3, oltre = 0;
            if (somme[8] > 0 && !totAScade && somme[3] > somme[8]) {
                base = somme[8];
                oltre = somme[3] - somme[8];
            }
            if (par[0])
                piramide += somme[1] + um + somme[2] + c3;
            if (par[1])
                piramide += varia;
            if (par[2])
                piramide += somme[7];
            // base and oltre together make up c3 in every case, so the four levels add up to fisso
            // plus varia plus class 7; a change to one level has to keep that balance.
            livello[4] = oltre;
            livello[3] = varia;
            livello[2] = base + somme[2];
            livello[1] = somme[1] + um + somme[7];
            for (int l = 1; l <= 4; ++l)
                pesoLivello[l] = piramide != 0 ? bcDue(livello[l] * 100 / piramide) : 0;
            if (piramide > 0) {
                double w[5] = {0, pesoLivello[1], pesoLivello[2], pesoLivello[3], pesoLivello[4]};
                // The heaviest is picked as in the ranking above, over four levels. The level
                // number is kept as text and turned back into an integer when the row is written.
                for (int j = 4; j >= 1; --j) {
                    const double m = std::max({w[1], w[2], w[3], w[4]});
                    int i = 1;
                    while (w[i] != m)
                        ++i;
                    w[i] = -9999999;
                    rango.peso[j] = m;
                    rango.lettera[j] = QString::number(i);
                }
            }
        }

        const bool riga04 = p.riga04 && p.saldo04 != 0;
        // The visit date is used only when it is set and earlier than the situation date;
        // otherwise the situation date is written.
        const int dataCla = (c.dataVisita > 0 && c.dataVisita < c.dataSituazione) ? c.dataVisita : c.dataSituazione;
        // Each row repeats the full set of figures; only some of the print fields depend on the
        // row number.
        for (int riga = 1; riga <= n; ++riga) {
            QVariantMap v;
            v[QStringLiteral("ClaConforme")] = conforme;
            v[QStringLiteral("ClaCodici")] = r.clienti;
            v[QStringLiteral("ClaNote1")] = p.titoloScadenza1.trimmed();
            v[QStringLiteral("ClaNote2")] = p.titoloScadenza2.trimmed();
            v[QStringLiteral("ClaNote3")] = p.titoloDescrittivo1.trimmed();
            v[QStringLiteral("ClaNote4")] = p.titoloDescrittivo2.trimmed();
            v[QStringLiteral("ClaNote5")] = nome5;
            v[QStringLiteral("ClaNote6")] = nome6;
            v[QStringLiteral("ClaNote7")] = p.titoloAggiunto1.trimmed();
            v[QStringLiteral("ClaNote8")] = p.titoloAggiunto2.trimmed();
            v[QStringLiteral("ClaData")] = dataCla;
            for (int k = 1; k <= 9; ++k)
                v[QStringLiteral("ClaSaldo%1").arg(k)] = somme[k];
            for (int j = 1; j <= 3; ++j) {
                v[QStringLiteral("ClaPeso%1").arg(j)] = livelli.peso[j];
                v[QStringLiteral("ClaFlg%1").arg(j)] = livelli.lettera[j];
            }
            v[QStringLiteral("ClaTotalizzato")] = totAScade ? 1 : 0;
            v[QStringLiteral("ClaBreveNote1")] = p.titoloMonetario1;
            v[QStringLiteral("ClaBreveNote2")] = p.titoloMonetario2;
            v[QStringLiteral("ClaBreveImporto")] = p.ulterioreMonetario;
            v[QStringLiteral("ClaSaldo0")] = um;
            v[QStringLiteral("ClaBreveTotalizzato")] = p.totUltMon ? 1 : 0;
            v[QStringLiteral("ClaSaldoFisso")] = fisso;
            v[QStringLiteral("ClaSaldoVaria")] = varia;
            v[QStringLiteral("ClaSaldoTotale")] = totale;
            if (stampa) {
                // Rows 1 to 3 overwrite the level 1 values set just before with those of the level
                // bearing the row's own number, so the three levels come out one per row. These
                // lines must stay after the general assignments, which would otherwise undo them.
                if (riga < 4) {
                    v[QStringLiteral("ClaPeso1")] = livelli.peso[riga];
                    v[QStringLiteral("ClaFlg1")] = livelli.lettera[riga];
                } else if (riga == 4) {
                    v[QStringLiteral("ClaPeso1")] = 100;
                } else {
                    v[QStringLiteral("ClaCodici")] = QStringLiteral("X");
                }
                v[QStringLiteral("ClaSaldoPiramide")] = piramide;
                for (int l = 1; l <= 4; ++l) {
                    v[QStringLiteral("ClaTotP%1").arg(l)] = livello[l];
                    v[QStringLiteral("ClaPercP%1").arg(l)] = pesoLivello[l];
                }
                v[QStringLiteral("ClaTitTot1")] = p.titoloTotale1.trimmed();
                v[QStringLiteral("ClaTitTot2")] = p.titoloTotale2.trimmed();
                // When the pyramid is not positive the ranking keys are never added, so the INSERT
                // does not name those columns.
                if (piramide > 0) {
                    for (int j = 1; j <= 4; ++j) {
                        v[QStringLiteral("ClaPesoP%1").arg(j)] = rango.peso[j];
                        v[QStringLiteral("ClaFlgP%1").arg(j)] = rango.lettera[j].toInt();
                    }
                    if (riga < 4) {
                        v[QStringLiteral("ClaPesoP1")] = rango.peso[riga];
                        v[QStringLiteral("ClaFlgP1")] = rango.lettera[riga].toInt();
                    } else if (riga == 5) {
                        v[QStringLiteral("ClaPesoP1")] = 100;
                    } else {
                        v[QStringLiteral("ClaCodici")] = QStringLiteral("X");
                    }
                }
            }
            v[QStringLiteral("ClaImporto")] = p.importoAggiunto;
            v[QStringLiteral("Cla04Tit")] = riga04 ? p.titolo04a.trimmed() + p.titolo04b.trimmed() : QString();
            v[QStringLiteral("Cla04Tit1")] = riga04 ? p.titolo04a.trimmed() : QString();
            v[QStringLiteral("Cla04Tit2")] = riga04 ? p.titolo04b.trimmed() : QString();
            v[QStringLiteral("Cla04Imp")] = riga04 ? p.saldo04 : 0.0;
            bcScriviRiga(v);
        }
        if (!tr.commit())
            throw ErroreDati(d.lastError());
        // Set after the commit, so a failed write does not report rows.
        r.righe = n;
    } catch (const ErroreDati& e) {
        r.errore = EsitoBuoniCattivi::Errore::Aggiornamento;
        r.esito = Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO"),
                                 QStringLiteral("Errore: ") + e.testo());
        return r;
    }
    // The class sums go to the caller in both modes, with slots 8 and 9 holding the panel's
    // figures.
    std::copy(std::begin(somme), std::end(somme), std::begin(r.classi));
    if (!stampa)
        return r;

    const Esito testata = ScriviTestataClassi(NomiClassiBC(c.fileIni, c.suffissoRete));
    if (!testata.ok) {
        r.errore = EsitoBuoniCattivi::Errore::Testata;
        r.esito = testata;
        return r;
    }
    r.report = ReportBuoniCattivi(p.dueTotali && !r.scadenzaTolta, c.cartellaReportOperatore, c.cartellaReport);
    // A failure to mark the dates goes to esitoDate and not to esito, so the rows and the report
    // remain a valid result.
    if (c.modoVisita)
        r.esitoDate = SegnaDataBuoniCattivi(c.tabMovimenti, c.dataSituazione, &r.movimentiMarcati);
    return r;
}

} // namespace

EsitoBuoniCattivi CalcolaBuoniCattivi(bool stampa, const ContestoBuoniCattivi& c, const PannelloBuoniCattivi& p)
{
    // One write to disk for the whole run: each step is a savepoint of this
    // transaction, and a failed step is undone on its own before the rest
    // (the emptied tables, the copy made so far) is kept.
    Database& d = db();
    Transaction tutto(d);
    EsitoBuoniCattivi r = bcCalcola(stampa, c, p);
    // The order of the tests matters: commit() runs before r.ok() is asked, so what a failed run
    // left behind is committed too. The result is replaced only when the run succeeded and the
    // commit did not, and it is then rebuilt from scratch so that no figures or report name from
    // the lost run survive.
    if (tutto.active() && !tutto.commit() && r.ok()) {
        r = EsitoBuoniCattivi{};
        r.errore = EsitoBuoniCattivi::Errore::Aggiornamento;
        r.esito = Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO"),
                                 QStringLiteral("Errore: ") + d.lastError());
    }
    return r;
}

} // namespace vestra
