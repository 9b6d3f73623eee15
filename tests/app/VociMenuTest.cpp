// Every menu entry of every window, pressed on the small book as a user
// presses it: it must open a window, say something, close its window or
// change what the window shows. An entry that does none of these is a dead
// end: the user clicks and nothing happens.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <ostream>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/FineProgramma.h"
#include "platform/ui/MsgBox.h"

namespace vestra::test {
namespace {

// Entries that rightly show nothing new when pressed on the small book,
// each with the reason.
const QHash<QString, QString>& eccezioni()
{
    const QString kMenuDiRiga =
        QStringLiteral("a row menu: it acts on the row right-clicked, and with no row there is nothing to act on");
    static const QHash<QString, QString> e{
        {QStringLiteral("Datario: dicembre"), QStringLiteral("the month the picker already shows")},
        {QStringLiteral("GesIndici: Mp_popup > Movimenti per il prodotto"), kMenuDiRiga},
        {QStringLiteral("GesIndici: Mp_popup > Statistiche del prodotto"), kMenuDiRiga},
        {QStringLiteral("GesIndiciEsportazione: Mp_popup > Movimenti per il prodotto"), kMenuDiRiga},
        {QStringLiteral("GesIndiciEsportazione: Mp_popup > Statistiche del prodotto"), kMenuDiRiga},
        {QStringLiteral("VarIndici: BASE > Statistiche"), kMenuDiRiga},
        {QStringLiteral("EleAppun: MuA_Base > Agenda"), kMenuDiRiga},
        {QStringLiteral("EleAppun: MuS_Base > Agenda"), kMenuDiRiga},
        {QStringLiteral("PensioniStampe: Stampe... > Dettaglio movimenti"),
         QStringLiteral("the print panel that entry opens is the one already shown")},
        {QStringLiteral("GAgenda: MuA_Extra > Nuovo "),
         QStringLiteral("a row menu of the periodic list: it generates from the template pressed there, and with none"
                        " pressed there is nothing to generate")},
    };
    return e;
}

// Where a user finds the entry: its menus' captions and its own, without
// the accelerator marks.
QString percorso(const QAction* a)
{
    QStringList parti{a->text()};
    for (QObject* p = a->parent(); p; p = p->parent())
        if (auto* m = qobject_cast<QMenu*>(p)) {
            // A row menu has no caption: its name tells it apart.
            if (!m->title().isEmpty())
                parti.prepend(m->title());
            else if (!m->objectName().isEmpty())
                parti.prepend(m->objectName());
        }
    return parti.join(QStringLiteral(" > ")).remove(QLatin1Char('&'));
}

// The entry that only closes the menu it is in.
bool chiudeSoloIlMenu(const QAction* a)
{
    static const QRegularExpression chiudi(QStringLiteral("^chiudi (il )?menu$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return chiudi.match(a->text().remove(QLatin1Char('&')).trimmed()).hasMatch();
}

// A user reaches it: shown and enabled, and so are the menus above it.
bool raggiungibile(const QAction* a)
{
    if (!a->isVisible() || !a->isEnabled())
        return false;
    for (QObject* p = a->parent(); p; p = p->parent())
        if (auto* m = qobject_cast<QMenu*>(p)) {
            if (QAction* voce = m->menuAction(); voce && (!voce->isVisible() || !voce->isEnabled()))
                return false;
        } else if (auto* barra = qobject_cast<QMenuBar*>(p); barra && barra->isHidden()) {
            return false;
        }
    return true;
}

// The entries of the window's menu bars and menus, in a fixed order: the
// same window built again lists them alike.
QList<QAction*> voci(QWidget* w)
{
    QList<QAction*> r;
    QSet<QAction*> viste;
    const auto aggiungi = [&](const QList<QAction*>& azioni) {
        for (QAction* a : azioni)
            if (!a->isSeparator() && !a->menu() && !viste.contains(a)) {
                viste.insert(a);
                r.append(a);
            }
    };
    for (QMenuBar* b : w->findChildren<QMenuBar*>())
        aggiungi(b->actions());
    for (QMenu* m : w->findChildren<QMenu*>())
        aggiungi(m->actions());
    return r;
}

QSet<QWidget*> finestreVisibili()
{
    QSet<QWidget*> r;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible())
            r.insert(t);
    return r;
}

QSet<QMdiSubWindow*> sottofinestre(QWidget* cornice)
{
    QSet<QMdiSubWindow*> r;
    for (QMdiSubWindow* s : cornice->findChildren<QMdiSubWindow*>())
        if (s->isVisible())
            r.insert(s);
    return r;
}

QString nomeFinestra(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What pressing the entry did.
struct Effetto {
    QStringList aperte;    // windows and dialogs that opened
    QStringList dette;     // messages shown
    bool chiusa = false;   // the window itself closed or went away
    bool cambiata = false; // what the window shows changed
    bool fine = false;     // the program's end ran
    bool qualcosa() const { return !aperte.isEmpty() || !dette.isEmpty() || chiusa || cambiata || fine; }
};

class VociMenu : public ProgrammaProva, public ::testing::WithParamInterface<QString> {
protected:
    const FinestraRegistrata& registrata()
    {
        const auto& tutte = finestreRegistrate();
        const auto it = std::find_if(tutte.begin(), tutte.end(),
                                     [](const FinestraRegistrata& f) { return f.nome == GetParam(); });
        EXPECT_NE(it, tutte.end());
        return *it;
    }

    // Presses entry `indice` of a freshly opened window and closes whatever
    // it opened.
    Effetto premi(int indice, QString* nome)
    {
        Effetto e;
        bool fine = false;
        impostaUscitaProcesso([&fine](int) { fine = true; });
        const FinestraRegistrata& f = registrata();
        QPointer<QWidget> w = f.apri(*this);
        if (!w)
            return e;
        QCoreApplication::processEvents();
        const QList<QAction*> elenco = voci(w);
        if (indice >= elenco.size())
            return e;
        QAction* voce = elenco.at(indice);
        *nome = percorso(voce);
        if (!raggiungibile(voce) || chiudeSoloIlMenu(voce)) {
            *nome = QString();
            chiudi(w, f.tenuta);
            return e;
        }
        const QSet<QWidget*> prima = finestreVisibili();
        const QSet<QMdiSubWindow*> primaSotto = sottofinestre(&frame());
        QWidget* finestra = w->window();
        const QImage immagine = finestra->grab().toImage();
        const std::size_t detti = msgbox_script::shown().size();
        const auto segni = [&] {
            QList<bool> r;
            for (QAction* a : voci(w))
                r << a->isChecked();
            return r;
        };
        const QList<bool> segniPrima = segni();

        // Modal windows and pop-up menus run their own loop: they are noted
        // and closed from inside it.
        QTimer chiusore;
        chiusore.setInterval(20);
        QObject::connect(&chiusore, &QTimer::timeout, [&] {
            if (QWidget* p = QApplication::activePopupWidget()) {
                e.aperte << nomeFinestra(p);
                p->close();
                return;
            }
            QWidget* m = QApplication::activeModalWidget();
            if (!m || prima.contains(m))
                return;
            e.aperte << nomeFinestra(m);
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
        });
        chiusore.start();
        voce->trigger();
        QCoreApplication::processEvents();
        chiusore.stop();

        for (std::size_t i = detti; i < msgbox_script::shown().size(); ++i)
            e.dette << msgbox_script::shown()[i].text;
        for (QWidget* t : finestreVisibili())
            if (!prima.contains(t)) {
                e.aperte << nomeFinestra(t);
                t->close();
            }
        for (QMdiSubWindow* s : sottofinestre(&frame()))
            if (!primaSotto.contains(s)) {
                e.aperte << nomeFinestra(s->widget() ? s->widget() : s);
                s->close();
            }
        e.chiusa = !w || !w->isVisible();
        e.cambiata = !e.chiusa && (w->window()->grab().toImage() != immagine || segni() != segniPrima);
        e.fine = fine;
        QCoreApplication::processEvents();
        if (fine) {
            // The program ended: a new one for the next entry.
            TearDown();
            m_frame.reset();
            m_env.reset();
            SetUp();
        } else {
            chiudi(w, f.tenuta);
        }
        return e;
    }

    void chiudi(QPointer<QWidget> w, bool tenuta)
    {
        if (!w)
            return;
        if (tenuta)
            w->hide();
        else if (auto* sotto = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            delete sotto;   // inside the frame: its frame goes, without the window's own closing
        else
            delete w.data();
        QCoreApplication::processEvents();
    }
};

TEST_P(VociMenu, EveryEntryOpensSaysOrChangesSomething)
{
    const FinestraRegistrata& f = registrata();
    int quante = 0;
    {
        QPointer<QWidget> w = f.apri(*this);
        ASSERT_TRUE(w) << "the opener gave no window";
        quante = int(voci(w).size());
        chiudi(w, f.tenuta);
    }
    QStringList morte, superflue;
    for (int i = 0; i < quante; ++i) {
        QString nome;
        const Effetto e = premi(i, &nome);
        if (nome.isEmpty())
            continue;
        const QString chiave = GetParam() + QStringLiteral(": ") + nome;
        if (!e.qualcosa() && !eccezioni().contains(chiave))
            morte << chiave;
        else if (e.qualcosa() && eccezioni().contains(chiave))
            superflue << chiave;
    }
    EXPECT_TRUE(morte.isEmpty()) << "nothing opens and nothing is said:\n"
                                 << morte.join(QLatin1Char('\n')).toStdString();
    // An exception whose entry now does something goes from the list.
    EXPECT_TRUE(superflue.isEmpty()) << "listed as doing nothing, but it does:\n"
                                     << superflue.join(QLatin1Char('\n')).toStdString();
}

std::vector<QString> nomi()
{
    std::vector<QString> n;
    for (const auto& f : finestreRegistrate())
        n.push_back(f.nome);
    return n;
}

INSTANTIATE_TEST_SUITE_P(Programma, VociMenu, ::testing::ValuesIn(nomi()),
                         [](const ::testing::TestParamInfo<QString>& i) { return i.param.toStdString(); });

} // namespace
} // namespace vestra::test
