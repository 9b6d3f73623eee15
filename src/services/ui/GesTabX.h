#pragma once
// The small code-table search of the group, intervention and
// appointment-state editors. The caller names the table (gsNomeTabella),
// presets the code it has (gsCodiceScelto) or a description
// (gsDescrizioneScelta), sets the kind and shows the window modally:
//
//   statoCore().gsNomeTabella = "TabGruppi2";
//   statoCore().gsCodiceScelto = codice.trimmed();
//   statoCore().gsDescrizioneScelta.clear();
//   GesTabX w(this);
//   w.setPlTipo("GRUP");
//   w.setPlQualeGruppo("2");
//   w.exec();
//
// On return a non-blank gsCodiceScelto is a code (a picked row's, or the
// typed one); otherwise gsDescrizioneScelta holds the typed description.
// Both are empty when the window was closed without a button or a pick.
#include "services/TabelleCodici.h"

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vestra {

class GesTabX : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString plTipo READ plTipo WRITE setPlTipo)
    Q_PROPERTY(QString plQualeGruppo READ plQualeGruppo WRITE setPlQualeGruppo)
public:
    explicit GesTabX(QWidget* parent = nullptr);

    QString plTipo() const { return m_tipo; }
    void setPlTipo(const QString& t) { m_tipo = t.trimmed().toUpper(); }
    QString plQualeGruppo() const { return m_qualeGruppo; }
    void setPlQualeGruppo(const QString& g) { m_qualeGruppo = g; }

    // Prepares the window (caption, widths, first search field) and runs it.
    int exec() override;
    // The same preparation without running the window; false when the
    // window cannot be used.
    bool prepara();
    void done(int r) override;

    const TabellaX& tabella() const { return m_tabella; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void carica();
    void cercaElementi(int modo);
    void aggiornaPulsanti();
    void scegliRiga();
    void pulsante(int indice);
    void entrato(QLineEdit* campo);
    void uscito(QLineEdit* campo);
    bool codiceMostrato() const;

    QString m_tipo;
    QString m_qualeGruppo;
    TabellaX m_tabella;
    QString m_nomeTabella;
    QString m_chiave;
    int m_rispostaOltre300 = 0;
    bool m_listaConFuoco = false;
    bool m_caricamento = false;
    bool m_pulsantePremuto = false;
    bool m_caricato = false;

    QLineEdit* m_codTab = nullptr;
    QLineEdit* m_descTab = nullptr;
    QLabel* m_lcod = nullptr;
    QLabel* m_ldesc = nullptr;
    QListWidget* m_lista = nullptr;
    std::array<QPushButton*, 3> m_cmdRt{};
};

} // namespace vestra
