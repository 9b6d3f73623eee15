// The causal editor reached as a user reaches it: the check, "Varie..." >
// "Situazione cliente", a mandate's movements, "&NUOVO", F4 on the movement
// editor's causal box, the code typed in the list, "&GESTISCI". A stored
// causal shows its own sign and action, whatever its type's list would
// propose; a confirm that changes nothing (boxes entered and left by Tab,
// a click and Enter; "&CONFERMA" by a click and by Alt+C) keeps every
// column to the bit, NULL and a description longer than the box included.
// A type changed works the sign and the action out anew.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QMap>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Messaggi.h"
#include "support/RigheEsatte.h"
#include "tables/ui/GesCaus.h"

namespace vestra::test {
namespace {

const QString kLunga = QStringLiteral("REINVESTIMENTO DEI PROVENTI ") + QString(227, QLatin1Char('X'));

class CausaleInvariata : public ProgrammaProva {
protected:
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        ASSERT_EQ(kLunga.size(), 255);
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
                                             " ('ZRE', 'REINVESTIMENTO', '+', 'R', 0),"
                                             " ('ZFU', 'FUORI LISTA', 'N', 'T', 91),"
                                             " ('ZSC', 'SCONOSCIUTA', '-', 'V', 55),"
                                             " ('ZLU', ?, '-', 'P', 10),"
                                             " ('ZND', NULL, '+', 'V', 1),"
                                             " ('ZNA', 'SENZA AZIONE', '-', 'Y', NULL),"
                                             " ('ZCE', 'CEDOLA', 'N', 'Y', 90)"),
                              {kLunga}));
    }

    QString mandato()
    {
        return db().scalar(QStringLiteral("SELECT MIN(m.ManMandato) FROM Mandati m JOIN Cointestatari c"
                                          " ON c.CoMandato = m.ManMandato WHERE c.CoCliente = ?"),
                           {kCliente})
            .toString()
            .trimmed();
    }

    // The causal editor from the main frame; `passo` runs in it.
    void nelleCausali(const std::function<void(GesCaus*)>& passo)
    {
        const QString m = mandato();
        ASSERT_FALSE(m.isEmpty());
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        ASSERT_NE(ck, nullptr) << "no check";
        prova::scrivi(ck->Txt(1), QString::number(kCliente));
        prova::tab(ck->Txt(1));
        prova::finche([ck] { return ck->clienteCorrente() == kCliente; });
        bool situazione = false, elenco = false, editore = false, causali = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                int riga = -1;
                for (int r = 0; r < sit->modello()->rowCount() && riga < 0; ++r)
                    if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato
                        && sit->modello()->riga(r).mandato.trimmed() == m)
                        riga = r;
                ASSERT_GE(riga, 0) << "mandate not in the situation";
                quandoApre<EleMovCl>(
                    [&](EleMovCl* l) {
                        quandoApre<AggMovCl>(
                            [&](AggMovCl* e) {
                                quandoApre<GesCaus>(
                                    [&](GesCaus* g) {
                                        passo(g);
                                        if (g->isVisible())
                                            esci(g);
                                    },
                                    &causali);
                                clic(e->txt(5));
                                prova::tasto(e->txt(5), Qt::Key_F4);
                                if (e->isVisible())
                                    esci(e);
                            },
                            &editore);
                        premi(l, QStringLiteral("&NUOVO"));
                        esci(l);
                    },
                    &elenco);
                const QPoint punto = sit->griglia()
                                         ->visualRect(sit->modello()->index(riga, sit->modello()->layout().colMandato))
                                         .center();
                doppioClic(sit->griglia()->viewport(), punto);
                if (sit->isVisible())
                    sit->reject();
            },
            &situazione);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
        ASSERT_TRUE(situazione && elenco && editore && causali)
            << "situation " << situazione << " list " << elenco << " editor " << editore << " causals " << causali
            << "; " << messaggi().toStdString();
    }

    // In the list: the code typed, "&GESTISCI".
    static void gestisci(GesCaus* g, const QString& codice)
    {
        prova::scrivi(g->findChild<QLineEdit*>(QStringLiteral("CodTab")), codice);
        premi(g, QStringLiteral("&GESTISCI"));
        ASSERT_FALSE(g->findChild<QWidget*>(QStringLiteral("pctDati"))->isHidden()) << codice.toStdString();
    }

    static QStringList riga(const QString& codice)
    {
        return prova::righeEsatte(QStringLiteral("TabCausali"), QStringLiteral("Codice = ?"), {codice});
    }
};

TEST_F(CausaleInvariata, AnUnchangedConfirmByClickOrAltCKeepsTheStoredRow)
{
    struct Caso {
        const char* codice;
        const char* segno;       // shown
        const char* tipo;        // the type's entry shown
        const char* azione;      // the action's entry shown ("" none)
        int lunghezza;           // of the description shown
    };
    const Caso casi[] = {
        {"ZRE", "+", "R=REINVESTIMENTO", "Versamento Iniziale", 14},
        {"ZFU", "N", "T=TRASFERIMENTO", "Distacco Cedola (decrementa Inv.Eff)", 11},
        {"ZSC", "-", "V=VERSAMENTO", "55", 11},
        {"ZLU", "-", "P=PRELIEVO", "Liquidazione Parziale", 255},
        {"ZND", "+", "V=VERSAMENTO", "Versamento Successivo", 0},
        {"ZNA", "-", "Y=CEDOLA", "", 12},
        {"ZCE", "N", "Y=CEDOLA", "Pagamento Dividendi", 6},
    };
    QMap<QString, QStringList> prima;
    for (const Caso& k : casi)
        prima[QString::fromLatin1(k.codice)] = riga(QString::fromLatin1(k.codice));
    nelleCausali([&](GesCaus* g) {
        auto* descrizione = g->findChild<QLineEdit*>(QStringLiteral("Txt(1)"));
        auto* segno = g->findChild<QLineEdit*>(QStringLiteral("Txt(2)"));
        auto* tipo = g->findChild<QComboBox*>(QStringLiteral("cmbCaus"));
        auto* azione = g->findChild<QComboBox*>(QStringLiteral("cmbAzione"));
        auto* conferma = g->findChild<QPushButton*>(QStringLiteral("CmdT(0)"));
        for (const bool conAltC : {false, true}) {
            for (const Caso& k : casi) {
                const QString codice = QString::fromLatin1(k.codice);
                SCOPED_TRACE(codice.toStdString() + (conAltC ? " Alt+C" : " click"));
                msgbox_script::clear();
                gestisci(g, codice);
                EXPECT_EQ(segno->text(), QString::fromLatin1(k.segno));
                EXPECT_EQ(tipo->currentText(), QString::fromLatin1(k.tipo));
                EXPECT_EQ(azione->currentText(), QString::fromLatin1(k.azione));
                EXPECT_EQ(descrizione->text().size(), k.lunghezza);
                if (!conAltC) {
                    // Every box entered and left by Tab, "&CONFERMA" clicked.
                    clic(descrizione);
                    prova::tasti(QStringLiteral("\t\t\t"));
                    EXPECT_EQ(QApplication::focusWidget(), azione);
                    clic(conferma);
                } else {
                    // Enter from the description to the sign, a click back
                    // into the description, Alt+C there.
                    clic(descrizione);
                    prova::tasto(descrizione, Qt::Key_Return);
                    EXPECT_EQ(QApplication::focusWidget(), segno);
                    clic(descrizione);
                    prova::altC(descrizione, conferma);
                }
                EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
                EXPECT_TRUE(g->findChild<QWidget*>(QStringLiteral("pctDati"))->isHidden()) << "not confirmed";
                EXPECT_EQ(riga(codice), prima[codice]) << prova::testoRighe(riga(codice));
            }
        }
    });
}

TEST_F(CausaleInvariata, ATypeOrActionChangedWorksTheSignOutAnew)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                         " VALUES ('ZVE', NULL, '-', 'V', 1)")));
    nelleCausali([&](GesCaus* g) {
        auto* segno = g->findChild<QLineEdit*>(QStringLiteral("Txt(2)"));
        auto* tipo = g->findChild<QComboBox*>(QStringLiteral("cmbCaus"));
        auto* azione = g->findChild<QComboBox*>(QStringLiteral("cmbAzione"));
        // The type: from deposit to reinvestment, its one action and sign.
        gestisci(g, QStringLiteral("ZVE"));
        EXPECT_EQ(segno->text(), QStringLiteral("-"));
        scegli(tipo, QStringLiteral("R="));
        EXPECT_EQ(segno->text(), QStringLiteral("N"));
        EXPECT_EQ(azione->currentText(), QStringLiteral("Reinverstimento"));
        premi(g, QStringLiteral("&CONFERMA"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT quote(Descrizione) || Segno || Tipo || Azione FROM TabCausali"
                                             " WHERE Codice = 'ZVE'"))
                      .toString(),
                  QStringLiteral("NULLNR60"));

        // The action: the reinvestment of a causal stored with another
        // group's action and a sign of its own.
        gestisci(g, QStringLiteral("ZRE"));
        EXPECT_EQ(azione->currentText(), QStringLiteral("Versamento Iniziale"));
        // Its own entry comes after the type's list: one up, by the keyboard.
        clic(azione);
        if (QWidget* p = QApplication::activePopupWidget())
            prova::tasto(p, Qt::Key_Escape);
        prova::tasto(azione, Qt::Key_Up);
        EXPECT_EQ(azione->currentText(), QStringLiteral("Reinverstimento"));
        EXPECT_EQ(segno->text(), QStringLiteral("N"));
        premi(g, QStringLiteral("&CONFERMA"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descrizione || Segno || Tipo || Azione FROM TabCausali"
                                             " WHERE Codice = 'ZRE'"))
                      .toString(),
                  QStringLiteral("REINVESTIMENTONR60"));
    });
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
}

// The code of the causal in hand typed over with another stored causal's,
// key by key, in the editor reached from the movement editor: "&CONFERMA"
// asks first, No the default. No keeps both rows to the bit and the panel
// as typed; Yes writes the causal in hand over the other, as the confirm
// did before; the causal opened is kept.
TEST_F(CausaleInvariata, ACodeTypedOverAnotherStoredOneIsAskedFirst)
{
    const QStringList ze = riga(QStringLiteral("ZRE"));
    const QStringList zc = riga(QStringLiteral("ZCE"));
    nelleCausali([&](GesCaus* g) {
        auto* codice = g->findChild<QLineEdit*>(QStringLiteral("Cod2"));
        for (const int risposta : {vbNo, vbYes}) {
            SCOPED_TRACE(risposta == vbYes ? "Yes" : "No");
            msgbox_script::clear();
            gestisci(g, QStringLiteral("ZRE"));
            clic(codice, QPoint(codice->width() - 4, codice->height() / 2));
            prova::tasto(codice, Qt::Key_End);
            for (int i = 0; i < 3; ++i)
                prova::tasto(codice, Qt::Key_Backspace);
            prova::tasti(QStringLiteral("ZCE"));
            ASSERT_EQ(codice->text(), QStringLiteral("ZCE"));
            msgbox_script::pushAnswer(risposta);
            premi(g, QStringLiteral("&CONFERMA"));
            ASSERT_EQ(msgbox_script::shown().size(), 1u) << messaggi().toStdString();
            EXPECT_EQ(msgbox_script::shown()[0].text, QStringLiteral("CODICE ZCE GIA' ESISTENTE: LO SOSTITUISCO?"));
            EXPECT_EQ(msgbox_script::shown()[0].buttons, vbYesNo + vbExclamation + vbDefaultButton2);
            EXPECT_EQ(riga(QStringLiteral("ZRE")), ze) << prova::testoRighe(riga(QStringLiteral("ZRE")));
            if (risposta == vbNo) {
                EXPECT_EQ(riga(QStringLiteral("ZCE")), zc) << prova::testoRighe(riga(QStringLiteral("ZCE")));
                EXPECT_FALSE(g->findChild<QWidget*>(QStringLiteral("pctDati"))->isHidden());
                EXPECT_EQ(QApplication::focusWidget(), codice);
                premi(g->findChild<QWidget*>(QStringLiteral("pctDati")), QStringLiteral("&USCITA"));
            } else {
                EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descrizione || Segno || Tipo || Azione FROM TabCausali"
                                                     " WHERE Codice = 'ZCE'"))
                              .toString(),
                          QStringLiteral("REINVESTIMENTO+R0"));
                EXPECT_TRUE(g->findChild<QWidget*>(QStringLiteral("pctDati"))->isHidden());
            }
        }
    });
}

} // namespace
} // namespace vestra::test
