// The fuel-voucher screen: the branch's vouchers (pending first, in red), a new voucher for
// a vehicle, its driver, fuel, value and station, the station's invoice that finalises a
// voucher into one payable expense ("G") of the ledger, and the printed two-part voucher.
//
// The employee lookup writes the driver (tag "Vale_Combustibles"), whose code change looks
// the name up; the project lookup writes the customer and project the fuel is charged to.
// Command3 does what its caption says: "ADICIONAR" stores a new voucher, "FINALIZAR" books
// the invoice of the voucher on show.
#pragma once

#include "catalogs/VehiculosDepositos.h"
#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"
#include "runtime/Fields.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <QDate>
#include <QImage>
#include <optional>

class Vehiculos_Vale_Combustibles : public rt::FormOf<Vehiculos_Vale_Combustibles> {
public:
    Vehiculos_Vale_Combustibles();

    void Form_Load() override;

    // The list and the buttons beside it.
    rt::FlexGrid* MSHFlexGrid1;
    rt::Frame* Frame2;
    rt::CommandButton* Command6;  // "NUEVO"
    rt::CommandButton* Command1;  // "SALIR"
    rt::Frame* Frame6;            // "SUCURSAL"
    rt::ComboBox* Combo3;         // branch (list only)

    // The voucher panel.
    rt::Frame* Frame3;
    rt::Frame* Frame12;            // buttons of a voucher on show
    rt::CommandButton* Command5;   // "FINALIZAR"
    rt::CommandButton* Command8;   // "&RE-IMPRIMIR"
    rt::CommandButton* Command9;   // "&ELIMINAR" (never enabled)
    rt::CommandButton* Command10;  // "VOLVER"
    rt::Frame* Frame1;
    rt::Frame* Frame5;             // " DATOS DE VALE COMBUSTIBLE "
    rt::Label* Label_Codigo;       // "CODIGO"
    rt::Label* Label6;             // voucher number or "NUEVO"
    rt::Label* Label_Fecha;        // "FECHA"
    rt::MaskEdBox* Text3;          // voucher date
    rt::Label* Label_Vehiculo;     // "VEHICULO"
    rt::ComboBox* Combo2;          // vehicle description
    rt::TextBox* Text1;            // vehicle code
    rt::Label* Label_Chapa;        // "CHAPA"
    rt::TextBox* Text12;           // number plate
    rt::Label* Label_Valor;        // "VALOR VALE"
    rt::TextBox* Text5;            // authorised amount
    rt::Label* Label_Km;           // "KILOMETRAJE"
    rt::TextBox* Text4;            // odometer
    rt::Label* Label_Combustible;  // "COMBUSTIBLE"
    rt::ComboBox* Text2;           // fuel
    rt::Label* Label_Motorista;    // "MOTORISTA"
    rt::TextBox* Text13;           // driver's employee code
    rt::TextBox* Text14;           // driver's name
    rt::Label* Label_Surtidor;     // "SURTIDOR"
    rt::ComboBox* Combo1;          // station (supplier) name
    rt::TextBox* Text9;            // station's supplier code
    rt::Label* Label_Motivo;       // "MOTIVO"
    rt::ComboBox* Combo4;          // expense type description
    rt::TextBox* Text6;            // expense type code
    rt::TextBox* Text15;           // cost-centre code of the expense type (hidden)
    rt::ComboBox* Combo5;          // cost-centre name of the expense type (hidden)
    rt::Frame* Frame7;             // project and customer, for cost centre "2"
    rt::Label* Label_Proyecto;     // "PROYECTO"
    rt::TextBox* Text23;           // project number
    rt::TextBox* Text22;           // project description
    rt::Label* Label_Cliente;      // "CLIENTE"
    rt::TextBox* Text24;           // customer code
    rt::TextBox* Text25;           // customer name

    rt::Frame* Frame4;             // " COMPROVAR VALE ": the station's invoice
    rt::Label* Label_Fecha_Abastecido;  // "FECHA"
    rt::MaskEdBox* MaskEdBox1;     // date of the fill
    rt::Label* Label_Nota;         // "Nº NOTA LEGAL"
    rt::TextBox* Text10;           // invoice number
    rt::Label* Label_Abastecido;   // "VALOR ABASTECIDO"
    rt::TextBox* Text7;            // amount filled
    rt::Label* Label_Gs;           // "G$"
    rt::Label* Label_Litros;       // "CANT. LITROS"
    rt::TextBox* Text8;            // litres
    rt::Label* Label_Precio;       // "PRECIO LT"
    rt::TextBox* Text11;           // price per litre

    rt::CommandButton* Command3;   // "ADICIONAR" / "FINALIZAR"
    rt::CommandButton* Command2;   // "CANCELAR"

    // Pictures of the printed voucher.
    rt::PictureBox* Picture2;      // thin double rule
    rt::PictureBox* Image1;        // company logo
    rt::PictureBox* Image2;        // brand logo

    rt::Timer* Timer2;             // list loader (one-shot)

    // Handlers.
    void Timer2_Timer();
    void Combo3_Click();
    void MSHFlexGrid1_Click();
    void Combo1_Click();
    void Combo2_Click();
    void Combo4_Click();
    void Text13_Change();
    void Text13_KeyPress(int& KeyAscii);
    void Text23_KeyPress(int& KeyAscii);
    void Text5_KeyPress(int& KeyAscii);
    void Text7_KeyPress(int& KeyAscii);
    void Text8_KeyPress(int& KeyAscii);
    void Combo4_KeyPress(int& KeyAscii);
    void Command6_Click();   // NUEVO
    void Command1_Click();   // SALIR
    void Command2_Click();   // CANCELAR
    void Command5_Click();   // FINALIZAR (shows the invoice fields)
    void Command10_Click();  // VOLVER
    void Command3_Click();   // ADICIONAR / FINALIZAR (stores)
    void Command8_Click();   // RE-IMPRIMIR

    // Empties the voucher panel.
    void Limpiar_Vale();

    // Messages of the screen.
    static QString mensajeIncompleto();     // "POR FAVOR COMPLETE TODOS OS CAMPOS"
    static QString mensajeSinProveedor();   // "ERROR, NO ENCONTRAMOS EL PROVEEDOR"
    static QString mensajeYaFinalizado();
    static QString mensajeSinVale();
    static QString mensajeImpresion();      // "LA IMPRESION SE CANCELO"

    // The price per litre as the screen shows it: the amount divided by the litres,
    // "#,##0"; nothing when either is not a number above 0.
    static std::optional<rt::Decimal> precioLitro(const QString& valor, const QString& litros);

private:
    // The new voucher the panel holds: drawn when NUEVO is pressed.
    rt::db::DocumentIdentity nuevo_{QStringLiteral("Vehiculos_Vale_Combustibles")};
    void mostrarPanel();
    void volverALista();
    bool centroConProyecto() const;
    // The common check of both actions; false (and the message shown) when a field is missing.
    bool datosDelValeCompletos();
    void adicionar();
    void finalizar();
    void imprimir();

    QList<catalogs::Vehiculo> vehiculos_;  // the vehicle list, in its order
    rt::KeyFilters keys_ = rt::KeyFilters::of(QStringLiteral("Vehiculos_Vale_Combustibles"));
};
