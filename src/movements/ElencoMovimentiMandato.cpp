/*
 * Loads a mandate's movements from a work table, adding running cost, present value and gain to
 * each, and turns them into grid texts, status figures and print rows. CaricaMovimenti does it in
 * one pass, so a row's average cost depends on the rows read before it and changes with the sort
 * order. TestiRigaEleMov lays the cells out by the Em column constants, and StampaMovimenti takes
 * rows of texts by those same positions and reads the numbers back from them. Column order is thus
 * shared by headings, cells and print. LeggiIntestatari works apart from this and supplies the
 * holder names and labels.
 */
#include "movements/ElencoMovimentiMandato.h"

#include <cmath>
#include <optional>

#include "core/db/Archivi.h"
#include "core/db/Mandato.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

const QString kFormatoQuote = QStringLiteral("#,###,###,##0.000");
const QString kFormatoDue = QStringLiteral("#,###,###,##0.00");

struct Colonna {
    const char* intestazione;
    int larghezza;
};
// Indexed by the Em constants, so the order here must follow theirs. A missing entry at the end
// still compiles and leaves a null heading with width 0; one too many does not compile.
constexpr Colonna kColonne[EmNumeroColonne] = {
    {"PRG", 440},         {"MOVIM.", 800},       {"X", 190},          {"  DATA ", 900},
    {"CAUSALE", 3000},    {"S", 190},            {"     IMPORTO", 1600}, {"COSTO MEDIO", 1400},
    {"    INDICE", 1400}, {"   QUOTE", 1400},    {"  CAMBIO", 1000},  {" VALORE ATT.", 1400},
    {"PLUS/MINUS", 1200}, {" DIFF.%", 900},      {"   SPESE", 1400},  {"COMMISS.", 1400},
    {"IMPORTO ", 1400},
};

// Three decimals, as the units are shown: what shows as 0 is no units.
bool quoteNulle(double q)
{
    // Buying and selling the same units can leave a remainder such as 0.0004 in a floating-point
    // sum. It rounds to 0.000 here, which keeps CaricaMovimenti from dividing by it and showing a
    // huge average cost.
    return roundByFormat(q, 3) == 0;
}

} // namespace

// An index outside the table gives a blank heading. The amount-in-currency heading ends in a blank
// so that the code can follow it: "IMPORTO " and "USD" make "IMPORTO USD".
QString IntestazioneEleMov(int colonna, const QString& valutaEstera)
{
    if (colonna < 0 || colonna >= EmNumeroColonne)
        return {};
    QString t = QString::fromLatin1(kColonne[colonna].intestazione);
    if (colonna == EmImportoValuta)
        t += valutaEstera;
    return t;
}

int LarghezzaEleMov(int colonna)
{
    return colonna >= 0 && colonna < EmNumeroColonne ? kColonne[colonna].larghezza : 0;
}

bool CentrataEleMov(int colonna)
{
    return colonna == EmTipo || colonna == EmSegno;
}

bool DestraEleMov(int colonna)
{
    // Every column from the amount onwards is right-aligned, so a new column placed after it is
    // too, unless it is excluded here.
    return colonna == EmMovimento || colonna >= EmImporto;
}

// Average cost, value, gain and percentage are worked out after the rows are read and the
// progressive number is given at display time, so the statement has no column to sort them by. The
// causal text is refused as well.
bool ColonnaOrdinabileEleMov(int colonna)
{
    switch (colonna) {
    case EmPrg:
    case EmCausale:
    case EmCostoMedio:
    case EmValore:
    case EmPlusMinus:
    case EmDiff:
        return false;
    default:
        return colonna > 0 && colonna < EmNumeroColonne;
    }
}

// The text is appended straight after the WHERE clause, hence its leading blank. The two groups
// treat a verso other than 1 or 2 differently: code, type, date, sign and rate go ascending, the
// amounts descending. A column not listed gives no ORDER BY at all.
QString OrdineEleMov(int colonna, int verso)
{
    const QString giu = verso == 2 ? QStringLiteral(" DESC") : QString();
    const QString versoImporto = verso == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // Types, signs and rates repeat often; date and then code put equal rows in a fixed order, on
    // which the running figures of CaricaMovimenti depend.
    const QString poi = QStringLiteral(", MovData, MovCodice");
    switch (colonna) {
    case EmMovimento:
        return QStringLiteral(" ORDER BY MovCodice") + giu;
    case EmTipo:
        return QStringLiteral(" ORDER BY MovTipo") + giu + poi;
    case EmData:
        return QStringLiteral(" ORDER BY MovData") + giu + QStringLiteral(", MovCodice");
    case EmSegno:
        return QStringLiteral(" ORDER BY TabCausali.Segno") + giu + poi;
    case EmCambio:
        return QStringLiteral(" ORDER BY MovIndiceCmb") + giu + poi;
    case EmImporto:
        return QStringLiteral(" ORDER BY MovImporto") + versoImporto;
    case EmIndice:
        return QStringLiteral(" ORDER BY MovIndiceMon") + versoImporto;
    case EmQuote:
        return QStringLiteral(" ORDER BY MovQuote") + versoImporto;
    case EmSpese:
        return QStringLiteral(" ORDER BY MovSpese") + versoImporto;
    case EmCommissioni:
        return QStringLiteral(" ORDER BY MovCommissioni") + versoImporto;
    default:
        return {};
    }
}

// A stop asked for by r.continua is not a failure: the rows and sums gathered so far are returned,
// and the final value is worked out on them. Failures are reported in e.esito.
EsitoEleMov CaricaMovimenti(const RichiestaEleMov& r)
{
    EsitoEleMov e;
    const QString& t = r.tabella;
    // The name is put into the SQL text, where it cannot be bound as a parameter, so it must pass
    // this test first.
    if (!TabellaMovLavoroValida(t)) {
        e.esito = Esito::fallito(QStringLiteral("ARCHIVIO DI LAVORO DEI MOVIMENTI NON VALIDO"), t);
        return e;
    }
    Mandato mandato;
    mandato.setPlManMandato(r.mandato);
    if (!mandato.ClsManLeggiMandato()) {
        e.esito = Esito::fallito(QStringLiteral("ERRORE NELLA TABELLA MANDATI"), db().lastError());
        return e;
    }
    const QString prodotto = mandato.pgManProdotto();
    e.prodotto = prodotto;
    e.contraente = mandato.pgManContraente();
    e.assicurato = mandato.pgManAssicurato();

    // The inner joins decide what is counted: a movement whose causal is not in TabCausali, or
    // whose mandate has a product not in TabProdotti, is neither listed nor summed. The loop reads
    // these columns by position, 0 to 18, so a new one belongs at the end.
    const QString sql =
        QStringLiteral("SELECT DISTINCT %1.MovCodice, %1.MovTipo, %1.MovData, %1.MovImporto, %1.MovSpese, "
                       "%1.MovCommissioni, %1.MovQuote, %1.MovIndice, %1.MovIndiceMon, %1.MovIndiceCmb, "
                       "%1.MovImportoMon, %1.MovPerc1, %1.MovPerc2, TabProdotti.Descrizione, TabProdotti.Moneta, "
                       "TabCausali.Descrizione, TabCausali.Tipo, TabCausali.Azione, TabCausali.Segno"
                       " FROM ((TabCausali INNER JOIN %1 ON TabCausali.Codice = %1.MovCausale)"
                       " INNER JOIN Mandati ON %1.MovMandato = Mandati.ManMandato)"
                       " INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice"
                       " WHERE MovMandato = ?")
            .arg(t)
        + OrdineEleMov(r.colonnaOrdine, r.verso);
    LetturaVeloce q(db(), sql);
    q.bind(0, r.mandato);
    if (!q.ok()) {
        e.esito = Esito::fallito(QStringLiteral("ERRORE NELLA LETTURA DEI MOVIMENTI"), q.error());
        return e;
    }

    // Working sums: the deposits, withdrawals and transfers as the
    // situation sums them, for the same effective investment.
    ImportiMandato conti;
    double baseNetta = 0, baseLorda = 0, quoteAcquistate = 0;
    bool euro = false;
    int conteggio = 0;
    while (q.next()) {
        ++conteggio;
        // Asked once per thousand rows to keep the cost low. The row in hand is dropped on a stop:
        // stopping at 1000 returns 999 rows.
        if (conteggio % 1000 == 0 && r.continua && !r.continua(conteggio))
            break;
        // Currency, rate and unit value belong to the mandate's product and are the same for all
        // its rows, so they are looked up once. A mandate without movements never gets here and
        // keeps the defaults.
        if (conteggio == 1) {
            e.valutaMandato = q.text(14).trimmed();
            // A product without a currency is a euro product.
            if (e.valutaMandato.isEmpty())
                e.valutaMandato = r.opzioni.codEuro;
            euro = e.valutaMandato == r.opzioni.codEuro;
            e.estero = e.valutaMandato != r.opzioni.codLire && !euro && e.valutaMandato != QLatin1String("HEU");
            // A rate of 0 means "no conversion": the later tests on e.cambio > 0 then leave the
            // figures as they are.
            e.cambio = e.estero ? CambioAllaData(e.valutaMandato, r.dataValutazione, r.opzioni).valore : 0;
            e.descrizioneMerce = q.text(13);
            const ValoreIndice v = ValoreIndiceProdotto(prodotto, r.dataValutazione, r.opzioni);
            e.indiceAttuale = v.valore;
            e.indiceEuro = v.valoreEuro();
        }
        RigaEleMov riga;
        riga.codice = q.integer(0);
        riga.tipo = q.text(1);
        riga.data = int(q.real(2));
        riga.importo = q.real(3);
        riga.spese = q.real(4);
        riga.commissioni = q.real(5);
        riga.quote = q.real(6);
        // A MovIndice of exactly 1 marks the row, and TestiRigaEleMov then shows "=" in place of
        // its unit figures.
        riga.uguale = q.real(7) == 1;
        riga.indiceMon = q.real(8);
        riga.indiceCmb = q.real(9);
        const double importoMon = q.real(10);
        const double perc1 = q.real(11), perc2 = q.real(12);
        riga.causale = q.text(15);
        const QString tipo = q.text(16).trimmed();
        const int azione = q.integer(17);
        riga.segno = q.text(18);
        const QString segno = riga.segno.trimmed();
        const double netto = riga.importo - riga.spese - riga.commissioni;

        // A search for an empty text always succeeds, so a blank type must be ruled out first. The
        // callers also ask for a length of one, since a longer type could match as a piece of the
        // list.
        auto tipoIn = [&tipo](const char* elenco) { return !tipo.isEmpty() && QByteArray(elenco).contains(tipo.toLatin1()); };
        // Types X, Y and R leave the unit totals alone, whatever their sign.
        const bool contaQuote = !(tipo == QLatin1String("X") || tipo == QLatin1String("Y") || tipo == QLatin1String("R"));
        // A sign or type that is not exactly one character is passed on as 0 instead of being cut
        // to its first letter.
        const char segno1 = segno.size() == 1 ? segno.front().toLatin1() : 0;
        const char tipo1 = tipo.size() == 1 ? tipo.front().toLatin1() : 0;
        SommaImporti(conti, segno1, tipo1, riga.importo, netto);
        if (segno == QLatin1String("+")) {
            if (tipo.size() == 1 && tipoIn("VTS")) {
                e.costoValuta += riga.indiceMon * riga.quote;
                baseNetta += netto;
                baseLorda += riga.importo;
            }
            // The amount of an X row moves no units; it is kept apart and added to the mandate's
            // value after the loop.
            if (tipo == QLatin1String("X"))
                e.sommaPlusMinus += riga.importo;
            if (contaQuote) {
                e.quoteTotali += riga.quote;
                quoteAcquistate += riga.quote;
            }
        } else if (segno == QLatin1String("-")) {
            if (tipo.size() == 1 && tipoIn("PTS"))
                e.costoValuta -= riga.indiceMon * riga.quote;
            if (tipo == QLatin1String("X"))
                e.sommaPlusMinus -= riga.importo;
            // Lowers the net and the gross deposits by the same full amount, after SommaImporti
            // has dealt with the row, so the effective investment computed below already reflects
            // it.
            if (tipo == QLatin1String("Y") && azione == 91) {
                conti.versatoNetto -= riga.importo;
                conti.versatoLordo -= riga.importo;
            }
            if (contaQuote)
                e.quoteTotali -= riga.quote;
        }
        // The percentage commission, in single precision as it was always kept.
        float perc = float(perc1);
        // A positive second percentage is taken as a share of the first: 2 and 50 give 1 percent,
        // while 2 and 0 leave 2 percent.
        if (perc2 > 0)
            perc = float(perc1 / 100 * perc2);
        // From here perc holds an amount and no longer a rate: 1 percent of 1000 is 10.00.
        perc = float(roundByFormat(double(perc) * riga.importo / 100, 2));
        riga.commissionePerc = double(perc);
        e.totaleSpese += riga.spese;
        e.totaleCommissioni += riga.commissioni + riga.commissionePerc;

        // Worked out again for every row because the average cost below needs the investment up to
        // this row, not the final one.
        e.investitoEffettivo = InvestitoEffettivo(conti, r.netto);
        // Three cases: no units left, cost 0; cmMovPos, the cost of the purchases alone; otherwise
        // the effective investment over the units still held. In the second, 100 units for 1000
        // and 100 for 1200 give 2200 / 200 = 11, and selling 50 of them later leaves it at 11. If
        // no units have been bought yet, the figure of the row before stays.
        if (quoteNulle(e.quoteTotali)) {
            e.costoMedio = 0;
        } else if (r.cmMovPos) {
            double qa = quoteAcquistate;
            // Dividing the units by the rate multiplies the cost by it: 1000 over 100 units at
            // 1.25 is 1000 / 80 = 12.5 per unit in the mandate's currency, where it would be 10
            // without the rate.
            if (e.cambio > 0)
                qa /= e.cambio;
            if (qa > 0)
                e.costoMedio = (r.netto ? baseNetta : baseLorda) / qa;
        } else {
            double qt = e.quoteTotali;
            if (e.cambio > 0)
                qt /= e.cambio;
            e.costoMedio = e.investitoEffettivo / qt;
        }
        riga.costoMedio = e.costoMedio;

        // The row's units valued as the situation values the mandate's: a
        // product valued by amount holds what the row moved, no more, no less.
        const double importoVista = r.netto ? netto : riga.importo;
        riga.valore = contaQuote ? ValoreQuote(riga.quote, e.indiceAttuale, importoVista, euro)
                                 : riga.quote * e.indiceAttuale;
        // The unit value is in the mandate's currency, so the result is brought to the currency of
        // the amounts before the gain is taken as their difference.
        if (e.cambio > 0)
            riga.valore = roundByFormat(riga.valore / e.cambio, 2);
        // On a "-" row the sign is turned: units withdrawn for 500 and worth 450 today give 450 -
        // 500 = -50, shown as a gain of 50.
        riga.plusMinus = riga.valore - importoVista;
        if (segno == QLatin1String("-"))
            riga.plusMinus = -riga.plusMinus;
        // The net view rebuilds the currency amount from unit value and units; the gross view
        // takes the stored MovImportoMon.
        riga.importoValuta = r.netto ? riga.indiceMon * riga.quote : importoMon;
        e.righe.push_back(riga);
    }
    // A read can break off halfway, leaving sums that look complete. Rows and totals are therefore
    // thrown away, and just the product and the two names read from the mandate are kept beside
    // the error.
    if (!q.ok()) {
        const EsitoEleMov letto = e;
        e = EsitoEleMov();
        e.prodotto = letto.prodotto;
        e.contraente = letto.contraente;
        e.assicurato = letto.assicurato;
        e.esito = Esito::fallito(QStringLiteral("ERRORE NELLA LETTURA DEI MOVIMENTI"), q.error());
        return e;
    }
    // This total is not divided by the rate, unlike the value of each row; ValoriStato does that
    // when it shows it.
    e.valoreAttuale = ValoreQuote(e.quoteTotali, e.indiceAttuale, e.investitoEffettivo, euro) + e.sommaPlusMinus;
    return e;
}

// Zero is shown as an empty cell, which StampaMovimenti reads back as 0.
QString ImportoEleMov(double importo, const FormatiEleMov& f)
{
    if (importo == 0)
        return {};
    return formatNumber(importo * f.fattoreValuta, f.decimali ? kFormatoDue : QStringLiteral("#,###,###,##0"));
}

// The cells must be added in the order of the Em constants, since they are later picked by
// position. Both branches below therefore add seven cells, with the rate in the same place.
QStringList TestiRigaEleMov(const RigaEleMov& r, int prg, bool estero, const FormatiEleMov& f)
{
    QStringList c;
    c.reserve(EmNumeroColonne);
    c << QString::number(prg).rightJustified(3) << QString::number(r.codice) << r.tipo
      << formatDate(dateFromDayNumber(r.data), QStringLiteral("dd/mm/yy")) << r.causale << r.segno
      << ImportoEleMov(r.importo, f);
    const QString cambio = estero ? formatNumber(r.indiceCmb, QStringLiteral("#0.000000")) : QString();
    if (r.uguale) {
        c << AllineaTesto(QStringLiteral("="), 7) << AllineaTesto(QStringLiteral("="), 7)
          << AllineaTesto(QStringLiteral("="), 6) << cambio << AllineaTesto(QStringLiteral("="), 7)
          << AllineaTesto(QStringLiteral("="), 6) << AllineaTesto(QStringLiteral("="), 4);
    } else {
        // The percentage is the gain over the row's amount: 50 on 1000 is 5. It needs no currency
        // factor, as the factor would cancel out, and an amount of 0 leaves the cell blank instead
        // of dividing by it.
        c << formatNumber(r.costoMedio * f.fattoreValuta, f.formatoImporti)
          << formatNumber(r.indiceMon * f.fattoreValuta, f.formatoImporti) << formatNumber(r.quote, kFormatoQuote)
          << cambio << formatNumber(r.valore * f.fattoreValuta, kFormatoDue)
          << formatNumber(r.plusMinus * f.fattoreValuta, kFormatoDue)
          << (r.importo != 0 ? formatNumber(r.plusMinus * 100 / r.importo, kFormatoDue) : QString());
    }
    // The commission cell joins the stored commission and the one worked out from the percentages,
    // so a print made from these texts carries the sum.
    c << ImportoEleMov(r.spese, f) << ImportoEleMov(r.commissioni + r.commissionePerc, f)
      << ImportoEleMov(r.importoValuta, f);
    return c;
}

// In order: number of rows, effective investment, present value, average cost, total units. For a
// foreign mandate the value reads as converted amount, " = ", currency code and amount in that
// currency. The total units stay blank when the unit value is exactly 1.
std::array<QString, 5> ValoriStato(const EsitoEleMov& e, const QString& valutaMandato, const QString& codEuro,
                                   const FormatiEleMov& f)
{
    std::array<QString, 5> v;
    v[0] = QString::number(e.righe.size());
    v[1] = ImportoEleMov(e.investitoEffettivo, f);
    if (valutaMandato != codEuro)
        v[1] += QStringLiteral(" = ") + valutaMandato + QLatin1Char(' ') + ImportoEleMov(e.costoValuta, f);
    if (e.cambio > 0)
        v[2] = ImportoEleMov(e.valoreAttuale / e.cambio, f) + QStringLiteral(" = ") + valutaMandato
            + QLatin1Char(' ') + ImportoEleMov(e.valoreAttuale, f);
    else
        v[2] = ImportoEleMov(e.valoreAttuale, f);
    v[3] = formatNumber(e.costoMedio, kFormatoQuote);
    v[4] = e.indiceAttuale == 1.0 ? QString() : formatNumber(e.quoteTotali, kFormatoQuote);
    return v;
}

namespace {

// The trimmed name of a client, or nothing when there is no such client.
std::optional<QString> nomeCliente(int codice)
{
    LetturaVeloce q(db(), QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = ?"));
    q.bind(0, codice);
    if (!q.next())
        return std::nullopt;
    return q.text(0).trimmed();
}

} // namespace

// Goes through the holder rows once, setting labels and names as it meets them. Each other holder
// read replaces clienteMandato, so after several the last one counts, with 0 when its client row
// is missing.
IntestatariEleMov LeggiIntestatari(const QString& mandato, int clienteChiamante)
{
    IntestatariEleMov h;
    const std::optional<QString> nome = nomeCliente(clienteChiamante);
    h.nomeCliente = nome ? *nome : QStringLiteral("???");
    h.clienteMandato = nome ? clienteChiamante : 0;
    const QString codice = mandato.trimmed();
    // The holder rows of the mandate, by client code, as the index keeps them.
    LetturaVeloce q(db(), QStringLiteral("SELECT CoCliente, CoIntestato FROM Cointestatari"
                                         " WHERE CoMandato >= ? AND TRIM(CoMandato) = ?"
                                         " ORDER BY CoMandato, CoCliente"));
    // The same code is bound twice: the lower bound lets the search start from the index, and the
    // TRIM comparison then accepts codes stored with trailing blanks.
    q.bind(0, codice);
    q.bind(1, codice);
    while (q.next()) {
        const int cliente = q.integer(0);
        const int intestato = q.integer(1);
        if (cliente == clienteChiamante) {
            // The caller's own row names another client: that name is shown under "Marriage", the
            // co-holders gathered so far are dropped and the remaining rows are not read.
            if (intestato > 0) {
                const std::optional<QString> reale = nomeCliente(intestato);
                h.lbCoin = QStringLiteral("Marriage");
                h.marriage = reale ? *reale : QStringLiteral("???");
                h.coIntestatari.clear();
                break;
            }
            continue;
        }
        // The opposite case: this holder's row points to the caller, so "Marriage" labels the
        // caller and "Cliente" the holder.
        if (intestato == clienteChiamante) {
            h.lbCli = QStringLiteral("Marriage");
            h.lbCoin = QStringLiteral("Cliente");
        } else {
            h.lbCoin = QStringLiteral("Cointest.");
        }
        const std::optional<QString> altro = nomeCliente(cliente);
        h.clienteMandato = altro ? cliente : 0;
        h.coIntestatari << (altro ? *altro : QStringLiteral("???"));
    }
    return h;
}

// Clears and refills the two print tables in one transaction. Each failing return comes before the
// commit, which is reached only once the header and all the rows have been written. The three
// messages tell which stage stopped: clearing, opening or filling.
Esito StampaMovimenti(const TestataStampaEleMov& t, const QVector<QStringList>& righe)
{
    const QString e1 = QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA");
    const QString e2 = QStringLiteral("ERRORE 2: APERTURA TEMPORANEI DI STAMPA");
    const QString e3 = QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(e1, d.lastError());
    if (!d.exec(QStringLiteral("DELETE FROM PrtTesta")) || !d.exec(QStringLiteral("DELETE FROM PrtCorpo")))
        return Esito::fallito(e1, d.lastError());
    if (!d.hasTable(QStringLiteral("PrtTesta")) || !d.hasTable(QStringLiteral("PrtCorpo")))
        return Esito::fallito(e2);
    // Values bind by position: nine texts, the sixth left blank, then seven numbers, the last
    // being the gain, present value less investment.
    const bool testa = d.exec(
        QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TCampo6, TCampo7, TCampo8, "
                       "TCampo9, TNumero1, TNumero2, TNumero3, TNumero4, TNumero5, TNumero6, TNumero7) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QString::number(t.cliente), t.nome, t.mandato, t.prodotto, t.descrizione, QString(), t.moneta, t.cambio,
         t.indice, t.valoreAttuale, t.costoMedio, t.quote, t.spese, t.commissioni, t.investito,
         t.valoreAttuale - t.investito});
    if (!testa)
        return Esito::fallito(e3, d.lastError());
    const QString sql = QStringLiteral(
        "INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CNumero1, CNumero2, CNumero3, CNumero4, "
        "CNumero5, CNumero6, CNumero7, CNumero8, CNumero9, CNumero10) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)");
    // A cell that is empty or not a number ("=") prints 0.
    auto numero = [](const QStringList& c, int i) {
        // value() gives an empty text beyond the end of a short row, so missing cells also print
        // 0.
        bool ok = false;
        const double v = ValoreDaTesto(c.value(i).trimmed(), &ok);
        return ok ? v : 0.0;
    };
    for (const QStringList& c : righe) {
        const QString tipo = c.value(EmTipo);
        // The numbers come from the cell texts, so the print carries the rounding and currency
        // factor of those texts. The rate follows the commissions here, unlike its place in the
        // grid, so this order must be checked against the INSERT and not against the columns.
        const bool ok = d.exec(sql, {c.value(EmMovimento).trimmed(), c.value(EmData), c.value(EmCausale),
                                     c.value(EmSegno), tipo.trimmed().isEmpty() ? QStringLiteral(" ") : tipo,
                                     numero(c, EmImporto), numero(c, EmCostoMedio), numero(c, EmIndice),
                                     numero(c, EmQuote), numero(c, EmSpese), numero(c, EmCommissioni),
                                     numero(c, EmCambio), numero(c, EmValore), numero(c, EmPlusMinus),
                                     numero(c, EmDiff)});
        if (!ok)
            return Esito::fallito(e3, d.lastError());
    }
    if (!tr.commit())
        return Esito::fallito(e3, d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
