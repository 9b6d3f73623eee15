/*
 * Shows the active firm and lets the user switch it. The caller sets permission and position
 * before showing, because showEvent applies them and reads the names from the current network
 * suffix. A button press records whether a change was made, switches if asked and closes the
 * window; the caller then reads pgModif.
 */
#include "core/ui/EspMovDt.h"

#include "core/Percorsi.h"
#include "platform/ini/Ini.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace vestra {

namespace {
// Positions arrive in twips: 3000 becomes 200 pixels.
constexpr int kTwipsPerPixel = 15;
}

EspMovDt::EspMovDt(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EspMovDt"));
    setWindowTitle(QStringLiteral("            DITTA ATTIVA"));
    auto* griglia = new QGridLayout(this);
    // Row 0 pairs the active firm with the exit button, row 1 the other firm with the change
    // button.
    for (int i = 0; i < 2; ++i) {
        m_ditta[i] = new QLabel(this);
        m_ditta[i]->setObjectName(QStringLiteral("LbDitBase(%1)").arg(i));
        griglia->addWidget(m_ditta[i], i, 0);
        m_comando[i] = new QPushButton(i == 0 ? QStringLiteral("&USCITA") : QStringLiteral("&CAMBIA"), this);
        m_comando[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        m_comando[i]->setAutoDefault(false);
        griglia->addWidget(m_comando[i], i, 1);
        connect(m_comando[i], &QPushButton::clicked, this, [this, i] { premuto(i); });
    }
    // Leaving never validates the field that had the focus.
    m_comando[0]->setFocusPolicy(Qt::NoFocus);
}

void EspMovDt::setPlModif(int consenti)
{
    m_consenti = consenti;
}

void EspMovDt::setPlPosX(float twips)
{
    m_x = static_cast<int>(twips);
}

void EspMovDt::setPlPosY(float twips)
{
    m_y = static_cast<int>(twips);
}

QStringList EspMovDt::nomiDitte(const QString& suffisso)
{
    if (suffisso.isEmpty())
        return {QStringLiteral(" ORBELIX BANK"), QStringLiteral(" CORVEL")};
    if (suffisso == QLatin1String("_CV"))
        return {QStringLiteral(" CORVEL"), QStringLiteral(" ORBELIX BANK")};
    // An unknown suffix still returns two entries, as showEvent reads both positions.
    return {QString(), QString()};
}

void EspMovDt::cambiaDitta()
{
    // The suffix toggles between empty and "_CV"; any other non-empty value becomes empty. It
    // changes first because the saved setting and the table name are both taken from it.
    percorsi().gsSuffissoRete = percorsi().gsSuffissoRete.isEmpty() ? QStringLiteral("_CV") : QString();
    ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV"), percorsi().gsSuffissoRete);
    percorsi().gsTabMovimenti = QStringLiteral("Movimenti") + percorsi().gsSuffissoRete;
}

void EspMovDt::showEvent(QShowEvent* e)
{
    move(m_x / kTwipsPerPixel, m_y / kTwipsPerPixel);
    const QStringList nomi = nomiDitte(percorsi().gsSuffissoRete);
    m_ditta[0]->setText(nomi.at(0));
    m_ditta[1]->setText(nomi.at(1));
    m_comando[1]->setVisible(m_consenti != 0);
    m_ditta[1]->setVisible(m_consenti != 0);
    QDialog::showEvent(e);
}

void EspMovDt::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        // F2 acts as the exit button, so it leaves without switching.
        m_comando[0]->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void EspMovDt::premuto(int indice)
{
    m_cambiata = false;
    if (indice == 1) {
        m_cambiata = true;
        cambiaDitta();
    }
    // Both buttons accept the dialog, so its result does not tell them apart; only m_cambiata
    // does.
    accept();
}

} // namespace vestra
