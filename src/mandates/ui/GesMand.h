#pragma once
// GesMand, "GESTIONE MANDATI ED INTESTATARI": the holder rows of the mandates
// by code prefix, client and type, or every jointly held mandate; the way
// into the mandate editor (GesMand1) for a row or for a new mandate, the
// insertion of a client as holder, and the holder-move window (AggCoint).
// Opened modally on gsMandato; leaves gsMandato, glCliCodice and gCliente
// as it last set them.
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vestra {

class GesMand : public QDialog {
    Q_OBJECT
public:
    explicit GesMand(QWidget* parent = nullptr);
    ~GesMand() override;

    void Carica();
    static void Apri(QWidget* opener);
    // Opened for a new mandate of `cliente`: his code and name in their
    // boxes, his mandates listed, the focus in the mandate box.
    static void ApriPerCliente(QWidget* opener, int cliente);
    void impostaCliente(int cliente);

    QLineEdit* Txt(int i) const { return m_txt[size_t(i)]; }
    QListWidget* lista() const { return Lista; }
    int pgI() const { return m_giI; }

    void CercaMandati();
    // The joint list (Check1 ticked).
    void CaricaCointestati();
    void ScegliRigaMandato(int riga);
    // Checks of the three boxes: giI 0 or the box's number.
    void ControllaCampoMandato(int i);
    void ErroreCodiceMandato();
    // 0 manage or insert, 1 exit, 2 holders, 3 confirm.
    void cmdRt_Click(int indice);
    // The insertion of the typed client as holder of the typed mandate.
    void InserisciCointestatario();
    // Leaving box i, as the focus does.
    void uscito(int i);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void entrato(int i);
    void RicercaCampoCliente();
    void fineComune();
    void abilitaComandi(bool si);
    void impostaTesto(int i, const QString& t);

    int m_giI = 0;
    bool InCaricamento = false;
    bool fSaltaControllo = false;
    bool fListaInUso = false;
    bool m_gestito = false;       // gfCampoGestito: a look-up is running
    QString sTipoRicerca = QStringLiteral(" ");
    int iCampoAttivo = 1;
    int iRigaScelta = -1;
    int m_n = 9;
    std::array<QLineEdit*, 4> m_txt{};
    QComboBox* cmbTipoMand = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* lbTit = nullptr;
    QListWidget* Lista = nullptr;
    std::array<QPushButton*, 4> cmdRt{};
    QLabel* lbHelp = nullptr;
};

void registraGesMand();

} // namespace vestra
