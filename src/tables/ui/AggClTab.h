#pragma once
// The client classification tables (activities, references, relations,
// recognitions): a code of 3 and its description. Type a code (or its
// beginning) to change it, a new one to insert it, F4 to pick it from the
// code-table editor. Modal, on the table named in gsNomeTabella:
//
//   statoCore().gsNomeTabella = "TabCliRelazioni";
//   menuHooks().apriAggClTab(this);
#include "tables/CodiciTabella.h"
#include "tables/ui/ModuloRecord.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class AggClTab : public ModuloRecord {
    Q_OBJECT
public:
    explicit AggClTab(QWidget* parent = nullptr);

    // False when the table could not be opened (the window must not be shown).
    bool aperta() const { return m_aperta; }
    QString nomeSingolare() const { return m_singolare; }
    QString nomePlurale() const { return m_plurale; }

    static void Apri(QWidget* opener);

    QLineEdit* Btxt1() const { return m_btxt1; }

protected:
    void entrata() override;
    void uscita() override;
    void cerca() override;   // CercaCodice: the code-table editor on this table
    void muovi(int verso) override;
    void comando(int indice) override;
    bool tastoCampo(QLineEdit* campo, int tasto) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostraRecord(const RigaCodice& r);
    void chiaveLibera(const QString& testo);

    TabellaCodici m_tabella;
    std::optional<CodiceMemorizzato> m_riga;   // the row shown; none for a new code
    QString m_singolare, m_plurale;
    bool m_aperta = false;
    bool m_ricercaInCorso = false;

    QLineEdit* m_btxt1 = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
};

} // namespace vestra
