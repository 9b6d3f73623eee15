#pragma once
// A row of a code look-up picked as a user picks it: the code editors' list
// ("Lista", each row holding its stored key) or the causals' grid, the row
// of the code stored exactly as asked (blanks and case included) clicked,
// and double clicked when the pick hands it back.
#include <QAbstractItemView>
#include <QDialog>
#include <QListWidget>
#include <QTest>

#include "app/Modali.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/ModelloCambi.h"
#include "tables/ui/GesCaus.h"

namespace vestra::test {

// The view that lists the look-up's rows, and the row of the code stored
// as `forma` (-1 when it is not listed).
inline std::pair<QAbstractItemView*, int> rigaDelCodice(QDialog* t, const QString& forma)
{
    auto* lista = t->findChild<QListWidget*>(QStringLiteral("Lista"));
    auto* griglia = t->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1"));
    if (lista && lista->isVisible()) {
        for (int r = 0; r < lista->count(); ++r)
            if (lista->item(r)->data(Qt::UserRole).toString() == forma)
                return {lista, r};
        return {lista, -1};
    }
    const auto* modello = griglia ? qobject_cast<const ModelloCausali*>(griglia->model()) : nullptr;
    for (int r = 0; modello && r < modello->rowCount(); ++r)
        if (modello->riga(r).codice == forma)
            return {griglia, r};
    return {griglia, -1};
}

// The row of the code stored exactly as `forma` clicked (twice, as a list
// read again on leaving a search box may move its rows), then double
// clicked when `doppio`. False when the look-up does not list it.
inline bool scegliCodice(QDialog* t, const QString& forma, bool doppio = false)
{
    for (int volta = 0; volta < 2; ++volta) {
        const auto [vista, r] = rigaDelCodice(t, forma);
        if (!vista || r < 0)
            return false;
        vista->scrollTo(vista->model()->index(r, 0));
        QCoreApplication::processEvents();
        const QRect cella = vista->visualRect(vista->model()->index(r, 0));
        if (!prova::raggiungibile(vista->viewport(), cella.center()))
            return false;
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, cella.center());
        prova::calma();
    }
    const auto [vista, r] = rigaDelCodice(t, forma);
    if (!vista || r < 0 || vista->currentIndex().row() != r)
        return false;
    if (doppio)
        doppioClic(vista->viewport(), vista->visualRect(vista->model()->index(r, 0)).center());
    return true;
}

// In the exchange-rate window opened as a look-up: the row of the currency
// stored as `forma` (its key, blanks included), once listed, double clicked.
inline void scegliValuta(GesCambi* c, const QString& forma)
{
    int riga = -1;
    ASSERT_TRUE(prova::finche([&] {
        for (int i = 0; i < c->modello()->rowCount(); ++i)
            if (c->modello()->righe().at(i).codice == forma)
                riga = i;
        return riga >= 0;
    })) << "not listed";
    auto* g = c->findChild<QAbstractItemView*>(QStringLiteral("tdbgCambi"));
    ASSERT_NE(g, nullptr);
    g->scrollTo(c->modello()->index(riga, 0));
    doppioClic(g->viewport(), g->visualRect(c->modello()->index(riga, 0)).center());
}

} // namespace vestra::test
