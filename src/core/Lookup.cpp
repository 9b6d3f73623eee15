/*
 * Finds a row of a code table by code or by description and counts the coupons of a mandate.
 * CercaCodiceTabella takes the table name from statoCore() and leaves the table open, while
 * CaricaDescrizioneCodice uses it in mode 1 and then closes the table. Callers must set
 * gsNomeTabella, and for the latter gsCodiceScelto, beforehand.
 */
#include "core/Lookup.h"

#include "core/CodiciTabelle.h"
#include "core/StatoCore.h"
#include "core/lookups/ErroreDati.h"
#include "core/db/Archivi.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

constexpr int kNonTrovato = 9;
constexpr int kLunghezzaConfronto = 17;

CodiceTrovato trovato(const Recordset& rs)
{
    return {rs.text(QStringLiteral("Codice")), ValoreTesto(rs.field(QStringLiteral("Descrizione")), QStringLiteral(" "))};
}

} // namespace

std::optional<CodiceTrovato> CercaCodiceTabella(const QString& testo, int modo)
{
    ApriTabella(1);
    if (statoCore().gyTabellaAperta == 0)
        return std::nullopt;
    Recordset& rs = grsTabella();
    if (modo == 1) {
        // The row the text names by the code rule (a stored key handed back
        // is its own row beside its twins), then that row by its key.
        std::optional<CodiceMemorizzato> riga;
        try {
            // A data error raised here is swallowed: riga stays empty and the search ends as not
            // found.
            riga = TrovaCodice({statoCore().gsNomeTabella, QStringLiteral("Codice")}, testo);
        } catch (const ErroreDati&) {
        }
        if (!riga || !rs.setIndex(QStringLiteral("primaria")) || !rs.seek(QStringLiteral("="), riga->chiave)) {
            statoCore().gyTabellaAperta = kNonTrovato;
            return std::nullopt;
        }
        return trovato(rs);
    }
    if (modo == 2) {
        // This seek stops at the first description not less than the text, which may be a
        // different one, so the comparison below decides.
        if (!rs.setIndex(QStringLiteral("secondaria")) || !rs.seek(QStringLiteral(">="), testo)) {
            statoCore().gyTabellaAperta = kNonTrovato;
            return std::nullopt;
        }
        // Both sides are brought to 17 characters first, so descriptions that differ only from the
        // 18th on count as equal.
        if (testoFisso(testo, kLunghezzaConfronto)
            == testoFisso(rs.text(QStringLiteral("Descrizione")), kLunghezzaConfronto))
            return trovato(rs);
        statoCore().gyTabellaAperta = kNonTrovato;
    }
    return std::nullopt;
}

DescrizioneCodice CaricaDescrizioneCodice(int vuotoMancante)
{
    // A blank code is settled before any table is opened, so gyTabellaAperta keeps its value.
    if (statoCore().gsCodiceScelto.trimmed().isEmpty())
        return {vuotoMancante != 0, QString()};
    const std::optional<CodiceTrovato> t = CercaCodiceTabella(statoCore().gsCodiceScelto, 1);
    // The table can be closed before the result is examined because t holds its own strings.
    ChiudiTabella();
    // A code found with an empty key counts as missing, as before.
    if (!t || t->codice.isEmpty())
        return {true, QString()};
    return {false, t->descrizione};
}

int ContaCedoleMandato(const QString& mandato)
{
    bool ok = false;
    const QVariant n = Database::current().scalar(
        QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = ?"), {mandato}, &ok);
    // A failed query gives 0, which callers cannot tell from a mandate without coupons.
    return ok ? n.toInt() : 0;
}

} // namespace vestra
