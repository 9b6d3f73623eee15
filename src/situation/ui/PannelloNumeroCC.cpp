/*
 * Builds a small hidden panel with a title, a captioned value box and two buttons that report
 * through premuto. Title and caption start empty because the panel serves more than one purpose:
 * the owner fills them before showing it.
 */
#include "situation/ui/PannelloNumeroCC.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace vestra {

PannelloNumeroCC::PannelloNumeroCC(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pctNumeCC"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* g = new QGridLayout(this);
    lbMandatoCC = new QLabel(this);
    lbMandatoCC->setObjectName(QStringLiteral("lbMandatoCC"));
    g->addWidget(lbMandatoCC, 0, 0, 1, 2);
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    g->addWidget(Label5, 1, 0);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(15);
    Text2->setAlignment(Qt::AlignRight);
    g->addWidget(Text2, 1, 1);
    // The pattern limits the characters, not their order: "-12,5" and "5-" both match, and so does
    // an empty box.
    Text2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.,]*")), Text2));
    const QString bottoni[] = {QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(bottoni[i], this);
        b->setObjectName(QStringLiteral("cmdNumeCC_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { emit premuto(i); });
        cmdNumeCC[size_t(i)] = b;
        g->addWidget(b, 2, i);
    }
    // The exit button does not take the focus from Text2 when clicked.
    cmdNumeCC[1]->setFocusPolicy(Qt::NoFocus);
    adjustSize();
    hide();
}

} // namespace vestra
