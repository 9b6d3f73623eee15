/*
 * Holds the fixed column titles of three grids and finds them by a key that ignores case. A
 * column's code is its position in a 26-entry table, so catalogoColonne and nomeColonnaSituazione
 * both depend on the order of the titles. opzioniColonne gives access to one options object shared
 * by all callers.
 */
#include "core/CatalogoColonne.h"

namespace vestra {

namespace {

// Inserting or moving a title changes the code of those after it; catalogoColonne also names 21,
// 22 and 23 directly.
const char* const kSituazione[26] = {
    "N.PROGRESSIVO", "MANDATO", "PRODOTTO", "VERSAMENTI LORDI", "VERSAMENTI NETTI", "TRASFERIM. +",
    "TRASFERIM. -", "PRELIEVI", "INVEST. EFFETTIVO", "PLUS/MINUS", "SALDO", "QUOTE TOTALI", "COSTO MEDIO",
    "INDICE ATTUALE", "% ASSOLUTA", "% RENDIMENTO ANNUO", "CATEGORIA", "GRUPPO", "SALDO INIZIALE",
    "DISTACCO CEDOLE", "DATA INDICE", "MACRO CATEGORIA", "CATEGORIA ASSOG.", "CODICE RKT", "", "",
};

// Codes hold within one table only: SALDO is 9 here and 10 in kSituazione.
const char* const kPensioni[26] = {
    "N.PROGRESSIVO", "N.POSIZIONE", "NOME FONDO", "1° VERSAMENTO", "VERSAM. SUCCESSIVI", "VERSAM. AGGIUNTIVI",
    "PRELIEVI", "INVEST. EFFETTIVO", "PLUS/MINUS", "SALDO", "PERCORSO", "FRAZIONAMENTO", "QUOTE TOTALI",
    "INDICE ATTUALE", "% ASSOLUTA", "SITO WEB", "USER ID", "PASSWORD", "CATEGORIA", "GRUPPO", "SALDO INIZIALE",
    "DATA INIZIALE", "RENDITA", "CAPITALE", "", "",
};

const char* const kMovimentiIndice[26] = {
    "N.PROGRESSIVO", "MANDATO", "RAGIONE SOCIALE", "SALDO INIZIALE", "MOVIMENTATO LORDO", "MOVIMENTATO NETTO",
    "SALDO MOVIMENTI", "DIFFERENZA MOVIM.", "DIFFERENZA %", "QUOTE PARZIALI", "QUOTE TOTALI", "SALDO ATTUALE",
    "DIFFERENZA PERIODO", "", "", "", "", "", "", "", "", "", "", "", "", "",
};

// The parameter is a reference to an array of exactly 26, so a table of another size does not
// compile.
CatalogoColonne daTabella(const char* const (&t)[26])
{
    CatalogoColonne c;
    for (int i = 0; i < 26; ++i)
        c[size_t(i)] = QString::fromUtf8(t[i]);
    return c;
}

} // namespace

OpzioniColonne& opzioniColonne()
{
    static OpzioniColonne o;
    return o;
}

// Not filtered by network: code 23 has a name here even where catalogoColonne blanks it.
QString nomeColonnaSituazione(int codice)
{
    return codice >= 0 && codice < 26 ? QString::fromUtf8(kSituazione[codice]) : QString();
}

CatalogoColonne catalogoColonne(const QString& chiave, const QString& codiceRete)
{
    const QString k = chiave.toUpper();
    if (k == QLatin1String("SITXCLI")) {
        CatalogoColonne c = daTabella(kSituazione);
        const QString rete = codiceRete.trimmed().toUpper();
        // The three titles are emptied, not removed, so other codes keep their place. Blanks and
        // case do not matter: " rkw " keeps them.
        if (rete != QLatin1String("RKT") && rete != QLatin1String("RKW"))
            for (int i : {21, 22, 23})
                c[size_t(i)].clear();
        return c;
    }
    if (k == QLatin1String("PENSIONI"))
        return daTabella(kPensioni);
    if (k == QLatin1String("MOVXIND"))
        return daTabella(kMovimentiIndice);
    return {};
}

// Knows the same keys as catalogoColonne, so a new one goes into both.
QString titoloCatalogoColonne(const QString& chiave)
{
    const QString k = chiave.toUpper();
    if (k == QLatin1String("SITXCLI"))
        return QStringLiteral(" SITUAZIONE CLIENTE");
    if (k == QLatin1String("PENSIONI"))
        return QStringLiteral(" FONDI PENSIONE");
    if (k == QLatin1String("MOVXIND"))
        return QStringLiteral(" ELENCO MOVIMENTI PER PRODOTTO E INDICE");
    return QString();
}

} // namespace vestra
