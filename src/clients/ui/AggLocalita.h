#pragma once
// "GESTIONE DELLE LOCALITA' ITALIANE": the towns table editor. The user
// types a town: an existing one (the first whose name begins with the text)
// is shown for change or deletion, a missing one is offered for insertion;
// "&+  >" and "&-  <" step through the table in key order. A caller may hand
// in a town and postal code (gsLocalita, gsCap of StatoClienti): the editor
// then closes after the save and hands the saved values back.
#include <QDialog>
#include <array>
#include <optional>

#include "clients/Localita.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class AggLocalita : public QDialog {
    Q_OBJECT
public:
    explicit AggLocalita(QWidget* parent = nullptr);
    ~AggLocalita() override;

    void Carica();
    static void Apri(QWidget* opener);

    void PulisciCampiLocalita();
    void ControllaCampoLocalita(int i);
    void MostraErroreLocalita();
    void RicercaCampoLocalita();
    void MostraLocalita(const RigaLocalita& r);
    void Muoviti_Click(int i);
    void Cmdv_Click(int i);

    QLineEdit* Cod1() const { return m_cod1; }
    QComboBox* Combo1() const { return m_combo1; }
    QLineEdit* Btxt(int i) const { return m_btxt[size_t(i)]; }
    QLabel* DesProv() const { return m_desProv; }
    QPushButton* Cmdv(int i) const { return m_cmdv[size_t(i)]; }
    QPushButton* Muoviti(int i) const { return m_muoviti[size_t(i)]; }
    QLabel* pannelloStato(int i) const { return m_stato[size_t(i)]; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool tastoGiu(QKeyEvent* e, int campo);
    void entraCodice();
    void esceCodice();
    void fine();
    void mostraConteggio();

    bool m_aperta = false;
    bool m_comandoInCorso = false;
    bool m_navigazione = false;
    bool m_consegna = false;
    int m_campoCorrente = -1;
    QLineEdit* m_cod1 = nullptr;
    QComboBox* m_combo1 = nullptr;
    std::array<QLineEdit*, 4> m_btxt{};
    QLabel* m_desProv = nullptr;
    std::array<QPushButton*, 4> m_cmdv{};
    std::array<QPushButton*, 2> m_muoviti{};
    std::array<QLabel*, 2> m_stato{};
};

void registraAggLocalita();

} // namespace vestra
