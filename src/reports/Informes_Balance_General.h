// RESUMEN GENERAL: the general balance of the non-FOBRIX payments, with the list of the
// movements behind an expense-type line.
#pragma once

#include "reports/BalanceScreen.h"
#include "runtime/Form.h"

class Informes_Balance_General : public rt::FormOf<Informes_Balance_General, reports::BalanceScreen> {
public:
    Informes_Balance_General();

    // Opens the screen from the menu (INFORMES needs the scope "TODOS").
    static void Mostrar();

    rt::Label* Label10;  // hidden: the row of the "A COBRAR" line

    // " DETALHE DE BALANCE"
    rt::Frame* Frame6;
    rt::FlexGrid* MSHFlexGrid2;
    rt::Label* Label9;   // "TIPO DE GASTO:"
    rt::Label* Label8;   // the clicked line's description
    rt::Label* Label5;   // "TOTAL"
    rt::Label* Label3;   // the list's total
    rt::CommandButton* Command9;  // VOLVER

    void Timer1_Timer() override;
    void Command9_Click();
    QString printTitle() const override { return QStringLiteral("BALANCE GENERAL"); }

protected:
    void afterCalculation(int aCobrarRow) override;
};
