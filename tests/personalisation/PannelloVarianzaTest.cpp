// The variance deviation panel of the check screen: what the boxes take,
// the band drawn when a box is left, a refused pair put back, and the three
// buttons with the screen's re-check.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "personalisation/ui/PannelloVarianza.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"

using namespace vestra;

namespace {

class PannelloVarianzaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        msgbox_script::enable();
        msgbox_script::clear();
        ini = dir.filePath("Vestra11PP.ini");
        p.setFileIni(ini);
        p.setRicontrollo([this] { ++ricontrolli; });
        QObject::connect(&p, &PannelloVarianza::confermato, [this](float i, float s) { confermati.push_back({i, s}); });
        QObject::connect(&p, &PannelloVarianza::chiuso, [this] { ++chiusure; });
    }
    void TearDown() override { msgbox_script::enable(false); }

    // The box loses the focus, as when the user moves on.
    void lascia(int indice)
    {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(p.casella(indice), &e);
    }
    void scrivi(const QString& inf, const QString& sup)
    {
        p.casella(1)->setText(inf);
        p.casella(2)->setText(sup);
    }
    QString ini_(const char* chiave) const { return LeggiIni(ini, "PARAMETRI", chiave); }
    QPushButton* pulsante(int i) { return p.findChild<QPushButton*>(QString("cmdScVarz(%1)").arg(i)); }

    QTemporaryDir dir;
    QString ini;
    PannelloVarianza p;
    int ricontrolli = 0;
    int chiusure = 0;
    std::vector<std::pair<float, float>> confermati;
};

} // namespace

TEST_F(PannelloVarianzaTest, UscitaDaUnaCasellaDisegnaORimetteLUltimaCoppia)
{
    p.apri({10, 20});
    EXPECT_TRUE(p.isVisible() || !p.isHidden());
    EXPECT_EQ(p.casella(1)->text(), "10");
    EXPECT_EQ(p.casella(2)->text(), "20");
    struct Caso {
        const char* inf;
        const char* sup;
        const char* mostraInf;   // what the boxes show afterwards
        const char* mostraSup;
        double sinistra, larghezza;
    };
    const double x1 = DisegnoScostamento::kLineaVar1, x2 = DisegnoScostamento::kLineaVar2;
    const Caso casi[] = {
        {"", "", "", "", x1, x2 - x1},                                  // blank: marker to marker
        {"150", "5", "150", "5", x1 - 550, x2 + 27.5 - (x1 - 550)},      // drawn as 100, 150 kept
        {"-100", "-100", "100", "5", x1 - 550, x2 + 27.5 - (x1 - 550)},  // reversed: last pair back, bar kept
        {"abc", "7", "abc", "7", x1, x2 + 38.5 - x1},                    // no number counts as 0
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(testing::Message() << k.inf << " / " << k.sup);
        scrivi(k.inf, k.sup);
        lascia(1);
        EXPECT_EQ(p.casella(1)->text(), k.mostraInf);
        EXPECT_EQ(p.casella(2)->text(), k.mostraSup);
        EXPECT_DOUBLE_EQ(p.disegno()->sinistra(), k.sinistra);
        EXPECT_DOUBLE_EQ(p.disegno()->larghezza(), k.larghezza);
    }
    // Nothing is in force until "&CONFERMA".
    EXPECT_EQ(p.inVigore().inferiore, 10.0f);
    EXPECT_EQ(ricontrolli, 0);
}

TEST_F(PannelloVarianzaTest, PrimaCoppiaRifiutataMostraZero)
{
    p.apri({-100, -100});
    EXPECT_EQ(p.casella(1)->text(), "0");
    EXPECT_EQ(p.casella(2)->text(), "0");
}

TEST_F(PannelloVarianzaTest, CaselleSoloCifreEInvioNonFaNulla)
{
    p.apri({0, 0});
    QLineEdit* c = p.casella(1);
    c->clear();
    QTest::keyClicks(c, "1a-,.2");
    EXPECT_EQ(c->text(), "12");
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(c->text(), "12");
    EXPECT_EQ(ricontrolli, 0);
    EXPECT_TRUE(confermati.empty());
}

TEST_F(PannelloVarianzaTest, ConfermaSalvaTieneOltreCentoERicontrollaIlCliente)
{
    p.apri({1, 2});
    scrivi("150", "20");
    lascia(1);
    pulsante(0)->click();
    EXPECT_EQ(ini_("varmin"), "150");
    EXPECT_EQ(ini_("varmax"), "20");
    ASSERT_EQ(confermati.size(), 1u);
    EXPECT_EQ(confermati[0], std::make_pair(150.0f, 20.0f));
    EXPECT_EQ(p.inVigore().inferiore, 150.0f);
    EXPECT_EQ(ricontrolli, 1);
    EXPECT_EQ(chiusure, 1);
    EXPECT_TRUE(p.isHidden());

    // A reversed pair still in the box being typed in is not saved: the
    // last pair drawn is.
    p.apri({30, 40});
    scrivi("-100", "-100");
    pulsante(0)->click();
    EXPECT_EQ(ini_("varmin"), "30");
    EXPECT_EQ(ini_("varmax"), "40");
    EXPECT_EQ(ricontrolli, 2);
}

TEST_F(PannelloVarianzaTest, RipristinaEUscitaNonSalvano)
{
    ScriviIni(ini, "PARAMETRI", "varmin", "5");
    p.apri({5, 6});
    scrivi("70", "80");
    lascia(2);
    pulsante(1)->click();   // "&RIPRISTINA": the bounds in force again, panel open
    EXPECT_EQ(p.casella(1)->text(), "5");
    EXPECT_EQ(p.casella(2)->text(), "6");
    EXPECT_EQ(p.ultimo().inferiore, 5);
    EXPECT_FALSE(p.isHidden());
    EXPECT_EQ(chiusure, 0);

    scrivi("70", "80");
    pulsante(2)->click();   // "&USCITA"
    EXPECT_TRUE(p.isHidden());
    EXPECT_EQ(chiusure, 1);
    EXPECT_EQ(ini_("varmin"), "5");
    EXPECT_EQ(ini_("varmax"), "");
    EXPECT_EQ(ricontrolli, 0);
    EXPECT_TRUE(confermati.empty());
}

TEST_F(PannelloVarianzaTest, ImpostazioniNonScrivibiliSonoSegnalate)
{
    p.setFileIni(dir.filePath("manca/Vestra11PP.ini"));
    p.apri({1, 2});
    pulsante(0)->click();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text,
              "IMPOSSIBILE SALVARE LO SCOSTAMENTO VARIANZA NEL FILE DELLE IMPOSTAZIONI");
    // The bounds are in force for this session all the same.
    EXPECT_EQ(ricontrolli, 1);
}
