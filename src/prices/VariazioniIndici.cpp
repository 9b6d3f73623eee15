#include "prices/VariazioniIndici.h"

#include <QSqlQuery>

#include "core/lookups/TipoCategoria.h"
#include "platform/db/Database.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

constexpr int kGiornoMarcatore = 2;   // 01/01/1900: ordering rows, and the start of an invalid date
constexpr int kGiornoFisso = 109574;  // 31/12/2199: values typed by hand

const QString kErrore = QStringLiteral("ERRORE IN CALCOLO DELLE VARIAZIONI DEGLI INDICI");

void esegui(Database& d, const QString& sql, const QVariantList& binds = {})
{
    if (!d.exec(sql, binds))
        throw ErroreDati(d.lastError());
}

// The start or end value of a row: the value, the day of the row used (the
// day asked when no dated row was read) and whether that day differs.
struct Estremo {
    double valore = 0;
    int giorno = 0;
};

Estremo valuta(CacheIndici& cache, const QString& codice, int giorno)
{
    const ValoreIndice& v = cache.valore(codice, giorno);
    Estremo e;
    e.valore = v.valore;
    e.giorno = v.giornoRiga > kGiornoMarcatore ? v.giornoRiga : giorno;
    return e;
}

struct RigaVariata {
    qint64 id;
    QString codice;
};

// Values the listed products at the start and at the end day: each row's two
// values, their days (marked "#" when the value is of an earlier day) and the
// change in percent.
void ValorizzaVariazioni(Database& d, const RichiestaVariazioni& r, int fine, const QVector<RigaVariata>& righe)
{
    ScritturaVeloce st(d, QStringLiteral(
                              "UPDATE WVarIndici SET VOldVal = ?, VOldData = ?, VNoOldData = ?, VNewVal = ?,"
                              " VNewData = ?, VNoNewData = ?, VPercento = ? WHERE rowid = ?"));
    if (!st.ok())
        throw ErroreDati(st.error());
    CacheIndici cache(r.opzioni);
    const QString diesis = QStringLiteral("#"), spazio = QStringLiteral(" ");
    for (const RigaVariata& x : righe) {
        const Estremo vi = valuta(cache, x.codice, r.inizio);
        const Estremo vf = valuta(cache, x.codice, fine);
        // A start value of 0 has no change to show: 0, an empty cell.
        const double percento = vi.valore != 0 ? roundByFormat((vf.valore - vi.valore) * 100 / vi.valore, 2) : 0;
        st.bind(0, vi.valore);
        st.bind(1, vi.giorno);
        st.bind(2, vi.giorno != r.inizio ? diesis : spazio);
        st.bind(3, vf.valore);
        st.bind(4, vf.giorno);
        st.bind(5, vf.giorno != fine ? diesis : spazio);
        st.bind(6, percento);
        st.bind(7, x.id);
        if (!st.run())
            throw ErroreDati(st.error());
    }
}

} // namespace

EsitoVariazioni CalcolaVariazioni(const RichiestaVariazioni& r)
{
    EsitoVariazioni e;
    Database& d = db();
    Transaction tr(d);
    if (!tr.active()) {
        e.esito = Esito::fallito(kErrore, d.lastError());
        return e;
    }
    try {
        esegui(d, QStringLiteral("DELETE FROM WVarIndici"));
        // Each product with at least one row in Indici and an existing
        // category, once: EXISTS probes the product's first index entry
        // instead of joining every stored value.
        QString sql = QStringLiteral(
            "INSERT INTO WVarIndici (VCodice, VDescrizione, VCategoria, VMoneta, VOldVal, VNewVal, VPercento,"
            " VOldData, VNewData, VNoIndici, VNoOldData, VNoNewData)"
            " SELECT DISTINCT p.Codice, p.Descrizione, p.Categoria, p.Moneta, 0, 0, 0, 0, 0, p.NoIndici, ' ', ' '"
            " FROM TabProdotti AS p INNER JOIN TabCategorie AS c ON p.Categoria = c.Codice"
            " WHERE EXISTS (SELECT 1 FROM Indici AS i WHERE i.IndProdotto = p.Codice)");
        QVariantList binds;
        const QString tipo = r.tipoElenco.trimmed();
        if (tipoECTutti(tipo)) {
            sql += QStringLiteral(" AND %1 = 'N'").arg(sqlTipoCategoria(QStringLiteral("c.Tipo")));
        } else {
            sql += QStringLiteral(" AND c.Codice IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
            binds << tipo;
        }
        sql += QStringLiteral(" AND p.NoIndici = ?");
        binds << (r.chiusi ? 2 : 0);
        if (r.valuta) {
            // A blank currency is the euro, as everywhere else.
            sql += QStringLiteral(" AND COALESCE(TRIM(p.Moneta), '') NOT IN ('', ?)");
            binds << r.opzioni.codEuro;
        }
        esegui(d, sql, binds);

        QVector<RigaVariata> righe;
        {
            QSqlQuery q = d.query(QStringLiteral("SELECT rowid, VCodice FROM WVarIndici ORDER BY rowid"));
            if (!q.isActive())
                throw ErroreDati(d.lastError());
            while (q.next())
                righe.push_back({q.value(0).toLongLong(), q.value(1).toString().trimmed()});
        }
        e.righe = int(righe.size());
        for (const RigaVariata& x : righe)
            e.lunghezzaCodice = std::max(e.lunghezzaCodice, int(x.codice.size()));

        if (r.fine)
            ValorizzaVariazioni(d, r, *r.fine, righe);
    } catch (const ErroreDati& x) {
        e.esito = Esito::fallito(kErrore, x.testo());
        return e;
    }
    if (!tr.commit())
        e.esito = Esito::fallito(kErrore, d.lastError());
    return e;
}

const QStringList& CampiVariazioni()
{
    static const QStringList c = {QStringLiteral("VCodice"),   QStringLiteral("VDescrizione"),
                                  QStringLiteral("VCategoria"), QStringLiteral("VMoneta"),
                                  QStringLiteral("VPercento"), QStringLiteral("VOldVal"),
                                  QStringLiteral("VNewVal"),   QStringLiteral("VOldData"),
                                  QStringLiteral("VNewData")};
    return c;
}

QVector<RigaVariazione> OrdinaVariazioni(const QString& campo, bool ascendente)
{
    // Only a known field name reaches the statement; rowid keeps equal
    // keys in the order of the insert.
    const QString c = CampiVariazioni().contains(campo) ? campo : QStringLiteral("VPercento");
    const QString verso = ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QSqlQuery q = db().query(QStringLiteral("SELECT VCodice, VDescrizione, VCategoria, VMoneta, VOldVal, VNewVal,"
                                            " VPercento, VOldData, VNewData, VNoIndici, VNoOldData, VNoNewData"
                                            " FROM WVarIndici ORDER BY ")
                             + c + verso + QStringLiteral(", rowid"));
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    QVector<RigaVariazione> v;
    while (q.next()) {
        RigaVariazione r;
        r.codice = q.value(0).toString();
        r.descrizione = q.value(1).toString();
        r.categoria = q.value(2).toString();
        r.moneta = q.value(3).toString();
        r.vecchio = q.value(4).toDouble();
        r.nuovo = q.value(5).toDouble();
        r.percento = q.value(6).toDouble();
        r.dataVecchio = q.value(7).toInt();
        r.dataNuovo = q.value(8).toInt();
        r.noIndici = q.value(9).toInt();
        r.vecchioAltraData = q.value(10).toString() == QLatin1String("#");
        r.nuovoAltraData = q.value(11).toString() == QLatin1String("#");
        v.push_back(std::move(r));
    }
    return v;
}

int UltimoGiornoConIndici(int oggi)
{
    bool ok = false;
    const QVariant v = db().scalar(
        QStringLiteral("SELECT MAX(IndData) FROM Indici WHERE IndData > ? AND IndData <= ? AND IndData < ?"),
        {kGiornoMarcatore, oggi, kGiornoFisso}, &ok);
    if (!ok)
        throw ErroreDati(db().lastError());
    return v.isNull() ? oggi : v.toInt();
}

} // namespace vestra
