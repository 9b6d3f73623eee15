#pragma once
// The check's print ("Stampe..." > "Stampa personalizzazione") as a user
// asks for it, and what it was given, read from the print's work tables.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <QStringList>
#include <optional>

#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "support/Tasti.h"

namespace vestra::test {

// The fixture's walk through a window's menu bar (ProgrammaProva::menu).
using MenuDellaFinestra = void (*)(QWidget*, const QStringList&);

// The client (code and name) and the period of the print's heading, and
// the portfolio's effective investment and balance of its rows (none when
// it printed none).
struct StampaControllo {
    bool stampata = false;
    QString cliente, periodo;
    std::optional<QStringList> cifre;
};

// "Stampe..." > "Stampa personalizzazione" when the check offers it (not
// printed otherwise).
inline StampaControllo stampaDelControllo(CkPersCl* ck, MenuDellaFinestra menu)
{
    StampaControllo s;
    auto* voce = ck->findChild<QAction*>(QStringLiteral("Mcp_stampa"));
    auto* stampe = ck->findChild<QMenu*>(QStringLiteral("Mcp_Stampe"));
    if (!voce || !stampe) {
        ADD_FAILURE() << "no print entry";
        return s;
    }
    if (!stampe->menuAction()->isVisible() || !voce->isVisible() || !voce->isEnabled())
        return s;
    EXPECT_TRUE(db().exec(QStringLiteral("DELETE FROM PrtTesta")));
    EXPECT_TRUE(db().exec(QStringLiteral("DELETE FROM WkPersCli")));
    menu(ck, {QStringLiteral("Stampe..."), QStringLiteral("Stampa personalizzazione")});
    prova::calma();
    auto t = db().query(QStringLiteral("SELECT TCampo1, TCampo2, TCampo3, TCampo4 FROM PrtTesta"));
    if (!t.next())
        return s;
    s.stampata = true;
    s.cliente = t.value(0).toString().trimmed() + QLatin1Char(' ') + t.value(1).toString().trimmed();
    s.periodo = t.value(2).toString().trimmed() + QStringLiteral(" - ") + t.value(3).toString().trimmed();
    auto r = db().query(QStringLiteral("SELECT WkInvEff, WkSaldo FROM WkPersCli WHERE WkMandato = '   z'"));
    if (r.next())
        s.cifre = QStringList{QString::number(r.value(0).toDouble(), 'f', 2),
                              QString::number(r.value(1).toDouble(), 'f', 2)};
    return s;
}

} // namespace vestra::test
