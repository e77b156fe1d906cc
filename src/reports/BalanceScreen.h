// What the two general-balance screens share: CALCULAR (the sales part, the expense part
// and the closing totals), the line model behind the grid, and IMPRIMIR.
#pragma once

#include "reports/Blocks.h"
#include "reports/ReportScreen.h"

#include <vector>

namespace reports {

class BalanceScreen : public ReportScreen {
public:
    BalanceScreen(const ReportLook& look, bool fobrix);

    void Command1_Click() override;  // CALCULAR
    void Command2_Click() override;  // IMPRIMIR

    // What a row of MSFlexGrid1 stands for after CALCULAR.
    struct Line {
        enum Kind { Title, Project, SalesTotals, ACobrar, Centre, Type, Subtotal, Total } kind = Title;
        QString codTipo;       // Type lines
        bool sinTipo = false;  // Type: the line of the payments of no known type
        rt::Decimal amount;
    };
    const std::vector<Line>& lines() const { return lines_; }
    // The expense conditions of the last CALCULAR (its period, branch and flag).
    const std::optional<ExpenseQuery>& lastExpenseQuery() const { return expenseQuery_; }
    // The sales period of the last CALCULAR.
    const std::optional<SalesQuery>& lastSalesQuery() const { return salesQuery_; }
    // The row of the "A COBRAR" line of the last CALCULAR (0 before one).
    int aCobrarRow() const { return aCobrarRow_; }

    bool fobrix() const { return fobrix_; }
    // The printed title.
    virtual QString printTitle() const = 0;

protected:
    // The periods of this screen for the given criteria.
    SalesQuery salesQuery(const Criteria& c) const;
    ExpenseQuery expenseQuery(const Criteria& c) const;
    // Called after a successful CALCULAR with the row of the "A COBRAR" line.
    virtual void afterCalculation(int aCobrarRow) { (void)aCobrarRow; }

private:
    void fill(const SalesResult& s, const ExpenseResult& e);
    int append(Line::Kind kind);
    bool fobrix_;
    std::vector<Line> lines_;
    std::optional<ExpenseQuery> expenseQuery_;
    std::optional<SalesQuery> salesQuery_;
    int aCobrarRow_ = 0;
};

}  // namespace reports
