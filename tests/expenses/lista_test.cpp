// The list of LANZ. DE GASTOS and its search, read through the keys in their own order: the
// same lines in the same order as their ORDER BY gives, ties included, on documents that
// differ only in the later keys (the number, then the date, then the line's key), with the
// first 300 (100 found) of a longer history, and no sort of the branch's history on the server.
#include "GastoFixture.h"

#include "support/Plan.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <algorithm>

using testsupport::exec;

namespace gastotest {
namespace {

struct Linea {
    qint64 cod = 0;
    QString pendiente, status;  // Confirmado_Pendiente, Reg_Status
    int lanz = 0;
    QDate fecha;  // invalid: none
    QString obs;
};

// The lines the list shows, as "number/line key".
QStringList mostrado(Lanz_Gasto* f)
{
    QStringList out;
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        out << f->MSHFlexGrid1->TextMatrix(r, 0) + QLatin1Char('/') + f->MSHFlexGrid1->TextMatrix(r, 12);
    return out;
}

class Lista : public GastoTest {
protected:
    std::vector<Linea> lineas_;

    // Documents of the list's branch: every pair of states, 15 numbers, three dates and no
    // date, three lines of each; written in a shuffled order, so that the line's key follows
    // none of the others. Other branches' and other series' rows around them.
    void SetUp() override
    {
        GastoTest::SetUp();
        std::vector<Linea> todas;
        for (const char* p : {"0", "1"})
            for (const char* s : {"0", "1"})
                for (int lanz = 1; lanz <= 15; ++lanz)
                    for (const QDate& d : {QDate(2024, 1, 5), QDate(2024, 1, 6), QDate(2024, 2, 1), QDate()})
                        for (int copia = 0; copia < 3; ++copia)
                            todas.push_back({0, QString::fromLatin1(p), QString::fromLatin1(s), lanz, d, QString()});
        QRandomGenerator rnd(61);
        for (size_t i = todas.size(); i > 1; --i) std::swap(todas[i - 1], todas[rnd.bounded(quint32(i))]);
        int n = 0;
        for (Linea& l : todas) {
            l.obs = n % 3 == 0 ? QStringLiteral("CON MARCA %1").arg(n) : QStringLiteral("GASTO %1").arg(n);
            exec("INSERT INTO Movimientos (Serie, Lanz, Sucursal, Fecha, Obs, Confirmado_Pendiente, Reg_Status, Valor, "
                 "Moneda) VALUES ('G', ?, 'QUELMA', ?, ?, ?, ?, 1000, 'G$')",
                 {l.lanz, l.fecha.isValid() ? QVariant(l.fecha) : QVariant(QMetaType(QMetaType::QDate)), l.obs,
                  l.pendiente, l.status});
            l.cod = testsupport::scalar("SELECT LAST_INSERT_ID()").toLongLong();
            lineas_.push_back(l);
            // Lines that neither the list nor its search show: another branch's, another series'.
            if (n % 7 == 0)
                exec("INSERT INTO Movimientos (Serie, Lanz, Sucursal, Fecha, Obs, Confirmado_Pendiente, Reg_Status) "
                     "VALUES ('G', ?, 'ENCARNACION', ?, 'CON MARCA', '0', '0'), "
                     "('C_G', ?, 'QUELMA', ?, 'CON MARCA', '0', '0')",
                     {l.lanz, QDate(2024, 3, 1), l.lanz, QDate(2024, 3, 1)});
            ++n;
        }
        exec("ANALYZE TABLE Movimientos");
    }

    // The lines whose observation holds `texto` (every line without it) in the list's order
    // (by number, date and line key) or the search's (by date and line key), as
    // "number/line key", the first `limit`.
    QStringList esperado(bool porNumero, const QString& texto, int limit) const
    {
        std::vector<Linea> v;
        for (const Linea& l : lineas_)
            if (l.obs.contains(texto)) v.push_back(l);
        // A date sorts after none in ascending order, so before none in descending order.
        std::sort(v.begin(), v.end(), [&](const Linea& a, const Linea& b) {
            if (a.pendiente != b.pendiente) return a.pendiente < b.pendiente;
            if (a.status != b.status) return a.status < b.status;
            if (porNumero && a.lanz != b.lanz) return a.lanz > b.lanz;
            if (a.fecha != b.fecha) return !b.fecha.isValid() || (a.fecha.isValid() && a.fecha > b.fecha);
            return a.cod > b.cod;
        });
        QStringList out;
        for (int i = 0; i < limit && i < int(v.size()); ++i)
            out << QStringLiteral("%1/%2").arg(v[size_t(i)].lanz).arg(v[size_t(i)].cod);
        return out;
    }


    static QString plan(const QString& sql, const QVariantList& binds) { return testsupport::plan(sql, binds); }
};

TEST_F(Lista, TheFirst300LinesInTheListsOrderTiesIncluded)
{
    ASSERT_EQ(lineas_.size(), 720u);
    Lanz_Gasto* f = abrir();
    const QStringList want = esperado(true, QString(), 300);
    ASSERT_EQ(want.size(), 300);
    EXPECT_EQ(mostrado(f), want);
    EXPECT_EQ(plan(Lanz_Gasto::listaSql(), {QStringLiteral("QUELMA")}), "idx_mov_lista_gastos");
}

TEST_F(Lista, TheFirst100FoundInTheSearchsOrderTiesIncluded)
{
    Lanz_Gasto* f = abrir();
    // A text that 240 lines hold, and one that 39 hold: the first 100, and all of them.
    for (const QString& texto : {QStringLiteral("CON MARCA"), QStringLiteral("CON MARCA 3")}) {
        f->Text21->setText(texto);
        f->Timer1->fireIfArmed();
        const QStringList want = esperado(false, texto, 100);
        EXPECT_EQ(want.size(), texto == "CON MARCA" ? 100 : 39);
        EXPECT_EQ(mostrado(f), want) << texto.toStdString();
        const QString like = QLatin1Char('%') + texto + QLatin1Char('%');
        EXPECT_EQ(plan(Lanz_Gasto::busquedaSql(),
                       {QStringLiteral("QUELMA"), QVariant(QMetaType(QMetaType::QDate)), like,
                        QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::LongLong)), like, like,
                        like, like}),
                  "idx_mov_busqueda_gastos");
    }
}

// A branch longer than the search's window: a text its first lines in the list's order hold
// 100 times, one that only lines past the window hold (fewer than 100 and more than 100 of
// them), one that lines on both sides hold, and one that no line holds. Each shows the same
// lines in the same order as the search's ORDER BY over every line of the branch.
class BusquedaLarga : public GastoTest {
protected:
    void SetUp() override
    {
        GastoTest::SetUp();
        // The last 300 lines in the list's order (posted, active, no date) hold "TARDE"; every
        // thousandth line holds "RARO"; other branches' lines hold every text.
        exec("INSERT INTO Movimientos (Serie, Lanz, Sucursal, Fecha, Obs, Confirmado_Pendiente, Reg_Status, Valor, Moneda) "
             "SELECT 'G', seq, 'QUELMA', IF(seq > ? , NULL, DATE '2020-01-01' + INTERVAL seq % 900 DAY), "
             "CONCAT(IF(seq > ?, 'TARDE ', 'GASTO '), seq, IF(seq % 1000 = 1, ' RARO', '')), "
             "IF(seq > ? OR seq % 5 <> 0, '1', '0'), IF(seq > ? OR seq % 7 <> 0, '1', '0'), 1000, 'G$' FROM seq_1_to_"
                 + QString::number(kLineas),
             {kLineas - 300, kLineas - 300, kLineas - 300, kLineas - 300});
        exec("INSERT INTO Movimientos (Serie, Lanz, Sucursal, Fecha, Obs, Confirmado_Pendiente, Reg_Status) "
             "SELECT 'G', seq, 'ENCARNACION', DATE '2024-03-01', 'TARDE RARO GASTO 1', '0', '0' FROM seq_1_to_50");
        exec("ANALYZE TABLE Movimientos");
    }

    static constexpr int kLineas = Lanz_Gasto::kVentanaBusqueda + 700;

    // The branch's lines holding `texto`, in the search's order, as "number/line key", the
    // first 100: read whole and sorted here.
    static QStringList esperado(const QString& texto)
    {
        QSqlQuery q(testsupport::db());
        q.exec("SELECT Lanz, Cod_Movimientos, Confirmado_Pendiente, Reg_Status, Fecha, Obs FROM Movimientos "
               "WHERE Sucursal = 'QUELMA' AND Serie = 'G'");
        std::vector<Linea> v;
        while (q.next())
            if (q.value(5).toString().contains(texto))
                v.push_back({q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(), q.value(0).toInt(),
                             q.value(4).toDate(), q.value(5).toString()});
        std::sort(v.begin(), v.end(), [](const Linea& a, const Linea& b) {
            if (a.pendiente != b.pendiente) return a.pendiente < b.pendiente;
            if (a.status != b.status) return a.status < b.status;
            if (a.fecha != b.fecha) return !b.fecha.isValid() || (a.fecha.isValid() && a.fecha > b.fecha);
            return a.cod > b.cod;
        });
        QStringList out;
        for (size_t i = 0; i < 100 && i < v.size(); ++i) out << QStringLiteral("%1/%2").arg(v[i].lanz).arg(v[i].cod);
        return out;
    }
};

TEST_F(BusquedaLarga, PastTheWindowTheSearchShowsTheSameLinesInTheSameOrder)
{
    Lanz_Gasto* f = abrir();
    const struct {
        const char* texto;
        int found;
    } cases[] = {{"GASTO 1", 100}, {"RARO", 11}, {"TARDE", 100}, {"TARDE 1055", 10}, {"NADA COINCIDE", 0}};
    for (const auto& c : cases) {
        f->Text21->setText(QString::fromLatin1(c.texto));
        f->Timer1->fireIfArmed();
        const QStringList want = esperado(QString::fromLatin1(c.texto));
        EXPECT_EQ(want.size(), c.found) << c.texto;
        if (c.found == 0)
            EXPECT_EQ(mostrado(f), QStringList{QStringLiteral("/")}) << c.texto;
        else
            EXPECT_EQ(mostrado(f), want) << c.texto;
    }
    // The window is read through the search's key in its order; the pass over the ledger in
    // the order it is stored, through no key of a branch.
    const QString like = QStringLiteral("%NADA%");
    const QVariantList binds{QStringLiteral("QUELMA"), QVariant(QMetaType(QMetaType::QDate)), like, QVariant(),
                             QVariant(QMetaType(QMetaType::LongLong)), like, like, like, like};
    EXPECT_EQ(testsupport::plan(Lanz_Gasto::busquedaVentanaSql(), binds), "idx_mov_busqueda_gastos");
    const QString plan = testsupport::plan(Lanz_Gasto::busquedaCompletaSql(), binds);
    EXPECT_TRUE(plan.startsWith(QLatin1String(", sorting:"))) << plan.toStdString();
}

}  // namespace
}  // namespace gastotest
