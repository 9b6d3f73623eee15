#include "movements/ScritturaMovimenti.h"

#include <QDate>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/db/Archivi.h"
#include "core/db/RigheMandato.h"
#include "core/lookups/Indici.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/lookups/QueryCached.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

const QString kErroreScrittura = QStringLiteral("ERRORE IN AGGIORNAMENTO MOVIMENTI");

QString tabellaMovimenti()
{
    const QString t = percorsi().gsTabMovimenti;
    if (!TabellaMovimentiValida(t))
        throw ErroreDati(QStringLiteral("TABELLA MOVIMENTI NON VALIDA: %1").arg(t));
    return t;
}

QString tabellaArchivio(const QString& t)
{
    if (!TabellaMovLavoroValida(t))
        throw ErroreDati(QStringLiteral("ARCHIVIO MOVIMENTI SIMULATI NON VALIDO: %1").arg(t));
    return t;
}

void esegui(const QString& sql, const QVariantList& binds = {})
{
    QueryCached q(sql);
    for (int i = 0; i < binds.size(); ++i)
        q.bind(i, binds.at(i));
    q.exec();
}

bool esiste(const QString& tabella, int codice)
{
    QueryCached q(QStringLiteral("SELECT 1 FROM %1 WHERE MovCodice = ?").arg(tabella));
    q.bind(0, codice).exec();
    return q.next();
}

// The MovTipo of the row, when there is one.
std::optional<QString> tipoDi(const QString& tabella, int codice)
{
    QueryCached q(QStringLiteral("SELECT MovTipo FROM %1 WHERE MovCodice = ?").arg(tabella));
    q.bind(0, codice).exec();
    if (!q.next())
        return std::nullopt;
    return ValoreTesto(q.value(0), QStringLiteral(" "));
}

// Writes the columns of a save into the row of that code, adding it when
// nuovo; the row's other columns are left as they are.
void scriviRiga(const QString& tabella, int codice, bool nuovo, const ColonneMovimento& c, const QString& tipo)
{
    QVariantList valori{c.mandato,     c.causale,  c.data,        c.quote,         c.monetaImp,
                        c.importoMon,  c.spese,    c.commissioni, c.monetaInd,     c.indiceMon,
                        c.indiceCmb,   c.importo,  c.indice,      tipo,            c.perc1,
                        c.perc2,       codice};
    if (nuovo) {
        QString extra, segnaposti;
        if (c.rapporto) {
            extra += QStringLiteral(", MovRapporto");
            valori << *c.rapporto;
        }
        if (c.prodotto) {
            extra += QStringLiteral(", MovProdotto");
            valori << *c.prodotto;
        }
        if (c.dataBc) {
            extra += QStringLiteral(", MovDataBc");
            valori << *c.dataBc;
        }
        for (int i = 17; i < valori.size(); ++i)
            segnaposti += QStringLiteral(",?");
        esegui(QStringLiteral(
                   "INSERT INTO %1 (MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, MovImportoMon,"
                   " MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice,"
                   " MovTipo, MovPerc1, MovPerc2, MovCodice%2) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?%3)")
                   .arg(tabella, extra, segnaposti),
               valori);
    } else {
        esegui(QStringLiteral(
                   "UPDATE %1 SET MovMandato = ?, MovCausale = ?, MovData = ?, MovQuote = ?, MovMonetaImp = ?,"
                   " MovImportoMon = ?, MovSpese = ?, MovCommissioni = ?, MovMonetaInd = ?, MovIndiceMon = ?,"
                   " MovIndiceCmb = ?, MovImporto = ?, MovIndice = ?, MovTipo = ?, MovPerc1 = ?, MovPerc2 = ?"
                   " WHERE MovCodice = ?")
                   .arg(tabella),
               valori);
    }
}

void riapriCliente(int cliente)
{
    if (cliente > 0)
        esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = '' WHERE CliCodice = ?"), {cliente});
}

// One action in one transaction: the body's failure (or the commit's)
// rolls everything back and comes back with its reason.
template <class F>
Esito inTransazione(F&& corpo)
{
    try {
        Transaction t;
        if (!t.active())
            return Esito::fallito(kErroreScrittura, db().lastError());
        corpo();
        if (!t.commit())
            return Esito::fallito(kErroreScrittura, db().lastError());
        return Esito::riuscito();
    } catch (const ErroreDati& e) {
        return Esito::fallito(kErroreScrittura, e.testo());
    }
}

QDate passo(const QDate& d, int n, int unita)
{
    switch (unita) {
    case 1:
        return d.addDays(n);
    case 2:
        return d.addMonths(n);
    case 3:
        return d.addYears(n);
    default:
        return d;
    }
}

} // namespace

ColonneCalcolate CalcolaColonne(const CampiMovimento& c)
{
    const Impostazioni& imp = impostazioni();
    ColonneCalcolate r;
    ColonneMovimento m;
    auto decimale = [&r](const TestoCifra& casella, int campo, double& out) {
        bool ok = true;
        out = ValoreCifra(casella, &ok);
        if (!ok && r.campoErrato == 0)
            r.campoErrato = campo;
    };
    m.mandato = c.mandato.trimmed();
    m.causale = c.causale.trimmed();
    m.data = c.data;
    m.quote = c.quote;
    m.monetaImp = c.monetaImporto.trimmed().isEmpty() ? imp.gsCodEuro : c.monetaImporto.trimmed();
    decimale(c.importo, 11, m.importoMon);
    decimale(c.spese, 12, m.spese);
    decimale(c.commissioni, 13, m.commissioni);
    m.monetaInd = c.monetaIndice.trimmed().isEmpty() ? imp.gsCodEuro : c.monetaIndice.trimmed();
    m.indiceMon = ValoreCifra(c.valoreQuota);
    if (c.cambioIndice.cifra) {
        m.indiceCmb = *c.cambioIndice.cifra == 0 ? 1 : *c.cambioIndice.cifra;
    } else {
        const QString cambio = c.cambioIndice.testo.trimmed();
        m.indiceCmb =
            cambio.isEmpty() || !IsNumeric(cambio) || cambio == QLatin1String("0") ? 1 : ValoreNumerico(cambio);
    }
    m.importo = m.importoMon;
    if (m.monetaImp != imp.gsCodEuro) {
        const double r1 = CambioAllaData(m.monetaImp, double(m.data)).valore;
        if (r1 > 0)
            m.importo = m.importoMon / r1;
    }
    m.indice = m.indiceMon;
    if (c.quoteFisse) {
        m.indice = 1;
    } else if (m.monetaInd != imp.gsCodEuro) {
        double r2 = m.indiceCmb;
        if (r2 == 0)
            r2 = CambioAllaData(m.monetaInd, double(m.data)).valore;
        if (r2 > 0)
            m.indice = m.indiceMon / r2;
    }
    decimale(c.perc1, 16, m.perc1);
    decimale(c.perc2, 17, m.perc2);
    if (r.campoErrato == 0)
        r.colonne = m;
    return r;
}

QString TipoGesMovim(bool extra, bool nuovo, const QString& tipoCaricato)
{
    if (extra)
        return nuovo || tipoCaricato == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("M");
    return !nuovo && tipoCaricato == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral(" ");
}

QString TipoReale(bool extra, bool creato, const QString& tipoCaricato)
{
    if (extra)
        return creato || tipoCaricato == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("M");
    return tipoCaricato;
}

QString TipoSimulato(bool creato, const QString& tipoPrecedente)
{
    if (tipoPrecedente == QLatin1String("S"))
        return QStringLiteral("S");
    return creato ? QStringLiteral("X") : QStringLiteral("V");
}

bool MovimentoGiaEsistente(const QString& mandato, int data, int escluso)
{
    QueryCached q(QStringLiteral("SELECT 1 FROM %1 WHERE MovMandato = ? AND MovData = ? AND MovCodice <> ? LIMIT 1")
                      .arg(tabellaMovimenti()));
    q.bind(0, mandato.trimmed()).bind(1, data).bind(2, escluso).exec();
    return q.next();
}

EsitoScrittura SalvaGesMovim(const SalvataggioGesMovim& s)
{
    EsitoScrittura r;
    r.esito = inTransazione([&] {
        const QString t = tabellaMovimenti();
        r.codice = s.codice;
        r.nuovo = s.codice < 1 || !esiste(t, s.codice);
        if (r.nuovo)
            r.codice = UltimoCodiceMovimento();
        scriviRiga(t, r.codice, r.nuovo, s.colonne, TipoGesMovim(s.extra, r.nuovo, s.tipoCaricato));

        const QString mandato = s.colonne.mandato;
        const QString piano = s.piano.trimmed().isEmpty() ? QStringLiteral("00") : s.piano.trimmed();
        QString tipoMandato = QStringLiteral(" ");
        {
            QueryCached q(QStringLiteral("SELECT ManTipo FROM Mandati WHERE ManMandato = ?"));
            q.bind(0, mandato).exec();
            if (q.next()) {
                tipoMandato = ValoreTesto(q.value(0), QStringLiteral(" "));
                q.query().finish();
                esegui(QStringLiteral("UPDATE Mandati SET ManProdotto = ?, ManPiano = ? WHERE ManMandato = ?"),
                       {s.prodotto.trimmed(), piano, mandato});
            } else {
                q.query().finish();
                esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano) VALUES (?, ?, ?)"),
                       {mandato, s.prodotto.trimmed(), piano});
            }
        }
        if (tipoMandato.trimmed() != QLatin1String("4"))
            RicostruisciCedole(mandato, s.colonne.data, s.colonne.importoMon);
        riapriCliente(s.cliente);
    });
    return r;
}

EsitoScrittura SalvaReale(const SalvataggioReale& s)
{
    EsitoScrittura r;
    r.esito = inTransazione([&] {
        const QString t = tabellaMovimenti();
        r.codice = s.codice;
        r.nuovo = s.codice < 1 || !esiste(t, s.codice);
        if (r.nuovo)
            r.codice = UltimoCodiceMovimento();
        scriviRiga(t, r.codice, r.nuovo, s.colonne, TipoReale(s.extra, r.nuovo, s.tipoCaricato));
        if (s.piano) {
            const QString piano = s.piano->trimmed().isEmpty() ? QStringLiteral("00") : s.piano->trimmed();
            esegui(QStringLiteral("UPDATE Mandati SET ManPiano = ? WHERE ManMandato = ?"),
                   {piano, s.colonne.mandato.trimmed()});
        }
        riapriCliente(s.cliente);
        if (s.copia) {
            // The copy keeps the real code, so the two rows stay paired.
            const QString a = tabellaArchivio(s.archivio);
            const std::optional<QString> precedente = tipoDi(a, r.codice);
            const bool creato = !precedente || *precedente == QLatin1String("X") || r.nuovo
                                || s.tipoCaricato == QLatin1String("I");
            scriviRiga(a, r.codice, !precedente, s.colonne, TipoReale(s.extra, creato, s.tipoCaricato));
        }
    });
    return r;
}

EsitoScrittura SalvaSimulato(const QString& archivio, int codice, const ColonneMovimento& colonne)
{
    EsitoScrittura r;
    r.esito = inTransazione([&] {
        const QString a = tabellaArchivio(archivio);
        const std::optional<QString> precedente = codice > 0 ? tipoDi(a, codice) : std::nullopt;
        r.nuovo = !precedente;
        r.codice = precedente ? codice : UltimoCodiceMovimentoLavoro(a);
        const bool creato = !precedente || *precedente == QLatin1String("X");
        scriviRiga(a, r.codice, r.nuovo, colonne, TipoSimulato(creato, precedente.value_or(QString())));
    });
    return r;
}

CancellazionePrevista PreparaCancellazione(int codice)
{
    CancellazionePrevista p;
    const QString t = tabellaMovimenti();
    {
        QueryCached q(QStringLiteral("SELECT MovMandato FROM %1 WHERE MovCodice = ?").arg(t));
        q.bind(0, codice).exec();
        if (!q.next())
            return p;
        p.trovato = true;
        p.mandato = q.value(0).toString();
    }
    QueryCached q(QStringLiteral("SELECT 1 FROM %1 WHERE MovMandato = ? AND MovCodice <> ? LIMIT 1").arg(t));
    q.bind(0, p.mandato).bind(1, codice).exec();
    p.ultimo = !q.next();
    return p;
}

Esito CancellaMovimento(int codice, bool ancheMandato, const QString& archivio)
{
    return inTransazione([&] {
        const QString t = tabellaMovimenti();
        std::optional<QString> mandato;
        {
            QueryCached q(QStringLiteral("SELECT MovMandato FROM %1 WHERE MovCodice = ?").arg(t));
            q.bind(0, codice).exec();
            if (q.next())
                mandato = q.value(0).toString();
        }
        if (mandato) {
            esegui(QStringLiteral("DELETE FROM %1 WHERE MovCodice = ?").arg(t), {codice});
            if (ancheMandato) {
                // Only a mandate that has indeed no movement left.
                QueryCached q(QStringLiteral("SELECT 1 FROM %1 WHERE MovMandato = ? LIMIT 1").arg(t));
                q.bind(0, *mandato).exec();
                const bool vuoto = !q.next();
                q.query().finish();
                if (vuoto) {
                    // Its plan rows, coupons and pension figures too, as
                    // every other deletion of a mandate takes them.
                    QString motivo;
                    if (!CancellaRigheMandati(db(), QStringLiteral("= ?"), {*mandato}, &motivo))
                        throw ErroreDati(motivo);
                    esegui(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = ?"), {*mandato});
                    esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = ?"), {*mandato});
                }
            }
        }
        if (!archivio.isEmpty())
            esegui(QStringLiteral("DELETE FROM %1 WHERE MovCodice = ?").arg(tabellaArchivio(archivio)), {codice});
    });
}

Esito CancellaSimulato(const QString& archivio, int codice)
{
    return inTransazione([&] {
        esegui(QStringLiteral("DELETE FROM %1 WHERE MovCodice = ?").arg(tabellaArchivio(archivio)), {codice});
    });
}

void RicostruisciCedole(const QString& mandato, int dataSalvata, double importoSalvato)
{
    double acquisto = 0, cedola = 0, scadenza = 0;
    int periodo = 0, unita = 0;
    {
        QueryCached q(QStringLiteral(
            "SELECT ManAcquistoDat, ManPeriodo, ManTipoPeriodo, ManCedola, ManScadenza FROM Mandati"
            " WHERE ManMandato = ?"));
        q.bind(0, mandato).exec();
        if (!q.next())
            return;
        acquisto = ValoreNumerico(q.value(0));
        periodo = int(ValoreNumerico(q.value(1)));
        unita = int(ValoreNumerico(q.value(2)));
        cedola = ValoreNumerico(q.value(3));
        scadenza = ValoreNumerico(q.value(4));
    }
    if (acquisto > 0)
        return;
    // A period that does not move the date forward would never reach the
    // maturity.
    if (periodo < 1 || unita < 1 || unita > 3)
        return;
    const QDate salvata = dateFromDayNumber(dataSalvata);
    const int rata = int(dayNumber(passo(salvata, periodo, unita)));

    int primo = 0;
    {
        QueryCached q(QStringLiteral("SELECT MIN(MovData) FROM %1 WHERE MovMandato = ?").arg(tabellaMovimenti()));
        q.bind(0, mandato).exec();
        if (q.next() && !q.value(0).isNull())
            primo = int(ValoreNumerico(q.value(0)));
    }
    if (primo > 0 && primo == dataSalvata)
        esegui(QStringLiteral("UPDATE Mandati SET ManRata = ?, ManAcquistoDat = ?, ManAcquistoImp = ?"
                              " WHERE ManMandato = ?"),
               {rata, primo, importoSalvato, mandato});
    else if (primo > 0)
        esegui(QStringLiteral("UPDATE Mandati SET ManRata = ?, ManAcquistoDat = ? WHERE ManMandato = ?"),
               {rata, primo, mandato});
    else
        esegui(QStringLiteral("UPDATE Mandati SET ManRata = ? WHERE ManMandato = ?"), {rata, mandato});

    if (cedola == 0 || scadenza == 0 || primo <= 0)
        return;
    const double importo = roundByFormat(cedola * importoSalvato / 100.0, 2);
    esegui(QStringLiteral("DELETE FROM Cedole WHERE CeMandato = ?"), {mandato});
    const QDate fine = dateFromDayNumber(scadenza);
    QueryCached ins(QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES (?, ?, ?, 1)"));
    for (QDate d = dateFromDayNumber(primo); d.isValid() && d <= fine; d = passo(d, periodo, unita)) {
        ins.bind(0, mandato).bind(1, int(dayNumber(d))).bind(2, importo).exec();
        ins.query().finish();
    }
}

void AggiungiMovimento(int codice, const ColonneMovimento& colonne, const QString& tipo)
{
    scriviRiga(tabellaMovimenti(), codice, true, colonne, tipo);
}

} // namespace vestra
