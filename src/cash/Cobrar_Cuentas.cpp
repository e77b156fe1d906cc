#include "cash/Cobrar_Cuentas.h"

#include "cash/PartyFrame.h"
#include "lookup/Buscar_Cliente.h"
#include "lookup/Lookup.h"

using namespace rt;

Cobrar_Cuentas::Cobrar_Cuentas()
    : FormOf("Cobrar_Cuentas", QStringLiteral("MARVO - COBRAR CUENTAS"), 20160, 10950)
{
    cash::addPartyFrame(this, QStringLiteral(" DATOS DEL CLIENTE "), Label_Cliente, "Label_Cliente",
                        QStringLiteral("CLIENTE ....."));
    Timer3 = new Timer(this, "Timer3", 0);

    Text1->Change = [this] { Text1_Change(); };
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Timer3->OnTimer = [this] { Timer3_Timer(); };
}

void Cobrar_Cuentas::Text1_Change()
{
    Carga_Por_Cliente = 1;
    arm(Timer3);
}

void Cobrar_Cuentas::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape)
        lookup::open(&Buscar_Cliente::Label10, QStringLiteral("Cobrar_Cuentas"));
    else if (KeyAscii == vbKeyReturn)
        arm(Timer3);
}

void Cobrar_Cuentas::Timer3_Timer()
{
    Timer3->setInterval(0);
    cash::loadParty(QStringLiteral("SELECT Ruc, Ci, Ruc_Id, Nombre, Ciudad FROM Clientes "
                                   "WHERE Cod_Cliente = ? LIMIT 1"),
                    {Text1, Text7, Text2, Text9});
}
