/*
 * Builds the rows of the average-interest report and stores them in the two print tables.
 * PreparaInteressiMedi totals the classes, gets the daily gain from GuadagnoGiornaliero, writes
 * the heading row, then has RigheInteressiMedi turn the movement table into rows and inserts them
 * one by one. The daily gain has to be known before the rows, since a row's share is that gain
 * times its days. Read errors arrive as ErroreDati, are turned into the local FallimentoIM like
 * the database errors, and end up in the returned Esito.
 */
#include "situation/InteressiMedi.h"

#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "situation/StampaSituazione.h"

namespace vestra {

namespace {

const QString kImportoIM = QStringLiteral("#,###,###,##0.00");

QString dataIM(int giorno)
{
    return formatDate(dateFromDayNumber(giorno), QStringLiteral("dd/mm/yyyy"));
}

double dueIM(double v) { return roundByFormat(v, 2); }

// Type and sign must both fit; a movement that fails this gets no row of its own unless it is the
// last one read.
bool qualificaIM(char tipo, char segno)
{
    return (tipo == 'V' || tipo == 'P' || tipo == 'X') && (segno == '+' || segno == '-');
}

// Thrown inside the transaction so that failures leave by one catch. errore is filled at the
// throw, while the last database error is still that of the failed step.
struct FallimentoIM {
    QString messaggio, errore;
};

} // namespace

double GuadagnoGiornaliero(double saldo, double investito, int giorni, double fattoreValuta)
{
    // A period of no day has no daily gain (rather than a division by zero).
    if (giorni <= 0)
        return 0;
    // For example, a balance of 10500 against 10000 invested, over 200 days at factor 1, gives 500
    // / 200 = 2.5 a day.
    return roundByFormat((saldo - investito) * fattoreValuta / giorni, 6);
}

std::vector<RigaInteressiMedi> RigheInteressiMedi(const QString& tab, double guadagno, int dataAl,
                                                  double fattoreValuta)
{
    // The table name goes into the SQL as text, since a name cannot be bound, so it is checked
    // before the query is built.
    if (!nomeTabellaValido(tab))
        throw ErroreDati(QStringLiteral("Tabella dei movimenti non valida: ") + tab);
    Database& d = db();
    LetturaVeloce q(d, QStringLiteral("SELECT T.MovData, T.MovImporto, C.Segno, C.Tipo FROM %1 AS T"
                                      " INNER JOIN TabCausali AS C ON T.MovCausale = C.Codice"
                                      " ORDER BY T.MovData, T.MovCodice")
                           .arg(tab));
    if (!q.ok())
        throw ErroreDati(q.error());

    std::vector<RigaInteressiMedi> righe;
    double capitale = 0;
    // Writes one row and carries the capital forward. capitale is shared by reference between
    // calls, so the calls must follow the order of the movements.
    auto scrivi = [&](int data, int giorni, char segno, double importo) {
        RigaInteressiMedi r;
        r.data = data;
        r.giorni = giorni;
        if (segno == '-') {
            capitale -= importo;
            r.prelievo = importo;
        } else if (segno == '+') {
            capitale += importo;
            r.versamento = importo;
        } else {
            r.conImporti = false;
        }
        r.capitale = dueIM(capitale);
        // A gain of 3 a day over 10 days is a share of 30; on a capital of 12000 that is 0.25
        // percent.
        r.quota = dueIM(guadagno * giorni);
        // No capital in force: no percentage rather than a division by zero.
        r.percentuale = dueIM(capitale) != 0 ? dueIM(guadagno * giorni / capitale * 100) : 0;
        righe.push_back(r);
    };

    bool letta = false;
    int ultimoGiorno = 0;          // last qualifying day
    int dataPrec = 0;
    char tipoPrec = 0, segnoPrec = 0;
    double importoPrec = 0;
    while (q.next()) {
        const int giorno = int(q.real(0));
        // A row waits until the next movement is read, because its days run up to that one, both
        // ends counted: day 100 followed by day 110 gives 11, two movements on the same day give
        // 1. The next movement may be of any type.
        if (ultimoGiorno > 0 && qualificaIM(tipoPrec, segnoPrec))
            scrivi(ultimoGiorno, giorno - ultimoGiorno + 1, segnoPrec, importoPrec);
        tipoPrec = q.firstChar(3);
        segnoPrec = q.firstChar(2);
        importoPrec = dueIM(q.real(1) * fattoreValuta);
        dataPrec = giorno;
        letta = true;
        if (qualificaIM(tipoPrec, segnoPrec))
            ultimoGiorno = giorno;
    }
    // Without this test a read broken off midway would pass for a shorter list.
    if (!q.ok())
        throw ErroreDati(q.error());
    // The last movement has no successor, so its days run to dataAl. It is written whatever its
    // type, and its sign alone decides whether it moves the capital. An empty table gives no row.
    if (letta)
        scrivi(dataPrec, dataAl - dataPrec + 1, segnoPrec, importoPrec);
    return righe;
}

EsitoInteressiMedi PreparaInteressiMedi(const ContestoInteressiMedi& c)
{
    EsitoInteressiMedi e;
    // Returns before the print tables are touched, so they keep their former content.
    if (c.classi.empty()) {
        e.nessunaClasse = true;
        return e;
    }
    for (const TotaleClasse& t : c.classi) {
        e.investito += t.investito;
        e.saldo += t.saldo;
    }
    e.giorni = c.dataAl - c.dataDal + 1;
    e.guadagno = GuadagnoGiornaliero(e.saldo, e.investito, e.giorni, c.fattoreValuta);

    Database& d = db();
    try {
        Transaction tr(d);
        if (!tr.active() || !d.exec(QStringLiteral("DELETE FROM PrtTesta")) || !d.exec(QStringLiteral("DELETE FROM PrtCorpo")))
            throw FallimentoIM{kStampaSitErrore1, d.lastError()};
        ScritturaVeloce wt(d, QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5,"
                                             " TCampo6, TCampo7, TCampo8, TCampo9, TCampo10, TCampo11, TNumero1)"
                                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        ScritturaVeloce wc(d, QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CNumero1, CNumero2, CNumero3, CNumero4,"
                                             " CNumero5, CNumero6) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        if (!wt.ok() || !wc.ok())
            throw FallimentoIM{kStampaSitErrore2, !wt.ok() ? wt.error() : wc.error()};

        // Investment and balance take the currency factor here. e.guadagno already contains it
        // from GuadagnoGiornaliero and must not be multiplied again.
        const double f = c.fattoreValuta;
        wt.bind(0, c.codiceTesto);
        wt.bind(1, c.nomeTesto);
        wt.bind(2, dataIM(c.dataDal));
        wt.bind(3, dataIM(c.dataAl));
        wt.bind(4, c.dataVisita > 0 ? dataIM(c.dataVisita) : QStringLiteral(" "));
        wt.bind(5, formatNumber(e.investito * f, kImportoIM));
        wt.bind(6, formatNumber(e.saldo * f, kImportoIM));
        wt.bind(7, formatNumber((e.saldo - e.investito) * f, kImportoIM));
        wt.bind(8, formatNumber(c.percTotale, kImportoIM));
        wt.bind(9, formatNumber(c.tirTotale, kImportoIM));
        wt.bind(10, formatNumber(e.guadagno, QStringLiteral("#0.000000")));
        wt.bind(11, e.giorni);
        if (!wt.run())
            throw FallimentoIM{kStampaSitErrore3, wt.error()};

        std::vector<RigaInteressiMedi> righe;
        // The outer catch takes FallimentoIM alone, so an ErroreDati would otherwise leave the
        // function.
        try {
            righe = RigheInteressiMedi(c.tabMovimenti, e.guadagno, c.dataAl, f);
        } catch (const ErroreDati& x) {
            throw FallimentoIM{kStampaSitErrore3, x.testo()};
        }
        for (const RigaInteressiMedi& r : righe) {
            wc.bind(0, dataIM(r.data));
            if (r.conImporti) {
                wc.bind(1, r.prelievo);
                wc.bind(2, r.versamento);
            } else {
                // Null keeps a row without amounts distinct from a movement of zero.
                wc.bindNull(1);
                wc.bindNull(2);
            }
            wc.bind(3, r.capitale);
            wc.bind(4, r.giorni);
            wc.bind(5, r.quota);
            wc.bind(6, r.percentuale);
            if (!wc.run())
                throw FallimentoIM{kStampaSitErrore3, wc.error()};
        }
        if (!tr.commit())
            throw FallimentoIM{kStampaSitErrore3, d.lastError()};
        // Set after the commit, so a failed run reports 0 rows although its totals are already
        // filled in.
        e.righe = int(righe.size());
    } catch (const FallimentoIM& x) {
        e.esito = Esito::fallito(x.messaggio, x.errore);
    }
    return e;
}

} // namespace vestra
