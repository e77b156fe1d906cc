// The expense screen: the branch's expense documents, one new expense, and what can be
// done with a loaded one (modify, confirm, invoice, cancel, delete, pay).
#pragma once

#include "expenses/GastoPanel.h"
#include "runtime/Form.h"

class Lanz_Gasto : public rt::FormOf<Lanz_Gasto>, public GastoPanel {
public:
    Lanz_Gasto();

    rt::FlexGrid* MSHFlexGrid1;  // the expense list
    rt::Timer* Timer1;           // one-shot list load

    void Form_Load() override;
    void Timer1_Timer();
    void Command17_Click();
    void Text21_Change();
    void MSHFlexGrid1_Click();
    void Command8_Click();   // FATURAR
    void Command11_Click();  // CANCELAR
    void Command4_Click();   // ELIMINAR

    // The branch whose expenses the list shows: the session's effective branch.
    QString listaSucursal() const { return listaSucursal_; }

protected:
    bool travel() const override { return false; }
    rt::FlexGrid* listaGastos() const override { return MSHFlexGrid1; }
    void recargarDocumento(qint64 lanz) override;
    void volverALista() override;
    void despuesDeGuardar(qint64 lanz) override;
    void despuesDePagar() override;
    void despuesDeCompartido() override;

private:
    void cargarDocumento(qint64 lanz, qint64 linea);
    QString listaSucursal_;
};
