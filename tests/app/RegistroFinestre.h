#pragma once
// Every window of the program, for the tests that look at all of them (each
// window lies on the screen's free area at the screen sizes the build runs
// the walk at, and no text of it is clipped or covered). A window joins by registering an opener
// in a .cpp of this folder (one file per subsystem), next to the others:
//
//   const RegistraFinestra kGesTabX{"GesTabX", [](ProgrammaProva& p) -> QWidget* {
//       auto* w = new GesTabX;      // the session may be filled first
//       w->show();
//       return w;
//   }};
//
// The opener runs on the small book of ProgrammaProva (the main frame loaded,
// the menu hooks set as the program sets them, a client with mandates,
// movements, limits) and returns the window shown with its data; the test
// deletes it afterwards, unless it is registered as kept (a window the
// program keeps for the whole run, or the main frame itself): that one is
// only hidden. A window shown inside the main frame returns its inner
// widget. Names are unique: they name the test case.
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QString>
#include <QWidget>
#include <functional>
#include <ostream>
#include <vector>

// Names a case by its window's name in the test output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace vestra::test {

class ProgrammaProva;

// An opener's window shown, its first events handled.
template <typename W>
W* mostra(W* w)
{
    w->show();
    QCoreApplication::processEvents();
    return w;
}

// The window the user sees and closes: a top-level window, or the sub-window
// of one shown inside the main frame.
inline QWidget* corniceDi(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p))
            return p;
    return w;
}

struct FinestraRegistrata {
    QString nome;
    std::function<QWidget*(ProgrammaProva&)> apri;
    bool tenuta = false;
};

enum class Tenuta { Eliminata, Tenuta };

std::vector<FinestraRegistrata>& finestreRegistrate();

struct RegistraFinestra {
    RegistraFinestra(const char* nome, std::function<QWidget*(ProgrammaProva&)> apri,
                     Tenuta tenuta = Tenuta::Eliminata)
    {
        finestreRegistrate().push_back({QString::fromUtf8(nome), std::move(apri), tenuta == Tenuta::Tenuta});
    }
};

} // namespace vestra::test
