// The balances export of the client situation, pressed with the mouse after
// the client editor and the appointments have been opened from the
// situation's menu and closed again: every press writes the file or says
// why not, and never closes the situation.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "situation/ui/PannelloEsportaSaldi.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {
namespace {

class EsportaSaldiSituazione : public ProgrammaProva {
protected:
    // Opens the window of the situation's menu item and leaves it again.
    void apriEChiudi(SitCliente* w, const char* voce)
    {
        bool aperta = false;
        quandoApre<QWidget>([](QWidget* m) { esci(m); }, &aperta, w);
        w->voce(QString::fromLatin1(voce))->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(aperta) << voce;
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
    }
    static QString messaggi() { return msgbox_script::shownTexts().join(QLatin1Char('|')); }
};

TEST_F(EsportaSaldiSituazione, EveryPressWritesTheFileOrSaysWhyAfterOtherWindows)
{
    const QString cartella = m_env->root() + QStringLiteral("saldi");
    ASSERT_TRUE(QDir().mkpath(cartella));
    const QString ini = percorsi().gsFileIni;
    ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QStringLiteral("S"));
    ScriviIni(ini, QStringLiteral("ESPSALDI"), QStringLiteral("PATH"), cartella);
    ScriviIni(ini, QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("csv"));
    const QString file = cartella + QStringLiteral("/Saldi.csv");
    shell::impostaApritore([](const QUrl&) { return true; });
    suCliente();
    sessione().gyChiamante = 11;

    bool aperta = false;
    bool provata = false;
    quandoApre<QWidget>(
        [&](QWidget* m) {
            auto* w = qobject_cast<SitCliente*>(m);
            ASSERT_TRUE(w);
            provata = true;
            const auto premi = [&](QPushButton* b, const char* quale) {
                msgbox_script::clear();
                QFile::remove(file);
                ASSERT_TRUE(b->isVisible() && b->isEnabled()) << quale;
                clic(b);
                EXPECT_TRUE(w->isVisible()) << quale << ": the situation closed";
                // The folder is there: each press writes the file (a message
                // alone would be a failure).
                EXPECT_TRUE(QFile::exists(file)) << quale << ": no file; " << messaggi().toStdString();
            };
            apriEChiudi(w, "Msc_gesCli");
            apriEChiudi(w, "Msc_Appuntamento");
            // The base panel's button.
            auto* base = w->findChild<QPushButton*>(QStringLiteral("cmdEspSaldi"));
            ASSERT_TRUE(base);
            premi(base, "cmdEspSaldi");
            // The panel's button, twice.
            apriEChiudi(w, "Msc_gesCli");
            apriEChiudi(w, "Msc_Appuntamento");
            w->voce(QStringLiteral("MuEspSaldi"))->trigger();
            QCoreApplication::processEvents();
            PannelloEsportaSaldi* p = w->pannelloEspSaldi();
            ASSERT_TRUE(p->isVisible());
            premi(p->cmdExcel[1], "cmdExcel(1)");
            w->voce(QStringLiteral("MuEspSaldi"))->trigger();
            QCoreApplication::processEvents();
            premi(p->cmdExcel[1], "cmdExcel(1) again");
            if (w->isVisible())
                w->reject();
        },
        &aperta);
    menuHooks().apriSituazioneCliente(&frame());
    shell::impostaApritore({});
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(provata);
}

} // namespace
} // namespace vestra::test
