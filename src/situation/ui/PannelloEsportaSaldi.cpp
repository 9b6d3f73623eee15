/*
 * Builds a framed panel of format options, file labels and buttons, and turns what the user does
 * on it into three signals. Options and buttons report their index, so the order of the text
 * arrays is part of the contract with the receiver. The labels have no double-click signal of
 * their own, so the panel filters their events. It starts hidden, and its owner shows it.
 */
#include "situation/ui/PannelloEsportaSaldi.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace vestra {

PannelloEsportaSaldi::PannelloEsportaSaldi(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pctExcel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* g = new QGridLayout(this);
    const QString tipi[] = {QStringLiteral("XLSX"), QStringLiteral("CSV")};
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(tipi[i], this);
        o->setObjectName(QStringLiteral("optTipo_%1").arg(i));
        // A click by the user only: selecting from code goes through selezionaTipo.
        connect(o, &QRadioButton::clicked, this, [this, i] { emit tipoScelto(i); });
        // The index serves the array, the object name and the signal alike. The buttons share a
        // parent, so Qt keeps them exclusive.
        optTipo[size_t(i)] = o;
        // The grid has four columns, one for each button of the last row; each of the two options
        // spans two.
        g->addWidget(o, 0, i * 2, 1, 2);
    }
    lbTitxls = new QLabel(QStringLiteral("   File su cui esportare i saldi"), this);
    lbTitxls->setObjectName(QStringLiteral("lbTitxls"));
    g->addWidget(lbTitxls, 1, 0, 1, 4);
    lbFilxls = new QLabel(QStringLiteral("File da esportare"), this);
    lbFilxls->setObjectName(QStringLiteral("lbFilxls"));
    lbFilxls->setFrameShape(QFrame::Panel);
    lbFilxls->setFrameShadow(QFrame::Sunken);
    lbFilxls->setMinimumWidth(360);
    g->addWidget(lbFilxls, 2, 0, 1, 4);
    lbTitxls->installEventFilter(this);
    lbFilxls->installEventFilter(this);
    const QString bottoni[] = {QStringLiteral("&USCITA"), QStringLiteral("&ESPORTA"), QStringLiteral("&PARAMETRI"),
                               QStringLiteral("&CALCOLA REND.")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(bottoni[i], this);
        b->setObjectName(QStringLiteral("cmdExcel_%1").arg(i));
        // Enter walks the panel; it never presses a button of the window.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { emit premuto(i); });
        cmdExcel[size_t(i)] = b;
        g->addWidget(b, 3, i);
    }
    adjustSize();
    hide();
}

void PannelloEsportaSaldi::selezionaTipo(int indice)
{
    // Checking one option unchecks the other, so both are blocked until the function returns.
    // indice must be 0 or 1, since it indexes the array unchecked.
    const QSignalBlocker b0(optTipo[0]);
    const QSignalBlocker b1(optTipo[1]);
    optTipo[size_t(indice)]->setChecked(true);
}

bool PannelloEsportaSaldi::eventFilter(QObject* o, QEvent* e)
{
    if ((o == lbTitxls || o == lbFilxls) && e->type() == QEvent::MouseButtonDblClick) {
        emit sceltaFile();
        // Returning true ends the event here; other events of the labels take the normal path.
        return true;
    }
    return QFrame::eventFilter(o, e);
}

} // namespace vestra
