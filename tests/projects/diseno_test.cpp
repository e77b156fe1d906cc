// The payment plan: DISEÑAR lays it out, the save stores it under a new number when its
// amounts add up to the project total within one unit, and the reload button brings the
// stored plan back.
#include "ProyectosFixture.h"

using testsupport::Boxes;

namespace {

class Diseno : public ::testing::Test {
protected:
    void SetUp() override { proy::limpiar("TODOS"); }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }

    // Project 1 worth `total` G$, opened for modification, the plan inputs filled and
    // DISEÑAR pressed (with `mensaje` expected when given).
    static Control_De_Proyectos* disenar(const QString& total, const QString& entrada, const QString& cuotas,
                                         const QString& fecha, const char* mensaje = nullptr,
                                         const QString& moneda = QStringLiteral("G$"))
    {
        proy::proyecto({.numero = 1, .moneda = moneda});
        proy::version(1, 1, "A1", "COCINA", total);
        Control_De_Proyectos* f = proy::abrir();
        proy::cargar(f, 1);
        f->Command4->click();
        EXPECT_TRUE(f->Command29->isEnabled());
        f->Text36->setText(entrada);
        f->Combo3->setText(cuotas);
        f->MaskEdBox3->setText(fecha);
        if (mensaje) Boxes::expect(mensaje);
        f->Command29->click();
        return f;
    }
    static QStringList fila(Control_De_Proyectos* f, int r)
    {
        QStringList out;
        for (int c = 0; c < f->MSHFlexGrid4->Cols(); ++c) out << f->MSHFlexGrid4->TextMatrix(r, c);
        return out;
    }
    static QStringList guardado()
    {
        return proy::columna("SELECT CONCAT_WS('|', Cod_Forma_pago, Porcentaje_Entrada, Cantidad_Cuotas, Fecha_Plan, "
                             "Columna, Porcentaje, Valor, Vencimiento, Usuario) FROM proyectos_forma_pago "
                             "ORDER BY Cod_Forma_pago, Columna");
    }
};

TEST_F(Diseno, LayoutAndSave)
{
    struct Caso {
        const char* nombre;
        const char* total;
        const char* entrada;
        const char* cuotas;
        const char* fecha;
        QStringList etiquetas, porcentajes, montos, vencimientos;
        const char* mensajeAlGuardar;  // nullptr: stored
    };
    const Caso casos[] = {
        {"entry 30 and two instalments", "1000", "30", "2", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA"}, {"30%", "35,00%", "35,00%"}, {"300", "350", "350"},
         {"15/01/2018", "15/02/2018", "15/03/2018"}, nullptr},
        {"cash: 100 % whatever the instalments say", "1000", "100", "2", "15/01/2018",
         {"ENTRADA"}, {"100%"}, {"1.000"}, {"15/01/2018"}, nullptr},
        {"entry 10 and three instalments", "1000", "10", "3", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA", "3º PARCELA"}, {"10%", "30,00%", "30,00%", "30,00%"},
         {"100", "300", "300", "300"}, {"15/01/2018", "15/02/2018", "15/03/2018", "15/04/2018"}, nullptr},
        {"rounded instalments one unit over", "100", "20", "3", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA", "3º PARCELA"}, {"20%", "26,67%", "26,67%", "26,67%"},
         {"20", "27", "27", "27"}, {"15/01/2018", "15/02/2018", "15/03/2018", "15/04/2018"}, nullptr},
        {"the end of a month", "1000", "30", "2", "31/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA"}, {"30%", "35,00%", "35,00%"}, {"300", "350", "350"},
         {"31/01/2018", "28/02/2018", "31/03/2018"}, nullptr},
        // Real contracts: each instalment is T × (100 − p) / (100 × N), rounded once, and the
        // plan DISEÑAR lays out is the plan the save takes.
        {"10.000.000 with 20 % and three instalments", "10000000", "20", "3", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA", "3º PARCELA"}, {"20%", "26,67%", "26,67%", "26,67%"},
         {"2.000.000", "2.666.667", "2.666.667", "2.666.667"},
         {"15/01/2018", "15/02/2018", "15/03/2018", "15/04/2018"}, nullptr},
        {"150.000.000 with half and three instalments", "150000000", "50", "3", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA", "3º PARCELA"}, {"50%", "16,67%", "16,67%", "16,67%"},
         {"75.000.000", "25.000.000", "25.000.000", "25.000.000"},
         {"15/01/2018", "15/02/2018", "15/03/2018", "15/04/2018"}, nullptr},
        {"47.350.000 with 30 % and three instalments", "47350000", "30", "3", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA", "3º PARCELA"}, {"30%", "23,33%", "23,33%", "23,33%"},
         {"14.205.000", "11.048.333", "11.048.333", "11.048.333"},
         {"15/01/2018", "15/02/2018", "15/03/2018", "15/04/2018"}, nullptr},
        {"38.900.000 with 15 % and two instalments", "38900000", "15", "2", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA"}, {"15%", "42,50%", "42,50%"},
         {"5.835.000", "16.532.500", "16.532.500"}, {"15/01/2018", "15/02/2018", "15/03/2018"}, nullptr},
        {"half with no instalments", "1000", "50", "0", "15/01/2018",
         {"ENTRADA"}, {"50%"}, {"500"}, {"15/01/2018"}, "EL VALOR DEL PAGO NO ES VALIDO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        proy::limpiar("TODOS");
        Control_De_Proyectos* f = disenar(c.total, c.entrada, c.cuotas, c.fecha);
        EXPECT_EQ(fila(f, 0), c.etiquetas);
        EXPECT_EQ(fila(f, 1), c.porcentajes);
        EXPECT_EQ(fila(f, 2), c.montos);
        EXPECT_EQ(fila(f, 3), c.vencimientos);
        if (c.mensajeAlGuardar) Boxes::expect(c.mensajeAlGuardar);
        f->Command30->click();
        if (c.mensajeAlGuardar) {
            EXPECT_TRUE(guardado().isEmpty());
            EXPECT_TRUE(f->Text33->Visible());
            EXPECT_FALSE(f->Timer2->fireIfArmed());
        } else {
            EXPECT_EQ(guardado().size(), fila(f, 0).size());
            EXPECT_EQ(f->Timer2->Interval(), 2);
        }
        testsupport::resetProgram();
    }
}

TEST_F(Diseno, StoredRowsAndPlanNumbers)
{
    Control_De_Proyectos* f = disenar("1000", "30", "2", "15/01/2018");
    f->Command30->click();
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    // The reload shows the stored plan.
    EXPECT_EQ(fila(f, 2), (QStringList{"300", "350", "350"}));
    f->Command30->click();
    EXPECT_EQ(guardado(), (QStringList{"1|30.00|2|2018-01-15|0|30,000%|300.00|2018-01-15|ANA",
                                       "1|30.00|2|2018-01-15|1|35,000%|350.00|2018-02-15|ANA",
                                       "1|30.00|2|2018-01-15|2|35,000%|350.00|2018-03-15|ANA",
                                       "2|30.00|2|2018-01-15|0|30,000%|300.00|2018-01-15|ANA",
                                       "2|30.00|2|2018-01-15|1|35,000%|350.00|2018-02-15|ANA",
                                       "2|30.00|2|2018-01-15|2|35,000%|350.00|2018-03-15|ANA"}));
    EXPECT_EQ(proy::columna("SELECT COUNT(DISTINCT Fecha_Registro IS NOT NULL) FROM proyectos_forma_pago"),
              QStringList{"1"});
}

TEST_F(Diseno, ADollarPlanIsStoredAsThePartComputesIt)
{
    // 100.000 U$D, 20 % and three instalments: 26.666,67 each (not 26.666,70 from a share
    // held to four decimals), stored, and the plan adds up within one cent.
    Control_De_Proyectos* f = disenar("100000", "20", "3", "15/01/2018", nullptr, QStringLiteral("U$D"));
    EXPECT_EQ(fila(f, 1), (QStringList{"20%", "26,67%", "26,67%", "26,67%"}));
    EXPECT_EQ(fila(f, 2), (QStringList{"20.000,00", "26.666,67", "26.666,67", "26.666,67"}));
    f->Command30->click();
    EXPECT_EQ(proy::columna("SELECT CONCAT(Valor) FROM proyectos_forma_pago ORDER BY Columna"),
              (QStringList{"20000.00", "26666.67", "26666.67", "26666.67"}));
}

TEST_F(Diseno, TwoUnitsOffIsRefused)
{
    Control_De_Proyectos* f = disenar("100", "20", "3", "15/01/2018");
    // A hand edit of the last instalment: 20 + 27 + 27 + 28 = 102.
    f->planPonerMonto(3, rt::Decimal(28));
    Boxes::expect("EL VALOR DEL PAGO NO ES VALIDO");
    f->Command30->click();
    EXPECT_TRUE(guardado().isEmpty());
}

TEST_F(Diseno, RefusalsOfDisenar)
{
    struct Caso {
        const char* entrada;
        const char* cuotas;
        const char* fecha;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"0", "0", "15/01/2018", "COMPLETE CORRECTAMENTE LA FORMA DE PAGO"},
        {"30", "", "15/01/2018", "COMPLETE CORRECTAMENTE LA FORMA DE PAGO"},
        {"30", "2", "31/02/2018", "COMPLETE CORRECTAMENTE LA FECHA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        proy::limpiar("TODOS");
        Control_De_Proyectos* f = disenar("1000", c.entrada, c.cuotas, c.fecha, c.mensaje);
        EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(0, 0), "");
        testsupport::resetProgram();
    }
}

TEST_F(Diseno, ReloadDiscardsUnsavedChanges)
{
    proy::plan(1, 1, "30", 2, {{0, "30%", "300"}, {1, "35,00%", "350"}, {2, "35,00%", "350"}});
    Control_De_Proyectos* f = disenar("1000", "10", "3", "15/01/2018");
    EXPECT_EQ(f->MSHFlexGrid4->Cols(), 4);
    f->Command31->click();
    EXPECT_FALSE(f->Frame12->Visible());
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    EXPECT_EQ(fila(f, 2), (QStringList{"300", "350", "350"}));
}

}  // namespace
