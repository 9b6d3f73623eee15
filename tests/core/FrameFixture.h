#pragma once
// The main frame in a throw-away environment: registry values kept in the
// environment's folder, the process exit recorded instead of taken, and on
// tear-down the frame gone, the databases closed, the menu hooks and the
// current folder given back.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <memory>
#include <vector>

#include "core/FineProgramma.h"
#include "core/db/Connessioni.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/Startup.h"
#include "support/TestEnv.h"

namespace vestra::test {

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame's load makes the program folder current: give the
        // next tests their folder back.
        cartellaCorrente = QDir::currentPath();
        ASSERT_TRUE(env.valid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, env.root() + QStringLiteral("registro"));
        impostaUscitaProcesso([this](int codice) { uscite.push_back(codice); });
    }
    void TearDown() override
    {
        frame.reset();
        ChiudiDataBase();
        impostaUscitaProcesso(nullptr);
        menuHooks() = MenuHooks{};
        QDir::setCurrent(cartellaCorrente);
    }

    QString cartellaCorrente;
    TestEnv env;
    std::unique_ptr<Startup> frame;
    std::vector<int> uscite;
};

} // namespace vestra::test
