/*
 * Configures AggTipi as the form for pension investment paths: the constructor passes the table
 * name and a filled VarianteAggTipi, and the base class does the record work. registraAggPerco
 * must run before the hook menuHooks().apriAggPerco leads here.
 */
#include "tables/ui/AggPerco.h"

#include <QLineEdit>
#include <QPalette>

#include "core/ui/MenuHooks.h"

namespace vestra {

namespace {
VarianteAggTipi variante()
{
    VarianteAggTipi v;
    v.nome = QStringLiteral("AggPerco");
    v.voce = QStringLiteral("PERCORSO");
    v.titoloFisso = QStringLiteral("GESTIONE PERCORSI DI INVESTIMENTO DEI FONDI PENSIONE");
    v.soloPrincipale = true;
    v.elenco = false;
    v.centrata = true;
    v.successivo = QStringLiteral("&+  >");
    v.precedente = QStringLiteral("&-  <");
    return v;
}
} // namespace

// The two zeros stand for no position: centrata is tested first in AggTipi, so they are not used.
AggPerco::AggPerco(QWidget* parent)
    : AggTipi(QStringLiteral("PERCORSI"), QString(), QStringLiteral("Codice"), 0, 0, parent, variante())
{
    // No code list behind the key field: no highlight.
    QPalette p = Cod1()->palette();
    p.setColor(QPalette::Base, Qt::white);
    Cod1()->setPalette(p);
}

void AggPerco::Apri(QWidget* opener)
{
    AggPerco w(opener ? opener->window() : nullptr);
    if (w.aperta())
        w.exec();
}

void registraAggPerco()
{
    menuHooks().apriAggPerco = [](QWidget* opener) { AggPerco::Apri(opener); };
}

} // namespace vestra
