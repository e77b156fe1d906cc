// Every screen as a new user meets it: the login, the main window, each screen of the menu
// in its list and its editing view, the panels its buttons open (MODIFICAR, PAGAR, COBRAR,
// LIQUIDACION, TRANSFERENCIA, CAMBIO, FILTRO, IMPRIMIR, the picture buttons) and the
// shared-cost frame, and the lookup dialogs, with data in their lists, on a 1366 x 768
// screen. Each view is counted for captions and values cut by their control, controls past
// their frame or window, frames that let what lies under them show through, disabled fields
// too pale to read, controls partly under a frame stacked over them and enabled controls a
// click on their centre does not reach, and written as a PNG under the build folder
// (look/). Every amount column met is given the largest figure an amount may hold: it is
// drawn whole or marked as cut, never as another figure.
#include "LookCheck.h"

#include "support/OffscreenScreen.h"
#include "support/TestServer.h"
#include "support/session_fixtures.h"

#include "allowances/Control_Viaticos.h"
#include "app/Menu_Principal.h"
#include "expenses/Lanz_Gasto_Viaticos.h"
#include "lookup/Buscar_Central_Costo.h"
#include "lookup/Buscar_Cliente.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Produto.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Buscar_Tipo_Gasto.h"
#include "projects/Listado_Items_XML.h"
#include "runtime/CommonDialog.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/FlexGridModel.h"
#include "runtime/Form.h"
#include "runtime/Look.h"
#include "runtime/Printer.h"
#include "session/Crear_Usuario.h"
#include "session/Login.h"
#include "session/Passwords.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr QSize kScreen(1366, 768);

// The runtime's controls have no meta-object of their own (findChildren<rt::Timer*> would
// take every object for one): they are told apart by their C++ type.
template <class T>
QList<T*> kids(QObject* w, const QString& name = {})
{
    QList<T*> out;
    for (QObject* o : w->findChildren<QObject*>())
        if (auto* t = dynamic_cast<T*>(o); t && (name.isEmpty() || o->objectName() == name)) out << t;
    return out;
}

// The offscreen platform shows one 1366 x 768 screen at 96 dpi to this program. Set before
// the application starts (the program's main reads the platform from the environment).
const bool kScreenSet = testsupport::useOffscreenScreen("look", kScreen.width(), kScreen.height());

// Cases the screens' own geometry makes unavoidable: window, control (or a frame: every
// control in it), kind, and why.
struct Exception {
    const char* window;
    const char* control;
    look::Kind kind;
    const char* reason;
};
const std::vector<Exception> kExceptions = {
    {"Menu_Principal", "Frame13", look::Kind::Outside,
     "the reminders panel is 3615 wide and stands 3255 left of the screen's right edge: its empty right margin "
     "falls past the window"},
    {"RRHH", "Command17", look::Kind::Outside, "FILTRO stands below the client area and does nothing"},
    {"Vehiculos_Vale_Combustibles", "MSHFlexGrid1", look::Kind::Value,
     "a vehicle's description is free text, longer than its column"},
    {"Buscar_Proveedores", "MSHFlexGrid1", look::Kind::Value,
     "what a supplier sells is free text, longer than its column"},
    {"Buscar_Produto", "MSHFlexGrid1", look::Kind::Value, "a product's group is free text, longer than its column"},
    {"Control_De_Proyectos", "Text34", look::Kind::Value, "a branch name longer than the field"},
    {"Ing_Egre_Caja", "MSHFlexGrid1", look::Kind::Covered,
     "a click on a movement opens its details in a panel laid over the middle of the day's list, closed by CERRAR; "
     "the rows around it stay readable"},
    {"Ing_Egre_Caja", "MSHFlexGrid1", look::Kind::Unreachable,
     "the same details panel covers the middle of the day's list, the list's centre included; the rows around it "
     "take the click"},
    // TRANSFERENCIA and CAMBIO open their panel over the movement detail, which stays open
    // under it: the panel just opened is on top and takes the click; the detail shows again
    // when it closes.
    {"Ing_Egre_Caja", "Label25", look::Kind::Covered, "the transfer or exchange panel just opened stands over the detail"},
    {"Ing_Egre_Caja", "Label25", look::Kind::Unreachable, "the transfer or exchange panel just opened stands over the detail"},
    {"Ing_Egre_Caja", "MSHFlexGrid2", look::Kind::Covered, "the transfer or exchange panel just opened stands over the detail"},
    {"Ing_Egre_Caja", "MSHFlexGrid2", look::Kind::Unreachable,
     "the transfer or exchange panel just opened stands over the detail"},
    {"RRHH", "Command17", look::Kind::Unreachable, "FILTRO stands below the client area and does nothing"},
    {"Control_De_Proyectos", "MSHFlexGrid2", look::Kind::Covered,
     "IMPRIMIR opens its print details over the middle of the ambientes list, closed by IMPRIMIR or VOLVER; the rows "
     "around it stay readable"},
    {"Control_De_Proyectos", "MSHFlexGrid2", look::Kind::Unreachable,
     "the same print details cover the ambientes list's centre while they are open"},
    {"Control_Viaticos", "MSHFlexGrid2", look::Kind::Covered,
     "the services picture button opens its panel over the middle of the movements list, closed by its own buttons; "
     "the rows around it stay readable"},
    {"Control_Viaticos", "MSHFlexGrid2", look::Kind::Unreachable,
     "the same services panel covers the movements list's centre while it is open"},
    {"Control_Orden_Compra", "Command4", look::Kind::Covered,
     "NUEVO ITEN opens the item panel over the order's items; the button's right edge shows beside the panel, which "
     "takes the clicks until it is closed"},
    {"Control_Orden_Compra", "Command4", look::Kind::Unreachable, "the same item panel covers the button's centre"},
    {"Crm_Conferencia", "Command4", look::Kind::Covered,
     "NUEVO ITEN opens the item panel over the ambientes; the button's right edge shows beside the panel, which takes "
     "the clicks until it is closed"},
    {"Crm_Conferencia", "Command4", look::Kind::Unreachable, "the same item panel covers the button's centre"},
    {"Crm_Conferencia", "Label_Ambientes", look::Kind::Unreachable,
     "the ambientes caption stands where the ambientes list is drawn over it; the list's titles name what it shows"},
};

// The amounts a screen exists to show, in view without scrolling: window, grid, titles.
struct InView {
    const char* window;
    const char* grid;
    QStringList titles;
};
const InView kInView[] = {
    {"Ing_Egre_Caja", "MSHFlexGrid1", {QStringLiteral("ENTRADA"), QStringLiteral("SALIDA")}},
};

QList<look::Fault> hiddenAmounts(QWidget* w)
{
    QList<look::Fault> out;
    for (const InView& v : kInView) {
        if (w->objectName() != QLatin1String(v.window)) continue;
        const QList<rt::FlexGrid*> grids = kids<rt::FlexGrid>(w, QString::fromLatin1(v.grid));
        rt::FlexGrid* g = grids.isEmpty() ? nullptr : grids.first();
        if (!g || !g->isVisibleTo(w)) continue;
        for (int c = 0; c < g->Cols(); ++c) {
            if (!v.titles.contains(g->TextMatrix(0, c)) || g->isColumnHidden(c)) continue;
            // Where the column stands with the grid scrolled to its left end.
            int right = 0;
            for (int k = 0; k <= c; ++k)
                if (!g->isColumnHidden(k)) right += g->columnWidth(k);
            if (right > g->viewport()->width())
                out.append({look::Kind::Outside, g->objectName(),
                            QStringLiteral("column \"%1\" ends at %2 of %3").arg(g->TextMatrix(0, c)).arg(right).arg(
                                g->viewport()->width())});
        }
    }
    return out;
}

bool excepted(QWidget* window, const look::Fault& f)
{
    // The control and the frames holding it.
    QStringList names{f.control};
    for (QWidget* c = window->findChild<QWidget*>(f.control); c && c != window; c = c->parentWidget())
        names << c->objectName();
    for (const Exception& e : kExceptions)
        if (window->objectName() == QLatin1String(e.window) && names.contains(QLatin1String(e.control)) && f.kind == e.kind)
            return true;
    return false;
}

QString folder()
{
    QString base = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (base.isEmpty()) base = QDir::currentPath();
    const QString dir = base + QStringLiteral("/look");
    QDir().mkpath(dir);
    return dir;
}

void fireTimers(QWidget* w)
{
    // Deferred loads run now (each one-shot timer disarms itself); twice for the loads
    // that arm another.
    QPointer<QWidget> alive(w);
    for (int round = 0; round < 3 && alive; ++round) {
        QList<QPointer<rt::Timer>> timers;
        for (rt::Timer* t : kids<rt::Timer>(w)) timers << t;
        // A handler may close its screen: the rest of its timers go with it.
        for (const QPointer<rt::Timer>& t : timers)
            if (alive && t && t->Interval() > 0 && t->Interval() < 400) t->fireIfArmed();
    }
}

// Titles of the grid columns that show amounts.
bool amountTitle(const QString& title)
{
    static const QStringList kTitles = {"VALOR",  "UNIT", "PRECIO",   "TOTAL",    "ENTRADA", "SALIDA", "SALDO",
                                        "CREDITO", "DEBITO", "PAGO", "COBRADOS", "RESTANTE", "VENCIDO", "A VENCER"};
    const QString t = title.trimmed();
    for (const QString& a : kTitles)
        if (t == a || t.startsWith(a + QLatin1Char(' '))) return true;
    return false;
}

// The largest figures an amount may hold: in guaraníes, and in a currency with cents.
const QStringList kLargestFigures = {QStringLiteral("9.999.999.999"), QStringLiteral("9.999.999.999,99")};

// The amount columns a user must never misread, each met by the walk: window, title.
struct AmountColumn {
    const char* window;
    const char* title;
};
const AmountColumn kAmountColumns[] = {
    {"Lanz_Gasto", "VALOR"},         {"Control_De_Proyectos", "UNIT"}, {"Control_De_Proyectos", "VALOR"},
    {"Control_Viaticos", "VALOR"},   {"Crm_Conferencia", "UNIT"},      {"Crm_Conferencia", "VALOR"},
    {"RRHH", "CREDITO"},             {"RRHH", "DEBITO"},               {"Ing_Egre_Caja", "ENTRADA"},
    {"Ing_Egre_Caja", "SALIDA"},     {"Control_Orden_Compra", "VALOR"}, {"Pagar_Cuentas", "VALOR"},
    {"Cobrar_Cuentas", "VALOR"},     {"RRHH", "VALOR"},                {"Listado_Items_XML", "PRECIO"},
};

struct Tally {
    std::map<QString, std::array<int, look::kKinds>> perView;
    QStringList lines;
    int total = 0;
    // Faults the exceptions table allows, listed apart.
    QStringList exceptedLines;
    int excused = 0;
    // Amount columns given the largest figure ("window grid title"), and those where it
    // drew as another figure.
    std::set<QString> amountsChecked;
    QStringList amountLines;  // each with the figure as its cell shows it
    QStringList misread;

    // The largest figure in the first shown row of every amount column of the window's
    // shown grids: the cell must not draw exactly as a shorter figure (one cut at either
    // end) does. The cell's text and the grid's scroll are put back.
    void amounts(QWidget* w, const QString& view)
    {
        for (rt::FlexGrid* g : kids<rt::FlexGrid>(w)) {
            if (!g->isVisibleTo(w) || g->Rows() <= g->FixedRows()) continue;
            int row = -1;
            for (int r = g->FixedRows(); r < g->Rows() && row < 0; ++r)
                if (g->rowHeight(r) > 0) row = r;
            if (row < 0) continue;
            for (int c = 0; c < g->Cols(); ++c) {
                const QString title = g->TextMatrix(0, c);
                if (!amountTitle(title) || g->isColumnHidden(c) || g->columnWidth(c) <= 0) continue;
                const QString key = w->objectName() + QLatin1Char(' ') + g->objectName() + QLatin1Char(' ') + title.trimmed();
                if (!amountsChecked.insert(key).second) continue;
                const QString before = g->TextMatrix(row, c);
                const int h = g->horizontalScrollBar()->value(), v = g->verticalScrollBar()->value();
                const QModelIndex idx = g->gridModel()->index(row, c);
                g->scrollTo(idx);
                auto image = [&](const QString& t) {
                    g->setTextMatrix(row, c, t);
                    return g->viewport()->grab(g->visualRect(idx)).toImage();
                };
                QFont font = g->font();
                if (const QVariant f = g->gridModel()->data(idx, Qt::FontRole); f.isValid()) font = f.value<QFont>();
                const QFontMetrics fm(font);
                // What the cell shows whole: its width less one margin.
                const int room = g->visualRect(idx).width() - rt::FlexGrid::kCellMargin;
                QStringList shown;
                for (const QString& fig : kLargestFigures) {
                    const QImage whole = image(fig);
                    shown << g->shownText(row, c);
                    // A shorter figure the column holds is drawn whole: the largest one must
                    // not look the same.
                    auto drawnAs = [&](const QString& t) { return fm.horizontalAdvance(t) <= room && image(t) == whole; };
                    for (int k = 1; k < fig.size(); ++k) {
                        QString as;
                        if (drawnAs(fig.mid(k)))
                            as = fig.mid(k);
                        else if (drawnAs(fig.left(k)))
                            as = fig.left(k);
                        if (as.isEmpty()) continue;
                        misread << QStringLiteral("%1  %2: %3 draws as %4").arg(view, key, fig, as);
                        break;
                    }
                }
                amountLines << QStringLiteral("%1: %2").arg(key, shown.join(QStringLiteral("  ")));
                g->setTextMatrix(row, c, before);
                g->horizontalScrollBar()->setValue(h);
                g->verticalScrollBar()->setValue(v);
            }
        }
    }

    void view(QWidget* w, const QString& name)
    {
        QApplication::processEvents();
        const QPixmap pix = w->grab();
        EXPECT_TRUE(pix.save(folder() + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG")) << name.toStdString();
        std::array<int, look::kKinds> counts{};
        for (const look::Fault& f : look::faultsOf(w, kScreen) + hiddenAmounts(w)) {
            if (excepted(w, f)) {
                ++excused;
                exceptedLines << QStringLiteral("%1  %2  %3: %4").arg(name, QString::fromLatin1(look::kindName(f.kind)), f.control, f.detail);
                continue;
            }
            ++counts[size_t(f.kind)];
            ++total;
            lines << QStringLiteral("%1  %2  %3: %4").arg(name, QString::fromLatin1(look::kindName(f.kind)), f.control, f.detail);
        }
        perView[name] = counts;
        amounts(w, name);
    }
};

void seed()
{
    testsupport::resetDatabase(true);
    using testsupport::exec;
    exec("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado, Cod_Funcionario) "
         "SELECT 'ADMIN', 'TODOS', ?, '0', MIN(Cod_Funcionario) FROM Funcionarios",
         {Passwords::hash(QStringLiteral("SECRETO"))});
    // Expenses, pending and confirmed, with project and cost centre, and their cash payment;
    // the pending ones paid in cash (PAGAR), the confirmed ones on credit.
    for (int i = 1; i <= 12; ++i) {
        exec("INSERT INTO Movimientos (Serie, Fecha, Venc, Lanz, Factura_Legal, Valor, Valor_Pago, Usuario, Sucursal, "
             "Obs, Confirmado_Pendiente, Moneda, Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, "
             "Cod_Proveedor, Proveedor, Cod_proyecto, Proyecto, Con_Factura, Credito_contado, Cambio, Ruc, "
             "Valor_Iva_10, Fecha_Cobro) "
             "SELECT 'G', CURDATE() - INTERVAL ? DAY, CURDATE(), 1000 + ?, CONCAT('001-001-00', 1234560 + ?), "
             "1250000 * ?, 0, 'ADMIN', 'QUELMA', 'COMPRA DE MATERIALES PARA OBRA', IF(? % 2, '1', '0'), 'G$', "
             "c.Cod_Central_Costos, c.Descripcion, t.Cod_Tipo_Gasto, t.Descripcion, p.Cod_Proveedores, p.Proveedor, "
             "'1', 'PROYECTO COCINA', 'S', IF(? % 2, '1', '0'), 7300, p.Ruc, 113636, CURDATE() "
             "FROM Central_Costo c JOIN Tipo_Gasto t JOIN Proveedores p LIMIT 1",
             {i % 5, i, i, i, i, i});
        exec("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Lanz, Lanz_Caja, Cod_Cuenta, Cuenta, Cuenta_Entrada, "
             "Cuenta_Salida, Usuario, Sucursal, Obs, Moneda, Proveedor, Cod_Proveedor, Confirmado_Pendiente, Cod_Cliente, "
             "Cliente, Produto, Hora) "
             "SELECT 'C_G', CURDATE(), CURDATE(), 1000 + ?, 500 + ?, Cod_Cuenta, Descripcion, IF(? % 3 = 0, 3500000, 0), "
             "IF(? % 3 = 0, 0, 1250000 * ?), 'ADMIN', 'QUELMA', 'PAGO DE GASTO CON FACTURA CONTADO', Moneda, "
             "'FERRETERIA CENTRAL', '1', '1', '1', 'FERRETERIA EL CONSTRUCTOR S.A.', 'PAGO DE GASTO - MATERIALES', "
             "CURTIME() FROM Cuentas ORDER BY Cod_Cuenta LIMIT 1",
             {i, i, i, i, i});
    }
    // Purchase orders, allowances and fuel vouchers, pending and finished.
    for (int i = 1; i <= 6; ++i) {
        exec("INSERT INTO orden_compra (Sucursal, Fecha_Orden, Cod_Provedor, Proveedor, Obs, Telefone, Fecha_Factura, "
             "Nro_Factura, Estado, USUARIO, Valor_Abastecido, Cod_Responsable, Responsable) "
             "SELECT 'QUELMA', CURDATE(), Cod_Proveedores, Proveedor, 'ENTREGAR EN OBRA', '0981 123 456', CURDATE(), "
             "'001-001-0012345', IF(? > 3, '1', '0'), 'ADMIN', 18500000, f.Cod_Funcionario, f.Nombre "
             "FROM Proveedores JOIN Funcionarios f LIMIT 1",
             {i});
        exec("INSERT INTO orden_compra_itens (Cod_Orden, Cod_Produto, Produto, Cantidad, Precio, Total, Cod_proyecto, "
             "Proyecto, Cod_Cliente, Cliente) SELECT ?, Cod_Produtos, Produto, 12, 1540000, 18480000, '1', "
             "'PROYECTO COCINA', '1', 'MARIA LOPEZ' FROM produtos LIMIT 1",
             {i});
        exec("INSERT INTO control_viaticos (Sucursal, Fecha_Viatico, Cod_Caja, CAJA, VALOR, MONEDA, OBS, ESTADO, USUARIO, "
             "Cod_Responsable, RESPONSABLE, Lanz_Caja) SELECT 'QUELMA', NOW(), c.Cod_Cuenta, c.Descripcion, 2500000, c.Moneda, "
             "'VIAJE A ENCARNACION PARA MONTAJE', IF(? > 3, '1', '0'), 'ADMIN', f.Cod_Funcionario, f.Nombre, 600 + ? "
             "FROM Cuentas c JOIN Funcionarios f ORDER BY c.Cod_Cuenta LIMIT 1",
             {i, i});
        exec("INSERT INTO control_vale_combustibles (Fecha_Vale, Cod_Vehiculo, Vehiculo, Chapa, Valor_Vale, Kilometrage, "
             "Combustible, Cod_Funcionario, Funcionario, Cod_Surtidor, Surtidor, Fecha_Abastecido, Nota_Legal, "
             "Valor_Abastecido, Litros, Precio_Litro, Estado, Usuario, Sucursal) "
             "SELECT CURDATE(), v.Cod_Vehiculo, v.Descripcion, v.Chapa_Vehiculo, 450000, '125430', 'DIESEL', f.Cod_Funcionario, "
             "f.Nombre, p.Cod_Proveedores, p.Proveedor, CURDATE(), '001-002-0004567', 448500, 65, 6900, "
             "IF(? > 3, '1', '0'), 'ADMIN', 'QUELMA' FROM Vehiculos v JOIN Funcionarios f JOIN Proveedores p LIMIT 1",
             {i});
        exec("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto) "
             "VALUES (NOW(), 'ADMIN', 'ADMIN', 'REVISAR LA ORDEN DE COMPRA PENDIENTE', IF(? > 3, '1', '0'), "
             "'ORDEN DE COMPRA')",
             {i});
    }
    // The employee account: salaries and advances.
    for (int i = 1; i <= 4; ++i)
        exec("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Lanz_rh, Cod_Funcionario, Funcionario, RH_Credito, "
             "RH_Debito, Debito_Credito_rh, Usuario, Sucursal, Obs, Moneda, Asiento_rh) "
             "SELECT 'RH', CURDATE(), CURDATE(), 700 + ?, Cod_Funcionario, Nombre, IF(? % 2, 3500000, 0), "
             "IF(? % 2, 0, 500000), IF(? % 2, 'C', 'D'), 'ADMIN', 'QUELMA', 'SALARIO DEL MES', 'G$', 'SALARIO' "
             "FROM Funcionarios LIMIT 1",
             {i, i, i, i});
}

// Screens shown modally (lookups asked for by a screen, prompts) are counted and closed,
// so that the walk goes on.
struct ModalCloser {
    Tally& tally;
    QString under;
    QTimer timer;
    explicit ModalCloser(Tally& t) : tally(t)
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (rt::Form* f : rt::Form::loadedForms())
                if (f->isModalShown() && f->isVisible()) {
                    fireTimers(f);
                    tally.view(f, under + QStringLiteral("__") + f->objectName());
                    f->Hide();
                }
        });
        timer.start();
    }
};

QList<rt::Form*> shownForms(const QList<rt::Form*>& except)
{
    QList<rt::Form*> out;
    for (rt::Form* f : rt::Form::loadedForms())
        if (f->isVisible() && !except.contains(f)) out << f;
    return out;
}

rt::CommandButton* buttonCaptioned(QWidget* w, const QString& caption)
{
    for (rt::CommandButton* b : kids<rt::CommandButton>(w))
        if (b->isVisibleTo(w) && b->isEnabled() && b->text().remove(QLatin1Char('&')).trimmed() == caption) return b;
    return nullptr;
}

// Views a screen shows only after a choice: window, view, the choice.
struct ChosenView {
    const char* window;
    const char* view;
    std::function<void(QWidget*)> choose;
};
const ChosenView kChosenViews[] = {
    // The day view of the first cash box.
    {"Ing_Egre_Caja", "dia",
     [](QWidget* w) {
         for (rt::ComboBox* c : kids<rt::ComboBox>(w, QStringLiteral("Combo1"))) {
             c->setCurrentIndex(0);
             if (c->Click) c->Click();
         }
     }},
};

// Views a screen shows only after NUEVO and a choice: windows, view, the choice (false
// when the screen does not offer it).
struct NewView {
    QStringList windows;
    const char* view;
    std::function<bool(QWidget*)> choose;
};
const NewView kNewViews[] = {
    // The shared-cost frame: the cost centre that offers COMPARTIDO, then COMPARTIDO.
    {{QStringLiteral("Lanz_Gasto"), QStringLiteral("Lanz_Gasto_Viaticos")}, "compartido",
     [](QWidget* w) {
         const QList<rt::ComboBox*> combos = kids<rt::ComboBox>(w, QStringLiteral("Combo3"));
         const QList<rt::OptionButton*> options = kids<rt::OptionButton>(w, QStringLiteral("Option9"));
         if (combos.isEmpty() || options.isEmpty()) return false;
         for (int i = 0; i < combos.first()->count(); ++i) {
             combos.first()->setCurrentIndex(i);
             emit combos.first()->activated(i);
             if (options.first()->isVisibleTo(w)) {
                 options.first()->setChecked(true);
                 return true;
             }
         }
         return false;
     }},
};

// Buttons that open a view of their own: these captions and every picture button.
bool opensView(rt::CommandButton* b)
{
    static const QStringList kCaptions = {"MODIFICAR",     "PAGAR",  "COBRAR", "LIQUIDACION",
                                          "TRANSFERENCIA", "CAMBIO", "FILTRO", "IMPRIMIR"};
    return kCaptions.contains(b->text().remove(QLatin1Char('&')).trimmed()) || !b->icon().isNull();
}

// The buttons of `f` that open a view, shown and enabled now.
QStringList viewButtons(rt::Form* f)
{
    QStringList out;
    for (rt::CommandButton* b : kids<rt::CommandButton>(f))
        if (b->isVisibleTo(f) && b->isEnabled() && opensView(b)) out << b->objectName();
    return out;
}

// The screen `window` opened afresh by `open`, its deferred loads run and the choices of
// kChosenViews made; null when it does not show.
rt::Form* reopen(const QString& window, const std::function<void()>& open, const QList<rt::Form*>& keep)
{
    rt::Form::unloadAll(keep);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<rt::Form*> shown = shownForms({});
    open();
    QApplication::processEvents();
    rt::Form* f = nullptr;
    for (rt::Form* g : shownForms(shown))
        if (g->objectName() == window) f = g;
    if (!f) return nullptr;
    QPointer<rt::Form> guard(f);
    fireTimers(f);
    for (const ChosenView& v : kChosenViews)
        if (guard && window == QLatin1String(v.window)) {
            v.choose(f);
            fireTimers(f);
        }
    return guard ? f : nullptr;
}

// Shows a screen by `open`, and counts each screen it shows in its list view, in the views
// a choice shows, with its first row clicked and, when it has a NUEVO button, in the view
// NUEVO opens and the views a choice shows there. Then, each on the screen opened afresh
// and brought to a view that offers the button enabled (the list, its first or second row
// clicked, the editing view NUEVO opens), the view each button of opensView shows there.
void walk(Tally& tally, const QString& name, const std::function<void()>& open, const QList<rt::Form*>& keep)
{
    const QList<rt::Form*> before = shownForms({});
    ModalCloser closer(tally);
    closer.under = name;
    open();
    QApplication::processEvents();
    // Buttons to press: window, button, the row of the first grid clicked first (0: none),
    // whether NUEVO is pressed then.
    struct Press {
        QString window;
        QString button;
        int row;
        bool nuevo;
    };
    QList<Press> presses;
    // Each button is pressed in every view it is offered in (a panel may open over another
    // one left open), the second row's view only adding what the first row's lacks.
    auto collect = [&](rt::Form* f, int row, bool nuevo, bool onlyNew) {
        for (const QString& b : viewButtons(f))
            if (!onlyNew || std::none_of(presses.begin(), presses.end(), [&](const Press& p) {
                    return p.window == f->objectName() && p.button == b;
                }))
                presses.append({f->objectName(), b, row, nuevo});
    };
    auto firstGrid = [](rt::Form* f) {
        const QList<rt::FlexGrid*> grids = kids<rt::FlexGrid>(f);
        rt::FlexGrid* grid = grids.isEmpty() ? nullptr : grids.first();
        return grid && grid->isVisibleTo(f) ? grid : nullptr;
    };
    QList<QPointer<rt::Form>> opened;
    for (rt::Form* f : shownForms(before)) opened << f;
    for (const QPointer<rt::Form>& first : opened) {
        // A screen opened afresh below replaces the one first shown.
        if (!first) continue;
        rt::Form* f = first;
        QPointer<rt::Form> guard(f);
        fireTimers(f);
        const QString window = f->objectName();
        tally.view(f, window + QStringLiteral("_lista"));
        for (const ChosenView& v : kChosenViews) {
            if (!guard || window != QLatin1String(v.window)) continue;
            v.choose(f);
            fireTimers(f);
            if (guard && f->isVisible()) tally.view(f, window + QLatin1Char('_') + QLatin1String(v.view));
        }
        if (!guard) continue;
        collect(f, 0, false, false);
        int rows = 0;  // data rows of the first grid
        int nuevoRow = 0;
        if (rt::FlexGrid* grid = firstGrid(f); grid && grid->Rows() > 1) {
            rows = grid->Rows() - 1;
            grid->clickCell(1, 1);
            fireTimers(f);
            if (!guard) continue;
            if (f->isVisible()) tally.view(f, window + QStringLiteral("_fila"));
            if (!guard) continue;
            collect(f, 1, false, false);
            nuevoRow = 1;
        }
        // A clicked row may show a view without NUEVO: the screen is opened afresh for it.
        if (!buttonCaptioned(f, QStringLiteral("NUEVO"))) {
            f = reopen(window, open, keep);
            guard = f;
            nuevoRow = 0;
            if (!f) continue;
        }
        if (rt::CommandButton* nuevo = buttonCaptioned(f, QStringLiteral("NUEVO"))) {
            nuevo->press();
            QApplication::processEvents();
            if (!guard) continue;
            fireTimers(f);
            if (!f->isVisible()) continue;
            tally.view(f, window + QStringLiteral("_nuevo"));
            collect(f, nuevoRow, true, false);
            for (const NewView& v : kNewViews) {
                if (!guard || !v.windows.contains(window)) continue;
                const bool offered = v.choose(f);
                fireTimers(f);
                if (offered && guard && f->isVisible()) tally.view(f, window + QLatin1Char('_') + QLatin1String(v.view));
            }
        }
        // The second row may offer what the first does not (a pending document's PAGAR).
        if (rows >= 2) {
            f = reopen(window, open, keep);
            if (rt::FlexGrid* grid = f ? firstGrid(f) : nullptr) {
                QPointer<rt::Form> again(f);
                grid->clickCell(2, 1);
                fireTimers(f);
                if (again) collect(f, 2, false, true);
            }
        }
    }
    for (const Press& p : presses) {
        rt::Form* f = reopen(p.window, open, keep);
        if (!f) continue;
        QPointer<rt::Form> guard(f);
        if (rt::FlexGrid* grid = p.row > 0 ? firstGrid(f) : nullptr; grid && grid->Rows() > p.row) {
            grid->clickCell(p.row, 1);
            fireTimers(f);
        }
        if (guard && p.nuevo) {
            if (rt::CommandButton* nuevo = buttonCaptioned(f, QStringLiteral("NUEVO"))) nuevo->press();
            QApplication::processEvents();
            if (guard) fireTimers(f);
        }
        if (!guard) continue;
        const QList<rt::CommandButton*> found = kids<rt::CommandButton>(f, p.button);
        rt::CommandButton* b = found.isEmpty() ? nullptr : found.first();
        if (!b || !b->isVisibleTo(f) || !b->isEnabled()) continue;
        const QString caption = b->text().remove(QLatin1Char('&')).trimmed();
        const QString state = p.nuevo ? QStringLiteral("_nuevo_")
                              : p.row > 0 ? QStringLiteral("_fila%1_").arg(p.row)
                                          : QStringLiteral("_lista_");
        const QString view = p.window + state + p.button +
                             (caption.isEmpty() ? QString() : QLatin1Char('_') + QString(caption).replace(QLatin1Char(' '), QLatin1Char('_')));
        closer.under = view;
        b->press();
        QApplication::processEvents();
        if (!guard) continue;
        fireTimers(f);
        if (guard && f->isVisible()) tally.view(f, view);
    }
}

TEST(Aspecto, FuenteDelDialogo)
{
    rt::applyLook();
    const QFontInfo info(QApplication::font());
    EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
    EXPECT_NEAR(info.pointSizeF(), rt::kDialogPoints, 0.3);
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), kScreen);
}

// The faults of one kind on a window that `build` fills, each expected on the control "Boton".
int faultsOnBoton(const std::function<void(QWidget*)>& build, look::Kind kind, const char* what)
{
    QWidget window;
    window.setObjectName(QStringLiteral("Ventana"));
    window.resize(600, 400);
    build(&window);
    window.show();
    int n = 0;
    for (const look::Fault& f : look::faultsOf(&window, kScreen))
        if (f.kind == kind) {
            ++n;
            EXPECT_EQ(f.control, QStringLiteral("Boton")) << what;
        }
    return n;
}

// A frame stacked over part of an enabled control hides that part from the reader and
// from the mouse; one stacked under it, hidden, or over the whole control does not.
TEST(Aspecto, ControlTapadoPorUnMarco)
{
    rt::applyLook();
    struct Case {
        const char* what;
        std::function<void(QWidget*)> build;  // puts "Boton" and the frames on the window
        int covered;
    };
    // The button in a frame of its own, and a second frame stacked over the lower part of that.
    auto inFrameUnderAnother = [](int buttonTop) {
        return [buttonTop](QWidget* w) {
            auto* f = new rt::Frame(w, "Marco", 0, 0, 3000, 3000);
            new rt::CommandButton(f, "Boton", 120, buttonTop, 1335, 495, QStringLiteral("FILTRO"));
            new rt::Frame(w, "Otro", 600, 1500, 6000, 1095);
        };
    };
    const Case cases[] = {
        {"a frame over the button's lower half",
         [](QWidget* w) {
             new rt::CommandButton(w, "Boton", 120, 1200, 1335, 495, QStringLiteral("FILTRO"));
             new rt::Frame(w, "Marco", 0, 1440, 6000, 1095, QStringLiteral("FILTRO"));
         },
         1},
        {"the button stacked over the frame",
         [](QWidget* w) {
             new rt::Frame(w, "Marco", 0, 1440, 6000, 1095, QStringLiteral("FILTRO"));
             new rt::CommandButton(w, "Boton", 120, 1200, 1335, 495, QStringLiteral("FILTRO"));
         },
         0},
        {"the frame hidden",
         [](QWidget* w) {
             new rt::CommandButton(w, "Boton", 120, 1200, 1335, 495, QStringLiteral("FILTRO"));
             (new rt::Frame(w, "Marco", 0, 1440, 6000, 1095))->setVisible(false);
         },
         0},
        {"the button wholly under the frame",
         [](QWidget* w) {
             new rt::CommandButton(w, "Boton", 120, 1500, 1335, 495, QStringLiteral("FILTRO"));
             new rt::Frame(w, "Marco", 0, 1440, 6000, 1095);
         },
         0},
        {"the button disabled",
         [](QWidget* w) {
             (new rt::CommandButton(w, "Boton", 120, 1200, 1335, 495, QStringLiteral("FILTRO")))->setEnabled(false);
             new rt::Frame(w, "Marco", 0, 1440, 6000, 1095);
         },
         0},
        {"the button in its own frame",
         [](QWidget* w) {
             auto* f = new rt::Frame(w, "Marco", 0, 0, 6000, 3000);
             new rt::CommandButton(f, "Boton", 120, 1200, 1335, 495, QStringLiteral("FILTRO"));
         },
         0},
        {"a frame over part of the button's frame, where the button stands", inFrameUnderAnother(1200), 1},
        {"a frame over part of the button's frame, away from the button", inFrameUnderAnother(120), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(faultsOnBoton(c.build, look::Kind::Covered, c.what), c.covered) << c.what;
    }
}

// A click at an enabled control's centre reaches that control: a control stacked over it
// there, even a disabled one, takes the click; one beside it, hidden or under it does not.
TEST(Aspecto, ClicEnElCentroDelControl)
{
    rt::applyLook();
    struct Case {
        const char* what;
        std::function<void(QWidget*)> build;  // puts "Boton" and what stands near it on the window
        int unreachable;
    };
    auto other = [](QWidget* w, int left, bool enabled) {
        (new rt::CommandButton(w, "Otro", left, 1200, 1335, 495, QStringLiteral("ELIMINAR")))->setEnabled(enabled);
    };
    const Case cases[] = {
        {"a disabled button on the same spot, over it",
         [&](QWidget* w) {
             new rt::CommandButton(w, "Boton", 120, 1200, 1335, 495, QStringLiteral("ADICIONAR"));
             other(w, 120, false);
         },
         1},
        {"an enabled button over its centre",
         [&](QWidget* w) {
             new rt::CommandButton(w, "Boton", 120, 1200, 1335, 495, QStringLiteral("ADICIONAR"));
             other(w, 600, true);
         },
         1},
        {"a button on the same spot, under it",
         [&](QWidget* w) {
             other(w, 120, false);
             new rt::CommandButton(w, "Boton", 120, 1200, 1335, 495, QStringLiteral("ADICIONAR"));
         },
         0},
        {"a button on the same spot, hidden",
         [&](QWidget* w) {
             new rt::CommandButton(w, "Boton", 120, 1200, 1335, 495, QStringLiteral("ADICIONAR"));
             other(w, 120, true);
             w->findChild<QWidget*>(QStringLiteral("Otro"))->setVisible(false);
         },
         0},
        {"a button beside it",
         [&](QWidget* w) {
             new rt::CommandButton(w, "Boton", 120, 1200, 1335, 495, QStringLiteral("ADICIONAR"));
             other(w, 1560, true);
         },
         0},
        {"a frame over its centre, stacked over a frame holding it",
         [](QWidget* w) {
             auto* f = new rt::Frame(w, "Marco", 0, 0, 6000, 3000);
             new rt::CommandButton(f, "Boton", 120, 1200, 1335, 495, QStringLiteral("ADICIONAR"));
             new rt::Frame(w, "Encima", 0, 1400, 2000, 1500);
         },
         1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(faultsOnBoton(c.build, look::Kind::Unreachable, c.what), c.unreachable) << c.what;
    }
}

TEST(Aspecto, TodasLasPantallas)
{
    seed();
    testsupport::resetProgram();
    testsupport::Boxes::answerAll(rt::vbNo);
    // Printouts go to the recorder and a file asked for is not chosen.
    rt::Printer::useRecorder(true);
    rt::setOpenFileAnswer([](const QString&) { return QString(); });
    Tally tally;

    Login* l = Login::get();
    l->Show();
    l->Text1->setText(QStringLiteral("ADMIN"));
    l->Text2->setText(QStringLiteral("SECRETO"));
    tally.view(l, QStringLiteral("Login"));
    QTest::keyClick(l->Text2, Qt::Key_Return);
    Menu_Principal* m = Menu_Principal::get();
    ASSERT_TRUE(m->isVisible());
    tally.view(m, QStringLiteral("Menu_Principal"));
    const QList<rt::Form*> keep{l, m};

    const QList<QAction*> items = fixtures::hojas();
    for (QAction* a : items) {
        if (a->objectName() == QLatin1String("Menu_Salir")) continue;
        walk(tally, a->objectName(), [a] { a->trigger(); }, keep);
        rt::Form::unloadAll(keep);
    }
    const std::pair<const char*, std::function<void()>> others[] = {
        {"Mensajes", [m] { m->Command3->click(); }},
        {"Cambiar_Clave", [m] { m->Command18->click(); }},
        {"Crear_Usuario", [] { Crear_Usuario::get()->Show(); }},
        {"Lanz_Gasto_Viaticos", [] { Lanz_Gasto_Viaticos::get()->Show(); }},
        {"Listado_Items_XML", [] { Listado_Items_XML::get()->Show(); }},
    };
    for (const auto& [name, open] : others) {
        walk(tally, QString::fromLatin1(name), open, keep);
        rt::Form::unloadAll(keep);
    }
    // The lookup dialogs, each with a search that finds rows.
    auto lookup = [&](rt::Form* d) {
        d->Show();
        if (auto* field = d->findChild<QLineEdit*>()) field->setText(QStringLiteral("A"));
        fireTimers(d);
        tally.view(d, d->objectName());
        rt::Form::unloadAll(keep);
    };
    lookup(Buscar_Proveedores::get());
    lookup(Buscar_Cliente::get());
    lookup(Buscar_Funcionario::get());
    lookup(Buscar_Produto::get());
    lookup(Buscar_Proyectos::get());
    lookup(Buscar_Tipo_Gasto::get());
    lookup(Buscar_Central_Costo::get());

    std::array<int, look::kKinds> sum{};
    for (const auto& [view, counts] : tally.perView)
        for (int k = 0; k < look::kKinds; ++k) sum[size_t(k)] += counts[size_t(k)];
    std::cout << "Views: " << tally.perView.size() << "\n";
    for (int k = 0; k < look::kKinds; ++k)
        std::cout << "  " << look::kindName(look::Kind(k)) << ": " << sum[size_t(k)] << "\n";
    for (const QString& line : tally.lines) std::cout << "    " << line.toStdString() << "\n";
    EXPECT_EQ(tally.total, 0);
    std::cout << "Allowed by the exceptions table: " << tally.excused << "\n";
    for (const QString& line : tally.exceptedLines) std::cout << "    " << line.toStdString() << "\n";

    // Every amount column met takes the largest figure without drawing as another figure.
    std::cout << "Amount columns given " << kLargestFigures.join(QStringLiteral(" and ")).toStdString() << ": "
              << tally.amountsChecked.size() << "\n";
    for (const QString& k : tally.amountLines) std::cout << "    " << k.toStdString() << "\n";
    for (const QString& line : tally.misread) ADD_FAILURE() << line.toStdString();
    for (const AmountColumn& a : kAmountColumns) {
        const bool met = std::any_of(tally.amountsChecked.begin(), tally.amountsChecked.end(), [&](const QString& k) {
            return k.startsWith(QLatin1String(a.window) + QLatin1Char(' ')) && k.endsWith(QLatin1Char(' ') + QLatin1String(a.title));
        });
        EXPECT_TRUE(met) << a.window << " " << a.title << " was not met by the walk";
    }
    rt::Printer::useRecorder(false);
    rt::setOpenFileAnswer({});
    testsupport::resetProgram();
}

}  // namespace
