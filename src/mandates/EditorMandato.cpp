/*
 * Fills the editor's boxes from the tables and judges what is typed in them, box by box. The
 * reading functions query afresh on each call and the checks work on their arguments alone, so
 * nothing but constant tables is kept between calls. Most checks return 0 or an error number,
 * which MessaggioErroreMandato turns into a text and CampoErroreMandato into the box to focus.
 * Those functions, RuoloCampoData and CampiCifraMandato therefore share one numbering of the
 * boxes, and a renumbered box has to change in all of them. ControllaPeriodo stands apart and
 * carries its own message and focus.
 */
#include "mandates/EditorMandato.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "core/CodiciTabelle.h"
#include "core/db/Archivi.h"
#include "mandates/PianiPac.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"
#include "services/PeriodDates.h"

namespace vestra {

namespace {

// The leading number of a text, as a count box is read ("12abc" -> 12,
// blank -> 0).
double numeroIniziale(const QString& testo)
{
    // Only a dot counts as decimal mark, so "2,5" gives 2. A text that starts with anything but
    // blanks, a sign or a digit gives 0.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d+(\\.\\d*)?)"));
    const auto m = re.match(testo);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

} // namespace

ProdottoMandato LeggiProdottoMandato(const QString& testo)
{
    ProdottoMandato p;
    // The stored key of the row the text names: a twin stored "G002 " beside
    // "G002" is the product of its own shape.
    p.codice = testo.trimmed().isEmpty()
                   ? QString()
                   : CodiceLetto(QStringLiteral("TabProdotti"), QStringLiteral("Codice"), testo);
    if (p.codice.isEmpty()) {
        p.trovato = true;
        return p;
    }
    const auto r = LeggiProdotto(p.codice);
    // An unknown product comes back with codice filled and trovato still false, which tells it
    // from the blank case above.
    if (!r)
        return p;
    p.trovato = true;
    p.descrizione = r->descrizione;
    p.classe = QString::number(int(ValoreNumerico(r->buoniCattivi.left(1))));
    return p;
}

QStringList CampiGiorno(int giorno)
{
    // Three entries come back in either case, so a caller can index day, month and year without a
    // test. The single blanks also pass ControllaCampoData, which trims them.
    if (giorno == 0)
        return {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};
    return {GiornoDueCifre(double(giorno)), MeseDueCifre(double(giorno)), AnnoQuattroCifre(double(giorno))};
}

QString TestoNumero(double valore)
{
    return formatNumber(valore, QString());
}

std::optional<DatiProdotto> DatiDalProdotto(const QString& codice)
{
    const auto r = LeggiProdotto(codice);
    if (!r)
        return std::nullopt;
    DatiProdotto d;
    d.isin = r->isin.isEmpty() ? QStringLiteral(" ") : r->isin;
    d.periodo = TestoNumero(r->periodo);
    d.tipoPeriodo = r->tipoPeriodo;
    // The test is needed because CampiGiorno answers 0 with three blanks, which would count as a
    // date to hand over and wipe the mandate's own.
    if (r->emissioneDat > 0)
        d.emissione = CampiGiorno(r->emissioneDat);
    d.emissioneImp = TestoNumero(r->emissioneImp);
    d.tasso = TestoNumero(r->tasso);
    d.tassazione = TestoNumero(r->tassazione);
    if (r->scadenzaDat > 0)
        d.scadenza = CampiGiorno(r->scadenzaDat);
    d.scadenzaImp = TestoNumero(r->scadenzaImp);
    return d;
}

QStringList CaricaPercorsi()
{
    QStringList voci{QStringLiteral(" ")};
    // The paths are the pension funds' table: a file without it (or any
    // error) leaves the blank entry alone.
    QSqlQuery q = Database::current().query(QStringLiteral("SELECT Codice FROM Percorsi"));
    while (q.isActive() && q.next())
        voci << q.value(0).toString().trimmed();
    return voci;
}

int MandatoHaMovimenti(const QString& mandato, const QString& tabellaMovimenti)
{
    // A table name cannot be bound like a value and is put into the SQL text below, so this check
    // has to come before the statement is built.
    if (!TabellaMovimentiValida(tabellaMovimenti))
        return 0;
    bool ok = false;
    const QVariant v = Database::current().scalar(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE MovMandato = ?)").arg(tabellaMovimenti),
        {mandato.trimmed()}, &ok);
    return ok && v.toInt() != 0 ? 1 : 0;
}

std::optional<QString> NomeCliente(int codice)
{
    QSqlQuery q = Database::current().query(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = ?"),
                                            {codice});
    // None is kept for a missing row or a failed read; a client whose name is blank still gives a
    // value, an empty text.
    if (!q.isActive() || !q.next())
        return std::nullopt;
    return ValoreTesto(q.value(0), QStringLiteral(" ")).trimmed();
}

QString CalcolaPrezzoRata(const QString& acquisto, const QString& cedola)
{
    // The rate is applied once in full and the coupon period plays no part: 10000 at 2,5 gives
    // 10000 x 2,5 / 100 = 250.
    const double v = ValoreNumerico(acquisto) * ValoreNumerico(cedola) / 100;
    return v > 0 ? formatNumber(v, QStringLiteral("#,###,###,##0.00")) : QString();
}

ControlloPeriodo ControllaPeriodo(int unita, const QString& testoUnita, const QString& testo, bool listaVisibile)
{
    ControlloPeriodo c;
    if (!listaVisibile)
        return c;
    const double n = numeroIniziale(testo);
    // Unit and count go together, and leaving out both passes. "12" without a unit fails and sends
    // the focus to the list; a unit with a blank count fails with the focus on the count box.
    if (unita <= 0 && n > 0) {
        c.giI = 9;
        c.messaggio = QStringLiteral("Indicare il tipo periodo");
        c.fuocoSuLista = true;
    } else if (unita > 0 && n == 0) {
        c.giI = 9;
        c.messaggio = QStringLiteral("Indicare quanti ") + testoUnita;
    }
    return c;
}

RuoloData RuoloCampoData(int campo)
{
    // Day boxes of the four single dates. Month and year are the next two numbers, so 10, 11 and
    // 12 are the three boxes of one date.
    static const int giorni[] = {5, 10, 16, 21};
    for (int g : giorni) {
        if (campo == g)
            return RuoloData::Giorno;
        if (campo == g + 1)
            return RuoloData::Mese;
        if (campo == g + 2)
            return RuoloData::Anno;
    }
    // Plan rows take five numbers each, starting at 35. Box 47 gives (47 - 35) % 5 = 2, the year
    // of row 2; remainders 3 and 4 are not date boxes. The limit 82 is 35 + 5 x 9 + 2, the year of
    // the last row, so it has to follow kRighePac.
    if (campo >= 35 && campo <= 82) {
        switch ((campo - 35) % 5) {
        case 0:
            return RuoloData::Giorno;
        case 1:
            return RuoloData::Mese;
        case 2:
            return RuoloData::Anno;
        default:
            break;
        }
    }
    return RuoloData::Nessuno;
}

int ControllaCampoData(int campo, const QString& giorno, const QString& mese, const QString& anno)
{
    switch (RuoloCampoData(campo)) {
    case RuoloData::Giorno:
        // Day and month are held only to their upper limit here. A 31 in February passes and is
        // caught when the year box is checked, where the whole date is judged.
        return numeroIniziale(giorno) > 31 ? campo : 0;
    case RuoloData::Mese:
        return numeroIniziale(mese) > 12 ? campo : 0;
    case RuoloData::Anno: {
        const QString d = giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/') + anno.trimmed();
        // Three blank boxes join to "//" once trimmed. A date filled in only partly, such as
        // "12//", matches neither text and has to stand the test below.
        if (d == QLatin1String("//") || d == QLatin1String("00/00/0000"))
            return 0;
        return DataDaCampi(DataInCampi{giorno, mese, anno}).isValid() ? 0 : campo;
    }
    case RuoloData::Nessuno:
        break;
    }
    return 0;
}

int ControllaIban(const QString& testo)
{
    const QString x = testo.trimmed();
    // The parts are fixed slices of the trimmed text, so a blank typed inside the code shifts
    // everything after it. The comparison is case-sensitive: "it" fails with 91.
    if (x.left(2) != QLatin1String("IT"))
        return 91;
    // A text that ends early fails at the first slice it does not reach: "IT" alone leaves an
    // empty slice here, read as 0, and gives 92.
    if (ValoreNumerico(x.mid(2, 2)) == 0)
        return 92;
    // The size test keeps at() inside the text. The null character used instead sorts below 'A',
    // so a missing letter gives 93.
    const QChar cin = x.size() > 4 ? x.at(4) : QChar();
    if (cin < QLatin1Char('A') || cin > QLatin1Char('Z'))
        return 93;
    if (ValoreNumerico(x.mid(5, 5)) == 0)
        return 94;
    if (ValoreNumerico(x.mid(10, 5)) == 0)
        return 95;
    // 27 is 2 + 2 + 1 + 5 + 5 for the parts above plus 12 for the account number, whose characters
    // are not looked at.
    if (x.size() < 27)
        return 96;
    return 0;
}

const QList<int>& CampiCifraMandato()
{
    // Built on the first call and then shared, so the reference handed out stays valid. The ten
    // plan rows add 33, 38 and so on up to 78.
    static const QList<int> campi = [] {
        QList<int> c{8, 13, 14, 15, 19, 20, 24};
        for (int r = 0; r < kRighePac; ++r)
            c << 33 + 5 * r;
        return c;
    }();
    return campi;
}

int ControllaCifraMandato(int campo, const QString& testo)
{
    if (!CampiCifraMandato().contains(campo))
        return 0;
    bool ok = true;
    ValoreDecimale(testo.trimmed(), &ok);
    return ok ? 0 : campo;
}

QString MessaggioErroreMandato(int numero)
{
    // Amount boxes from 38 to 78 fall inside the 35-82 range used for plan-row dates further down,
    // where their role is Nessuno. Without this test they would end with an empty message.
    if (numero >= 33 && CampiCifraMandato().contains(numero))
        return QStringLiteral("IMPORTO PRELIEVO ERRATO");
    switch (numero) {
    case 8:
        return QStringLiteral("PREZZO EMISSIONE ERRATO");
    case 13:
        return QStringLiteral("PREZZO ACQUISTO ERRATO");
    case 14:
        return QStringLiteral("TASSO INTERESSE ERRATO");
    case 15:
        return QStringLiteral("TASSAZIONE ERRATA");
    case 19:
        return QStringLiteral("PREZZO RATA ERRATO");
    case 20:
        return QStringLiteral("COMMISSIONI ERRATE");
    case 24:
        return QStringLiteral("PREZZO SCADENZA ERRATO");
    // Errors 1, 2, 3, 26 and 28 come from none of the checks above; they concern codes that have
    // to be looked up.
    case 1:
        return QStringLiteral("PRODOTTO NON CODIFICATO");
    case 2:
        return QStringLiteral("CODICE MARRIAGE INESISTENTE");
    case 3:
        return QStringLiteral("MARRIAGE NON CODIFICATO");
    case 26:
        return QStringLiteral("CODICE CONTRAENTE INESISTENTE");
    case 28:
        return QStringLiteral("CODICE ASSICURATO INESISTENTE");
    case 91:
        return QStringLiteral("CODICE NAZIONE ERRATO");
    case 92:
        return QStringLiteral("NUMERI DI CONTROLLO ERRATI");
    case 93:
        return QStringLiteral("CODICE CIN ERRATO");
    case 94:
        return QStringLiteral("CODICE ABI ERRATO");
    case 95:
        return QStringLiteral("CODICE  CAB ERRATO");
    case 96:
        return QStringLiteral("CODICE IBAN NON DI 27 CARATTERI");
    default:
        break;
    }
    QString data;
    if (numero >= 5 && numero <= 7)
        data = QStringLiteral("EMISSIONE");
    else if (numero >= 10 && numero <= 12)
        data = QStringLiteral("ACQUISTO");
    else if (numero >= 16 && numero <= 18)
        data = QStringLiteral("PAG. RATA");
    else if (numero >= 21 && numero <= 23)
        data = QStringLiteral("SCADENZA");
    else if (numero >= 35 && numero <= 82)
        data = QStringLiteral("INIZIO PERIODO");
    // The range has named the date and the role now picks the wording: 11 gives "MESE ACQUISTO
    // ERRATO". A year box says "DATA" because its check covers all three boxes.
    switch (data.isEmpty() ? RuoloData::Nessuno : RuoloCampoData(numero)) {
    case RuoloData::Giorno:
        return QStringLiteral("GIORNO ") + data + QStringLiteral(" ERRATO");
    case RuoloData::Mese:
        return QStringLiteral("MESE ") + data + QStringLiteral(" ERRATO");
    case RuoloData::Anno:
        return QStringLiteral("DATA ") + data + QStringLiteral(" ERRATA");
    case RuoloData::Nessuno:
        break;
    }
    return QString();
}

int CampoErroreMandato(int numero)
{
    if (numero >= 91 && numero <= 96)
        return 25;
    // A year error concerns the whole date, so the focus steps back two boxes to the day: 47 gives
    // 45. Day and month errors stay on their own box.
    if (RuoloCampoData(numero) == RuoloData::Anno)
        return numero - 2;
    return numero;
}

} // namespace vestra
