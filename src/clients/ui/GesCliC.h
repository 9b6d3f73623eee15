#pragma once
// "GESTIONE ANAGRAFICHE COLLEGATE": the persons linked to a client. Opened
// by the client editor either empty (gClienteCollegato.CliCodice 0), to add
// persons to the client in hand (glCliCodice, the base client), or on one
// person, which it shows and closes after the first save or deletion
// (gyRicalcola 1). The person's contacts are edited in the grid once the
// person is stored. When it closes, the base client is the current client
// again.
//
// Split: GesCliC.cpp (load, show, commands), GesCliCCampi.cpp (keys, the
// box checks, the look-ups, the copy of a client).
#include "platform/ui/CaselleCaricate.h"
#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vestra {

class ModelloContatti;

class GesCliC : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCampi = 16;   // Txt(0)..Txt(15)

    explicit GesCliC(QWidget* parent = nullptr);
    ~GesCliC() override;

    void Carica();
    static void Apri(QWidget* opener);

    void PulisciScheda();
    void CaricaCollegato();
    void CaricaTipiCollegamento();
    void MostraNomeBase(int codice);
    void Attivazione();
    void CampoPrecedente();
    void CampoSuccessivo();
    void CopiaClienteInCollegato();   // "&Anagrafiche"

    void Conferma();
    void Uscita();
    void Elimina();
    void Annulla();

    int myModo() const { return m_myModo; }
    QWidget* Txt(int i) const { return m_txt[size_t(i)]; }
    QString testo(int i) const;
    void impostaTesto(int i, const QString& t);
    QPushButton* CmdI(int i) const { return m_cmdI[size_t(i)]; }
    QComboBox* cmbSesso() const { return m_cmbSesso; }
    QComboBox* cmbTipColl() const { return m_cmbTipColl; }
    QTableView* TDBGrid1() const { return m_grid; }
    ModelloContatti* contatti() const { return m_contatti; }
    QPushButton* cmdClienti() const { return m_cmdClienti; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void costruisci();
    QLineEdit* nuovaCasella(int i, int lunghezza, bool ricerca);
    int indiceDi(const QObject* obj) const;
    void entrato(int i);
    void uscito(int i);
    bool tastoGiu(QKeyEvent* e);
    void ProceduraCodice();
    void ControllaCampoCollegato(int i);
    void ErroreCollegato();
    bool identificativoLibero(int i);
    void ApriRicercaCampo();
    void ScegliLocalita(int casella);
    void ritornoRicerca();
    void apriFiglio(const std::function<void()>& apri);
    void vaiA(int i);
    int codiceProprio() const;
    void mostraContatti();

    int m_myModo = 0;
    bool m_mfRiempimento = false;
    bool m_mfSaltaAttivazione = false;
    int m_miCampoCorrente = 0;
    std::array<int, kCampi> m_mayTipoCampo{};
    int m_mlCollegatoIniziale = 0;
    int m_mlCodiceIniziale = 0;
    bool m_ricercaResidenteEsterna = false;
    bool m_caricato = false;
    bool m_primaAttivazione = true;
    bool m_occupato = false;
    QString m_capSalvato;
    QString m_localitaSalvata;
    QString m_provinciaSalvata;
    // The stored person as the boxes showed him: a confirm writes only what
    // the user changed.
    CaselleCaricate m_caricate;

    std::array<QWidget*, kCampi> m_txt{};
    std::array<bool, kCampi> m_ricerca{};
    std::array<QPushButton*, 4> m_cmdI{};
    QPushButton* m_cmdClienti = nullptr;
    QPushButton* m_cmdTipColl = nullptr;
    QPushButton* m_cmdTipiTel = nullptr;
    QComboBox* m_cmbTipColl = nullptr;
    QComboBox* m_cmbSesso = nullptr;
    QTableView* m_grid = nullptr;
    ModelloContatti* m_contatti = nullptr;
};

} // namespace vestra
