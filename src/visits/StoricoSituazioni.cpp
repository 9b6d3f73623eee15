/*
 * Lists a client's stored situation files and reads one back. Both halves rest on fixed layouts:
 * ElencoStorici and TestoVoceStorico on character positions in the file name, LeggiStorico on the
 * order of the lines.
 */
#include "visits/StoricoSituazioni.h"

#include <QDir>

#include "platform/util/Convert.h"
#include "services/MemoSituazione.h"

namespace vestra {

// Positions: prefix 0-2, client 3-8, date as yymmdd 9-14, name from 15 up to the four characters
// of the extension. "SxC000042240131CASA.xxx" gives "31/01/24 - CASA".
QString TestoVoceStorico(const QString& nomeFile)
{
    const QString n = nomeFile.trimmed().toUpper();
    const QString nome = n.size() > 19 ? n.mid(15, n.size() - 19) : QString();
    return n.mid(13, 2) + QLatin1Char('/') + n.mid(11, 2) + QLatin1Char('/') + n.mid(9, 2) + QStringLiteral(" - ") + nome;
}

QVector<VoceStorico> ElencoStorici(const QString& cartella, const QString& tipo, int cliente)
{
    const QString base = (tipo + QStringLiteral("%1").arg(cliente, 6, 10, QLatin1Char('0'))).toUpper();
    QDir dir(cartella);
    QStringList nomi = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QVector<VoceStorico> voci;
    for (const QString& nome : std::as_const(nomi)) {
        // Nineteen characters are the fixed fields and the extension with an empty name.
        if (!nome.toUpper().startsWith(base) || nome.size() < 19)
            continue;
        voci.push_back({TestoVoceStorico(nome), nome});
    }
    return voci;
}

StoricoLetto LeggiStorico(const QByteArray& contenuto)
{
    StoricoLetto s;
    const std::vector<QStringList> righe = LeggiMemoSituazione(contenuto);
    size_t i = 0;
    if (i >= righe.size())
        return s;
    s.titolo = righe[i++].value(0);
    if (i >= righe.size())
        return s;
    const QStringList& testa = righe[i++];
    s.dal = testa.value(2);
    s.al = testa.value(3);
    s.married = ValoreNumerico(testa.value(5)) != 0;
    s.chiusi = ValoreNumerico(testa.value(6)) != 0;
    s.sul = testa.value(7);
    if (i >= righe.size())
        return s;
    const QStringList& misure = righe[i++];
    bool ok = false;
    s.colonne = misure.value(0).trimmed().toInt(&ok);
    // The line needs the column count, the fixed columns and one width per column: 3 columns take
    // 5 fields.
    if (!ok || s.colonne < 1 || misure.size() < s.colonne + 2)
        return s;
    s.colonneFisse = misure.value(1).trimmed().toInt();
    for (int c = 0; c < s.colonne; ++c)
        s.larghezze << misure.value(c + 2).trimmed().toInt();
    if (i >= righe.size())
        return s;
    // This line is optional: when absent, i stays put and the same line is read as the titles.
    if (righe[i].value(0) == QLatin1String("#")) {
        for (int c = 0; c < s.colonne; ++c)
            s.allineamenti << righe[i].value(c + 1).trimmed().toInt();
        ++i;
    }
    if (i >= righe.size())
        return s;
    s.titoli = righe[i++].mid(0, s.colonne);
    for (; i < righe.size(); ++i) {
        QStringList r = righe[i].mid(0, s.colonne);
        // Short rows are filled with empty cells, so a cell can be read by column number.
        while (r.size() < s.colonne)
            r << QString();
        s.righe << r;
    }
    s.completo = true;
    return s;
}

} // namespace vestra
