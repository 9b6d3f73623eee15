#pragma once
// "Ricerca Localita'": the town picker. The caller leaves the text of its
// town field in gsLocalita (StatoClienti); the picker lists the towns whose
// name begins with it (at most 99, under a blank first row) and, when one is
// taken, hands back its name, postal code and province in gsLocalita, gsCap
// and gsProvincia, read again from the table by its key. Leaving the search
// field with towns listed takes the first one; a press on "&USCITA" takes
// nothing.
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vestra {

class GesLocalita : public QDialog {
    Q_OBJECT
public:
    explicit GesLocalita(QWidget* parent = nullptr);
    ~GesLocalita() override;

    void Carica();
    // Shows the picker modally; true when a town was taken.
    static bool Scegli(QWidget* opener);

    void PopolaLocalita();
    void CercaLocalita();
    void LeggiRigaScelta();
    void RestituisciLocalita();

    QLineEdit* CodTab() const { return m_codTab; }
    QPushButton* cmdRt(int i) const { return m_cmdRt[size_t(i)]; }
    QTableWidget* Grid1() const { return m_grid; }
    // The towns listed (the blank first row not counted).
    int numeroLocalita() const;
    bool presa() const { return m_presa; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void cmdRt_Click(int i);

    bool m_aperta = false;
    bool m_caricamento = true;
    bool m_chiusura = false;
    bool m_listaAttiva = false;
    bool m_presa = false;
    bool m_primaAttivazione = true;
    QLineEdit* m_codTab = nullptr;
    std::array<QPushButton*, 3> m_cmdRt{};
    QTableWidget* m_grid = nullptr;
};

void registraGesLocalita();

} // namespace vestra
