/*
 * Saves and deletes movements, both the real ones and their simulated copies in an archive table,
 * and keeps the mandate's product, plan, next instalment and coupons in step with them.
 * CalcolaColonne turns the editor's boxes into column values and marks those that can go back as
 * they were read. The save functions then pick a code and a type and hand the row to scriviRiga,
 * the one place that inserts or updates it. Saves and deletions run through inTransazione, where a
 * thrown ErroreDati undoes the whole action and becomes a failed Esito. AggiungiMovimento and
 * RicostruisciCedole open no transaction of their own.
 */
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

// A table name cannot be bound, so it enters the SQL as text and must pass this check first.
// Inside inTransazione the exception becomes a failed result; MovimentoGiaEsistente,
// PreparaCancellazione and AggiungiMovimento let it reach their caller.
QString tabellaMovimenti()
{
    const QString t = percorsi().gsTabMovimenti;
    if (!TabellaMovimentiValida(t))
        throw ErroreDati(QStringLiteral("TABELLA MOVIMENTI NON VALIDA: %1").arg(t));
    return t;
}

// The same gate for the simulated archives, whose name comes from the caller and has its own rule.
QString tabellaArchivio(const QString& t)
{
    if (!TabellaMovLavoroValida(t))
        throw ErroreDati(QStringLiteral("ARCHIVIO MOVIMENTI SIMULATI NON VALIDO: %1").arg(t));
    return t;
}

// Binds follow the order of the question marks, counted from 0, so the list must be built in the
// order of the statement.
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
    // No row is told apart from a row with a blank type: the callers insert on nullopt and update
    // otherwise.
    if (!q.next())
        return std::nullopt;
    return ValoreTesto(q.value(0), QStringLiteral(" "));
}

// Writes the columns of a save into the row of that code, adding it when
// nuovo; the row's other columns are left as they are. A column the save
// keeps (ColonneMovimento::invariate) goes back as it was read. True when
// some column was worked out anew (always for a new row).
bool scriviRiga(const QString& tabella, int codice, bool nuovo, const ColonneMovimento& c, const QString& tipo)
{
    // Matched by position with ColonneMovimentoScritte: a column added, removed or moved in one
    // list must change in the other, or values land in the wrong columns.
    const QVariantList calcolati{c.mandato,   c.causale,   c.data,       c.quote,    c.monetaImp, c.importoMon,
                                 c.spese,     c.commissioni, c.monetaInd, c.indiceMon, c.indiceCmb, c.importo,
                                 c.indice,    tipo,        c.perc1,      c.perc2};
    const QStringList& nomi = ColonneMovimentoScritte();
    QVariantList valori;
    bool anew = nuovo;
    int posTipo = -1;
    for (int i = 0; i < nomi.size(); ++i) {
        const auto tenuto = c.invariate.constFind(nomi.at(i));
        // The type is left out of the anew test here, because whether the stored one may stay
        // depends on how the other columns turn out.
        if (nomi.at(i) == QLatin1String("MovTipo")) {
            posTipo = i;
            valori << tipo;
            continue;
        }
        const bool tieni = tenuto != c.invariate.cend();
        valori << (tieni ? *tenuto : calcolati.at(i));
        anew = anew || !tieni;
    }
    // The type as read goes back when no other column changed, or when it amounts to the new one.
    // With every other column kept, a stored X stays X even if the caller worked out V; once the
    // amount changes, V is written.
    if (const auto tipoLetto = c.invariate.constFind(QStringLiteral("MovTipo")); tipoLetto != c.invariate.cend()) {
        if (!anew || ValoreTesto(*tipoLetto, QStringLiteral(" ")) == tipo)
            valori[posTipo] = *tipoLetto;
    }
    // A type missing from invariate compares as an invalid value, so it counts as changed.
    anew = anew || valori.at(posTipo) != c.invariate.value(QStringLiteral("MovTipo"));
    // The code comes right after the listed columns: it is the WHERE value of the update and the
    // MovCodice value of the insert. Extra columns may only be appended after it.
    valori << codice;
    if (nuovo) {
        QString extra, segnaposti;
        // These three optional columns are written on insert only; an update leaves them as
        // stored. Each name must be added together with its value to keep the two in line.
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
        // The first question mark is already in the VALUES text, hence one less here: 16 columns
        // and the code make 17 values and 16 repeats, and one extra column makes it 18 and 17.
        segnaposti = QStringLiteral(",?").repeated(int(valori.size()) - 1);
        esegui(QStringLiteral("INSERT INTO %1 (%2, MovCodice%3) VALUES (?%4)")
                   .arg(tabella, nomi.join(QStringLiteral(", ")), extra, segnaposti),
               valori);
    } else {
        // The separator carries the placeholder of the name before it, giving "MovMandato = ?,
        // MovCausale = ?" and so on; the last name takes the one written in the statement.
        esegui(QStringLiteral("UPDATE %1 SET %2 = ? WHERE MovCodice = ?")
                   .arg(tabella, nomi.join(QStringLiteral(" = ?, "))),
               valori);
    }
    return anew;
}

// Empties the client's category after a save that changed something. A code of 0 or below means no
// client and writes nothing.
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
    // The transaction lives inside the try block, so it is already destroyed when the handler
    // runs. Only ErroreDati is turned into a result; other exceptions go on to the caller.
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

// Moves a date by n days (1), months (2) or years (3). A day the target month lacks becomes its
// last one: 31 January plus one month is the end of February. Any other unit returns the same
// date, so a loop over this function must rule those units out first.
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

// The order is part of the contract, since scriviRiga pairs these names with its values by index.
// The list is built once and the reference stays valid.
const QStringList& ColonneMovimentoScritte()
{
    static const QStringList nomi{
        QStringLiteral("MovMandato"),    QStringLiteral("MovCausale"),    QStringLiteral("MovData"),
        QStringLiteral("MovQuote"),      QStringLiteral("MovMonetaImp"),  QStringLiteral("MovImportoMon"),
        QStringLiteral("MovSpese"),      QStringLiteral("MovCommissioni"), QStringLiteral("MovMonetaInd"),
        QStringLiteral("MovIndiceMon"),  QStringLiteral("MovIndiceCmb"),  QStringLiteral("MovImporto"),
        QStringLiteral("MovIndice"),     QStringLiteral("MovTipo"),       QStringLiteral("MovPerc1"),
        QStringLiteral("MovPerc2")};
    return nomi;
}

namespace {

// Text and number must both match, so retyping the same amount in another form counts as a change.
bool stessaCifra(const TestoCifra& a, const TestoCifra& b)
{
    return a.testo == b.testo && a.cifra == b.cifra;
}

// Blanks around a code are not a change, and the stored value then goes back with its own blanks.
bool stessoCodice(const QString& a, const QString& b)
{
    return a.trimmed() == b.trimmed();
}

// The columns whose boxes are as the load filled them, with their stored
// values.
QVariantMap colonneInvariate(const CampiMovimento& c, const MovimentoCaricato& caricato)
{
    const CampiMovimento& p = caricato.campi;
    const bool data = c.data == p.data;
    const bool monetaImp = stessoCodice(c.monetaImporto, p.monetaImporto);
    const bool importo = stessaCifra(c.importo, p.importo);
    const bool monetaInd = stessoCodice(c.monetaIndice, p.monetaIndice);
    const bool valore = stessaCifra(c.valoreQuota, p.valoreQuota);
    const bool cambio = stessaCifra(c.cambioIndice, p.cambioIndice);
    // A derived column is kept only if all the boxes it comes from are untouched. Changing just
    // the date recomputes MovData and MovImporto, while MovIndice goes back as read, because its
    // rate is the one in the box.
    const std::pair<const char*, bool> dipendenze[] = {
        {"MovMandato", stessoCodice(c.mandato, p.mandato)},
        // The causal is a stored key: its twin with other blanks is another causal.
        {"MovCausale", c.causale == p.causale},
        {"MovData", data},
        {"MovQuote", c.quote == p.quote},
        {"MovMonetaImp", monetaImp},
        {"MovImportoMon", importo},
        {"MovSpese", stessaCifra(c.spese, p.spese)},
        {"MovCommissioni", stessaCifra(c.commissioni, p.commissioni)},
        {"MovMonetaInd", monetaInd},
        {"MovIndiceMon", valore},
        {"MovIndiceCmb", cambio},
        // From the day's rate list of the amount's currency, not from the
        // rate box (that is the unit value's).
        {"MovImporto", importo && monetaImp && data},
        // From the unit value and the rate in its box (never 0).
        {"MovIndice", valore && monetaInd && cambio && c.quoteFisse == p.quoteFisse},
        // Worked out by the save from Extra and the type loaded.
        {"MovTipo", c.extra == p.extra},
        {"MovPerc1", stessaCifra(c.perc1, p.perc1)},
        {"MovPerc2", stessaCifra(c.perc2, p.perc2)},
    };
    QVariantMap tenute;
    for (const auto& [colonna, invariata] : dipendenze) {
        const QString nome = QString::fromLatin1(colonna);
        // A column the load did not supply cannot be kept, so it is left out and the save writes
        // the computed value.
        if (invariata && caricato.colonne.contains(nome))
            tenute.insert(nome, caricato.colonne.value(nome));
    }
    return tenute;
}

} // namespace

// Works out the columns from the boxes without writing anything. The caller must look at
// campoErrato before using colonne, which is filled only when that is 0.
ColonneCalcolate CalcolaColonne(const CampiMovimento& c, const MovimentoCaricato* caricato)
{
    const Impostazioni& imp = impostazioni();
    ColonneCalcolate r;
    ColonneMovimento m;
    // Reads one numeric box and remembers only the first that fails, so the order of the calls
    // decides which box is reported.
    auto decimale = [&r](const TestoCifra& casella, int campo, double& out) {
        bool ok = true;
        out = ValoreCifra(casella, &ok);
        if (!ok && r.campoErrato == 0)
            r.campoErrato = campo;
    };
    m.mandato = c.mandato.trimmed();
    // The causal's stored key, blanks included (its box holds the row it names).
    m.causale = c.causale.trimmed().isEmpty() ? c.causale.trimmed() : c.causale;
    m.data = c.data;
    m.quote = c.quote;
    // An empty currency box stands for the euro, which also skips the conversion below.
    m.monetaImp = c.monetaImporto.trimmed().isEmpty() ? imp.gsCodEuro : c.monetaImporto.trimmed();
    decimale(c.importo, 11, m.importoMon);
    decimale(c.spese, 12, m.spese);
    decimale(c.commissioni, 13, m.commissioni);
    m.monetaInd = c.monetaIndice.trimmed().isEmpty() ? imp.gsCodEuro : c.monetaIndice.trimmed();
    m.indiceMon = ValoreCifra(c.valoreQuota);
    // The number kept with the box wins over its text. An empty, non-numeric or "0" rate becomes
    // 1, so dividing by it leaves the unit value unchanged.
    if (c.cambioIndice.cifra) {
        m.indiceCmb = *c.cambioIndice.cifra == 0 ? 1 : *c.cambioIndice.cifra;
    } else {
        const QString cambio = c.cambioIndice.testo.trimmed();
        m.indiceCmb =
            cambio.isEmpty() || !IsNumeric(cambio) || cambio == QLatin1String("0") ? 1 : ValoreNumerico(cambio);
    }
    // Rates are units of currency per euro, so the amount is divided: 110 at a rate of 1.1 gives
    // 100. If the day has no rate above 0, the amount stays as typed.
    m.importo = m.importoMon;
    if (m.monetaImp != imp.gsCodEuro) {
        const double r1 = CambioAllaData(m.monetaImp, double(m.data)).valore;
        if (r1 > 0)
            m.importo = m.importoMon / r1;
    }
    // Fixed units are worth 1 whatever the box says. Otherwise a foreign unit value is divided by
    // the rate of its own box: 12 at 1.2 gives 10. The day's list is asked only when that rate is
    // 0.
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
    // Without a loaded movement nothing is marked as kept, and scriviRiga writes every column from
    // the computed values.
    if (caricato)
        m.invariate = colonneInvariate(c, *caricato);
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

// Differs from TipoGesMovim with Extra off: the loaded type is handed back as it is.
QString TipoReale(bool extra, bool creato, const QString& tipoCaricato)
{
    if (extra)
        return creato || tipoCaricato == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("M");
    return tipoCaricato;
}

// S is permanent. Otherwise X marks a row created in the archive and V one that was changed there.
QString TipoSimulato(bool creato, const QString& tipoPrecedente)
{
    if (tipoPrecedente == QLatin1String("S"))
        return QStringLiteral("S");
    return creato ? QStringLiteral("X") : QStringLiteral("V");
}

// Tells whether the mandate has another movement on that day. The code in escluso is skipped, so a
// movement being edited does not find itself.
bool MovimentoGiaEsistente(const QString& mandato, int data, int escluso)
{
    QueryCached q(QStringLiteral("SELECT 1 FROM %1 WHERE MovMandato = ? AND MovData = ? AND MovCodice <> ? LIMIT 1")
                      .arg(tabellaMovimenti()));
    q.bind(0, mandato.trimmed()).bind(1, data).bind(2, escluso).exec();
    return q.next();
}

// On failure the code and the nuovo flag may already be set although nothing was stored, so the
// caller must check esito first.
EsitoScrittura SalvaGesMovim(const SalvataggioGesMovim& s)
{
    EsitoScrittura r;
    r.esito = inTransazione([&] {
        const QString t = tabellaMovimenti();
        const QString mandato = s.colonne.mandato;
        QString tipoMandato = QStringLiteral(" ");
        {
            // The movement editor never creates a mandate: that is the
            // mandate editor's, with its holders.
            QueryCached q(QStringLiteral("SELECT ManTipo FROM Mandati WHERE ManMandato = ?"));
            q.bind(0, mandato).exec();
            if (!q.next())
                throw ErroreDati(QStringLiteral("MANDATO INESISTENTE: %1").arg(mandato));
            tipoMandato = ValoreTesto(q.value(0), QStringLiteral(" "));
        }
        r.codice = s.codice;
        // A code that is no longer in the table is treated like no code: the movement is added
        // again under a fresh one.
        r.nuovo = s.codice < 1 || !esiste(t, s.codice);
        if (r.nuovo)
            r.codice = UltimoCodiceMovimento();
        const bool scritto =
            scriviRiga(t, r.codice, r.nuovo, s.colonne, TipoGesMovim(s.extra, r.nuovo, s.tipoCaricato));

        // Product and modality are stored keys, blanks included: their boxes
        // hold the rows they name.
        const QString prodotto = s.prodotto.trimmed().isEmpty() ? s.prodotto.trimmed() : s.prodotto;
        const QString piano = s.piano.trimmed().isEmpty() ? QStringLiteral("00") : s.piano;
        // Null for a new row, which forces product and plan to be written; for an existing one
        // they are written only if they differ from what was loaded.
        const MovimentoCaricato* c = s.caricato && !r.nuovo ? &*s.caricato : nullptr;
        if (!c || s.prodotto != c->prodotto)
            esegui(QStringLiteral("UPDATE Mandati SET ManProdotto = ? WHERE ManMandato = ?"), {prodotto, mandato});
        if (!c || s.piano != c->piano)
            esegui(QStringLiteral("UPDATE Mandati SET ManPiano = ? WHERE ManMandato = ?"), {piano, mandato});
        const auto tenuta = [&](const char* colonna) {
            return s.colonne.invariate.contains(QString::fromLatin1(colonna));
        };
        // The coupons depend on mandate, date and amount, so a save that keeps all three has no
        // reason to rebuild them.
        const bool comeSalvato = c && tenuta("MovMandato") && tenuta("MovData") && tenuta("MovImportoMon");
        // Must come after scriviRiga: the rebuild looks up the mandate's earliest movement in the
        // table and has to find the row just saved.
        if (tipoMandato.trimmed() != QLatin1String("4") && !comeSalvato)
            RicostruisciCedole(mandato, s.colonne.data, s.colonne.importoMon);
        if (scritto)
            riapriCliente(s.cliente);
    });
    return r;
}

// The real row and its simulated copy share one transaction, so an invalid archive name or a
// failed copy undoes the real save too.
EsitoScrittura SalvaReale(const SalvataggioReale& s)
{
    EsitoScrittura r;
    r.esito = inTransazione([&] {
        const QString t = tabellaMovimenti();
        r.codice = s.codice;
        r.nuovo = s.codice < 1 || !esiste(t, s.codice);
        if (r.nuovo)
            r.codice = UltimoCodiceMovimento();
        if (scriviRiga(t, r.codice, r.nuovo, s.colonne, TipoReale(s.extra, r.nuovo, s.tipoCaricato)))
            riapriCliente(s.cliente);
        // An absent plan leaves the mandate's as it is, whereas a blank one is stored as "00".
        if (s.piano) {
            const QString piano = s.piano->trimmed().isEmpty() ? QStringLiteral("00") : *s.piano;
            esegui(QStringLiteral("UPDATE Mandati SET ManPiano = ? WHERE ManMandato = ?"),
                   {piano, s.colonne.mandato.trimmed()});
        }
        if (s.copia) {
            // The copy keeps the real code, so the two rows stay paired.
            const QString a = tabellaArchivio(s.archivio);
            // Read before the copy is written: it decides both between insert and update and which
            // type the copy gets.
            const std::optional<QString> precedente = tipoDi(a, r.codice);
            const bool creato = !precedente || *precedente == QLatin1String("X") || r.nuovo
                                || s.tipoCaricato == QLatin1String("I");
            scriviRiga(a, r.codice, !precedente, s.colonne, TipoReale(s.extra, creato, s.tipoCaricato));
        }
    });
    return r;
}

// Touches the archive only. A code not found there is replaced by a new one taken from the
// archive's own numbering.
EsitoScrittura SalvaSimulato(const QString& archivio, int codice, const ColonneMovimento& colonne)
{
    EsitoScrittura r;
    r.esito = inTransazione([&] {
        const QString a = tabellaArchivio(archivio);
        const std::optional<QString> precedente = codice > 0 ? tipoDi(a, codice) : std::nullopt;
        r.nuovo = !precedente;
        r.codice = precedente ? codice : UltimoCodiceMovimentoLavoro(a);
        // A row still marked X counts as created however often it is saved, so it does not turn
        // into V.
        const bool creato = !precedente || *precedente == QLatin1String("X");
        scriviRiga(a, r.codice, r.nuovo, colonne, TipoSimulato(creato, precedente.value_or(QString())));
    });
    return r;
}

// Only reads, so the caller can ask before deleting: trovato stays false for an unknown code, and
// ultimo tells that the mandate has no other movement.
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

// A movement already gone from the real table is not an error: that part is skipped and the
// archive copy is still removed.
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
            // Checked again after the delete, inside the transaction, so the request alone does
            // not remove a mandate that still has movements.
            if (ancheMandato) {
                // Only a mandate that has indeed no movement left.
                QueryCached q(QStringLiteral("SELECT 1 FROM %1 WHERE MovMandato = ? LIMIT 1").arg(t));
                q.bind(0, *mandato).exec();
                const bool vuoto = !q.next();
                // Ends the read while q is still in scope, before the deletes that follow.
                q.query().finish();
                if (vuoto) {
                    // Its plan rows, coupons and pension figures too, as
                    // every other deletion of a mandate takes them.
                    QString motivo;
                    // Throwing the reason makes inTransazione roll back, which also restores the
                    // movement deleted above.
                    if (!CancellaRigheMandati(db(), QStringLiteral("= ?"), {*mandato}, &motivo))
                        throw ErroreDati(motivo);
                    esegui(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = ?"), {*mandato});
                    esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = ?"), {*mandato});
                }
            }
        }
        // An empty archive name means there is no simulated copy to remove.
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

// Sets the mandate's next instalment and purchase data from its movements, then rewrites its
// coupons. It runs inside the caller's transaction, and an unknown mandate is left without an
// error.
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
    // A purchase date on file ends the work here. As the updates below store one when a first
    // movement is found, later saves normally stop at this point.
    if (acquisto > 0)
        return;
    // A period that does not move the date forward would never reach the
    // maturity.
    if (periodo < 1 || unita < 1 || unita > 3)
        return;
    const QDate salvata = dateFromDayNumber(dataSalvata);
    // The next instalment is one period after the saved movement: 15 March with period 6 and unit
    // 2 gives 15 September.
    const int rata = int(dayNumber(passo(salvata, periodo, unita)));

    int primo = 0;
    {
        QueryCached q(QStringLiteral("SELECT MIN(MovData) FROM %1 WHERE MovMandato = ?").arg(tabellaMovimenti()));
        q.bind(0, mandato).exec();
        // MIN over no rows still returns one row, holding Null; primo then stays 0, meaning no
        // movement.
        if (q.next() && !q.value(0).isNull())
            primo = int(ValoreNumerico(q.value(0)));
    }
    // The purchase amount is written only when the saved movement is dated on the first day, since
    // importoSalvato is that movement's amount and not an earlier one's.
    if (primo > 0 && primo == dataSalvata)
        esegui(QStringLiteral("UPDATE Mandati SET ManRata = ?, ManAcquistoDat = ?, ManAcquistoImp = ?"
                              " WHERE ManMandato = ?"),
               {rata, primo, importoSalvato, mandato});
    else if (primo > 0)
        esegui(QStringLiteral("UPDATE Mandati SET ManRata = ?, ManAcquistoDat = ? WHERE ManMandato = ?"),
               {rata, primo, mandato});
    else
        esegui(QStringLiteral("UPDATE Mandati SET ManRata = ? WHERE ManMandato = ?"), {rata, mandato});

    // Without a coupon rate, a maturity or a first movement there is nothing to lay out, and the
    // existing coupons are left alone.
    if (cedola == 0 || scadenza == 0 || primo <= 0)
        return;
    // The rate is a percentage of the saved amount: 2.5 on 10000 gives 250.00 for each coupon.
    const double importo = roundByFormat(cedola * importoSalvato / 100.0, 2);
    // The old coupons go first, so a rebuild replaces them instead of adding a second set.
    esegui(QStringLiteral("DELETE FROM Cedole WHERE CeMandato = ?"), {mandato});
    const QDate fine = dateFromDayNumber(scadenza);
    QueryCached ins(QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES (?, ?, ?, 1)"));
    // Both ends are included: from 10 January, every 6 months, to a maturity on 10 January of the
    // next year gives three coupons. The loop ends because the period and unit checks above ensure
    // that each step moves forward.
    for (QDate d = dateFromDayNumber(primo); d.isValid() && d <= fine; d = passo(d, periodo, unita)) {
        ins.bind(0, mandato).bind(1, int(dayNumber(d))).bind(2, importo).exec();
        // Frees the statement so the next turn can bind and run it again.
        ins.query().finish();
    }
}

// Always inserts, so the code must be free. It neither opens a transaction nor catches errors:
// both are up to the caller.
void AggiungiMovimento(int codice, const ColonneMovimento& colonne, const QString& tipo)
{
    scriviRiga(tabellaMovimenti(), codice, true, colonne, tipo);
}

} // namespace vestra
