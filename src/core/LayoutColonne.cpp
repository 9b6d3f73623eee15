#include "core/LayoutColonne.h"
#include "core/StatoCore.h"

#include "core/Globals.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <cmath>

namespace vestra {

namespace {

constexpr int kLarghezzaMinima = 80;
const QString kTabella = QStringLiteral("LayOutCol");

QString campo(int k)
{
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

// The number of the last field (fields of the table minus 1).
int ultimoCampo(const Recordset& rs)
{
    return int(rs.fieldNames().size()) - 1;
}

// Pair i of the order string, or -1 when it is not numeric.
int coppia(const QString& ordine, int i)
{
    const QString p = ordine.mid(2 * i, 2).trimmed();
    if (p.isEmpty())
        return -1;
    for (QChar c : p)
        if (!c.isDigit())
            return -1;
    return p.toInt();
}

void ordineNaturaleSeVuoto(QString& ordine)
{
    if (ordine.trimmed().isEmpty())
        ordine += OrdineColonneNaturale();
}

int colonneDaTrattare(const Griglia* g, int conteggio, int f)
{
    const int n = conteggio > 0 ? conteggio : g->numeroColonne() - 1;
    return std::min(n, f);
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

void LeggiLayoutColonne(Griglia* g, const QString& chiave, QString& ordine, int& conteggio)
{
    if (!g)
        return;
    Recordset rs;
    if (!apri(rs))
        return;
    const int f = ultimoCampo(rs);
    const QString t = ordine.trimmed();
    if (t.isEmpty())
        ordine += OrdineColonneNaturale();
    else
        conteggio = int(std::nearbyint(double(t.size()) / 2.0 - 1.0));   // halves to even
    if (!rs.seek(QStringLiteral("="), chiave))
        return;
    const int n = colonneDaTrattare(g, conteggio, f);
    for (int i = 0; i <= n; ++i) {
        const int k = coppia(ordine, i);
        if (k < 0)
            break;
        const QString nome = campo(k);
        if (!rs.hasField(nome) || rs.isNull(nome))
            continue;
        const int w = std::max(int(std::lround(rs.number(nome))), kLarghezzaMinima);
        g->setLarghezzaTwips(i, w);
    }
}

void SalvaLayoutColonne(Griglia* g, const QString& chiave, QString& ordine, int& conteggio)
{
    if (!g)
        return;
    Recordset rs;
    if (!apri(rs))
        return;
    const int f = ultimoCampo(rs);
    ordineNaturaleSeVuoto(ordine);
    if (rs.seek(QStringLiteral("="), chiave)) {
        rs.edit();
    } else {
        rs.addNew();
        rs.setField(QStringLiteral("Griglia"), chiave);
    }
    const int n = colonneDaTrattare(g, conteggio, f);
    for (int i = 0; i <= n; ++i) {
        const int k = coppia(ordine, i);
        if (k < 0)
            break;
        const QString nome = campo(k);
        const int w = i < g->numeroColonne() ? g->larghezzaTwips(i) : 0;
        if (w > 0 && rs.hasField(nome))
            rs.setField(nome, std::max(w, kLarghezzaMinima));
    }
    rs.update();
}

void CancellaLayoutColonne(const QString& chiave)
{
    Recordset rs;
    if (!apri(rs))
        return;
    if (rs.seek(QStringLiteral("="), chiave))
        rs.remove();
}

bool RipristinaColonne(Griglia* g)
{
    if (!g)
        return false;
    // The corner is the heading row (-1) of the row-heading column (-1).
    if (statoCore().glGrigliaA != -1 || statoCore().glGrigliaB != -1)
        return false;
    return MsgBox(QStringLiteral("CONFERMI L'IMPOSTAZIONE ORIGINALE DELLE COLONNE"), vbYesNo + vbQuestion,
                  QStringLiteral("Dimensione originaria delle colonne"))
        == vbYes;
}

void LeggiLayoutGriglia(Griglia* g, const QString& chiave)
{
    if (!g)
        return;
    Recordset rs;
    if (!apri(rs))
        return;
    if (!rs.seek(QStringLiteral("="), chiave))
        return;
    const int n = std::min(g->numeroColonne() - 1, ultimoCampo(rs));
    for (int i = 0; i <= n; ++i) {
        const QString nome = campo(i);
        if (!rs.hasField(nome))
            continue;
        const int w = int(std::lround(rs.number(nome)));
        if (g->colonnaRidimensionabile(i) && w > 0)
            g->setLarghezzaTwips(i, w);
    }
}

void SalvaLayoutGriglia(Griglia* g, const QString& chiave)
{
    if (!g)
        return;
    Recordset rs;
    if (!apri(rs))
        return;
    if (rs.seek(QStringLiteral("="), chiave)) {
        rs.edit();
    } else {
        rs.addNew();
        rs.setField(QStringLiteral("Griglia"), chiave);
    }
    const int n = std::min(g->numeroColonne() - 1, ultimoCampo(rs));
    for (int i = 0; i <= n; ++i) {
        const QString nome = campo(i);
        if (rs.hasField(nome))
            rs.setField(nome, g->larghezzaTwips(i));
    }
    rs.update();
}

} // namespace vestra
