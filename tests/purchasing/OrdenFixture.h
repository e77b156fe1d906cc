// Shared ground of the purchase-order and checking-screen tests: suppliers, products,
// orders and projects written straight into the tables, a session as the login leaves it,
// and helpers that drive the screens as a user does.
#pragma once

#include "purchasing/Control_Orden_Compra.h"
#include "purchasing/Crm_Conferencia.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ordentest {

void proveedor(int codigo, const QString& nombre, const QString& telefono = "021 555",
               const QString& ciudad = "LUQUE", const QString& ruc = "80012345", const QString& dv = "6");
void producto(int codigo, const QString& nombre, int codProv = 0, const QString& prov = {});
// An order row; returns its code.
int orden(const QString& sucursal, const QString& fecha, int codProv, const QString& prov, const QString& estado = "0",
          const QString& obs = {}, const QString& fechaFactura = {});
void item(int orden, const QString& codProd, const QString& prod, const QString& cant, const QString& precio,
          const QString& codProy = {}, const QString& proy = {}, const QString& codCli = {}, const QString& cli = {});

// A project marked for checking with state `estadoConf`, and one ambiente version.
void proyecto(int numero, const QString& estadoConf, const QString& activo = "0", const QString& moneda = "G$",
              const QVariant& prevista = QVariant(), const QString& habilitada = "0");
void ambiente(int proyecto, int iten, const QString& orden, const QString& nombre, const QString& tipo,
              const QString& valor, const QString& habilitado = "0");

// The values of one column of a query, as texts ("<NULL>" for NULL).
QStringList columna(const QString& sql, const QVariantList& binds = {});
QString uno(const QString& sql, const QVariantList& binds = {});

class OrdenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Control_Orden_Compra* abrir();
    // The list's codes, top to bottom.
    QStringList codigos() const;
    int filaDe(const QString& codigo) const;
    // Clicks the list row of the order and lets its lines load.
    void elegir(int codigo);
    // NUEVO, the date and the supplier.
    void nuevo(const QString& fecha, const QString& codProv);
    // New line: a registered product (code) or a free one (name), quantity, price, project.
    void linea(const QString& codProd, const QString& nombre, const QString& cant, const QString& precio,
               const QString& codProy = {}, const QString& proy = {});
    // Enter in a field.
    void enter(QWidget* w);

    // The checking screen with its list and (empty) ambientes grid loaded.
    Crm_Conferencia* abrirConf();
    // Clicks the list row of the project and lets its ambientes load.
    void elegirProyecto(const QString& numero);
    // The project numbers of the checking list, top to bottom.
    QStringList numeros() const;

    Control_Orden_Compra* f = nullptr;
    Crm_Conferencia* c = nullptr;
};

}  // namespace ordentest
