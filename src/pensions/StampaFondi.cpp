/*
 * Fills the print tables of the two pension reports from the rows the valuation left in
 * MovimentiFinti. PreparaStampaFondi empties the tables, opens a transaction, writes the header,
 * reads the valuation rows once and hands them to one of two writers: StampaRigheFondi for a row
 * per fund, StampaDettaglioFondi for a row per movement. A step that fails inside the transaction
 * throws a Fallimento, which PreparaStampaFondi catches, rolls back and turns into the result. The
 * valuation must have run first, and the order in which righeValutate reads its rows is the order
 * of both prints.
 */
#include "pensions/StampaFondi.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariantList>
#include <map>
#include <vector>

#include "pensions/GrigliaFondi.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"
#include "services/LayoutGriglie.h"

namespace vestra {

namespace {

const QString kErrore1 = QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA");
const QString kErrore2 = QStringLiteral("ERRORE 2: APERTURA TEMPORANEI DI STAMPA");
const QString kErrore3 = QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");

// A day of 0 or less gives a single blank, not an empty text.
QString data(int giorno, const char* formato)
{
    return giorno > 0 ? formatDate(dateFromDayNumber(giorno), QString::fromLatin1(formato)) : QStringLiteral(" ");
}

// A failure inside the transaction: the step's text and the reason.
struct Fallimento {
    QString errore;
};

struct RigaValutata {
    QString mandato, prodottoCod, prodottoDes, categoria, gruppo;
    double vLordo = 0, vNetto = 0, tLordP = 0, tLordN = 0, tNettP = 0, tNettN = 0, pLordo = 0, pNetto = 0;
    // plusMinus is read from FinRNetto and saldo from FinRlordo, the sense in which the pension
    // valuation fills those two.
    double plusMinus = 0, saldo = 0, quote = 0, effettivo = 0;
};

std::vector<RigaValutata> righeValutate(Database& d)
{
    QSqlQuery q = d.query(QStringLiteral(
        "SELECT FinMandato, FinProdottoCod, FinProdottoDes, FinCategoria, FinGruppo, FinVLordo, FinVNetto, FinTLordP,"
        " FinTLordN, FinTNettP, FinTNettN, FinPLordo, FinPNetto, FinRNetto, FinRlordo, FinQuote, FinEffett"
        " FROM MovimentiFinti ORDER BY FinGruppo, FinCategoria, FinMandato"));
    if (!q.isActive())
        throw Fallimento{d.lastError()};
    std::vector<RigaValutata> v;
    while (q.next()) {
        RigaValutata r;
        // Trimmed because the code is later looked up in maps keyed by trimmed codes.
        r.mandato = q.value(0).toString().trimmed();
        r.prodottoCod = q.value(1).toString();
        r.prodottoDes = q.value(2).toString();
        r.categoria = q.value(3).toString();
        r.gruppo = q.value(4).toString();
        // The pointers follow the query's columns 5 to 16: FinVLordo at i = 0 goes to vLordo,
        // FinRNetto at i = 8 to plusMinus, FinEffett at i = 11 to effettivo. A column added or
        // moved in the SELECT must be matched here and in the loop's bound.
        double* numeri[] = {&r.vLordo, &r.vNetto, &r.tLordP, &r.tLordN, &r.tNettP, &r.tNettN, &r.pLordo,
                            &r.pNetto, &r.plusMinus, &r.saldo, &r.quote, &r.effettivo};
        for (int i = 0; i < 12; ++i)
            *numeri[i] = ValoreNumerico(q.value(5 + i));
        v.push_back(r);
    }
    return v;
}

void scrivi(Database& d, const QString& sql, const QVariantList& valori)
{
    if (!d.exec(sql, valori))
        throw Fallimento{d.lastError()};
}

int StampaRigheFondi(Database& d, const OpzioniStampaFondi& o, const std::vector<RigaValutata>& righe,
                    QString& ultimo)
{
    QStringList mandati;
    for (const RigaValutata& r : righe)
        mandati << r.mandato;
    std::map<QString, QString> prime;
    try {
        // One call gives the first dates of all the mandates, from the stored movements in
        // tabMovimenti and not from the client's copy, which is limited to the period.
        prime = PrimeDateMandati(mandati, o.tabMovimenti);
    } catch (const ErroreDati& e) {
        // Turned into a Fallimento, the one type PreparaStampaFondi catches; an ErroreDati left as
        // it is would go past its rollback and its error text.
        throw Fallimento{e.testo()};
    }
    const QString sql = QStringLiteral(
        "INSERT INTO PrtPensioni (Mandato, DataIni, ProdottoCod, ProdottoDes, Categoria, Gruppo, Percorso,"
        " Frazionamento, Sito, UserID, PassWd, Note, VersatoI, VersatoS, VersatoA, Prelevato, PlusMinus, Saldo, Quote,"
        " InvEff, DescrRC1, DescrRC2, DescrRC3, DescrRC4, Rendita1, Rendita2, Rendita3, Rendita4, Capitale1,"
        " Capitale2, Capitale3, Capitale4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const double f = o.fattoreValuta;
    int n = 0;
    for (const RigaValutata& r : righe) {
        DatiBaseMandato b;
        try {
            b = LeggiDatiBaseMandato(r.mandato);
        } catch (const ErroreDati& e) {
            throw Fallimento{e.testo()};
        }
        if (!b.trovato)
            b = DatiBaseMandato{};   // path, frequency, site and user empty, the notes " "
        const auto prima = prime.find(r.mandato);
        // The balance the grid shows: the plus/minus is part of it.
        const auto mostrato = o.saldi.find(r.mandato);
        // A fund missing from o.saldi, with a valued balance of 1000 and a plus/minus of -20,
        // prints 980; a listed one prints the listed figure with nothing added.
        const double saldo = mostrato != o.saldi.end() ? mostrato->second : r.saldo + r.plusMinus;
        // The site's password never reaches a print.
        QVariantList v{r.mandato, prima != prime.end() ? prima->second : QStringLiteral(" "), r.prodottoCod,
                       r.prodottoDes, r.categoria, r.gruppo, b.percorso, b.frazionamento, b.sito, b.utente,
                       QString(), b.note,
                       (o.lordo ? r.vLordo : r.vNetto) * f, (o.lordo ? r.tLordP : r.tLordN) * f,
                       (o.lordo ? r.tNettP : r.tNettN) * f, (o.lordo ? r.pLordo : r.pNetto) * f, r.plusMinus * f,
                       saldo * f, r.quote, r.effettivo * f};
        // Only the options with both figures above 0, packed from slot 1.
        QVariantList descr, rendite, capitali;
        for (int i = 0; i < 4; ++i) {
            // ImportiFondo holds four annuities at 0 to 3 and the matching capitals at 4 to 7.
            // With the default labels, the pairs 500/9000, 100/0, 300/6000 and 0/0 put TOTALE in
            // slot 1 and 1/2 in slot 2; 1/3 and 2/3 are left out.
            const double rendita = b.ImportiFondo[size_t(i)], capitale = b.ImportiFondo[size_t(i + 4)];
            if (rendita > 0 && capitale > 0) {
                descr << o.opzioni[size_t(i)];
                rendite << rendita * f;
                capitali << capitale * f;
            }
        }
        // Nulls fill the free slots: the INSERT has 32 markers, and the 20 values already in v
        // leave twelve to supply.
        while (descr.size() < 4) {
            descr << QVariant();
            rendite << QVariant();
            capitali << QVariant();
        }
        // Appending a list adds its elements one by one, here in the order of the DescrRC, Rendita
        // and Capitale columns.
        v << descr << rendite << capitali;
        scrivi(d, sql, v);
        ++n;
        ultimo = r.mandato;
    }
    return n;
}

int StampaDettaglioFondi(Database& d, const OpzioniStampaFondi& o, const std::vector<RigaValutata>& righe,
                   QString& ultimo)
{
    // Checked first because the name is placed in the SQL text below.
    if (!nomeTabellaValido(o.tabLavoro))
        throw Fallimento{QStringLiteral("tabella %1 non valida").arg(o.tabLavoro)};
    // Every valued mandate's movements in one read: each movement once,
    // whatever the number of holders; the mandate's plan description may
    // be missing.
    QString sql = QStringLiteral(
                      "SELECT m.MovCodice, m.MovMandato, m.MovTipo, p.Descrizione, c.Descrizione, mo.Descrizione,"
                      " c.Segno, m.MovImporto, m.MovQuote, m.MovData, m.MovIndice, m.MovSpese, m.MovCommissioni"
                      " FROM %1 m INNER JOIN Mandati ma ON ma.ManMandato = m.MovMandato"
                      " INNER JOIN TabProdotti p ON p.Codice = ma.ManProdotto"
                      " INNER JOIN TabCausali c ON c.Codice = m.MovCausale"
                      " LEFT JOIN TabModalita mo ON mo.Codice = ma.ManPiano"
                      " WHERE m.MovMandato IN (SELECT FinMandato FROM MovimentiFinti)"
                      " AND EXISTS (SELECT 1 FROM Cointestatari WHERE Cointestatari.CoMandato = ma.ManMandato)")
                      .arg(o.tabLavoro);
    const bool conTipo = o.tipoCausale != QLatin1Char(' ');
    if (conTipo)
        sql += QStringLiteral(" AND c.Tipo = ?");
    sql += QStringLiteral(" ORDER BY m.MovMandato, m.MovData, m.MovCodice");
    // Thousands of rows per print: read and written straight on the engine.
    LetturaVeloce q(d, sql);
    if (conTipo)
        q.bind(0, QString(o.tipoCausale));
    ScritturaVeloce w(d, QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6,"
                                        " CCampo7, CNumero1, CNumero2, CNumero3, CNumero4, CNumero5)"
                                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!q.ok() || !w.ok())
        throw Fallimento{q.ok() ? w.error() : q.error()};
    // Each mandate's rows, in the order read (by date): one text block per
    // row, written afterwards in the valuation's order.
    struct Movimento {
        QByteArray codice, mandato, prodotto, causale, piano, tipo;
        int data = 0;
        double importo = 0, indice = 0, quote = 0, spese = 0, commissioni = 0;
    };
    QHash<QString, std::vector<Movimento>> perMandato;
    while (q.next()) {
        // A causal with '-' turns an amount of 250 and 10 units into -250 and -10; any other sign
        // leaves them as stored. Charges and commissions take no sign.
        const double segno = q.firstChar(6) == '-' ? -1 : 1;
        Movimento m;
        m.codice = AllineaTesto(q.text(0).trimmed(), 6).toUtf8();
        m.mandato = q.bytes(1).toByteArray();
        m.tipo = q.bytes(2).toByteArray();
        m.prodotto = q.bytes(3).toByteArray();
        m.causale = q.bytes(4).toByteArray();
        m.piano = q.bytes(5).toByteArray();
        m.importo = q.real(7) * segno;
        m.quote = q.real(8) * segno;
        m.data = int(q.real(9));
        m.indice = q.real(10);
        m.spese = q.real(11);
        m.commissioni = q.real(12);
        // The key is trimmed and in capitals, as the valuation's code is when looked up below, so
        // " ab12" and "AB12" meet. The block itself keeps the code as stored, for the print.
        perMandato[QString::fromUtf8(m.mandato).trimmed().toUpper()].push_back(std::move(m));
    }
    if (!q.ok())
        throw Fallimento{q.error()};
    int n = 0;
    QSet<QString> fatti;
    // In the order of the valuation rows, each mandate once.
    for (const RigaValutata& r : righe) {
        const QString chiave = r.mandato.toUpper();
        if (fatti.contains(chiave))
            continue;
        fatti.insert(chiave);
        const auto it = perMandato.constFind(chiave);
        // A valued mandate without movements of the asked kind writes nothing and does not become
        // the last one printed.
        if (it == perMandato.constEnd())
            continue;
        for (const Movimento& m : *it) {
            w.bind(0, QByteArrayView(m.codice));
            w.bind(1, QByteArrayView(m.mandato));
            w.bind(2, QByteArrayView(m.prodotto));
            w.bind(3, QByteArrayView(data(m.data, "dd/mm/yy").toUtf8()));
            w.bind(4, QByteArrayView(m.causale));
            w.bind(5, QByteArrayView(m.piano));
            w.bind(6, QByteArrayView(m.tipo));
            // The numbers follow CNumero1 to CNumero5, where the index comes before the units,
            // unlike in the SELECT.
            w.bind(7, m.importo);
            w.bind(8, m.indice);
            w.bind(9, m.quote);
            w.bind(10, m.spese);
            w.bind(11, m.commissioni);
            if (!w.run())
                throw Fallimento{w.error()};
            ++n;
        }
        ultimo = r.mandato;
    }
    return n;
}

} // namespace

QString FileModuloFondi(const QString& file)
{
    // "Pensioni" becomes "Pensioni.rpt"; "SITXCLID.RPT" stays as it is, and so does a name with
    // ".rpt" in the middle.
    return file.toUpper().contains(QLatin1String(".RPT")) ? file : file + QStringLiteral(".rpt");
}

EsitoStampaFondi PreparaStampaFondi(const OpzioniStampaFondi& o)
{
    EsitoStampaFondi e;
    Database& d = db();
    // These run before the transaction below opens, so its rollback goes back to emptied tables
    // and not to the previous print.
    for (const char* t : {"PrtTesta", "PrtCorpo", "PrtPensioni"}) {
        if (!d.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t))) {
            e.esito = Esito::fallito(kErrore1, d.lastError());
            return e;
        }
    }
    Transaction tr(d);
    if (!tr.active()) {
        e.esito = Esito::fallito(kErrore2, d.lastError());
        return e;
    }
    try {
        const TestataStampaFondi& t = o.testa;
        QVariantList testa{t.codice, t.nome, data(t.dataPrima, "dd/mm/yyyy"), data(t.dataStampa, "dd/mm/yyyy"),
                           t.nettoLordo};
        // Ten converted amounts after five texts make up the 15 markers of the INSERT.
        for (double x : t.numeri)
            testa << x * o.fattoreValuta;
        scrivi(d, QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TNumero1,"
                                 " TNumero2, TNumero3, TNumero4, TNumero5, TNumero6, TNumero7, TNumero8, TNumero9,"
                                 " TNumero10) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               testa);
        const std::vector<RigaValutata> righe = righeValutate(d);
        // With nothing valued, the header row just written is taken back and the result is marked
        // vuota, without an error text.
        if (righe.empty()) {
            tr.rollback();
            e.vuota = true;
            return e;
        }
        e.righe = o.dettaglio ? StampaDettaglioFondi(d, o, righe, e.ultimoMandato)
                              : StampaRigheFondi(d, o, righe, e.ultimoMandato);
        // A detail that finds no movement still commits, with the header in PrtTesta and righe at
        // 0.
        if (!tr.commit())
            throw Fallimento{d.lastError()};
    } catch (const Fallimento& f) {
        tr.rollback();
        e.esito = Esito::fallito(kErrore3, f.errore);
        // The count is already set when it is the commit that fails, so it is put back to 0;
        // ultimoMandato is kept and names the last mandate completed.
        e.righe = 0;
    }
    return e;
}

} // namespace vestra
