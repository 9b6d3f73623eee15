/*
 * Works out, for each holder and mandate of one product, the average cost of the units held, and
 * lists those whose cost falls within a band around a given cost. CalcolaCostoMedio reads the
 * movements sorted by holder and mandate, sums them in a Gruppo and turns each finished group into
 * a row. TestiRigaCostoMedio formats a row as cell texts, and StampaCostoMedio copies such texts
 * into the temporary print tables. The Cm column constants tie headings, cells and print fields
 * together, so their order must agree everywhere.
 */
#include "movements/CostoMedioProdotto.h"

#include <cmath>

#include "core/CodiciTabelle.h"
#include "core/db/Archivi.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

namespace {

struct Colonna {
    const char* intestazione;
    int larghezza;
};
// Indexed by the Cm constants: an entry moved here must also move there and in
// TestiRigaCostoMedio.
constexpr Colonna kColonne[CmNumeroColonne] = {
    {"PRG", 360},           {" MANDATO ", 1000},     {"        RAGIONE SOCIALE", 3450},
    {"  COSTO MEDIO", 1500}, {"  DIFFERENZA", 1500}, {"  %", 850},
    {"       SALDO", 1510},  {"    IMP.LORDO", 1510}, {"    IMP.NETTO", 1510},
    {" QUOTE TOTALI", 1510},
};

const QString kFormatoTre = QStringLiteral("#,###,###,##0.000");

// The sums of one holder's mandate.
struct Gruppo {
    QString mandato;
    int cliente = 0;
    QString nome;
    // The purchase sums grow only with \"+\" movements, while lordo, netto and quote also go down
    // with \"-\" ones.
    double lordo = 0, netto = 0, lordoAcquisti = 0, nettoAcquisti = 0, quote = 0, quoteAcquistate = 0;
};

} // namespace

QString IntestazioneCostoMedio(int colonna)
{
    return colonna >= 0 && colonna < CmNumeroColonne ? QString::fromLatin1(kColonne[colonna].intestazione) : QString();
}

int LarghezzaCostoMedio(int colonna)
{
    return colonna >= 0 && colonna < CmNumeroColonne ? kColonne[colonna].larghezza : 0;
}

EsitoCostoMedio CalcolaCostoMedio(const RichiestaCostoMedio& r)
{
    EsitoCostoMedio e;
    // With no product, index or cost there is nothing to compare; eseguito is left as it was
    // constructed, as it is for a code that is not found.
    if (r.prodotto.trimmed().isEmpty() || r.indiceAttuale == 0 || r.costo == 0)
        return e;
    const QString& t = r.tabellaMovimenti;
    // The name becomes part of the SQL text, where a bound parameter cannot stand for a table, so
    // it is checked before the query is built.
    if (!TabellaMovimentiValida(t)) {
        e.esito = Esito::fallito(QStringLiteral("ARCHIVIO DEI MOVIMENTI NON VALIDO"), t);
        return e;
    }
    // The product row the code names by the code rule; its mandates name it
    // by its stored key.
    QString prodotto;
    try {
        const auto riga = TrovaCodice({QStringLiteral("TabProdotti"), QStringLiteral("Codice")}, r.prodotto);
        if (!riga)
            return e;
        prodotto = riga->chiave;
    } catch (const ErroreDati& x) {
        e.esito = Esito::fallito(QStringLiteral("ERRORE NELLA TABELLA PRODOTTI"), x.testo());
        return e;
    }
    // Set before the reading starts, so it stays true even when the reading fails; esito tells the
    // two cases apart.
    e.eseguito = true;
    // A mandate with two holders returns each movement twice, once under each holder, and so gives
    // two rows with the full amounts. The ORDER BY is essential: the loop below recognises a group
    // only while its movements follow one another.
    LetturaVeloce q(db(),
                    QStringLiteral("SELECT %1.MovMandato, %1.MovImporto, %1.MovQuote, %1.MovSpese, %1.MovCommissioni, "
                                   "Clienti.CliRagsoc, Clienti.CliCodice, TabCausali.Tipo, TabCausali.Segno"
                                   " FROM %1 INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato"
                                   " INNER JOIN TabCausali ON TabCausali.Codice = %1.MovCausale"
                                   " INNER JOIN Cointestatari ON Cointestatari.CoMandato = Mandati.ManMandato"
                                   " INNER JOIN Clienti ON Clienti.CliCodice = Cointestatari.CoCliente"
                                   " WHERE Mandati.ManProdotto = ?"
                                   " ORDER BY Clienti.CliRagsoc, Clienti.CliCodice, %1.MovMandato")
                        .arg(t));
    q.bind(0, prodotto);

    const double c = r.costo;
    // The limit is a percentage of the cost or an amount, and its sign picks the side of the band.
    // With a cost of 10, a limit of 5 percent gives 10 to 10.5, and one of -5 percent gives 9.5 to
    // 10.
    const double l = r.percento ? c * r.limite / 100 : r.limite;
    const double basso = l >= 0 ? c : c + l;
    const double alto = l >= 0 ? c + l : c;

    auto chiudi = [&](const Gruppo& g) {
        // Rounding first makes a tiny remainder left by the sums count as zero, so a mandate that
        // has been emptied is not listed.
        const double quote = roundByFormat(g.quote, 3);
        if (quote <= 0)
            return;
        const double base = r.lordo ? g.lordo : g.netto;
        const double acquisti = r.lordo ? g.lordoAcquisti : g.nettoAcquisti;
        double a = 0;
        // Either the purchases alone or the net outlay is averaged. After 100 units bought for
        // 1000 and 40 paid out for 480, the first way gives 1000 / 100 = 10 and the second 520 /
        // 60 = 8.667.
        if (r.cmMovPos)
            a = g.quoteAcquistate != 0 ? acquisti / g.quoteAcquistate : 0;
        else
            a = base / quote;
        // More money paid out than paid in makes the outlay negative; the cost is then shown as 0.
        if (a < 0)
            a = 0;
        // Both ends of the band are included.
        if (a < basso || a > alto)
            return;
        RigaCostoMedio riga;
        riga.mandato = g.mandato;
        riga.cliente = g.cliente;
        riga.nome = g.nome;
        riga.costoMedio = a;
        // With an index of 12, a cost of 10 and 60 units the difference is 120; on a base of 520
        // that is 23.08 percent. The base is taken without its sign, so the percentage keeps the
        // sign of the difference.
        riga.differenza = (r.indiceAttuale - a) * quote;
        riga.percentuale = base == 0 ? 0 : riga.differenza * 100 / std::fabs(base);
        riga.saldo = c * quote;
        riga.lordo = g.lordo;
        riga.netto = g.netto;
        riga.quote = quote;
        e.righe.push_back(riga);
    };

    Gruppo g;
    bool aperto = false;
    while (q.next()) {
        const QString mandato = q.text(0);
        const int cliente = q.integer(6);
        // A change of holder or mandate closes the group in progress before the new one starts
        // from zero.
        if (!aperto || cliente != g.cliente || mandato != g.mandato) {
            if (aperto)
                chiudi(g);
            g = Gruppo();
            g.mandato = mandato;
            g.cliente = cliente;
            g.nome = q.text(5);
            aperto = true;
        }
        const double importo = q.real(1), quote = q.real(2);
        // Charges and commissions are taken off the amount for both signs of movement.
        const double netto = importo - q.real(3) - q.real(4);
        const QString tipo = q.text(7).trimmed();
        const QString segno = q.text(8).trimmed();
        // The sign alone decides how the units move; the amounts also need one of the listed
        // types, so other movements change the units without touching the cost.
        if (segno == QLatin1String("+")) {
            if (tipo == QLatin1String("V") || tipo == QLatin1String("T") || tipo == QLatin1String("S")) {
                g.lordo += importo;
                g.netto += netto;
                g.lordoAcquisti += importo;
                g.nettoAcquisti += netto;
            }
            g.quote += quote;
            g.quoteAcquistate += quote;
        } else if (segno == QLatin1String("-")) {
            if (tipo == QLatin1String("P") || tipo == QLatin1String("T") || tipo == QLatin1String("S")) {
                g.lordo -= importo;
                g.netto -= netto;
            }
            g.quote -= quote;
        }
    }
    // Groups closed before the error are dropped, so the caller never gets a partial list.
    if (!q.ok()) {
        e.righe.clear();
        e.esito = Esito::fallito(QStringLiteral("ERRORE NELLA LETTURA DEI MOVIMENTI"), q.error());
        return e;
    }
    // No further movement follows the last group to close it, so it is closed here.
    if (aperto)
        chiudi(g);
    return e;
}

QStringList TestiRigaCostoMedio(const RigaCostoMedio& r, int prg, const FormatiEleMov& f)
{
    // Cut and then padded, so the name takes exactly 35 characters and the column stays aligned.
    QString nome = r.nome.left(35);
    nome = nome.leftJustified(35);
    return {AllineaTesto(prg, 3),
            r.mandato,
            AllineaTesto(formatNumber(r.cliente, QStringLiteral("#####0")), 6) + QLatin1Char('-') + nome,
            AllineaTesto(formatNumber(r.costoMedio, kFormatoTre), 14),
            ImportoEleMov(r.differenza, f),
            AllineaTesto(formatNumber(r.percentuale, QStringLiteral("#0.00")), 7),
            ImportoEleMov(r.saldo, f),
            ImportoEleMov(r.lordo, f),
            ImportoEleMov(r.netto, f),
            AllineaTesto(formatNumber(r.quote, kFormatoTre), 14)};
}

Esito StampaCostoMedio(const TestataCostoMedio& t, const QVector<QStringList>& righe)
{
    const QString e1 = QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA");
    const QString e3 = QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    Database& d = db();
    // Clearing and refilling share one transaction, and each failure returns before the commit.
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(e1, d.lastError());
    // PrtPiede is emptied too, although no footer is written here.
    for (const char* tabella : {"PrtTesta", "PrtCorpo", "PrtPiede"})
        if (!d.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabella)))
            return Esito::fallito(e1, d.lastError());
    if (!d.exec(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TCampo6, TCampo7) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {t.prodotto, t.descrizione, t.indice, t.costo, QStringLiteral(" "), t.limite,
                 QString::number(t.tipoLimite)}))
        return Esito::fallito(e3, d.lastError());
    // A number cell is read back as the number it shows; an empty one is 0.
    auto numero = [](const QStringList& c, int i) {
        bool ok = false;
        // A row with too few cells yields an empty text here, not an index error.
        const double v = parseNumber(c.value(i).trimmed(), &ok);
        return ok ? v : 0.0;
    };
    // The difference and the two amounts go into number fields, the other cells as text. The total
    // units have no field here. The values below must follow this order of fields.
    const QString sql = QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CNumero1, CCampo5, "
                                       "CCampo6, CNumero2, CNumero3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const QStringList& c : righe)
        if (!d.exec(sql, {c.value(CmPrg), c.value(CmMandato), c.value(CmRagioneSociale), c.value(CmCostoMedio),
                          numero(c, CmDifferenza), c.value(CmPercentuale), c.value(CmSaldo), numero(c, CmLordo),
                          numero(c, CmNetto)}))
            return Esito::fallito(e3, d.lastError());
    if (!tr.commit())
        return Esito::fallito(e3, d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
