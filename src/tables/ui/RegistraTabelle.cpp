/*
 * Fills the hooks through which other windows open the code-table dialogs, so that the openers
 * need only a function to call and not the dialog classes. registraTabelle gives each hook a small
 * lambda without captures that passes its arguments on to the dialog. It has to run before a hook
 * is used.
 */
#include "tables/ui/RegistraTabelle.h"

#include "core/ui/MenuHooks.h"
#include "services/ui/RicercaCodice.h"
#include "tables/ui/AggClTab.h"
#include "tables/ui/AggTipi.h"
#include "tables/ui/GesCaus.h"
#include "tables/ui/GesColon.h"
#include "tables/ui/GesTabel.h"
#include "tables/ui/GesTipEC.h"
#include "tables/ui/ProdExpo.h"

namespace vestra {

void registraTabelle(std::function<bool(QWidget* opener)>* gesTabelMovimenti,
                     std::function<void(QWidget* opener)>* gesCausMovimenti)
{
    MenuHooks& h = menuHooks();
    h.apriGesTabel = [](QWidget* opener, const QString& tabella) { return GesTabel::Apri(opener, tabella); };
    h.apriGesCaus = [](QWidget* opener, const QString& codice, const QString& descrizione, const QString& segno) {
        return GesCaus::Apri(opener, codice, descrizione, segno);
    };
    h.apriTipiElenco = [](QWidget* opener, int tipo) { return GesTipEC::Apri(opener, tipo); };
    h.gesColon = [](QWidget* owner, const QString& chiave, QString& nome) {
        return GesColon::Apri(owner, chiave, nome);
    };
    registraAggiungiTipi([](QWidget* chiamante, const ParametriAggTipi& p) {
        AggTipi::Apri(chiamante, p.plTabNome, p.plTitolo, p.plDesCod, p.plPosX, p.plPosY);
    });
    h.apriAggClTab = [](QWidget* opener) { AggClTab::Apri(opener); };
    // The balances-export settings of the client situation.
    registraProdExpo();
    // Either pointer may be null, and that hook is then skipped. The targets are written at once
    // and not kept, so they need not outlive this call.
    if (gesTabelMovimenti)
        *gesTabelMovimenti = [](QWidget* opener) { return GesTabel::Apri(opener); };
    if (gesCausMovimenti)
        *gesCausMovimenti = [](QWidget* opener) { GesCaus::Scegli(opener); };
}

} // namespace vestra
