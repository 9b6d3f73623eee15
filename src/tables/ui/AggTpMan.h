#pragma once
// "GESTIONE DEI TIPI MANDATI": the mandate types, one per code, with their
// description, kind and the map column their amounts are totalled in; the
// panel "&TITOLI" edits the headings of the map's ten amount columns (local
// settings). No menu opens it.
//
//     AggTpMan w(this); if (w.aperta()) w.exec();
#include <array>

#include "tables/CodiciTabella.h"
#include "tables/TipiMandato.h"
#include "tables/ui/ModuloRecord.h"

class QComboBox;
class QFrame;
class QLabel;

namespace vestra {

class AggTpMan : public ModuloRecord {
    Q_OBJECT
public:
    explicit AggTpMan(QWidget* parent = nullptr);

    bool aperta() const { return m_aperta; }
    QLineEdit* Txt(int i) const { return m_txt.at(size_t(i)); }   // 1 description, 2-11 headings
    QComboBox* cmbTipo() const { return m_cmbTipo; }
    QComboBox* cmbMappa() const { return m_cmbMappa; }
    QPushButton* Command2() const { return m_command2; }
    QPushButton* cmdTitoli(int i) const { return m_cmdTitoli.at(size_t(i)); }
    QFrame* Picture1() const { return m_picture1; }
    QLabel* pannello(int i) const { return i == 0 ? m_panel1 : m_panel2; }

    // The panel of the headings: "&TITOLI", its "&CONFERMA" and "&USCITA".
    void apriTitoli();
    void confermaTitoli();
    void chiudiTitoli();

protected:
    void entrata() override;
    void uscita() override;
    void cerca() override;
    void muovi(int verso) override;
    void comando(int indice) override;
    bool tastoCampo(QLineEdit* campo, int tasto) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pulisciCampi();
    void mostraRecord(const QString& codice);
    void riempiMappa();
    void dopoComando(const QString& chiave);

    TabellaCodici m_tabella;
    bool m_aperta = false;
    bool m_ricercaInCorso = false;
    bool m_caricamento = false;
    std::optional<CodiceMemorizzato> m_riga;   // the row shown; none for a new code
    int m_campoCorrente = -1;

    std::array<QLineEdit*, 12> m_txt{};
    QComboBox* m_cmbTipo = nullptr;
    QComboBox* m_cmbMappa = nullptr;
    QPushButton* m_command2 = nullptr;
    std::array<QPushButton*, 2> m_cmdTitoli{};
    QFrame* m_picture1 = nullptr;
    QWidget* m_campi = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
};

} // namespace vestra
