// Qt's own texts (the fields' context menus, the print and file dialogs) in Spanish, from
// the translations Qt ships.
#pragma once

namespace rt {

// Loads Qt's Spanish translations into the application; false when they are not installed
// (the texts then stay Qt's English ones).
bool loadSpanish();

}  // namespace rt
