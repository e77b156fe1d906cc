// The items of one PROMOB upload of an ambiente, with their price total. The project
// screen writes the upload, ambiente and project numbers into the parameter labels and
// arms the timer, so every request reads the list afresh.
#pragma once

#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Listado_Items_XML : public rt::FormOf<Listado_Items_XML> {
public:
    Listado_Items_XML();

    rt::FlexGrid* MSHFlexGrid1;
    rt::Frame* Frame6;            // " TOTAL PEDIDO "
    rt::Label* Label10;           // the total
    rt::Frame* Frame1;
    rt::CommandButton* Command3;  // "SALIR"
    rt::Label* Label1;            // upload number (Cod_Ord_xml)
    rt::Label* Label2;            // ambiente number (Cod_Ambiente)
    rt::Label* Label3;            // project number (Cod_Proyecto)
    rt::Timer* Timer1;

    void Timer1_Timer();
    void Command3_Click();
};
