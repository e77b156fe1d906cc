// Every printout keeps every printed item within the printer's printable height: each one
// printed through its screen with the largest content that screen allows (the longest texts
// its cuts keep, in wide letters, and the most rows), then every text, bar code and picture
// of every recorded page must end at or above ScaleHeight. The grid printouts must also
// print every row.
#include "support/TestServer.h"

#include "allowances/Control_Viaticos.h"
#include "allowances/Vehiculos_Vale_Combustibles.h"
#include "cash/Ing_Egre_Caja.h"
#include "catalogs/Cat_Productos.h"
#include "hr/RRHH.h"
#include "purchasing/OrdenCompraComun.h"
#include "reports/Informes_Balance_General.h"
#include "reports/Informes_Balance_General_1.h"
#include "reports/Informes_Proyectos_Costos.h"
#include "reports/Reporte_Cuentas_a_Cobrar.h"
#include "reports/Reporte_Gastos.h"
#include "reports/Reporte_Gastos_con_Fobrix.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "runtime/Printer.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QSettings>

#include <functional>

using rt::Printer;
using testsupport::Boxes;

namespace {

// Wide capitals: a text of them is as wide as a text of its length can be.
QString wide(int n, QChar c = QLatin1Char('W'))
{
    return QString(n, c);
}

// An amount of `n` characters, as a grid shows the largest ones.
QString amount(int n)
{
    QString s;
    while (s.size() < n) s += (s.size() % 4 == 3) ? QLatin1Char('.') : QLatin1Char('8');
    return s;
}

// The report screens' period, typed and confirmed as a user does, then CALCULAR.
template <class S>
S* calculated()
{
    S* f = S::get();
    f->Show();
    f->MaskEdBox1->setText(QStringLiteral("01/01/2024"));
    testsupport::press(f->MaskEdBox1, Qt::Key_Return);
    f->MaskEdBox2->setText(QStringLiteral("31/12/2024"));
    testsupport::press(f->MaskEdBox2, Qt::Key_Return);
    f->Command1->press();
    return f;
}

// A grid made `rows` rows long (title row kept): row r holds "ROW r" in `mark` and the
// given cells elsewhere.
void fill(rt::FlexGrid* g, int rows, int mark, const std::function<QString(int col)>& cell)
{
    g->setRows(rows);
    for (int r = 1; r < rows; ++r) {
        for (int c = 0; c < g->Cols(); ++c) g->setTextMatrix(r, c, cell(c));
        g->setTextMatrix(r, mark, QStringLiteral("ROW %1").arg(r));
    }
}

// The report grids: 301 rows, the customer and project names at their cuts (each pushes the
// rest of its row onto further lines), the amounts at 20 characters.
template <class S>
void balanceGrid(int rows = 301)
{
    S* f = calculated<S>();
    fill(f->MSFlexGrid1, rows, 0, [](int c) {
        switch (c) {
        case 1: return wide(50);
        case 2: return wide(30);
        case 3: case 4: case 5: return amount(20);
        default: return QString();
        }
    });
    f->Command2->press();
}

struct Case {
    const char* printout;
    std::function<void()> print;  // prints one document through the screen
    int rows;                     // grid rows to be found printed ("ROW 1" .. "ROW n-1"); 0: none
};

class PrintableHeight : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        testsupport::truncate({"Movimientos", "Clientes", "Tipo_Gasto", "Cambio", "Sucursal", "Cuentas",
                               "usuarios_permisos_cajas", "Usuario_Permisos", "numeradores", "produtos"});
        testsupport::exec("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA')");
        testsupport::exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES "
                          "(1, 'CAJA CENTRAL G$', 'G$', 'QUELMA', '0', 1)");
        Boxes::reset();
        session::Session s;
        s.userCode = "10";
        s.login = "ANA";
        s.branch = "QUELMA";
        s.scope = "TODOS";
        session::Session::begin(s);
        Comandos_Consultas::Abrir_MYCONEX();
        Printer::useRecorder(true);
        Printer::cancelDialogs(false);
        Printer::get().KillDoc();
        Printer::recorder().clear();
        QSettings(rt::Settings::file(), QSettings::IniFormat).setValue("program/Web_Empresa", "www.marvo.com.py");
    }
    void TearDown() override
    {
        Printer::get().KillDoc();
        Printer::recorder().clear();
        QSettings(rt::Settings::file(), QSettings::IniFormat).remove("program/Web_Empresa");
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
};

TEST_P(PrintableHeight, EveryItemWithinThePrintableHeight)
{
    const Case& c = GetParam();
    c.print();
    ASSERT_EQ(Printer::recorder().count(), 1) << "nothing printed";
    const rt::PrintedDocument& doc = Printer::recorder().last();
    // The recorder's page: A4 with quarter-inch margins.
    const int height = Printer::get().ScaleHeight();
    EXPECT_EQ(height, 16120);
    int items = 0;
    QSet<int> rows;  // the n of every "ROW n" printed
    static const QRegularExpression kRow(QStringLiteral("^ROW (\\d+)\\b"));
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const rt::PrintItem& it : doc.pages[p].items) {
            ++items;
            if (const auto m = kRow.match(it.text); m.hasMatch()) rows.insert(m.captured(1).toInt());
            EXPECT_GE(it.y, 0) << "page " << p + 1 << ": " << it.text.toStdString();
            EXPECT_LE(it.y + it.height, height)
                << "page " << p + 1 << " of " << doc.pageCount() << ": \"" << it.text.toStdString() << "\" at y "
                << it.y << ", " << it.height << " high";
        }
    }
    EXPECT_GT(items, 0);
    for (int r = 1; r < c.rows; ++r) EXPECT_TRUE(rows.contains(r)) << "row " << r << " not printed";
}

// ---- per-printout fixtures

void expenseSummary()
{
    auto* f = calculated<Reporte_Gastos>();
    fill(f->MSFlexGrid1, 301, 0, [](int c) { return c < 2 ? wide(50) : amount(25); });
    f->Command2->press();
}

void expenseDetail()
{
    // 250 payments, every text past its cut; the supplier column marks the rows.
    testsupport::exec(
        "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Lanz, Cod_Proveedor, Proveedor, Tipo_Gasto, Obs, "
        "Valor_Pago, Moneda, Cod_Tipo_Gasto, Sucursal, Fobrix) "
        "SELECT 'C_G', DATE('2024-03-01'), DATE('2024-03-01'), 999999, 999999, CONCAT('ROW ', seq, ' ', REPEAT('W', 30)), "
        "REPEAT('W', 40), REPEAT('W', 40), 999999999999, 'G$', '1', 'QUELMA', '0' FROM seq_1_to_250");
    auto* f = calculated<Reporte_Gastos>();
    f->Command4->press();
}

void productList()
{
    Cat_Productos* f = Cat_Productos::get();
    // Products listed and deleted since print as the list shows them.
    fill(f->MSHFlexGrid1, 301, 1, [](int c) { return c == 0 ? QStringLiteral("999999") : wide(60); });
    for (int r = 1; r < 301; ++r) f->MSHFlexGrid1->setTextMatrix(r, 1, QStringLiteral("ROW %1 ").arg(r) + wide(50));
    f->Command10_Click();
}

void cashReport()
{
    Ing_Egre_Caja* f = Ing_Egre_Caja::abrir();
    ASSERT_NE(f, nullptr);
    fill(f->MSHFlexGrid1, 301, 5, [](int c) { return c == 5 || c == 6 ? wide(60) : amount(15); });
    for (int r = 1; r < 301; ++r) f->MSHFlexGrid1->setTextMatrix(r, 5, QStringLiteral("ROW %1 ").arg(r) + wide(40));
    f->Command11_Click();
}

orden_compra::Impresion order(int items)
{
    orden_compra::Impresion d;
    d.numero = QStringLiteral("9999999");
    d.proveedor = wide(60);
    d.fecha = QStringLiteral("31/12/2024");
    for (int i = 1; i <= items; ++i)
        d.filas << QStringList{wide(15, QLatin1Char('8')), QStringLiteral("ROW %1 ").arg(i) + wide(50), amount(15),
                               amount(15), amount(15)};
    d.total = amount(17);
    d.responsable = wide(40);
    d.obs = wide(120);
    d.version = QStringLiteral("12");
    return d;
}

void fuelVoucher()
{
    Vehiculos_Vale_Combustibles* f = Vehiculos_Vale_Combustibles::get();
    f->Label6->setCaption(QStringLiteral("99999999"));
    for (rt::TextBox* t : f->findChildren<rt::TextBox*>()) t->setText(wide(60));
    f->Command8_Click();
}

void allowanceOrder()
{
    Control_Viaticos* f = Control_Viaticos::get();
    f->Label6->setCaption(QStringLiteral("99999999"));
    f->Text18->setText(amount(10));
    f->Text16->setText(wide(60));
    f->Text8->setText(amount(20));
    f->Text9->setText(QStringLiteral("U$D"));
    f->Command8_Click();
}

void salaryReceipt(bool again)
{
    RRHH* f = RRHH::get();
    f->Text5->setText(wide(60));
    f->Text18->setText(amount(15));
    rt::FlexGrid* g = again ? f->MSHFlexGrid5 : f->MSHFlexGrid2;
    if (g->Cols() < 7) g->setCols(7);
    // 150 items of an account, all marked.
    fill(g, 151, 1, [again](int c) {
        if (c == 5 && !again) return QStringLiteral("X");
        return c == 0 ? QStringLiteral("31/12/2024") : c == 2 ? wide(45) : amount(15);
    });
    (again ? f->Label64 : f->Label33)->setCaption(QStringLiteral("999.999.999.999"));
    if (again) {
        Boxes::expect(QStringLiteral("Desea Re-Imprimir la LIQUIDACION?"), rt::vbYes);
        f->Command26_Click();
    } else {
        Boxes::expect(QStringLiteral("Desea Imprimir la LIQUIDACION?"), rt::vbYes);
        f->Command9_Click();
    }
}

const Case kCases[] = {
    {"RESUMEN GENERAL", [] { balanceGrid<Informes_Balance_General>(); }, 301},
    {"RESUMEN GENERAL, one page of long names", [] { balanceGrid<Informes_Balance_General>(100); }, 100},
    {"RESUMEN GENERAL FOBRIX", [] { balanceGrid<Informes_Balance_General_1>(); }, 301},
    {"CUENTAS A COBRAR", [] { balanceGrid<Reporte_Cuentas_a_Cobrar>(); }, 301},
    {"COSTO POR PROYECTO", [] { balanceGrid<Informes_Proyectos_Costos>(); }, 301},
    {"REPORTE DE GASTOS, IMPRIMIR", expenseSummary, 301},
    {"REPORTE DE GASTOS, IMPRIMIR DETALLES", expenseDetail, 251},
    {"LISTADO DE PRODUTOS", productList, 301},
    {"REPORTE DE CAJA", cashReport, 301},
    {"ORDEN DE COMPRA, 15 items", [] { orden_compra::imprimir(nullptr, order(15)); }, 16},
    {"CONFERENCIA, 60 ambientes", [] { orden_compra::imprimir(nullptr, order(60)); }, 61},
    {"VALE COMBUSTIBLE", fuelVoucher, 0},
    {"ORDEN DE VIATICO", allowanceOrder, 0},
    {"LIQUIDACION DE SALARIO", [] { salaryReceipt(false); }, 151},
    {"LIQUIDACION DE SALARIO, RE-IMPRIMIR", [] { salaryReceipt(true); }, 151},
};

INSTANTIATE_TEST_SUITE_P(Printouts, PrintableHeight, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             QString n = QString::fromLatin1(info.param.printout);
                             n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                             return n.toStdString();
                         });

}  // namespace
