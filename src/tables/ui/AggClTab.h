#pragma once
// The client classification tables (activities, references, relations,
// recognitions): a code of 3 and its description. Type a code (or its
// beginning) to change it, a new one to insert it, F4 to pick it from the
// code-table editor. Modal, on the table named in gsNomeTabella:
//
//   statoCore().gsNomeTabella = "TabCliRelazioni";
//   menuHooks().apriAggClTab(this);
#include <QDialog>
#include <array>

#include "tables/CodiciTabella.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class AggClTab : public QDialog {
    Q_OBJECT
public:
    explicit AggClTab(QWidget* parent = nullptr);

    // False when the table could not be opened (the window must not be shown).
    bool aperta() const { return m_aperta; }
    QString nomeSingolare() const { return m_singolare; }
    QString nomePlurale() const { return m_plurale; }

    static void Apri(QWidget* opener);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void entrata();
    void uscita();
    void mostraRecord(const RigaCodice& r);
    void muovi(int verso);
    void comando(int indice);
    void chiaveLibera(const QString& testo);
    void cercaCodice();
    QString titoloMessaggio(const QString& coda) const;

    TabellaCodici m_tabella;
    QString m_singolare, m_plurale;
    bool m_aperta = false;
    bool m_pulsantePremuto = false;
    bool m_ricercaInCorso = false;
    bool m_inUscita = false;
    int m_recordTotali = 0;

    QLineEdit* m_cod1 = nullptr;
    QLineEdit* m_btxt1 = nullptr;
    std::array<QPushButton*, 4> m_cmdv{};
    std::array<QPushButton*, 2> m_muoviti{};
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
};

} // namespace vestra
