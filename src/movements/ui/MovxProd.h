#pragma once
// "ELENCO CLIENTI E MOVIMENTI PER PRODOTTO": the holders of one product with
// their positions at the day before a start date and at an end date; marks
// for the print and the export; a holder's situation or a mandate's
// movements from the list.
#include <QAbstractTableModel>
#include <QDialog>

#include "movements/TitolariProdotto.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vestra {

class ModelloMovxProd : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void imposta(QVector<RigaTitolare> righe);
    const QVector<RigaTitolare>& righe() const { return m_righe; }

private:
    QVector<RigaTitolare> m_righe;
};

class MovxProd : public QDialog {
    Q_OBJECT
public:
    explicit MovxProd(QWidget* parent = nullptr);
    ~MovxProd() override;

    // What the opener hands over before showing the window.
    void setPlCodice(const QString& codice);
    // The end day; the fixed-value day (31/12/2199) stands for none.
    void setPlData2(int data);

    QLineEdit* Txt(int indice) const;           // 1..7
    QTableView* TDBGrid1() const { return m_griglia; }
    ModelloMovxProd* modello() const { return m_modello; }
    QCheckBox* CheckClose() const { return m_checkClose; }
    QPushButton* CmdRp(int i) const { return m_cmdRp[i]; }
    QPushButton* cmdInverti() const { return m_cmdInverti; }
    QRadioButton* Option1(int i) const { return m_option1[i]; }
    QRadioButton* optPrtMov(int i) const { return m_optPrtMov[i]; }
    QPushButton* cmdPRT(int i) const { return m_cmdPRT[i]; }
    QWidget* FramePrt() const;
    QLabel* lbCambio() const { return m_lbCambio; }
    QLabel* lbIndAtt() const { return m_lbIndAtt; }
    QString prodotto() const { return m_prodotto; }
    int dataInizio() const { return m_periodo[0]; }
    int dataFine() const { return m_periodo[1]; }

    void CaricaTitolari();
    void OrdinaElenco();
    // A press of a mouse button on the heading of a column.
    void premutoIntestazione(int colonna, int pulsante);
    void StampaTitolari();
    void ApriRiga(int riga);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    int ControllaCampo(int indice);
    void MostraErrore(int numero);
    void campoLasciato(int indice);
    void AggiornaPeriodo();
    void MostraCambio();
    void spostaCampo(bool avanti);
    void CercaCodice();
    void calendario(int lato);
    void aggiorna();
    void impostaTesto(int indice, const QString& testo);
    OpzioniTitolari opzioni() const;

    QLineEdit* m_txt[7] = {};
    QLabel* m_desMer = nullptr;
    QLabel* m_lbIndAtt = nullptr;
    QLabel* m_lbCambio = nullptr;
    QCheckBox* m_checkClose = nullptr;
    QPushButton* m_cmdRp[3] = {};
    QPushButton* m_cmdExcel = nullptr;
    QPushButton* m_cmdData[2] = {};
    QRadioButton* m_option1[3] = {};
    QPushButton* m_cmdInverti = nullptr;
    QFrame* m_framePrt = nullptr;
    QRadioButton* m_optPrtMov[2] = {};
    QComboBox* m_combo1 = nullptr;
    QPushButton* m_cmdPRT[2] = {};
    QTableView* m_griglia = nullptr;
    ModelloMovxProd* m_modello = nullptr;

    QString m_prodotto;
    QString m_moneta;
    int m_periodo[2] = {0, 0};
    int m_fineProposta = 0;   // the end shown for an opener's fixed-value day
    double m_indiceFinale = 0;
    QString m_causali0;
    QString m_lordoIniziale;
    int m_campo = 1;
    QString m_testoIniziale;
    bool m_premutoConMouse = false;
    bool m_aggiornamento = false;
    int m_ordine = 1, m_verso = 1, m_ordineAttivo = 0, m_versoAttivo = 1;
    bool m_chiuso = false;
};

// Fills the opener of MenuHooks (apriMovxProd).
void registraMovxProd();

} // namespace vestra
