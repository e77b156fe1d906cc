// The frame every report screen is built on: the criteria strip (DESDE, HASTA, SUCURSAL,
// the currency options that nobody can reach), the button column (CALCULAR, IMPRIMIR,
// IMPRIMIR DETALLES on the expense screens, SALIR), the main grid and the one-shot timers
// that open the detail frames.
//
// A screen is a small class that names its differences in a ReportLook and adds its
// own detail frames:
//
//   class Informes_Balance_General
//       : public rt::FormOf<Informes_Balance_General, reports::ReportScreen> {
//   public:
//       Informes_Balance_General() : FormOf(look()) { ... detail frames ... }
//       void Command1_Click() override;   // CALCULAR
//       void Command2_Click() override;   // IMPRIMIR
//       void Timer1_Timer() override;     // the drill-down of clickedRow()
//   };
//
// The criteria are read through criteria(), which checks both dates again (a date
// cleared after its confirmation is refused with "FECHA INCORRETA", the focus going to
// the field). A successful calculation calls calculated(criteria): from then on
// lastCriteria() holds what it used (the drill-downs and the printouts use those) and
// IMPRIMIR is enabled.
#pragma once

#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace reports {

// The differences between the report screens (sizes in twips, colours &H00BBGGRR).
struct ReportLook {
    const char* name = "";
    QString caption;
    int width = 15360;              // client area
    int height = 10410;
    quint32 backColor = 0x8000000F;  // window colour; 0x8000000F = the system's
    bool maximized = false;
    bool fixedSize = false;          // no maximize or minimize button
    quint32 stripColor = 0x80000002; // Frame1 and its three labels
    QString command1Caption = QStringLiteral("CALCULAR");
    bool expense = false;            // IMPRIMIR DETALLES, hidden currency frame, 4 columns
    int gridCols = 6;                // MSFlexGrid1 columns at start
    bool receivables = false;        // the receivables layout: focus and tab order from SALIR
};

// The criteria of one run, checked.
struct Criteria {
    QDate desde;
    QDate hasta;
    QString desdeText;   // the fields as shown ("dd/mm/yyyy")
    QString hastaText;
    QString sucursal;    // "TODAS" or a branch name
    bool todas() const { return sucursal == QLatin1String("TODAS"); }
};

class ReportScreen : public rt::Form {
public:
    explicit ReportScreen(const ReportLook& look);

    const ReportLook& look() const { return look_; }

    // ---- criteria strip ----
    rt::Frame* Frame1;
    rt::Label* Label1;          // "DESDE"
    rt::MaskEdBox* MaskEdBox1;
    rt::Label* Label2;          // "HASTA"
    rt::MaskEdBox* MaskEdBox2;
    rt::Label* Label4;          // "SUCURSAL"
    rt::ComboBox* Combo1;       // "TODAS" and the branches; chosen from the list only
    rt::Frame* Frame4;          // currency, never usable
    rt::OptionButton* Option1;  // "DOLAR"
    rt::OptionButton* Option2;  // "GUARANI", always selected

    // ---- buttons ----
    rt::Frame* Frame3;
    rt::CommandButton* Command1;  // "CALCULAR" / "BUSCAR"
    rt::CommandButton* Command2;  // "IMPRIMIR"
    rt::CommandButton* Command4;  // "IMPRIMIR DETALLES" (expense screens; null elsewhere)
    rt::CommandButton* Command3;  // "SALIR"

    // ---- grid area ----
    rt::Frame* Frame2;
    rt::FlexGrid* MSFlexGrid1;

    rt::Timer* Timer1;
    rt::Timer* Timer2;

    // Expense screens: the row of MSFlexGrid1 clicked last (-1 before any click).
    int Fila_Seleccionada = -1;

    // ---- handlers ----
    void Form_Load() override;
    void MaskEdBox1_KeyPress(int& KeyAscii);
    void MaskEdBox2_KeyPress(int& KeyAscii);
    void Combo1_KeyPress(int& KeyAscii);
    void Command3_Click();
    void MSFlexGrid1_Click();
    virtual void Command1_Click() {}
    virtual void Command2_Click() {}
    virtual void Command4_Click() {}
    virtual void Timer1_Timer() {}
    virtual void Timer2_Timer() {}

    // ---- for the screens ----
    // The criteria as the fields hold them, both dates checked again; nullopt (after
    // "FECHA INCORRETA", the focus in the field) when one is no date.
    std::optional<Criteria> criteria();
    // Records the criteria a calculation used and enables IMPRIMIR.
    void calculated(const Criteria& c);
    // The criteria of the last successful calculation (nullopt before one).
    const std::optional<Criteria>& lastCriteria() const { return last_; }
    // The row whose click armed Timer1 / Timer2 (the row passed by the click itself,
    // never the mouse position when the timer runs).
    int clickedRow() const { return clicked1_; }
    int clickedRow2() const { return clicked2_; }
    // Arms Timer2 for a row of a detail grid (its click handler decides when).
    void armTimer2(int row);

    // Runs a calculation safely: the grid is hidden while `work` runs inside one read
    // transaction on MYCONEX (a consistent snapshot); any failure rolls it back, is
    // reported ("ERROR EN LA CONSULTA" and what failed) and leaves the grid emptied to its
    // title row, lastCriteria() is cleared and IMPRIMIR disabled; the grid is shown again
    // in every case. True when `work` finished.
    bool runCalculation(const std::function<void()>& work, int emptyCols = -1);
    // Runs reads (a drill-down, a detail print) the same way, without touching the grid:
    // one read transaction; a failure is reported and gives false.
    bool runRead(const std::function<void()>& work);

    // Helpers to build the detail frames in the frame's style.
    rt::Frame* detailFrame(QWidget* parent, const char* name, const QString& caption, int width,
                           int height, quint32 color);
    // A grid of `cols` columns with one fixed title row (of colour `fixedColor`, a VB value)
    // and one empty row, no fixed column.
    static rt::FlexGrid* grid(QWidget* parent, const char* name, int left, int top, int width, int height,
                              int cols, quint32 fixedColor);
    rt::CommandButton* volverButton(QWidget* parent, const char* name, int left, int top);
    rt::Label* detailLabel(QWidget* parent, const char* name, int left, int top, int width,
                           int height, const QString& caption = {}, bool blue = false);
    // Shows a detail frame at its place over the main grid.
    static void showAt(rt::Frame* f, int top, int left);

private:
    void writeLoadHeader();
    ReportLook look_;
    std::optional<Criteria> last_;
    int clicked1_ = 0;
    int clicked2_ = 0;
};

// The general failure of a report query: "ERROR EN LA CONSULTA".
QString errorConsulta();

// The system colours the report screens use (&H80000002 active title bar, &H80000003
// inactive title bar, &H8000000A active border, &H8000000F button face) as plain colours;
// any other value unchanged.
quint32 sysColor(quint32 c);

// Refuses an opening: "NO TIENES PERMISO".
void sinPermiso();

// Opens a report screen from the menu after checking the session's right again:
// `allowed` false refuses with "NO TIENES PERMISO" and opens nothing.
template <class T>
T* abrir(bool allowed)
{
    if (!allowed) {
        sinPermiso();
        return nullptr;
    }
    T* f = T::get();
    f->Show();
    f->raise();
    f->activateWindow();
    return f;
}

// The menu rights of the reports: INFORMES only with the scope "TODOS"; CUENTAS A COBRAR
// with the right that shows FINANCIERO (code 26), the menu it stands in.
bool puedeInformes();
bool puedeCuentasACobrar();

}  // namespace reports
