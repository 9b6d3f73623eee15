#pragma once
// "ELENCO MOVIMENTI PER MANDATO": every movement of the mandate gsMandato in
// the client's work copy gsTabMovLavoro, with the running average cost,
// value and plus/minus of each row and the mandate's totals in the status
// bar; the holders of the mandate above the list. Movements are added
// ("&NUOVO") and changed (double click or Enter on a row) in the movement
// editor AggMovCl; the list refills after a save.
//
// The opener sets gsMandato, glCliCodice, glDataA (0: today), gsNettoLordo
// and gsTabMovLavoro (already filled), then shows the window modally; it
// finds gyRicalcola at 1 when movements were saved through it.
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

#include "movements/ElencoMovimentiMandato.h"
#include "platform/ui/Griglia.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;

namespace vestra {

// The list's rows; the cell texts are made when first shown.
class ModelloEleMov : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // The rows of a fill; none leaves the one blank row of an empty list.
    void imposta(QVector<RigaEleMov> righe, bool estero, const FormatiEleMov& f);
    void impostaValutaEstera(const QString& valuta);
    bool vuoto() const { return m_righe.isEmpty(); }
    const QVector<RigaEleMov>& righe() const { return m_righe; }
    QString cella(int riga, int colonna) const;
    // Every row's cells as shown (the blank row of an empty list included).
    QVector<QStringList> celle() const;

private:
    const QStringList& testi(int riga) const;

    QVector<RigaEleMov> m_righe;
    bool m_estero = false;
    QString m_valutaEstera;
    FormatiEleMov m_formati;
    mutable QVector<QStringList> m_testi;
};

class EleMovCl : public QDialog {
    Q_OBJECT
public:
    // Builds the window and loads it (header and list) from the session.
    explicit EleMovCl(QWidget* parent = nullptr);
    ~EleMovCl() override;

    Griglia* Grid1() const { return m_griglia; }
    ModelloEleMov* modello() const { return m_modello; }
    QPushButton* CmdR(int i) const { return m_cmdR.at(size_t(i)); }
    QString pannello(int i) const;   // 1 to 5
    QLabel* etichetta(const QString& nome) const;
    QComboBox* CmbCoin() const { return m_cmbCoin; }
    QFrame* pctCambio() const { return m_pctCambio; }
    int clienteMandato() const { return m_clienteMandato; }
    int colonnaOrdine() const { return m_colonnaOrdine; }
    int movimentiVariati() const { return m_movimentiVariati; }
    const EsitoEleMov& totali() const { return m_esito; }

    // The window's routines, reachable like its controls.
    void IntestaGriglia();
    void AdattaColonnaMovimento();
    void CaricaMovimenti();
    void MostraTotali();
    void MostraIntestatari();
    void Nuovo();
    void Stampa();
    void Esporta();
    // A press on a heading with button 1 (left), 2 (right) or 4 (middle).
    void PremiIntestazione(int colonna, int verso);
    // The double click on the grid (also Enter while it has the focus).
    void DoppioClickGriglia();
    void DoppioClickMandato();
    void DoppioClickProdotto();
    // A click on a status-bar panel: the one tagged "cmd1" exports.
    void ClickPannello(int indice);
    void Uscita();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void costruisci();
    void apriEditore(long movimento);
    FormatiEleMov formati() const;

    Griglia* m_griglia = nullptr;
    ModelloEleMov* m_modello = nullptr;
    std::array<QPushButton*, 3> m_cmdR{};
    std::array<QLabel*, 6> m_pannelli{};   // the sixth carries "cmd1"
    QStatusBar* m_statusBar = nullptr;
    QComboBox* m_cmbCoin = nullptr;
    QFrame* m_pctCambio = nullptr;
    QFrame* m_testata = nullptr;

    int m_clienteChiamante = 0;
    int m_clienteMandato = 0;
    int m_dataValutazione = 0;
    int m_colonnaOrdine = EmData;
    int m_versoOrdine = 1;
    int m_movimentiVariati = 0;
    bool m_grigliaFuoco = false;
    QString m_valutaMandato;
    QString m_descrizioneMerce;
    // The mandate's product as stored: the editor and the product window
    // open that row, not a twin of another shape.
    QString m_prodotto;
    double m_indiceAttuale = 0;
    bool m_pannello5Nascosto = false;
    EsitoEleMov m_esito;
    std::array<QString, 5> m_valori;
    CellaGriglia m_ultimaPressione;
    bool m_chiuso = false;
};

// Fills the opener of MenuHooks (apriEleMovCl).
void registraEleMovCl();

} // namespace vestra
