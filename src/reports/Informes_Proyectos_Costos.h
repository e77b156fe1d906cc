// RESUMEN POR PROYECTO: every project with sales, what was sold and collected; a click on a
// project lists the expense documents and salary settlements booked to it (Frame6), and a
// click on an expense document lists the items of the purchase order it was posted from
// that belong to the same project (Frame7).
#pragma once

#include "reports/ReportScreen.h"
#include "runtime/Decimal.h"
#include "runtime/Form.h"

#include <vector>

class Informes_Proyectos_Costos : public rt::FormOf<Informes_Proyectos_Costos, reports::ReportScreen> {
public:
    Informes_Proyectos_Costos();

    // Opens the screen from the menu (INFORMES: the scope "TODOS" only).
    static void Mostrar();

    // The statement of the costs of one project, bound its code: read through the project's
    // key (idx_mov_proyecto_tipo_gasto), its own rows only.
    static QString costosSql();

    // " DETALHE DE BALANCE": the costs of one project.
    rt::Frame* Frame6;
    rt::FlexGrid* MSHFlexGrid2;
    rt::Label* Label9;   // "CLIENTE:"
    rt::Label* Label8;   // the customer
    rt::Label* Label12;  // "PROYECTO:"
    rt::Label* Label11;  // the project
    rt::Label* Label5;   // "TOTAL"
    rt::Label* Label3;   // the costs' total
    rt::Label* Label39;
    rt::Label* Label42;  // "TOTAL"
    rt::Label* Label41;
    rt::Label* Label10;  // hidden: the project code of the open costs
    rt::CommandButton* Command9;  // VOLVER
    // " DETALHES AVANZADOS", inside Frame6: the purchase-order items.
    rt::Frame* Frame7;
    rt::FlexGrid* MSHFlexGrid1;
    rt::Label* Label7;   // "TOTAL"
    rt::Label* Label6;   // the items' sum
    rt::CommandButton* Command5;  // VOLVER

    void Command1_Click() override;  // BUSCAR
    void Command2_Click() override;  // IMPRIMIR
    void Timer1_Timer() override;    // the costs of the clicked project
    void Timer2_Timer() override;    // the order items behind the clicked document
    void MSHFlexGrid2_Click();
    void Command9_Click();
    void Command5_Click();

    // The project code of each row of MSFlexGrid1 after BUSCAR ("" on rows of no project).
    const std::vector<QString>& projectCodes() const { return codes_; }

private:
    void clearItems();
    std::vector<QString> codes_;
    QString openProject_;     // the project whose costs Frame6 shows
    bool searched_ = false;   // a BUSCAR succeeded (IMPRIMIR prints its grid)
};
