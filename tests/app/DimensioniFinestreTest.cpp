// The windows that keep their place and size: opened from the main frame by
// their menus and by double clicks, closed as the user closes them, five
// times over, each opens at the size it was closed with, to the pixel. The
// main frame is full screen, so the frame the windows get is not the main
// frame's (which has none): the size must not depend on a guess of the frame.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "support/Cornice.h"
#include "core/Percorsi.h"
#include "movements/ui/EleMovCl.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "prices/ui/GesIndici.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {
namespace {

constexpr int kAperture = 5;

class DimensioniFinestre : public ProgrammaProva {
protected:
    // The window named `nome` (its settings section) opened by `apri`, as the
    // user sees it (framed by the window system): its outer size; then closed
    // as the user closes it. An empty size when none opened or it was never
    // framed.
    QSize apriMisuraChiudi(const QString& nome, const std::function<void()>& apri)
    {
        QSize misura;
        bool chiusa = false;
        auto* t = new QTimer;
        t->setInterval(10);
        QElapsedTimer atteso;
        atteso.start();
        const int attesa = prova::limite();
        QObject::connect(t, &QTimer::timeout, [&, t] {
            QWidget* w = nullptr;
            for (QWidget* c : QApplication::topLevelWidgets())
                if (c->isVisible() && c->objectName() == nome)
                    w = c;
            if (!w) {
                if (atteso.hasExpired(attesa)) {
                    t->stop();
                    t->deleteLater();
                    // Another window in its place: closed, so that the test
                    // goes on instead of hanging.
                    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                        ADD_FAILURE() << "opened " << d->objectName().toStdString() << " instead of "
                                      << nome.toStdString();
                        d->reject();
                    }
                    chiusa = true;
                }
                return;
            }
            t->stop();
            t->deleteLater();
            QApplication::setActiveWindow(w);
            if (prova::incorniciata(w))
                misura = w->frameGeometry().size();
            esci(w);
            EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }, prova::limite())) << nome.toStdString() << " did not close";
            chiusa = true;
        });
        t->start();
        apri();
        EXPECT_TRUE(QTest::qWaitFor([&] { return chiusa; }, prova::limite())) << nome.toStdString() << " was not closed";
        return misura;
    }

    // Opened and closed five times: the sizes it opened at, all the same.
    void cinqueVolte(const QString& nome, const std::function<void()>& apri)
    {
        SCOPED_TRACE(nome.toStdString());
        QList<QSize> misure;
        for (int i = 0; i < kAperture; ++i) {
            const QSize s = apriMisuraChiudi(nome, apri);
            ASSERT_TRUE(s.isValid()) << nome.toStdString() << " did not open (opening " << i + 1 << ") "
                                     << msgbox_script::shownTexts().join('|').toStdString();
            misure << s;
        }
        QStringList testi;
        for (const QSize& s : misure)
            testi << QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
        EXPECT_EQ(testi.join(QLatin1Char(' ')).toStdString(),
                  QStringList(kAperture, testi.front()).join(QLatin1Char(' ')).toStdString())
            << nome.toStdString() << " changed its size between openings";
        // It is one of the windows that store their place (in its own
        // section, or its second role's).
        const auto salvata = [&](const QString& sezione) {
            return !LeggiIni(percorsi().gsFileIni, sezione, QStringLiteral("WSTATE")).isEmpty();
        };
        EXPECT_TRUE(salvata(nome) || salvata(nome + QStringLiteral("AF"))) << nome.toStdString() << " stored no place";
    }
};

TEST_F(DimensioniFinestre, EachWindowOpenedAndClosedFiveTimesKeepsItsSize)
{
    frame().setWindowState(Qt::WindowFullScreen);
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame().isFullScreen(); }, prova::limite()));

    // The check from the main frame, the client's code typed.
    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
    auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
    ASSERT_NE(ck, nullptr) << "no check";
    prova::scrivi(ck->Txt(1), QString::number(kCliente));
    prova::tasto(ck->Txt(1), Qt::Key_Tab);
    prova::finche([ck] { return ck->clienteCorrente() == kCliente; });   // the box is checked
    const auto daControllo = [&](const QStringList& voci) { return [&, voci] { menu(ck, voci); }; };

    // Windows opened from the check.
    cinqueVolte(QStringLiteral("SitCliente"), daControllo({QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")}));
    cinqueVolte(QStringLiteral("GesCliB"), daControllo({QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica")}));
    cinqueVolte(QStringLiteral("EleAppun"),
                daControllo({QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")}));

    // Windows opened from the client's situation.
    struct Caso {
        const char* nome;
        QStringList voci;
    };
    const Caso dallaSituazione[] = {
        {"CopiaMan", {QStringLiteral("Varie..."), QStringLiteral("Duplica Mandati x Saldo")}},
        {"CopiaMov", {QStringLiteral("Varie..."), QStringLiteral("Duplica Movimenti")}},
        {"SitAnnua", {QStringLiteral("Varie..."), QStringLiteral("Rendimento % annuo")}},
        {"EleMFee", {QStringLiteral("Varie..."), QStringLiteral("Management Fee")}},
        {"VarIndici", {QStringLiteral("Varie..."), QStringLiteral("Variazione Indici")}},
        {"GesTipEC", {QStringLiteral("Impostazioni..."), QStringLiteral("Tipo Elenco")}},
    };
    // Windows opened by a double click on a box of the mandate's movement
    // list: the product editor on the product, the mandate window on the
    // mandate. Closed, the list is the window in use again.
    const char* const dallElenco[][2] = {{"GesProd", "lbMerce"}, {"GesMand", "LMandato"}};
    bool aperta = false, elenco = false, indici = false;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            for (const Caso& c : dallaSituazione)
                cinqueVolte(QString::fromLatin1(c.nome), [&] { menu(sit, c.voci); });

            // The exchange rates from the unit values' "Varie" (the unit
            // values' window reads its place and never stores it).
            quandoApre<GesIndici>(
                [&](GesIndici* g) {
                    cinqueVolte(QStringLiteral("GesCambi"), [&] { menu(g, {QStringLiteral("Varie"), QStringLiteral("Valute")}); });
                    esci(g);
                },
                &indici);
            menu(sit, {QStringLiteral("Impostazioni..."), QStringLiteral("Indici dei Titoli")});

            int riga = -1;
            for (int r = 0; r < sit->modello()->rowCount() && riga < 0; ++r)
                if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato)
                    riga = r;
            ASSERT_GE(riga, 0) << "no mandate in the situation";
            quandoApre<EleMovCl>(
                [&](EleMovCl* l) {
                    for (const auto& [nome, casella] : dallElenco)
                        cinqueVolte(QString::fromLatin1(nome), [&, casella] {
                            QLabel* etichetta = l->etichetta(QString::fromLatin1(casella));
                            ASSERT_NE(etichetta, nullptr) << casella;
                            doppioClic(etichetta, etichetta->rect().center());
                            QApplication::setActiveWindow(l);
                            prova::calma();
                        });
                    esci(l);
                },
                &elenco);
            doppioClic(sit->griglia()->viewport(),
                       sit->griglia()->visualRect(sit->modello()->index(riga, sit->modello()->layout().colMandato)).center());
            prova::tasto(sit, Qt::Key_Escape);
        },
        &aperta);
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
    ASSERT_TRUE(aperta) << "no situation";
    EXPECT_TRUE(indici) << "no unit values from the situation";
    EXPECT_TRUE(elenco) << "no movement list from the situation";
}

} // namespace
} // namespace vestra::test
