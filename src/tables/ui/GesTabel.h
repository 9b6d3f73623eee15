#pragma once
// The code-table picker and editor: lists, searches, picks, adds, changes
// and deletes the rows of a code table of the main file (its first column
// the code, its second the description). Always modal:
//
//   statoCore().gsCodiceScelto = campo->text().trimmed();   // or clear it
//   statoCore().gsDescrizioneScelta.clear();
//   if (GesTabel::Apri(this, QStringLiteral("TabModalita"))
//       && !statoCore().gsCodiceScelto.trimmed().isEmpty())
//       campo->setText(statoCore().gsCodiceScelto);
//
// The window starts its search from the preset code (or description) and
// clears both. On return gsCodiceScelto holds the code picked (a double
// click, "&CONFERMA"), or the code typed ("&USCITA"), or nothing (the close
// box); after "&CONFERMA" gsDescrizioneScelta holds its description.
#include "tables/CodiciTabella.h"
#include "tables/ui/FinestraCodici.h"

class QListWidget;

namespace vestra {

class GesTabel : public FinestraCodici {
    Q_OBJECT
public:
    explicit GesTabel(QWidget* parent = nullptr);

    // The opening on the table gsNomeTabella: false (gyTabellaAperta 99)
    // when the table cannot be opened; the window must then not be shown.
    bool prepara();
    int exec() override;
    void done(int r) override;

    // Sets gsNomeTabella (when tabella is not empty), opens the window
    // modally over the opener and returns true; false, with nothing shown,
    // when the table cannot be opened.
    static bool Apri(QWidget* opener, const QString& tabella = QString());

    const TabellaCodici& tabella() const { return m_tabella; }

protected:
    int righeElenco() const override;
    void RiempiLista() override;
    QWidget* vistaElenco() const override;
    void pulsanteElenco(int indice) override;
    void pulsanteDati(int indice) override;
    void mostraPannello(int pannello) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    QString codiceCompleto(const QString& testo) const override;

private:
    void scegliRiga();
    QString codiceRiga(int riga) const;
    // The row's key exactly as stored (blanks included); empty for no row.
    QString chiaveRiga(int riga) const;

    TabellaCodici m_tabella;
    int m_rispostaOltre300 = 0;   // 0 not asked, vbYes, vbNo: once per opening
    bool m_caricato = false;
    bool m_aperta = false;
    QListWidget* m_lista = nullptr;
    QLineEdit* m_des2 = nullptr;
};

} // namespace vestra
