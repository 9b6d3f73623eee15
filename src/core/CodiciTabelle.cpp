#include "core/CodiciTabelle.h"

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace vestra {

namespace {

bool soloCifre(const QString& t)
{
    return !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A numbered code at its width: a number is padded with zeros on the left
// when it is shorter and loses its surplus zeros on the left when it is
// longer; any other text ("+7", "7.", "X1") is not a number and is read
// trimmed, as every other code.
QString codiceNumerato(const QString& testo, int larghezza)
{
    QString t = testo.trimmed();
    if (soloCifre(t)) {
        if (t.size() < larghezza)
            t.prepend(QString(larghezza - t.size(), u'0'));
        qsizetype zeri = 0;
        while (t.size() - zeri > larghezza && t.at(zeri) == u'0')
            ++zeri;
        t.remove(0, zeri);
    }
    return t.toUpper();
}

} // namespace

QString CodiceProdotto(const QString& testo)
{
    return codiceNumerato(testo, 4);
}

QString CodiceCausale(const QString& testo)
{
    return codiceNumerato(testo, 3);
}

QString CodiceModalita(const QString& testo)
{
    return codiceNumerato(testo, 2);
}

QString CodiceDellaTabella(const QString& tabella, const QString& testo)
{
    if (tabella.compare(QLatin1String("TabProdotti"), Qt::CaseInsensitive) == 0)
        return CodiceProdotto(testo);
    if (tabella.compare(QLatin1String("TabCausali"), Qt::CaseInsensitive) == 0)
        return CodiceCausale(testo);
    if (tabella.compare(QLatin1String("TabModalita"), Qt::CaseInsensitive) == 0)
        return CodiceModalita(testo);
    return testo.trimmed().toUpper();
}

QString CondizioneCodice(const QString& colonna)
{
    // Every letter folds, accented ones too, as the code boxes upper-case them.
    return QStringLiteral("trim(%1) = trim(?) COLLATE %2").arg(colonna, QLatin1String(kNoCaseCollation));
}

QString OrdineCodice(const QString& colonna)
{
    return QStringLiteral(" ORDER BY (%1 = ?) DESC, %1").arg(colonna);
}

QString NomeSql(const QString& nome)
{
    QString q = nome;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

bool numerata(const QString& tabella)
{
    for (const char* n : {"TabProdotti", "TabCausali", "TabModalita"})
        if (tabella.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The stored key of the row the typed shape itself names (blanks and case
// aside), if any; a failed read names none.
std::optional<QString> chiaveDellaForma(const QString& tabella, const QString& colonna, const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return std::nullopt;
    const QString c = NomeSql(colonna);
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 LIMIT 1")
                              .arg(c, NomeSql(tabella), CondizioneCodice(c), OrdineCodice(c)),
                          {testo, testo});
    if (!q.isActive() || !q.next())
        return std::nullopt;
    return q.value(0).toString();
}

} // namespace

std::optional<CodiceMemorizzato> TrovaCodice(const TabellaCodice& t, const QString& testo)
{
    const std::optional<RigaTrovata> r = TrovaRigaCodice(t, testo, {});
    if (!r)
        return std::nullopt;
    return r->codice;
}

std::optional<RigaTrovata> TrovaRigaCodice(const TabellaCodice& t, const QString& testo, const QStringList& colonne)
{
    if (testo.trimmed().isEmpty())
        return std::nullopt;
    const QString c = NomeSql(t.colonna);
    QString scelte = c;
    for (const QString& colonna : colonne)
        scelte += QStringLiteral(", ") + NomeSql(colonna);
    const auto trovata = [&colonne](const QSqlQuery& q) {
        RigaTrovata r{CodiceMemorizzato{q.value(0).toString()}, {}};
        for (qsizetype i = 1; i <= colonne.size(); ++i)
            r.valori << q.value(int(i));
        return r;
    };
    Database& d = db();
    {
        // The row stored exactly as the text comes first whatever else is
        // stored: read by the key's index, the other shapes only when none is.
        QSqlQuery e = d.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(scelte, NomeSql(t.tabella), c),
                              {testo});
        richiedi(e.isActive(), d.lastError());
        if (e.next())
            return trovata(e);
    }
    const QString regola = CodiceDellaTabella(t.tabella, testo);
    const bool conZeri = numerata(t.tabella);
    // A numbered code may be stored with other zeros on its left than the
    // rule gives it: those rows are read and each is judged by the rule.
    const QString dove = conZeri ? QStringLiteral("ltrim(trim(%1), '0') = ltrim(trim(?), '0') COLLATE %2")
                                       .arg(c, QLatin1String(kNoCaseCollation))
                                 : CondizioneCodice(c);
    // Among the shapes with other blanks the plain one comes first ("ABC"
    // before " ABC " for "  ABC"), then the others by their stored text.
    const QString ordine = QStringLiteral(" ORDER BY (%1 = ?) DESC, (trim(%1) = trim(?) COLLATE %2) DESC,"
                                          " (%1 = trim(?) COLLATE %2) DESC, (trim(%1) = ? COLLATE %2) DESC, %1")
                               .arg(c, QLatin1String(kNoCaseCollation));
    QSqlQuery q = d.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4").arg(scelte, NomeSql(t.tabella), dove, ordine),
                          {testo, testo, testo, testo, regola});
    richiedi(q.isActive(), d.lastError());
    while (q.next()) {
        const QString chiave = q.value(0).toString();
        if (!conZeri || CodiceDellaTabella(t.tabella, chiave).compare(regola, Qt::CaseInsensitive) == 0)
            return trovata(q);
    }
    return std::nullopt;
}

std::optional<CodiceMemorizzato> TrovaCodiceCheInizia(const TabellaCodice& t, const QString& testo)
{
    if (auto riga = TrovaCodice(t, testo))
        return riga;
    const QString inizio = testo.trimmed();
    if (inizio.isEmpty())
        return std::nullopt;
    const QString c = NomeSql(t.colonna);
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT %1 FROM %2 WHERE substr(trim(%1), 1, length(?)) = ? COLLATE %3"
                                         " ORDER BY trim(%1) COLLATE %3, (%1 = trim(%1)) DESC, %1 LIMIT 1")
                              .arg(c, NomeSql(t.tabella), QLatin1String(kNoCaseCollation)),
                          {inizio, inizio});
    richiedi(q.isActive(), d.lastError());
    if (!q.next())
        return std::nullopt;
    return CodiceMemorizzato{q.value(0).toString()};
}

QString GiunzioneCodice(const TabellaCodice& t, const QString& alias, const QString& espressione)
{
    const QString tab = NomeSql(t.tabella);
    const QString c = NomeSql(t.colonna);
    const QString esatta = NomeSql(alias + QStringLiteral("_esatta"));
    const QString altra = QStringLiteral("(SELECT rowid FROM %1 WHERE trim(%2) = trim(%3) COLLATE %4 ORDER BY %2 LIMIT 1)")
                              .arg(tab, c, espressione, QLatin1String(kNoCaseCollation));
    return QStringLiteral(" LEFT JOIN %1 AS %2 ON %2.%3 = %4 INNER JOIN %1 AS %5 ON %5.rowid = COALESCE(%2.rowid, %6)")
        .arg(tab, esatta, c, espressione, NomeSql(alias), altra);
}

std::optional<CodiceMemorizzato> RigaIndicata(const TabellaCodice& t, const CodiceIndicato& codice)
{
    // A stored row's key names that row first (the look-up reads the shape
    // given exactly, by the key's index, before any other).
    return TrovaCodice(t, codice.riga ? codice.riga->chiave : codice.testo);
}

namespace {

QString assegnazioni(const QList<ValoreColonna>& valori, QVariantList& binds)
{
    QStringList a;
    for (const ValoreColonna& v : valori) {
        a << NomeSql(v.colonna) + QStringLiteral(" = ?");
        binds << v.valore;
    }
    return a.join(QStringLiteral(", "));
}

} // namespace

EsitoCodice ScriviCodice(const TabellaCodice& t, const CodiceIndicato& codice, const QList<ValoreColonna>& valori,
                         const QList<ValoreColonna>& nuovi)
{
    EsitoCodice e;
    try {
        e.riga = RigaIndicata(t, codice);
    } catch (const ErroreDati& x) {
        e.errore = x.testo();
        return e;
    }
    Database& d = db();
    if (e.riga) {
        if (valori.isEmpty()) {
            e.ok = true;
            return e;
        }
        QVariantList binds;
        const QString set = assegnazioni(valori, binds);
        binds << e.riga->chiave;
        e.ok = d.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(NomeSql(t.tabella), set, NomeSql(t.colonna)),
                      binds);
    } else {
        const QString nuovo = CodiceDellaTabella(t.tabella, codice.riga ? codice.riga->chiave : codice.testo);
        if (nuovo.isEmpty()) {
            e.errore = QStringLiteral("codice vuoto");
            return e;
        }
        QStringList colonne{NomeSql(t.colonna)};
        QStringList segni{QStringLiteral("?")};
        QVariantList binds{nuovo};
        for (const QList<ValoreColonna>* l : {&valori, &nuovi})
            for (const ValoreColonna& v : *l) {
                colonne << NomeSql(v.colonna);
                segni << QStringLiteral("?");
                binds << v.valore;
            }
        e.ok = d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(NomeSql(t.tabella), colonne.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                      binds);
        if (e.ok)
            e.riga = CodiceMemorizzato{nuovo};
    }
    if (!e.ok)
        e.errore = d.lastError();
    return e;
}

EsitoCodice EliminaCodice(const TabellaCodice& t, const CodiceIndicato& codice, const ControlloEliminazione& controllo)
{
    EsitoCodice e;
    try {
        e.riga = RigaIndicata(t, codice);
        if (e.riga && controllo) {
            e.rifiuto = controllo(*e.riga);
            if (!e.rifiuto.isEmpty())
                return e;
        }
    } catch (const ErroreDati& x) {
        e.errore = x.testo();
        return e;
    }
    Database& d = db();
    e.ok = !e.riga
           || d.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(NomeSql(t.tabella), NomeSql(t.colonna)),
                     {e.riga->chiave});
    if (!e.ok)
        e.errore = d.lastError();
    return e;
}

QString CodiceLetto(const QString& tabella, const QString& colonna, const QString& testo)
{
    std::optional<CodiceMemorizzato> r;
    try {
        r = TrovaCodice({tabella, colonna}, testo);
    } catch (const ErroreDati&) {
    }
    return r ? r->chiave : CodiceDellaTabella(tabella, testo);
}

std::pair<QString, QVariantList> CondizioneNominati(const QString& tabella, const QString& colonna,
                                                   const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return {};
    const QString c = NomeSql(colonna);
    // A row stored as typed is listed by the list's own range, alone beside
    // its twins ("X1 " lists "X1 ", not "X1"); else the rows the typed shape
    // names itself, blanks aside, are the ones the text names (" 7" lists
    // "7", and only it beside "007").
    if (chiaveDellaForma(tabella, colonna, testo)) {
        bool ok = false;
        const bool esatta = db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(NomeSql(tabella), c),
                                        {testo}, &ok)
                                .toInt()
                            > 0;
        if (ok && esatta)
            return {};
        return {CondizioneCodice(c), {testo}};
    }
    QString sql = CondizioneCodice(c);
    QVariantList valori{CodiceDellaTabella(tabella, testo)};
    // In a numbered table a number names every number stored with its value
    // ("07" names a causal stored "7", which is causal 007).
    const QString t = testo.trimmed();
    if (numerata(tabella) && soloCifre(t)) {
        sql = QStringLiteral("(%1 OR (trim(%2) <> '' AND trim(%2) NOT GLOB '*[^0-9]*' AND ltrim(trim(%2), '0') = ?))")
                  .arg(sql, c);
        qsizetype zeri = 0;
        while (zeri < t.size() && t.at(zeri) == u'0')
            ++zeri;
        valori << t.mid(zeri);
    }
    return {sql, valori};
}

namespace {

// The nucleus of a code as the in-use check compares it: the key without
// the blanks SQL's trim() takes off, in a numbered table without its zeros
// on the left too. nucleoSql computes it in the query, from the key bound
// once; nucleo here, only to choose the query's filters.
QString nucleoSql(bool conZeri)
{
    return conZeri ? QStringLiteral("ltrim(trim(?), '0')") : QStringLiteral("trim(?)");
}

QString nucleo(const QString& chiave, bool conZeri)
{
    qsizetype i = 0, f = chiave.size();
    while (i < f && chiave.at(i) == u' ')
        ++i;
    while (f > i && chiave.at(f - 1) == u' ')
        --f;
    while (conZeri && i < f && chiave.at(i) == u'0')
        ++i;
    return chiave.mid(i, f - i);
}

// Reads the codes stored in tabellaUso.colonnaUso that name the row the
// code names, each shape once, handing each to preso; stops when preso
// gives false. distinti asks the engine for each stored shape once (a
// caller that reads them all); else the rows are read as they come, so
// that a caller stopping at the first reads no further.
void scorriCodiciCheNominano(const QString& tabellaUso, const QString& colonnaUso, const QString& tabella,
                             const QString& colonna, const CodiceIndicato& codice, bool distinti,
                             const std::function<bool(const QString&)>& preso)
{
    const TabellaCodice t{tabella, colonna};
    const QString k0 = RigaIndicata(t, codice)
                           .value_or(codice.riga ? *codice.riga : CodiceMemorizzato{codice.testo})
                           .chiave;
    const bool conZeri = numerata(tabella);
    const QString nc = QLatin1String(kNoCaseCollation);
    // A numbered table reads "7", " 7" and "0007" as its code 007: the
    // shapes with other zeros on the left are read too, each judged below as
    // a code box reads it; any other table reads a code trimmed, and only
    // the shapes equal to the key trimmed can name it.
    const QString candidati = conZeri ? QStringLiteral("ltrim(trim(%1), '0') = %2 COLLATE %3")
                                            .arg(colonnaUso, nucleoSql(true), nc)
                                      : CondizioneCodice(colonnaUso);
    // That condition computes the nucleus of every stored code, which on a
    // million movements costs more than reading them; cheaper tests come
    // first, so that it is computed only for the codes they let by. Each
    // holds for every code the condition takes: a code whose nucleus is
    // this one is either this nucleus (as long) or holds it with blanks or
    // zeros around (longer), and, when the nucleus is digits only, holds
    // those digits as they are (nothing else folds into a digit).
    const QString ns = nucleoSql(conZeri);
    QString filtri = QStringLiteral("(%1 = %2 COLLATE %3 OR length(%1) > length(%2))").arg(colonnaUso, ns, nc);
    QVariantList valori{k0, k0, k0};
    if (soloCifre(nucleo(k0, conZeri))) {
        filtri.prepend(QStringLiteral("instr(%1, %2) > 0 AND ").arg(colonnaUso, ns));
        valori << k0;
    }
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT %1%2 FROM %3 WHERE %4 AND %5")
                              .arg(distinti ? QStringLiteral("DISTINCT ") : QString(), colonnaUso, tabellaUso, filtri,
                                   candidati),
                          valori);
    richiedi(q.isActive(), d.lastError());
    QSet<QString> letti;
    while (q.next()) {
        const QString u = q.value(0).toString();
        if (letti.contains(u))
            continue;
        letti.insert(u);
        // Each shape is read as a look-up reads it: the row it names.
        const std::optional<CodiceMemorizzato> k = TrovaCodice(t, u);
        if (k && k->chiave.compare(k0, Qt::CaseInsensitive) == 0 && !preso(u))
            return;
    }
}

} // namespace

std::pair<QString, QVariantList> FiltroCodice(const TabellaCodice& t, const QString& tabellaUso,
                                              const QString& colonnaUso, const QString& espressione,
                                              const QString& testo)
{
    const QString inizio = testo.trimmed();
    if (inizio.isEmpty())
        return {};
    const QString simile = espressione + QStringLiteral(" LIKE ? ESCAPE '\\'");
    const QString modello = likePattern(inizio + QLatin1Char('*'));
    const std::optional<CodiceMemorizzato> riga = TrovaCodice(t, testo);
    if (!riga)
        return {QLatin1Char('(') + simile + QLatin1Char(')'), {modello}};
    // The code itself by the row it names; a longer one by its beginning.
    const auto [nominano, codici] = CondizioneCodiciCheNominano(tabellaUso, colonnaUso, espressione, t, *riga);
    return {QStringLiteral("(%1 OR (%2 AND NOT %3))").arg(nominano, simile, CondizioneCodice(espressione)),
            codici + QVariantList{modello, inizio}};
}

std::pair<QString, QVariantList> CondizioneCodiciCheNominano(const QString& tabellaUso, const QString& colonnaUso,
                                                             const QString& espressione, const TabellaCodice& t,
                                                             const CodiceIndicato& codice)
{
    const QStringList codici = CodiciCheNominano(tabellaUso, colonnaUso, t.tabella, t.colonna, codice);
    if (codici.isEmpty())
        return {QStringLiteral("0"), {}};
    QStringList segni;
    segni.fill(QStringLiteral("?"), codici.size());
    return {espressione + QStringLiteral(" IN (") + segni.join(QStringLiteral(", ")) + QLatin1Char(')'),
            QVariantList(codici.cbegin(), codici.cend())};
}

QStringList CodiciCheNominano(const QString& tabellaUso, const QString& colonnaUso, const QString& tabella,
                              const QString& colonna, const CodiceIndicato& codice)
{
    QStringList nominano;
    scorriCodiciCheNominano(tabellaUso, colonnaUso, tabella, colonna, codice, true, [&](const QString& u) {
        nominano << u;
        return true;
    });
    return nominano;
}

bool CodiceNominato(const QString& tabellaUso, const QString& colonnaUso, const QString& tabella,
                    const QString& colonna, const CodiceIndicato& codice)
{
    bool nominato = false;
    scorriCodiciCheNominano(tabellaUso, colonnaUso, tabella, colonna, codice, false, [&](const QString&) {
        nominato = true;
        return false;
    });
    return nominato;
}

} // namespace vestra
