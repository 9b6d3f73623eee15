// The functions the situation window opens for its client: the client card
// and master data, stored situations, duplications, appointments, the
// display currency, management fees, unit values, list types, the grid
// layout, the printer, and the portfolio check as a second copy of this
// program. Windows of other subsystems open through their registered
// openers; an opener that is not registered does nothing.
#include "situation/ui/ContestiSessione.h"
#include "situation/ui/SitCliente.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/FinestreAperte.h"
#include "core/ui/FrmPrt.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"
#include "services/ValutaBase.h"
#include "services/ui/ValutaBaseUi.h"
#include "services/ui/Applicativi.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/ControlloPortafoglioUi.h"
#include "services/ui/RicercaCodice.h"
#include "situation/LayoutGriglia.h"
#include "situation/MovimentiSituazione.h"
#include "situation/ui/ScegliColonne.h"

namespace vestra {

namespace {

constexpr int kTastoF7 = 118;
constexpr int kChiamanteSituazione = 11;
const QString kFinestraMFee = QStringLiteral("EleMFee");

// A statement-type slot that holds the situation's list type while the
// window using it is open, and its own value again afterwards.
class NavigazioneSlotTipoEC
{
public:
    explicit NavigazioneSlotTipoEC(int slot)
        : slot_(slot), salvato_(impostazioni().gasTipoEC[size_t(slot)])
    {
        modificaImpostazioni().gasTipoEC[size_t(slot)] = impostazioni().gasTipoEC[0];
    }
    ~NavigazioneSlotTipoEC() { modificaImpostazioni().gasTipoEC[size_t(slot_)] = salvato_; }

private:
    int slot_;
    QString salvato_;
};

} // namespace

void SitCliente::creaNavigazione()
{
    sessione().gsSquadraNome.clear();
    creaSquadre();
    creaVisite();

    auto collega = [this](const char* nome, auto&& f) {
        connect(voce(QString::fromLatin1(nome)), &QAction::triggered, this, std::forward<decltype(f)>(f));
    };
    // The client read from the header, handed over in glCliCodice.
    auto clienteTestata = [this] {
        sessione().glCliCodice = int(ValoreNumerico(Txt[1]->text()));
        return sessione().glCliCodice;
    };

    collega("Msc_scheda", [] { SchedaCliente(); });
    collega("Msc_Call", [this, clienteTestata] {
        if (clienteTestata() <= 0 || !menuHooks().apriSitCliSt)
            return;
        const QPoint p = frameGeometry().topLeft();
        menuHooks().apriSitCliSt(this, QStringLiteral("SxC"), QString::number(pxToTwips(p.x()) + 320),
                                 QString::number(pxToTwips(p.y()) + 1100));
    });
    auto copiaMandati = [this](int modo) {
        if (menuHooks().apriCopiaMan)
            menuHooks().apriCopiaMan(this, modo);
        // The duplication works on a table of its own.
        sessione().gsTabMovLavoro = kTabMovCliente;
    };
    collega("Msc_CopiaMand", [copiaMandati] { copiaMandati(0); });
    collega("Msc_CopiaMandInv", [copiaMandati] { copiaMandati(1); });
    collega("Msc_CopiaMov", [this] {
        if (menuHooks().apriCopiaMov)
            menuHooks().apriCopiaMov(this);
    });
    collega("Msc_chkPort", [this] { controlloPortafoglio(); });
    collega("Msc_Appuntamento", [this] {
        sessione().glDataDa = oggiGiorno();
        sessione().glDataA = 0;
        MostraElencoAppuntamenti(this);
    });
    collega("Msc_Moneta", [this] {
        if (!AlternaValutaBase(kTastoF7))
            return;
        rivalutaSenzaCopia();
        if (menuHooks().apriEspMonB)
            menuHooks().apriEspMonB(this);
    });
    // With no client in the header the editor opens on a new client.
    collega("Msc_gesCli", [clienteTestata] {
        clienteTestata();
        ApriAnagraficaClienti();
    });
    collega("Mu_Mfee", [this] {
        // The fee list may be the window this situation was opened from.
        if (finestraAperta(kFinestraMFee)) {
            MsgBox(QStringLiteral("Gestione MANAGEMENT FEE già attivo"), vbOKOnly);
            return;
        }
        NavigazioneSlotTipoEC slot(12);
        FinestraAperta aperta(kFinestraMFee);
        if (menuHooks().apriEleMFee)
            menuHooks().apriEleMFee(this);
    });
    collega("Msc_SitAnnua", [this, clienteTestata] {
        clienteTestata();
        if (menuHooks().apriSitAnnua)
            menuHooks().apriSitAnnua(this, 0);
    });
    collega("Msc_Pensione", [this] {
        if (menuHooks().apriPensioni)
            menuHooks().apriPensioni(this);
    });
    collega("Mu_VarInd", [this] {
        NavigazioneSlotTipoEC slot(10);
        if (menuHooks().apriVarIndici)
            menuHooks().apriVarIndici(this);
    });
    collega("Msc_TipoEC", [this] {
        if (!menuHooks().apriTipiElenco || !menuHooks().apriTipiElenco(this, 0))
            return;
        // A new list type: the copy and the valuation again, on the default
        // period.
        mfInAggiornamento = true;
        riprendiPeriodo();
        DataDefault(CampiPeriodo{Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8]}, 0, 0);
        mfInAggiornamento = false;
        if (mfSituazioneSquadra)
            valutaSquadra(int(ValoreNumerico(lbTeam->text())));
        else
            calcolaAltroCliente();
    });
    collega("Msc_layout", [this] {
        QString nome = nomeLayoutScelto();
        if (ScegliColonne(this, nome))
            rivalutaSenzaCopia();
    });
    collega("Msc_indTt", [this] {
        sessione().gyChiamante = kChiamanteSituazione;
        if (menuHooks().apriGesIndici)
            menuHooks().apriGesIndici(this);
        Ricalcola();
    });
    collega("Mui_prt", [this] { ApriGestioneStampanti(this); });
}

void SitCliente::rivalutaSenzaCopia()
{
    Sessione& s = sessione();
    const int cliente = mfSituazioneSquadra ? mlClientePrincipale : int(ValoreNumerico(Txt[1]->text()));
    if (cliente <= 0 || calcoli_ == 0)
        return;
    RichiestaSituazione r;
    r.cliente = cliente;
    r.nomeCliente = s.gCliente.CliRagsoc;
    r.copia = CopiaSituazione::Nessuna;
    r.cointestati = chkMarry->isChecked();
    r.mostraChiusi = CheckClose->isChecked();
    r.oggi = oggiGiorno();
    r.periodo = leggiPeriodo();
    // A whole team's view: its first movement day, and with it the opening
    // column, is the team's, as "&GRUPPO" works it out.
    if (mfSituazioneSquadra) {
        r.squadra = true;
        r.membri = MembriSquadra(squadraMostrata());
    }
    ratei_ = StatoRatei();
    calcolo_ = calcolaVista(r);
    registraCalcolo();
    mostraCalcolo();
}

void SitCliente::controlloPortafoglio()
{
    // Over the period whose figures the window shows: its end may be the
    // last unit value's day rather than today.
    const StatoPeriodo p = periodo_.dataA > 0 ? periodo_ : leggiPeriodo();
    AvviaControlloPortafoglio(this, sessione().glCliCodice, p.dataDa, p.dataA);
}

} // namespace vestra
