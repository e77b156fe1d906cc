#include "cash/Cobrar_Cuentas.h"

#include "lookup/Buscar_Cliente.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;

Cobrar_Cuentas::Cobrar_Cuentas()
    : FormOf("Cobrar_Cuentas", QStringLiteral("MARVO - COBRAR CUENTAS"), 20160, 10950)
{
    Frame1 = new Frame(this, "Frame1", 120, 120, 9975, 1575, QStringLiteral(" DATOS DEL CLIENTE "));
    Label_Cliente = new Label(Frame1, "Label_Cliente", 120, 330, 1335, 255, QStringLiteral("CLIENTE ....."));
    Text1 = new TextBox(Frame1, "Text1", 1560, 300, 1095, 285);
    Text7 = new TextBox(Frame1, "Text7", 2760, 300, 7095, 285);
    Text7->setLocked(true);
    Label_Ruc = new Label(Frame1, "Label_Ruc", 120, 720, 1335, 255, QStringLiteral("RUC ..........."));
    Text2 = new TextBox(Frame1, "Text2", 1560, 690, 2895, 285);
    Text2->setLocked(true);
    Label_Ciudad = new Label(Frame1, "Label_Ciudad", 120, 1110, 1335, 255, QStringLiteral("CIUDAD ....."));
    Text9 = new TextBox(Frame1, "Text9", 1560, 1080, 2895, 285);
    Text9->setLocked(true);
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
    if (KeyAscii == vbKeyEscape) {
        Buscar_Cliente::get()->Label10->setCaption(QStringLiteral("Cobrar_Cuentas"));
        Buscar_Cliente::get()->ShowModal();
    } else if (KeyAscii == vbKeyReturn) {
        arm(Timer3);
    }
}

void Cobrar_Cuentas::Timer3_Timer()
{
    Timer3->setInterval(0);
    if (Text1->Text().isEmpty()) return;
    // A code that is not a plain number names no customer: the fields keep what they hold.
    const auto code = lookup::codeOf(Text1->Text());
    if (!code) return;
    QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                           QStringLiteral("SELECT Ruc, Ci, Ruc_Id, Nombre, Ciudad FROM Clientes "
                                          "WHERE Cod_Cliente = ? LIMIT 1"),
                           {*code});
    if (!q.next()) return;
    const QString ruc = q.value(0).toString();
    Text2->setText(ruc.isEmpty() ? q.value(1).toString() : ruc + QLatin1Char('-') + q.value(2).toString());
    Text7->setText(q.value(3).toString());
    Text9->setText(q.value(4).toString());
}
