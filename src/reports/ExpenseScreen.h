// What the two expense-report screens share: CALCULAR (the expense payments of the period
// per expense type, grouped by cost centre, with a subtotal per centre and the grand total
// in Text1), the movements behind a type line (Frame5), IMPRIMIR (the summary grid) and
// IMPRIMIR DETALLES (one printed line per payment). The two screens differ in the FOBRIX
// flag of the payments they count and in their look.
//
// Every figure follows one rule: the payment's Valor_Pago (none counts 0), a dollar payment
// converted at its own stored rate when above 0, else at the table rate of its Fecha. The
// list behind a line and the printed movements use exactly the conditions of the figure, so
// their totals equal the line and Text1. A payment whose type code names no expense type
// counts all the same, under the last group, "SIN TIPO".
#pragma once

#include "reports/Blocks.h"
#include "reports/ReportScreen.h"

#include <optional>
#include <vector>

namespace reports {

class ExpenseScreen : public ReportScreen {
public:
    ExpenseScreen(const ReportLook& look, bool fobrix);

    // Under the grid.
    rt::Label* Label3;   // "TOTAL"
    rt::TextBox* Text1;  // the grand total

    // " DETALHE DE GASTOS ", inside Frame2.
    rt::Frame* Frame5;
    rt::FlexGrid* MSHFlexGrid3;
    rt::Label* Label40;  // "TIPO DE GASTO:"
    rt::Label* Label39;  // the type's description
    rt::Label* Label42;  // "TOTAL"
    rt::Label* Label41;  // the list's total, " GS"
    rt::CommandButton* Command9;  // VOLVER

    void Command1_Click() override;  // CALCULAR
    void Command2_Click() override;  // IMPRIMIR
    void Command4_Click() override;  // IMPRIMIR DETALLES
    void Timer1_Timer() override;    // the movements of the clicked type line
    void Command9_Click();

    // What a row of MSFlexGrid1 stands for after CALCULAR.
    struct Line {
        enum Kind { Title, Centre, Type, Subtotal } kind = Title;
        QString codTipo;      // Type lines
        bool sinTipo = false; // Type: the line of the payments of no known type
        rt::Decimal amount;   // Type: its amount; Subtotal: the centre's
    };
    const std::vector<Line>& lines() const { return lines_; }
    // The conditions of the last successful CALCULAR.
    const std::optional<ExpenseQuery>& lastQuery() const { return query_; }

    bool fobrix() const { return fobrix_; }
    // The title of both printouts.
    virtual QString printTitle() const = 0;

    // The expense conditions of this screen for the given criteria.
    ExpenseQuery expenseQuery(const Criteria& c) const;

private:
    void titles();
    void fill(const ExpenseResult& e);
    void clearDetail();
    bool fobrix_;
    std::vector<Line> lines_;
    std::optional<ExpenseQuery> query_;
};

}  // namespace reports
