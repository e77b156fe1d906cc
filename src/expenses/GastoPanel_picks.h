// What the lookup dialogs' picks write into an expense screen, for that screen's own caller
// tags. Each expense screen registers them in its own picks file.
#pragma once

#include "lookup/Buscar_Central_Costo.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Buscar_Tipo_Gasto.h"

#include <vector>

template <class Screen>
std::vector<lookup::PickTarget> gastoPickTargets(const char* tag, const char* sharedTag)
{
    using lookup::Row;
    return {
        {Buscar_Proveedores::kName, tag, [](const Row& r) { Screen::get()->Text5->setText(r[0]); }},
        {Buscar_Central_Costo::kName, tag, [](const Row& r) { Screen::get()->Text9->setText(r[1]); }},
        // The code first: its change handler runs before the description is in place.
        {Buscar_Tipo_Gasto::kName, tag,
         [](const Row& r) {
             Screen::get()->Text11->setText(r[0]);
             Screen::get()->Text7->setText(r[1]);
         }},
        {Buscar_Proyectos::kName, tag, [](const Row& r) { Buscar_Proyectos::writeProjectFields(Screen::get(), r); }},
        {Buscar_Proyectos::kName, sharedTag,
         [](const Row& r) { Buscar_Proyectos::addToSharedGrid(Screen::get()->MSHFlexGrid4, r); }},
    };
}
