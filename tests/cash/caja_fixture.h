// Builders for the cash-box screen tests: boxes, rights, a session, ledger rows, and the
// screen opened with a box chosen as a user would.
#pragma once

#include "support/QStringPrinter.h"
#include "support/TestServer.h"

#include "cash/Ing_Egre_Caja.h"
#include "ledger/Ledger.h"
#include "runtime/Decimal.h"
#include "runtime/Formats.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QTest>
#include <ostream>


inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace caja {

using rt::Decimal;
using testsupport::Boxes;

inline Decimal dec(const char* text)
{
    return *Decimal::fromSql(QString::fromLatin1(text));
}

// The server's today, and days around it.
inline QDate hoy()
{
    return testsupport::scalar("SELECT CURDATE()").toDate();
}

// Box codes of the fixture.
inline const QString kCentral = QStringLiteral("1");   // "CAJA CENTRAL G$"
inline const QString kChica = QStringLiteral("2");     // "CAJA CHICA G$"
inline const QString kDolares = QStringLiteral("3");   // "CAJA DOLARES"
inline const QString kBanco = QStringLiteral("4");     // "BANCO ITAU" (a bank account)

struct Mov {
    QString caja;
    QDate fechaCobro;
    const char* entrada = "0";
    const char* salida = "0";
    QString serie = QStringLiteral("TR_C");
    QString confirmado = QStringLiteral("1");
    qint64 lanzCaja = 0;
    qint64 lanz = 0;
    QString moneda = QStringLiteral("G$");
    QTime hora = QTime(9, 30);
    QString cliente = QStringLiteral("CLIENTE");
    QString codCliente = QStringLiteral("0");
    const char* valorPago = nullptr;  // Valor_Pago (the larger amount when not given)
    QString regStatus = QStringLiteral("0");
};

inline qint64 mov(const Mov& m)
{
    const Decimal e = dec(m.entrada);
    const Decimal s = dec(m.salida);
    ledger::Row r(m.serie);
    r.set("Cod_Cuenta", m.caja)
        .set("Fecha", m.fechaCobro)
        .set("Fecha_Cobro", m.fechaCobro)
        .set("Hora", m.hora)
        .set("Cuenta_Entrada", e)
        .set("Cuenta_Salida", s)
        .set("Valor_Pago", m.valorPago ? dec(m.valorPago) : (e > s ? e : s))
        .set("Confirmado_Pendiente", m.confirmado)
        .set("Reg_Status", m.regStatus)
        .set("Lanz_Caja", m.lanzCaja)
        .set("Lanz", m.lanz)
        .set("Moneda", m.moneda)
        .set("Cliente", m.cliente)
        .set("Cod_Cliente", m.codCliente)
        .set("Usuario", "ANA");
    return r.insert(testsupport::db());
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        testsupport::truncate({"Movimientos", "numeradores", "Cuentas", "usuarios_permisos_cajas", "Usuario_Permisos",
                               "Cambio"});
        testsupport::exec(
            "INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES "
            "(1, 'CAJA CENTRAL G$', 'G$', 'QUELMA', '0', 1), (2, 'CAJA CHICA G$', 'G$', 'QUELMA', '0', 2), "
            "(3, 'CAJA DOLARES', 'U$D', 'QUELMA', '0', 3), (4, 'BANCO ITAU', 'G$', 'QUELMA', '1', 4)");
        testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES (CURDATE() - INTERVAL 1 DAY, 6900), "
                          "(CURDATE(), 7300.40)");
        sesion(true);
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::exec("DROP TRIGGER IF EXISTS falla_caja");
        testsupport::resetProgram();
    }

    // The session: user 10 "ANA", branch QUELMA, scope "TODOS" or the branch.
    static void sesion(bool todos)
    {
        session::Session s;
        s.userCode = "10";
        s.login = "ANA";
        s.branch = "QUELMA";
        s.scope = todos ? "TODOS" : "QUELMA";
        session::Session::begin(s);
    }

    static Ing_Egre_Caja* abrir()
    {
        Ing_Egre_Caja* f = Ing_Egre_Caja::abrir();
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Chooses a box in the list as a click does.
    static void elegir(Ing_Egre_Caja* f, const QString& nombre)
    {
        const int i = f->Combo1->findText(nombre);
        ASSERT_GE(i, 0) << nombre.toStdString();
        f->Combo1->setCurrentIndex(i);
        emit f->Combo1->activated(i);
    }
    static Ing_Egre_Caja* abrirCaja(const QString& nombre)
    {
        Ing_Egre_Caja* f = abrir();
        elegir(f, nombre);
        return f;
    }
    // Opens the transfer frame of the box on show towards `destino` with an amount typed.
    static void transferir(Ing_Egre_Caja* f, const QString& destino, const QString& monto)
    {
        f->Command3->press();
        const int i = f->Combo3->findText(destino);
        ASSERT_GE(i, 0) << destino.toStdString();
        f->Combo3->setCurrentIndex(i);
        emit f->Combo3->activated(i);
        f->Text9->setText(monto);
    }
    // The period listing, typed and confirmed as a user does.
    static void periodo(Ing_Egre_Caja* f, const QDate& desde, const QDate& hasta)
    {
        f->Command10->press();
        f->MaskEdBox9->setText(rt::FormatDate(desde));
        f->Maskedbox1->setText(rt::FormatDate(hasta));
        f->Command12->press();
    }
    // The grid row whose column `col` reads `text`.
    static int fila(rt::FlexGrid* g, int col, const QString& text)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col) == text) return r;
        return -1;
    }
    static QStringList columna(rt::FlexGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
        return out;
    }
    static qint64 cuenta(const QString& where, const QVariantList& binds = {})
    {
        return testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE " + where, binds).toLongLong();
    }
    static QString valor(const QString& sql, const QVariantList& binds = {})
    {
        const QVariant v = testsupport::scalar(sql, binds);
        return v.isNull() ? QStringLiteral("<NULL>") : v.toString();
    }
};

}  // namespace caja
