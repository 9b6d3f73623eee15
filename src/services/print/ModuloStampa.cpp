/*
 * Checks the number of copies and the layout name of a print request without showing a message.
 * The result tells the caller what happened, and path which file it concerns.
 */
#include "services/print/ModuloStampa.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "platform/util/Convert.h"

namespace vestra {

namespace {

// Our layouts carry their own extension beside the name the tables use.
const QString kEstensione = QStringLiteral(".vrpt");

// Links and ".." are resolved on both sides before comparing, so a link that leads elsewhere
// fails. A path that does not exist resolves to an empty text. The added slash keeps /rep from
// matching /report/a.vrpt.
bool dentro(const QString& file, const QString& cartella)
{
    const QString dir = QFileInfo(cartella).canonicalFilePath();
    const QString real = QFileInfo(file).canonicalFilePath();
    return !dir.isEmpty() && !real.isEmpty() && real.startsWith(dir + QLatin1Char('/'));
}

} // namespace

std::optional<int> copieDiStampa(const QVariant& v)
{
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok)
        d = ValoreDecimale(v, &ok);
    if (!ok || d == 0)
        return 1;
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. 0.4 gives 0, hence one copy;
    // 255.5 gives 256 and is refused.
    const double r = std::nearbyint(d); // banker's rounding, as the byte conversion did
    if (r < 0 || r > 255)
        return std::nullopt;
    return r == 0 ? 1 : int(r);
}

RicercaModulo cercaModulo(const QString& nome, const QString& cartellaOperatore, const QString& cartellaGenerale,
                          QString* path)
{
    const QString trimmed = nome.trimmed();
    const QFileInfo fi(trimmed);
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\'))
        || trimmed.contains(QLatin1Char(':')) || fi.completeBaseName().isEmpty()
        || trimmed.startsWith(QLatin1Char('.'))) {
        if (path)
            *path = trimmed;
        return RicercaModulo::Rifiutato;
    }
    QString base = trimmed;
    if (base.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        base.chop(4);
    const QString file = base + kEstensione;
    const QString generale = QDir(cartellaGenerale).filePath(file);
    for (const QString& cartella : {cartellaOperatore, cartellaGenerale}) {
        if (cartella.trimmed().isEmpty())
            continue;
        const QString candidate = QDir(cartella).filePath(file);
        if (!QFileInfo(candidate).isFile())
            continue;
        // Ends the search: the general folder is not tried after an operator's file that resolves
        // outside its own folder.
        if (!dentro(candidate, cartella)) {
            if (path)
                *path = candidate;
            return RicercaModulo::Rifiutato;
        }
        if (path)
            *path = candidate;
        return RicercaModulo::Trovato;
    }
    if (path)
        *path = generale;
    return RicercaModulo::Mancante;
}

} // namespace vestra
