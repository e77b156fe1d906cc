// The look of the platform the screens' geometry was drawn for: its dialog font and the
// metric twins of the faces the screens name, readable disabled fields, picture buttons.
#pragma once

#include <QString>

class QAbstractButton;

namespace rt {

// The face and size every control draws in unless its screen names another: the metric
// twin of 8.25 pt "MS Sans Serif".
extern const char* const kDialogFace;
constexpr double kDialogPoints = 8.25;

// Sets the application's font, the stand-ins of the faces the screens name and the
// disabled colours, once; every screen's constructor calls it.
void applyLook();

// The icon of a picture button: a name of the freedesktop icon set ("document-edit"),
// drawn from the Adwaita theme; the tooltip says what the button does.
void setPicture(QAbstractButton* button, const QString& iconName, const QString& tooltip);

}  // namespace rt
