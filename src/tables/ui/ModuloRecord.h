#pragma once
// The record form the code editors share (AggTipi, AggClTab): a key field
// with a look-ahead search on leaving it, the step buttons "&+ >" / "< &-",
// the commands "&USCITA", "&CONFERMA", "&ELIMINA", "&ANNULLA" whose
// visibility follows the key field, and the keys of the whole window: the
// shared function keys run with the "button pressed" flag set (so the key
// field's search does not run while they close or move the window), F4 the
// form's search, Enter and the arrows as the form steps its fields.
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

namespace vestra {

class ModuloRecord : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Cod1() const { return m_cod1; }
    QPushButton* Cmdv(int i) const { return m_cmdv.at(size_t(i)); }
    QPushButton* Muoviti(int i) const { return m_muoviti.at(size_t(i)); }

protected:
    explicit ModuloRecord(QWidget* parent);

    // The key field and the six buttons, named as the forms name them;
    // the captions of the step buttons (next, previous) and their hints
    // (empty: none).
    void creaControlli(const QString& successivo, const QString& precedente, bool suggerimenti);
    // A further field whose keys go through the window's keys.
    void osserva(QLineEdit* campo);
    QString titoloMessaggio(const QString& coda) const;

    // What the form does.
    virtual void entrata() = 0;            // the key field entered
    virtual void uscita() = 0;             // the key field left: the look-ahead search
    virtual void cerca() = 0;              // F4, or a double click on the key field
    virtual void muovi(int verso) = 0;     // 0 next, 1 previous
    virtual void comando(int indice) = 0;  // Cmdv(indice)
    // Enter, Up or Down in a field (Enter already counts as itself); true
    // when handled. By default Enter in the key field moves to the next
    // control.
    virtual bool tastoCampo(QLineEdit* campo, int tasto);

    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    bool m_pulsantePremuto = false;
    bool m_inUscita = false;
    int m_recordTotali = 0;
    QLineEdit* m_cod1 = nullptr;
    std::array<QPushButton*, 4> m_cmdv{};
    std::array<QPushButton*, 2> m_muoviti{};

private:
    bool tastoFinestra(QKeyEvent* k, QLineEdit* campo);
};

} // namespace vestra
