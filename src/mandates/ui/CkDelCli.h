#pragma once
// CkDelCli, "Cancellazione clienti": the last step before a client goes.
// Lists the mandates the client glCliCodice holds, each with its movements,
// and on "&CANCELLA" removes them (a mandate held jointly loses only this
// client's holder row). The outcome, as the client editors read it: 0 the
// client may be deleted, 1 a failure or "&U" (F2), else the rows listed
// ("&NON CANCELLARE", close box).
#include <QDialog>
#include <QVector>

#include "mandates/ComandiMandato.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vestra {

class CkDelCli : public QDialog {
    Q_OBJECT
public:
    explicit CkDelCli(QWidget* parent = nullptr);

    // Reads the client's rows; their number is the outcome so far (0: none,
    // the window need not be shown). A failed read is shown and gives 1.
    int Carica();
    int esito() const { return m_giI; }

    // "&CANCELLA".
    void CancellaCliente();

    // Shows the window modally when the client holds mandates; the outcome.
    static int Apri(QWidget* opener);

private:
    int m_giI = 0;
    QLabel* LbCod = nullptr;
    QLabel* lbNome = nullptr;
    QLabel* Label5 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1[2] = {};
    QPushButton* Command2 = nullptr;
};

// The heading of the list and one of its lines, for n = gyCifreMandato2.
QString TitoloCkDelCli(int n);
QString RigaCkDelCli(const MandatoMovimenti& m);

} // namespace vestra
