#include "session/Login.h"

#include "runtime/Fields.h"

using namespace rt;

Login::Login()
    : FormOf("Login", QStringLiteral("MARVO - LOGIN"), 6180, 2475)
{
    setBackColor(0xC0FFFF);
    Label1 = new Label(this, "Label1", 240, 360, 1095, 255, QStringLiteral("LOGIN"));
    Text1 = new TextBox(this, "Text1", 1440, 300, 3255, 375);
    Label2 = new Label(this, "Label2", 240, 900, 1095, 255, QStringLiteral("SENHA"));
    Text2 = new TextBox(this, "Text2", 1440, 840, 3255, 375);
    Text2->setPasswordChar(QStringLiteral("*"));
    Label5 = new Label(this, "Label5", 4440, 2040, 855, 255, QStringLiteral("Version:"));
    Label7 = new Label(this, "Label7", 5340, 2040, 615, 255, QStringLiteral("12"));
    Text3 = new TextBox(this, "Text3", 240, 1560, 615, 285);
    Text4 = new TextBox(this, "Text4", 960, 1560, 1215, 285);
    Text5 = new TextBox(this, "Text5", 2280, 1560, 1215, 285);
    Label3 = new Label(this, "Label3", 240, 1320, 855, 255, QStringLiteral("Sucursal"));
    Label4 = new Label(this, "Label4", 1440, 1320, 855, 255, QStringLiteral("Menu"));
    for (QWidget* w : {static_cast<QWidget*>(Text3), static_cast<QWidget*>(Text4), static_cast<QWidget*>(Text5),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
        w->setVisible(false);
    upperCase({Text1, Text2});
}
