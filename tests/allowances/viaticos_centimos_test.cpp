// Guaraní allowances stored with cents by an earlier program: the remaining value as the
// screen shows it (whole guaraníes) returns or advances the exact remainder, and FINALIZAR
// closes once nothing that the screen can show remains.
#include "viaticos_fixture.h"

#include <vector>

using namespace viaticostest;
using testsupport::Boxes;

namespace {

class ViaticosCentimos : public ViaticosTest {};

const char* const kExcede = "ESTE VALOR NO CORRESPONDE AL VALOR QUE RESTA DEL VIATICO";
const char* const kNoCierra = "ERROR, EL VALOR DE ESTE VIATICO AUN NO CIERRA";

TEST_F(ViaticosCentimos, LoQueMuestraElRestoLiquidaElRestoExacto)
{
    enum Op { Devolucion, Antecipo, Finalizar };
    struct Paso {
        Op op;
        const char* tecleado;  // the amount typed (unused for FINALIZAR)
        const char* rechazo;   // nullptr: done
        const char* total;     // Label1 afterwards
    };
    struct Caso {
        const char* que;
        const char* valor;                 // VALOR of the allowance as stored
        const char* gasto;                 // an expense of the allowance stored before, or nullptr
        const char* mostrado;              // Text8
        std::vector<Paso> pasos;
        QStringList filas;                 // Serie|Valor|Cuenta_Salida|Cuenta_Entrada|RH_Debito written
        const char* estado;                // ESTADO at the end
    };
    const Caso casos[] = {
        {"the value shown returned",
         "100000.50", nullptr, "100.001",
         {{Devolucion, "100.001", nullptr, "100.001"}, {Finalizar, nullptr, nullptr, nullptr}},
         {"TR_V_E|100000.50|100000.50|0.00|0.00", "TR_V_R|0.00|0.00|100000.50|0.00"},
         "1"},
        {"the exact remainder returned",
         "100000.50", nullptr, "100.001",
         {{Devolucion, "100.000,50", nullptr, "100.001"}, {Finalizar, nullptr, nullptr, nullptr}},
         {"TR_V_E|100000.50|100000.50|0.00|0.00", "TR_V_R|0.00|0.00|100000.50|0.00"},
         "1"},
        {"a part returned, then the 0,50 left as it shows",
         "100000.50", nullptr, "100.001",
         {{Devolucion, "100.000", nullptr, "100.000"},
          {Finalizar, nullptr, kNoCierra, "100.000"},
          {Devolucion, "1", nullptr, "100.001"},
          {Finalizar, nullptr, nullptr, nullptr}},
         {"TR_V_E|100000.00|100000.00|0.00|0.00", "TR_V_R|0.00|0.00|100000.00|0.00", "TR_V_E|0.50|0.50|0.00|0.00",
          "TR_V_R|0.00|0.00|0.50|0.00"},
         "1"},
        {"the value shown advanced",
         "100000.50", nullptr, "100.001",
         {{Antecipo, "100.001", nullptr, "100.001"}, {Finalizar, nullptr, nullptr, nullptr}},
         {"RH_A|100000.50|100000.50|0.00|100000.50"},
         "1"},
        {"one more than shown",
         "100000.50", nullptr, "100.001",
         {{Devolucion, "100.002", kExcede, "0"}, {Finalizar, nullptr, kNoCierra, "0"}},
         {},
         "0"},
        {"a remainder below one half shows nothing and closes",
         "100000.40", "100000", "100.000",
         {{Devolucion, "1", kExcede, "100.000"}, {Finalizar, nullptr, nullptr, nullptr}},
         {},
         "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        SetUp();
        const qint64 v = viatico("G$", c.valor, "0", "2026-03-05 14:30:00", 500);
        if (c.gasto) movimiento(v, "C_G", c.gasto, c.gasto, 900);
        abrir();
        elegir(v);
        EXPECT_EQ(f->Text8->Text(), c.mostrado);
        for (const Paso& p : c.pasos) {
            SCOPED_TRACE(p.tecleado ? p.tecleado : "FINALIZAR");
            if (p.op == Finalizar) {
                Boxes::expect("Esta seguro que desea FINALIZAR ESTE VIATICO?", rt::vbYes);
                if (p.rechazo) Boxes::expect(p.rechazo);
                f->Command5->press();
                correrTimers();
            } else {
                elegirTipo(p.op == Devolucion ? "DEVOLUCION" : "ANTECIPO");
                (p.op == Devolucion ? f->Text10 : f->Text26)->setText(p.tecleado);
                Boxes::expect(p.op == Devolucion ? "Esta seguro que desea ADICIONAR ESTA DEVOLUCION?"
                                                 : "Esta seguro que desea ADICIONAR ESTE ANTECIPO?",
                              rt::vbYes);
                if (p.rechazo) Boxes::expect(p.rechazo);
                (p.op == Devolucion ? f->Command18 : f->Command13)->press();
                f->Timer1->fireIfArmed();
                // A refused amount leaves its panel open as typed.
                EXPECT_EQ((p.op == Devolucion ? f->Frame4 : f->Frame11)->Visible(), p.rechazo != nullptr);
                if (p.rechazo) (p.op == Devolucion ? f->Command17 : f->Command16)->press();
            }
            if (p.total) {
                EXPECT_EQ(f->Label1->Caption(), p.total);
            }
        }
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', Serie, Valor, Cuenta_Salida, Cuenta_Entrada, RH_Debito) FROM Movimientos "
                          "WHERE Serie IN ('TR_V_E', 'TR_V_R', 'RH_A') ORDER BY Cod_Movimientos"),
                  c.filas);
        EXPECT_EQ(valor("SELECT ESTADO FROM control_viaticos WHERE Cod_Mov_Viatico = ?", {v}), c.estado);
        if (QString(c.estado) == "1") {
            EXPECT_EQ(valor("SELECT Usuario_Cierre FROM control_viaticos WHERE Cod_Mov_Viatico = ?", {v}), "OPERADOR");
            EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(filaDe(v), 7), "FINALIZADO");
        }
        TearDown();
    }
}

// Another station returned part of the allowance after the screen showed its remainder: the
// whole remainder as it was shown is no longer there, so nothing is written and the
// movements are shown as they now stand; what now remains, typed as shown, is returned
// exactly and the allowance closes.
TEST_F(ViaticosCentimos, ElRestoCambiadoEnOtraEstacionSeLiquidaComoAhoraSeMuestra)
{
    const qint64 v = viatico("G$", "100000.50", "0", "2026-03-05 14:30:00", 500);
    abrir();
    elegir(v);
    elegirTipo("DEVOLUCION");
    f->Text10->setText("100.001");
    Boxes::expect("Esta seguro que desea ADICIONAR ESTA DEVOLUCION?", rt::vbYes,
                  [&] { movimiento(v, "TR_V_E", "0.30", "0.30", 901); });
    Boxes::expect(kExcede);
    f->Command18->press();
    f->Timer1->fireIfArmed();
    const QString sql = "SELECT CONCAT_WS('|', Serie, Cuenta_Salida, Cuenta_Entrada) FROM Movimientos "
                        "WHERE Serie IN ('TR_V_E', 'TR_V_R') ORDER BY Cod_Movimientos";
    EXPECT_EQ(columna(sql), QStringList{"TR_V_E|0.30|0.00"});
    EXPECT_EQ(f->Label1->Caption(), "0");
    ASSERT_TRUE(f->Frame4->Visible());

    // 100.000,20 remain and show "100.000".
    f->Text10->setText("100.000");
    Boxes::expect("Esta seguro que desea ADICIONAR ESTA DEVOLUCION?", rt::vbYes);
    f->Command18->press();
    f->Timer1->fireIfArmed();
    EXPECT_EQ(columna(sql), (QStringList{"TR_V_E|0.30|0.00", "TR_V_E|100000.20|0.00", "TR_V_R|0.00|100000.20"}));
    EXPECT_EQ(f->Label1->Caption(), "100.001");
    Boxes::expect("Esta seguro que desea FINALIZAR ESTE VIATICO?", rt::vbYes);
    f->Command5->press();
    correrTimers();
    EXPECT_EQ(valor("SELECT ESTADO FROM control_viaticos WHERE Cod_Mov_Viatico = ?", {v}), "1");
}

}  // namespace
