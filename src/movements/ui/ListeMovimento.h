#pragma once
// The pick list "Lista" of the movement windows (GesMovim, AggMovCl, ChkMov):
// one line per holder of a mandate, or per mandate of a client, shown over
// the top of the window; the user takes a line with a double click or Enter.
//
// How a window uses it:
//
//     m_lista = new ListaMovimento(ui->Lista, VarianteLista::GesMovim, this);
//     connect(m_lista, &ListaMovimento::scelta, this, [this](const SceltaLista& s) {
//         // write s.mandato into Txt(2), s.nome into Txt(3), s.cliente into
//         // LbCcli, fill the product of the mandate, move the focus on
//     });
//     connect(m_lista, &ListaMovimento::vuota, this, [this] { /* focus back to Txt(current field) */ });
//
//     // F4 on the mandate field (Txt(2); Txt(1) in ChkMov):
//     const RiempimentoLista r = m_lista->cointestatariMandato(Txt(2)->text(), glCliCodice);
//     if (r.clienteDeciso) { /* one mandate: client r.cliente, name r.nomeCliente */ }
//     if (r.mandati > 0) m_lista->mostra();
//     // F4 on the client field (Txt(3); Txt(2) in ChkMov):
//     const RiempimentoLista r = m_lista->mandatiCliente(Txt(3)->text(), Txt(2)->text(), gsMandato);
//     if (r.mandati > 0) m_lista->mostra();
//
// A fill clears the list first and leaves the lines' mandate and client code
// as item data: the pick never reads them back out of the line's text. The
// fill does not touch the session's current client or mandate: the window
// applies r.primoMandato (gsMandato) and r.cliente as its rules say. A read
// failure is shown to the user here ("ERRORE IN LETTURA ARCHIVIO") and
// leaves the list empty (r.ok false).
//
// The list's own events: showing it after a fill with lines (mostra(), not
// mostraSenzaFuoco()), a mouse press, or entering a list that has lines puts
// it in use (attiva(): the window's field checks then do nothing); entering
// an empty one emits vuota(). Enter or a double click takes the
// selected line (scelta(), the list hides); F2 (ChkMov) or leaving the list
// any other way (Tab, a click elsewhere) takes nothing (annullata()).
// ChkMov also hides the list when it is left and grows it, on entry, to one
// line more than it holds, down to the bottom of the window.
#include "movements/ListeMovimentoDati.h"

#include <QObject>
#include <QPointer>

class QListWidget;

namespace vestra {

struct SceltaLista {
    QString mandato;
    int cliente = 0;
    QString nome;
};

class ListaMovimento : public QObject {
    Q_OBJECT
public:
    // The list widget is the window's (objectName "Lista"); it is hidden here.
    ListaMovimento(QListWidget* lista, VarianteLista variante, QObject* parent = nullptr);

    QListWidget* lista() const { return m_lista; }
    VarianteLista variante() const { return m_variante; }

    // The two fills. The mandate text is what the mandate field holds; the
    // current client is glCliCodice (0 none). ancheChiusi: the client search
    // takes closed clients too (GesMovim); ChkMov never does.
    RiempimentoLista cointestatariMandato(const QString& testoMandato, int clienteCorrente);
    RiempimentoLista mandatiCliente(const QString& testoCliente, const QString& testoMandato,
                                    const QString& mandatoCorrente);

    // Shows the list and gives it the focus (the caller's step after a fill
    // with at least one mandate).
    void mostra();
    // Shows the list without taking the focus: keys typed go on to the box
    // that has it, and the list is in use only once the user moves into it.
    void mostraSenzaFuoco();
    void nascondi();

    // The list is in use: the window's key handler sends Enter here and its
    // field exits run no check.
    bool attiva() const { return m_attiva; }
    // Lines after a fill; after a pick the position of the line taken
    // (-1 none, and -1 when an empty list was entered or the pick cancelled).
    int contatore() const { return m_contatore; }

    // Enter or a double click: takes the selected line.
    void scegli();
    // F2 in ChkMov: takes nothing.
    void annulla();
    // ChkMov: one line more than the list holds, down to the bottom of the
    // window (on entry, and again when the window is resized).
    void adattaAltezza();

Q_SIGNALS:
    void scelta(const vestra::SceltaLista& scelta);
    void vuota();
    void annullata();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void riempi(const RiempimentoLista& r);
    void entrata();
    void uscita();
    ContestoLista contesto() const;

    QListWidget* m_lista = nullptr;   // the window's child
    VarianteLista m_variante;
    bool m_attiva = false;
    bool m_inScelta = false;
    int m_contatore = 0;
};

} // namespace vestra

Q_DECLARE_METATYPE(vestra::SceltaLista)
