// What the entry and settlement panels of RRHH share about the employee account grid
// `MSHFlexGrid2`: its columns and how its cells are read.
#pragma once

#include "cash/CashRights.h"
#include "runtime/Controls.h"
#include "runtime/Decimal.h"
#include "runtime/Formats.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace rrhh {

// Columns of the account grid.
enum Columna {
    C_Fecha = 0,
    C_Descripcion = 1,
    C_Observacion = 2,
    C_Credito = 3,
    C_Debito = 4,
    C_Sel = 5,
    C_Valor = 6,
    C_DebitoCredito = 7,
    C_Lanz = 8,
    C_CodAsiento = 9,
    C_Asiento = 10,
    C_CodCentral = 11,
    C_Central = 12,
    C_CodTipoGasto = 13,
    C_TipoGasto = 14,
    C_CodCliente = 15,
    C_Cliente = 16,
    C_CodProyecto = 17,
    C_Proyecto = 18,
};

// Expense type of the commission entries, which carry a customer and a project.
inline const QString kTipoComision = QStringLiteral("54");

// An amount shown in a cell or caption ("1.500", "-300", ""); empty or unreadable is 0.
inline rt::Decimal monto(const QString& shown)
{
    if (auto d = rt::ParseAmount(shown)) return *d;
    return rt::Decimal();
}

// A debit item (the employee owes it): any kind but "0"; a row that leaves the kind unset
// reads as a credit item.
inline bool esDebito(const QString& debitoCredito)
{
    const QString k = debitoCredito.trimmed();
    return !k.isEmpty() && k != QLatin1String("0");
}

// The box of a list item: by the code the item carries, or by its name when it carries none.
inline std::optional<cash::Box> cajaElegida(QSqlDatabase conn, const rt::ComboBox* lista)
{
    const QString code = cash::boxCodeAt(lista, lista->ListIndex());
    return code.isEmpty() ? cash::boxByName(conn, lista->Text()) : cash::boxByCode(conn, code);
}

// A field that only carries a value between handlers: never shown.
inline rt::TextBox* campoOculto(QWidget* parent, const char* name)
{
    auto* t = new rt::TextBox(parent, name, 0, 0, 100, 100);
    t->setVisible(false);
    return t;
}

}  // namespace rrhh
