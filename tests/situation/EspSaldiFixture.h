#pragma once
// The situation window of client 1 (ROSSI MARIO, mandate M1 of product PAZI,
// category AZI, one deposit) with the balances export enabled in a settings
// file of its own, the first half of the year chosen, and the files the
// export hands to the desktop caught.
#include <QDate>
#include <QList>
#include <QUrl>
#include <memory>

#include "SituazioneFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {

class EspSaldiFixture : public Situazione
{
public:
    // The book and the settings; what a suite adds comes before apri().
    void SetUp() override
    {
        Situazione::SetUp();
        fissaOggi(QDate(2024, 12, 31));
        msgbox_script::enable();
        ini = dir.filePath(QStringLiteral("Vestra.ini"));
        ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QStringLiteral("S"));
        percorsi().gsFileIni = ini;
        percorsi().gsCartellaBase = dir.path() + QLatin1Char('/');
        percorsi().gsCartellaTesti = dir.path() + QLatin1Char('/');
        run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'F')");
        prodotto("PAZI", "EUR", 0, "AZI");
        for (int m = 1; m <= 12; ++m)
            indice("PAZI", d(1, m), 10.0);
        mandato("M1", "PAZI");
        movimento("M1", "VER", d(2, 2), 1000, 100);
        cliente({1, QStringLiteral("ROSSI MARIO")});
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        sessione().glCliCodice = 1;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(30, 6);
        sessione().gyChiamante = 11;
    }
    // Opens the window; the finished file goes to the desktop's
    // application: caught here.
    void apri()
    {
        shell::impostaApritore([this](const QUrl& u) {
            aperti << u;
            return true;
        });
        w = std::make_unique<SitCliente>();
        w->resize(1200, 800);
        w->show();
        msgbox_script::clear();
    }
    void TearDown() override
    {
        w.reset();
        shell::impostaApritore({});
        Situazione::TearDown();
    }
    QString ini;
    QList<QUrl> aperti;
    std::unique_ptr<SitCliente> w;
};

} // namespace vestra::test
