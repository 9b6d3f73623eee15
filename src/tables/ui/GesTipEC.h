#pragma once
// The statement list types of one list kind: pick or type a type, see its
// categories, add the categories still selectable, remove one, delete a
// whole type, and select the type for the list kind. Modal:
//
//   if (GesTipEC::Apri(this, 4))   // the kind's type changed
//       ricarica(impostazioni().gasTipoEC[4]);
//
// "&SELEZIONA" stores the type in gasTipoEC(kind) and in the local settings
// ([PARAMETRI] TIPOEC<kind>); table changes are immediate either way.
#include "core/lookups/ErroreDati.h"

#include <QDialog>
#include <QString>
#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QStandardItemModel;

namespace vestra {

class Griglia;

class GesTipEC : public QDialog {
    Q_OBJECT
public:
    GesTipEC(int tipoElenco, QWidget* parent = nullptr);

    // True when a type was selected for the kind.
    bool selezionato() const { return m_selezionato; }
    void done(int r) override;

    static bool Apri(QWidget* opener, int tipoElenco);

    // The current type name (the trimmed box text).
    QString tipoCorrente() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aggiorna();
    void riempiSelezionabili();
    void marca(int riga, bool on);
    void segnaTutte(int modo);   // 0 all, 1 none, 2 invert
    void aggiungi();
    void togli();
    void eliminaTipo();
    void seleziona();
    void caricaTipi();
    bool errore(const Esito& e);

    int m_tipoElenco = 0;
    int m_colonnaOrdine = 1;
    bool m_discendente = true;
    bool m_selezionato = false;
    bool m_caricamento = false;

    QComboBox* m_cmbTipo = nullptr;
    Griglia* m_grid2 = nullptr;          // TDBGrid2: the type's categories
    QStandardItemModel* m_righeTipo = nullptr;
    QGroupBox* m_frame1 = nullptr;
    Griglia* m_grid1 = nullptr;          // the selectable categories
    QStandardItemModel* m_selezionabili = nullptr;
    std::array<QRadioButton*, 3> m_option1{};
    QPushButton* m_cmdInverti = nullptr;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    std::array<QPushButton*, 2> m_cmdGrd{};
};

} // namespace vestra
