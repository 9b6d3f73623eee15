#pragma once
// The view of the situation grid Grid1. Past its last row it always keeps a
// blank area, in sight once the view is scrolled to its end however many
// rows the client has: a double click there is the way to a new mandate.
// The area belongs to the view alone; the model, and with it the totals,
// prints and exports, never sees it.
#include <QTableView>

namespace vestra {

class VistaSituazione : public QTableView
{
public:
    explicit VistaSituazione(QWidget* parent = nullptr);

    // The height of the blank area below the last row.
    int spazioSottoLeRighe() const;

protected:
    void updateGeometries() override;
};

} // namespace vestra
