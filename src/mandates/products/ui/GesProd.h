#pragma once
// GesProd, "GESTIONE PRODOTTI": one product of TabProdotti with its split
// over categories, shown modally. The opener names the product (mode "9":
// shown, or started new under that code when no product has it) or hands
// presets for a new one (mode 1); it gets back whether product data were
// saved or deleted (pgChange).
//
// The window is split in two files: GesProd.cpp (controls, opening, display,
// keys and field entry) and GesProdComandi.cpp (the four commands, the field
// checks, the look-ups and the buttons beside the lists).
#include "mandates/products/EsportazioneProdotto.h"
#include "mandates/products/RipartizioneProdotto.h"
#include "platform/ui/CaselleCaricate.h"
#include "platform/ui/FigureDerivate.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class Griglia;
class ModelloRipartizione;

// What the opener sets before the window is shown.
struct ParametriGesProd {
    QString plGestIns = QStringLiteral("9");
    QString plCodProd;
    QString plDesProd;   // mode 1: description and issuer's description
    QString PlMoneta;    // mode 1: currency
    QString PlDitta;     // mode 1: "A" ticks chkCorvel
    QString plISIN;      // mode 1
    int plPosX = 0;      // twips; both above 0: the window opens there
    int plPosY = 0;
};

class GesProd : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCampi = 22;

    explicit GesProd(QWidget* parent = nullptr);
    ~GesProd() override;

    // The load of the window for the opener's parameters.
    void Carica(const ParametriGesProd& p);
    // Opens the editor modally; returns pgChange.
    static int apri(QWidget* opener, const ParametriGesProd& p);

    bool pgChange() const { return m_pgChange; }
    QLineEdit* Txt(int i) const { return m_txt[size_t(i)]; }
    QString testo(int i) const;
    void impostaTesto(int i, const QString& t);
    int giI() const { return m_giI; }
    int campoAttivo() const { return iCampoAttivo; }
    ModelloRipartizione* ripartizione() const { return m_ripartizione; }

    // ---- Display (GesProd.cpp) ----
    void VisualizzaProdotto(const QString& codiceChiesto);
    void PulisciCampi();
    void CalcolaFee();
    void CaricaCategorie();
    void CaricaGruppi(int lista);
    void TotaleRipartizione();
    void CampoSuccessivo();
    void CampoPrecedente();
    void VaiACampo(int i);

    // ---- Commands (GesProdComandi.cpp) ----
    // CmdT(0) "&CONFERMA", (1) "&USCITA", (2) "&ELIMINA", (3) "&DUPLICA".
    void CmdT_Click(int indice);
    // The period check (leaving Combo3): giI 0 or 9.
    int Combo3_Uscita();
    // The field check of box i, its message and the focus back there
    // (giI is left as found): false when the box is wrong.
    bool ControllaCampo(int i);
    // The checks the confirm runs first (the box in hand, the figures):
    // false, after the first wrong box's message and with the focus back
    // there.
    bool ricontrolla();
    void TxtNC_Uscita();
    // The new code of a duplicate: blank or in use is told and refused;
    // otherwise Cod2 takes it.
    bool NuovoCodiceValido();
    void ScegliValuta();
    void SistemaProdotti();
    void cmdData_Click(int k);
    void cmdCateg_Click();
    void cmdGruppi_Click(int g);
    void cmbCateg_Click();
    void Command1_Click();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    // GesProd.cpp
    void costruisci();
    QLineEdit* nuovaCasella(int i, int lunghezza);
    QWidget* nuovaData(int primo, int pulsante);
    bool ApriArchivioProdotti();
    void MostraProdotto();
    // The boxes that show the product's columns.
    QList<const QWidget*> caselleProdotto() const;
    // The fee percentage of the settings ("PercCommissioni"), 0 without it.
    static double PercentualeCommissioni();
    void entrato(int i);
    void uscito(int i);
    bool tastoGiu(QKeyEvent* e);
    // The program-wide keys, run around the focus flag.
    bool tastoFunzione(QKeyEvent* e);
    int indiceDi(const QObject* obj) const;
    bool puoAvereFuoco(int i) const;
    // GesProdComandi.cpp
    void conferma();
    void elimina();
    void MostraErroreProdotto();
    QString titoloErrore() const;

    ParametriGesProd m_par;
    int m_modo = 9;
    QString m_codiceAperto;          // the code the window was opened for
    std::optional<CodiceMemorizzato> m_riga;   // the product shown; none for a new one
    bool m_archivioAperto = false;
    RigheEsportazione m_esportazione;
    bool InCaricamento = false;
    bool fSaltaControllo = false;    // the focus flag
    int iCampoAttivo = 0;
    int m_giI = 0;
    std::array<int, kCampi + 1> TipoCampo{};
    QString m_categoria;
    std::array<QString, 2> m_gruppo;
    int m_classe = -1;
    int m_indici = 0;
    int m_dataScratch = 0;
    QString gsCodiceTrovato;
    QString gsDescrizioneTrovata;
    bool m_pgChange = false;
    QStringList m_vociCategorie{QStringLiteral(" ")};
    // The product as its boxes showed it when loaded, and its split: a
    // confirm writes only what the user changed.
    CaselleCaricate m_caricate;
    QVector<RigaRipartizione> m_righeCaricate;
    // The class proposed by the category: only when another category is
    // chosen, never for the one chosen again.
    FigureDerivate m_figure;

    std::array<QLineEdit*, kCampi + 1> m_txt{};
    QLineEdit* Cod2 = nullptr;
    QLineEdit* TxtNC = nullptr;
    QLineEdit* Des2 = nullptr;
    QLineEdit* DesDitta = nullptr;
    QCheckBox* chkCorvel = nullptr;
    QComboBox* cmbCateg = nullptr;
    std::array<QComboBox*, 2> cmbGruppi{};
    QComboBox* cmbBuoniCattivi = nullptr;
    QComboBox* cmbIndici = nullptr;
    QComboBox* cmbInvEff = nullptr;
    QComboBox* Combo3 = nullptr;
    std::array<QLabel*, 2> lbFee{};
    QFrame* pctRKT = nullptr;
    std::array<QLineEdit*, 3> txtRKT{};
    Griglia* TDBGrid1 = nullptr;
    ModelloRipartizione* m_ripartizione = nullptr;
    class DelegatoCategoria* m_delegato = nullptr;
    QLabel* lbTot = nullptr;
    QLabel* lbBC_Categ = nullptr;
    std::array<QPushButton*, 4> CmdT{};
    std::array<QPushButton*, 3> cmdData{};
    QPushButton* cmdCateg = nullptr;
    std::array<QPushButton*, 2> cmdGruppiBtn{};
    QPushButton* Command1 = nullptr;
};

// Makes the product pickers' ApriGestioneProdotti open this window.
void registraGesProd();

} // namespace vestra
