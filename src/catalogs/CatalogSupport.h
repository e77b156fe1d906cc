// Small pieces the catalog registers share: opening both connections as a register loads,
// and starting a register afresh as a modal window after a save.
#pragma once

#include "runtime/Form.h"

#include <QPointer>
#include <QString>
#include <QTimer>

namespace catalogs {

// Opens the read and the write connection. When either stays closed (the user gave up
// retrying) says so and returns false: the register then closes itself.
bool conectar();
QString mensajeSinConexion();

// Unloads the screen and loads a fresh one, shown modal as soon as the current event is over.
template <class F>
void reabrirModal(F* actual)
{
    actual->Unload();
    QPointer<F> fresco = F::get();
    QTimer::singleShot(0, fresco, [fresco] {
        if (fresco && !fresco->isVisible()) fresco->ShowModal();
    });
}

}  // namespace catalogs
