/*
 * Loads the export settings and the sheet rows of products and categories, storing a default
 * placement when there is none, and sums a client's recent movements per sheet row. The product
 * vector from the loader is also what SaldiRecenti::inizia turns into its code-to-row map. After
 * inizia, movimento gathers amounts for the current mandate alone and mandatoTenuto adds them to
 * the totals, so a mandate's movements must arrive together and in date order. Failed database
 * calls do not stop the loading: they are logged and listed in errori.
 */
#include "situation/EsportazioneSaldi.h"

#include <QSqlQuery>
#include <QtDebug>

#include "core/ModuliStampa.h"
#include "core/Percorsi.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ini/Ini.h"

namespace vestra {

const std::vector<RigaProdottoExpo> kProdottiExpoPredefiniti = {
    {8, "0084"},  {9, "0083"},  {10, "0082"}, {11, "0072"}, {12, "0073"}, {13, "0071"}, {14, "0079"},
    {15, "0074"}, {18, "0067"}, {19, "0069"}, {20, "0068"}, {21, "0034"}, {22, "0078"}, {25, "0064"},
    {26, "0035"}, {29, "0037"}, {30, "0066"}, {31, "0077"}, {33, "0033"}, {34, "0076"}, {36, "0063"},
    {37, "0087"}, {38, "0085"}, {40, "0038"}, {41, "0039"}, {42, "0086"}, {43, "0036"}, {45, "0032"},
    {46, "0031"}, {47, "0029"}, {48, "0030"}, {50, "0040"}, {51, "0041"}, {52, "0042"}, {53, "0043"},
};

namespace {

// Highest index of the default vector. The default rows index it unchecked, so none may exceed
// this; they end at 53, leaving 54 and 55 empty.
constexpr int kUltimaRigaPredefinita = 55;

// Reads the connection's last error, so it must be called straight after the failed statement,
// before another one or a rollback.
void espSaldiErrore(TabelleEspSaldi& t, const QString& cosa)
{
    const QString testo = cosa + QStringLiteral(": ") + db().lastError();
    qWarning().noquote() << "Esportazione saldi:" << testo;
    t.errori << testo;
}

// A missing placement: created with the default rows, kept in memory even
// when the table cannot be written.
void espSaldiCreaProdotti(TabelleEspSaldi& t)
{
    t.prodotti = QVector<QString>(kUltimaRigaPredefinita + 1);
    for (const RigaProdottoExpo& r : kProdottiExpoPredefiniti)
        t.prodotti[r.riga] = QString::fromLatin1(r.codice);
    CreaTabProdExpo();
    Transaction tr;
    for (const RigaProdottoExpo& r : kProdottiExpoPredefiniti) {
        if (!db().exec(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES (?, ?, ?)"),
                       {QString::fromLatin1(r.codice), r.riga, kColonnaExpoPredefinita})) {
            espSaldiErrore(t, QStringLiteral("TabProdExpo"));
            return;   // the transaction rolls back: all rows or none
        }
    }
    if (!tr.commit())
        espSaldiErrore(t, QStringLiteral("TabProdExpo"));
}

} // namespace

ImpostazioniEspSaldi ImpostazioniEspSaldi::daIni()
{
    const Percorsi& p = percorsi();
    const QString sez = QStringLiteral("PARAMETRI");
    ImpostazioniEspSaldi i;
    i.attiva = LeggiIni(p.gsFileIni, sez, QStringLiteral("EspSaldi")).left(1).toUpper() == QLatin1String("S");
    i.causali0 = LeggiIni(p.gsFileIniServer, sez, QStringLiteral("Causali0"));
    i.causali1 = LeggiIni(p.gsFileIniServer, sez, QStringLiteral("Causali1"));
    bool ok = false;
    const int g = LeggiIni(p.gsFileIni, sez, QStringLiteral("EspSaldiG")).toInt(&ok);
    // Blank, non-numeric or out-of-range text, such as "300" or "-1", gives 40; 0 is accepted.
    i.giorni = ok && g >= 0 && g <= 255 ? g : 40;
    return i;
}

TabelleEspSaldi CaricaTabelleEspSaldi()
{
    TabelleEspSaldi t;
    if (!db().hasTable(QStringLiteral("TabProdExpo"))) {
        espSaldiCreaProdotti(t);
    } else {
        // Row 0 is left out because index 0 means "no row" to SaldiRecenti. When two products
        // share a row, the one read last stays.
        QSqlQuery q = db().query(QStringLiteral("SELECT Codice, Riga FROM TabProdExpo WHERE Riga > 0 ORDER BY Riga"));
        if (!q.isActive())
            espSaldiErrore(t, QStringLiteral("TabProdExpo"));
        while (q.next()) {
            const int riga = q.value(1).toInt();
            if (riga >= t.prodotti.size())
                t.prodotti.resize(riga + 1);
            t.prodotti[riga] = q.value(0).toString();
        }
    }

    QSqlQuery c = db().query(QStringLiteral("SELECT Codice, Riga FROM TabCategExpo WHERE Riga >= 0 ORDER BY Riga"));
    if (!c.isActive()) {
        espSaldiErrore(t, QStringLiteral("TabCategExpo"));
        return t;
    }
    // Unlike products, categories are packed one after the other: rows 401 and 403 become indexes
    // 1 and 2.
    while (c.next()) {
        t.categorie << c.value(0).toString();
        if (t.rigaCategorie == 0)
            t.rigaCategorie = c.value(1).toInt();
    }
    // The vector starts with one empty entry, so a size above 1 means at least one category was
    // read.
    if (t.categorie.size() > 1)
        return t;

    // No placement yet: the categories of a class above "0" one after the
    // other under the block's row.
    t.rigaCategorie = kRigaCategorieExpo;
    QSqlQuery cat = db().query(
        QStringLiteral("SELECT Codice FROM TabCategorie WHERE BuoniCattivi > '0' ORDER BY Codice"));
    if (!cat.isActive()) {
        espSaldiErrore(t, QStringLiteral("TabCategorie"));
        return t;
    }
    while (cat.next())
        t.categorie << cat.value(0).toString();
    cat.finish();
    Transaction tr;
    // Index 0 is the empty entry. An early return rolls the inserts back, yet the categories stay
    // in memory for this run.
    for (int i = 1; i < t.categorie.size(); ++i) {
        if (!db().exec(QStringLiteral("INSERT INTO TabCategExpo (Codice, Riga) VALUES (?, ?)"),
                       {t.categorie[i], kRigaCategorieExpo + i})) {
            espSaldiErrore(t, QStringLiteral("TabCategExpo"));
            return t;
        }
    }
    if (!tr.commit())
        espSaldiErrore(t, QStringLiteral("TabCategExpo"));
    return t;
}

// ---- Recent movements -------------------------------------------------------------

void SaldiRecenti::inizia(const ImpostazioniEspSaldi& imp, const QVector<QString>& prodotti, int dataA)
{
    imp_ = imp;
    // The first day is inside the window: dataA 45000 with 40 days starts at 44960.
    inizioFinestra_ = dataA - imp.giorni;
    righe_.clear();
    // A product placed on several rows is gathered on the lowest one.
    for (int i = 1; i < prodotti.size(); ++i)
        if (!prodotti[i].isEmpty() && !righe_.contains(prodotti[i]))
            righe_.insert(prodotti[i], i);
    for (int k = 0; k < 3; ++k) {
        recenti_[k].assign(size_t(prodotti.size()), 0.0);
        totali_[k].assign(size_t(prodotti.size()), 0.0);
    }
    serie_.clear();
    mandato_.clear();
    inMandato_ = false;
}

void SaldiRecenti::nuovoMandato(const QString& mandato)
{
    // A mandate that was not kept leaves nothing behind for the next one.
    mandato_ = mandato;
    // Tells "no mandate yet" apart from a mandate whose code is empty.
    inMandato_ = true;
    serie_.clear();
    for (auto& r : recenti_)
        std::fill(r.begin(), r.end(), 0.0);
}

void SaldiRecenti::movimento(const MovimentoLavoro& m)
{
    if (!inMandato_ || m.mandato != mandato_)
        nuovoMandato(m.mandato);
    const int riga = righe_.value(m.prodotto, 0);
    const bool recente = m.data >= inizioFinestra_;
    // An empty causal code is in no list.
    auto inLista = [&m](const QString& lista) { return !m.causale.isEmpty() && lista.contains(m.causale); };
    // Assigned, not added: of two listed movements of 100 and then 150 in one mandate, 150
    // remains.
    if (riga > 0 && recente) {
        if (inLista(imp_.causali0))
            recenti_[0][size_t(riga)] = m.importo;
        if (inLista(imp_.causali1))
            recenti_[1][size_t(riga)] = m.importo;
    }
    if (m.azione != 21)
        return;
    // A series is found by exact amount. With 40 days, equal transfers on days 0, 30 and 60 reach
    // a count of 3; one on day 100 blanks the entry and is not counted itself, so day 130 starts
    // at 1. Movements older than the window still build the count.
    auto s = std::find_if(serie_.begin(), serie_.end(), [&m](const Serie& x) { return x.importo == m.importo; });
    if (s == serie_.end()) {
        serie_.push_back({m.importo, m.data, 1});
        // push_back may move the elements, so the iterator is taken again.
        s = serie_.end() - 1;
    } else if (m.data - s->data >= imp_.giorni) {
        *s = Serie();   // broken: a later movement of the amount starts again
    } else {
        s->data = m.data;
        ++s->conteggio;
    }
    if (recente && riga > 0 && s->conteggio > 2)
        recenti_[m.causale == QLatin1String("002") ? 1 : 2][size_t(riga)] = m.importo;
}

// Call it after the mandate's last movement and before the next mandate's first, which would wipe
// the amounts. Zeroing them keeps a second call from adding them twice.
void SaldiRecenti::mandatoTenuto()
{
    for (int k = 0; k < 3; ++k)
        for (size_t i = 0; i < recenti_[k].size(); ++i) {
            totali_[k][i] += recenti_[k][i];
            recenti_[k][i] = 0;
        }
}

} // namespace vestra
