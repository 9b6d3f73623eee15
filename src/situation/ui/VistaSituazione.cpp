#include "situation/ui/VistaSituazione.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace vestra {

VistaSituazione::VistaSituazione(QWidget* parent) : QTableView(parent)
{
    // By pixel, the end of the scroll range can lie past the last row.
    setVerticalScrollMode(ScrollPerPixel);
}

int VistaSituazione::spazioSottoLeRighe() const
{
    return 2 * verticalHeader()->defaultSectionSize();
}

void VistaSituazione::updateGeometries()
{
    QTableView::updateGeometries();
    const int righe = verticalHeader()->length();
    const int spazio = spazioSottoLeRighe();
    // Without scroll bars when rows, area and columns all fit; otherwise the
    // height the viewport has beside them.
    const QSize massima = maximumViewportSize();
    int altezza = viewport()->height();
    if (massima.width() >= horizontalHeader()->length() && massima.height() >= righe + spazio)
        altezza = massima.height();
    verticalScrollBar()->setPageStep(altezza);
    verticalScrollBar()->setRange(0, std::max(0, righe + spazio - altezza));
}

} // namespace vestra
