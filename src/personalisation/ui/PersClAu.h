#pragma once
// The automatic set-up of the limits for all clients ("Impostazione delle
// personalizzazioni in automatico"): the user types a minimum client total
// and, for the Rendimenti type, whether existing rows get their yield and
// variance limits again; "&ELABORA" runs the set-up, shows the closing
// message and closes the window. Closing gives the main frame its menus
// back and ends the program.
#include "personalisation/PersonalizzazioneAutomatica.h"
#include "personalisation/ui/FinestrePersonalizzazione.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class PersClAu : public FinestraPersonalizzazione {
    Q_OBJECT
public:
    explicit PersClAu(QWidget* parent = nullptr);

    // The buttons: 0 "&ELABORA", 1 "&USCITA".
    void comando(int indice);
    // The result of the last run (tests).
    const EsitoPersAutomatica& esito() const { return m_esito; }

protected:
    void Form_Unload() override;

private:
    // False when the user declined the run over all clients.
    bool PersonalizzaTutti();

    EsitoPersAutomatica m_esito;
    QLineEdit* m_txtSaldo = nullptr;
    QCheckBox* m_chkAgg = nullptr;
    QPushButton* m_command1[2] = {nullptr, nullptr};
    QLabel* m_lbAttendi = nullptr;
    QLabel* m_lbelab[2] = {nullptr, nullptr};
};

} // namespace vestra
