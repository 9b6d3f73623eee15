// Every window of the program, opened on the small book with the program's
// font: no label, button, check box, heading, filled box or visible cell may
// hold a text wider than its control.
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <ostream>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "support/TestiTagliati.h"


namespace vestra::test {

std::vector<FinestraRegistrata>& finestreRegistrate()
{
    static std::vector<FinestraRegistrata> r;
    return r;
}

namespace {

class Finestra : public ProgrammaProva, public ::testing::WithParamInterface<QString> {};

TEST_P(Finestra, NoTextClipped)
{
    const auto& tutte = finestreRegistrate();
    const auto it = std::find_if(tutte.begin(), tutte.end(),
                                 [](const FinestraRegistrata& f) { return f.nome == GetParam(); });
    ASSERT_NE(it, tutte.end());
    QPointer<QWidget> w = it->apri(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(w) << "the opener gave no window";
    ASSERT_TRUE(w->isVisible());
    QCoreApplication::processEvents();
    // VESTRA_CATTURE=<folder>: a picture of each window, as the user sees it
    // (a window inside the main frame with the frame).
    const QString cartella = qEnvironmentVariable("VESTRA_CATTURE");
    if (!cartella.isEmpty()) {
        QDir().mkpath(cartella);
        QWidget* visibile = w->window() == &frame() ? static_cast<QWidget*>(&frame()) : w.data();
        visibile->grab().save(QDir(cartella).filePath(GetParam() + QStringLiteral(".png")));
    }
    const auto tagliati = testiTagliati(w);
    EXPECT_TRUE(tagliati.isEmpty()) << GetParam().toStdString() << ":\n" << descrivi(tagliati).toStdString();
    if (it->tenuta)
        w->hide();
    else
        delete w.data();
}

std::vector<QString> nomi()
{
    std::vector<QString> n;
    for (const auto& f : finestreRegistrate())
        n.push_back(f.nome);
    return n;
}

INSTANTIATE_TEST_SUITE_P(Programma, Finestra, ::testing::ValuesIn(nomi()),
                         [](const ::testing::TestParamInfo<QString>& i) { return i.param.toStdString(); });

} // namespace
} // namespace vestra::test
