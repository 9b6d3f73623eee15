#pragma once
// The answer of the online update check: the error, "up to date" or the new
// version with the updates not yet seen, the site of the new version and
// the updater. CercaAggiornamenti runs the check and shows this window.
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

#include "core/update/Aggiornamenti.h"

class QFrame;
class QLabel;
class QPushButton;

namespace vestra {

// Runs the check (hourglass on; the active window's caption says a search
// is in progress and comes back afterwards) and shows the window: always
// when a new version was found, otherwise when informa is true.
void CercaAggiornamenti(bool informa);
// The menu entry "&Verifica aggiornamenti".
void Mu_newexe();

class Aggiorna : public QDialog {
    Q_OBJECT
public:
    explicit Aggiorna(const EsitoVerifica& esito, QWidget* parent = nullptr);

    const EsitoVerifica& esito() const { return m_esito; }
    int vociElencate() const { return int(m_voci.size()); }

    // The buttons.
    void vaiAlSito();
    void aggiorna();
    void scaricaVoce(int n);   // double click on update n (1..)

    // Seams: how the updater is started and how the program ends.
    using AvvioAggiornatore = std::function<void(QWidget* owner, const QString& percorso, const QString& parametro)>;
    static void impostaAvvioAggiornatore(AvvioAggiornatore f);   // empty: ApriDocumento
    static void impostaFineProgramma(std::function<void()> f);   // empty: the program's end

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ripristinaColoreVoci();
    void layoutNuova();

    EsitoVerifica m_esito;
    QList<QLabel*> m_voci;    // lbAgg(1)..
    QFrame* m_elenco = nullptr;
    QFrame* m_nuova = nullptr;
    QList<QWidget*> m_neutri; // hovering these restores the item colours
    QPushButton* m_cmdAggiorna1 = nullptr;
};

// The download of an update entry: a wrong address is told to the user.
void ScaricaFileConAvviso(const QString& indirizzo);

} // namespace vestra
