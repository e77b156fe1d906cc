// Cost-centre, expense-type and supplier codes that screens of the system use by number.
// The rows behind them must exist in `Central_Costo`, `Tipo_Gasto` and `Proveedores`, and
// the cost-centre register refuses to delete any of them.
//
// The tables compare codes as text ('7', not 7): use texto() to bind one.
#pragma once

#include <QString>
#include <array>

namespace catalogs::fixed {

// Cost centres (`Central_Costo.Cod_Central_Costos`).
namespace centro {
inline constexpr int GASTOS_OPERATIVOS = 2;        // "GASTOS OPERATIVOS": purchase-order finalisation (type 117); projects
inline constexpr int VEHICULOS = 3;                // an expense of this centre shows the vehicle list
inline constexpr int GASTOS_CON_FUNCIONARIOS = 7;  // "GASTOS CON FUNCIONARIOS": salaries, commissions, allowance advances
}  // namespace centro

// Expense types (`Tipo_Gasto.Cod_Tipo_Gasto`).
namespace tipo {
inline constexpr int KILOMETRAJE_34 = 34;    // asks the kilometrage; left out of the fuel types of the fuel vouchers
inline constexpr int KILOMETRAJE_35 = 35;    // asks the kilometrage
inline constexpr int VEHICULO = 46;          // an expense of this type shows the vehicle list
inline constexpr int SUELDO_BASE = 53;       // "SUELDO BASE": monthly salary posting
inline constexpr int COMISIONES = 54;        // "COMISIONES": commission posting
inline constexpr int KILOMETRAJE_87 = 87;    // asks the kilometrage
inline constexpr int ANTECIPOS = 97;         // "ANTECIPOS": advance of a travel allowance
inline constexpr int HERRAJES_Y_OTROS = 117; // "HERRAJES Y OTROS": purchase-order finalisation
inline constexpr int KILOMETRAJE_119 = 119;  // asks the kilometrage
inline constexpr int KILOMETRAJE_121 = 121;  // asks the kilometrage
inline constexpr int KILOMETRAJE_149 = 149;  // asks the kilometrage
inline constexpr int COSTO_FABRICA = 176;    // factory cost of a project; the shared-expense split
}  // namespace tipo

// Suppliers (`Proveedores.Cod_Proveedores`).
namespace proveedor {
inline constexpr int ESTACION_SERVICIO = 7;  // the only service station (fuel vouchers)
}  // namespace proveedor

// Expense types that, with the vehicle list shown, also ask for the kilometrage.
inline constexpr std::array<int, 6> kTiposConKilometraje = {
    tipo::KILOMETRAJE_34, tipo::KILOMETRAJE_35, tipo::KILOMETRAJE_87,
    tipo::KILOMETRAJE_119, tipo::KILOMETRAJE_121, tipo::KILOMETRAJE_149};

// Every centre and every type held fixed by some screen.
inline constexpr std::array<int, 3> kCentros = {
    centro::GASTOS_OPERATIVOS, centro::VEHICULOS, centro::GASTOS_CON_FUNCIONARIOS};
inline constexpr std::array<int, 12> kTipos = {
    tipo::KILOMETRAJE_34, tipo::KILOMETRAJE_35, tipo::VEHICULO, tipo::SUELDO_BASE,
    tipo::COMISIONES, tipo::KILOMETRAJE_87, tipo::ANTECIPOS, tipo::HERRAJES_Y_OTROS,
    tipo::KILOMETRAJE_119, tipo::KILOMETRAJE_121, tipo::KILOMETRAJE_149, tipo::COSTO_FABRICA};

// A code as the tables compare it ("7").
inline QString texto(int code) { return QString::number(code); }

// True when the text names one of the listed codes ("7", "07" and " 7" alike).
template <std::size_t N>
inline bool contiene(const std::array<int, N>& codes, const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (!ok) return false;
    for (int c : codes)
        if (c == n) return true;
    return false;
}

inline bool esCentroFijo(const QString& code) { return contiene(kCentros, code); }
inline bool esTipoFijo(const QString& code) { return contiene(kTipos, code); }
inline bool pideKilometraje(const QString& tipoGasto) { return contiene(kTiposConKilometraje, tipoGasto); }

}  // namespace catalogs::fixed
