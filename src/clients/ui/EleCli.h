#pragma once
// "ELENCO CLIENTI": a small modal list of clients, one fixed-pitch line
// each, from which the user picks one. The editors show in it who else
// holds a VAT number or a tax code; other screens fill it with their own
// clients (a team, a pairing) and may add buttons after "&USCITA".
//
//     EleCli w(this, righe);               // lines with their client codes
//     w.exec();
//     if (w.scelta().pulsante == 0) ... w.codiceScelto() ...
#include <QDialog>
#include <QStringList>
#include <QVector>

#include "core/ui/MenuHooks.h"
#include "services/RicercaPartitaIva.h"

class QListWidget;
class QPushButton;

namespace vestra {

class EleCli : public QDialog {
    Q_OBJECT
public:
    // altriPulsanti: captions of the buttons after "&CONFERMA" and "&USCITA"
    // (Cmde(2) on).
    EleCli(QWidget* parent, const QVector<RigaRicercaCodice>& righe, const QString& titolo = QString(),
           const QStringList& altriPulsanti = {});
    ~EleCli() override;

    QListWidget* Lista1() const { return m_lista; }
    QPushButton* Cmde(int i) const { return m_cmde.value(i); }

    // The button that closed the window (1 also when it was closed by its
    // frame or confirmed with an empty list) and the line selected.
    SceltaEleCli scelta() const { return m_scelta; }
    // The client code of the line confirmed, taken from the line's data
    // (codes of any length); 0 when nothing was confirmed.
    int codiceScelto() const;

    void Cmde_Click(int indice);

    // The editors' list: the client confirmed becomes glCliCodice and, when
    // no field check is under way (giI 0), is read into gCliente.
    static void MostraElencoCodici(QWidget* chiamante, const QVector<RigaRicercaCodice>& righe);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    QListWidget* m_lista = nullptr;
    QVector<QPushButton*> m_cmde;
    QVector<RigaRicercaCodice> m_righe;
    SceltaEleCli m_scelta;
};

// Fills the opener hooks of the small client list.
void registraEleCli();

} // namespace vestra
