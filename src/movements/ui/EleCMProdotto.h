#pragma once
// "ELENCO COSTO MEDIO PER PRODOTTO": for the product in field 1, the
// mandates (one row per holder) whose average unit cost lies in a band on one
// side of the reference cost of field 3, with the gain at the current unit
// value of field 2. The opener may preset the product in gsProdotto; opening
// clears glCliCodice and gsMandato.
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

#include "movements/CostoMedioProdotto.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class Griglia;

class ModelloCostoMedio : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void imposta(QVector<QStringList> righe);
    const QVector<QStringList>& righe() const { return m_righe; }

private:
    QVector<QStringList> m_righe;
};

class EleCMProdotto : public QDialog {
    Q_OBJECT
public:
    explicit EleCMProdotto(QWidget* parent = nullptr);
    ~EleCMProdotto() override;

    QLineEdit* Txt(int i) const { return m_txt.at(size_t(i)); }
    QLabel* DesMer() const { return m_desMer; }
    QComboBox* Combo1() const { return m_combo; }
    QPushButton* CmdRp(int i) const { return m_cmdRp.at(size_t(i)); }
    QPushButton* cmdElabora() const { return m_elabora; }
    Griglia* Grid1() const { return m_griglia; }
    ModelloCostoMedio* modello() const { return m_modello; }
    int campoCorrente() const { return m_campoCorrente; }
    double indiceAttuale() const { return m_indice; }

    // The check of field i when it is left; 0 when accepted, else the error.
    int ControllaCampo(int i);
    void Elabora();
    void Stampa();
    void RicercaProdottoCampo();
    // Down (+1) or Up (-1) between the fields.
    void SpostaCampo(int verso);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void entrato(int i);
    void uscito(int i);
    int indiceCampo(const QObject* o) const;

    std::array<QLineEdit*, 5> m_txt{};
    std::array<QPushButton*, 2> m_cmdRp{};
    QPushButton* m_elabora = nullptr;
    QLabel* m_desMer = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QComboBox* m_combo = nullptr;
    Griglia* m_griglia = nullptr;
    ModelloCostoMedio* m_modello = nullptr;

    double m_indice = 0;
    int m_primoEditabile = 1;
    int m_campoCorrente = 1;
    bool m_premuto = false;
    bool m_riempimento = false;
    bool m_inErrore = false;
};

// Fills the opener of MenuHooks (apriEleCMProdotto).
void registraEleCMProdotto();

} // namespace vestra
