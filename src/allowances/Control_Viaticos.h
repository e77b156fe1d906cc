// The travel-allowance screen "MARVO - CONTROL DE VIATICOS ": the branch's allowances, a new
// allowance funded from a cash box into the travel box of its currency, the movements of
// the allowance on show (travel expenses, advances, returns), finishing it when they add up
// to its value, and its printed order.
//
// The employee lookup writes the allowance's responsible person (tag "Control_Viatico") and
// the receiver of an advance ("Control_Viatico_Antecipo") into it.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"
#include "runtime/Fields.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <functional>

namespace rt {
class Printer;
}
namespace rt::db {
struct Document;
}
namespace viaticos {
struct Allowance;
struct TravelBox;
}

class Control_Viaticos : public rt::FormOf<Control_Viaticos> {
public:
    Control_Viaticos();

    // Opens the screen from the menu: permission 11 first.
    static void Mostrar();

    // ---- list state
    rt::FlexGrid* MSHFlexGrid1;  // the allowances of the branch
    rt::Frame* Frame2;
    rt::CommandButton* Command6;  // "NUEVO"
    rt::CommandButton* Command1;  // "SALIR"
    rt::Frame* Frame6;            // "SUCURSAL"
    rt::ComboBox* Combo3;         // the branch filter

    // ---- detail
    rt::Frame* Frame3;
    rt::Frame* Frame1;            // background of the detail: the movement button and the total
    rt::CommandButton* Command4;  // opens the movement-kind chooser
    rt::Frame* Frame7;
    rt::Label* Label3;            // "VALOR"
    rt::Label* Label1;            // total of the movements

    rt::Frame* Frame5;            // " DATOS DE VIATICO "
    rt::Label* Label2;            // "FECHA"
    rt::MaskEdBox* Text3;
    rt::Label* Label27;           // "HORA"
    rt::MaskEdBox* MaskEdBox2;
    rt::Label* Label10;           // "CODIGO"
    rt::Label* Label6;            // number of the allowance on show, "NUEVO" while entering one
    rt::Label* Label13;           // "CAJA"
    rt::TextBox* Text1;           // code of the source box
    rt::ComboBox* Combo1;         // name of the source box (list only)
    rt::Label* Label22;           // "RESPONSABLE"
    rt::TextBox* Text18;          // responsible employee's code
    rt::TextBox* Text16;          // responsible employee's name
    rt::Label* Label24;           // "VALOR"
    rt::TextBox* Text8;           // value of the allowance
    rt::Label* Label28;           // " MOTIVO"
    rt::TextArea* Text19;         // motive
    rt::Label* Label23;           // "SALDO"
    rt::Label* Label18;           // balance of the chosen box
    rt::CommandButton* Command14; // "OK"
    rt::CommandButton* Command15; // "CANCELAR"
    rt::TextBox* Text9;           // currency of the allowance (hidden)
    rt::TextBox* Text28;          // cash document of the funding transfer (hidden)

    rt::Frame* Frame12;
    rt::CommandButton* Command5;  // "FINALIZAR"
    rt::CommandButton* Command8;  // "&RE-IMPRIMIR"
    rt::CommandButton* Command9;  // "&ELIMINAR"
    rt::CommandButton* Command10; // "VOLVER"

    rt::FlexGrid* MSHFlexGrid2;   // movements of the allowance

    rt::Frame* Frame9;            // "TIPO DE SERVICIOS"
    rt::ComboBox* Combo2;
    rt::CommandButton* Command2;  // "OK"
    rt::CommandButton* Command3;  // "CANCELAR"

    rt::Frame* Frame11;           // " DATOS DE ANTICIPO "
    rt::Label* Label_Responsable; // "RESPONSABLE"
    rt::TextBox* Text14;          // code of the employee who receives the advance
    rt::TextBox* Text20;          // that employee's name
    rt::Label* Label_Valor_Antecipo;  // "VALOR"
    rt::TextBox* Text26;          // amount of the advance
    rt::Label* Label_Obs_Antecipo;    // " OBS"
    rt::TextArea* Text27;         // observation of the advance
    rt::CommandButton* Command13; // "OK"
    rt::CommandButton* Command16; // "CANCELAR"

    rt::Frame* Frame4;            // " DEVOLUCION DE VIATICO "
    rt::Label* Label8;            // "CAJA"
    rt::ComboBox* Combo4;         // receiving box (the allowance's own box)
    rt::TextBox* Text7;           // its code
    rt::Label* Label9;            // "VALOR"
    rt::TextBox* Text10;          // amount returned
    rt::CommandButton* Command18; // "OK"
    rt::CommandButton* Command17; // "CANCELAR"

    // Pictures of the printed order.
    rt::PictureBox* Image1;       // company logo
    rt::PictureBox* Image2;       // brand logo
    rt::PictureBox* Picture2;     // thin double rule

    rt::Timer* Timer1;            // reloads the movements
    rt::Timer* Timer2;            // reloads the list

    void Form_Load() override;

    // list, pick, leaving
    void Combo3_Click();
    void Timer2_Timer();
    void MSHFlexGrid1_Click();
    void Command10_Click();
    void Command1_Click();
    void Command9_Click();

    // a new allowance
    void Command6_Click();
    void Combo1_Click();
    void Command14_Click();
    void Command15_Click();
    void Text18_KeyPress(int& KeyAscii);
    void Text8_KeyPress(int& KeyAscii);
    void Text19_KeyPress(int& KeyAscii);

    // movements, settling
    void Timer1_Timer();
    void Command4_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();

    // return
    void Command18_Click();
    void Command17_Click();
    void Text10_KeyPress(int& KeyAscii);

    // advance
    void Command13_Click();
    void Command16_Click();
    void Text14_KeyPress(int& KeyAscii);
    void Text26_KeyPress(int& KeyAscii);
    void Text27_KeyPress(int& KeyAscii);

    // the printed order
    void Command8_Click();

    // The key filters of this screen.
    int NAO_DIJITAR(int code) const { return keys_.NAO_DIJITAR(code); }
    int SOLONUMERO(int code) const { return keys_.SOLONUMERO(code); }

    // The exact total of the movements on show, in the allowance's currency.
    rt::Decimal totalMovimientos() const { return total_; }

    // The order of the allowance on show, printed on `p` (a document already started).
    void imprimirOrden(rt::Printer& p);

private:
    // The new allowance, the advance and the return their panels hold: drawn when a panel is
    // opened for one.
    rt::db::DocumentIdentity nuevo_{QStringLiteral("Control_Viaticos")};
    rt::db::DocumentIdentity antecipo_{QStringLiteral("Control_Viaticos")};
    rt::db::DocumentIdentity devolucion_{QStringLiteral("Control_Viaticos")};
    void crearImagenes();
    void llenarCajas();
    void ocultarPaneles();
    // Leaves the allowance on show for the list before the handler returns, so that a click
    // that waited in the queue during the write meets none of its buttons; the list, read
    // afresh, shows on the timer.
    void volverALista();
    void formatearValor(rt::TextBox* field);
    // The number of the allowance on show; 0 when none is (the list, "NUEVO").
    qint64 viaticoEnPantalla() const;
    // Re-reads the allowance on show: true when it is still pending; otherwise says so.
    bool sigue_pendiente();
    // What a typed amount of a return or an advance takes out of the allowance on show. The
    // remaining value as the screen shows it (whole guaraníes for "G$") takes the exact
    // remainder, cents included, so that nothing is left that the screen cannot show or take;
    // any other amount is taken as typed.
    struct Importe {
        rt::Decimal tecleado;  // as the currency's field shows it
        bool todo = false;     // the remaining value as shown: the exact remainder `resta`
        rt::Decimal resta;     // the exact remainder the screen showed
        rt::Decimal monto() const { return todo ? resta : tecleado; }
    };
    Importe tomar(const rt::Decimal& tecleado) const;
    // Writes one movement of the allowance on show (the document `doc`) in one transaction:
    // the allowance is read again with a lock and must still be pending; an amount taking the
    // whole remainder needs it unchanged, any other must fit in what remains; then `escribir`
    // adds the rows with the amount taken. Closes `panel` and reloads the movements when
    // written.
    void registrarMovimiento(
        const rt::db::Document& doc, const Importe& importe, rt::Frame* panel,
        const std::function<void(const viaticos::Allowance&, const viaticos::TravelBox&, const rt::Decimal&)>& escribir);
    // The exact remaining value of the allowance on show: its stored value less the exact
    // total of its movements.
    rt::Decimal restante() const;

    rt::KeyFilters keys_ = rt::KeyFilters::of(QStringLiteral("Control_Viaticos"));
    rt::Decimal total_;
    rt::Decimal valor_;  // the stored value of the allowance on show
};
