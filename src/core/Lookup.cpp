#include "core/Lookup.h"

#include "core/Globals.h"
#include "core/db/Archivi.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/BusyCursor.h"
#include "platform/util/Convert.h"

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
    Globali& g = G();
    g.gsCodiceTrovato = rs.text(QStringLiteral("Codice"));
    g.gsDescrizioneTrovata = ValoreTesto(rs.field(QStringLiteral("Descrizione")), QStringLiteral(" "));
}

QString diciassette(const QString& s)
{
    return s.leftJustified(kLunghezzaConfronto, QChar(' '), true);
}

void apriPicker(QWidget* finestra)
{
    Globali& g = G();
    g.gsCodiceScelto.clear();
    g.gsDescrizioneScelta.clear();
    g.gfrmRiferimento = finestra;
}

} // namespace

void CercaCodiceTabella(const QString& testo, int modo)
{
    Globali& g = G();
    g.gsCodiceTrovato.clear();
    g.gsDescrizioneTrovata.clear();
    ApriTabella(1);
    if (g.gyTabellaAperta == 0)
        return;
    Recordset& rs = grsTabella();
    if (modo == 1) {
        if (!rs.setIndex(QStringLiteral("primaria")) || !rs.seek(QStringLiteral("="), testo)) {
            g.gyTabellaAperta = kNonTrovato;
            return;
        }
        riempiTrovati(rs);
    } else if (modo == 2) {
        if (!rs.setIndex(QStringLiteral("secondaria")) || !rs.seek(QStringLiteral(">="), testo)) {
            g.gyTabellaAperta = kNonTrovato;
            return;
        }
        if (diciassette(testo) == diciassette(rs.text(QStringLiteral("Descrizione"))))
            riempiTrovati(rs);
        else
            g.gyTabellaAperta = kNonTrovato;
    }
}

bool CaricaDescrizioneCodice(int vuotoMancante)
{
    BusyCursor attesa;
    Globali& g = G();
    if (g.gsCodiceScelto.trimmed().isEmpty())
        return vuotoMancante != 0;
    CercaCodiceTabella(g.gsCodiceScelto, 1);
    ChiudiTabella();
    return g.gsCodiceTrovato.isEmpty();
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
