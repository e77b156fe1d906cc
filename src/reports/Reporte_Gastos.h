// REPORTE DE GASTOS: the expense payments of the period that are not FOBRIX payments.
#pragma once

#include "reports/ExpenseScreen.h"
#include "runtime/Form.h"

class Reporte_Gastos : public rt::FormOf<Reporte_Gastos, reports::ExpenseScreen> {
public:
    Reporte_Gastos();

    // Opens the screen from the menu (INFORMES: the scope "TODOS" only).
    static void Mostrar();

    QString printTitle() const override { return QStringLiteral("REPORTE DE GASTOS"); }
};
