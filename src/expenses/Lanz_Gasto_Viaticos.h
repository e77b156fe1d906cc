// The expense screen of a travel allowance: the general screen's entry panel, opened by the
// allowance screen for one new expense, which it pays at once from the allowance's box.
#pragma once

#include "expenses/GastoPanel.h"
#include "runtime/Form.h"

#include <functional>

class Lanz_Gasto_Viaticos : public rt::FormOf<Lanz_Gasto_Viaticos>, public GastoPanel {
public:
    Lanz_Gasto_Viaticos();

    rt::Label* Label99;  // the allowance code written by the opener; nothing reads it

    void Form_Load() override;

    // What the allowance screen does when a travel expense has been paid: it reloads the
    // allowance's movements (it arms its own reload timer here).
    static inline std::function<void()> recargarViatico;

protected:
    bool travel() const override { return true; }
    void volverALista() override;
    void despuesDeGuardar(qint64 lanz) override;
    void despuesDePagar() override;
    void despuesDeCompartido() override;
};
