#pragma once
// Print settings: output kind, designated printer, place and zoom of the
// preview. "&CONFERMA" keeps them in the global state and in section STAMPA
// of the local settings file; "&USCITA" changes nothing.
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vestra {

class frmPRT : public QDialog {
    Q_OBJECT
public:
    explicit frmPRT(QWidget* parent = nullptr);

    // A place for the window in twips; both 0 = placed from its settings.
    int plTopForm = 0;
    int plLeftForm = 0;

    // F4 or a double click on the printer field: the printer list.
    void scegliStampante();
    // "&MODIFICA": the system print dialog.
    void modifica();
    // "&CONFERMA".
    void conferma();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aggiornaAnteprima();

    QComboBox* m_tipo;
    QLineEdit* m_stampante;
    QGroupBox* m_anteprima;
    QButtonGroup* m_posizioni;
    QComboBox* m_zoom;
    bool m_posizionato = false;
};

// Opens the print settings window (from the menus).
void ApriGestioneStampanti(QWidget* parent = nullptr);

} // namespace vestra
