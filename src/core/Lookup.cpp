#include "core/Lookup.h"

#include "core/StatoCore.h"
#include "core/ui/StatoFinestre.h"
#include "core/db/Archivi.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/BusyCursor.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

constexpr int kNonTrovato = 9;
constexpr int kLunghezzaConfronto = 17;

FinestraRicProd& ricProd()
{
    static FinestraRicProd f;
    return f;
}

FinestraGesProd& gesProd()
{
    static FinestraGesProd f;
    return f;
}

void riempiTrovati(const Recordset& rs)
{
    statoCore().gsCodiceTrovato = rs.text(QStringLiteral("Codice"));
    statoCore().gsDescrizioneTrovata = ValoreTesto(rs.field(QStringLiteral("Descrizione")), QStringLiteral(" "));
}

void apriPicker(QWidget* finestra)
{
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    statoFinestre().gfrmRiferimento = finestra;
}

} // namespace

void CercaCodiceTabella(const QString& testo, int modo)
{
    statoCore().gsCodiceTrovato.clear();
    statoCore().gsDescrizioneTrovata.clear();
    ApriTabella(1);
    if (statoCore().gyTabellaAperta == 0)
        return;
    Recordset& rs = grsTabella();
    if (modo == 1) {
        if (!rs.setIndex(QStringLiteral("primaria")) || !rs.seek(QStringLiteral("="), testo)) {
            statoCore().gyTabellaAperta = kNonTrovato;
            return;
        }
        riempiTrovati(rs);
    } else if (modo == 2) {
        if (!rs.setIndex(QStringLiteral("secondaria")) || !rs.seek(QStringLiteral(">="), testo)) {
            statoCore().gyTabellaAperta = kNonTrovato;
            return;
        }
        if (testoFisso(testo, kLunghezzaConfronto)
            == testoFisso(rs.text(QStringLiteral("Descrizione")), kLunghezzaConfronto))
            riempiTrovati(rs);
        else
            statoCore().gyTabellaAperta = kNonTrovato;
    }
}

bool CaricaDescrizioneCodice(int vuotoMancante)
{
    BusyCursor attesa;
    if (statoCore().gsCodiceScelto.trimmed().isEmpty())
        return vuotoMancante != 0;
    CercaCodiceTabella(statoCore().gsCodiceScelto, 1);
    ChiudiTabella();
    return statoCore().gsCodiceTrovato.isEmpty();
}

void ImpostaFinestraRicProd(FinestraRicProd f) { ricProd() = std::move(f); }
void ImpostaFinestraGesProd(FinestraGesProd f) { gesProd() = std::move(f); }

void RicercaProdotto(QWidget* finestra, const QString& condizione, int modo, int ancheChiusi)
{
    apriPicker(finestra);
    if (ricProd())
        ricProd()(modo, condizione, ancheChiusi);
}

int ApriGestioneProdotti(QWidget* finestra, const QString& codice)
{
    apriPicker(finestra);
    return gesProd() ? gesProd()(QStringLiteral("9"), codice) : 0;
}

int ContaCedoleMandato(const QString& mandato)
{
    bool ok = false;
    const QVariant n = Database::current().scalar(
        QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = ?"), {mandato}, &ok);
    return ok ? n.toInt() : 0;
}

} // namespace vestra
