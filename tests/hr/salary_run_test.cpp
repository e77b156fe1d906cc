// GENERAR SUELDO: one salary row per enabled employee due this month, dollars at the latest
// rate, other currencies skipped and named, no rate refusing the run, and two runs at once
// paying each employee once.
#include "hr_fixture.h"

#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "session/Comandos_Consultas.h"
#include "support/Pending.h"
#include "support/SessionClock.h"

#include <QSqlError>
#include <QThread>
#include <atomic>

using testsupport::Boxes;

namespace {

// The server's month and its name as the salary text writes it.
int mesServidor()
{
    return testsupport::scalar("SELECT MONTH(NOW())").toInt();
}

QString textoMes()
{
    static const char* const meses[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO",
                                        "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    return QString("SUELDO MES DE ") + meses[mesServidor() - 1];
}

QStringList sueldos()
{
    return usuarios::columna("SELECT CONCAT_WS('|', Funcionario, Valor, RH_Credito, RH_Debito, Moneda, Sucursal, Lanz_rh) "
                             "FROM Movimientos WHERE Serie = 'RH' ORDER BY Lanz_rh");
}

QString marca(qint64 cod)
{
    return testsupport::scalar("SELECT Mes_Sueldo FROM Funcionarios WHERE Cod_Funcionario = ?", {cod}).toString();
}

class SalaryRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        hr::preparar();
        testsupport::truncate({"Cambio", "numeradores"});
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0);
        testsupport::resetProgram();
    }
    static void rate(const char* v) { testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES (CURDATE(), ?)", {v}); }
};

TEST_F(SalaryRun, OnePressPaysEachDueEmployeeOnceAndASecondPaysNobody)
{
    // An older rate recorded last-but-one must not count.
    rate("6000");
    rate("7300.4");
    const qint64 ana = hr::empleado({.nombre = "ANA", .sueldo = "2500000"});
    testsupport::exec("UPDATE Funcionarios SET Sucursal = 'ENCARNACION' WHERE Cod_Funcionario = ?", {ana});
    const qint64 beto = hr::empleado({.nombre = "BETO", .sueldo = "1000", .moneda = "U$D"});
    const qint64 caro = hr::empleado({.nombre = "CARO", .sueldo = "900000"});
    // Paid this month number in an earlier year: the marker compares the month only.
    testsupport::exec("UPDATE Funcionarios SET Mes_Sueldo = ? WHERE Cod_Funcionario = ?", {mesServidor(), caro});
    const qint64 dani = hr::empleado({.nombre = "DANI", .habilitado = "2"});
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz_rh) VALUES ('RH_A', 41)");

    RRHH* f = hr::abrir();
    ASSERT_TRUE(f->Frame12->isVisibleTo(f));
    f->Command15->click();
    EXPECT_EQ(sueldos(), (QStringList{"ANA|2500000.00|2500000.00|0.00|G$|ENCARNACION|42",
                                      "BETO|7300000.00|7300000.00|0.00|G$|QUELMA|43"}));
    EXPECT_EQ(usuarios::columna(
                  "SELECT CONCAT_WS('|', Produto, Obs, Lanz, Factura_Legal, Confirmado_Pendiente, Usuario, Cod_Central_Costo, "
                  "Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Cod_Asiento_rh, Asiento_rh, Debito_Credito_rh, Cliente, "
                  "Cod_Cliente, Fecha = CURDATE(), Fecha_Cobro = CURDATE()) FROM Movimientos WHERE Serie = 'RH' AND Lanz_rh = 42"),
              QStringList{textoMes() + "|" + textoMes() +
                          "|0|0|1|ADMIN|7|GASTOS CON FUNCIONARIOS|53|SUELDO BASE|10|SUELDO BASE|0|ANA|0|1|1"});
    const QString mes = QString::number(mesServidor());
    EXPECT_EQ(marca(ana), mes);
    EXPECT_EQ(marca(beto), mes);
    EXPECT_EQ(marca(dani), "0");

    f->Command15->click();
    EXPECT_EQ(sueldos().size(), 2);
}

// A dollar salary with cents is stored as the whole guaraníes its settlement will pay, at the
// whole rate of the day, half a guaraní and more rounding up.
TEST_F(SalaryRun, DollarSalariesWithCentsAreWholeGuaranies)
{
    struct Case {
        const char* sueldo;
        const char* tasa;
        const char* guardado;
    };
    const Case cases[] = {
        {"2001.55", "7450", "14911548.00"},  // 14.911.547,5
        {"2001.54", "7450", "14911473.00"},  // 14.911.473
        {"1000.01", "7301", "7301073.00"},   // 7.301.073,01
        {"100.55", "7449.5", "749098.00"},   // at 7.450, the whole rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sueldo);
        SetUp();
        rate(c.tasa);
        hr::empleado({.nombre = "BETO", .sueldo = c.sueldo, .moneda = "U$D"});
        RRHH* f = hr::abrir();
        f->Command15->click();
        ASSERT_EQ(sueldos().size(), 1);
        EXPECT_TRUE(sueldos().front().startsWith(QStringLiteral("BETO|%1|%1|").arg(c.guardado))) << sueldos().front().toStdString();
    }
}

TEST_F(SalaryRun, NoRateRefusesBeforeAnythingIsWritten)
{
    const qint64 ana = hr::empleado({.nombre = "ANA"});
    const qint64 beto = hr::empleado({.nombre = "BETO", .sueldo = "1000", .moneda = "U$D"});
    RRHH* f = hr::abrir();
    Boxes::expect("NO HAY COTIZACION REGISTRADA", rt::vbOK);
    f->Command15->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos").toInt(), 0);
    EXPECT_EQ(marca(ana), "0");
    EXPECT_EQ(marca(beto), "0");

    // A rate of 0 is no rate either; a dollar employee already paid this month needs none.
    rate("0");
    Boxes::expect("NO HAY COTIZACION REGISTRADA", rt::vbOK);
    f->Command15->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos").toInt(), 0);
    testsupport::exec("UPDATE Funcionarios SET Mes_Sueldo = ? WHERE Cod_Funcionario = ?", {mesServidor(), beto});
    f->Command15->click();
    EXPECT_EQ(sueldos(), QStringList{"ANA|1000000.00|1000000.00|0.00|G$|QUELMA|1"});
}

TEST_F(SalaryRun, OtherCurrenciesAreSkippedAndNamedOnce)
{
    const qint64 ana = hr::empleado({.nombre = "ANA", .moneda = ""});
    const qint64 beto = hr::empleado({.nombre = "BETO", .sueldo = "700000"});
    const qint64 caro = hr::empleado({.nombre = "CARO", .moneda = "EUR"});
    RRHH* f = hr::abrir();
    Boxes::expect("SUELDO NO GENERADO, MONEDA NO RECONOCIDA: ANA, CARO", rt::vbOK);
    f->Command15->click();
    EXPECT_EQ(sueldos(), QStringList{"BETO|700000.00|700000.00|0.00|G$|QUELMA|1"});
    EXPECT_EQ(marca(ana), "0");
    EXPECT_EQ(marca(caro), "0");
    EXPECT_EQ(marca(beto), QString::number(mesServidor()));
}

// A stored salary that cannot be computed (beyond the bound of amounts, beyond what a number
// holds, or beyond it once converted at the rate) stops the run before anything is written,
// naming the employee; the others due with him are not paid either.
TEST_F(SalaryRun, ASalaryThatCannotBeComputedStopsTheRunAndNamesTheEmployee)
{
    struct Case {
        const char* name;
        const char* sueldo;
        const char* moneda;
        const char* rate;
    };
    const Case cases[] = {
        {"guaranies beyond the bound", "99999999999999.00", "G$", "7300"},
        {"beyond what a number holds", "9999999999999999.99", "G$", "7300"},
        {"dollars beyond the bound", "10000000000.00", "U$D", "7300"},
        {"dollars beyond the bound once converted", "9000000000.00", "U$D", "7300"},
        {"converted at a stored rate beyond what a number holds", "5000000.00", "U$D", "500000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hr::preparar();
        testsupport::truncate({"Cambio", "numeradores"});
        rate(c.rate);
        const qint64 ana = hr::empleado({.nombre = "ANA", .sueldo = "2500000"});
        const qint64 beto = hr::empleado({.nombre = "BETO", .sueldo = c.sueldo, .moneda = c.moneda});
        RRHH* f = hr::abrir();
        Boxes::expect("EL SUELDO DEL FUNCIONARIO BETO NO ES VALIDO", rt::vbOK);
        f->Command15->click();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos").toInt(), 0);
        EXPECT_EQ(marca(ana), "0");
        EXPECT_EQ(marca(beto), "0");
        // Once the salary is mended both are paid.
        testsupport::exec("UPDATE Funcionarios SET Sueldo = 1000, Moneda = 'G$' WHERE Cod_Funcionario = ?", {beto});
        f->Command15->click();
        EXPECT_EQ(sueldos().size(), 2);
    }
}

TEST_F(SalaryRun, WithoutTheRightNothingRuns)
{
    hr::empleado({.nombre = "ANA"});
    testsupport::resetProgram();
    const qint64 u = usuarios::crearUsuario("PEDRO", "X", "QUELMA");
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, 1)", {u});
    usuarios::iniciarSesion("PEDRO", "X", u, "QUELMA", "0");
    RRHH* f = hr::abrir();
    EXPECT_FALSE(f->Frame12->isVisibleTo(f));
    Boxes::expect("NO TIENES PERMISO", rt::vbOK);
    f->Command15_Click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos").toInt(), 0);
}

// Two stations pressing at the same moment: every employee is paid once, numbers stay unique.
TEST_F(SalaryRun, TwoRunsAtOncePayOnce)
{
    constexpr int kEmpleados = 40;
    for (int i = 0; i < kEmpleados; ++i) hr::empleado({.nombre = QString("EMPLEADO %1").arg(i)});
    const QSqlDatabase base = testsupport::db();
    const QString driver = base.driverName(), host = base.hostName(), database = base.databaseName(),
                  user = base.userName(), password = base.password(), options = base.connectOptions();
    const QDateTime ahora = testsupport::scalar("SELECT NOW()").toDateTime();
    std::atomic<int> errores = 0, generados = 0;
    auto estacion = [&](int id) {
        const QString nombre = QStringLiteral("sueldo%1").arg(id);
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(driver, nombre);
            c.setHostName(host);
            c.setDatabaseName(database);
            c.setUserName(user);
            c.setPassword(password);
            c.setConnectOptions(options);
            if (!c.open()) {
                ++errores;
                return;
            }
            try {
                generados += RRHH::generarSueldos(c, ahora, nombre, std::nullopt).generados;
            } catch (const std::exception&) {
                ++errores;
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    };
    QThread* a = QThread::create(estacion, 1);
    QThread* b = QThread::create(estacion, 2);
    a->start();
    b->start();
    a->wait();
    b->wait();
    delete a;
    delete b;
    EXPECT_EQ(errores.load(), 0);
    EXPECT_EQ(generados.load(), kEmpleados);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH'").toInt(), kEmpleados);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(DISTINCT Cod_Funcionario) FROM Movimientos WHERE Serie = 'RH'").toInt(),
              kEmpleados);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(DISTINCT Lanz_rh) FROM Movimientos WHERE Serie = 'RH'").toInt(), kEmpleados);
}

// A salary that becomes impossible to compute while the run is on its way (another station
// stores it between the first employees' rows and the last one's) stops the whole run:
// nothing of it stays written, although the first employees were already computed.
TEST_F(SalaryRun, ASalaryFoundInvalidLateLeavesNothingWritten)
{
    namespace fp = rt::db::failpoint;
    constexpr int kEmpleados = 130;  // more than one lock group of employees
    qint64 ultimo = 0;
    for (int i = 0; i < kEmpleados; ++i) ultimo = hr::empleado({.nombre = QString("EMPLEADO %1").arg(i, 3, 10, QChar('0'))});
    RRHH* f = hr::abrir();
    // The first COMMIT of the press fails as a deadlock; meanwhile the last employee's
    // salary is stored beyond the bound of amounts, and the press runs again.
    fp::setMeanwhile([ultimo] {
        testsupport::exec("UPDATE Funcionarios SET Sueldo = 99999999999999.00 WHERE Cod_Funcionario = ?", {ultimo});
    });
    fp::arm(fp::Mode::Deadlock, 0);
    Boxes::expect("EL SUELDO DEL FUNCIONARIO EMPLEADO 129 NO ES VALIDO", rt::vbOK);
    f->Command15->click();
    const bool disparado = fp::fired();
    fp::disarm();
    fp::setMeanwhile({});
    EXPECT_TRUE(disparado);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos").toInt(), 0);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Funcionarios WHERE Mes_Sueldo = ?", {mesServidor()}).toInt(), 0);

    // Once the salary is mended one press pays every employee.
    testsupport::exec("UPDATE Funcionarios SET Sueldo = 1000 WHERE Cod_Funcionario = ?", {ultimo});
    f->Command15->click();
    EXPECT_EQ(sueldos().size(), kEmpleados);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(DISTINCT Lanz_rh) FROM Movimientos WHERE Serie = 'RH'").toInt(), kEmpleados);
}


// The run left pending at 23:59 on the last day of the year and pressed again after midnight
// (the server's clock, as the station reads it, in January): the same run, December's,
// stored once; never January's run paid on top of it.
TEST_F(SalaryRun, ARunLeftPendingAndPressedAgainAfterTheYearsTurnIsTheSameRun)
{
    testsupport::PendingScope pendientes;
    const int anio = testsupport::scalar("SELECT YEAR(NOW())").toInt();
    const QString nombre = QStringLiteral("GENERACION DE SUELDOS DEL MES DE DICIEMBRE");
    for (const auto& c : testsupport::kPendingFates) {
        SCOPED_TRACE(c.what);
        hr::preparar();
        testsupport::truncate({"numeradores"});
        const qint64 ana = hr::empleado({.nombre = "ANA"});
        const qint64 beto = hr::empleado({.nombre = "BETO", .sueldo = "700000"});
        RRHH* f = hr::abrir();
        testsupport::SessionClock reloj;
        reloj.set(QStringLiteral("%1-12-31 23:59:00").arg(anio));
        testsupport::leavePending(c.stored, [f] { f->Command15->click(); }, nombre);
        testsupport::reachable();
        Boxes::reset();

        reloj.set(QStringLiteral("%1-01-01 00:01:00").arg(anio + 1));
        Boxes::expect(QStringLiteral("LA OPERACION QUE QUEDO PENDIENTE (%1) %2").arg(nombre, c.told));
        f->Command15->click();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(Boxes::seen().size(), 1) << Boxes::texts().join(" / ").toStdString();
        Boxes::reset();
        reloj.reset();

        // December's run, once: the first press's, or this one's, dated the day it was stored.
        const QString dia = c.stored ? QStringLiteral("%1-12-31").arg(anio) : QStringLiteral("%1-01-01").arg(anio + 1);
        EXPECT_EQ(usuarios::columna("SELECT CONCAT_WS('|', Funcionario, Valor, Produto, Fecha) FROM Movimientos "
                                    "WHERE Serie = 'RH' ORDER BY Lanz_rh"),
                  (QStringList{"ANA|1000000.00|SUELDO MES DE DICIEMBRE|" + dia, "BETO|700000.00|SUELDO MES DE DICIEMBRE|" + dia}));
        EXPECT_EQ(marca(ana), "12");
        EXPECT_EQ(marca(beto), "12");
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));

        // The run ended: the next press is January's own.
        reloj.set(QStringLiteral("%1-01-01 00:02:00").arg(anio + 1));
        f->Command15->click();
        reloj.reset();
        EXPECT_EQ(usuarios::columna("SELECT Produto FROM Movimientos WHERE Serie = 'RH' ORDER BY Lanz_rh"),
                  (QStringList{"SUELDO MES DE DICIEMBRE", "SUELDO MES DE DICIEMBRE", "SUELDO MES DE ENERO",
                               "SUELDO MES DE ENERO"}));
        EXPECT_EQ(marca(ana), "1");
    }
}

// A run of an earlier month pressed again in the next one leaves alone whoever this month's
// run (another station's) paid already: the marker holds the month alone, and the employee
// may have been paid the earlier month too.
TEST_F(SalaryRun, AnEarlierMonthsRunSkipsWhoeverThisMonthsRunPaid)
{
    const qint64 ana = hr::empleado({.nombre = "ANA"});
    const qint64 beto = hr::empleado({.nombre = "BETO", .sueldo = "700000"});
    testsupport::exec("UPDATE Funcionarios SET Mes_Sueldo = 1 WHERE Cod_Funcionario = ?", {beto});
    const QDateTime enero(QDate(2027, 1, 1), QTime(0, 1));
    QSqlDatabase c = Comandos_Consultas::BD_S();
    const RRHH::Sueldos r = RRHH::generarSueldos(c, enero, "ADMIN", std::nullopt, QDate(2026, 12, 1));
    EXPECT_EQ(r.generados, 1);
    EXPECT_EQ(usuarios::columna("SELECT CONCAT_WS('|', Funcionario, Produto) FROM Movimientos WHERE Serie = 'RH'"),
              QStringList{"ANA|SUELDO MES DE DICIEMBRE"});
    EXPECT_EQ(marca(ana), "12");
    EXPECT_EQ(marca(beto), "1");
}

}  // namespace
