// The cash-box screen: one box at a time, chosen among the boxes the user may use; its
// day (or a period) with the balance before, the entries, the exits and the balance
// after; the detail of a movement; the printed cash report; transfers to a box of the
// same currency and exchanges into one of the other; confirming a pending transfer on
// the receiving box; deleting a cash document, which returns what it paid to pending.
#pragma once

#include "cash/CashRights.h"
#include "runtime/Controls.h"
#include "runtime/Decimal.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <QDate>
#include <optional>

class Ing_Egre_Caja : public rt::FormOf<Ing_Egre_Caja> {
public:
    Ing_Egre_Caja();
    void Form_Load() override;

    // What the menu does: loads and shows the screen; a screen that cannot reach the
    // database has said so and is closed (nullptr).
    static Ing_Egre_Caja* abrir();

    // ---- main view ----
    rt::Label* Label1;         // "CAJA"
    rt::ComboBox* Combo1;      // the boxes the user may use
    rt::TextBox* Text1;        // code of the chosen box
    rt::TextBox* Text7;        // its currency
    // The bank accounts the user may use, in a list of their own beside the cash boxes: a
    // payment made by cheque is reached there, to see it and to delete it (which reopens
    // what it paid). Money is moved between boxes from the cash list only.
    rt::Label* Label_Banco;        // "CUENTA BANCARIA"
    rt::ComboBox* Combo_Banco;
    rt::FlexGrid* MSHFlexGrid1;  // the movements of the day or the period
    rt::CommandButton* Command1;  // "SALIR"

    rt::Frame* Frame1;  // totals
    rt::Label* Label12;
    rt::Label* Label14;  // SALDO ANTERIOR
    rt::Label* Label11;
    rt::Label* Label15;  // ENTRADAS
    rt::Label* Label2;
    rt::Label* Label3;   // SALIDAS
    rt::Label* Label13;
    rt::Label* Label17;  // SALDO ACTUAL

    rt::Frame* Frame2;  // button row
    rt::CommandButton* Command3;   // "TRANSFERENCIA"
    rt::CommandButton* Command2;   // "CAMBIO"
    rt::CommandButton* Command4;   // "GASTOS" (never enabled)
    rt::CommandButton* Command11;  // "IMPRIMIR"
    rt::CommandButton* Command10;  // "REPORTE"

    // ---- transfer ----
    rt::Frame* Frame3;
    rt::Label* Label4;
    rt::ComboBox* Combo2;  // origin (the chosen box)
    rt::TextBox* Text2;
    rt::Label* Label5;
    rt::ComboBox* Combo3;  // destination
    rt::TextBox* Text3;
    rt::Label* Label6;
    rt::TextBox* Text9;   // amount
    rt::Label* Label18;   // currency of the chosen box
    rt::Label* Label23;
    rt::Label* Label22;   // balance when the frame opened
    rt::CommandButton* Command6;  // "OK"
    rt::CommandButton* Command7;  // "CANCELAR"

    // ---- exchange ----
    rt::Frame* Frame4;
    rt::Label* Label7;
    rt::ComboBox* Combo5;  // origin (the chosen box)
    rt::TextBox* Text5;
    rt::Label* Label16;
    rt::ComboBox* Combo4;  // destination
    rt::TextBox* Text4;
    rt::Label* Label8;
    rt::TextBox* Text6;   // amount
    rt::Label* Label21;   // currency of the chosen box
    rt::Label* Label9;
    rt::Label* Label19;   // latest rate, "#,##0"
    rt::Label* Label10;
    rt::Label* Label20;   // converted amount
    rt::CommandButton* Command5;  // "OK"
    rt::CommandButton* Command8;  // "CANCELAR"

    // ---- movement detail ----
    rt::Frame* Frame5;
    rt::Label* Label26;
    rt::Label* Label25;  // cash document number
    rt::FlexGrid* MSHFlexGrid2;
    rt::Frame* Frame7;   // confirmation of a transfer
    rt::Label* Label27;
    rt::Label* Label28;  // confirmation time
    rt::Label* Label29;
    rt::Label* Label30;  // confirming user, or "PENDIENTE"
    rt::CommandButton* Command30;
    rt::CommandButton* Command14;  // "ELIMINAR LANZAMIENTO"
    rt::CommandButton* Command9;   // "CERRAR"

    // ---- period ----
    rt::Frame* Frame6;
    rt::Label* Label42;
    rt::MaskEdBox* MaskEdBox9;  // DESDE
    rt::Label* Label24;
    rt::MaskEdBox* Maskedbox1;  // HASTA
    rt::CommandButton* Command12;  // "OK"
    rt::CommandButton* Command13;  // "CANCELAR"

    // 1 while the period listing is what the grid shows since the last box choice by click.
    int Vista_Periodo = 0;

    // ---- handlers ----
    void Combo1_Click();
    void Combo1_KeyPress(int& KeyAscii);
    void Combo_Banco_Click();
    void Combo2_KeyPress(int& KeyAscii);
    void Combo3_Click();
    void Combo3_KeyPress(int& KeyAscii);
    void Combo4_Click();
    void Combo4_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();
    void Command30_Click();
    void MSHFlexGrid1_Click();
    void Text6_KeyPress(int& KeyAscii);
    void Text9_KeyPress(int& KeyAscii);

    // The day view of the chosen box (the server's day, read now).
    void Cargar_Dia_Caja();
    // Shows the main view again after a transfer or an exchange.
    void Mostrar_Panel_Caja();

    // The screen's key filters.
    static int NAO_DIJITAR(int KeyAscii);
    static int SOLONUMERO(int KeyAscii);

    // The detail of the grid row `row` (what a click on it opens).
    void mostrarDetalle(int row);

    // Texts and formats of the screen.
    static const QString kFmtGs;   // "#,##0"
    static const QString kFmtUsd;  // "#,##0.#0"
    static QString formato(const QString& moneda);
    // The movements of a box between two days (bound: box, first day, last day), newest
    // first for the day view, oldest first for a period.
    static QString consultaMovimientos(bool periodo);

private:
    cash::BoxUser usuario() const;
    void mostrarPrincipal(bool visible);
    void cerrarMarco(rt::Frame* frame);
    void detalleTransferencia();
    bool elegirCaja(bool porClick);
    void llenarDestinos(cash::BoxOrder order);
    // Loads the grid and the totals for [desde, hasta].
    void cargarMovimientos(const QDate& desde, const QDate& hasta, bool periodo);
    void recargarVista();
    // Lists the period [desde, hasta] and keeps it as the period listed.
    void listarPeriodo(const QDate& desde, const QDate& hasta);
    // The exchange's conversion at the rate shown: false (and the message shown) when the
    // amount or the rate cannot be used.
    bool convertirCambio();
    void guardarPar(bool cambio);
    QString formatoCaja() const;

    bool conectado_ = true;
    rt::Decimal saldoVista_;  // the balance the view shows after "SALDO ACTUAL..:"
    QDate dia_;          // the day the day view shows
    QDate desde_;        // the period listed
    QDate hasta_;
    QDate vistaDesde_;   // the days the grid and the totals show (the day twice in the day view)
    QDate vistaHasta_;
    QString serieDetalle_;  // series of the movement shown in the detail
    qint64 claveDetalle_ = 0;  // its row (`Cod_Movimientos`), 0 when none
};
