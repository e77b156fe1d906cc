// RESUMEN GENERAL FOBRIX: the general balance of the FOBRIX payments. A click on a line
// only looks for its cost-centre heading and opens nothing.
#pragma once

#include "reports/BalanceScreen.h"
#include "reports/BreakdownFrames.h"
#include "runtime/Form.h"

class Informes_Balance_General_1 : public rt::FormOf<Informes_Balance_General_1, reports::BalanceScreen>,
                                   public reports::BreakdownFrames {
public:
    Informes_Balance_General_1();

    static void Mostrar();

    void Timer1_Timer() override;
    QString printTitle() const override { return QStringLiteral("BALANCE GENERAL FOBRIX"); }
};
