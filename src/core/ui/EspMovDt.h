#pragma once
// The active-firm window of a two-firm installation: shows which firm's
// movements the program works on and, when the caller allows it, switches
// to the other firm (table Movimenti or Movimenti_CV, for this run and,
// through SOC_ACTIV, for later runs).
#include <QDialog>

class QLabel;
class QPushButton;

namespace vestra {

class EspMovDt : public QDialog {
    Q_OBJECT
public:
    explicit EspMovDt(QWidget* parent = nullptr);

    void setPlModif(int consenti);          // non-zero shows "&CAMBIA" and the other firm
    void setPlPosX(float twips);            // left, whole twips
    void setPlPosY(float twips);            // top, whole twips
    bool pgModif() const { return m_cambiata; }

    // The firm names shown for a network suffix: {active, other}.
    static QStringList nomiDitte(const QString& suffisso);
    // Switches the active firm: suffix, SOC_ACTIV, movement table.
    static void cambiaDitta();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void premuto(int indice);

    QLabel* m_ditta[2];
    QPushButton* m_comando[2];
    int m_consenti = 0;
    int m_x = 0;
    int m_y = 0;
    bool m_cambiata = false;
};

} // namespace vestra
