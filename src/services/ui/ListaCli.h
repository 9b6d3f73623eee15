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
#include "services/StatoServizi.h"
#include <QAbstractTableModel>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace vestra {

// The statement of a name search: the typed text is matched literally at the
// start of the name, except the apostrophe, which stands for any one
// character.
struct RicercaNomi {
    QString sql;
    QVariantList binds;
};
RicercaNomi sqlRicercaNomi(const QString& testo, bool ancheChiusi, int colonnaOrdine, int versoOrdine);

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

// The grid's rows as the other screens read them: row 0 is the header.
class ModelloListaCli : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void svuota();                        // only one blank row
    void aggiungi(const QStringList& celle);
    void rimuovi(int riga);               // data row, 0-based
    const QStringList& riga(int r) const { return m_righe.at(r); }

private:
    QVector<QStringList> m_righe{QStringList{QString()}};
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
    // left as the current client.
    int CercaNomi(const QString& testo);

    int plRiga() const { return m_plRiga; }
    void setPlRiga(int r) { m_plRiga = r; }
    double plPosX() const { return m_plPosX; }
    void setPlPosX(double x);
    double plPosY() const { return m_plPosY; }
    void setPlPosY(double y);
    QString plTitolo() const { return m_plTitolo; }
    void setPlTitolo(const QString& t) { m_plTitolo = t; }

    // The grid as the callers read it: Rows() counts the header row;
    // TextMatrix(r, c) with r from 1 reads the client rows.
    int Rows() const;
    QString TextMatrix(int riga, int colonna) const;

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
    int m_colonnaOrdine = 1;
    int m_versoOrdine = 1;
    int m_ultimaColonnaOrdine = 0;
    int m_ultimoVersoOrdine = 0;
};

} // namespace vestra
