#pragma once
// The names of the sixteen good/bad classes and the note, per firm of the
// installation, with the two switches of the good/bad analysis (in use,
// "Classifica"). Names and note live in section BUONCATT of the local
// settings file under the firm's suffix; the window can show the other firm
// without changing the active one.
#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

// "ORBELIX BANK" for the empty suffix, "CORVEL" for "_CV", "" otherwise.
QString NomeDittaBC(const QString& suffisso);
// Keys of class n (1..16) and of the note for a firm suffix.
QString ChiaveNomeBC(const QString& suffisso, int n);
QString ChiaveNoteBC(const QString& suffisso);

class GesParBC : public QDialog {
    Q_OBJECT
public:
    explicit GesParBC(QWidget* parent = nullptr);

    QString suffisso() const { return m_suffisso; }
    // The buttons and the firm label, as the user works them.
    void conferma();
    void ripristina();
    void cambiaDitta();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void leggiValori();
    void aggiornaVisibilitaClassifica();
    void rendiCorrente(int indice);

    std::array<QLineEdit*, 18> m_txt{};   // 1..16 names, 17 the note
    QComboBox* m_cmbBuonCatt = nullptr;
    QCheckBox* m_chkClassifBC = nullptr;
    QLabel* m_lbDitta = nullptr;
    std::array<QPushButton*, 3> m_command1{};
    QString m_suffisso;
    int m_corrente = 0;
};

} // namespace vestra
