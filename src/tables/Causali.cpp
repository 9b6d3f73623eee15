/*
 * Searches, reads, saves and deletes the causals of TabCausali. Reading, saving and deleting start
 * from a code as the user indicated it, which is first matched to the key really stored, so that a
 * code typed in another shape reaches the same row. A search reports a failed query inside its
 * result, while saving and deleting return an Esito with the message to show. Saving runs in a
 * transaction that is committed as its last step.
 */
#include "tables/Causali.h"

#include "core/CodiciTabelle.h"
#include "services/CodiciUsati.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/SubRoutines.h"
#include "services/Liste.h"
#include "services/ProdottiRicerca.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace vestra {

namespace {

const QString kTabella = QStringLiteral("TabCausali");
// leggi reads these columns by position, so the order here and the indexes there must change
// together.
const QString kCampi = QStringLiteral("Codice, Descrizione, Segno, Tipo, Azione");

// The sort field of each column.
const char* const kCampoColonna[NumeroColonneCausali] = {"Codice", "Segno", "Tipo", "Azione", "Descrizione"};

Causale leggi(const QSqlQuery& q)
{
    Causale c;
    c.codice = q.value(0).toString();
    c.descrizione = q.value(1).toString();
    c.segno = q.value(2).toString();
    c.tipo = q.value(3).toString();
    // A missing action becomes -1, which SalvaCausale refuses to write and EtichettaAzione shows
    // as empty text.
    c.azione = q.value(4).isNull() ? -1 : q.value(4).toInt();
    return c;
}

} // namespace

ElencoCausali CercaCausali(const RicercaCausali& r)
{
    ElencoCausali e;
    QString sql = QStringLiteral("SELECT %1 FROM TabCausali").arg(kCampi);
    QVariantList binds;
    switch (r.campo) {
    case RicercaCausali::Campo::Codice:
        // A code stored with blanks before it is listed as that code, and so
        // are the stored rows the text names by the causal rule (" 7" names
        // "7", "7" causal 007, "07" a causal stored "7"): a stored causal
        // typed in another shape is found, not offered as a new one.
        sql += QStringLiteral(" WHERE (Codice LIKE ? ESCAPE '\\' OR ltrim(Codice) LIKE ? ESCAPE '\\'");
        // The text is matched as the start of the code, once against the code as stored and once
        // without its leading blanks; the binds must follow the order of the question marks.
        binds << likeLiteral(r.testo) + QLatin1Char('%') << likeLiteral(r.testo) + QLatin1Char('%');
        if (const auto [nominati, valori] = CondizioneNominati(kTabella, QStringLiteral("Codice"), r.testo);
            !nominati.isEmpty()) {
            sql += QStringLiteral(" OR ") + nominati;
            binds << valori;
        }
        sql += QLatin1Char(')');
        break;
    case RicercaCausali::Campo::Descrizione:
        // The range stands for "starts with": "PAG" lists from "PAG" to "PAGzzz". For a text of
        // blanks only, the upper end is plain "zzz", since blanks before it would shut out the
        // descriptions that begin with a letter.
        sql += QStringLiteral(" WHERE Descrizione BETWEEN ? AND ?");
        // A null text would bind as NULL, and nothing lies between NULL and "zzz".
        binds << (r.testo.isNull() ? QStringLiteral("") : r.testo)
              << (r.testo.trimmed().isEmpty() ? QString() : r.testo) + QStringLiteral("zzz");
        break;
    case RicercaCausali::Campo::Nessuno:
        break;
    }
    // The clamp keeps the index inside kCampoColonna, so -1 sorts by the first column. A field
    // name can't be bound as a value, so it comes from that fixed list; Codice then settles the
    // order of equal rows.
    const int colonna = std::clamp(r.colonna, 0, NumeroColonneCausali - 1);
    sql += QStringLiteral(" ORDER BY TabCausali.%1 %2, Codice")
               .arg(QLatin1String(kCampoColonna[colonna]), r.discendente ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    QSqlQuery q = db().query(sql, binds);
    if (!q.isActive()) {
        e.ok = false;
        e.errore = db().lastError();
        return e;
    }
    while (q.next())
        e.righe.append(leggi(q));
    return e;
}

// A declared length replaces the default but is capped at 10 and 40: a description declared 60
// gives 40, one declared 25 gives 25. A length of zero or less leaves the default.
LunghezzeCausali LunghezzeCampiCausali()
{
    LunghezzeCausali l;
    const int c = LunghezzaDichiarata(kTabella, QStringLiteral("Codice"));
    const int d = LunghezzaDichiarata(kTabella, QStringLiteral("Descrizione"));
    if (c > 0)
        l.codice = std::min(c, 10);
    if (d > 0)
        l.descrizione = std::min(d, 40);
    return l;
}

// Two steps: RigaIndicata finds which stored row the code means, then that row is read by its
// exact key. No row at either step gives an empty result.
std::optional<Causale> LeggiCausale(const CodiceIndicato& codice)
{
    const std::optional<CodiceMemorizzato> riga = RigaIndicata({kTabella, QStringLiteral("Codice")}, codice);
    if (!riga)
        return std::nullopt;
    QSqlQuery q = db().query(QStringLiteral("SELECT %1 FROM TabCausali WHERE Codice = ? LIMIT 1").arg(kCampi),
                             {riga->chiave});
    richiedi(q.isActive(), db().lastError());
    if (!q.next())
        return std::nullopt;
    return leggi(q);
}

// The causal's own code serves as the indicated one.
Esito SalvaCausale(const Causale& c, const ColonneScritte& colonne)
{
    return SalvaCausale(c.codice, c, colonne);
}

// Updates the row the code indicates, or adds one if there is none. Each refusal or error returns
// before the commit.
Esito SalvaCausale(const CodiceIndicato& codice, const Causale& c, const ColonneScritte& colonne)
{
    if (codice.vuoto())
        return Esito::fallito(QStringLiteral("INDICARE UN CODICE"));
    const QString errore = QStringLiteral("ERRORE IN AGGIORNAMENTO DELLA CAUSALE ") + codice.mostrato();
    Transaction tr;
    if (!tr.active())
        return Esito::fallito(errore, db().lastError());
    const TabellaCodice tabella{kTabella, QStringLiteral("Codice")};
    std::optional<CodiceMemorizzato> riga;
    // A stored description may be longer than the field allows. Its length raises the limit below,
    // so with a limit of 40 and 55 characters stored, up to 55 are kept and saving doesn't cut the
    // old text.
    qsizetype lunghezzaMemorizzata = 0;
    try {
        riga = RigaIndicata(tabella, codice);
        if (riga) {
            bool ok = false;
            const QVariant v = db().scalar(QStringLiteral("SELECT Descrizione FROM TabCausali WHERE Codice = ?"),
                                           {riga->chiave}, &ok);
            richiedi(ok, db().lastError());
            lunghezzaMemorizzata = v.toString().size();
        }
    } catch (const ErroreDati& e) {
        return Esito::fallito(errore, e.testo());
    }
    // A new row gets every column.
    const ColonneScritte scritte = riga ? colonne : ColonneScritte::tutte();
    // Type and action are required only if they are to be written: an update of the description
    // alone passes on a row that lacks them, while a new row must have both.
    if ((scritte.scrive("Tipo") && c.tipo.trimmed().isEmpty()) || (scritte.scrive("Azione") && c.azione < 0))
        return Esito::fallito(QStringLiteral("INDICARE TIPO E AZIONE DELLA CAUSALE"));
    const LunghezzeCausali l = LunghezzeCampiCausali();
    const QString descrizione = c.descrizione.left(std::max<qsizetype>(l.descrizione, lunghezzaMemorizzata));
    // An empty sign is stored as one blank.
    const QString segno = c.segno.isEmpty() ? QStringLiteral(" ") : c.segno;
    const QString tipo = c.tipo.left(1);
    QList<ValoreColonna> valori;
    // Columns not marked for writing are left out of the list, so the update doesn't carry them.
    const auto assegna = [&](const char* colonna, const QVariant& v) {
        if (scritte.scrive(colonna))
            valori << ValoreColonna{QLatin1String(colonna), v};
    };
    assegna("Descrizione", descrizione);
    assegna("Segno", segno);
    assegna("Tipo", tipo);
    assegna("Azione", c.azione);
    // The stored key stays as it is: movements name it so.
    const EsitoCodice e = ScriviCodice(tabella, riga ? CodiceIndicato(*riga) : codice, valori);
    if (!e)
        return Esito::fallito(errore, e.errore);
    if (!tr.commit())
        return Esito::fallito(errore, db().lastError());
    return Esito::riuscito();
}

bool CausaleUsata(const QString& codice)
{
    return !UsoCodice(kTabella, codice).isEmpty();
}

Esito EliminaCausale(const CodiceIndicato& codice)
{
    const QString c = codice.mostrato();
    const QString usata = QStringLiteral("NON CANCELLO ") + c + QStringLiteral(": CAUSALE USATA NEI MOVIMENTI");
    // Use is checked on the key as stored, not on the code as typed, since the movements hold the
    // stored one. An empty text lets the deletion go on; other text comes back as the refusal.
    const EsitoCodice e = EliminaCodice({kTabella, QStringLiteral("Codice")}, codice, [&](const CodiceMemorizzato& r) {
        return CausaleUsata(r.chiave) ? usata : QString();
    });
    if (!e.rifiuto.isEmpty())
        return Esito::fallito(e.rifiuto);
    // With the row found, the deletion itself failed; without it, the message says only that the
    // code isn't deleted. The detail follows in both cases.
    if (!e)
        return Esito::fallito((e.riga ? QStringLiteral("ERRORE IN ELIMINAZIONE DELLA CAUSALE ")
                                      : QStringLiteral("NON CANCELLO "))
                                  + c,
                              e.errore);
    return Esito::riuscito();
}

// The comparison is exact: a small "n" fails, and so does the blank that SalvaCausale stores for
// an empty sign.
bool SegnoCausaleValido(const QString& segno)
{
    return segno == QLatin1String("+") || segno == QLatin1String("-") || segno == QLatin1String("N");
}

bool CausaleLiquidazioneTotale(const QString& codice, const QString& causali0)
{
    const QString c = codice.trimmed();
    // The test for an empty code is needed because contains finds an empty text in every string.
    return !c.isEmpty() && causali0.contains(c, Qt::CaseSensitive);
}

QString EtichettaAzione(int azione)
{
    // The first character of the description is dropped from the label.
    return azione < 0 ? QString() : DescrizioneAzioneCausale(azione).mid(1);
}

} // namespace vestra
