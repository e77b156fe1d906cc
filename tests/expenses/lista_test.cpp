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

    static QStringList mostrado(Lanz_Gasto* f)
    {
        QStringList out;
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
            out << f->MSHFlexGrid1->TextMatrix(r, 0) + QLatin1Char('/') + f->MSHFlexGrid1->TextMatrix(r, 12);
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

}  // namespace
}  // namespace gastotest
