/*
 * Keeps the named column layouts of the lists and translates between their code strings and column
 * names. A stored layout is read by LeggiLayout and turned into names by ColonneDaCodici; on the
 * way back CodiciDaColonne builds the string that SalvaLayout writes. A code is a position in the
 * catalogue, so inserting or moving a catalogue entry changes what the stored layouts mean.
 */
#include "tables/LayoutElenchi.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"

#include <QSqlQuery>

namespace vestra {

QStringList NomiLayout(const QString& chiave)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT LyNome FROM Layout WHERE LyElenco = ? ORDER BY LyNome"), {chiave});
    richiedi(q.isActive(), db().lastError());
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

std::optional<LayoutSalvato> LeggiLayout(const QString& chiave, const QString& nome)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT LyCampi, Lycolfix FROM Layout WHERE LyElenco = ? AND LyNome = ?"),
                             {chiave, nome});
    richiedi(q.isActive(), db().lastError());
    if (!q.next())
        return std::nullopt;
    return LayoutSalvato{ValoreTesto(q.value(0)), int(ValoreNumerico(q.value(1)))};
}

QStringList ColonneDaCodici(const QString& codici, const CatalogoColonne& catalogo)
{
    QStringList r;
    const QString t = codici.trimmed();
    // The halved length is rounded down, so a single character left at the end is ignored.
    for (int i = 0; i < t.size() / 2; ++i) {
        const QString coppia = t.mid(2 * i, 2);
        bool ok = false;
        const int codice = coppia.trimmed().toInt(&ok);
        // In "0107x9" the codes 1 and 7 are read and "x9" ends the list. The sign needs its own
        // test, because "-1" has two characters and converts to a number.
        if (!ok || coppia.trimmed().size() != 2 || codice < 0)
            break;
        // A number past the catalogue's end or with a blank name is skipped, and the pairs after
        // it are still read.
        if (codice < int(catalogo.size()) && !catalogo[size_t(codice)].trimmed().isEmpty())
            r << catalogo[size_t(codice)];
    }
    return r;
}

QString CodiciDaColonne(const QStringList& colonne, const CatalogoColonne& catalogo)
{
    QString r;
    for (const QString& c : colonne)
        for (size_t k = 0; k < catalogo.size(); ++k)
            if (!catalogo[k].isEmpty() && catalogo[k] == c) {
                // Position 3 is written "03": the reader cuts the string into fixed pairs, so only
                // positions up to 99 can be read back.
                r += QStringLiteral("%1").arg(int(k), 2, 10, QLatin1Char('0'));
                break;
            }
    return r;
}

Esito SalvaLayout(const QString& chiave, const QString& nome, const QString& campi, int colonneFisse)
{
    if (nome.trimmed().isEmpty())
        return Esito::riuscito();
    const QString errore = QStringLiteral("ERRORE IN REGISTRAZIONE DEL LAYOUT ") + nome;
    Transaction tr;
    if (!tr.active())
        return Esito::fallito(errore, db().lastError());
    bool ok = false;
    const QVariant n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Layout WHERE LyElenco = ? AND LyNome = ?"),
                                   {chiave, nome}, &ok);
    if (!ok)
        return Esito::fallito(errore, db().lastError());
    // The two statements take their values in different order: list key and name come last in the
    // UPDATE, where they select the row, and first in the INSERT.
    const bool scritto =
        n.toInt() > 0
            ? db().exec(QStringLiteral("UPDATE Layout SET LyCampi = ?, Lycolfix = ? WHERE LyElenco = ? AND LyNome = ?"),
                        {campi, colonneFisse, chiave, nome})
            : db().exec(QStringLiteral("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES (?, ?, ?, ?)"),
                        {chiave, nome, campi, colonneFisse});
    if (!scritto || !tr.commit())
        return Esito::fallito(errore, db().lastError());
    return Esito::riuscito();
}

Esito EliminaLayout(const QString& chiave, const QString& nome)
{
    // Deleting a layout that is not stored touches no row and still succeeds.
    if (!db().exec(QStringLiteral("DELETE FROM Layout WHERE LyElenco = ? AND LyNome = ?"), {chiave, nome}))
        return Esito::fallito(QStringLiteral("ERRORE IN CANCELLAZIONE DEL LAYOUT ") + nome, db().lastError());
    return Esito::riuscito();
}

} // namespace vestra
