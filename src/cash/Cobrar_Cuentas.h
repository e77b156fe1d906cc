// The receivables screen: a customer's open documents in guaraníes and dollars, marked
// and collected into a cash box under one cash document ("CC" lines and one "L_CC").
// Its customer code Text1 receives the pick of the customer lookup (tag "Cobrar_Cuentas");
// every change of the code asks for a load through the one-shot Timer3.
#pragma once

#include "cash/Deudas.h"

class Cobrar_Cuentas : public rt::FormOf<Cobrar_Cuentas, cash::Deudas> {
public:
    Cobrar_Cuentas();

    rt::Label* Label_Cliente;  // "CLIENTE ....."

    // Collection panel of the summary frame.
    rt::Label* Label3;        // currency of the chosen box (hidden)
    rt::Label* Label_Fecha;
    rt::MaskEdBox* Text4;     // collection date
    rt::Label* Label_Obs;
    rt::TextBox* Text5;       // observation

    // 1 after a change of the customer code and after the dollar list: a load for a
    // customer without guaraní debts then ends in the dollar list.
    int Carga_Por_Cliente = 0;

    void Form_Load() override;
    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);
    void Timer3_Timer();      // the load
    void Command7_Click();    // the dollar list
    void Command8_Click();    // DETALLE of the guaraní frame
    void Command3_Click();    // COBRAR
    void Command4_Click();    // OK: the collection
    void Text14_Click();
    void Text14_KeyPress(int& KeyAscii);
    void Label19_Change();
    void Label19_KeyPress(int& KeyAscii);
    void Text4_KeyPress(int& KeyAscii);
    void Text5_KeyPress(int& KeyAscii);

    static QString preguntaCobrar();
    static QString mensajeSinCliente();

protected:
    std::vector<cash::Documento> consultar(const QString& moneda) const override;
    ledger::OpenScope::Side lado() const override { return ledger::OpenScope::Receivable; }
    void recargarLista() override;

private:
    bool enCambio_ = false;
};
