/*
 * Builds the memo panel, hidden, with one name box and two buttons, and reports a click as premuto
 * with the button's index; the owner shows the panel and reads Text1 when index 0 or 1 arrives.
 */
#include "situation/ui/PannelloMemo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace vestra {

PannelloMemo::PannelloMemo(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pctMemo"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* g = new QGridLayout(this);
    lbStorico = new QLabel(QStringLiteral("STORICIZZA SIT. CLIENTE"), this);
    lbStorico->setObjectName(QStringLiteral("lbStorico"));
    g->addWidget(lbStorico, 0, 0, 1, 2);
    lbNomeSaldoCC = new QLabel(QStringLiteral("Nome del file"), this);
    lbNomeSaldoCC->setObjectName(QStringLiteral("lbNomeSaldoCC"));
    g->addWidget(lbNomeSaldoCC, 1, 0);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The length limit and the character filter both accept an empty box.
    Text1->setMaxLength(7);
    // The name part ends up in a file name: nothing that leaves the folder.
    Text1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ A-Za-z0-9_-]*")), Text1));
    g->addWidget(Text1, 1, 1);
    const QString bottoni[] = {QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(bottoni[i], this);
        b->setObjectName(QStringLiteral("cmdMemo_%1").arg(i));
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(b, &QPushButton::clicked, this, [this, i] { emit premuto(i); });
        cmdMemo[size_t(i)] = b;
        g->addWidget(b, 2, i);
    }
    adjustSize();
    hide();
}

} // namespace vestra
