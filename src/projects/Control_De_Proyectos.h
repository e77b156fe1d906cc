// The furniture-project screen: the project list of the branch (list mode) and one
// project on the panel `Frame5` (project mode): its header, its ambientes with the total,
// the payment plan, the ambiente detail with prices and reservations, and the command
// column whose buttons follow the project's state.
//
// The handlers live in several files of this class, by concern:
//   Control_De_Proyectos.cpp            controls, opening, commands of the panel and the list
//   Control_De_Proyectos_lista.cpp      project list and search (Timer1)
//   Control_De_Proyectos_carga.cpp      project load and state buttons (Timer10), ambientes
//                                       and plan grids (Timer2), ambiente detail,
//                                       reservations (Timer3), PROMOB item total
//   Control_De_Proyectos_cabecera.cpp   header fields and look-ups, NUEVO, creation of a
//                                       project and its ambientes, header save
//   Control_De_Proyectos_precios.cpp    quantity, price and discount fields
//   Control_De_Proyectos_plan.cpp       the payment plan: DISEÑAR, editing in its grid, save
//   Control_De_Proyectos_flujo.cpp      workflow wiring, presentation and approval
//   Control_De_Proyectos_ambientes.cpp  ambiente versions (ADICIONAR / SALVAR)
//   Control_De_Proyectos_reservas.cpp   reservations: new, save, delete
//   Control_De_Proyectos_facturar.cpp   FACTURAR into the ledger
//
// A workflow button whose handler is not written stays disabled: a button enables only
// once a Click handler is assigned to it (see habilitar()), so wiring the handler is all a
// new command needs.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"
#include "runtime/Fields.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <QDate>
#include <QDateTime>
#include <optional>
#include <vector>

namespace proyectos {
struct Cabecera;
enum class Acceso;
}
namespace proyectos {
struct Contrato;
struct ContratoImagenes;
}
namespace rt::db {
struct Document;
}

class Control_De_Proyectos : public rt::FormOf<Control_De_Proyectos> {
public:
    Control_De_Proyectos();

    // ---------------------------------------------------------------- list mode
    rt::FlexGrid* MSHFlexGrid1;  // project list
    rt::Frame* Frame10;          // "   FILTRO   "
    rt::Label* Label19;          // "BUSCAR"
    rt::TextBox* Maskedbox1;     // search box (a plain text box)
    rt::Frame* Frame2;           // NUEVO, SALIR
    rt::CommandButton* Command1;   // "&NUEVO"
    rt::CommandButton* Command13;  // "&SALIR"
    rt::Frame* Frame25;          // "SUCURSAL"
    rt::ComboBox* Combo4;        // branch of the list

    // ---------------------------------------------------------------- project panel
    rt::Frame* Frame5;

    // Header " DATOS DEL CLIENTE "
    rt::Frame* Frame3;
    rt::Label* Label_NroProyecto;  // "Nº PROYECTO"
    rt::Label* Label4;             // project code, or "NUEVO"
    rt::Label* Label29;            // "ESTADO"
    rt::Label* Label30;            // state word
    rt::Label* Label_Fecha;        // "FECHA"
    rt::MaskEdBox* MaskEdBox2;     // project date
    rt::Label* Label_Cliente;      // "CLIENTE"
    rt::TextBox* Text27;           // customer code (picked)
    rt::TextBox* Text5;            // customer name
    rt::Label* Label_Ruc;          // "RUC"
    rt::TextBox* Text13;           // RUC-check digit
    rt::Label* Label_Ciud;         // "CIUD."
    rt::TextBox* Text4;            // customer's town
    rt::Label* Label_AC;           // "A/C."
    rt::TextBox* Text2;            // contact
    rt::Label* Label_Tel;          // "TEL"
    rt::TextBox* Text1;            // telephone
    rt::Label* Label_Mail;         // "MAIL"
    rt::TextBox* Text3;            // e-mail
    rt::Label* Label_RT;           // "RT"
    rt::TextBox* Text45;           // referring supplier's code (picked)
    rt::TextBox* Text43;           // its name
    rt::Label* Label_ComRT;        // "COM %"
    rt::TextBox* Text50;           // referrer's commission
    rt::CommandButton* Command39;  // shows or hides the cover
    rt::Label* Label_Alias;        // "ALIAS"
    rt::TextBox* Text21;           // alias
    rt::Label* Label_Proyec;       // "PROYEC."
    rt::TextBox* Text11;           // designer's employee code (picked)
    rt::TextBox* Text14;           // designer's name
    rt::Label* Label_ComProyec;    // "COM %"
    rt::TextBox* Text37;           // designer's commission
    rt::Label* Label_Moneda;       // "MONEDA"
    rt::ComboBox* Combo1;          // currency
    rt::Label* Label_Contrato;     // "CONTRATO"
    rt::ComboBox* Combo7;          // contract kind
    rt::Label* Label_Direccion;    // "DIRECCION ENTREGA"
    rt::TextBox* Text31;
    rt::Label* Label_Barrio;       // "BARRIO"
    rt::TextBox* Text29;
    rt::Label* Label_Ciudad;       // "CIUDAD"
    rt::TextBox* Text34;
    rt::Label* Label_Depto;        // "DEPARTAMENTO"
    rt::TextBox* Text51;
    rt::Frame* Frame29;            // cover over the referrer and designer rows
    rt::Label* Label69;            // "MARVO S.A."

    // Ambientes
    rt::Frame* Frame14;
    rt::FlexGrid* MSHFlexGrid2;    // ambientes grid
    rt::CommandButton* Command9;   // add an ambiente

    rt::Frame* Frame18;            // " OBSERVACION "
    rt::TextArea* Text16;
    rt::Frame* Frame20;            // " TOTAL "
    rt::Label* Label49;            // project total

    // Payment plan " FORMA DE PAGO "
    rt::Frame* Frame17;
    rt::Label* Label_Entrada;      // "ENTRADA"
    rt::TextBox* Text36;           // entry percentage
    rt::Label* Label_Pct;          // "%"
    rt::Label* Label_Mas;          // "+"
    rt::ComboBox* Combo3;          // number of instalments
    rt::Label* Label_FechaPlan;    // "FECHA"
    rt::MaskEdBox* MaskEdBox3;     // first payment date
    rt::CommandButton* Command29;  // "DISEÑAR"
    rt::CommandButton* Command30;  // plan save
    rt::CommandButton* Command31;  // plan button of the frame
    rt::FlexGrid* MSHFlexGrid4;    // plan grid (one column per payment)
    rt::TextBox* Text30;           // editor of row 1 (percentage)
    rt::TextBox* Text33;           // editor of row 2 (amount)
    rt::TextBox* Text32;           // editor of row 3 (due date)
    rt::Label* Label28;            // column being edited

    // Command column
    rt::Frame* Frame12;
    rt::CommandButton* Command32;  // "FACTURAR"
    rt::CommandButton* Command2;   // "APRESENTAR" / "APROVACION"
    rt::CommandButton* Command4;   // "MODIFICAR"
    rt::CommandButton* Command14;  // "IMPRIMIR"
    rt::CommandButton* Command8;   // "ELIMINAR"
    rt::CommandButton* Command5;   // "VOLVER"

    // Edit bar
    rt::Frame* Frame21;
    rt::CommandButton* Command10;  // "SALVAR"
    rt::CommandButton* Command28;  // "VOLVER"

    // Ambiente detail "  DATOS DEL PROYECTO "
    rt::Frame* Frame1;
    rt::Frame* Frame19;            // the detail fields
    rt::Frame* Frame7;             // "TIPO"
    rt::OptionButton* Option1;     // "DORVEL"
    rt::OptionButton* Option2;     // "MARVO"
    rt::OptionButton* Option7;     // "KORVENSTAL"
    rt::Label* Label_Habilitado;   // "HABILITADO "
    rt::ComboBox* Combo5;
    rt::Label* Label_Plazo;        // "PLAZO"
    rt::ComboBox* Text20;          // delivery term (a combo box)
    rt::Label* Label_Ambiente;     // "AMBIENTE"
    rt::TextBox* Text7;            // order code
    rt::TextBox* Text18;           // ambiente name
    rt::Label* Label_Linea;        // "LINEA"
    rt::ComboBox* Combo2;
    rt::Label* Label_Cuerpo;       // "CUERPO"
    rt::TextBox* Text8;
    rt::Label* Label_Puerta;       // "PUERTA"
    rt::TextBox* Text10;
    rt::Label* Label_Complemento;  // "COMPLEMENTO"
    rt::TextBox* Text9;
    rt::Label* Label_Tirador;      // "TIRADOR"
    rt::TextBox* Text12;
    rt::Label* Label_Accesorios;   // "ACCESORIOS"
    rt::TextArea* Text6;
    rt::Label* Label_Obs;          // "OBS"
    rt::TextArea* Text23;
    rt::Label* Label38;            // Cod_Ord of the version on show (hidden)
    rt::Label* Label60;            // Cod_Iten of the ambiente on show (hidden)

    rt::Frame* Frame8;             // " DETALLES DE FACTURACION "
    rt::Label* Label31;            // "CANT. " (shown while F1 is held)
    rt::TextBox* Text19;           // quantity
    rt::Label* Label_PrecioUnit;   // "PRECIO UNIT. "
    rt::TextBox* Text22;           // unit price
    rt::Label* Label_Total;        // "TOTAL "
    rt::TextBox* Text28;           // total
    rt::Label* Label_Descuento;    // "DESCUENTO"
    rt::Slider* Slider1;
    rt::Label* Label39;            // discount "n%"
    rt::Label* Label41;            // " ESTADO XML" (red / green)
    rt::Label* Label100;           // total of the latest PROMOB upload (hidden)
    rt::CommandButton* Command33;  // "SUBIR"
    rt::CommandButton* Command34;  // item list
    rt::CommandButton* Command25;  // "CALCULAR"

    rt::Frame* Frame22;            // " RESERVAS "
    rt::FlexGrid* MSHFlexGrid3;
    rt::Label* Label_TotalReserva; // "TOTAL RESERVA"
    rt::Label* Label59;
    rt::CommandButton* Command27;  // new reservation
    rt::Frame* Frame27;            // " DATOS DE RESERVA "
    rt::Label* Label_Proveedor;    // "PROVEEDOR"
    rt::TextBox* Text46;           // supplier code (picked)
    rt::TextBox* Text44;           // supplier name
    rt::Label* Label_DescReserva;  // "DESCRIPCION"
    rt::TextBox* Text35;
    rt::Label* Label_CantReserva;  // "CANT."
    rt::TextBox* Text47;
    rt::Label* Label_PrecioReserva;  // "PRECIO UNIT."
    rt::TextBox* Text49;
    rt::Label* Label_TotalRes;     // "TOTAL"
    rt::TextBox* Text48;
    rt::Label* Label_Comisiona;    // "COMISIONA"
    rt::ComboBox* Combo8;
    rt::Label* Label54;            // reservation code, or "NUEVO" (hidden)
    rt::CommandButton* Command24;  // "SALVAR" / "OK"
    rt::CommandButton* Command26;  // delete
    rt::CommandButton* Command19;  // "VOLVER"

    rt::Frame* Frame16;
    rt::CommandButton* Command18;  // "MODIFICAR" of the ambiente
    rt::CommandButton* Command12;  // "VOLVER"
    rt::Frame* Frame11;
    rt::CommandButton* Command15;  // "ADICIONAR" / "SALVAR" of the ambiente
    rt::CommandButton* Command16;  // "VOLVER"

    // Pop-up frames
    rt::Frame* Frame6;             // " DATOS DE PRESENTACION"
    rt::MaskEdBox* MaskEdBox4;
    rt::TextBox* Text24;           // "PRESENTADO POR:"
    rt::TextArea* Text25;          // "DETALHES:"
    rt::Frame* Frame15;            // " DATOS DE RESPUESTA DEL CLIENTE ": the four answers
    rt::OptionButton* Option3;     // "Ajustar proyecto"
    rt::OptionButton* Option4;     // "Aguardar respuesta"
    rt::OptionButton* Option5;     // "Aprovado"
    rt::OptionButton* Option6;     // "Recusado"
    rt::CommandButton* Command11;  // "OK"
    rt::CommandButton* Command21;  // "CANCELAR"
    rt::Frame* Frame23;            // " DATOS DE APROVACION "
    rt::Label* Label40;            // "APROVADO": caption of the choice
    rt::OptionButton* Option13;    // "SI"
    rt::OptionButton* Option14;    // "NO"
    rt::TextArea* Text26;          // "DETALHES"
    rt::CommandButton* Command20;  // "OK"
    rt::CommandButton* Command3;   // "CANCELAR"
    rt::Frame* Frame28;            // " DATOS DE IMPRESION "
    rt::MaskEdBox* MaskEdBox5;     // "FECHA DEL CONTRATO"
    rt::CheckBox* Check1;          // "IMPRIMIR PORTADA"
    rt::CheckBox* Check2;          // "IMPRIMIR CONTRATO"
    rt::CommandButton* Command38;  // "IMPRIMIR"
    rt::CommandButton* Command37;  // "VOLVER"
    rt::Frame* Frame9;             // "TIPO DE PRODUCTO"
    rt::ComboBox* Combo6;
    rt::CommandButton* Command35;  // "OK"
    rt::CommandButton* Command36;  // "CANCELAR"
    rt::Frame* Frame26;            // " DATOS DE DUPLICACION "
    rt::TextBox* Text41;           // customer code of the copy (picked)
    rt::TextBox* Text42;           // that customer's name

    rt::Timer* Timer1;   // project list
    rt::Timer* Timer10;  // project load
    rt::Timer* Timer2;   // ambientes, total and plan
    rt::Timer* Timer3;   // reservations of the ambiente

    // "PERMITIDO" or "DENEGADO": whether the list shows every user's projects.
    QString Acceso_Proyectos;

    // ---------------------------------------------------------------- handlers
    void Form_Load() override;

    // List (Control_De_Proyectos_lista.cpp)
    void Timer1_Timer();
    void Maskedbox1_Change();
    void MSHFlexGrid1_Click();
    void Combo4_Click();

    // Load and grids (Control_De_Proyectos_carga.cpp)
    void Timer10_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void MSHFlexGrid2_Click();
    void MSHFlexGrid2_KeyPress(int& KeyAscii);
    void MSHFlexGrid3_Click();
    void Cargar_Total_XML();
    void Command34_Click();

    // Commands (Control_De_Proyectos.cpp)
    void Command4_Click();
    void Command5_Click();
    void Command8_Click();
    void Command9_Click();
    void Command39_Click();
    void Command13_Click();
    void Command14_Click();
    void Command37_Click();
    void Command12_Click();
    void Command16_Click();
    void Command18_Click();
    void Command19_Click();
    void Command21_Click();
    void Command3_Click();
    void Command36_Click();

    // Header, creation and save (Control_De_Proyectos_cabecera.cpp)
    void Command1_Click();
    void Command35_Click();
    void Command10_Click();
    void Command28_Click();
    void Text27_KeyPress(int& KeyAscii);
    void Text11_KeyPress(int& KeyAscii);
    void Text41_KeyPress(int& KeyAscii);
    void Text45_KeyPress(int& KeyAscii);
    void Text46_KeyPress(int& KeyAscii);
    void Text41_Change();
    void Text45_Change();
    void Text46_Change();
    void Text47_KeyPress(int& KeyAscii);
    void Text49_KeyPress(int& KeyAscii);
    void Text47_Change();
    void Text49_Change();

    // Prices (Control_De_Proyectos_precios.cpp)
    void Text19_KeyPress(int& KeyAscii);
    void Text22_KeyPress(int& KeyAscii);
    void Text28_KeyPress(int& KeyAscii);
    void Text19_Change();
    void Text22_Change();
    void Slider1_Scroll();

    // Plan (Control_De_Proyectos_plan.cpp)
    void MSHFlexGrid4_Click();
    void Text30_KeyPress(int& KeyAscii);
    void Text33_KeyPress(int& KeyAscii);
    void Text32_KeyPress(int& KeyAscii);

    // PROMOB import (Control_De_Proyectos_xml.cpp) and contract printing
    // (Control_De_Proyectos_contrato.cpp)
    void Command33_Click();
    void Command38_Click();
    // The caption of SUBIR once `guardados` items are stored: "CARGANDO", "CARGANDO.",
    // "CARGANDO..", "CARGANDO...", round again.
    static QString pasoCargando(int guardados);
    // ---------------------------------------------------------------- workflow
    // Presentation and approval (Control_De_Proyectos_flujo.cpp)
    void Command2_Click();
    void Command11_Click();
    void Command20_Click();
    // Ambiente versions: ADICIONAR / SALVAR (Control_De_Proyectos_ambientes.cpp)
    void Command15_Click();
    // CALCULAR (Control_De_Proyectos_precios.cpp)
    void Command25_Click();
    // Reservations: new, save, delete (Control_De_Proyectos_reservas.cpp)
    void Command27_Click();
    void Command24_Click();
    void Command26_Click();
    // Plan: DISEÑAR, save, reload (Control_De_Proyectos_plan.cpp)
    void Command29_Click();
    void Command30_Click();
    void Command31_Click();
    // FACTURAR (Control_De_Proyectos_facturar.cpp)
    void Command32_Click();

    // ---------------------------------------------------------------- services for the handlers
    // Enables a workflow button when `on` and a Click handler has been assigned to it.
    static void habilitar(rt::CommandButton* b, bool on);
    // The project currency is "G$" (any other text is the dollar).
    bool esGuaranies() const;
    // An amount in the fields' currency format: "#,##0" for "G$", "#,##0.#0" otherwise.
    QString formatoMoneda(const rt::Decimal& v) const;
    // An amount in the plan grid's format: "#,##0" for "G$", "#,###.#0" otherwise.
    QString formatoPlan(const rt::Decimal& v) const;
    // The project total as last loaded (the value behind Label49).
    rt::Decimal totalProyecto() const { return total_; }

    // The plan grid's values behind its cells: each column's percentage and amount.
    // The writers of the plan (load, editors, and the designer) write cells through these,
    // so that sums are taken from the values and never read back from formatted texts.
    void planLimpiar(int cols);
    void planPonerPorcentaje(int col, const rt::Decimal& pct, const QString& texto);
    void planPonerMonto(int col, const rt::Decimal& monto);
    rt::Decimal planPorcentaje(int col) const;
    rt::Decimal planMonto(int col) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // The new project the header holds: drawn when NUEVO opens it.
    rt::db::DocumentIdentity nuevoProyecto_{QStringLiteral("Control_De_Proyectos")};
    void construirLista();
    void construirCabecera();
    void construirAmbientes();
    void construirDetalle();
    void construirVentanas();
    void conectar();
    void conectarCampos();
    // Wires the workflow buttons (presentation, approval, ambiente versions, CALCULAR,
    // reservations, plan, FACTURAR).
    void conectarFlujo();
    // The plan grid's columns as payments, checked; nullopt after a refusal was shown.
    struct PagoPlan {
        QString etiqueta;       // row 0
        QString porcentaje;     // row 1 as shown
        rt::Decimal pct;
        rt::Decimal monto;      // as shown, in the currency's unit
        QDate vencimiento;
    };
    // `sinPago` refuses a column without a readable amount and due date, `sumaInvalida`
    // amounts that miss the project total by more than `tolerancia` (then `editor`, if any,
    // is shown for the correction).
    std::optional<std::vector<PagoPlan>> pagosDelPlan(const QString& sinPago, const QString& sumaInvalida,
                                                      rt::TextBox* editor, const rt::Decimal& tolerancia);
    // The project's state changed meanwhile: says so, closes `cerrar` and reloads the list.
    void estadoCambiado(rt::Frame* cerrar);
    // The answer of a change of the project: true when it was done; otherwise says why
    // (a project whose state changed closes `cerrar` and the list is loaded again).
    bool aceptado(proyectos::Acceso acceso, rt::Frame* cerrar);

    // Returns the screen to list mode (the frames only).
    void modoLista();
    // After a change of the project: the screen leaves the project at once, before the
    // handler returns, so that a click that waited in the queue during the write meets none
    // of its buttons (nor the list as it was); the list, read afresh, shows on `Timer1`.
    void volverALista();
    // After a change of a reservation: the entry panel and the list as they were leave at
    // once; the list, read afresh, shows on `Timer3`.
    void volverAReservas();
    // State buttons of a loaded project.
    void botonesPorEstado(const QString& estado);
    void abrirAmbiente(int row);
    // The header as typed, checked; nullopt after a refusal was shown.
    std::optional<proyectos::Cabecera> cabeceraValida();
    void prepararAmbienteNuevo();
    void recalcularTotalAmbiente();
    void recalcularTotalReserva();
    void mostrarEditor(rt::TextBox* editor, int col);

    // Wires SUBIR and the contract's IMPRIMIR.
    void conectarXmlYContrato();
    // The contract as the screen shows it (header, ambientes grid, plan grid).
    proyectos::Contrato contratoEnPantalla() const;
    // The print run of IMPRIMIR: true once it has stored the contract date (whatever then
    // became of the printout).
    bool imprimirContrato();
    // The run's audit, written as the run's document `corrida` (see the contract's IMPRIMIR).
    void registrarImpresion(const rt::db::Document& corrida, qlonglong proyecto, const QDate& fecha,
                            const QDateTime& ahora, const proyectos::Contrato& c);
    proyectos::ContratoImagenes imagenesContrato() const;

    rt::KeyFilters keys_ = rt::KeyFilters::of(QStringLiteral("Control_De_Proyectos"));
    rt::Decimal total_;
    std::vector<rt::Decimal> planPct_;
    std::vector<rt::Decimal> planMonto_;
    bool sliderPorCodigo_ = false;
};
