/*
 * Reads and writes what decides the shape of the balances export: keys of a local settings file,
 * and the rows that place products and categories in the workbook. The settings are written by
 * comparison with what was shown before, so the caller must keep the structure it first read. The
 * product and category rows share salvaRiga and elimina, which identify a row by its number in
 * column Riga. Reads raise ErroreDati through leggi, while writes to the tables return an Esito.
 */
#include "tables/ProdottiExport.h"

#include <QSqlQuery>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

const QString kParametri = QStringLiteral("PARAMETRI");
const QString kEspSaldi = QStringLiteral("ESPSALDI");
const QString kErrore = QStringLiteral("Errore in scrittura: operazione impossibile");

QSqlQuery leggi(const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q = db().query(sql, binds);
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    return q;
}

QString verso(bool ascendente)
{
    return ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
}

// Writes one row of a table keyed on Riga: the statement runs only when no
// other row holds the number.
Esito salvaRiga(const QString& tabella, int rigaPrima, int riga, const QString& insert, const QString& update,
                const QVariantList& valori)
{
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(kErrore, d.lastError());
    bool ok = false;
    // Looked up in the same transaction as the write. The row being edited is found too when it
    // keeps its number, hence the comparison with rigaPrima: row 5 saved again as 5 passes, row 5
    // moved to a taken 8 is refused, and so is a new row that asks for a taken 5.
    const QVariant altra = d.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Riga = ?").arg(tabella), {riga}, &ok);
    if (!ok)
        return Esito::fallito(kErrore, d.lastError());
    if (altra.isValid() && riga != rigaPrima)
        return Esito::fallito(kRigaGiaAssegnata);
    // The UPDATE ends with a placeholder for the old number, which must be the last value; the
    // INSERT has none, and an extra value would not match its placeholders.
    QVariantList b = valori;
    if (rigaPrima > 0)
        b << rigaPrima;
    if (!d.exec(rigaPrima > 0 ? update : insert, b))
        return Esito::fallito(kErrore, d.lastError());
    if (!tr.commit())
        return Esito::fallito(kErrore, d.lastError());
    return Esito::riuscito();
}

Esito elimina(const QString& tabella, int riga)
{
    Database& d = db();
    Transaction tr(d);
    // The steps run left to right and stop at the first failure, so the commit is reached only
    // after a successful DELETE. A number that no row holds deletes nothing and succeeds.
    if (!tr.active() || !d.exec(QStringLiteral("DELETE FROM %1 WHERE Riga = ?").arg(tabella), {riga}) || !tr.commit())
        return Esito::fallito(QStringLiteral("NON CANCELLO LA RIGA ") + QString::number(riga), d.lastError());
    return Esito::riuscito();
}

} // namespace

ImpostazioniEsportaSaldi LeggiImpostazioniEsportaSaldi(const QString& fileIni)
{
    ImpostazioniEsportaSaldi s;
    // Cut or padded to exactly eight characters, so the loop below can take four pairs: "0126"
    // gives "01", "26" and two pieces of blanks, while the default gives "00", "26", "00", "00".
    QString c = LeggiIni(fileIni, kParametri, QStringLiteral("EspSaldiC")).left(8).leftJustified(8, QLatin1Char(' '));
    if (c.trimmed().isEmpty())
        c = QStringLiteral("00260000");
    for (int i = 0; i < 4; ++i)
        s.colonne[size_t(i)] = c.mid(2 * i, 2);
    s.foglio = LeggiIni(fileIni, kParametri, QStringLiteral("EspSaldiF"));
    s.giorni = LeggiIni(fileIni, kParametri, QStringLiteral("EspSaldiG"));
    s.perCliente = ValoreMemorizzato(LeggiIni(fileIni, kEspSaldi, QStringLiteral("NOMEXCLI"))) == 1;
    s.fileRendimento = LeggiIni(fileIni, kParametri, QStringLiteral("EspSaldRmP"));
    s.foglioRendimento = LeggiIni(fileIni, kParametri, QStringLiteral("EspSaldRmF"));
    s.rigaRendimento = LeggiIni(fileIni, kParametri, QStringLiteral("EspSaldRmY"));
    s.colonnaRendimento = LeggiIni(fileIni, kParametri, QStringLiteral("EspSaldRmX"));
    s.fileGrafici = LeggiIni(fileIni, kParametri, QStringLiteral("EspSaldXls"));
    return s;
}

void ScriviImpostazioniEsportaSaldi(const QString& fileIni, const ImpostazioniEsportaSaldi& s,
                                    const ImpostazioniEsportaSaldi& mostrate)
{
    // The four pieces share one key, so a change in any of them rewrites all four.
    if (s.colonne != mostrate.colonne) {
        QString c;
        // The remainder keeps a piece within two digits, or the pieces after it would shift when
        // read back: "7" becomes "07" and "126" becomes "26".
        for (const QString& pezzo : s.colonne)
            c += QString::number(int(ValoreNumerico(pezzo.trimmed())) % 100).rightJustified(2, QLatin1Char('0'));
        ScriviIni(fileIni, kParametri, QStringLiteral("EspSaldiC"), c);
    }
    // Pairs each key with the member that holds its text, so one loop compares and writes them
    // all. A new text setting needs a line here and its read in LeggiImpostazioniEsportaSaldi.
    const struct {
        const char* chiave;
        QString ImpostazioniEsportaSaldi::*campo;
    } testi[] = {{"EspSaldiF", &ImpostazioniEsportaSaldi::foglio},
                 {"EspSaldiG", &ImpostazioniEsportaSaldi::giorni},
                 {"EspSaldRmP", &ImpostazioniEsportaSaldi::fileRendimento},
                 {"EspSaldRmF", &ImpostazioniEsportaSaldi::foglioRendimento},
                 {"EspSaldRmY", &ImpostazioniEsportaSaldi::rigaRendimento},
                 {"EspSaldRmX", &ImpostazioniEsportaSaldi::colonnaRendimento},
                 {"EspSaldXls", &ImpostazioniEsportaSaldi::fileGrafici}};
    for (const auto& t : testi)
        if (s.*t.campo != mostrate.*t.campo)
            ScriviIni(fileIni, kParametri, QString::fromLatin1(t.chiave), (s.*t.campo).trimmed());
    if (s.perCliente != mostrate.perCliente)
        ScriviIni(fileIni, kEspSaldi, QStringLiteral("NOMEXCLI"),
                  s.perCliente ? QStringLiteral("1") : QStringLiteral("0"));
}

QVector<RigaProdExpo> RigheProdExpo(int colonnaOrdine, bool ascendente)
{
    // A column name cannot be a bound value, so the sort column is picked from this fixed list, in
    // the order of the SELECT; an index outside 0 to 3 sorts by code.
    static const char* const campi[4] = {"e.Codice", "p.Descrizione", "e.Riga", "e.Colonna"};
    const QString campo = QString::fromLatin1(campi[colonnaOrdine >= 0 && colonnaOrdine < 4 ? colonnaOrdine : 0]);
    // The LEFT JOIN keeps a row whose code is missing from TabProdotti, with an empty description;
    // an inner join would hide it from the list and nobody could correct or delete it there.
    QSqlQuery q = leggi(QStringLiteral("SELECT e.Codice, p.Descrizione, e.Riga, e.Colonna FROM TabProdExpo AS e"
                                       " LEFT JOIN TabProdotti AS p ON e.Codice = p.Codice ORDER BY ")
                        + campo + verso(ascendente));
    QVector<RigaProdExpo> v;
    while (q.next())
        v.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()});
    return v;
}

QVector<RigaCategExpo> RigheCategExpo(int colonnaOrdine, bool ascendente)
{
    // Column 0 sorts by code and any other number by row.
    QSqlQuery q = leggi(QStringLiteral("SELECT Codice, Riga FROM TabCategExpo ORDER BY ")
                        + (colonnaOrdine == 0 ? QStringLiteral("Codice") : QStringLiteral("Riga")) + verso(ascendente));
    QVector<RigaCategExpo> v;
    while (q.next())
        v.push_back({q.value(0).toString(), q.value(1).toInt()});
    return v;
}

QVector<RigaProdExpo> ProdottiPerExport()
{
    QSqlQuery q = leggi(QStringLiteral("SELECT Codice, Descrizione FROM TabProdotti ORDER BY Descrizione"));
    QVector<RigaProdExpo> v;
    while (q.next())
        v.push_back({q.value(0).toString(), q.value(1).toString(), 0, 0});
    // Row and column stay 0 because these entries are products to choose from, not places in the
    // workbook.
    return v;
}

QStringList CategoriePerExport()
{
    // The class is compared as text with '0'; a null class fails the comparison, so its category
    // is left out.
    QSqlQuery q = leggi(QStringLiteral("SELECT Codice FROM TabCategorie WHERE BuoniCattivi > '0' ORDER BY Codice"));
    QStringList l;
    while (q.next())
        l << q.value(0).toString();
    return l;
}

Esito SalvaRigaProdExpo(int rigaPrima, const RigaProdExpo& r)
{
    // The values follow the order Codice, Riga, Colonna, which both statements share; salvaRiga
    // adds the old number for the UPDATE. A new column must go into both statements and the list
    // at the same position.
    return salvaRiga(QStringLiteral("TabProdExpo"), rigaPrima, r.riga,
                     QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES (?, ?, ?)"),
                     QStringLiteral("UPDATE TabProdExpo SET Codice = ?, Riga = ?, Colonna = ? WHERE Riga = ?"),
                     {r.codice.trimmed(), r.riga, r.colonna});
}

Esito EliminaRigaProdExpo(int riga)
{
    // Only the product's place in the export goes; its row in TabProdotti is not touched.
    return elimina(QStringLiteral("TabProdExpo"), riga);
}

Esito SalvaRigaCategExpo(int rigaPrima, const RigaCategExpo& r)
{
    // The same agreement with two values: Codice and Riga in both statements, then the old number
    // in the UPDATE.
    return salvaRiga(QStringLiteral("TabCategExpo"), rigaPrima, r.riga,
                     QStringLiteral("INSERT INTO TabCategExpo (Codice, Riga) VALUES (?, ?)"),
                     QStringLiteral("UPDATE TabCategExpo SET Codice = ?, Riga = ? WHERE Riga = ?"),
                     {r.codice.trimmed(), r.riga});
}

Esito EliminaRigaCategExpo(int riga)
{
    return elimina(QStringLiteral("TabCategExpo"), riga);
}

} // namespace vestra
