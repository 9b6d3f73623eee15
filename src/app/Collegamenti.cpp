/*
 * Connects the windows of the subsystems to the shared tables menuHooks() and hooksMovimenti(),
 * through which other code opens them without including their headers. Some hooks are assigned
 * here, the others are left to the registration function of each subsystem. The order counts where
 * one hook is copied from another.
 */
#include "app/Collegamenti.h"

#include "agenda/ui/RegistraAgenda.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/EleCli.h"
#include "core/ui/Aggiorna.h"
#include "core/ui/FrmVestra.h"
#include "core/ui/MenuHooks.h"
#include "mandates/products/ui/GesCategorie.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/ui/RegistraMandati.h"
#include "movements/ui/ChkMov.h"
#include "movements/ui/CopiaMan.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleCMProdotto.h"
#include "movements/ui/EleMovCl.h"
#include "movements/ui/HooksMovimenti.h"
#include "movements/ui/MovxProd.h"
#include "movements/ui/NewMovim.h"
#include "personalisation/ui/FinestrePersonalizzazione.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/GesIndici.h"
#include "services/ui/ListaCli.h"
#include "services/ui/RicProd.h"
#include "situation/ui/SitCliente.h"
#include "tables/ui/RegistraTabelle.h"
#include "clients/ui/AggLocalita.h"
#include "clients/ui/GesCli.h"
#include "clients/ui/GesLocalita.h"
#include "visits/ui/GesVisit.h"
#include "pensions/ui/Pensioni.h"
#include "tables/ui/AggPerco.h"

namespace vestra {

void collegaFinestre()
{
    MenuHooks& hooks = menuHooks();
    hooks.creaFinestraFunzione = creaFinestraPersonalizzazione;
    hooks.controlloPortafoglioCliente = ApriControlloPortafoglioCliente;
    hooks.controlloPortafoglioPeriodo = ApriControlloPortafoglioPeriodo;
    // The instance returned is dropped: the call is made only for its effect.
    hooks.caricaListaCli = [] { ListaCli::istanza(); };
    hooks.suVestra = Mu_hlpexe;
    hooks.verificaAggiornamenti = Mu_newexe;
    registraRicProd();
    registraEditorMovimenti();
    registraSitCliente();
    registraEleMovCl();
    registraEleCMProdotto();
    registraNewMovim();
    hooks.ricercaMovimenti = [](QWidget* opener) { return ChkMov::Cerca(opener); };
    registraGesCategorie();
    // The addresses of two movement hooks are passed, so the tables' code can fill them without
    // knowing the structure they belong to.
    registraTabelle(&hooksMovimenti().gesTabel, &hooksMovimenti().gesCaus);
    registraChkCli();
    registraEleCli();
    registraMandati();
    registraGesIndici();
    hooksMovimenti().gesIndici = [](QWidget* opener, int chiamante) { GesIndici::apri(opener, chiamante); };
    registraCambi();
    // This copies what apriGesCambi holds at this moment. It must follow the registration that
    // fills that hook, and a later change to it would not reach the copy.
    hooksMovimenti().gesCambi = menuHooks().apriGesCambi;
    registraCopiaMan();
    registraMovxProd();
    registraAgenda();
    registraGesCli();
    registraGesLocalita();
    registraAggLocalita();
    registraGesProd();
    registraVisite();
    registraPensioni();
    registraAggPerco();
}

} // namespace vestra
