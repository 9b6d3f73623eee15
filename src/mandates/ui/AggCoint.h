#pragma once
// AggCoint, "Aggiornamento rapido Intestatario": the mandates of two clients
// side by side; selected lines move to the other side with "<-->" and
// "&CONFERMA" rewrites the holder rows of the lines that moved. Opened by
// the mandate search with the two clients in glDataDa and glDataA (both 0:
// an empty window for any pair). gyRicalcola is 1 once a move was committed.
#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vestra {

class AggCoint : public QDialog {
    Q_OBJECT
public:
    explicit AggCoint(QWidget* parent = nullptr);
    ~AggCoint() override;

    // The opener's clients, checked and listed.
    void Carica();
    static void Apri(QWidget* opener);

    QLineEdit* Txt(int k) const { return m_txt[size_t(k)]; }
    QListWidget* List1(int k) const { return m_liste[size_t(k)]; }
    int pgI() const { return m_giI; }

    // Check of box k (1-4): giI 0 or k; MostraErroreCliente shows it.
    void ControllaCliente(int k);
    void MostraErroreCliente();
    void CaricaMandatiClienti();
    // Bars 1-6: select all, invert, clear (list 1: 1-3, list 2: 4-6).
    void Picture2_Click(int barra);
    void SpostaGrp_Click();
    // 0 confirm, 1 reload, 2 exit.
    void Command1_Click(int indice);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    // A list has the focus: the top panel is disabled and its four fields
    // grey; otherwise the panel is enabled, code fields highlighted and name
    // fields white.
    void ListaAttiva(bool attiva);

private:
    bool dueClienti() const;
    void entrato(int k);
    void uscito(int k);
    void RicercaCliente();
    void aiuto(const QString& testo);

    int m_giI = 0;
    bool fSaltaControllo = false;
    bool m_gestito = false;        // gfCampoGestito: a look-up filled the box
    int iCampoAttivo = 0;
    bool m_spostato = false;       // a move was committed while open
    std::array<QLineEdit*, 5> m_txt{};
    std::array<QListWidget*, 3> m_liste{};
    std::array<QFrame*, 7> m_barre{};
    QPushButton* SpostaGrp = nullptr;
    std::array<QPushButton*, 3> Command1{};
    QLabel* lbHelp = nullptr;
    QWidget* m_picture1 = nullptr;
};

} // namespace vestra
