#pragma once
// Every code of a one-field code table in an editable grid: change a code in
// its cell, delete a row with the Delete key, export the list. Modal; opened
// by the record-form editor AggTipi (F4) on its own table.
#include <QDialog>

#include "tables/TipiCodice.h"

class QPushButton;
class QStandardItemModel;
class QTableView;

namespace vestra {

class GesTipi : public QDialog {
    Q_OBJECT
public:
    // plTitolo: the caption shows it from its sixth character; plMaxLen: the
    // longest code; PlTop 0 restores the saved geometry, else the window goes
    // to (PlLeft, PlTop) twips, kept inside the work area.
    GesTipi(const QString& plTabNome, const QString& plTitolo, int plMaxLen, int PlLeft = 0, int PlTop = 0,
            QWidget* parent = nullptr);

    // False when the table could not be read: the message was shown and
    // the window closes on its first showing.
    bool aperta() const { return m_aperta; }
    QStringList codici() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void carica();
    void cambia(int riga);
    void elimina(int riga);

    TabellaTipi m_tabella;
    int m_maxLen = 0;
    bool m_aperta = false;
    bool m_caricamento = false;
    QStringList m_originali;
    QTableView* m_tdbGrid1 = nullptr;
    QStandardItemModel* m_righe = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_cmdExcel = nullptr;
};

} // namespace vestra
