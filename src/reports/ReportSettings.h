// The fixed values of the reports, as settings of the settings file's [reports] group
// with the values the company has always used as defaults:
//   Inicio_Ventas     first day of the sales figures of the general balance  2018-01-10
//   Corte             the cut-off day of the expense and receivable periods  2017-12-30
//   Cliente_Excluido  the customer code that never counts in the sales       "25"
// Dates are written yyyy-mm-dd (or dd/mm/yyyy); a value that is no date keeps the default.
#pragma once

#include <QDate>
#include <QString>

namespace reports::ajustes {

QDate inicioVentas();
QDate corte();
QString clienteExcluido();

}  // namespace reports::ajustes
