/*
 * Loads one row of Mandati into the object. A read first wipes every value except the code, then
 * seeks the row by the primary index and copies its fields across, so nothing of a previously read
 * mandate survives a miss or a failure. The code has to be set beforehand. The return value tells
 * whether the table could be read, while m_trovato tells whether a row was there.
 */
#include "core/db/Mandato.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/util/Convert.h"

namespace vestra {

// m_mandato is left alone, because the seek that follows still needs it.
void Mandato::pulisci()
{
    m_prodotto.clear();
    m_tipo.clear();
    m_note.clear();
    m_das.clear();
    m_contraente.clear();
    m_assicurato.clear();
    m_mappa.clear();
    m_chiuso.clear();
    m_rata = m_periodo = m_tipoPeriodo = m_scadenza = 0;
    m_rataImp = 0;
    m_piano.clear();
    m_isin.clear();
    m_sito.clear();
    m_uid.clear();
    m_passWd.clear();
    m_frazionamento.clear();
    m_percorso.clear();
    m_stato = m_emissioneDat = m_acquistoDat = 0;
    m_scadenzaImp = m_emissioneImp = m_acquistoImp = m_cedola = m_commissioni = m_tassazione = 0;
    m_trovato = false;
}

bool Mandato::ClsManLeggiMandato()
{
    pulisci();
    Recordset rs(Database::current(), QStringLiteral("Mandati"));
    if (!rs.isOpen() || !rs.setIndex(QStringLiteral("primaria")))
        return false;
    // A failed seek with no engine error just means that no row has this code: the result is true
    // with m_trovato still false. With an error it is false.
    if (!rs.seek(QStringLiteral("="), QVariant(m_mandato)))
        return rs.lastError().isEmpty();
    auto t = [&](const char* c) { return ValoreTesto(rs.field(QLatin1String(c)), QStringLiteral(" ")).trimmed(); };
    auto n = [&](const char* c) { return ValoreNumerico(rs.field(QLatin1String(c))); };
    // The product by its stored key, blanks included: a twin stored "G002 "
    // beside "G002" is a product of its own.
    const QString prodotto = ValoreTesto(rs.field(QStringLiteral("ManProdotto")), QStringLiteral(" "));
    // Only the test is trimmed: "G002 " stays as stored, while a key of blanks alone becomes
    // empty.
    m_prodotto = prodotto.trimmed().isEmpty() ? QString() : prodotto;
    m_tipo = t("ManTipo");
    m_rata = int(n("ManRata"));
    m_rataImp = n("ManRataImp");
    m_periodo = int(n("ManPeriodo"));
    m_tipoPeriodo = int(n("ManTipoPeriodo"));
    m_note = t("ManNote");
    m_das = t("ManDAS");
    m_contraente = t("ManContraente");
    m_assicurato = t("ManAssicurato");
    m_mappa = t("ManMappa");
    m_scadenza = int(n("ManScadenza"));
    // Untrimmed, unlike the texts read through t, so a comparison must allow for blanks.
    m_chiuso = ValoreTesto(rs.field(QStringLiteral("ManChiuso")), QStringLiteral(" "));
    m_piano = t("ManPiano");
    m_scadenzaImp = n("ManScadenzaImp");
    m_stato = int(n("ManStato"));
    m_isin = t("ManISIN");
    m_emissioneDat = int(n("ManEmissioneDat"));
    m_emissioneImp = n("ManEmissioneImp");
    m_acquistoDat = int(n("ManAcquistoDat"));
    m_acquistoImp = n("ManAcquistoImp");
    m_cedola = n("ManCedola");
    m_commissioni = n("ManCommissioni");
    m_tassazione = n("ManTassazione");
    m_sito = t("ManSito");
    m_uid = t("ManUId");
    // A password keeps its blanks: only an empty one reads as "".
    m_passWd = ValoreTesto(rs.field(QStringLiteral("ManPassWd")), QStringLiteral(" "));
    if (m_passWd.trimmed().isEmpty())
        m_passWd.clear();
    m_frazionamento = t("ManFrazionamento");
    m_percorso = t("ManPercorso");
    m_trovato = true;
    return true;
}

} // namespace vestra
