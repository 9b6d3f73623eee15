/*
 * Turns failures into ErroreDati exceptions and checks table names and filter entries. Each
 * richiedi overload does nothing on success and otherwise reads the reason from the object that
 * failed, so it must be called before that object runs something else.
 */
#include "core/lookups/ErroreDati.h"

#include "core/Impostazioni.h"
#include "platform/db/Database.h"
#include "platform/db/IstruzioneSqlite.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vestra {

void richiedi(bool ok, const QSqlQuery& q)
{
    if (!ok)
        throw ErroreDati(testoErrore(q.lastError()));
}

void richiedi(bool ok, const Database& d)
{
    if (!ok)
        throw ErroreDati(d.lastError());
}

void richiedi(bool ok, const IstruzioneSqlite& s)
{
    if (!ok)
        throw ErroreDati(s.error());
}

bool nomeTabellaValido(const QString& nome)
{
    if (nome.isEmpty() || nome.at(0).isDigit())
        return false;
    // The limit of 128 is needed because isLetterOrNumber also accepts accented letters: "Età" is
    // refused, "Tab_1" passes.
    for (const QChar c : nome)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}

bool tipoECTutti(const QString& filtro)
{
    const QString t = filtro.trimmed();
    // "TUTTO" passes, while "TUTT" and "TUTTO1" fail on their length.
    return t.isEmpty() || (t.size() == 5 && t.startsWith(QLatin1String("TUTT"), Qt::CaseSensitive));
}

QString filtroTipoEC(int indice)
{
    // Checked first, since indexing outside the array is undefined.
    if (indice < 0 || indice >= static_cast<int>(impostazioni().gasTipoEC.size()))
        throw ErroreDati(QStringLiteral("TIPO ESTRATTO CONTO NON VALIDO: %1").arg(indice));
    return impostazioni().gasTipoEC[static_cast<size_t>(indice)].trimmed();
}

} // namespace vestra
