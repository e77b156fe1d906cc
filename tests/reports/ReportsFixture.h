// Builders for the report tests: customers, expense types, rates and ledger rows written
// straight into the tables, a session, and the balance screens driven as a user does.
#pragma once

#include "support/TestServer.h"

#include "reports/Informes_Balance_General.h"
#include "reports/Informes_Balance_General_1.h"
#include "runtime/Decimal.h"
#include "runtime/Formats.h"
#include "runtime/Printer.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so this has to stay in the global
// namespace, where QString is declared; moved into reportes, it would no longer be used for failed
// comparisons.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace reportes {

using rt::Decimal;
using testsupport::Boxes;

inline Decimal dec(const QString& text)
{
    // The text must be a number that fromSql can read, because the result is dereferenced without
    // a check.
    return *Decimal::fromSql(text);
}

// One ledger row; only what the reports read.
struct Mov {
    // The defaults make a confirmed sale with a document number, so a test changes just the fields
    // it is about. The general balance still leaves the sale out until customer 1 is registered
    // with cliente(1).
    QString serie = QStringLiteral("VM");
    QDate fecha = QDate(2024, 3, 1);
    QDate fechaCobro;                 // defaults to fecha
    QString codCliente = QStringLiteral("1");
    QString cliente = QStringLiteral("CLIENTE UNO");
    QString codProyecto = QStringLiteral("100");
    QString proyecto = QStringLiteral("PROYECTO CIEN");
    qint64 lanz = 1;
    // Amounts travel as text with a decimal point, so "10.50" reaches the database without passing
    // through a double.
    QString valor = QStringLiteral("0");
    QString valorPago = QStringLiteral("0");
    QString moneda = QStringLiteral("G$");
    // "0" means the row has no rate of its own, and the balance then looks in Cambio: 10.50
    // dollars at a table rate of 7000 come out as 73.500.
    QString cambio = QStringLiteral("0");
    QString confirmado = QStringLiteral("1");
    QString codTipo = QStringLiteral("0");
    QString sucursal = QStringLiteral("QUELMA");
    QString fobrix = QStringLiteral("0");
    QString proveedor;
    QString funcionario;
    QString obs;
};

// Texts bound as '' (a null text would bind as NULL).
inline QString t(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

inline void mov(const Mov& m)
{
    // Values bind by position, so a new column needs its name, its question mark and its value at
    // the same place in all three lists.
    testsupport::exec(
        "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Lanz, "
        "Valor, Valor_Pago, Moneda, Cambio, Confirmado_Pendiente, Cod_Tipo_Gasto, Sucursal, Fobrix, Proveedor, "
        "Funcionario, Obs) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {m.serie, m.fecha, m.fechaCobro.isValid() ? m.fechaCobro : m.fecha, t(m.codCliente), t(m.cliente),
         t(m.codProyecto), t(m.proyecto), m.lanz, m.valor, m.valorPago, m.moneda, m.cambio, m.confirmado, m.codTipo,
         m.sucursal, m.fobrix, t(m.proveedor), t(m.funcionario), t(m.obs)});
}

// An expense payment of a type.
inline Mov pago(const QString& codTipo, const QString& valorPago, const QDate& fecha = QDate(2024, 3, 5))
{
    Mov m;
    m.serie = QStringLiteral("C_G");
    // The default day, 5 March 2024, matters to the callers: FobrixSplit moves DESDE to 10 March
    // and expects these payments to drop out, leaving a total of 0.
    m.fecha = fecha;
    m.codTipo = codTipo;
    m.valorPago = valorPago;
    m.codCliente = QStringLiteral("0");
    m.cliente = QString();
    m.codProyecto = QStringLiteral("0");
    m.proyecto = QString();
    return m;
}

inline void cliente(int cod)
{
    testsupport::exec("INSERT INTO Clientes (Cod_Cliente, Nombre) VALUES (?, ?)", {cod, QStringLiteral("CLIENTE %1").arg(cod)});
}

inline void tipo(int cod, const QString& descripcion, int codCentro, const QString& centro)
{
    testsupport::exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) "
                      "VALUES (?, ?, ?, ?)",
                      {cod, descripcion, QString::number(codCentro), centro});
}

inline void cambio(const QDate& fecha, const QString& usdGs)
{
    // Insertion order counts when a day has two rates: 7300 and then 7350 for 1 February makes the
    // balance use 7350.
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES (?, ?)", {fecha, usdGs});
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tables are emptied before each test, not after, so rows left by an earlier test cannot
        // enter the totals.
        testsupport::truncate({"Movimientos", "Clientes", "Tipo_Gasto", "Cambio", "Sucursal"});
        testsupport::exec("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA'), ('CENTRO')");
        Boxes::reset();
        sesion(true);
        Comandos_Consultas::Abrir_MYCONEX();
    }
    void TearDown() override
    {
        // EXPECT rather than ASSERT, since ASSERT would leave TearDown before resetProgram runs.
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }

public:
    static void sesion(bool todos)
    {
        session::Session s;
        s.userCode = "10";
        s.login = "ANA";
        s.branch = "QUELMA";
        s.scope = todos ? "TODOS" : "QUELMA";
        session::Session::begin(s);
    }

    // Types a date into a field and confirms it with Enter.
    static void fecha(rt::MaskEdBox* f, const QString& text)
    {
        f->setText(text);
        testsupport::press(f, Qt::Key_Return);
    }
    template <class S>
    static S* abrir(const QDate& desde, const QDate& hasta)
    {
        // Command1 is left to the caller, who can first script the box a calculation should raise.
        S* f = S::get();
        f->Show();
        fecha(f->MaskEdBox1, rt::FormatDate(desde));
        fecha(f->MaskEdBox2, rt::FormatDate(hasta));
        return f;
    }
    static void sucursal(reports::ReportScreen* f, const QString& name)
    {
        const int i = f->Combo1->findText(name);
        // ASSERT returns from this helper alone; the calling test goes on with the branch
        // unchanged.
        ASSERT_GE(i, 0);
        f->Combo1->setCurrentIndex(i);
    }
    // The grid's rows (below the title row) as "c0|c1|c2|c3|c4|c5".
    static QStringList filas(rt::FlexGrid* g)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->Cols(); ++c) cells << g->TextMatrix(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static int fila(rt::FlexGrid* g, int col, const QString& text)
    {
        // The whole cell must match as displayed, and the first match wins; -1 means no row has
        // it.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col) == text) return r;
        return -1;
    }
    // The figure of a line: the grid text read back in the Spanish convention.
    static Decimal monto(const QString& text)
    {
        if (text.isEmpty()) return Decimal();
        const auto v = rt::ParseAmount(text);
        EXPECT_TRUE(v.has_value()) << text.toStdString();
        // Unreadable text has already failed the test above, and zero lets the remaining checks
        // run.
        return v.value_or(Decimal());
    }
};

}  // namespace reportes
