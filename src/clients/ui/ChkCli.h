#pragma once
// "RICERCA ANAGRAFICHE": the client search and picker that most screens
// open from their client field. The user combines criteria, the matching
// clients are listed in a sortable grid, and a double click (or Enter in
// the list) picks one: the window closes and leaves the client in
// glCliCodice and gCliente (glCliCodice 0: none). It also prints the list
// (client list or labels) and exports it to a CSV file.
//
//     ChkCli::Mostra(this);
//     if (sessione().glCliCodice > 0) ...
//
// Before opening, a caller may leave a name in gCliente.CliRagsoc and a tax
// code or VAT number in gCliente.CliCodiceFiscale: they become the criteria
// (no search runs until the user asks). While gfRicercaResidente is set the
// window only hides on exit and the next Mostra shows it again as it was;
// the editor that set the flag closes it with ScaricaResidente().
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

#include "clients/RicercaClienti.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class Griglia;

// The result grid: the clients of the last search. A search without
// clients shows one blank row, which picks nobody.
class ModelloRicercaClienti : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna {
        Codice, Abbinamento, Gruppo, Ragsoc, Indirizzo, Cap, Localita, Provincia, Nazione, Sesso,
        Telefono, Telefono1, Telefono2, Fax, CodiceFiscale, ContoCo, Attivita, Relazione, Referenze, Riconosci,
        NumeroColonne
    };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void imposta(QVector<ClienteTrovato> righe);
    const QVector<ClienteTrovato>& righe() const { return m_righe; }
    // The client of a grid row; nullptr for the blank row.
    const ClienteTrovato* cliente(int riga) const;
    QString cella(int riga, int colonna) const;

private:
    QVector<ClienteTrovato> m_righe;
};

// The same list over the linked persons (ChkCliC): 15 columns.
class ModelloRicercaCollegati : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna {
        Codice, Base, Tipo, Ragsoc, Indirizzo, Cap, Localita, Provincia, Sesso, PartitaIva, CodiceFiscale,
        NatoA, NatoProv, NatoIl, Note, NumeroColonne
    };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void imposta(QVector<CollegatoTrovato> righe);
    const QVector<CollegatoTrovato>& righe() const { return m_righe; }
    const CollegatoTrovato* collegato(int riga) const;
    QString cella(int riga, int colonna) const;
    static int larghezzaTwips(int colonna);

private:
    QVector<CollegatoTrovato> m_righe;
};

// What the window searches: clients ("ChkCli") or the persons linked to
// them ("ChkCliC", ") RICERCA ANAGRAFICHE COLLEGATE"). The linked-person
// search has the criteria 1 to 6 (6 the base client, filled with the
// current client when there is one, which then lists its persons at once),
// matches the start of every text, picks into gClienteCollegato and prints
// the report "CollTel".
enum class RicercaDi { Clienti, Collegati };

class ChkCli : public QDialog {
    Q_OBJECT
public:
    explicit ChkCli(QWidget* parent = nullptr, RicercaDi di = RicercaDi::Clienti);
    ~ChkCli() override;

    // Shows the search modally (the resident one when there is one).
    static void Mostra(QWidget* opener, RicercaDi di = RicercaDi::Clienti);
    // The hidden resident window, or nullptr.
    static ChkCli* residente(RicercaDi di = RicercaDi::Clienti);
    // Closes the resident window (the editors, when they close).
    static void ScaricaResidente(RicercaDi di = RicercaDi::Clienti);

    bool collegati() const { return m_di == RicercaDi::Collegati; }
    ModelloRicercaCollegati* modelloCollegati() const { return m_modelloCollegati; }
    // The clients or persons listed (the blank row not counted).
    int numeroTrovati() const;

    QLineEdit* Btxt(int i) const { return m_btxt.at(size_t(i)); }
    QComboBox* cmbSesso() const { return m_cmbSesso; }
    QComboBox* cmbAzioni() const { return m_cmbAzioni; }
    QCheckBox* chkTeam() const { return m_chkTeam; }
    QCheckBox* chkAbbin() const { return m_chkAbbin; }
    QCheckBox* chkChiuso() const { return m_chkChiuso; }
    Griglia* GridRic() const { return m_griglia; }
    ModelloRicercaClienti* modello() const { return m_modello; }
    // 0 "&ESEGUI", 1 "&RICERCA"/"&SELEZIONA", 2 "&USCITA", 3 "&STAMPA",
    // 4 "&ETICHETTE", 5 the export.
    QPushButton* pulsante(int i) const { return m_pulsanti.at(size_t(i)); }
    QPushButton* cmdExcel() const { return m_pulsanti[5]; }

    int campoCorrente() const { return m_campoCorrente; }
    bool modoLista() const { return m_modoLista; }
    int colonnaOrdine() const { return m_colonnaOrdine; }
    int pulsanteOrdine() const { return m_pulsanteOrdine; }
    // The statement of the last search (the prints run it again).
    const SqlRicercaClienti& istruzione() const { return m_istruzione; }
    CriteriRicercaClienti criteri() const;
    CriteriRicercaCollegati criteriCollegati() const;

    // The window's operations, reachable from code like its controls.
    void EseguiRicerca();
    void CambiaModo();
    void Uscita();
    void Scegli();
    void Stampa(bool etichette);
    void Esporta();
    void CercaTabella();
    // A month box clicked (13 to 24).
    void Mese(int indice);
    // A press on a heading: 1 left (ascending), anything else descending.
    void Ordina(int colonna, int pulsante);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Attivazione();
    void focusCampo(int i);
    int indiceCampo(QObject* o) const;
    void campoEntrato(int i);
    void campoUscito(int i);
    bool tasto(QKeyEvent* k, int campo);
    int successivo(int i) const;
    int precedente(int i) const;
    void impostaModoLista(bool lista);
    void coloraMesi();
    void costruisciCriteri();
    int ultimoCampo() const { return collegati() ? 6 : 24; }
    QString nomeFinestra() const;

    std::array<QLineEdit*, 25> m_btxt{};
    std::array<int, 25> m_tipoCampo{};
    std::array<bool, 12> m_mesi{};
    std::array<QPushButton*, 6> m_pulsanti{};
    QComboBox* m_cmbSesso = nullptr;
    QComboBox* m_cmbAzioni = nullptr;
    QCheckBox* m_chkTeam = nullptr;
    QCheckBox* m_chkAbbin = nullptr;
    QCheckBox* m_chkChiuso = nullptr;
    Griglia* m_griglia = nullptr;
    ModelloRicercaClienti* m_modello = nullptr;
    ModelloRicercaCollegati* m_modelloCollegati = nullptr;
    RicercaDi m_di = RicercaDi::Clienti;

    int m_campoCorrente = 1;
    bool m_modoLista = false;
    bool m_pulsantePremuto = false;
    // A map-code box's text when it was entered, blanks kept: its blanks
    // name a row ("Z " beside "Z"), so a twin picked over the code shown is
    // a change the search follows.
    QString m_testoEntrato;
    bool m_caricamento = false;
    bool m_chiusa = false;
    int m_colonnaOrdine = 0;
    int m_pulsanteOrdine = 1;
    SqlRicercaClienti m_istruzione;
    int m_rigaInAlto = 0;   // list position at the last pick (0: none)
    int m_riga = 0;
    int m_colonna = 0;
};

// Fills the opener hook of the client search.
void registraChkCli();

} // namespace vestra
