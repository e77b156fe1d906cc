// The payables screen: a supplier's open documents on credit in dollars and guaraníes,
// marked and paid out of a cash box, or by cheque from a bank account, under one cash
// document ("PC" lines and one "L_PC"), with receipt and invoice numbers and a discount.
// Its supplier code Text1 receives the pick of the supplier lookup (tag "Pagar_Cuentas");
// every change of the code asks for a load through the one-shot Timer3.
#pragma once

#include "cash/Deudas.h"

#include <QSet>
#include <QSqlDatabase>

class Pagar_Cuentas : public rt::FormOf<Pagar_Cuentas, cash::Deudas> {
public:
    Pagar_Cuentas();

    rt::Label* Label_Proveedor;  // "PROVEEDOR "

    // Box balance beside the box list.
    rt::Label* Label3;  // "SALDO"
    rt::Label* Label4;  // balance of the chosen box

    // Cheque panel (bank accounts).
    rt::Frame* Frame18;
    rt::Label* Label_Chequera;
    rt::ComboBox* Combo8;     // cheque books of the account
    rt::TextBox* Text22;      // Cod_Chequera of the picked book (hidden)
    rt::Label* Label53;       // "FECHA:"
    rt::MaskEdBox* MaskEdBox7;  // cheque date
    rt::Label* Label_Cheque;
    rt::ComboBox* Combo9;     // free cheque numbers

    // Payment documents and discount.
    rt::Frame* Frame6;
    rt::Label* Label_Recibo;
    rt::TextBox* Text8;       // RECIBO Nº
    rt::Label* Label_Factura;
    rt::TextBox* Text4;       // FACTURA Nº
    rt::CheckBox* Check1;     // "Atualizar Nº FACTURA"
    rt::Frame* Frame7;        // "DESCUENTO"
    rt::OptionButton* Option1;  // NO
    rt::OptionButton* Option2;  // SI
    rt::Label* Label32;
    rt::TextBox* Text5;       // discount amount, in the box's currency
    rt::Label* Label33;
    rt::TextBox* Text10;      // DOC DEL DESC Nº

    // Currency of the chosen box: 1 G$, 0 U$D.
    int Moneda_Caja = cash::USD;

    void Form_Load() override;
    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);
    void Timer3_Timer();      // the load (dollar list first)
    void Command7_Click();    // DETALLE of the dollar frame
    void Command8_Click();    // the guaraní list
    void Command3_Click();    // PAGAR
    void Command4_Click();    // OK: the payment
    void Text14_Click();
    void Text14_KeyPress(int& KeyAscii);
    void Label19_Change();
    void Label19_KeyPress(int& KeyAscii);
    void Combo8_Click();
    void Combo8_KeyPress(int& KeyAscii);
    void MaskEdBox7_KeyPress(int& KeyAscii);
    void Combo9_KeyPress(int& KeyAscii);
    void Option1_Click();
    void Option2_Click();
    void Text5_KeyPress(int& KeyAscii);

    static QString preguntaPagar();
    static QString mensajeSinFondos();
    static QString mensajeDescuentoMayor();
    static QString mensajeChequeraNoExiste();
    static QString mensajeSinChequera();
    static QString mensajeSinCheque();
    static QString mensajeChequeUsado();
    static QString mensajeSinFactura();
    static QString mensajeSinProveedor();

protected:
    std::vector<cash::Documento> consultar(const QString& moneda) const override;
    ledger::OpenScope::Side lado() const override { return ledger::OpenScope::Payable; }
    void recargarLista() override;

private:
    void listaGs();
    void elegirCaja(bool mover);
    void ocultarCheques();
    bool porCheque() const { return Frame18->Visible(); }
    // Cheque numbers of a book already written on the account.
    static QSet<qint64> chequesUsados(QSqlDatabase conn, const QString& chequera, const QString& cuenta);
};
