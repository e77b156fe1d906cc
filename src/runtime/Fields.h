// The small field behaviours every screen repeats: the three key filters with each
// screen's configuration, Enter moving on, Delete blocked, focus colours, the date check,
// one-shot timers and the buttons that refuse the clicks queued during a write. A screen
// applies each with one line.
#pragma once

#include "runtime/Controls.h"

#include <QString>
#include <initializer_list>

namespace rt {

// The key filters of one screen (NAO_DIJITAR, SOLONUMERO, SOLONUMERO2), configured from
// the screen's row of the filter table.
class KeyFilters {
public:
    // The configuration of the named screen; screens not in the table filter nothing
    // but still get the plain filters (digits only, Enter only).
    static KeyFilters of(const QString& screen);

    int NAO_DIJITAR(int code) const;
    int SOLONUMERO(int code) const;
    int SOLONUMERO2(int code) const;

    bool naoDijitarPassesBackspace = false;
    QString soloNumeroAllows = QStringLiteral("0123456789");
    int soloNumeroExtra = 0;  // "," (44) or "." (46) passing as an extra code

    // The filter algorithm: the allowed characters, then Backspace (when it passes),
    // Enter, and the extra code.
    static int filter(int code, const QString& allowed, bool passBackspace, int extra);
};

// Enter moves on: when the code is Enter, the focus goes to `next` (when it can take it).
// The code is left unchanged.
void enterMovesOn(int code, QWidget* next);
// Enter discarded: on Enter the code becomes 0, then the focus moves.
void enterDiscarded(int& code, QWidget* next);
// Gives the focus to w when it and the frames around it are shown and it is enabled;
// otherwise the focus stays.
void focusIfPossible(QWidget* w);

// Delete blocked: the Delete key (46) becomes 0 in a key-down handler.
inline void blockDelete(int& keyCode)
{
    if (keyCode == vbKeyDelete) keyCode = 0;
}
// Attaches Delete blocking to controls' KeyDown.
void blockDeleteOn(std::initializer_list<Events*> controls);

// Focus colours of the registers: light yellow with the focus, white without.
void focusColours(std::initializer_list<QWidget*> fields);

// Upper case on change for the listed fields.
void upperCase(std::initializer_list<TextBox*> fields);

// The date check on Enter: true when the field holds a real calendar date; otherwise
// "FECHA INCORRETA" is shown and the focus stays in the field.
bool dateCheck(MaskEdBox* field);

// A stored text longer than its column is told, never cut: "EL CAMPO <name> ES DEMASIADO
// LARGO (MAXIMO <n> CARACTERES)".
QString tooLongMessage(const QString& field, int maxLength);
// True when the text fits its column; otherwise shows the message, gives the focus to the
// field (when given) and returns false.
bool fits(const QString& text, int maxLength, const QString& field, QWidget* focus = nullptr);
// Every text box, text area and editable combo under `within` (itself included) that has a
// maximum length: true when each text fits, otherwise the message of the first that does
// not, named by its FieldName (its control name when it has none).
bool lengthsFit(QWidget* within);

// One-shot timer: arm it (interval 1); its handler disarms it first.
inline void arm(Timer* t)
{
    t->setInterval(1);
}

// A press is one intent. A click made while a handler ran (a slow save) waits in the queue,
// and the event loop delivers it once the handler returns, before any timer the handler
// armed. A handler that stored its work and stays where the same buttons act on it again
// calls this last: the controls take none of the clicks that waited (they are disabled now)
// and take clicks again on a one-shot timer of `screen`, once the queue has been delivered.
// A control that was disabled already stays so.
void refuseQueuedClicks(QObject* screen, std::initializer_list<QWidget*> controls);
// Runs now the timers of `screen` that let those controls take clicks again (tests use this
// between two presses instead of waiting for the event loop's next turn).
void releaseQueuedClicks(QObject* screen);

}  // namespace rt
