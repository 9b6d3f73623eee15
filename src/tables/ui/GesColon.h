#pragma once
// The column layouts of a list: choose which columns of the list's
// catalogue appear, in which order and how many stay fixed at the left, and
// keep the choice under a name. Modal:
//
//   QString nome = nomeLayoutScelto();          // the name in use, "" none
//   if (GesColon::Apri(this, "Sitxcli", nome))  // a layout stored or deleted
//       ridisegna();
//
// Columns are added by a double click in the possible columns and moved or
// removed by a click on a chosen column, then a click on its new place (or
// on the possible columns to remove it). "&CONFERMA" stores the layout and
// names it in the local settings ([LAYOUT] <list key>); for the client
// situation it also sets the product-column options of the run.
#include <QDialog>
#include <QString>
#include <array>

#include "core/CatalogoColonne.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace vestra {

class GesColon : public QDialog {
    Q_OBJECT
public:
    // opzione1: 1 = the product column without category heading and weights;
    // opzione2: characters shown for the product. Both only for "Sitxcli".
    GesColon(const QString& chiave, const QString& nome, int opzione1 = 0, int opzione2 = 0,
             QWidget* parent = nullptr);

    // Opens the window on the list key with the name in use; the name in the
    // name box comes back in nome. True when a layout was stored or deleted.
    // For the client situation the options are the session's and a
    // confirmation changes them for the run.
    static bool Apri(QWidget* owner, const QString& chiave, QString& nome);

    // What the window gives back.
    QString nome() const { return m_nome; }
    bool modificato() const { return m_modificato; }
    int colonneFisse() const { return m_colonneFisse; }
    bool situazioneCliente() const { return m_sitXcli; }
    int opzione1() const { return m_opzione1; }
    int opzione2() const { return m_opzione2; }

    // The chosen columns, in order.
    QStringList colonneScelte() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
public:
    void done(int r) override;

private:

private:
    enum class Zona { Griglia, Lista, Altrove };
    void attiva();
    void caricaLayout(bool tutte);
    void mostraColonne(const QString& codici);
    void aggiungiColonna();
    void conferma();
    void elimina();
    bool validaCaratteri();
    void avvisa(const QString& testo);
    // Dragging a chosen column.
    void iniziaTrascinamento(int riga, const QPoint& globale);
    void trascina(const QPoint& globale);
    void rilascia(const QPoint& globale);
    void fineTrascinamento();
    Zona zona(const QPoint& globale, int* riga) const;
    void puntatore(Qt::CursorShape forma);

    QString m_chiave;
    CatalogoColonne m_catalogo;
    QString m_nome;
    bool m_modificato = false;
    int m_colonneFisse = 0;
    bool m_sitXcli = false;
    int m_opzione1 = 0;
    int m_opzione2 = 0;
    bool m_attivata = false;
    bool m_caricamento = false;
    bool m_caratteriRespinti = false;
    bool m_inValidazione = false;
    int m_rigaPresa = -99;       // the row being dragged
    int m_bersaglio = -99;       // the last row shown as target
    int m_rigaMostrata = -99;    // what the hint shows now (-1 none)
    bool m_trascinando = false;
    bool m_puntatore = false;

    QComboBox* m_cmbLayout = nullptr;
    QListWidget* m_list1 = nullptr;
    QTableView* m_grid2 = nullptr;
    QStandardItemModel* m_scelte = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_cmdTutto = nullptr;
    QWidget* m_pctSitXcli = nullptr;
    QCheckBox* m_chkMettiCatPesi = nullptr;
    QLineEdit* m_text2 = nullptr;
    std::array<QPushButton*, 3> m_cmdGrd{};
    QLabel* m_lavviso1 = nullptr;
    QLabel* m_ldrag2 = nullptr;
};

} // namespace vestra
