#pragma once
// The client-list pop-up: turns a typed client name into a client. One
// instance for the run (created hidden at start-up), shown modally by the
// screens whose client field received a name. The choice comes back in
// glCliCodice and gCliente, never through a return value.
//
//   statoServizi().gfListaCliAttiva = false;
//   lista->Check1()->setChecked(false);
//   int n = lista->CercaNomi(nome.trimmed());
//   if (n > 1) MostraListaClienti(this, 0);   // then read glCliCodice
#include "services/ClientiRicerca.h"
#include <QAbstractTableModel>
#include <QDialog>
#include <QString>
#include <QVector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace vestra {

// Sizes of the pop-up for a number of grid rows (header included), in twips.
struct DisposizioneLista {
    int righeVisibili = 0;
    int altezzaGriglia = 0;
    int altezzaNecessaria = 0;
    int posY = 0;           // plPosY after the layout (it may move up)
    int larghezza = 0;      // window width
    int left = 0;
};
DisposizioneLista calcolaDisposizioneLista(int righeGriglia, int altezzaRiga, int altezzaLabel, int altezzaBottone,
                                           int larghezzaArea, int altezzaArea, int posX, int posY);

// The list's grid: the clients of the last search, one row each, over the
// typed rows of the search. A search without clients still shows one blank
// row, as the list always has: the window keeps the height of one row and
// confirming the blank row chooses nobody.
class ModelloListaCli : public QAbstractTableModel {
    Q_OBJECT
public:
    // In the order of the headings; a heading's index is also the sort order
    // the search takes (sqlRicercaNomi).
    enum Colonna { Codice, Nominativo, Indirizzo, Localita, Squadra, Chiuso, NumeroColonne };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void imposta(QVector<RigaCliente> righe);
    const QVector<RigaCliente>& righe() const { return m_righe; }
    // The client of a grid row; nullptr for the blank row.
    const RigaCliente* cliente(int riga) const;

private:
    QVector<RigaCliente> m_righe;
};

class ListaCli : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int plRiga READ plRiga WRITE setPlRiga)
    Q_PROPERTY(double plPosX READ plPosX WRITE setPlPosX)
    Q_PROPERTY(double plPosY READ plPosY WRITE setPlPosY)
    Q_PROPERTY(QString plTitolo READ plTitolo WRITE setPlTitolo)
public:
    explicit ListaCli(QWidget* parent = nullptr);
    ~ListaCli() override;

    // The one instance of the run, created hidden on first use.
    static ListaCli* istanza();

    // Fills the list with the clients whose name starts with the text and
    // returns how many there are; the first one (in the list's order) is
    // left as the current client. A failed search empties the list, tells
    // the user why and returns -1.
    // ancheNuovi: with the closed clients left out, those closed only
    // because they are new (no movement yet) are found too; the list's own
    // searches (its check box, a heading) keep the choice.
    int CercaNomi(const QString& testo, bool ancheNuovi = false);

    int plRiga() const { return m_plRiga; }
    void setPlRiga(int r) { m_plRiga = r; }
    double plPosX() const { return m_plPosX; }
    void setPlPosX(double x);
    double plPosY() const { return m_plPosY; }
    void setPlPosY(double y);
    QString plTitolo() const { return m_plTitolo; }
    void setPlTitolo(const QString& t) { m_plTitolo = t; }

    const ModelloListaCli* modello() const { return m_modello; }

    QLabel* Label1() const { return m_label; }
    QCheckBox* Check1() const { return m_check; }
    QPushButton* Command1() const { return m_esci; }
    QTableView* Grid1() const { return m_griglia; }

    int colonnaOrdine() const { return m_colonnaOrdine; }
    int versoOrdine() const { return m_versoOrdine; }
    QString testoRicerca() const { return m_testoRicerca; }

    // A mouse button pressed on the grid's header at x (pixels, in the
    // header's coordinates): 1 left, 2 right, 4 middle.
    void clickIntestazione(int x, int pulsante);
    // Double click or Enter on the current row.
    void ConfermaCliente();
    // Exit button.
    void Esci();
    void DisponiFinestra();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PulisciSceltaCliente();
    void AzzeraUltimoOrdinamento();

    QLabel* m_label = nullptr;
    QTableView* m_griglia = nullptr;
    ModelloListaCli* m_modello = nullptr;
    QCheckBox* m_check = nullptr;
    QPushButton* m_esci = nullptr;

    int m_plRiga = 0;
    int m_plPosX = 0;
    int m_plPosY = 0;
    QString m_plTitolo;
    QString m_testoRicerca;
    bool m_ancheNuovi = false;
    int m_colonnaOrdine = 1;
    int m_versoOrdine = 1;
    int m_ultimaColonnaOrdine = 0;
    int m_ultimoVersoOrdine = 0;
};

} // namespace vestra
