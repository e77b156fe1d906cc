// What the purchase-order screen and the project checking screen share: the supplier and
// last-price look-ups of the order fields, and the printed purchase order (two copies on
// one page, with the automatic signature as a Code 39 bar code).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace rt {
class Printer;
class FlexGrid;
}

namespace orden_compra {

// The supplier of a code typed or picked (`Proveedores.Cod_Proveedores`).
struct Proveedor {
    QString nombre;
    QString telefono;
    QString ciudad;
    QString ruc;  // RUC, "-" and its check digit
    QString codigo;  // the register's own code ("7" for a typed "007"), the one an order stores
};
std::optional<Proveedor> proveedor(const QString& codigo);

// A project an order line is bought for, found by its typed number ("0230" is project 230):
// its number as the register holds it, its description and its customer.
struct ProyectoLinea {
    QString codigo, descripcion, codCliente, cliente;
};
std::optional<ProyectoLinea> proyectoLinea(const QString& codigo);

// The name of a registered product (`produtos.Produto`); nullopt when the code is none.
std::optional<QString> nombreProducto(const QString& codigo);

// "ULT. PRECIO" of a product: the price of the latest finished order that bought it and
// that order's supplier; else "SIN REGISTRO" and the product's own supplier; nullopt when
// the product does not exist either.
struct UltimoPrecio {
    QString precio;
    QString codProveedor;
    QString proveedor;
};
std::optional<UltimoPrecio> ultimoPrecio(const QString& producto);

// What the printed order shows, taken from the screen that prints it.
struct Impresion {
    QString numero;       // the order number as the screen holds it
    QString proveedor;    // supplier name
    QString fecha;        // the order date as shown
    QList<QStringList> filas;  // item rows: code, product, quantity, price, total
    QString total;
    QString responsable;
    QString obs;
    QString version;
};
// The item rows of a lines grid: grid rows 1 to the last, columns 1 to 5 as shown.
QList<QStringList> filasDe(const rt::FlexGrid* grid);

// The state column `col` of a list: the code `pendiente` reads "PENDIENTE" and `finalizado`
// "FINALIZADO"; pending rows are painted red.
void estadosEnLista(rt::FlexGrid* grid, int col, QStringView pendiente, QStringView finalizado);

// The whole page on an open document.
void componer(rt::Printer& p, const Impresion& d);
// The printer dialog, the page and the end of the document. False when the dialog was
// cancelled (nothing printed) or printing failed (`error` says why).
bool imprimir(QWidget* parent, const Impresion& d, QString* error = nullptr);

// The texts of the settings the page prints: company tax number and address line.
QString rucEmpresa();
QString direccionEmpresa();

}  // namespace orden_compra
