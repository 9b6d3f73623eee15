#pragma once
// The duplication of a client's mandates onto a fictitious client: the
// client's mandates valued at a start date (by balance or by the money
// effectively put in), marked by the user and copied onto an existing or a
// new client as new mandates with one opening movement each.
#include <QAbstractTableModel>
#include <QDialog>

#include "movements/DuplicaMandati.h"
#include "services/ui/PeriodoCustodito.h"

class QCheckBox;
class QComboBox;
#include <QFrame>
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vestra {

class ModelloCopiaMan : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna { Segno, Mandato, Gruppo, Prodotto, Quota, Importo, Quote, Indice, Cambio, NumColonne };

    explicit ModelloCopiaMan(bool investito, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_investito(investito) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void imposta(const ValutazioneCopiaMan& v);
    void svuota();
    // The text of a cell as the list shows it.
    QString testo(int riga, int colonna) const;
    const RigaCopiaMan& riga(int i) const { return m_righe.at(i).r; }
    bool marcata(int riga) const { return m_righe.at(riga).segno == QLatin1String("S"); }
    void marca(int riga, bool si);
    void marcaTutte(bool si);
    void inverti();

private:
    struct Riga {
        QString segno = QStringLiteral(" ");
        RigaCopiaMan r;
    };
    bool m_investito;
    QVector<Riga> m_righe;
    double m_totale = 0;
};

class CopiaMan : public QDialog {
    Q_OBJECT
public:
    // modo: 0 by balance, any other value by effective investment.
    explicit CopiaMan(int modo, QWidget* parent = nullptr);
    ~CopiaMan() override;

    QLineEdit* Txt(int indice) const;           // 1..11
    QTableView* Grid1() const { return m_griglia; }
    ModelloCopiaMan* modello() const { return m_modello; }
    QWidget* pctNewCli() const { return m_pctNewCli; }
    QCheckBox* Check1() const { return m_check1; }
    QComboBox* Combo1() const { return m_combo1; }
    QPushButton* cmdCopia() const { return m_cmdCopia; }
    QPushButton* cmdInverti() const { return m_cmdInverti; }
    QRadioButton* Option1(int i) const { return m_option1[i]; }
    QLabel* lbPrimoMov() const { return m_lbPrimoMov; }
    QString pannello(int i) const;              // 0 "Mandati", 1 "Saldo"
    int dataIniziale() const { return m_dataIniziale; }

    // The routines of the window.
    void PreparaMovimentiLavoro();
    void CalcolaSaldiMandati();
    void DuplicaMandati();
    // The double click on a cell of the list.
    void Grid1_DblClick(int riga, int colonna);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void LeggiDataIniziale();
    int dataRegistrazione() const;
    int ControllaCampo(int indice);
    void MostraErrore(int numero);
    void campoLasciato(int indice);
    bool tasto(int tastoQt);
    void spostaCampo(bool avanti);
    void CercaCampo();
    int cercaNome(int campoNome);
    void calendario(bool registrazione);
    void combo1Cambiata();
    void impostaTesto(int indice, const QString& testo);
    void nascondiLista();
    OpzioniCopiaMan opzioni() const;

    QLineEdit* m_txt[11] = {};
    QPushButton* m_cmdRp = nullptr;
    QPushButton* m_cmdData = nullptr;
    QPushButton* m_cmdDataReg = nullptr;
    QPushButton* m_cmdCopia = nullptr;
    QPushButton* m_cmdInverti = nullptr;
    QRadioButton* m_option1[3] = {};
    QFrame* m_pctNewCli = nullptr;
    QCheckBox* m_check1 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QLabel* m_lbPrimoMov = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QLabel* m_pannelli[2] = {};
    QTableView* m_griglia = nullptr;
    ModelloCopiaMan* m_modello = nullptr;

    bool m_investito = false;
    bool m_premutoConMouse = false;
    bool m_aggiornamento = false;
    int m_campo = 1;
    QString m_testoIniziale;
    QString m_lordoIniziale;
    int m_dataIniziale = 0;
    bool m_chiuso = false;
    PeriodoCustodito m_periodo{this};   // the session's period option, back when the window closes
};

// The two mandate choices of the movement duplication: the client's
// mandates in both, the source choice led by a blank entry (all mandates).
void CaricaMandatiCliente(QComboBox* cmbMandati, QComboBox* cmbNewMand, int cliente);

// Fills the opener of MenuHooks (apriCopiaMan).
void registraCopiaMan();

} // namespace vestra
