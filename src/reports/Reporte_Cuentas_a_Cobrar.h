// CUENTAS A COBRAR: the projects whose sales are not yet fully collected, from DESDE to the
// cut-off day of the receivables, per customer, with the totals and what is still to
// collect. A click on a line opens nothing (the type breakdown finds no heading here).
#pragma once

#include "reports/BreakdownFrames.h"
#include "reports/ReportScreen.h"
#include "runtime/Form.h"

class Reporte_Cuentas_a_Cobrar : public rt::FormOf<Reporte_Cuentas_a_Cobrar, reports::ReportScreen>,
                                 public reports::BreakdownFrames {
public:
    Reporte_Cuentas_a_Cobrar();

    // Opens the screen from the menu (FINANCIERO > REPORTES: the financial reports' right).
    static void Mostrar();

    void Command1_Click() override;  // CALCULAR
    void Command2_Click() override;  // IMPRIMIR
    void Timer1_Timer() override;    // the type breakdown of the clicked line

private:
    bool calculado_ = false;  // the grid holds a successful CALCULAR
};
