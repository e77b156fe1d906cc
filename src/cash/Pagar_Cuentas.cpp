#include "cash/Pagar_Cuentas.h"

#include "cash/PartyFrame.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Lookup.h"

using namespace rt;

Pagar_Cuentas::Pagar_Cuentas()
    : FormOf("Pagar_Cuentas", QStringLiteral("MARVO - PAGO DE CUENTAS"), 20160, 10950)
{
    cash::addPartyFrame(this, QStringLiteral(" DATOS DEL PROVEEDOR "), Label_Proveedor, "Label_Proveedor",
                        QStringLiteral("PROVEEDOR "));
    Timer3 = new Timer(this, "Timer3", 0);

    Text1->Change = [this] { Text1_Change(); };
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Timer3->OnTimer = [this] { Timer3_Timer(); };
}

void Pagar_Cuentas::Text1_Change()
{
    arm(Timer3);
}

void Pagar_Cuentas::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape)
        lookup::open(&Buscar_Proveedores::Label2, QStringLiteral("Pagar_Cuentas"));
    else if (KeyAscii == vbKeyReturn)
        arm(Timer3);
}

void Pagar_Cuentas::Timer3_Timer()
{
    Timer3->setInterval(0);
    cash::loadParty(QStringLiteral("SELECT Ruc, Ci, Ruc_Id, Proveedor, Ciudad FROM Proveedores "
                                   "WHERE Cod_Proveedores = ? ORDER BY Proveedor"),
                    {Text1, Text7, Text2, Text9});
}
