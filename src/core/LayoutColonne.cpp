/*
 * Reads, writes and deletes the stored column widths of a grid, and decodes the order strings that
 * map columns to fields. The reading, writing and deleting functions each open the table through
 * apri(), which also selects the key index that their seek depends on.
 */
#include "core/LayoutColonne.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace vestra {

namespace {

const QString kTabella = QStringLiteral("LayOutCol");

QString campo(int k)
{
    // Pads the number to three digits: 7 gives "Col007".
    return QStringLiteral("Col%1").arg(k, 3, 10, QChar('0'));
}

// Opens LayOutCol on its key index; false when it cannot be opened.
bool apri(Recordset& rs)
{
    if (!Database::current().isOpen() || !Database::current().hasTable(kTabella))
        return false;
    rs = Recordset(kTabella);
    return rs.isOpen() && rs.setIndex(QStringLiteral("primaria"));
}

} // namespace

QString OrdineColonneNaturale()
{
    QString s;
    s.reserve(200);
    for (int i = 0; i < 100; ++i)
        s += QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
    return s;
}

int CampoDaOrdine(const QString& ordine, int i)
{
    // In "000102", i = 2 takes the two characters from position 4, "02", and gives 2. Past the end
    // the piece is empty and gives -1.
    const QString p = ordine.mid(2 * i, 2).trimmed();
    if (p.isEmpty())
        return -1;
    // toInt alone would accept a sign, as in "+5", so each character must be a digit.
    for (QChar c : p)
        if (!c.isDigit())
            return -1;
    return p.toInt();
}

std::optional<LarghezzeSalvate> LeggiLarghezzeSalvate(const QString& chiave)
{
    Recordset rs;
    if (!apri(rs))
        return std::nullopt;
    LarghezzeSalvate l;
    // Filled in before the seek, so a key without a row still reports the field count, with
    // trovata left false.
    l.ultimoCampo = int(rs.fieldNames().size()) - 1;
    if (!rs.seek(QStringLiteral("="), chiave))
        return l;
    l.trovata = true;
    for (const QString& nome : rs.fieldNames()) {
        if (nome.size() != 6 || !nome.startsWith(QLatin1String("Col"), Qt::CaseInsensitive))
            continue;
        bool numero = false;
        const int k = nome.mid(3).toInt(&numero);
        // The digit test refuses names such as "Col-01", which toInt would read as -1.
        if (numero && nome.mid(3).at(0).isDigit() && !rs.isNull(nome))
            l.larghezze.insert(k, int(std::lround(rs.number(nome))));
    }
    return l;
}

bool ScriviLarghezzeSalvate(const QString& chiave, const QMap<int, int>& larghezze)
{
    Recordset rs;
    if (!apri(rs))
        return false;
    if (rs.seek(QStringLiteral("="), chiave)) {
        rs.edit();
    } else {
        rs.addNew();
        // The key is written only for a new row; an existing row was found by it and already holds
        // it.
        rs.setField(QStringLiteral("Griglia"), chiave);
    }
    for (auto it = larghezze.cbegin(); it != larghezze.cend(); ++it) {
        const QString nome = campo(it.key());
        if (rs.hasField(nome))
            rs.setField(nome, it.value());
    }
    rs.update();
    return true;
}

void CancellaLayoutColonne(const QString& chiave)
{
    Recordset rs;
    if (!apri(rs))
        return;
    if (rs.seek(QStringLiteral("="), chiave))
        rs.remove();
}

} // namespace vestra
