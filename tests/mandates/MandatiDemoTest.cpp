// The demo written by its command (`vestra_mkdemo`): every one of its
// mandates opens in the mandate editor on its own type and, confirmed with
// nothing touched, stores nothing new and shows no message.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "mandates/ui/GesMand1.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "support/RigheEsatte.h"
#include "support/Tasti.h"
#include "support/TestEnv.h"

using namespace vestra;
using prova::righeEsatte;
using prova::testoRighe;

namespace {

#if defined(VESTRA_MKDEMO)

class MandatiDemo : public ::testing::Test {
protected:
    // One demo for the group, written by the command as the user runs it.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(VESTRA_MKDEMO),
                {s_dir->filePath(QStringLiteral("demo")), s_dir->filePath(QStringLiteral("programma"))});
        if (!p.waitForFinished(240000))
            s_errore = QStringLiteral("did not end");
        else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            s_errore = QStringLiteral("exit %1: ").arg(p.exitCode()) + QString::fromLocal8Bit(p.readAll());
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    // The program's own files, the demo's book in place of its main one.
    void SetUp() override
    {
        ASSERT_EQ(s_errore.toStdString(), "");
        ASSERT_TRUE(env.start());
        ChiudiDataBase();
        const QString dati = percorsi().gsPathDbDati;
        QFile::remove(dati);
        ASSERT_TRUE(QFile::copy(s_dir->filePath(QStringLiteral("demo/DEMO/DatiDV.mdb")), dati));
        ApriDataBase(nullptr);
        msgbox_script::enable();
        msgbox_script::clear();
    }
    void TearDown() override
    {
        msgbox_script::clear();
        ChiudiDataBase();
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_errore;
    test::TestEnv env;
};

// Each mandate, from its own-name holder: the type list on the stored
// letter, the confirm by a click, the window closed without a message and
// every row of the mandate as it was (its record, holders, plan rows and
// coupons).
TEST_F(MandatiDemo, EveryMandateConfirmedUntouchedStoresNothingNew)
{
    struct Mandato {
        QString codice, lettera;
        int cliente;
    };
    std::vector<Mandato> mandati;
    {
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT ManMandato, ManMappa, (SELECT MIN(CoCliente) FROM Cointestatari WHERE CoMandato = ManMandato"
            " AND CoIntestato < 1) FROM Mandati ORDER BY ManMandato"));
        while (q.next())
            mandati.push_back({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toInt()});
    }
    ASSERT_GT(mandati.size(), 150u);
    const auto righe = [](const QString& m) {
        return righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManMandato = ?"), {m})
               + righeEsatte(QStringLiteral("Cointestatari"), QStringLiteral("CoMandato = ?"), {m})
               + righeEsatte(QStringLiteral("MandatiPac"), QStringLiteral("PacMandato = ?"), {m})
               + righeEsatte(QStringLiteral("Cedole"), QStringLiteral("CeMandato = ?"), {m});
    };
    QStringList pension;
    for (const Mandato& m : mandati) {
        SCOPED_TRACE(m.codice.toStdString());
        msgbox_script::clear();
        const QStringList prima = righe(m.codice);
        Sessione& s = sessione();
        s.glCliCodice = m.cliente;
        s.gdImportoIniziale = 0;
        s.gsMandato = m.codice;
        GesMand1 w;
        w.Carica();
        w.show();
        ASSERT_TRUE(prova::attivata(&w));
        auto* tipo = w.findChild<QComboBox*>(QStringLiteral("cmbTipoMand"));
        ASSERT_NE(tipo, nullptr);
        EXPECT_EQ(tipo->currentText().left(1).toStdString(), m.lettera.toStdString());
        auto* conferma = w.findChild<QPushButton*>(QStringLiteral("CmdI(0)"));
        ASSERT_TRUE(conferma && conferma->isVisible() && conferma->isEnabled());
        QTest::mouseClick(conferma, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, prova::limite()))
            << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(msgbox_script::shownTexts().join('|').toStdString(), "");
        EXPECT_EQ(testoRighe(righe(m.codice)), testoRighe(prima));
        if (m.lettera == QLatin1String("P"))
            pension << m.codice;
    }
    // The two pension funds of client 1 among them, as pension mandates.
    EXPECT_TRUE(pension.contains(QStringLiteral("900000001")) && pension.contains(QStringLiteral("900000002")))
        << pension.join(' ').toStdString();
}

#endif

} // namespace
