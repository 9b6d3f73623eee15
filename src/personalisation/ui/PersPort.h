#pragma once
// The per-client limits window "PERSONALIZZAZIONE DEL PORTAFOGLIO": one
// client's portfolio valued over a period in three grids (mandates, product
// groups, the whole portfolio) with the client's limits beside the figures.
#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

#include "personalisation/PortafoglioPers.h"
#include "personalisation/ui/FinestrePersonalizzazione.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QSpacerItem;
class QToolButton;

namespace vestra {

class Griglia;

// The three grids of the window: (0) mandate rows, (1) group rows, (2) the
// total row.
enum class GrigliaPersPort { Mandati = 0, Gruppi = 1, Totale = 2 };

// A column of a grid: the bound field, its heading, its width in twips,
// whether it is shown and whether it holds an amount (shown as the check shows
// amounts: thousands dot and two decimals).
struct ColonnaPersPort {
    QString campo;
    QString intestazione;
    int larghezza = 0;
    bool visibile = true;
    bool importo = false;
};

// The columns of a grid for the personalisation type: under Performance
// the performance limits with the adjustments between them (and a wider
// product column on a work area above 13000 twips); under Rendimenti the
// yield "RENDIM" and the variance "VAR." in their place, the performance
// limits hidden.
QVector<ColonnaPersPort> ColonnePersPort(GrigliaPersPort griglia, bool tipoPerformance, int larghezzaAreaTwips);

// Measures over the visible columns of the mandate grid that place the
// title bands (twips).
struct MisureTitoliPersPort {
    int colonne = 0;      // every visible column
    int gruppo1 = 0;      // columns 0 to 5
    int gruppo2 = 0;      // columns 6 to 12, each + 5
    int gruppi12 = 0;     // columns 0 to 12
    int gruppo3 = 0;      // columns 13 and up, each + 5
};
MisureTitoliPersPort CalcolaMisureTitoli(const QVector<ColonnaPersPort>& colonneMandati);

// Caption of the first title band.
QString TitoloPrestazioniPersPort(bool tipoPerformance);

// The check of a date field (3 to 8) as it is left: 0 when it is right,
// else the field's index. testi holds the eight fields at indexes 1 to 8.
// A day must read 0 to 31 and a month 0 to 12; the year field checks the
// whole date (three empty parts are accepted).
int ValidaCampoDataPersPort(int indice, const QStringList& testi);
// The message of a field in error, and its title.
QString MessaggioCampoPersPort(int indice);
QString TitoloErroreCampoPersPort(int indice);

// The rows of one grid, shown by the grid's columns.
class ModelloPersPort : public QAbstractTableModel
{
    Q_OBJECT
public:
    ModelloPersPort(GrigliaPersPort griglia, QObject* parent = nullptr);
    void imposta(const QVector<ColonnaPersPort>& colonne, const QVector<RigaPers>& righe);
    const QVector<ColonnaPersPort>& colonne() const { return m_colonne; }
    const RigaPers& riga(int r) const { return m_righe[r]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Limit cells take input; what is typed goes straight into the row.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The field's value in a row (for display and tests).
    static QVariant valore(const RigaPers& r, const QString& campo);
    // Which rows belong to the grid: mandates above "   z", groups below it,
    // each with a numeric colour; the total row alone.
    static bool appartiene(GrigliaPersPort griglia, const RigaPers& r);
    // The tip of a cell, by its field: the mandate code on a mandate's
    // product, the figures in full, the meaning of each limit; "" for none.
    QString suggerimento(const RigaPers& r, const QString& campo, const QString& testo) const;

Q_SIGNALS:
    // A limit was typed that differs from the one before.
    void limiteCambiato();

private:
    static void metti(RigaPers& r, const QString& campo, double valore);

    GrigliaPersPort m_griglia;
    QVector<ColonnaPersPort> m_colonne;
    QVector<RigaPers> m_righe;
};

// One client's limits.
class PersPort : public FinestraPersonalizzazione
{
    Q_OBJECT
    Q_PROPERTY(bool mfFine READ fine WRITE setFine)
    Q_PROPERTY(bool Massimizzata READ massimizzata CONSTANT)
public:
    explicit PersPort(QWidget* parent = nullptr);
    bool fine() const { return m_fine; }
    void setFine(bool f) { m_fine = f; }
    bool massimizzata() const { return true; }

    // Values the client of the code field over the period of the date
    // fields and shows its rows.
    void CalcolaPortafoglioPers();
    // The client whose rows the grids show (0 for none).
    int clienteRighe() const { return m_esito.cliente; }
    const EsitoPortafoglioPers& ultimoCalcolo() const { return m_esito; }
    // Moves through the list of personalised clients ("P", "U", "+", "-").
    void SpostaCliente(const QString& mossa) { spostaCliente(mossa); }
    ModelloPersPort* modello(GrigliaPersPort g) const { return m_modelli[int(g)]; }

    // Opened without a client (list mode): closing ends the program.
    bool senzaCliente() const { return m_senzaCliente; }
    // The field (1 to 8) in use, 0 while a grid has the focus.
    int campoAttivo() const { return m_campoAttivo; }
    // Entering and leaving a field as its focus events run them.
    void entraCampo(int indice);
    void lasciaCampo(int indice);
    // The check of a field being left: 0, or the field's index when wrong.
    int ValidaCampo(int indice);
    // F4 or a double click on the field in use: the client search.
    void CercaDaCampo();
    // The key-down handling of the window (Qt key code): true when used.
    bool tastoFinestra(int tasto);
    // Up and Down across the three grids; true when the focus moved.
    bool tastoGriglia(GrigliaPersPort g, int tasto);
    // Double click on a row of a grid: the movements of that mandate.
    void Grid_DblClick(GrigliaPersPort g, int riga);
    // The date buttons (0 start, 1 valuation date).
    void cmdData_Click(int indice);
    // "&Stampa".
    void StampaLimitiCliente();
    // The window became the active one.
    void Form_Activate() override;

protected:
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void creaControlli();
    void creaMenu(QMenuBar* menu);
    void applicaTipo();
    void mostraRighe();
    // Widens a column whose heading or cells its own width would cut.
    void allargaColonne();
    // The columns' widths made good for their headings, cells and room,
    // the bands over them following.
    void misuraColonne();
    void disponi();
    // The width (px) the grids can have, the window whole on the screen's
    // free area; 0 while it is not shown.
    int spazioGriglie() const;
    // The width the grids want: every column as shown, their frame and the
    // mandates' vertical scroll bar.
    int larghezzaGriglieIntere() const;
    // On show with its first rows, once: the window (or the main frame it
    // lies in) widened to what its grids want, as far as the screen's free
    // area allows. True when it measured the columns (its first time).
    bool apriAllaLarghezzaDelleGriglie();
    void conferma();
    void cancella();
    void caricaClienti(bool avvisa);
    void mostraClienti();
    void spostaCliente(const QString& mossa);
    void impostaInizioCliente();
    void mostraErroreCampo(int& errore);
    void spostaCampo(bool avanti);
    void focusCampo(int indice);
    void cambiaNettoLordo();
    void listaPersa();
    bool campoInSospeso();

    bool m_fine = false;
    bool m_tipoPerformance = true;
    QLineEdit* m_txt[9] = {};
    QComboBox* m_combo1 = nullptr;
    QCheckBox* m_chkMarry = nullptr;
    QPushButton* m_command1[3] = {};
    QPushButton* m_cmdData[2] = {};
    QListWidget* m_listCli = nullptr;
    QToolButton* m_img[4] = {};   // imgPrimo, imgLeft, imgRight, imgUltimo
    QWidget* m_picture3 = nullptr;
    int m_posizione = 0;          // of the current client in ListCli, 0 for none
    QLabel* m_lbTitolo[4] = {};
    // The indents of the two bands, as wide as the columns before them.
    QSpacerItem* m_rientroBanda[2] = {};
    QLabel* m_lbUltData = nullptr;
    QLabel* m_msgAspetta = nullptr;
    QLabel* m_lbRec[2] = {};
    QWidget* m_picture1 = nullptr;
    Griglia* m_griglie[3] = {};
    ModelloPersPort* m_modelli[3] = {};
    MisureTitoliPersPort m_misure;
    EsitoPortafoglioPers m_esito;
    QAction* m_muSitCli = nullptr;
    QAction* m_muPerson = nullptr;

    int m_campoAttivo = 1;        // field in use, 0 while a grid has the focus
    int m_clienteIngresso = 0;    // the code in Txt(1) when a field was entered
    int m_errore = 0;             // field of the last failed check
    bool m_saltaControllo = false;
    bool m_caricamento = false;
    bool m_listaCliAttiva = false;
    bool m_senzaCliente = false;
    bool m_larghezzaAperta = false;
    bool m_percSuInvestito = true;
    QString m_nettoLordo = QStringLiteral("N");
};

} // namespace vestra
