#pragma once
// "RICERCA MOVIMENTI": finds movements by a part of the mandate code, a
// client, a product, a causal and a period, lists them with their count,
// totals and average cost, and hands the one picked back to the opener.
//
//     const long codice = ChkMov::Cerca(this);   // 0: nothing picked
//
// Opening clears the current client and mandate; a client chosen in the
// window stays the current client after it closes.
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

#include "movements/RicercaMovimenti.h"
#include "services/ui/PeriodoCustodito.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace vestra {

class Griglia;
class ListaMovimento;
struct SceltaLista;

// The result grid: the rows of one search, their cell texts made when shown.
class ModelloRicercaMovimenti : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void imposta(EsitoRicercaMovimenti esito);
    void svuota();
    // Empties the grid and hands over its rows' memory (for the next search).
    RigheTrovate prendiRighe();
    const EsitoRicercaMovimenti& esito() const { return m_esito; }
    QString cella(int riga, int colonna) const;

private:
    EsitoRicercaMovimenti m_esito;
};

class ChkMov : public QDialog {
    Q_OBJECT
public:
    explicit ChkMov(QWidget* parent = nullptr);
    ~ChkMov() override;

    // Shows the window modally; the code of the movement picked, also left
    // in glMovimento (0 for none).
    static long Cerca(QWidget* parent);

    QLineEdit* Txt(int i) const { return m_txt.at(i); }
    QPushButton* CmdR(int i) const { return m_cmdR.at(i); }
    QPushButton* cmdData(int i) const { return m_cmdData.at(i); }
    Griglia* Grid1() const { return m_griglia; }
    QListWidget* Lista() const { return m_listaWidget; }
    ListaMovimento* lista() const { return m_lista; }
    ModelloRicercaMovimenti* modello() const { return m_modello; }
    QString pannello(int i) const;   // 1 to 5
    int campoCorrente() const { return m_campoCorrente; }
    bool modoSelezione() const { return m_modoSelezione; }

    // The window's operations, reachable from code like its controls.
    void EseguiRicercaMovimenti();
    // Checks the field left; 0 accepted, else the field in error.
    int ControllaFiltriMovimenti(int indice);
    void ErroreRicercaMovimenti(int errore);
    void RicercaCampoFiltro();
    void Calendario(int i);
    void Uscita();
    void CambiaModo();
    void ScegliRiga();
    // A press on a heading: 1 left (ascending), 2 right (descending).
    void Ordina(int colonna, int pulsante);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void ImpostaTipiCampo();
    void PulisciFiltri();
    void CampoSuccessivo();
    void CampoPrecedente();
    void campoEntrato(int i);
    void campoUscito(int i);
    void campoCambiato(int i);
    bool tastoFinestra(QKeyEvent* k);
    void listaScelta(const SceltaLista& s);
    int indiceCampo(QObject* o) const;
    void focusCampo(int i);

    std::array<QLineEdit*, 12> m_txt{};
    std::array<QPushButton*, 3> m_cmdR{};
    std::array<QPushButton*, 2> m_cmdData{};
    std::array<QLabel*, 5> m_pannelli{};
    Griglia* m_griglia = nullptr;
    ModelloRicercaMovimenti* m_modello = nullptr;
    QListWidget* m_listaWidget = nullptr;
    ListaMovimento* m_lista = nullptr;
    QStatusBar* m_statusBar = nullptr;

    int m_campoCorrente = 1;
    std::array<int, 12> m_tipoCampo{};
    bool m_inAggiornamento = false;
    bool m_saltaControllo = false;
    bool m_modoSelezione = false;
    int m_colonnaOrdine = 0;
    int m_tastoOrdine = 1;
    bool m_chiuso = false;
    PeriodoCustodito m_periodo{this};   // the session's period option, back when the window closes
};

} // namespace vestra
