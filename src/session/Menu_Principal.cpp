/*
 * Builds the main window with a hidden frame of connection values, copied from the settings during
 * construction, and a hidden session label that starts at "0".
 */
#include "session/Menu_Principal.h"

#include "runtime/Settings.h"

using namespace rt;

Menu_Principal::Menu_Principal()
    : FormOf("Menu_Principal", QStringLiteral("MARVO - MENU"), 15360, 11520)
{
    const DbSettings s = Settings::database();
    Frame1 = new Frame(this, "Frame1", 120, 120, 3135, 2175, QStringLiteral("Conexion SIS"));
    Text5 = new TextBox(Frame1, "Text5", 120, 240, 2895, 285, s.server);
    Text4 = new TextBox(Frame1, "Text4", 120, 600, 2895, 285, s.database);
    Text6 = new TextBox(Frame1, "Text6", 120, 960, 2895, 285, s.user);
    Text3 = new TextBox(Frame1, "Text3", 120, 1320, 2895, 285, s.password);
    Text3->setPasswordChar(QStringLiteral("*"));
    // Unlike its neighbours, this value is a literal and does not come from the settings.
    Text7 = new TextBox(Frame1, "Text7", 120, 1680, 2895, 285, QStringLiteral("3306"));
    // The boxes are children of the frame, so this one call hides them all.
    Frame1->setVisible(false);

    // Session label: the employee code of the logged-in user.
    Label9 = new Label(this, "Label9", 1440, 9600, 1215, 255, QStringLiteral("0"));
    Label9->setVisible(false);
}
