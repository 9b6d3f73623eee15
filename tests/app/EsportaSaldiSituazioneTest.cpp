// The balances export of the client situation, pressed with the mouse after
// the client editor and the appointments have been opened from the
// situation's menu and closed again: every press writes the file or says
// why not, and never closes the situation.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/EsportazioneSaldi.h"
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
#include "support/Messaggi.h"
#include "tables/ui/ProdExpo.h"

#include <QStringEncoder>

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
};

TEST_F(EsportaSaldiSituazione, EveryPressWritesTheFileOrSaysWhyAfterOtherWindows)
{
    const QString cartella = m_env->root() + QStringLiteral("saldi");
    ASSERT_NO_FATAL_FAILURE(esportazioneSaldiInCsv(cartella));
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

namespace {
QByteArray comeUtf8(const QString& t) { return t.toUtf8(); }
QByteArray comeUtf16LE(const QString& t) { return QStringEncoder(QStringEncoder::Utf16LE).encode(t); }
QByteArray comeUtf16BE(const QString& t) { return QStringEncoder(QStringEncoder::Utf16BE).encode(t); }
QByteArray leggiFile(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The export's settings window ("&PARAMETRI" of the situation's export
// panel) confirmed with nothing changed, by clicks and by its Alt keys, on a
// settings file in each encoding the program reads, whose export lines hold
// a comment after " ;", quotes, a path longer than the 149 characters a read
// hands over, texts longer than their boxes: the file keeps every byte.
TEST_F(EsportaSaldiSituazione, TheSettingsWindowConfirmedUnchangedKeepsTheFileByteForByte)
{
    const QString cartella = m_env->root() + QStringLiteral("saldi");
    ASSERT_NO_FATAL_FAILURE(esportazioneSaldiInCsv(cartella));
    const QString ini = percorsi().gsFileIni;
    // The program's own file is plain ASCII: read as Windows-1252, it is the
    // same text in every encoding.
    QString testo = fromWindows1252(leggiFile(ini));
    ASSERT_TRUE(testo.contains(QLatin1String("[PARAMETRI]\r\n"))) << testo.toStdString();
    ASSERT_TRUE(testo.contains(QLatin1String("[ESPSALDI]\r\n"))) << testo.toStdString();
    const QString lungo = QString::fromUtf8("/srv/Società Rossi/") + QString(160, u'c') + QStringLiteral("/Grafici.xlsx");
    testo.replace(QLatin1String("[PARAMETRI]\r\n"),
                  QString::fromUtf8("[PARAMETRI]\r\n"
                                    "EspSaldiC=0026 ;descrizione e saldo\r\n"
                                    "EspSaldiF=\"Saldi dei clienti di più anni\"\r\n"
                                    "EspSaldiG=120 ;giorni\r\n"
                                    "EspSaldRmP=\"/srv/Società Rossi/Rendimento medio.xlsx\"\r\n"
                                    "EspSaldRmF=Rend ; il foglio\r\n"
                                    "EspSaldRmY= 3\t;riga\r\n"
                                    "EspSaldRmX=7 \r\n"
                                    "EspSaldXls=")
                      + lungo + QStringLiteral("\r\n"));
    testo.replace(QLatin1String("[ESPSALDI]\r\n"), QStringLiteral("[ESPSALDI]\r\nNOMEXCLI=1 ;un file per cliente\r\n"));
    const struct {
        const char* nome;
        QByteArray marca;
        QByteArray (*codifica)(const QString&);
    } codifiche[] = {
        {"windows-1252", {}, &toWindows1252},
        {"utf-8", {}, &comeUtf8},
        {"utf-8 with mark", "\xEF\xBB\xBF", &comeUtf8},
        {"utf-16le", "\xFF\xFE", &comeUtf16LE},
        {"utf-16be", "\xFE\xFF", &comeUtf16BE},
    };
    bool aperta = false;
    bool provata = false;
    quandoApre<SitCliente>(
        [&](SitCliente* w) {
            provata = true;
            menu(w, {QStringLiteral("Esporta")});
            PannelloEsportaSaldi* p = w->pannelloEspSaldi();
            ASSERT_TRUE(p->isVisible()) << messaggi().toStdString();
            for (const auto& c : codifiche) {
                for (const bool conAlt : {false, true}) {
                    SCOPED_TRACE(std::string(c.nome) + (conAlt ? ", Alt keys" : ", clicks"));
                    const QByteArray bytes = c.marca + c.codifica(testo);
                    {
                        QFile f(ini);
                        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                        f.write(bytes);
                    }
                    msgbox_script::clear();
                    bool parametri = false;
                    quandoApre<ProdExpo>(
                        [&](ProdExpo* e) {
                            // What the window shows of the lines it read.
                            EXPECT_EQ(e->Txt(7)->text(), QString::fromUtf8("/srv/Società Rossi/Rendimento medio.xlsx"));
                            EXPECT_EQ(e->Txt(11)->text(), lungo.left(149));
                            EXPECT_TRUE(e->chkFoglio()->isChecked());
                            if (conAlt) {
                                prova::tasto(e, Qt::Key_A, Qt::AltModifier);
                                prova::finche([e] { return !e->Command1(0)->isDown(); });
                                EXPECT_EQ(leggiFile(ini), bytes) << "after &AGGIORNA";
                                prova::tasto(e, Qt::Key_U, Qt::AltModifier);
                                prova::finche([e] { return !e->isVisible(); });
                            } else {
                                clic(e->Command1(0));
                                EXPECT_EQ(leggiFile(ini), bytes) << "after &AGGIORNA";
                                clic(e->Command1(1));
                            }
                            EXPECT_FALSE(e->isVisible()) << "&USCITA did not close the window";
                            if (e->isVisible())
                                e->reject();
                        },
                        &parametri, w);
                    clic(p->cmdExcel[2]);
                    EXPECT_TRUE(parametri);
                    EXPECT_TRUE(leggiFile(ini) == bytes) << "the settings file changed";
                    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << messaggi().toStdString();
                    ASSERT_TRUE(p->isVisible());
                }
            }
            clic(p->cmdExcel[0]);
            prova::tasto(w, Qt::Key_Escape);
        },
        &aperta);
    apriSituazione(kCliente);
    EXPECT_TRUE(aperta) << messaggi().toStdString();
    EXPECT_TRUE(provata);
}

} // namespace
} // namespace vestra::test
