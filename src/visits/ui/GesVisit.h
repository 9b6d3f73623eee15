#pragma once
// "GESTIONE DELLE VISITE AI CLIENTI": the visits of client glCliCodice in
// two views (the stored figures of each visit, or what changed since the
// previous visit with "DIFF. %"), and the edit panel pctModifica through
// which visits are inserted, changed and deleted. Every confirmed change is
// stored at once (visits/VisiteCliente.h); the window's result is whether
// anything was stored.
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

#include "services/ui/PeriodoCustodito.h"
#include "visits/VisiteCliente.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vestra {

class ModelloVisite : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna { Cliente, Data, Versato, TrasfP, TrasfN, Prelevato, Saldo, Del, PercAss, PercTir, TipoElenco, NumColonne };
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void imposta(QVector<Visita> righe);
    const QVector<Visita>& righe() const { return m_righe; }

private:
    QVector<Visita> m_righe;
};

class ModelloVisiteRelative : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void imposta(QVector<VisitaRelativa> righe);
    const QVector<VisitaRelativa>& righe() const { return m_righe; }
    // The shown text of a cell (as the grid writes it).
    QString testo(int riga, int colonna) const;

private:
    QVector<VisitaRelativa> m_righe;
};

class GesVisit : public QDialog {
    Q_OBJECT
public:
    explicit GesVisit(QWidget* parent = nullptr);
    ~GesVisit() override;

    // True when a visit was stored while the window was open.
    bool cambiato() const { return m_cambiato; }

    QRadioButton* Option1(int i) const { return m_opzioni[i]; }
    QTableView* TDBGrid1() const { return m_tdbGrid; }
    QTableView* Grid1() const { return m_grid; }
    ModelloVisite* modelloAssoluto() const { return m_modello; }
    ModelloVisiteRelative* modelloRelativo() const { return m_modelloRel; }
    QFrame* pctModifica() const { return m_pannello; }
    QWidget* Frame1() const { return m_frame1; }
    QLineEdit* Txt(int i) const { return m_txt[i]; }
    QPushButton* cmdCli(int i) const { return m_cmd[i]; }
    QPushButton* cmdExcel() const { return m_excel; }
    QPushButton* Command1() const { return m_esci; }
    QLabel* LbMsg() const { return m_msg; }
    const CopiaVisite& copia() const { return m_copia; }

    // The buttons cmdCli(0..4), as a click.
    void cmdCli_Click(int indice);
    // A double click on row `riga` of the absolute list: the visit opens in
    // the panel (refused while the panel is open).
    void ApriVisita(int riga);
    // The relative view rebuilt from the stored visits.
    void CaricaVisiteRelative();
    // The mouse over relative row `riga` (-1 the headings): the period of
    // the movements list and the hint.
    void SopraRigaRelativa(int riga);
    // A double click on a relative row: the movements between two visits.
    void ApriMovimenti(int riga);
    // Leaving box i (1..13): its check, as the window runs it.
    void EsciCampo(int i);
    // The calendar buttons: 0 visit date, 1 balance date.
    void ApriCalendario(int quale);
    // "&STAMPA": the visits with their figures ("Assoluti") or as the
    // relative view shows them.
    void Stampa();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void costruisciPannello();
    void CreaCopiaVisite();
    void RicaricaCopiaVisite();
    void sceltaVista();
    void apriNuovaVisita();
    void conferma();
    void elimina();
    void ripristina();
    void chiudiPannello();
    void abilitaElenco();
    void SegnalaErroreVisita(int errore);
    void svuotaCaselle();
    void riempiData(int primo, int giorno);
    CaselleVisita caselle() const;
    bool tastoCasella(int i, QKeyEvent* ke);
    void suggerimento(QObject* o);
    void applicaStore(const Esito& e, int ultima);

    CopiaVisite m_copia;
    bool m_cambiato = false;
    bool m_riempimento = false;
    bool m_salta = false;
    bool m_chiuso = false;
    int m_errore = 0;
    int m_casellaAttiva = 0;
    QString m_testoEntrata;
    PeriodoCustodito m_periodo{this};   // the session's period option, back when the window closes
    int m_abbinamento = 0;
    int m_dataVisita = 0;

    QLabel* m_lbCod = nullptr;
    QLabel* m_lbCliente = nullptr;
    QWidget* m_frame1 = nullptr;
    std::array<QRadioButton*, 2> m_opzioni{};
    QTableView* m_tdbGrid = nullptr;
    ModelloVisite* m_modello = nullptr;
    QTableView* m_grid = nullptr;
    ModelloVisiteRelative* m_modelloRel = nullptr;
    QFrame* m_pannello = nullptr;
    std::array<QLineEdit*, 14> m_txt{};
    QPushButton* m_cmdData = nullptr;
    QPushButton* m_cmdDataSld = nullptr;
    QPushButton* m_esci = nullptr;
    std::array<QPushButton*, 5> m_cmd{};
    QPushButton* m_excel = nullptr;
    QLabel* m_msg = nullptr;
};

// Fills the openers of the visits' windows in MenuHooks (apriGesVisit,
// apriEleVisit, apriSitAnnua, apriSitCliSt, apriEleMFee).
void registraVisite();

} // namespace vestra
