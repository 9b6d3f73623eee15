#pragma once
// Choice of one installed printer. The caller sets plPrinter, plTopForm,
// plLeftForm and plTitolo, shows the window modally and reads pgPrinter.
#include <QDialog>
#include <QString>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vestra {

class SelPrint : public QDialog {
    Q_OBJECT
public:
    explicit SelPrint(QWidget* parent = nullptr);

    QString plPrinter;   // printer to preselect; empty = the default printer
    int plTopForm = 0;   // twips
    int plLeftForm = 0;  // twips
    QString plTitolo;

    // The chosen printer's device name; empty when the user cancelled.
    QString pgPrinter() const { return plPrinter; }

    // Builds the list and places the window (done by exec/show as well).
    void prepara();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QGroupBox* m_frame;
    QPushButton* m_conferma;
    QPushButton* m_annulla;
    QList<QRadioButton*> m_opzioni;
    bool m_preparato = false;
};

} // namespace vestra
