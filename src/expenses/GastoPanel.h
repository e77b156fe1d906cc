// What the general expense screen and its travel-allowance copy share: the entry panel
// with its field reactions, the buttons around it, the shared-expense frame, the payment
// frame and the saves. Each screen derives from its form and from this panel and works on
// its own controls; where the two differ, the screen says so through the hooks at the end.
#pragma once

#include "expenses/GastoDocumento.h"
#include "ledger/Ledger.h"
#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"
#include "runtime/Fields.h"
#include "runtime/FlexGrid.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace rt {
class Form;
}

class GastoPanel {
public:
    // `tag` names the screen to the lookup dialogs ("Lanz_Gasto", "Lanz_Gasto_Viaticos").
    GastoPanel(rt::Form* form, const QString& tag);
    virtual ~GastoPanel() = default;
    // The length of the observation's column (Movimientos.Obs).
    static constexpr int kLargoObs = 1000;

    // ---- entry panel `Frame3` (hidden and disabled until a new expense is started)
    rt::Frame* Frame3;
    rt::Label* Label17_1;  // "LANZ Nº"
    rt::TextBox* Text12;   // "NUEVO" or the document number
    rt::Label* Label29;    // "FOBRIX"
    rt::ComboBox* Combo6;  // "SI" / "NO"
    rt::Label* Label31;    // "VIATICO Nº " and the allowance
    rt::Label* Label30;    // the allowance code alone (hidden)
    rt::Frame* Frame5;     // "TIPO"
    rt::OptionButton* Option2;  // "CONTADO"
    rt::OptionButton* Option1;  // "CREDITO"
    rt::Frame* Frame7;     // "FECHA"
    rt::Label* Label2;     // "FECHA"
    rt::Label* Label3;     // "VENC"
    rt::MaskEdBox* Text3;  // document date
    rt::MaskEdBox* Text4;  // due date
    rt::Frame* Frame1;     // "TRIBUTACION "
    rt::OptionButton* Option6;  // "Sin Factura"
    rt::OptionButton* Option3;  // "Exenta"
    rt::OptionButton* Option4;  // "IVA 5 %"
    rt::OptionButton* Option5;  // "IVA 10 %"
    rt::OptionButton* Option7;  // "IVA 100 %"
    rt::Label* Label1;     // "FACTURA" / "RECIBO"
    rt::TextBox* Text1;    // invoice or receipt number
    rt::Label* Label6;     // "VALOR"
    rt::TextBox* Text6;    // amount
    rt::ComboBox* Combo2;  // currency
    rt::Label* Label4;     // "PROVEEDOR"
    rt::TextBox* Text5;    // supplier code
    rt::TextBox* Text2;    // supplier name
    rt::Label* Label5;     // "RUC"
    rt::TextBox* Text19;   // supplier's tax number
    rt::Label* Label14;    // "CIUDAD"
    rt::TextBox* Text8;    // supplier's city
    rt::Label* Label13;    // "CENTRAL COSTO"
    rt::ComboBox* Combo3;  // cost-centre description
    rt::TextBox* Text9;    // cost-centre code, hidden under the list
    rt::Label* Label8;     // "TIPO GASTO"
    rt::TextBox* Text11;   // expense-type code
    rt::TextBox* Text7;    // expense-type description
    rt::OptionButton* Option8;  // "SIMPLES"
    rt::OptionButton* Option9;  // "COMPARTIDO"
    rt::Label* Label10;    // "VEHICULO"
    rt::ComboBox* Combo4;  // vehicle description
    rt::TextBox* Text10;   // vehicle code, hidden under the list
    rt::Label* Label7;     // "OBS"
    rt::TextArea* Text18;  // observation
    rt::Frame* Frame14;    // kilometrage, beside the vehicle list
    rt::Label* Label27;    // "KILOMETRAGE"
    rt::TextBox* Text15;   // kilometrage
    rt::Label* Label25;    // "PROYECTO"
    rt::TextBox* Text23;   // project number
    rt::TextBox* Text22;   // project description
    rt::Label* Label26;    // "CLIENTE"
    rt::TextBox* Text24;   // customer code
    rt::TextBox* Text25;   // customer name
    rt::Label* Label16;    // "SUCURSAL"
    rt::ComboBox* Combo5;  // the expense's branch

    // ---- buttons
    rt::Frame* Frame6;            // OK / CANCELAR of the entry
    rt::CommandButton* Command21;  // "OK", "SALVAR", "CONFIRMAR"
    rt::CommandButton* Command20;  // "CANCELAR"
    rt::Frame* Frame8;             // the loaded-expense buttons
    rt::CommandButton* Command8;   // "FATURAR"
    rt::CommandButton* Command2;   // "PAGAR"
    rt::CommandButton* Command9;   // "MODIFICAR"
    rt::CommandButton* Command10;  // "CONFIRMAR"
    rt::CommandButton* Command4;   // "ELIMINAR"
    rt::CommandButton* Command11;  // "CANCELAR"
    rt::CommandButton* Command3;   // "VOLVER"
    rt::Frame* Frame2;
    rt::CommandButton* Command1;   // "NUEVO"
    rt::CommandButton* Command5;   // "SALIR"
    rt::CommandButton* Command17;  // "FILTRO"
    rt::Frame* Frame10;            // "   FILTRO   "
    rt::TextBox* Text21;           // search text
    rt::Frame* Frame11;            // hint over the search text
    rt::Label* Label24;            // "INFORME EL PROVEEDOR"
    rt::Frame* Frame13;            // a second hint, never shown
    rt::Label* Label23;            // "INFORME ORDEN - FECHA O CLIENTE"

    // ---- payment data of a loaded expense
    rt::Frame* Frame9;    // "DATOS DEL PAGO A CONTADO"
    rt::Label* Label17_0;  // "FECHA PAGO"
    rt::Label* Label17_2;  // "CAJA "
    rt::Label* Label17_3;  // "USUARIO"
    rt::TextBox* Text16;
    rt::TextBox* Text17;
    rt::TextBox* Text20;
    rt::Frame* Frame12;   // "DATOS DEL PAGO A CREDITO"
    rt::FlexGrid* MSHFlexGrid2;

    // ---- payment frame `Frame4` "REALIZAR PAGO"
    rt::Frame* Frame4;
    rt::Label* Label9;     // "CAJA A PAGAR....:"
    rt::ComboBox* Combo1;  // boxes
    rt::TextBox* Text13;   // code of the chosen box
    rt::TextBox* Text14;   // currency of the chosen box
    rt::Label* Label12;    // "SALDO"
    rt::Label* Label11;    // balance of the box
    rt::Label* Label22;    // "VALOR A PAGAR G$"
    rt::Label* Label21;
    rt::Label* Label15;    // "VALOR A PAGAR U$D"
    rt::Label* Label18;
    rt::Label* Label20;    // "CAMBIO DEL DIA"
    rt::Label* Label19;    // the day's rate
    rt::Frame* Frame100;   // cheque panel
    rt::Label* Label54;    // "CHEQUERA Nº:"
    rt::ComboBox* Combo100;
    rt::TextBox* Text200;  // code of the chosen cheque book
    rt::Label* Label100;   // "FECHA:"
    rt::MaskEdBox* MaskEdBox100;
    rt::Label* Label55;    // "CHEQUE Nº:"
    rt::ComboBox* Combo101;
    rt::CommandButton* Command6;  // "CONFIRMAR"
    rt::CommandButton* Command7;  // "VOLVER"

    // ---- shared-expense frame
    rt::Frame* Frame15;
    rt::Frame* Frame16;          // " TIPO DE CUSTOS "
    rt::OptionButton* Option11;  // "IGUALES"
    rt::OptionButton* Option10;  // "REFENTES A CUSTO DE FABRICA"
    rt::FlexGrid* MSHFlexGrid4;  // customer code, "CLIENTE", project number, "PROYECTOS", factory cost
    rt::CommandButton* Command14;  // adds a project
    rt::CommandButton* Command15;  // removes the selected project
    rt::CommandButton* Command13;  // "OK"
    rt::CommandButton* Command12;  // "CANCELAR"
    rt::Label* Label28;            // number of the selected row
    rt::FlexGrid* MSFlexGrid1;     // scratch list of a removal

    // ---- handlers (3.102: views and buttons)
    void Command1_Click();
    void Command9_Click();
    void Command10_Click();
    void Command20_Click();
    void Command3_Click();
    void Command5_Click();
    void Option1_Click();
    void Option2_Click();
    void Limpiar_Gasto();

    // field reactions
    void Combo2_Click();
    void Combo2_KeyPress(int& KeyAscii);
    void Combo3_Click();
    void Combo3_KeyPress(int& KeyAscii);
    void Combo4_Click();
    void Combo4_KeyPress(int& KeyAscii);
    void TaxOption_Click();
    void TaxOption_KeyPress(int& KeyAscii);
    void Text3_KeyPress(int& KeyAscii);
    void Text1_KeyPress(int& KeyAscii);
    void Text6_KeyPress(int& KeyAscii);
    void Text5_KeyPress(int& KeyAscii);
    void Text9_KeyPress(int& KeyAscii);
    void Text11_KeyPress(int& KeyAscii);
    void Text11_Change();
    void Text15_KeyPress(int& KeyAscii);
    void Text18_KeyPress(int& KeyAscii);
    void Text23_KeyPress(int& KeyAscii);
    void Text25_KeyPress(int& KeyAscii);

    // saves
    void Command21_Click();

    // shared expense
    void Option9_Click();
    void Option8_Click();
    void Command14_Click();
    void MSHFlexGrid4_Click();
    void Command15_Click();
    void Command12_Click();
    void Command13_Click();

    // payment
    void Command2_Click();
    void Combo1_Click();
    void Combo100_Click();
    void Command6_Click();
    void Command7_Click();

    // The key filters of the screen.
    int SOLONUMERO(int KeyAscii) const { return keys_.SOLONUMERO(KeyAscii); }
    int SOLONUMERO2(int KeyAscii) const { return keys_.SOLONUMERO2(KeyAscii); }
    int NAO_DIJITAR(int KeyAscii) const { return keys_.NAO_DIJITAR(KeyAscii); }

    const QString& tag() const { return tag_; }

    // The day's rate as the screen read it when it loaded (none without a `Cambio` row).
    std::optional<rt::Decimal> rate() const { return rate_; }

protected:
    // The loading common to both screens (the lists and the rate).
    void loadLists();
    // Prepares the amounts to pay in guaraníes and in dollars from VALOR and the rate.
    void prepararMontos();
    // Fills the box list of the payment frame.
    void llenarCajas();

    // The views of the screen (the list view exists on the general screen only). Entering a
    // view sets every container the view names: the list and its filter, NUEVO and SALIR,
    // the entry panel and its OK, the loaded-expense buttons, the payment frame; the
    // shared-expense frame is hidden until COMPARTIDO shows it again.
    enum class Vista { Lista, Nuevo, Documento, Modificar, Confirmar, Pago };
    void mostrarVista(Vista v);
    // The expense list of the screen (none on the travel screen).
    virtual rt::FlexGrid* listaGastos() const { return nullptr; }

    // What a write found of the loaded document.
    enum Hallado {
        Hecho = 0,
        Borrado = 1,
        Cambiado = 2,
        Rehusado = 3,
        Modificado = 4,      // a column the payment books no longer the one shown
        ViaticoCerrado = 5,  // the allowance it is paid into is no longer pending
        SinPermiso = 6,      // the user may no longer use the box
        Repetido = 7,        // another document carries the number and the supplier
    };
    // Runs `trabajo` inside one transaction on the write connection, on the document's "G"
    // line locked as it is now: Borrado when it is gone, Cambiado when `vigente` no longer
    // accepts its state, else what `trabajo` answers (Hecho, or Rehusado for a refusal of
    // its own). The state is always decided inside the write, so two stations change a
    // document once. `primero`, when given, runs before the line is locked (a parent the
    // document belongs to is locked before it) and may refuse as well. The line is the one
    // the panel loaded (`linea_`); the work acts on that document's rows only, and when
    // another document carries its number and supplier (an existing database's) the answer
    // is Repetido, unless `unaFila` (the work touches the line alone). `doc` is what the
    // action writes (see documento()); the answer is kept with the write, so that a press
    // whose earlier write was left pending and then found stored goes on with that write's
    // answer. What else the work keeps (`rt::db::keep`) comes back in `datos`.
    Hallado enDocumento(const rt::db::Document& doc, qint64 lanz,
                        const std::function<bool(const ledger::ExpenseLine&)>& vigente,
                        const std::function<Hallado(QSqlDatabase, const ledger::ExpenseLine&)>& trabajo,
                        const std::function<Hallado(QSqlDatabase)>& primero = {}, bool unaFila = false,
                        rt::db::Kept* datos = nullptr, const std::vector<ledger::Number>& contadores = {});
    // The document an action on the loaded expense writes: the action (`tipo`, "PAGO GASTO"),
    // the document as the panel holds it (its number, its line and its supplier) and the
    // action's own data (`datos`: a box and an amount paid, the fields rewritten), so that
    // each action on each document is a write of its own. `nombre` is how the user knows it
    // ("PAGO DEL GASTO 123 (44.000 G$)").
    rt::db::Document documento(const QString& tipo, const QString& nombre, const QVariantList& datos = {}) const;
    // What the panel holds for a save: every field the rows written take from it.
    QVariantList contenido() const;
    // VALOR with its currency, as the panel shows it: "44.000 G$".
    QString valorConMoneda() const;
    // The notice for a document deleted or changed at another station, and back to the list;
    // for Repetido, the refusal of `accion` (the document stays shown).
    void avisoDocumento(Hallado h, const QString& accion = {});
    // Before the question of `accion`: false, after saying so, when the loaded document's
    // number and supplier are another document's too.
    bool sinRepetir(qint64 lanz, const QString& accion);
    // The key of the loaded (or just saved) document's "G" line.
    qint64 linea_ = 0;
    // True when the session still holds the numbered permission; otherwise says
    // "NO TIENES PERMISO" and disables `boton` (when given).
    bool conPermiso(int codigo, rt::CommandButton* boton);
    // Shows the document as it is stored now (the travel screen, which loads none, leaves).
    virtual void recargarDocumento(qint64 lanz);

    // The loaded or just saved document as it was stored when the panel showed it: the
    // payment books this document and nothing else.
    std::optional<gasto::Documento> mostrado_;
    bool comoSeMostro(const gasto::Documento& d) const;

    // ---- where the two screens differ
    virtual bool travel() const = 0;
    // Asks for the list reload (the general screen) or leaves (the travel screen).
    virtual void volverALista() = 0;
    virtual void despuesDeGuardar(qint64 lanz) = 0;
    virtual void despuesDePagar() = 0;
    virtual void despuesDeCompartido() = 0;

    rt::Form* form_;
    QString tag_;
    rt::KeyFilters keys_;
    std::optional<rt::Decimal> rate_;
    std::optional<rt::Decimal> pagoGs_;   // amount to pay in guaraníes, as Label21 shows it
    std::optional<rt::Decimal> pagoUsd_;  // amount to pay in dollars, as Label18 shows it
    std::vector<QString> cajas_;          // box code of each item of Combo1
    std::vector<qint64> chequeras_;       // cheque-book code of each item of Combo100

private:
    // The new expense the panel holds (single or shared): drawn when NUEVO is pressed.
    rt::db::DocumentIdentity nuevo_;
    void build();
    void wire();
    // Checks shared by the single and the shared save, in the order the user meets them;
    // false after a refusal has been shown.
    bool checkFechasMonedaObs();
    bool checkDatos();
    // The supplier as stored now, written into the name, tax number and city; false when
    // the code names no supplier.
    bool refrescarProveedor();
    // The columns of an expense row from the panel. `rewrite` resets what the panel no
    // longer holds (amounts of other tax classes, a project, a vehicle, a kilometrage);
    // `confirmacion` leaves user, time and currency as stored, and the dates of payment rows.
    // `monto`, when given, is the amount written instead of VALOR.
    ledger::Row filaGasto(const QString& serie, bool rewrite, bool confirmacion,
                          const std::optional<rt::Decimal>& monto = std::nullopt) const;
    // The amount typed in VALOR as its currency's field shows it: whole guaraníes, cents of
    // a dollar (checked by checkDatos before any write).
    rt::Decimal valor() const;
    // VALOR rewritten as it is stored.
    void mostrarValorGuardado();
    // CONTADO and CREDITO take a choice (NUEVO, MODIFICAR) or stay as loaded (CONFIRMAR).
    void tipoDePagoEditable(bool editable);
    // The description of the expense type in Text11 when it belongs to the cost centre in
    // Text9 (the code compared as the text it is).
    std::optional<QString> tipoDelCentro() const;
    // The payment's checks on the document and the box, and on the allowance it is paid
    // into, made on `conn`: before the question on plain reads, and again inside the write
    // (the allowance read there with its lock).
    Hallado revisarPago(QSqlDatabase conn, const gasto::Documento& doc);
    Hallado viaticoPendiente(QSqlDatabase conn, bool bloquear);
    // The notice for a payment refused by those checks.
    void avisoPago(Hallado h, qint64 lanz);
    void guardarNuevo();
    void guardarModificacion();
    void guardarConfirmacion();
    void reiniciarListaCompartida();
    QDate fecha() const;
    QDate venc() const;
};
