/*
 * Seeds the database for the lookup tests and gives them one uniform way to work dialogs and
 * screens by name. Two tables built on first use, one of screens and one of dialog drivers, hold
 * functions instead of object pointers, so an entry stays usable after its window has closed and
 * been loaded again. SetUp refills the database, then opens the program's connections; a test next
 * takes a driver, loads the dialog, sets its caller, searches and picks. The cost-centre driver
 * joins the two tables, since it turns a caller's name into a screen.
 */
#include "LookupFixture.h"

#include "allowances/Control_Viaticos.h"
#include "allowances/Vehiculos_Vale_Combustibles.h"
#include "cash/Cobrar_Cuentas.h"
#include "cash/Pagar_Cuentas.h"
#include "catalogs/Cat_Productos.h"
#include "expenses/Lanz_Gasto.h"
#include "expenses/Lanz_Gasto_Viaticos.h"
#include "hr/RRHH.h"
#include "lookup/Buscar_Central_Costo.h"
#include "lookup/Buscar_Cliente.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Produto.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Buscar_Tipo_Gasto.h"
#include "projects/Control_De_Proyectos.h"
#include "session/Crear_Usuario.h"
#include "purchasing/Control_Orden_Compra.h"
#include "session/Comandos_Consultas.h"

#include <QApplication>
#include <QKeyEvent>

namespace lookuptest {

namespace {

// Both members are deferred calls, so filling the table loads no screen.
struct ScreenRef {
    std::function<rt::Form*()> get;
    std::function<bool()> loaded;
};

template <class S>
ScreenRef ref()
{
    return {[] { return static_cast<rt::Form*>(S::get()); }, [] { return S::isLoaded(); }};
}

const std::map<QString, ScreenRef>& screens()
{
    // A screen must be entered here before a test can name it: lookups go through at(), which
    // throws std::out_of_range for an unknown name.
    static const std::map<QString, ScreenRef> m = {
        {QStringLiteral("Lanz_Gasto"), ref<Lanz_Gasto>()},
        {QStringLiteral("Lanz_Gasto_Viaticos"), ref<Lanz_Gasto_Viaticos>()},
        {QStringLiteral("Cobrar_Cuentas"), ref<Cobrar_Cuentas>()},
        {QStringLiteral("Pagar_Cuentas"), ref<Pagar_Cuentas>()},
        {QStringLiteral("Cat_Productos"), ref<Cat_Productos>()},
        {QStringLiteral("Control_Orden_Compra"), ref<Control_Orden_Compra>()},
        {QStringLiteral("Control_De_Proyectos"), ref<Control_De_Proyectos>()},
        {QStringLiteral("Vehiculos_Vale_Combustibles"), ref<Vehiculos_Vale_Combustibles>()},
        {QStringLiteral("Control_Viaticos"), ref<Control_Viaticos>()},
        {QStringLiteral("RRHH"), ref<RRHH>()},
        {QStringLiteral("Crear_Usuario"), ref<Crear_Usuario>()},
    };
    return m;
}

// A dialog whose search field, tag label and search timer are named members.
template <class D, class Field, class Tag>
Driver make(Field* D::*fieldMember, Tag* D::*tagMember, rt::Timer* D::*timerMember, int codeCol)
{
    // The member pointers are applied to whatever instance D::get() returns at call time.
    // Capturing the widgets themselves would leave dangling pointers once the dialog closes.
    Driver d;
    d.load = [] { D::get(); };
    d.setCaller = [tagMember](const QString& t) { (D::get()->*tagMember)->setCaption(t); };
    d.setParam = [](const QString&) {};
    d.search = [fieldMember, timerMember](const QString& text) {
        (D::get()->*fieldMember)->setText(text);
        // Runs the waiting search at once instead of leaving it to the event loop. The isLoaded
        // check comes first because get() would load the dialog anew if the text change had closed
        // it.
        if (D::isLoaded()) (D::get()->*timerMember)->fireIfArmed();
    };
    d.searchField = [fieldMember] { return static_cast<QWidget*>(D::get()->*fieldMember); };
    d.grid = [] { return D::get()->MSHFlexGrid1; };
    d.volver = [] { return D::get()->Command6; };
    d.loaded = [] { return D::isLoaded(); };
    // Column of the grid that holds the code, for example 0 for suppliers and 2 for projects;
    // pickByClick clicks in it.
    d.codeCol = codeCol;
    return d;
}

std::map<std::string, Driver> makeDrivers()
{
    std::map<std::string, Driver> m;
    m["Buscar_Proveedores"] =
        make<Buscar_Proveedores>(&Buscar_Proveedores::Text2, &Buscar_Proveedores::Label2, &Buscar_Proveedores::Timer2, 0);
    m["Buscar_Cliente"] = make<Buscar_Cliente>(&Buscar_Cliente::Text2, &Buscar_Cliente::Label10, &Buscar_Cliente::Timer1, 0);
    m["Buscar_Tipo_Gasto"] =
        make<Buscar_Tipo_Gasto>(&Buscar_Tipo_Gasto::Text1, &Buscar_Tipo_Gasto::Label2, &Buscar_Tipo_Gasto::Timer1, 0);
    // Must follow the assignment of the whole driver, which would otherwise put back the empty
    // setParam from make.
    m["Buscar_Tipo_Gasto"].setParam = [](const QString& v) { Buscar_Tipo_Gasto::get()->Label100->setCaption(v); };
    m["Buscar_Funcionario"] =
        make<Buscar_Funcionario>(&Buscar_Funcionario::Text1, &Buscar_Funcionario::Label2, &Buscar_Funcionario::Timer1, 0);
    m["Buscar_Produto"] = make<Buscar_Produto>(&Buscar_Produto::Text1, &Buscar_Produto::Label10, &Buscar_Produto::Timer2, 1);
    m["Buscar_Proyectos"] = make<Buscar_Proyectos>(&Buscar_Proyectos::Text2, &Buscar_Proyectos::Label2, &Buscar_Proyectos::Timer1, 2);

    // The cost-centre dialog has no tag: it is handed the screen that opens it.
    Driver cc = make<Buscar_Central_Costo>(&Buscar_Central_Costo::Text1, static_cast<rt::Label* Buscar_Central_Costo::*>(nullptr),
                                           &Buscar_Central_Costo::Timer2, 1);
    // make got a null tag member here, so its setCaller has to be replaced before use. The name
    // must be a key of screens(), whereas other dialogs also take tags that are no screen name,
    // such as Orden_Compra.
    cc.setCaller = [](const QString& s) { Buscar_Central_Costo::get()->setCaller(screen(s)); };
    m["Buscar_Central_Costo"] = cc;
    return m;
}

}  // namespace

const Driver& driver(const std::string& dialog)
{
    // The map does not change after construction, so tests may keep the returned reference.
    static const std::map<std::string, Driver> drivers = makeDrivers();
    return drivers.at(dialog);
}

rt::Form* screen(const QString& name)
{
    return screens().at(name).get();
}

bool screenLoaded(const QString& name)
{
    // Asks without loading, so a test can check that a screen stayed closed; going through
    // screen() would load it.
    return screens().at(name).loaded();
}

rt::TextBox* field(const QString& screenName, const QString& fieldName)
{
    // The controls carry no meta-object of their own: find the line edit, then check its class.
    auto* f = dynamic_cast<rt::TextBox*>(screen(screenName)->findChild<QLineEdit*>(fieldName));
    // Reached both when no line edit has that name and when the one found is not an rt::TextBox.
    // ADD_FAILURE marks the test failed but lets it run on, and null is returned.
    if (!f) ADD_FAILURE() << "no field " << fieldName.toStdString() << " on " << screenName.toStdString();
    return f;
}

void key(QWidget* w, int qtKey)
{
    // Return and Escape carry the characters of a real key press, 13 and 27, for handlers that
    // read the text rather than the key code; other keys are sent with empty text.
    QString text;
    if (qtKey == Qt::Key_Return) text = QStringLiteral("\r");
    if (qtKey == Qt::Key_Escape) text = QString(QChar(27));
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    // sendEvent is synchronous: if the key opens a modal dialog, this returns only after that
    // dialog has closed, which the modal tests rely on.
    QApplication::sendEvent(w, &down);
}

void pickByEnter(const Driver& d, int row)
{
    // The key event carries no position, so the row must be made current first. Fixed rows count:
    // below one title row, the first data row is 1.
    d.grid()->setRow(row);
    key(d.grid(), Qt::Key_Return);
}

void pickByClick(const Driver& d, int row)
{
    d.grid()->clickCell(row, d.codeCol);
}

QStringList codes(const rt::FlexGrid* grid, int col)
{
    QStringList out;
    // Entry i is grid row i + FixedRows(): with one title row, index 2 stands in row 3.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) out << grid->TextMatrix(r, col);
    // A grid without results keeps one blank row, which must not count as a code.
    if (out.size() == 1 && out.first().isEmpty()) out.clear();
    return out;
}

QStringList titles(const rt::FlexGrid* grid)
{
    QStringList out;
    for (int c = 0; c < grid->Cols(); ++c) out << grid->TextMatrix(0, c);
    return out;
}

ChangeLog::ChangeLog(rt::Form* s, std::function<bool()> dialogOpen)
{
    for (QLineEdit* e : s->findChildren<QLineEdit*>()) {
        auto* t = dynamic_cast<rt::TextBox*>(e);
        if (!t) continue;
        // The screen's own handler is kept and called last, so the screen still reacts as usual.
        // The wrapper holds a pointer to this log, which must therefore exist whenever a field
        // changes.
        auto previous = t->Change;
        t->Change = [this, t, previous, dialogOpen] {
            // Recorded before the previous handler runs, so changes that handler causes in other
            // fields are listed after the one that set them off.
            entries << t->objectName() + QLatin1Char('=') + t->Text();
            if (!dialogOpen()) allInsideDialog = false;
            if (previous) previous();
        };
    }
}

void LookupTest::SetUp()
{
    using testsupport::exec;
    testsupport::resetProgram();
    testsupport::truncate({QStringLiteral("Proveedores"), QStringLiteral("Clientes"), QStringLiteral("Central_Costo"),
                           QStringLiteral("Tipo_Gasto"), QStringLiteral("Funcionarios"), QStringLiteral("produtos"),
                           QStringLiteral("proyectos"), QStringLiteral("orden_compra"), QStringLiteral("orden_compra_itens")});

    const char* suppliers =
        "INSERT INTO Proveedores (Cod_Proveedores, Ci, Ruc, Ruc_Id, Proveedor, Proveedor_Fantasia, Produtos, Telefone_1, "
        "Ciudad) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    exec(QString::fromLatin1(suppliers), {1, "1234567", "80012345", "6", "FERRETERIA CENTRAL", "FERRECEN",
                                          "TORNILLOS Y CLAVOS", "021 555 100", "ASUNCION"});
    exec(QString::fromLatin1(suppliers), {2, "2222", "", "", "MADERAS DEL SUR", "MADESUR", "TABLEROS", "021 555 200", "LUQUE"});
    // Holds %, _ and one backslash, characters with special meaning in LIKE. Unescaped, a contains
    // search for 100% would also find the 1000 of supplier 11.
    exec(QString::fromLatin1(suppliers), {10, "", "", "", "PINTURERIA 100%", "PINTU_RAS", "PINTURA\\MATE", "", ""});
    exec(QString::fromLatin1(suppliers), {11, "", "", "", "VIDRIERIA NORTE", "PINTURAS", "PINTURAXMATE 1000", "", ""});

    const char* customers = "INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Ruc_Id, Nombre, Fantasia, Ciudad) VALUES (?, ?, ?, ?, ?, ?, ?)";
    exec(QString::fromLatin1(customers), {12, "3333", "800", "1", "JUAN PEREZ", "CASA CENTRAL", "ASUNCION"});
    // The digits 12 occur as a code in the row above, within a name here and within a Fantasia in
    // customer 8.
    exec(QString::fromLatin1(customers), {5, "4444", "", "", "MARIA 12 LOPEZ", "ML", "LUQUE"});
    // An unescaped _ matches any one character, so PEDRO_GOMEZ would also find customer 8, PEDRO
    // GOMEZ.
    exec(QString::fromLatin1(customers), {7, "5555", "", "", "PEDRO_GOMEZ", "", "ITA"});
    exec(QString::fromLatin1(customers), {8, "6666", "", "", "PEDRO GOMEZ", "TIENDA 12", "ITA"});

    for (auto [code, name] : {std::pair{1, "ADMINISTRACION"}, {2, "PROYECTOS"}, {3, "VEHICULOS"}, {4, "GASTOS VARIOS"},
                              {5, "OTROS GASTOS"}, {6, "GA_TOS"}})
        exec(QStringLiteral("INSERT INTO Central_Costo (Cod_Central_Costos, Descripcion) VALUES (?, ?)"), {code, name});

    const char* types = "INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo, Modulo_Custo) "
                        "VALUES (?, ?, ?, ?, 'VARIABLE')";
    exec(QString::fromLatin1(types), {46, "COMBUSTIBLE", "3", "VEHICULOS"});
    exec(QString::fromLatin1(types), {121, "COMBUSTIBLE CAMION", "3", "VEHICULOS"});
    exec(QString::fromLatin1(types), {50, "LUBRICANTES", "3", "VEHICULOS"});
    // Shares its first word with types 46 and 121 but belongs to centre 1 instead of 3, so a
    // filter by centre shows in the result.
    exec(QString::fromLatin1(types), {60, "COMBUSTIBLE OFICINA", "1", "ADMINISTRACION"});
    exec(QString::fromLatin1(types), {70, "SIN CENTRO", "", ""});
    exec(QString::fromLatin1(types), {71, "DESCUENTO 10%", "3", "VEHICULOS"});
    exec(QString::fromLatin1(types), {72, "DESCUENTO 10 POR CIENTO", "3", "VEHICULOS"});

    const char* staff = "INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Habilitado, Vendedor) VALUES (?, ?, ?, '0')";
    // Inserted by neither code nor name, so a sorted list differs from insertion order.
    exec(QString::fromLatin1(staff), {5, "ANA GOMEZ", "1"});
    exec(QString::fromLatin1(staff), {3, "CARLOS BENITEZ", "1"});
    exec(QString::fromLatin1(staff), {9, "BEATRIZ ROJAS", "2"});
    exec(QString::fromLatin1(staff), {4, "JOSE_PAZ", "1"});
    exec(QString::fromLatin1(staff), {6, "JOSE PAZ", "1"});

    const char* products = "INSERT INTO produtos (Cod_Produtos, Produto, Grupo, Unidad, Precio_Venta_Contado, "
                           "Precio_Venta_Credito, Cod_Provedor, Provedor) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    exec(QString::fromLatin1(products), {7, "CINTA 3M", "FERRETERIA", "UN", "1500.50", "1800", "1", "FERRETERIA CENTRAL"});
    exec(QString::fromLatin1(products), {3, "TUBO PVC", "FERRETERIA", "MTS", "20000", "22000", "2", "MADERAS DEL SUR"});
    exec(QString::fromLatin1(products), {17, "CLAVO 17MM", "FERRETERIA", "UN", "0", "0", "2", "MADERAS DEL SUR"});
    exec(QString::fromLatin1(products), {20, "PINTURA \\ MATE", "PINTURAS", "UN", "0", "0", "1", "FERRETERIA CENTRAL"});
    exec(QString::fromLatin1(products), {21, "PINTURA MATE", "PINTURAS", "UN", "0", "0", "1", "FERRETERIA CENTRAL"});

    const char* projects = "INSERT INTO proyectos (Cod_Proyecto, Cod_Cliente, Cliente, Descripcion, Activo) VALUES (?, ?, ?, ?, ?)";
    exec(QString::fromLatin1(projects), {300, "12", "JUAN PEREZ", "COCINA", "0"});
    exec(QString::fromLatin1(projects), {301, "5", "MARIA 12 LOPEZ", "DORMITORIO", "0"});
    // The one project here with Activo 1; its 100% pairs with the 1000 of project 303.
    exec(QString::fromLatin1(projects), {302, "12", "JUAN PEREZ", "LIVING 100%", "1"});
    exec(QString::fromLatin1(projects), {303, "7", "PEDRO GOMEZ", "LIVING 1000", "0"});

    Comandos_Consultas::Abrir_MYCONEX();
}

void LookupTest::TearDown()
{
    // Resets the program only; the rows stay until the next SetUp truncates the tables.
    testsupport::resetProgram();
}

}  // namespace lookuptest
