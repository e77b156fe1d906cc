/*
 * Adapts the shared expense panel to a travel allowance: the constructor fixes its entry fields,
 * and the panel's hooks lead a saved expense on to its payment and then close the screen.
 */
#include "expenses/Lanz_Gasto_Viaticos.h"

#include "expenses/Lanz_Gasto.h"
#include "session/Comandos_Consultas.h"

using namespace rt;

Lanz_Gasto_Viaticos::Lanz_Gasto_Viaticos()
    : FormOf("Lanz_Gasto_Viaticos", QStringLiteral("MARVO - LANZAMIENTO DE GASTOS"), 20160, 10950),
      GastoPanel(this, QStringLiteral("Lanz_Gasto_Viaticos"))
{
    Label99 = new Label(Frame2, "Label99", 480, 0, 975, 135);
    Label99->setForeColor(0x000080);
    Label99->setVisible(false);
    // A travel expense is always a cash expense.
    Option1->setEnabled(false);
    Combo6->setText(QStringLiteral("ELEGIR"));
    QWidget::setTabOrder(Option2, Option1);
}

void Lanz_Gasto_Viaticos::Form_Load()
{
    Comandos_Consultas::Abrir_MYCONEX();
    Comandos_Consultas::Abrir_BD_S();
    loadLists();
}

void Lanz_Gasto_Viaticos::volverALista()
{
    Unload();
}

void Lanz_Gasto_Viaticos::despuesDeGuardar(qint64 lanz)
{
    Text12->setText(QString::number(lanz));
    // The button is disabled first and its handler then called directly.
    Command2->setEnabled(false);
    Command2_Click();
}

void Lanz_Gasto_Viaticos::despuesDePagar()
{
    // The callback is optional; without one the form just closes.
    if (recargarViatico) recargarViatico();
    Unload();
}

void Lanz_Gasto_Viaticos::despuesDeCompartido()
{
    Unload();
    Lanz_Gasto::get()->Show();
}
