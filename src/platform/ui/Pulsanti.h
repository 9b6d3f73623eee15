#pragma once
// The row of command buttons of a settings window ("&CONFERMA", "&USCITA",
// ...), built the same way everywhere: each button named after the control
// array (name(0), name(1), ...), never the default button on Enter, and the
// exit button without focus, so leaving the window never runs the validation
// of the field that had the focus.
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>
#include <array>

namespace vestra {

template <std::size_t N>
std::array<QPushButton*, N> rigaPulsanti(QWidget* parent, QHBoxLayout* riga, const QString& nome,
                                         const std::array<const char*, N>& didascalie, int indiceUscita)
{
    std::array<QPushButton*, N> pulsanti{};
    for (std::size_t i = 0; i < N; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(didascalie[i]), parent);
        b->setObjectName(QStringLiteral("%1(%2)").arg(nome).arg(i));
        b->setAutoDefault(false);
        if (static_cast<int>(i) == indiceUscita)
            b->setFocusPolicy(Qt::NoFocus);
        riga->addWidget(b);
        pulsanti[i] = b;
    }
    return pulsanti;
}

} // namespace vestra
