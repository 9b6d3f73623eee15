#pragma once
// The check screen's variance deviation panel ("SCOSTAMENTO VARIANZA"): two
// digit-only boxes for the general lower and upper deviation in percent and
// a drawing of the band they allow. The screen owns the bounds in force;
// the panel edits them:
//
//     pannello->setFileIni(percorsi().gsFileIni);
//     pannello->setRicontrollo([this] { vaiACliente('='); });
//     connect(pannello, &PannelloVarianza::confermato, this, [this](float i, float s) { ... });
//     connect(pannello, &PannelloVarianza::chiuso, this, [this] { abilitaSchermo(true); });
//     abilitaSchermo(false);
//     pannello->apri({mrScostVarzInf, mrScostVarzSup});
//
// "&CONFERMA" saves the boxes' values (a value above 100 is kept as typed),
// tells the screen through confermato(), runs the screen's re-check of the
// client and hides the panel; "&RIPRISTINA" puts the bounds in force back;
// "&USCITA" hides the panel. chiuso() follows every hiding.
#include <QFrame>
#include <functional>

#include "personalisation/ScostamentoVarianza.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

// The drawing area: the marker lines, the base line and the bar, in units
// scaled to the widget.
class DisegnoScostamento : public QWidget {
    Q_OBJECT
public:
    // The area's size and the markers' positions, in the drawing's units.
    static constexpr double kLarghezza = 1700;
    static constexpr double kAltezza = 500;
    static constexpr double kLineaVar1 = 700;
    static constexpr double kLineaVar2 = 1000;

    explicit DisegnoScostamento(QWidget* parent = nullptr);
    void setBanda(double sinistra, double larghezza);
    double sinistra() const { return m_sinistra; }
    double larghezza() const { return m_larghezza; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double m_sinistra = kLineaVar1;
    double m_larghezza = kLineaVar2 - kLineaVar1;
};

class PannelloVarianza : public QFrame {
    Q_OBJECT
public:
    explicit PannelloVarianza(QWidget* parent = nullptr);

    // The settings file the bounds are saved in.
    void setFileIni(const QString& fileIni) { m_fileIni = fileIni; }
    // Runs after a confirmed change (the screen checks its client again).
    void setRicontrollo(std::function<void()> ricontrollo) { m_ricontrollo = std::move(ricontrollo); }

    // Fills the boxes with the bounds in force, draws them and shows the panel.
    void apri(const ScostamentoVarianza& inVigore);
    ScostamentoVarianza inVigore() const { return m_inVigore; }
    UltimoScostamento ultimo() const { return m_ultimo; }
    DisegnoScostamento* disegno() const { return m_disegno; }
    // Box 1 (lower) or 2 (upper).
    QLineEdit* casella(int indice) const;

    // The buttons: 0 "&CONFERMA", 1 "&RIPRISTINA", 2 "&USCITA".
    void comando(int indice);

Q_SIGNALS:
    // The bounds saved by "&CONFERMA" (before the re-check runs).
    void confermato(float inferiore, float superiore);
    // The panel was hidden by "&CONFERMA" or "&USCITA".
    void chiuso();

private:
    // Leaving a box: both boxes read and bounded, the band drawn.
    void casellaLasciata();
    void disegna(double inferiore, double superiore);
    void riempi(const ScostamentoVarianza& s);
    void chiudi();

    QString m_fileIni;
    std::function<void()> m_ricontrollo;
    ScostamentoVarianza m_inVigore;
    UltimoScostamento m_ultimo;
    QLineEdit* m_txt[2] = {nullptr, nullptr};
    QPushButton* m_cmd[3] = {nullptr, nullptr, nullptr};
    DisegnoScostamento* m_disegno = nullptr;
};

} // namespace vestra
