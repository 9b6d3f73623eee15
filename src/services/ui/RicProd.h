#pragma once
// The product search: finds a product by the start of its code or a fragment
// of its description and either picks it (selection) or opens the product
// editor on it (management). Opened through RicercaProdotto (core/Lookup.h)
// once registraRicProd() has run; the choice comes back in gsCodiceScelto
// and gsDescrizioneScelta (blank code: nothing chosen).
//
// Modes (plModo): 0 selection, 1 management, with the caller's text in the
// code field; 2 and 3 the same with the text in the description field
// (a blank text behaves as 0 or 1). plModo must be set before plSqlRic.
#include "services/ProdottiRicerca.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>
#include <QVector>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class Griglia;

// The list: one query's rows, formatted here; no database access in data().
class ModelloProdotti : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void imposta(QVector<RigaProdotto> righe);
    const RigaProdotto& riga(int r) const { return m_righe.at(r); }
    // In-place editing (F5): cells other than the code write to the product.
    void setModifica(bool on) { m_modifica = on; }
    bool modifica() const { return m_modifica; }

Q_SIGNALS:
    void erroreModifica(const QString& errore);

private:
    QVector<RigaProdotto> m_righe;
    bool m_modifica = false;
};

class RicProd : public QDialog {
    Q_OBJECT
public:
    explicit RicProd(QWidget* parent = nullptr);

    void setPlModo(int modo);
    void setPlAncheClose(int v) { m_ancheChiusi = v; }
    void setPlSqlRic(const QString& testo);

    // Prepares the window (Load) and runs it; Rejected at once when the
    // product table cannot be opened and the user gives up.
    int exec() override;
    // The same preparation without running the window; false when the
    // window cannot be used.
    bool prepara();
    void done(int r) override;

    ModelloProdotti* modello() const { return m_modello; }
    Griglia* griglia() const { return m_griglia; }
    int modoGestione() const { return m_modoGestione; }
    int colonnaOrdinamento() const { return m_colonnaOrdinamento; }

    // The actions of the buttons (0 confirm, 1 middle, 2 exit) and of a
    // double click or Enter on the grid (3).
    void azione(int indice);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool apriArchivio();
    void carica();
    void impostaRicerca(const QString& testo, int campo);
    void eseguiRicerca();
    void abilitaPulsanti();
    void entrato(QLineEdit* campo);
    void uscito(QLineEdit* campo);
    void cambiaModifica();
    void correggiDefault();
    void clickIntestazione(int colonna, Qt::MouseButton pulsante);
    void dittaCambiata(int i);
    QLineEdit* campoAttivo() const;

    int m_modoRichiesto = 0;
    int m_modoGestione = 0;
    int m_ancheChiusi = 0;
    QString m_testoCodiceIniziale;
    QString m_testoDescrizioneIniziale;
    FiltroProdotti m_filtro;
    int m_colonnaOrdinamento = ColCodice;
    int m_pulsanteOrdinamento = 1;
    bool m_archivioAperto = false;
    bool m_inAggiornamento = false;
    bool m_premutoConMouse = false;
    bool m_grigliaAttiva = false;
    bool m_reteCRV = false;
    bool m_caricato = false;

    QLineEdit* m_codTab = nullptr;
    QLineEdit* m_descTab = nullptr;
    QLabel* m_lcod = nullptr;
    QLabel* m_ldesc = nullptr;
    Griglia* m_griglia = nullptr;
    ModelloProdotti* m_modello = nullptr;
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_chkClose = nullptr;
    QGroupBox* m_frmDitta = nullptr;
    std::array<QCheckBox*, 2> m_chkDitta{};
    QPushButton* m_cmdDitta = nullptr;
    QPushButton* m_cmdExcel = nullptr;
    std::array<QPushButton*, 3> m_cmdRt{};
};

// Makes RicercaProdotto open this window.
void registraRicProd();

} // namespace vestra
