#pragma once
// "DUPLICA MOVIMENTI CON NUOVE QUOTE SU CLIENTE FITTIZIO": the movements of
// a client over a period, of all its mandates (held as main holder) or of
// one, listed and copied with "&DUPLICA" onto a target: an existing client
// or a new one made from the source (one new mandate per source mandate),
// or one target mandate. The engine is movements/DuplicaMovimenti.h.
//
//     CopiaMov w(this); w.exec();   // on glCliCodice, glDataDa..glDataA
#include <QDialog>

#include "movements/DuplicaMovimenti.h"
#include "services/ui/PeriodoCustodito.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace vestra {

class CopiaMov : public QDialog {
    Q_OBJECT
public:
    explicit CopiaMov(QWidget* parent = nullptr);
    ~CopiaMov() override;

    QLineEdit* Txt(int indice) const;   // 1..11
    QComboBox* cmbMandati() const { return m_cmbMandati; }
    QComboBox* cmbNewMand() const { return m_cmbNewMand; }
    QPushButton* cmdData(int i) const { return m_cmdData[i]; }
    QPushButton* cmdCopia() const { return m_cmdCopia; }
    QPushButton* CmdRp() const { return m_cmdRp; }
    QCheckBox* Check1() const { return m_check1; }
    QFrame* pctNewCli() const { return m_pctNewCli; }
    QLabel* lbCoda() const { return m_lbCoda; }
    QLabel* MsgAspetta() const { return m_msgAspetta; }
    QTableView* Grid1() const { return m_griglia; }
    QStandardItemModel* modello() const { return m_modello; }
    QString pannello() const;            // StatusBar1, panel 1
    int campo() const { return m_campo; }

    // The routines of the window.
    void CaricaMovimenti();
    void LeggiPeriodo();
    int ControllaCampo(int i);
    void MostraErrore();
    void CercaCodice();
    void cmdCopia_Click();
    void Grid1_DblClick(int riga, int colonna);
    // The check made when field i is left (also reachable from tests).
    void campoLasciato(int i);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void PulisciCampi();
    void EntraCampo(int i);
    void CampoSuccessivo(bool avanti);
    void VaiPrimaData();
    void calendario(int i);
    void caricaMandati();
    void impostaTesto(int i, const QString& t);
    bool tasto(int tastoQt);
    SelezioneCopiaMov selezione() const;
    int cercaNome(int campoNome);

    QLineEdit* m_txt[11] = {};
    QComboBox* m_cmbMandati = nullptr;
    QComboBox* m_cmbNewMand = nullptr;
    QPushButton* m_cmdData[2] = {};
    QPushButton* m_cmdRp = nullptr;
    QPushButton* m_cmdCopia = nullptr;
    QCheckBox* m_check1 = nullptr;
    QFrame* m_pctNewCli = nullptr;
    QLabel* m_lbCoda = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QLabel* m_pannello = nullptr;
    QTableView* m_griglia = nullptr;
    QStandardItemModel* m_modello = nullptr;

    bool m_premutoConMouse = false;
    bool m_aggiornamento = false;
    int m_campo = 1;
    int m_errore = 0;              // giI of the window
    QString m_testoAttivo;
    int m_dataDa = 2;
    int m_dataA = 0;
    PeriodoCustodito m_periodo{this};   // the session's period option, back when the window closes
    bool m_chiuso = false;
};

// Fills the opener of MenuHooks (apriCopiaMov).
void registraCopiaMov();

} // namespace vestra
