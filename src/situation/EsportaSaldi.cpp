/*
 * Prepares the balances export: where the file goes, which format its extension selects, and the
 * figures per product. Settings come from the local settings file, with fallbacks for blank keys,
 * and a file picked by the user is split into the same three keys that the reader takes back. The
 * figures follow a separate path: AggregatoSaldi groups the valuation left in MovimentiFinti, so
 * that table must be filled beforehand, and PreparaSaldiProdotti turns those rows into the lists.
 * Settings out of range are reported in the result, while database failures raise.
 */
#include "situation/EsportaSaldi.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

const QString kSezEspSaldi = QStringLiteral("ESPSALDI");
const QString kSezParametri = QStringLiteral("PARAMETRI");

QString espSaldiSenzaSeparatore(QString cartella)
{
    // One closing separator is dropped because nomeFile adds its own; without this, a stored
    // "dati/" would give "dati//Saldi.csv".
    if (cartella.endsWith(QLatin1Char('/')) || cartella.endsWith(QLatin1Char('\\')))
        cartella.chop(1);
    return cartella;
}

// A whole number in 0..massimo, or nothing.
bool espSaldiIntero(const QString& testo, int massimo, int& valore)
{
    // The range is tested on the double before the cast, so a huge number cannot overflow the int.
    // On refusal valore is left untouched, and the caller's earlier value stands.
    bool ok = false;
    const double v = ValoreDecimale(testo.trimmed(), &ok);
    if (!ok || v != std::floor(v) || v < 0 || v > massimo)
        return false;
    valore = int(v);
    return true;
}

} // namespace

QString ImpostazioniFileEspSaldi::nomeFile() const
{
    return cartella + QLatin1Char('/') + file + QLatin1Char('.') + ext;
}

LetturaImpostazioniEspSaldi NomeFileEspSaldi(const QString& fileIni, int cliente, const QString& cartellaBase,
                                             const QString& cartellaTesti)
{
    LetturaImpostazioniEspSaldi r;
    ImpostazioniFileEspSaldi& s = r.imp;
    s.nomeCli = LeggiIni(fileIni, kSezEspSaldi, QStringLiteral("NOMEXCLI")).left(1);
    const bool perCliente = s.nomeCli == QLatin1String("1");
    s.cartella = LeggiIni(fileIni, kSezEspSaldi, QStringLiteral("PATH"));
    if (s.cartella.isEmpty())
        s.cartella = cartellaBase.trimmed();
    // This comes after the PATH fallback so that a per-client export overrides both PATH and the
    // base folder. The extension still comes from EXT in either case.
    if (perCliente)
        s.cartella = cartellaTesti.trimmed();
    s.cartella = espSaldiSenzaSeparatore(s.cartella);
    s.file = LeggiIni(fileIni, kSezEspSaldi, QStringLiteral("FILE"));
    if (s.file.isEmpty())
        s.file = QStringLiteral("Saldi");
    // Client 123 gives "XK000123". Six is a minimum width, so a longer code is not cut.
    if (perCliente)
        s.file = QStringLiteral("XK") + QStringLiteral("%1").arg(cliente, 6, 10, QLatin1Char('0'));
    s.ext = LeggiIni(fileIni, kSezEspSaldi, QStringLiteral("EXT"));
    if (s.ext.isEmpty())
        s.ext = QStringLiteral("csv");

    // The 40 days stay when the key is blank or not numeric, and also when its value is refused
    // below.
    s.giorni = 40;
    const QString giorni = LeggiIni(fileIni, kSezParametri, QStringLiteral("EspSaldiG")).trimmed();
    if (IsNumericMemorizzato(giorni)) {
        // Rounding comes before the range check, so 255.4 is accepted as 255 and 256 is refused. A
        // refusal does not stop the reading: the remaining settings are still filled in.
        const double v = std::round(ValoreMemorizzato(giorni));
        if (v < 0 || v > 255)
            r.esito = Esito::fallito(QStringLiteral("Il parametro EspSaldiG (") + giorni
                                     + QStringLiteral(") deve essere un numero di giorni da 0 a 255"));
        else
            s.giorni = int(v);
    }

    // Cutting and padding hold the text at exactly 8 characters, so each position can be read
    // without a length check. A key that is blank throughout takes the default instead.
    s.colonne = LeggiIni(fileIni, kSezParametri, QStringLiteral("EspSaldiC")).left(8).leftJustified(8, QLatin1Char(' '));
    if (s.colonne.trimmed().isEmpty())
        s.colonne = QStringLiteral("00260000");
    s.foglio = LeggiIni(fileIni, kSezParametri, QStringLiteral("EspSaldiF"));
    return r;
}

ImpostazioniRendMedio LeggiImpostazioniRendMedio(const QString& fileIni)
{
    ImpostazioniRendMedio r;
    r.file = LeggiIni(fileIni, kSezParametri, QStringLiteral("EspSaldRmP"));
    r.foglio = LeggiIni(fileIni, kSezParametri, QStringLiteral("EspSaldRmF"));
    // Row first, as the checks run: the first key in error is the one named.
    for (const auto& [chiave, campo] : {std::pair{QStringLiteral("EspSaldRmY"), &r.riga},
                                        std::pair{QStringLiteral("EspSaldRmX"), &r.colonna}}) {
        // A missing key is not an error and leaves 0, "not set". A written 0 passes the check and
        // reads the same.
        const QString testo = LeggiIni(fileIni, kSezParametri, chiave);
        if (testo.isEmpty())
            continue;
        // The parse stands first in the condition so that the column is still read when the row
        // was already wrong; the second test keeps the first key in error.
        if (!espSaldiIntero(testo, 32767, *campo) && r.chiaveErrata.isEmpty())
            r.chiaveErrata = chiave;
    }
    return r;
}

FormatoEspSaldi formatoEspSaldi(const QString& ext)
{
    // Case is ignored, but the extension must come without its dot: "Csv" is recognised and ".csv"
    // is not.
    const QString e = ext.toUpper();
    if (e == QLatin1String("CSV"))
        return FormatoEspSaldi::Csv;
    if (e == QLatin1String("XLSX") || e == QLatin1String("ODS"))
        return FormatoEspSaldi::Cartella;
    if (e == QLatin1String("XLS"))
        return FormatoEspSaldi::Xls;
    return FormatoEspSaldi::Sconosciuto;
}

QString messaggioFormatoEspSaldi(const QString& nomeFile, FormatoEspSaldi formato)
{
    switch (formato) {
    case FormatoEspSaldi::Xls:
        return QStringLiteral("Il file ") + nomeFile + QStringLiteral("\nè in formato .xls: salvarlo in formato .xlsx");
    case FormatoEspSaldi::Sconosciuto:
        return QStringLiteral("Il file ") + nomeFile
            + QStringLiteral("\nnon è in un formato di esportazione: usare .csv, .xlsx o .ods");
    // Writable formats give an empty text, so a caller can take an empty message as leave to go
    // on.
    default:
        return QString();
    }
}

FileSceltoEspSaldi DividiFileEspSaldi(const QString& percorso)
{
    // A relative path is made absolute against the current folder, so the stored PATH does not
    // depend on where the program is next started.
    const QFileInfo fi(percorso);
    return FileSceltoEspSaldi{fi.absolutePath(), fi.completeBaseName(), fi.suffix()};
}

void ScriviFileEspSaldi(const QString& fileIni, const FileSceltoEspSaldi& f)
{
    // While NOMEXCLI is "1", NomeFileEspSaldi overrides the PATH and FILE stored here, and only
    // EXT takes effect.
    ScriviIni(fileIni, kSezEspSaldi, QStringLiteral("PATH"), f.cartella);
    ScriviIni(fileIni, kSezEspSaldi, QStringLiteral("FILE"), f.file);
    ScriviIni(fileIni, kSezEspSaldi, QStringLiteral("EXT"), f.ext);
}

std::vector<RigaAggregatoSaldi> AggregatoSaldi(bool lordo)
{
    // Either choice fills the same two places in the SELECT, so the loop reads deposits at 7 and
    // transfers at 8 whichever was asked for.
    const QString somme = lordo ? QStringLiteral("Sum(FinVLordo), Sum(FinTLordP)")
                                : QStringLiteral("Sum(FinVNetto), Sum(FinTNettP)");
    QSqlQuery q(db().sql());
    q.setForwardOnly(true);
    richiedi(q.exec(QStringLiteral("SELECT MovimentiFinti.FinProdottoCod, MovimentiFinti.FinMoneta,"
                                   " TabProdotti.Descrizione, Sum(FinQuote), Sum(FinRNetto), Sum(FinSaldoI),"
                                   " Sum(FinEffett), ")
                    + somme
                    + QStringLiteral(", Sum(FinSaldo) FROM MovimentiFinti INNER JOIN TabProdotti"
                                     " ON MovimentiFinti.FinProdottoCod = TabProdotti.Codice"
                                     " WHERE MovimentiFinti.FinBuoniCattivi > '0'"
                                     " GROUP BY MovimentiFinti.FinProdottoCod, MovimentiFinti.FinMoneta,"
                                     " TabProdotti.Descrizione"
                                     " ORDER BY MovimentiFinti.FinProdottoCod, MovimentiFinti.FinMoneta")),
             q);
    std::vector<RigaAggregatoSaldi> r;
    while (q.next()) {
        RigaAggregatoSaldi a;
        a.prodotto = q.value(0).toString();
        a.moneta = q.value(1).toString();
        a.descrizione = q.value(2).toString();
        a.quote = ValoreNumerico(q.value(3));
        a.plusMin = ValoreNumerico(q.value(4));
        a.saldoIniziale = ValoreNumerico(q.value(5));
        a.investito = ValoreNumerico(q.value(6));
        a.versato = ValoreNumerico(q.value(7));
        a.trasferito = ValoreNumerico(q.value(8));
        a.saldo = ValoreNumerico(q.value(9));
        r.push_back(a);
    }
    // A read error ends the loop just as the last row does; without this check a partial list
    // would pass for the whole valuation.
    richiedi(!q.lastError().isValid(), testoErrore(q.lastError()));
    return r;
}

SaldiProdotti PreparaSaldiProdotti(const std::vector<RigaAggregatoSaldi>& righe, const OpzioniSaldiProdotti& o)
{
    SaldiProdotti r;
    r.prodotti.reserve(righe.size());
    // The first-movement date and the indices given in the options replace those inside figure, so
    // the opening values cannot be worked out from a different pair.
    OpzioniFigure figure = o.figure;
    figure.dataPrimoMovimento = o.dataPrimoMovimento;
    figure.indici = o.indici;
    for (const RigaAggregatoSaldi& a : righe) {
        SaldoProdotto p;
        p.codice = a.prodotto;
        // Valuing the summed units again would round apart from the
        // mandates and miss the valuation's rules: the export would not add
        // up to the situation it exports.
        p.saldo = roundByFormat(a.saldo, 2);
        // The test is strict: with a first movement on day 100, a period starting on day 101 takes
        // the valuation's sum, while one starting on day 100 or earlier takes the product's value
        // on that first day.
        p.saldoIniziale = o.dataInizio > o.dataPrimoMovimento ? a.saldoIniziale
                                                              : ValoreInizialeProdotto(a.prodotto, figure);
        r.totaleSaldoIniziale += p.saldoIniziale;
        p.investito = a.investito;
        // Both parts are gross or both net, as AggregatoSaldi was asked, so they can be added.
        p.versato = a.versato + a.trasferito;
        // There is one entry per aggregate row, so a product held in two currencies appears twice
        // under the same code.
        r.prodotti.push_back(p);
    }
    return r;
}

} // namespace vestra
