/*
 * Finds products by name or code and shows them with formatted sale prices. Timer1 fires once to
 * put the focus in the search text; Timer2 is armed by each change and does the query. Each search
 * clears the grid, binds the result if there is one and calls format(), which expects the prices
 * as the database gave them. Enter leads to the list, and a click on a product row picks it.
 */
#include "lookup/Buscar_Produto.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using lookup::Row;

namespace {

// The grid has a fixed column 0, so the fifth and sixth selected fields, the two prices, stand in
// columns 5 and 6.
constexpr int kPriceCols[] = {5, 6};

}  // namespace

Buscar_Produto::Buscar_Produto()
    : Dialog(QStringLiteral("MARVO - BUSCAR PRODUTO"), 11250, 8280, kCodeCol)
{
    // The search frame leaves room beside it for the choice of field.
    constexpr lookup::Layout layout{.searchCaption = " DIGITE PARA BUSCAR ",
                                    .width = 10995,
                                    .cols = 7,
                                    .fixedCols = 1,
                                    .listHeight = 6015,
                                    .searchWidth = 7935};
    setBackColor(lookup::kDialogBackColor);
    lookup::addSearch(this, layout, Text1, "Text1");
    Frame2 = new Frame(this, "Frame2", 8160, 60, 2955, 855, QStringLiteral("Busqueda por:"));
    Option3 = new OptionButton(Frame2, "Option3", 120, 360, 1275, 255, QStringLiteral("Codigo"));
    Option1 = new OptionButton(Frame2, "Option1", 1560, 360, 1275, 255, QStringLiteral("Nombre"));
    lookup::addList(this, layout);
    Label10 = lookup::addTagLabel(this, layout, "Label10", QStringLiteral("Label3"));
    Timer1 = new Timer(this, "Timer1", 1);
    Timer2 = new Timer(this, "Timer2", 0);

    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Timer2->OnTimer = [this] { Timer2_Timer(); };
    Text1->Change = [this] { Text1_Change(); };
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Option1->Click = [this] { Option1_Click(); };
    Option3->Click = [this] { Option3_Click(); };
}

void Buscar_Produto::format()
{
    lookup::setWidths(MSHFlexGrid1, {0, 1000, 5000, 1400, 900, 1200, 1200});
    lookup::setTitles(MSHFlexGrid1, {"", "COD", "DESCRIPCION", "GRUPO", "UNIDAD", "PRE CONT", "PRE CRED"});
    // Any columns beyond the seven named ones get width 0, so they stay out of sight.
    for (int c = 7; c < MSHFlexGrid1->Cols(); ++c) MSHFlexGrid1->setColWidth(c, 0);
    // Row 0 holds the titles, so prices start at row 1. The formatted text replaces the raw value
    // in the cell, so this loop is meant to run once for each bind.
    const int rows = MSHFlexGrid1->Rows();
    for (int r = 1; r < rows; ++r)
        for (int c : kPriceCols) MSHFlexGrid1->setTextMatrix(r, c, lookup::priceText(MSHFlexGrid1->TextMatrix(r, c)));
    lookup::home(MSHFlexGrid1);
    // Must come after home(), which sets the light focus frame.
    MSHFlexGrid1->setFocusRect(lookup::kFocusRectHeavy);  // this list marks its current cell heavily
}

void Buscar_Produto::Form_Load()
{
    // Gives the still empty grid its widths and titles before the first search.
    format();
}

void Buscar_Produto::Timer1_Timer()
{
    Timer1->setInterval(0);
    Text1->SetFocus();
}

void Buscar_Produto::Text1_Change()
{
    lookup::armSearch(Timer2);
}

void Buscar_Produto::Timer2_Timer()
{
    Timer2->setInterval(0);
    // The grid stays hidden while it is cleared, bound and formatted, so the user does not see raw
    // prices or half-built rows.
    MSHFlexGrid1->setVisible(false);
    // Clearing first matters because the grid is bound only when a record is found; otherwise the
    // previous products would stay listed.
    lookup::clearToEmptyRow(MSHFlexGrid1);
    // The shown columns only. The code is compared only when the text is a plain number,
    // so that a name such as "3M CINTA" never lists product 3.
    const QString text = Text1->Text();
    QString sql = QStringLiteral("SELECT Cod_Produtos, Produto, Grupo, Unidad, Precio_Venta_Contado, "
                                 "Precio_Venta_Credito FROM produtos WHERE Produto LIKE ?");
    QVariantList binds{db::likeContains(text)};
    // Condition and value are added together to keep placeholders and binds in step: "12" binds
    // the pattern and 12, "3M CINTA" the pattern alone.
    if (const auto code = lookup::codeOf(text)) {
        sql += QStringLiteral(" OR Cod_Produtos = ?");
        binds << *code;
    }
    sql += QStringLiteral(" ORDER BY Produto");
    QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(), sql, binds);
    // next() both tests for a result and puts the query on its first record, where bind expects
    // it.
    if (q.next()) MSHFlexGrid1->bind(q);
    format();
    MSHFlexGrid1->setVisible(true);
}

void Buscar_Produto::Text1_KeyPress(int& KeyAscii)
{
    lookup::searchKeyPress(this, Timer2, MSHFlexGrid1, kCodeCol, Text1, KeyAscii);
}

void Buscar_Produto::Option1_Click()
{
    Text1->SetFocus();
}

void Buscar_Produto::Option3_Click()
{
    Text1->SetFocus();
}

void Buscar_Produto::MSHFlexGrid1_Click()
{
    // A click on the title row does nothing; the dialog stays open.
    const int row = MSHFlexGrid1->MouseRow();
    if (row < MSHFlexGrid1->FixedRows()) return;
    pick(row);
}

