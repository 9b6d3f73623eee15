#pragma once
// The two movement editors: GesMovim ("GESTIONE MOVIMENTI", the active
// movement table and the mandate row) and AggMovCl (real and simulated
// movements of one mandate, loaded from the simulated archive). They share
// one core; where they differ the variant decides.
//
// The hand-over is the session's movement state (glMovimento, glCliCodice,
// gsMandato, gsProdotto, gfMovDaMandato); gyRicalcola tells the opener to
// recompute.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/lookups/ErroreDati.h"
#include "movements/EditorMovimenti.h"
#include "movements/ScritturaMovimenti.h"
#include "services/ui/PeriodoCustodito.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vestra {

class ListaMovimento;
struct RiempimentoLista;
struct SceltaLista;

enum class VarianteEditor { GesMovim, AggMovCl };

class EditorMovimento : public QDialog {
    Q_OBJECT
public:
    static constexpr int kUltimoCampo = 17;
    // The errors of the unit-value and units boxes, which have no number of
    // their own.
    static constexpr int kErroreValore = 18;
    static constexpr int kErroreQuote = 19;
    // Codes from here on are movements of the simulation only.
    static constexpr int kPrimoSimulato = 9000001;

    // Prepares the window (the load) and runs it. A table that cannot be
    // opened, after its message, closes the window at once (Rejected).
    int exec() override;
    // The load without running the window; false when the window cannot be
    // used (a table did not open).
    bool prepara();

    VarianteEditor variante() const { return m_var; }
    QLineEdit* txt(int i) const { return m_txt[size_t(i)]; }
    ListaMovimento* listaScelta() const { return m_pick; }
    int campoCorrente() const { return m_campoCorrente; }
    int modo() const { return m_modo; }
    const GiorniFinestra& giorni() const { return m_giorni; }
    double quote() const { return m_quote; }

    // Seams for the windows the editor opens: the movement search (its
    // picked code, 0 for none) and the calendar (true when shown; the date
    // travels in gdtData). By default ChkMov::Cerca and Datario.
    static void impostaRicercaMovimento(std::function<long(QWidget*)> f);
    static void impostaCalendario(std::function<void(QWidget*)> f);

    // The routines the keys and buttons run (reachable from tests); the
    // buttons by their index in CmdI.
    void premi(int indice) { azionePulsante(indice); }
    void PulisciMovimento();
    void CaricaMovimento(const RigaMovimento* riga);
    void RicercaCampoMovimento();
    void CampoSuccessivo();
    void CampoPrecedente();
    void CalcolaQuote();
    void CalcolaFee();
    void cmdDataClick();
    // Checks field i; 0 when accepted, else the error number.
    int ControllaCampoMovimento(int campo);
    // A code box left (product, causal, modality): it holds the stored key
    // of the row its text names, else the code as the table's rule reads
    // it; the key the movement was loaded with (caricato) stays as it is.
    void codiceLasciato(QLineEdit* t, const QString& tabella, const QString& caricato);
    void ErroreMovimento(int errore);
    // The box an error number names: a numbered box, the unit value or the
    // units (null for none).
    QLineEdit* casellaDiErrore(int errore) const;
    // The product of the mandate in box 2 into box 4 (disabled once known),
    // with its currency and category; GesMovim recomputes the units.
    void ProdottoMandato();

protected:
    EditorMovimento(VarianteEditor variante, QWidget* parent);
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void costruisci();
    void ImpostaFiltriCampi();
    bool apriTabelle();
    void chiudiTabelle();
    void caricaDaSessione();
    bool tastoFinestra(QWidget* w, QKeyEvent* ke);
    // `ritorno`: the focus is back in a box whose leaving was refused.
    void entrato(int campo, bool ritorno);
    void uscito(int campo);
    bool puoFuoco(int campo) const;
    void daiFuoco(int campo);
    void spostaFuoco(int campo);
    void spostaFuoco(QLineEdit* casella);
    // What a blank box is filled with as it is left: the product's currency
    // (10, 14), the day's rate of the unit value's currency (15, and with a
    // currency of 14). Nothing when there is none to propose; the save
    // refuses the blank box then.
    void proponiSeVuota(int campo);
    // What the figures the window works out (the rate, the unit value, the
    // units) come from, each source as far as it enters them: the rate from
    // the product and the unit value's currency; the unit value from the
    // product and the day; the units from those, the causal's sign ("+" or
    // not: fees and commissions come off for a "+" causal alone), the two
    // currencies, the amount, the fees, the commissions, the rate (where it
    // converts the amount: not with both in one currency, nor with units
    // fixed at 1) and the unit value. A percentage enters none of them.
    struct FontiFigure {
        QString cambio, valore;
        QStringList quote;
        bool operator==(const FontiFigure&) const = default;
    };
    FontiFigure fonti() const;
    // The one road to the figures after a source may have changed (a box
    // left, the calendar, a look-up, the mandate's product): a source typed
    // back to what the loaded movement showed takes back the figure behind
    // it; a figure all of whose sources are back at what was loaded shows
    // what was loaded again; one whose sources differ is worked out anew,
    // and nothing loaded comes back. Nothing when no source changed since
    // the figures were last in step with them, unless `forza` (a blank unit
    // value left, which the window fills with the day's).
    void figureDalleFonti(bool forza = false);
    // A box as the loaded movement showed it.
    struct CasellaCaricata {
        QLineEdit* casella = nullptr;
        QString testo;
        std::optional<double> cifra;
    };
    struct FigureCaricate {
        FontiFigure fonti;
        // The rate, the unit value, the units and the other figure boxes
        // the user types.
        std::vector<CasellaCaricata> caselle;
        double quote = 0;
    };
    void ricordaFigure();
    const CasellaCaricata* caricata(const QLineEdit* casella) const;
    void mostraCaricata(const QLineEdit* casella);
    // A loaded figure box the user typed back to the text it was loaded
    // with, or to the very figure behind it: it takes that figure again and
    // true is given. A stored 0 a rule would refuse when typed (a fund
    // without unit values) is what was loaded, and is kept.
    bool tornataCaricata(QLineEdit* casella);
    QString monetaProposta() const;
    std::optional<double> cambioProposto(const QString& moneta) const;
    // The day's rate of the currency in 14 into 15 (blank when it has none);
    // false when it has none.
    bool proponiCambio();
    // The boxes a blank of which the window fills with what it proposes.
    std::array<QLineEdit*, 5> caselleProposte() const;
    // A figure box whose text no reading fits, refused on leaving it.
    void rifiutaCasella(int errore, QLineEdit* casella);
    // At a save: the error of the first box from the currency on that its
    // check refuses, or that is blank where a figure is needed (0 none).
    int casellaErrata();
    // A refusal at a save: the box's error, the focus on it.
    void rifiutaAlSalvataggio(int errore, QLineEdit* casella);
    // A confirm from the keyboard: the box in hand checked as if left;
    // false when it is refused (or its date not confirmed).
    bool lasciaCasellaInMano();
    // The box is being left for a confirm button (clicked, or Alt+C): a
    // blank box filled on the way holds the confirm back, so that what the
    // window proposed is seen before it is stored.
    bool uscitaVersoConferma(Qt::FocusReason motivo) const;
    static bool vuota(const QLineEdit* t);
    // A refusal shown while the focus goes back to its box: a confirm
    // given meanwhile (the click that left the box) does nothing more.
    void segnaRifiuto();
    void leggiProdotto(const QString& codice);
    void leggiTipoCategoria();
    double cambioDataMovimento(const QString& moneta, bool mostra);
    QString testoData() const;
    void mostraQuote(double quote);
    void mostraValore(double valore);
    int indiceCampo(const QObject* o) const;
    bool evidenziato(int campo) const;
    bool gesMovim() const { return m_var == VarianteEditor::GesMovim; }
    void caricaRiga(const RigaMovimento& r);
    void azionePulsante(int indice);
    void applicaCliente(const RiempimentoLista& r, int clientePrima);
    void lineaScelta(const SceltaLista& l);
    std::optional<int> controlliSalvataggio();
    // The boxes as a save reads them.
    CampiMovimento campi(int giorno) const;
    // The loaded movement kept as the load left the boxes: a save writes a
    // column anew only where a box it depends on changed since.
    void ricordaCaricato(const RigaMovimento& r);
    std::optional<ColonneMovimento> colonne(int giorno);
    bool domandaDuplicato(int giorno, int codice);
    void domandaExtra(bool chiedi);
    bool mostraEsito(const Esito& e);
    Esito cancella(int codice, const QString& archivio, bool mandatoRifilato);
    void confermaGesMovim();
    void eliminaGesMovim();
    void confermaReale(int giorno);
    void eliminaReale();
    void salvaSimulato(int giorno);
    void eliminaSimulato();

    VarianteEditor m_var;
    bool m_preparato = false;
    bool m_pronto = false;
    std::array<QLineEdit*, 18> m_txt{};
    std::array<int, 18> m_filtri{};
    QLineEdit* m_merDes = nullptr;
    QLineEdit* m_cauDes = nullptr;
    QLineEdit* m_modDes = nullptr;
    QLineEdit* m_numQuote = nullptr;
    QLineEdit* m_valQuote = nullptr;
    QLineEdit* m_ltipo = nullptr;
    QLabel* m_lbCmb = nullptr;        // lbCmbMon in GesMovim, lbCmb in AggMovCl
    QLabel* m_lbCcli = nullptr;
    QLabel* m_lbFee = nullptr;
    QLabel* m_lbIndice = nullptr;
    QLabel* m_lbQuote = nullptr;
    QLabel* m_lbCambio = nullptr;
    QLabel* m_label2 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QPushButton* m_cmdData = nullptr;
    std::array<QPushButton*, 5> m_cmd{};
    QListWidget* m_lista = nullptr;
    ListaMovimento* m_pick = nullptr;  // the holder and mandate pick list on m_lista
    QFrame* m_picture1 = nullptr;     // AggMovCl: "SIMULATI"
    QFrame* m_picture2 = nullptr;     // AggMovCl: "REALI"

    // Window members.
    int m_campoCorrente = 1;
    bool m_occupato = false;          // the window writes into its fields
    bool m_salta = false;             // the next exit and entry do nothing
    bool m_sceltaDaTastiera = false;  // the pick list's line taken with Enter
    bool m_rifiutoInSospeso = false;  // see segnaRifiuto
    bool m_uscitaPerConferma = false; // Alt+C leaving the box in hand
    bool m_versoConferma = false;     // the box being left goes to a confirm
    // The box last entered, with its text and figure then (Ctrl+R).
    QLineEdit* m_casellaEntrata = nullptr;
    QString m_testoEntrata;
    std::optional<double> m_cifraEntrata;
    // The box the focus is sent back to after its leaving was refused: going
    // back into it is no new entry (what it held when the user came into it
    // stays what Ctrl+R gives back and what tells a change).
    QLineEdit* m_ritorno = nullptr;
    // The figures as the loaded movement showed them (none for a new one),
    // and the sources as they stood when the figures were last worked out.
    std::optional<FigureCaricate> m_figureCaricate;
    FontiFigure m_fontiInPasso;
    GiorniFinestra m_giorni;
    QString m_monetaProdotto;
    QString m_dataEntrata;
    QString m_prodottoEntrata;
    QString m_prodottoLetto;          // the product whose currency and rate the boxes took: its stored key
    QString m_indiciMancanti;         // product|day already told to have no unit value
    QString m_valoreDigitato;         // the text last typed into ValQuote
    QString m_segnoCausale;
    QString m_tipoCategoria = QStringLiteral(" ");
    int m_giI = 0;
    int m_modo = 0;                   // GesMovim: 0 nothing, 1 insert, 2 change
    bool m_apertoSuMovimento = false; // GesMovim
    QString m_tipoCaricato = QStringLiteral(" ");   // AggMovCl
    QString m_pianoCaricato;          // AggMovCl: the mandate's modality as loaded
    bool m_daReale = false;           // AggMovCl
    double m_quote = 0;
    std::optional<MovimentoCaricato> m_caricato;   // none for a new movement
    bool m_tabelleAperte = false;
    bool m_primoFuoco = false;        // the next focus is the window's first
    PeriodoCustodito m_periodo{this};   // the session's period option, back when the window closes
};

class GesMovim : public EditorMovimento {
    Q_OBJECT
public:
    explicit GesMovim(QWidget* parent = nullptr);
};

class AggMovCl : public EditorMovimento {
    Q_OBJECT
public:
    explicit AggMovCl(QWidget* parent = nullptr);
};

// Fills the openers of MenuHooks (apriGesMovim, apriAggMovCl).
void registraEditorMovimenti();

} // namespace vestra
