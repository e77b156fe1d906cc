// REPORTE DE GASTOS CON FOBRIX: the expense payments of the period made as FOBRIX payments.
#pragma once

#include "reports/ExpenseScreen.h"
#include "runtime/Form.h"

class Reporte_Gastos_con_Fobrix : public rt::FormOf<Reporte_Gastos_con_Fobrix, reports::ExpenseScreen> {
public:
    Reporte_Gastos_con_Fobrix();

    // Opens the screen from the menu (INFORMES: the scope "TODOS" only).
    static void Mostrar();

    QString printTitle() const override { return QStringLiteral("REPORTE DE GASTOS CON FOBRIX"); }
};
