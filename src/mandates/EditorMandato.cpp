#include "mandates/EditorMandato.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "core/db/Archivi.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

namespace {

// The leading number of a text, as a count box is read ("12abc" -> 12,
// blank -> 0).
double numeroIniziale(const QString& testo)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d+(\\.\\d*)?)"));
    const auto m = re.match(testo);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

} // namespace

QString CodiceProdottoMandato(const QString& testo)
{
    return ZeriSinistra(testo.trimmed(), 4);
}

ProdottoMandato LeggiProdottoMandato(const QString& testo)
{
    ProdottoMandato p;
    p.codice = CodiceProdottoMandato(testo);
    if (p.codice.isEmpty()) {
        p.trovato = true;
        return p;
    }
    const auto r = LeggiProdotto(p.codice);
    if (!r)
        return p;
    p.trovato = true;
    p.descrizione = r->descrizione;
    p.classe = QString::number(int(ValoreNumerico(r->buoniCattivi.left(1))));
    return p;
}

QStringList CampiGiorno(int giorno)
{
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
    if (!q.isActive() || !q.next())
        return std::nullopt;
    return ValoreTesto(q.value(0), QStringLiteral(" ")).trimmed();
}

QString CalcolaPrezzoRata(const QString& acquisto, const QString& cedola)
{
    const double v = ValoreNumerico(acquisto) * ValoreNumerico(cedola) / 100;
    return v > 0 ? formatNumber(v, QStringLiteral("#,###,###,##0.00")) : QString();
}

ControlloPeriodo ControllaPeriodo(int unita, const QString& testoUnita, const QString& testo, bool listaVisibile)
{
    ControlloPeriodo c;
    if (!listaVisibile)
        return c;
    const double n = numeroIniziale(testo);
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

} // namespace vestra
