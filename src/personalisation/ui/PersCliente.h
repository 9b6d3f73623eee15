#pragma once
// The asset situation of one client between two dates ("SITUAZIONE
// PATRIMONIALE PER CLIENTE"): client code or name, the period, whether
// joint mandates count; one row per mandate still held with its first and
// current figures, the totals in the status bar, and the print "PersCli".
// Opened while a client is current, it works on that client at once with
// the client boxes locked. Closing gives the main frame its menus back and
// ends the program.
#include <QAbstractTableModel>

#include "personalisation/SituazionePatrimoniale.h"
#include "personalisation/ui/FinestrePersonalizzazione.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class Griglia;

class ModelloPatrimonio : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void imposta(QVector<RigaPatrimonio> righe);
    const QVector<RigaPatrimonio>& righe() const { return m_righe; }

private:
    QVector<RigaPatrimonio> m_righe;
};

class PersCliente : public FinestraPersonalizzazione {
    Q_OBJECT
public:
    explicit PersCliente(QWidget* parent = nullptr);

    // Box 1 to 8: client code, client name, start day, month, year, end
    // day, month, year.
    QLineEdit* txt(int indice) const;
    // Copy of the period and computation (with the first movement as start
    // when asked and no period is chosen in the picker).
    void ricalcola(bool dataInizio);
    // 0 "&USCITA", 1 "&STAMPA".
    void comando(int indice);
    // The check of box i as leaving it runs it: 0 or the error number.
    int validaCampo(int indice);

    // The key-down handling of the window (Qt key code): true when used.
    bool tasto(int tastoQt);
    // The box in use (1 to 8).
    int campoCorrente() const { return m_campoCorrente; }
    // F4 or a double click on a box: the client search for the code box.
    void ApriRicercaCampo();
    // Double click on a cell of the grid: the movements of the mandate, or
    // the average cost of the product.
    void Grid_DblClick(int riga, int colonna);

    const SituazionePatrimoniale& situazione() const { return m_situazione; }
    ModelloPatrimonio* modello() const { return m_modello; }
    QString pannello(int i) const;

protected:
    void Form_Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void campoLasciato(int indice);
    void apriDatario(int quale);
    void leggiDatePeriodo(int& inizio, int& fine);
    void mostraErrore(int numero);
    void spostaCampo(bool avanti);

    QLineEdit* m_txt[8] = {};
    QPushButton* m_cmdData[2] = {};
    QPushButton* m_cmdRp[2] = {};
    QCheckBox* m_check1 = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QLabel* m_pannelli[5] = {};
    Griglia* m_griglia = nullptr;
    ModelloPatrimonio* m_modello = nullptr;
    SituazionePatrimoniale m_situazione;
    QString m_testoIniziale;
    bool m_inCaricamento = false;
    int m_campoCorrente = 1;
};

} // namespace vestra
