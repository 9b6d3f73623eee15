// Every window of the program, opened on the small book with the program's
// font on the screen the test process has (the build runs the walk at the
// screen sizes users have): the window lies wholly on the screen's free area,
// a message box's title bar shows its title whole, no label, button, check box, heading,
// filled box or visible cell holds a text wider than its control, and closed
// as the user closes it and opened again it comes back at the same size.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <ostream>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/FineProgramma.h"
#include "platform/ui/MsgBoxFinestra.h"
#include "support/Cornice.h"
#include "support/TestiTagliati.h"


namespace vestra::test {

std::vector<FinestraRegistrata>& finestreRegistrate()
{
    static std::vector<FinestraRegistrata> r;
    return r;
}

namespace {

std::string descriviRettangolo(const QRect& r)
{
    return QStringLiteral("%1x%2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

QSize dimensioni(QWidget* w)
{
    QWidget* c = corniceDi(w);
    return c->isWindow() ? c->frameGeometry().size() : c->size();
}

class Finestra : public ProgrammaProva, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override
    {
        m_schermoReale = true;
        ProgrammaProva::SetUp();
    }
};

TEST_P(Finestra, FitsTheScreenAndNoTextClipped)
{
    const auto& tutte = finestreRegistrate();
    const auto it = std::find_if(tutte.begin(), tutte.end(),
                                 [](const FinestraRegistrata& f) { return f.nome == GetParam(); });
    ASSERT_NE(it, tutte.end());
    QPointer<QWidget> w = it->apri(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(w) << "the opener gave no window";
    ASSERT_TRUE(w->isVisible());
    // As the user sees it: framed by the window system, then placed by the
    // program where the frame lies whole.
    ASSERT_TRUE(prova::incorniciata(w->window()));
    // VESTRA_CATTURE=<folder>: a picture of each window, as the user sees it
    // (a window inside the main frame with the frame).
    const QString cartella = qEnvironmentVariable("VESTRA_CATTURE");
    if (!cartella.isEmpty()) {
        QDir().mkpath(cartella);
        QWidget* visibile = w->window() == &frame() ? static_cast<QWidget*>(&frame()) : w.data();
        visibile->grab().save(QDir(cartella).filePath(GetParam() + QStringLiteral(".png")));
    }
    const QWidget* esterna = w->window();
    const QRect area = esterna->screen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(esterna->frameGeometry()); }, prova::limite()))
        << GetParam().toStdString() << ": the window's frame " << descriviRettangolo(esterna->frameGeometry())
        << " leaves the screen's free area " << descriviRettangolo(area);
    const auto tagliati = testiTagliati(w);
    EXPECT_TRUE(tagliati.isEmpty()) << GetParam().toStdString() << ":\n" << descrivi(tagliati).toStdString();
    // The desktop draws the title of a message box in its title bar, in its
    // own font, beside the box's icon and buttons: a narrower box gets it cut
    // ("VESTR...E N. 12"), and there the title tells which check spoke.
    if (qobject_cast<const QMessageBox*>(esterna)) {
        const int serve = LarghezzaPerTitolo(esterna->windowTitle());
        EXPECT_LE(serve, esterna->frameGeometry().width())
            << GetParam().toStdString() << ": the title \"" << esterna->windowTitle().toStdString() << "\" needs "
            << serve << " px, the window is " << esterna->frameGeometry().width() << " px wide";
    }
    if (w.data() == &frame()) {
        w->hide();
        return;
    }

    // Closed as the user closes it (its place and size stored as it closes)
    // and opened again: the same size, not a bit more at every opening.
    const QSize prima = dimensioni(w);
    QPointer<QWidget> fuori = corniceDi(w);
    // A window that is a program of its own ends the program as it closes:
    // there is no opening again to compare.
    bool finito = false;
    impostaUscitaProcesso([&finito](int) { finito = true; });
    fuori->close();
    QCoreApplication::processEvents();
    if (!it->tenuta) {
        delete w.data();
        delete fuori.data();
    }
    impostaUscitaProcesso([](int) {});
    if (finito)
        return;
    w = it->apri(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(w) << "the opener gave no window the second time";
    ASSERT_TRUE(prova::incorniciata(w->window()));
    const QSize dopo = dimensioni(w);
    EXPECT_EQ(dopo, prima) << GetParam().toStdString() << ": opened at " << prima.width() << "x" << prima.height()
                           << ", again at " << dopo.width() << "x" << dopo.height();
    if (it->tenuta)
        corniceDi(w)->hide();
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
