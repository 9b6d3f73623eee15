// The one-line field set-ups wired to the global state.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/StatoCore.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "support/Attese.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace vestra;

// Types into a date triple in a shown, active dialog and checks what entering a field does to the
// shared window state: the trimmed text becomes gsTestoAttivo, gfCampoGestito goes back to false
// and the field takes the highlight colour. That state is global, so it is reset first and emptied
// by hand before the direct calls at the end.
TEST(KitFields, EntryResetsTheFieldStateAndHighlights)
{
    resetGlobals();
    QDialog w;
    auto* l = new QVBoxLayout(&w);
    auto* gg = new QLineEdit(&w);
    auto* mm = new QLineEdit(&w);
    auto* aa = new QLineEdit(&w);
    auto* nota = new QLineEdit(&w);
    for (auto* e : {gg, mm, aa, nota})
        l->addWidget(e);
    kit::campiData(gg, mm, aa);
    kit::campo(nota, TipoCampo::Maiuscolo);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(prova::attivata(&w));

    // The leading blank tells two results apart: the stored text is trimmed to "19", the selection
    // keeps " 19".
    aa->setText(" 19");
    statoFinestre().gfCampoGestito = true;
    gg->setFocus();
    QTest::keyClicks(gg, "3x1");   // full after two digits: on to the month
    QTest::keyClicks(mm, "12");
    EXPECT_EQ(gg->text(), "31");
    EXPECT_EQ(mm->text(), "12");
    EXPECT_EQ(QApplication::focusWidget(), aa);
    EXPECT_EQ(statoFinestre().gsTestoAttivo, "19");
    EXPECT_FALSE(statoFinestre().gfCampoGestito);
    EXPECT_EQ(aa->palette().color(QPalette::Base), QColor(255, 255, 192));   // glColoreEvidenza
    QCoreApplication::processEvents();
    EXPECT_EQ(aa->selectedText(), " 19");     // a field with a maximum length: all selected

    statoFinestre().gsTestoAttivo.clear();
    SelezionaTestoCampo(nota);
    EXPECT_EQ(statoFinestre().gsTestoAttivo, "");
    nota->setText(" ab ");
    SelezionaTestoCampo(nota);
    EXPECT_EQ(statoFinestre().gsTestoAttivo, "ab");
}
