// The human-resources screen: the employee list, the register of one employee, his
// account of open payroll items, and the panels that work on them. Every save and every
// way back starts the screen afresh as a modal window.
//
// The project lookup (tag "RRHH_Comision") writes the project of a commission entry into
// the account-entry panel.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"
#include "runtime/Fields.h"
#include "runtime/FlexGrid.h"

#include <map>
#include "runtime/Form.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>
#include <optional>

class RRHH : public rt::FormOf<RRHH> {
public:
    RRHH();
    void Form_Load() override;

    // Seniority of an employee hired on `entrada`, on `hoy`: completed years and months
    // ("2 AÑOS - 3 MESES", "1 AÑO - ", " - 1 MES"), or the days ("17 DIAS ") before the
    // first completed month.
    static QString Periodo(const QDate& entrada, const QDate& hoy);

    // List state
    rt::FlexGrid* MSHFlexGrid1;  // employees
    rt::Frame* Frame7;           // search bar
    rt::Label* Label36;
    rt::TextBox* Text20;         // search text
    rt::Frame* Frame2;
    rt::CommandButton* Command1;  // NUEVO
    rt::CommandButton* Command5;  // SALIR
    rt::Frame* Frame11;
    rt::CommandButton* Command12;  // VOLVER
    rt::Frame* Frame12;
    rt::CommandButton* Command15;  // GENERAR SUELDO
    rt::Frame* Frame13;            // DATOS: count and totals
    rt::Label* Label48;
    rt::Label* Label49;
    rt::Label* Label50;
    rt::Label* Label51;
    rt::Label* Label52;
    rt::Label* Label53;
    rt::Label* Label66;  // "1": a name search also lists disabled employees
    rt::Timer* Timer1;   // loads the employee list
    rt::Timer* Timer3;   // loads the employee account
    rt::CommandButton* Command17;  // FILTRO (no action)

    // New employee
    rt::Frame* Frame1;
    rt::TextBox* Text19;  // CI - RUC
    rt::TextBox* Text1;   // NOMBRE
    rt::MaskEdBox* MaskEdBox1;  // FECHA NASC
    rt::MaskEdBox* MaskEdBox2;  // FECHA ENTRADA
    rt::MaskEdBox* MaskEdBox3;  // FECHA SALIDA
    rt::TextBox* Text2;   // SUELDO
    rt::ComboBox* Combo5;   // MONEDA
    rt::ComboBox* Combo11;  // DEPARTAMENTO
    rt::ComboBox* Combo10;  // HIERARQUIA
    rt::TextBox* Text3;   // CARGO
    rt::TextBox* Text4;   // TELEFONO
    rt::ComboBox* Combo3;   // SUCURSAL
    rt::CheckBox* Check1;   // PROY.
    rt::CheckBox* Check2;   // MONT.
    rt::CheckBox* Check6;   // VEND.
    rt::CheckBox* Check9;   // FINAN
    rt::CheckBox* Check10;  // GER.
    rt::CheckBox* Check12;  // COMER.
    rt::CommandButton* Command21;  // OK
    rt::CommandButton* Command20;  // CANCELAR

    // Employee state
    rt::Frame* Frame4;
    rt::Frame* Frame5;  // DATOS DEL FUNCIONARIO
    rt::Label* Label15;  // employee code
    rt::TextBox* Text5;   // NOMBRE
    rt::TextBox* Text18;  // CI OU RUC
    rt::MaskEdBox* MaskEdBox4;
    rt::MaskEdBox* MaskEdBox5;
    rt::MaskEdBox* MaskEdBox6;
    rt::ComboBox* Combo4;  // SUCURSAL
    rt::TextBox* Text8;    // TELEFONO
    rt::TextBox* Text6;    // SUELDO
    rt::ComboBox* Combo6;  // MONEDA
    rt::TextBox* Text17;   // covers the salary without permission 7
    rt::ComboBox* Combo8;  // DPTO
    rt::ComboBox* Combo9;  // H
    rt::TextBox* Text7;    // CARGO
    rt::CheckBox* Check8;
    rt::CheckBox* Check11;
    rt::CheckBox* Check7;
    rt::CheckBox* Check3;
    rt::CheckBox* Check5;
    rt::CheckBox* Check4;
    rt::CheckBox* Check13;
    rt::ComboBox* Combo7;  // HAB:
    rt::TextArea* Text29;  // OBS
    rt::Frame* Frame8;
    rt::CommandButton* Command3;  // GUARDAR
    rt::CommandButton* Command2;  // CANCELAR
    rt::CommandButton* Command10;  // edit
    rt::CommandButton* Command24;  // payment history
    rt::CommandButton* Command30;  // add an entry
    rt::CommandButton* Command16;  // delete an entry
    rt::Label* Label67;
    rt::Label* Label25;  // Lanz_rh of the item last clicked

    // Account
    rt::Frame* Frame6;  // DATOS DE LIQUIDACION
    rt::FlexGrid* MSHFlexGrid2;
    rt::Label* Label22;
    rt::Label* Label33;  // net of the marked items
    rt::TextBox* Text30;  // VALOR editor
    rt::CommandButton* Command4;   // LIQUIDACION
    rt::CommandButton* Command14;  // LIQUIDAR
    rt::CommandButton* Command13;  // CANCELAR
    rt::CommandButton* Command9;   // IMPRIMIR

    // Account entry panel
    rt::Frame* Frame9;    // "ADICIONAR ASIENTO" (off screen until an entry is added)
    rt::ComboBox* Text14;  // entry type
    rt::ComboBox* Combo1;  // box
    rt::Frame* Frame19;   // project and customer of a commission
    rt::Label* Label68;   // "PROYECTO"
    rt::TextBox* Text32;  // project number
    rt::TextBox* Text33;  // project description
    rt::Label* Label69;   // "CLIENTE"
    rt::TextBox* Text35;  // customer code
    rt::TextBox* Text34;  // customer name

    // Settlement panel
    rt::Frame* Frame10;
    rt::ComboBox* Combo2;  // box

    // ---- Account entries and the salary settlement (RRHH_asientos.cpp, RRHH_liquidacion.cpp)
    // Account entry panel
    rt::Label* Label16;        // "TIPO DE ASIENTO"
    rt::Label* Label24;        // "VALOR G$"
    rt::TextBox* Text9;        // amount
    rt::Label* Label17;        // "CAJA"
    rt::Label* Label47;        // "SALDO"
    rt::Label* Label46;        // balance of the chosen box
    rt::Label* Label23;        // "OBS"
    rt::TextArea* Text10;      // observation
    rt::CommandButton* Command6;  // OK, or PAGAR for an entry paid out of a box
    rt::CommandButton* Command7;  // CANCELAR
    rt::TextBox* Text12;  // box code
    rt::TextBox* Text13;  // entry-type code
    rt::TextBox* Text15;  // "0" credit type, any other number debit type
    rt::TextBox* Text21;  // box currency
    rt::TextBox* Text22;  // expense-type code
    rt::TextBox* Text23;  // expense-type description
    rt::TextBox* Text24;  // cost-centre code
    rt::TextBox* Text25;  // cost-centre description

    // Settlement panel
    rt::Label* Label18;   // "CAJA"
    rt::TextBox* Text11;  // box code
    rt::TextBox* Text16;  // box currency
    rt::Label* Label44;   // "SALDO"
    rt::Label* Label45;   // balance of the box
    rt::Label* Label21;   // "SALDO A PAGAR G$"
    rt::Label* Label28;   // amount to pay
    rt::Label* Label27;   // "CAMBIO DEL DIA"
    rt::Label* Label29;   // rate
    rt::Label* Label26;   // "SALDO A PAGAR U$S"
    rt::Label* Label30;   // amount in dollars, empty without a rate
    rt::Frame* Frame100;  // cheque panel
    rt::Label* Label54;   // "CHEQUERA Nº:"
    rt::ComboBox* Combo100;  // cheque book number
    rt::TextBox* Text200;    // cheque book code
    rt::Label* Label100;     // "FECHA:"
    rt::MaskEdBox* MaskEdBox100;  // cheque date
    rt::Label* Label55;      // "CHEQUE Nº:"
    rt::ComboBox* Combo101;  // cheque number
    rt::CommandButton* Command8;   // OK
    rt::CommandButton* Command11;  // CANCELAR

    void Command30_Click();
    void Command7_Click();
    void Command6_Click();
    void Text14_Click();
    void Combo1_Click();
    void Text9_KeyPress(int& KeyAscii);
    void Text10_KeyPress(int& KeyAscii);
    void Command4_Click();
    void Command13_Click();
    void Command14_Click();
    void Command11_Click();
    void Combo2_Click();
    void Combo100_Click();
    void Command8_Click();

private:
    // The new employee, the entry and the settlement their panels hold: drawn when a panel is
    // opened for one.
    rt::db::DocumentIdentity nuevoFuncionario_{QStringLiteral("RRHH")};
    rt::db::DocumentIdentity asiento_{QStringLiteral("RRHH")};
    rt::db::DocumentIdentity liquidacion_{QStringLiteral("RRHH")};
    void crearAsientos();
    void crearLiquidacion();

public:

    void Timer1_Timer();
    void Timer3_Timer();
    void Text20_Change();
    void MSHFlexGrid1_Click();
    void MSHFlexGrid2_Click();
    void Text30_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command5_Click();
    void Command12_Click();
    void Command10_Click();
    void Command2_Click();
    void Command3_Click();
    void Command21_Click();
    void Command20_Click();
    void Text32_KeyPress(int& KeyAscii);
    void Command16_Click();


    // ---- Receipts, payment history and the monthly salary run ----
    // Payment history: one line per settlement, and the detail of the one clicked.
    rt::Frame* Frame16;          // " DETALHES DE PAGOS "
    rt::FlexGrid* MSHFlexGrid4;  // settlements
    rt::Label* Label62;          // "TOTAL PAGO"
    rt::TextBox* Text31;         // grand total
    rt::CommandButton* Command25;  // VOLVER (closes the history)
    rt::Frame* Frame18;          // "DATOS DE LIQUIDACION" (detail of one settlement)
    rt::FlexGrid* MSHFlexGrid5;  // items the settlement paid
    rt::Label* Label63;          // "TOTAL PAGO EFECTIVO G$"
    rt::Label* Label64;          // cash paid by the settlement
    rt::Label* Label65;          // Lanz_Caja of the settlement shown
    rt::Timer* Timer4;           // builds the detail once the click is over
    rt::CommandButton* Command26;  // RE-IMPRIMIR
    rt::CommandButton* Command28;  // VOLVER (closes the detail)

    void Command9_Click();   // IMPRIMIR: receipt of the marked items
    void Command26_Click();  // RE-IMPRIMIR: receipt of the settlement in the detail
    void Command24_Click();  // opens the history
    void MSHFlexGrid4_Click();
    void Timer4_Timer();
    void Command25_Click();
    void Command28_Click();
    void Command15_Click();  // GENERAR SUELDO

    // The receipt of a settlement already saved (every settlement line of the cash document
    // `lanzCaja`), laid out as IMPRIMIR lays out the marked items: asks first, then prints on
    // the default printer. False when nothing was printed.
    bool imprimirLiquidacion(qint64 lanzCaja);

    // The statement of the account's open items (employee code).
    static QString cuentaSql();
    // The statements of the history (employee code) and of one settlement's detail
    // (employee code, Lanz_Caja); one each.
    static QString historialSql();
    static QString detalleSql();

    // One run of the monthly salaries on `conn` at the server time `ahora`: every enabled
    // employee whose month marker differs from the run's month gets one salary row, dated
    // `ahora`, "G$" salaries as stored and "U$D" ones at `tasa` (guaraníes per dollar, whole).
    // Each employee's row and marker are written in one transaction that re-reads the
    // marker, so runs at the same time pay each employee once. The run's month is the one of
    // `mes` (any day of it) when given, else the month of `ahora`; the run is that month's
    // document. A run of an earlier month skips, as paid, an employee whose marker is already
    // the month of `ahora`.
    struct Sueldos {
        bool sinCotizacion = false;  // a dollar employee was due and there is no rate: nothing written
        int generados = 0;           // salary rows written
        QStringList omitidos;        // employees skipped for their currency
        int pagadosPorOtro = 0;      // due when pressed, paid meanwhile by a press on another station
        QString sueldoInvalido;      // an employee whose salary cannot be computed: nothing written
    };
    static Sueldos generarSueldos(QSqlDatabase conn, const QDateTime& ahora, const QString& usuario,
                                  const std::optional<rt::Decimal>& tasa, const QDate& mes = {});
    static QString mensajeSinCotizacion();
    // An earlier month's run, left pending, was posted (or found posted) by this press: the
    // month now is the next press's.
    static QString mensajeMesPendiente(const QDate& corrida, const QDate& actual);  // "NO HAY COTIZACION REGISTRADA"
    static QString mensajeOmitidos(const QStringList& nombres);
    // "EL SUELDO DEL FUNCIONARIO <nombre> NO ES VALIDO": a stored salary, or its conversion at
    // the rate, beyond what the amounts can hold.
    static QString mensajeSueldoInvalido(const QString& nombre);
    // "LOS SUELDOS DEL MES FUERON GENERADOS POR OTRO USUARIO": the press found employees due,
    // and another station's press paid every one of them first.
    static QString mensajePagadosPorOtro();

    QString Filtro_Hierarquia;

private:
    // The first day of the month of a salary run whose press did not end (its write failed,
    // or was left pending): pressed again, after midnight or a year's turn, it is that
    // month's run, the same document, until a press of it ends.
    QDate sueldoSinTerminar_;
    void construirPagos();  // controls and handlers of the receipts, the history and the salary run
    void reiniciar();
    void recalcular();
    void fondoEdicion(quint32 color);
    rt::Decimal abierto(int row) const;
    // The exact open amounts of an item row of the account grid, whose cells show them in
    // whole guaraníes: what the company owes on it and what the employee owes.
    struct Abierto {
        rt::Decimal credito, debito;
    };
    Abierto abiertoExacto(int row) const;
    // What a marked item row settles: its VALOR, or the item's exact open amount when VALOR
    // is that amount as the grid shows it.
    rt::Decimal aLiquidar(int row) const;
    // The net of the marked items (credits less debits), summed exactly and then taken to
    // whole guaraníes as shown and paid.
    rt::Decimal seleccion() const;
    // The spot of the entry buttons offers ADICIONAR ASIENTO while no item is selected and
    // ELIMINAR ASIENTO (to holders of its right) once one is; the button not offered is
    // hidden, so that the one drawn there is the one a click reaches.
    void botonesAsiento();
    bool verSueldo_ = false;
    bool eliminaAsientos_ = false;
    int filaClic_ = 0;
    std::map<QString, Abierto> abiertos_;  // by item number (`Lanz_rh`), as the last load read them
    rt::KeyFilters keys_ = rt::KeyFilters::of(QStringLiteral("RRHH"));
};
