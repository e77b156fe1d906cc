// RESUMEN GENERAL FOBRIX: the general balance of the FOBRIX payments. A click on a line
// only looks for its cost-centre heading and opens nothing.
#pragma once

#include "reports/BalanceScreen.h"
#include "runtime/Form.h"

class Informes_Balance_General_1 : public rt::FormOf<Informes_Balance_General_1, reports::BalanceScreen> {
public:
    Informes_Balance_General_1();

    static void Mostrar();

    // " DETALHE DE BALANCE" (never shown)
    rt::Frame* Frame6;
    rt::FlexGrid* MSFlexGrid3;
    rt::Label* Label39;
    rt::Label* Label42;  // "TOTAL"
    rt::Label* Label41;
    rt::CommandButton* Command9;  // VOLVER
    rt::Label* Label9;   // "TIPO DE GASTO:"
    rt::Label* Label8;
    rt::Label* Label5;   // "TOTAL"
    rt::Label* Label3;
    // " DETALHES AVANZADOS", inside Frame6
    rt::Frame* Frame7;
    rt::FlexGrid* MSHFlexGrid2;
    rt::Label* Label40;  // "TIPO DE GASTO:"
    rt::Label* Label13;
    rt::Label* Label12;  // "TOTAL:"
    rt::Label* Label11;
    rt::CommandButton* Command5;  // VOLVER
    rt::Label* Label7;   // "TOTAL"
    rt::Label* Label6;

    void Timer1_Timer() override;
    void MSFlexGrid3_Click();
    void Command9_Click();
    void Command5_Click();
    QString printTitle() const override { return QStringLiteral("BALANCE GENERAL FOBRIX"); }
};
