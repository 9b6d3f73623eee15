#pragma once
// The user's roads in the client situation's grid: to a mandate's movement
// list, and below the rows, where a double click leads to the mandate search
// for a new mandate; a day or a period chosen in the date picker; the
// holders of a product from the unit values.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <functional>

#include "app/CalendarioControllo.h"
#include "app/Modali.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"
#include "movements/ui/EleMovCl.h"
#include "movements/ui/MovxProd.h"
#include "platform/db/Database.h"
#include "platform/util/DayNumber.h"
#include "platform/ui/MsgBox.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloIndici.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {

// Scrolls the grid to its end as a user does: clicks on the scroll bar's
// track below its slider until the slider reaches the end.
inline void finoInFondo(QAbstractScrollArea* g)
{
    QScrollBar* b = g->verticalScrollBar();
    for (int i = 0; i < 50 && b->isVisible() && b->value() < b->maximum(); ++i) {
        QStyleOptionSlider o;
        o.initFrom(b);
        o.orientation = b->orientation();
        o.minimum = b->minimum();
        o.maximum = b->maximum();
        o.sliderPosition = b->sliderPosition();
        o.sliderValue = b->value();
        o.singleStep = b->singleStep();
        o.pageStep = b->pageStep();
        o.upsideDown = b->invertedAppearance();
        o.subControls = QStyle::SC_All;
        clic(b, b->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarAddPage, b).center());
    }
    EXPECT_EQ(b->value(), b->maximum()) << "the grid does not scroll to its end";
}

// A point of the situation's grid below its rows: when the rows fill the
// grid, in sight once the grid is scrolled to its end.
inline QPoint sotto(SitCliente* sit)
{
    QTableView* g = sit->griglia();
    finoInFondo(g);
    const int n = sit->modello()->rowCount();
    const int y = n == 0 ? g->viewport()->height() / 2 : g->rowViewportPosition(n - 1) + g->rowHeight(n - 1) + 6;
    EXPECT_LT(y, g->viewport()->height()) << "no room below the rows";
    return QPoint(g->viewport()->width() / 2, y);
}

// The grid row of the mandate `mandato` (codes compared trimmed), or of the
// first mandate when `mandato` is empty; -1 when none is listed.
inline int rigaDelMandato(SitCliente* sit, const QString& mandato = QString())
{
    for (int r = 0; r < sit->modello()->rowCount(); ++r) {
        const RigaSituazione& riga = sit->modello()->riga(r);
        if (riga.tipo == RigaSituazione::Tipo::Mandato
            && (mandato.isEmpty() || riga.mandato.trimmed() == mandato.trimmed()))
            return r;
    }
    return -1;
}

// The situation opened by `apri` (a road of the fixture's); `passo` runs in
// it, then its "Uscita" by `menu` (the fixture's walk through a menu bar).
// True when it opened.
inline bool situazioneAperta(MenuDellaFinestra menu, const std::function<void()>& apri,
                             const std::function<void(SitCliente*)>& passo)
{
    bool aperta = false;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            passo(sit);
            attivazioniDate();
            menu(sit, {QStringLiteral("Uscita")});
        },
        &aperta);
    apri();
    attivazioniDate();
    return aperta;
}

// The movement list of the mandate (the first when `mandato` is empty), from
// a double click on its row; `passo` runs in it, then its exit.
inline void nellElenco(SitCliente* sit, const QString& mandato, const std::function<void(EleMovCl*)>& passo)
{
    const int riga = rigaDelMandato(sit, mandato);
    ASSERT_GE(riga, 0) << "the mandate is not listed; "
                       << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
    bool elenco = false;
    quandoApre<EleMovCl>(
        [&](EleMovCl* l) {
            passo(l);
            esci(l);
        },
        &elenco);
    // The row brought into sight first, as the user scrolls to it.
    const QModelIndex mandatoIndice = sit->modello()->index(riga, sit->modello()->layout().colMandato);
    sit->griglia()->scrollTo(mandatoIndice);
    doppioClic(sit->griglia()->viewport(), sit->griglia()->visualRect(mandatoIndice).center());
    ASSERT_TRUE(elenco) << "no movement list from the situation";
    attivazioniDate();
}

// The exchange rates from the situation ("Impostazioni..." > "Indici dei
// Titoli", "Varie" > "Valute"); `passo` runs there, then both are left.
inline void neiCambi(MenuDellaFinestra menu, SitCliente* sit, const std::function<void(GesCambi*)>& passo)
{
    bool indici = false, cambi = false;
    quandoApre<GesIndici>(
        [&](GesIndici* g) {
            quandoApre<GesCambi>(
                [&](GesCambi* c) {
                    passo(c);
                    premi(c, QStringLiteral("&USCITA"));
                },
                &cambi);
            menu(g, {QStringLiteral("Varie"), QStringLiteral("Valute")});
            esci(g);
        },
        &indici);
    menu(sit, {QStringLiteral("Impostazioni..."), QStringLiteral("Indici dei Titoli")});
    EXPECT_TRUE(indici && cambi) << "no exchange rates from the situation";
}

// In "GESTIONE INDICI": a double click on the value of row `r`, `testo`
// typed, Enter, "&CONFERMA".
inline void valoreNellaCella(GesIndici* g, int r, const QString& testo)
{
    QAbstractItemView* griglia = g->tdbgCambi();
    doppioClic(griglia->viewport(), griglia->visualRect(g->modello()->index(r, ModelloIndici::ColValore)).center());
    if (!qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        ADD_FAILURE() << "no editor on the cell";
        return;
    }
    prova::tasti(testo);
    prova::tasto(QApplication::focusWidget(), Qt::Key_Return);
    premi(g, QStringLiteral("&CONFERMA"));
}

// In "GESTIONE INDICI": the day typed over the day box, then the unit value
// `testo` of `prodotto` on that day (valoreNellaCella); then its exit.
inline void valoreDelGiorno(GesIndici* g, const QString& prodotto, const QDate& giorno, const QString& testo)
{
    // The day box opens in hand with its day selected: the keys go over
    // it (a click there would place the cursor).
    auto* data = qobject_cast<QLineEdit*>(g->Txt(1));
    if (!(data && data->hasFocus() && data->selectedText() == data->text())) {
        clic(g->Txt(1));
        prova::calma();
    }
    prova::tasti(giorno.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("\t"));
    int r = -1;
    for (int i = 0; i < int(g->modello()->righe().size()); ++i)
        if (g->modello()->righe()[i].codice.trimmed() == prodotto)
            r = i;
    if (r < 0 || g->DataCorrente() != static_cast<int>(dayNumber(giorno))) {
        ADD_FAILURE() << prodotto.toStdString() << " not among the unit values of " << giorno.toString().toStdString()
                      << " (" << g->DataCorrente() << " " << g->modello()->righe().size() << " "
                      << g->Txt(1)->text().toStdString() << g->Txt(2)->text().toStdString()
                      << g->Txt(3)->text().toStdString()
                      << "); " << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
    } else {
        valoreNellaCella(g, r, testo);
    }
    premi(g, QStringLiteral("&USCITA"));
}

// The book's unit values made to end on `ultimo`, as when the prices have
// not come in for some days: those of the days after it removed (the
// hand-typed row of the far day kept).
inline void indiciFinoAl(const QDate& ultimo)
{
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Indici WHERE IndData > ? AND IndData < ?"),
                          {dayNumber(ultimo), int(kDayNumberFixedValue)}));
}

// The working day `giorno`, or the last one before it.
inline QDate giornoLavorativo(QDate giorno)
{
    while (giorno.dayOfWeek() > 5)
        giorno = giorno.addDays(-1);
    return giorno;
}

// "GESTIONE INDICI" from the editor of the listed movement in row `riga`: a
// double click on the row, then on its unit-value box; `passo` runs there,
// and the editor is left with nothing changed. The editor's caption is
// given back in *titolo.
inline void indiciDalMovimento(EleMovCl* l, int riga, const std::function<void(GesIndici*)>& passo,
                               QString* titolo = nullptr)
{
    bool editore = false, indici = false;
    // The editor is the dialog over the list.
    quandoApre<QDialog>(
        [&](QDialog* e) {
            if (titolo)
                *titolo = e->windowTitle();
            quandoApre<GesIndici>(passo, &indici);
            auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
            doppioClic(valQuote, valQuote->rect().center());
            if (e->isVisible())
                esci(e);
        },
        &editore, l);
    QAbstractItemView* g = l->Grid1();
    doppioClic(g->viewport(), g->visualRect(l->modello()->index(riga, EmMovimento)).center());
    EXPECT_TRUE(editore) << "no movement editor from the list";
    EXPECT_TRUE(indici) << "no unit values from the unit-value box; "
                        << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
}

// In "GESTIONE INDICI": a right click on the unit value of row `r`,
// "Movimenti per il prodotto" from the product's menu; `passo` runs in the
// holders' window, then its exit. *aperta tells whether it opened.
inline void titolariDellaRiga(GesIndici* g, int r, const std::function<void(MovxProd*)>& passo, bool* aperta)
{
    *aperta = false;
    QAbstractItemView* griglia = g->tdbgCambi();
    const QModelIndex cella = g->modello()->index(r, ModelloIndici::ColValore);
    griglia->scrollTo(cella);
    const QPoint p = griglia->visualRect(cella).center();
    if (prova::raggiungibile(griglia->viewport(), p))
        QTest::mouseClick(griglia->viewport(), Qt::RightButton, {}, p);
    QMenu* voci = nullptr;
    prova::finche([&] {
        voci = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return voci != nullptr;
    });
    auto* movimenti = voci ? voci->findChild<QAction*>(QStringLiteral("Mu_MovxProd")) : nullptr;
    if (!movimenti) {
        ADD_FAILURE() << "no product menu";
        return;
    }
    quandoApre<MovxProd>(
        [&passo](MovxProd* m) {
            passo(m);
            esci(m);
        },
        aperta);
    clic(voci, voci->actionGeometry(movimenti).center());
}

// The unit value `testo` of `prodotto` on `giorno`, typed from the editor of
// the listed movement in row `riga`: a double click on the row, on its
// unit-value box ("GESTIONE INDICI"), valoreDelGiorno, the editor left with
// nothing changed. The editor's caption is given back in *titolo.
inline void valoreDalMovimento(EleMovCl* l, int riga, const QString& prodotto, const QDate& giorno,
                               const QString& testo, QString* titolo = nullptr)
{
    ASSERT_GE(riga, 0) << "no such movement listed";
    ASSERT_LT(riga, l->modello()->rowCount()) << "no such movement listed";
    indiciDalMovimento(
        l, riga, [&](GesIndici* g) { valoreDelGiorno(g, prodotto, giorno, testo); }, titolo);
}

// An appointment "DA FARE" of the client on 31/12/2025 (its state written
// when the book has none).
inline void appuntamentoDelCliente(int cliente)
{
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM tabStatiApp WHERE Codice = 'A'")).toInt() == 0) {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Tipo)"
                                             " VALUES ('A', 'DA FARE', ' ')")));
    }
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato,"
                                         " ApDelete) VALUES (?, ?, 'VIS', 'VISITA', 'A', 'N')"),
                          {cliente, dayNumber(QDate(2025, 12, 31)) + 0.5}));
}

// A period chosen as a user chooses it: the calendar button `pulsante` of
// w and the picker's option `opzione` (for the year option, `anno` in the
// year list and "CONFERMA").
inline void periodoScelto(QWidget* w, const char* pulsante, int opzione, const char* anno = "2025")
{
    bool datario = false;
    quandoApre<Datario>(
        [opzione, anno](Datario* d) {
            // On its round mark: "Anno " is short and its row is wide.
            auto* o = d->findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(opzione));
            clic(o, QPoint(8, o->height() / 2));
            if (opzione == kPeriodoAnno && d->isVisible()) {
                // The year list in hand, the arrows to the year.
                auto* anni = d->findChild<QComboBox*>(QStringLiteral("Combo1"));
                clic(anni);
                if (QWidget* p = QApplication::activePopupWidget())
                    prova::tasto(p, Qt::Key_Escape);
                const QString cercato = QString::fromLatin1(anno);
                for (int i = 0; i < anni->count() && anni->currentText() != cercato; ++i)
                    prova::tasto(anni, anni->currentText() < cercato ? Qt::Key_Down : Qt::Key_Up);
                EXPECT_EQ(anni->currentText().toStdString(), anno);
                premi(d, QStringLiteral("&CONFERMA"));
            }
            if (d->isVisible()) {
                ADD_FAILURE() << "the picker stays open on option " << opzione;
                d->reject();
            }
        },
        &datario, w);
    clic(w->findChild<QPushButton*>(QString::fromLatin1(pulsante)));
    attivazioniDate();
    EXPECT_TRUE(datario) << "no picker from " << pulsante;
}

} // namespace vestra::test
