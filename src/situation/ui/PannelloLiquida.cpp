/*
 * Builds the liquidation panel once, hidden, as a two-column grid, and repaints its difference
 * line on request. Both buttons feed the single signal premuto, which carries the index of the
 * button clicked, so the owner tells them apart by number and reads the typed amount from
 * txtSaldo. Nothing is computed here: the difference arrives ready made in mostraDifferenza.
 */
#include "situation/ui/PannelloLiquida.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "platform/util/Format.h"

namespace vestra {

PannelloLiquida::PannelloLiquida(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pctLiquida"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* g = new QGridLayout(this);
    lbTitLiquid = new QLabel(this);
    lbTitLiquid->setObjectName(QStringLiteral("lbTitLiquid"));
    g->addWidget(lbTitLiquid, 0, 0, 1, 2);
    const QString didascalie[] = {QStringLiteral("Causale"), QStringLiteral("Data"), QStringLiteral("Importo"),
                                  QStringLiteral("Saldo prec."), QStringLiteral("Plus/Minus")};
    // Caption i sits on grid row i + 1, because row 0 holds the title: "Importo" is index 2 and
    // lands on row 3, beside txtSaldo. The value widgets below use the same row numbers, so
    // captions and values must move together.
    for (int i = 0; i < 5; ++i) {
        Label4[size_t(i)] = new QLabel(didascalie[i], this);
        Label4[size_t(i)]->setObjectName(QStringLiteral("Label4_%1").arg(i));
        g->addWidget(Label4[size_t(i)], i + 1, 0);
    }
    lbLcaus = new QPushButton(this);
    lbLcaus->setObjectName(QStringLiteral("lbLcaus"));
    lbLcaus->setFlat(true);
    g->addWidget(lbLcaus, 1, 1);
    lbLdata = new QPushButton(this);
    lbLdata->setObjectName(QStringLiteral("lbLdata"));
    lbLdata->setFlat(true);
    g->addWidget(lbLdata, 2, 1);
    txtSaldo = new QLineEdit(this);
    txtSaldo->setObjectName(QStringLiteral("txtSaldo"));
    txtSaldo->setMaxLength(12);
    txtSaldo->setAlignment(Qt::AlignRight);
    // Digits, the minus sign and the decimal separators only.
    txtSaldo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.,]*")), txtSaldo));
    g->addWidget(txtSaldo, 3, 1);
    lbSaldo = new QLabel(this);
    lbSaldo->setObjectName(QStringLiteral("lbSaldo"));
    lbSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(lbSaldo, 4, 1);
    lbPlusMinus = new QLabel(this);
    lbPlusMinus->setObjectName(QStringLiteral("lbPlusMinus"));
    lbPlusMinus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without the fill the label would not paint the tint that mostraDifferenza puts in its
    // palette.
    lbPlusMinus->setAutoFillBackground(true);
    g->addWidget(lbPlusMinus, 5, 1);
    const QString bottoni[] = {QStringLiteral("&CONFERMA"), QStringLiteral("&ANNULLA")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(bottoni[i], this);
        b->setObjectName(QStringLiteral("cmdLiquida_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { emit premuto(i); });
        cmdLiquida[size_t(i)] = b;
        g->addWidget(b, 6, i);
    }
    // A click on this button leaves the focus in txtSaldo, so cancelling does not set off its
    // editingFinished.
    cmdLiquida[1]->setFocusPolicy(Qt::NoFocus);
    adjustSize();
    hide();
}

void PannelloLiquida::mostraDifferenza(double differenza)
{
    lbPlusMinus->setText(formatNumber(differenza, QStringLiteral("#,###,###,##0.00")));
    QPalette p = lbPlusMinus->palette();
    // The sign is tested on the unrounded value: -0.004 turns red, exactly 0 turns green.
    p.setColor(QPalette::Window, differenza < 0 ? QColor(255, 208, 208) : QColor(208, 255, 208));
    lbPlusMinus->setPalette(p);
}

} // namespace vestra
