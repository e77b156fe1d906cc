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

    // The list's statements. The list: its first 300 lines, the branch bound. The search:
    // its first 100 lines, bound the branch, then the date, a LIKE pattern of the text, the
    // amount, the number and the pattern four times more (NULL where the text reads as no
    // date, amount or number). Each is read through a key in its own order
    // (idx_mov_lista_gastos, idx_mov_busqueda_gastos), so the server stops at the last line.
    static QString listaSql();
    static QString busquedaSql();
    // A search of a branch of more than kVentanaBusqueda lines: the same statement, examining
    // at most that many lines (ramaLargaSql, bound the branch, gives a row on such a branch);
    // when they hold fewer than 100 found lines, the same search in one pass over the ledger
    // in the order it is stored, its found lines then sorted. The results are those of
    // busquedaSql in every case, with the same bound values.
    static constexpr int kVentanaBusqueda = 10000;
    static QString busquedaVentanaSql();
    static QString busquedaCompletaSql();
    static QString ramaLargaSql();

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
