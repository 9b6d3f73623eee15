#pragma once
// Where the databases and the working folders of this run lie, and the
// choice of the folder set for the next start: another set of the local
// settings file, a new set from a new base folder (after the access code),
// the four working folders for temporary files, client cards, client sheets
// and exports, each optionally with a subfolder per operator ("%").
//
// Leaving without confirming puts the global state back as it was when the
// window opened: the databases of this run stay open on the old folders, so
// the folders of another set must not stay in the global state.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vestra {

// ---- Folder sets -------------------------------------------------------------
// One entry per set 0..9 whose FILE is not blank: number (set + 1), a blank,
// then three blanks when the folder exists or "*" and a blank, then the folder.
QStringList ElencoSetPercorsi(const QString& fileIni);
// The set number of an entry (its number - 1), or -1.
int SetDaVoce(const QString& voce);
// Whether the entry names a missing folder ("*").
bool VoceMancante(const QString& voce);
// The first position p whose entry does not show p + 1; else the count.
int NumeroNuovoSet(const QStringList& voci);

// Whether folder lies inside base (or is base): both resolved through
// symbolic links (missing trailing parts appended as written) and compared
// part by part without regard to case.
bool CartellaDentro(const QString& folder, const QString& base);

// ---- Access code for a new set -------------------------------------------------
// The code lives in the local settings file, section BASE, key
// CODICEAMBIENTI, as "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" of
// the upper-cased code; when the key is blank the built-in hash is used.
QString HashCodiceAccesso(const QString& codice, const QByteArray& sale, int iterazioni = 100000);
// The typed code, upper-cased, checked against the stored hash.
bool CodiceAccessoValido(const QString& digitato, const QString& fileIni);

class FrmPathDB : public QDialog {
    Q_OBJECT
public:
    explicit FrmPathDB(QWidget* parent = nullptr);

    // Environment mode: only then the list of sets and "&AMBIENTI" are shown.
    bool plModAmbiente = false;

    // The opening steps (run once, at the latest when the window is shown).
    void apri();

    // What the user does.
    void scegliVoce(int riga);          // a set in the list
    void spunta(int k, bool acceso);    // the tick of changeable row k (0..3)
    void clickRiga(int riga);           // a click on the path of row 0..10
    void ambienti();                    // "&AMBIENTI"
    void conferma();                    // "&CONFERMA"
    void ripristina();                  // "&RIPRISTINA"
    void reject() override;             // "&USCITA", Esc, closing

    QString percorsoRiga(int riga) const;
    QStringList vociElenco() const;

    // Seams: the folder dialog and the access-code input (password mode).
    // An empty function means the platform's.
    using SceltaCartella = std::function<QString(QWidget*, const QString& iniziale, const QString& titolo)>;
    using InputCodice = std::function<QString(QWidget*, const QString& prompt, const QString& titolo)>;
    static void impostaSceltaCartella(SceltaCartella f);
    static void impostaInputCodice(InputCodice f);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void riempiElenco();
    void mostraRighe();
    void rileggiSet();
    QString sfoglia(const QString& iniziale, const QString& titolo);

    std::array<QLabel*, 11> m_path{};
    std::array<QCheckBox*, 4> m_chk{};
    std::array<QString, 4> m_base;
    QListWidget* m_lista = nullptr;
    QPushButton* m_ambienti = nullptr;
    std::array<QPushButton*, 3> m_command1{};
    // The folders and settings of this run, put back when the window is
    // left without confirming: the databases are open on them.
    struct StatoIniziale {
        Percorsi percorsi;
        Impostazioni impostazioni;
    };
    std::optional<StatoIniziale> m_statoIniziale;
    QString m_indiceIniziale;
    bool m_caricamento = false;
    bool m_aperta = false;
    bool m_righeMostrate = false;
};

} // namespace vestra
