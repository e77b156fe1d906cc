// The payment plan: DISEÑAR lays it out (the last instalment takes what the others leave,
// so the plan adds up to the total), the save stores it under a new number when its
// amounts add up to the project total within one unit of its currency, and the reload
// button brings the stored plan back.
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
        {"rounded instalments: the last takes the rest", "100", "20", "3", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA", "3º PARCELA"}, {"20%", "26,67%", "26,67%", "26,67%"},
         {"20", "27", "27", "26"}, {"15/01/2018", "15/02/2018", "15/03/2018", "15/04/2018"}, nullptr},
        {"the end of a month", "1000", "30", "2", "31/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA"}, {"30%", "35,00%", "35,00%"}, {"300", "350", "350"},
         {"31/01/2018", "28/02/2018", "31/03/2018"}, nullptr},
        // Real contracts: each instalment is T × (100 − p) / (100 × N), rounded once, the
        // last one what the others leave, and the plan DISEÑAR lays out is the plan the save
        // takes.
        {"10.000.000 with 20 % and three instalments", "10000000", "20", "3", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA", "3º PARCELA"}, {"20%", "26,67%", "26,67%", "26,67%"},
         {"2.000.000", "2.666.667", "2.666.667", "2.666.666"},
         {"15/01/2018", "15/02/2018", "15/03/2018", "15/04/2018"}, nullptr},
        {"150.000.000 with half and three instalments", "150000000", "50", "3", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA", "3º PARCELA"}, {"50%", "16,67%", "16,67%", "16,67%"},
         {"75.000.000", "25.000.000", "25.000.000", "25.000.000"},
         {"15/01/2018", "15/02/2018", "15/03/2018", "15/04/2018"}, nullptr},
        {"47.350.000 with 30 % and three instalments", "47350000", "30", "3", "15/01/2018",
         {"ENTRADA", "1º PARCELA", "2º PARCELA", "3º PARCELA"}, {"30%", "23,33%", "23,33%", "23,33%"},
         {"14.205.000", "11.048.333", "11.048.333", "11.048.334"},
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
    // A click queued during the write finds GUARDAR disabled; the next turn enables it again.
    EXPECT_FALSE(f->Command30->isEnabled());
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    rt::releaseQueuedClicks(f);
    EXPECT_TRUE(f->Command30->isEnabled());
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
    // 100.000 U$D, 20 % and three instalments: 26.666,67 (not 26.666,70 from a share held
    // to four decimals), and the last one the 26.666,66 left: the plan adds up exactly.
    Control_De_Proyectos* f = disenar("100000", "20", "3", "15/01/2018", nullptr, QStringLiteral("U$D"));
    EXPECT_EQ(fila(f, 1), (QStringList{"20%", "26,67%", "26,67%", "26,67%"}));
    EXPECT_EQ(fila(f, 2), (QStringList{"20.000,00", "26.666,67", "26.666,67", "26.666,66"}));
    f->Command30->click();
    EXPECT_EQ(proy::columna("SELECT CONCAT(Valor) FROM proyectos_forma_pago ORDER BY Columna"),
              (QStringList{"20000.00", "26666.67", "26666.67", "26666.66"}));
}

// Totals whose shares round up: the laid-out plan adds up to the total exactly and the
// save stores it as laid out.
TEST_F(Diseno, TheLaidOutPlanAddsUpToTheTotalAndIsStored)
{
    struct Caso {
        const char* total;
        const char* moneda;
        const char* entrada;
        const char* cuotas;
        QStringList montos;
        QStringList guardados;
    };
    const Caso casos[] = {
        {"12345675", "G$", "10", "3", {"1.234.568", "3.703.703", "3.703.703", "3.703.701"},
         {"1234568.00", "3703703.00", "3703703.00", "3703701.00"}},
        {"1000005", "G$", "10", "3", {"100.001", "300.002", "300.002", "300.000"},
         {"100001.00", "300002.00", "300002.00", "300000.00"}},
        {"12345675", "G$", "15", "2", {"1.851.851", "5.246.912", "5.246.912"},
         {"1851851.00", "5246912.00", "5246912.00"}},
        {"999999", "G$", "50", "1", {"500.000", "499.999"}, {"500000.00", "499999.00"}},
        {"100000.05", "U$D", "10", "3", {"10.000,01", "30.000,02", "30.000,02", "30.000,00"},
         {"10000.01", "30000.02", "30000.02", "30000.00"}},
        {"1234.57", "U$D", "30", "3", {"370,37", "288,07", "288,07", "288,06"},
         {"370.37", "288.07", "288.07", "288.06"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.total) + " " + c.moneda + " " + c.entrada + "% + " + c.cuotas);
        proy::limpiar("TODOS");
        Control_De_Proyectos* f = disenar(c.total, c.entrada, c.cuotas, "15/01/2018", nullptr, c.moneda);
        EXPECT_EQ(fila(f, 2), c.montos);
        f->Command30->click();
        EXPECT_EQ(proy::columna("SELECT CONCAT(Valor) FROM proyectos_forma_pago ORDER BY Columna"), c.guardados);
        EXPECT_EQ(proy::columna("SELECT CONCAT(SUM(Valor)) FROM proyectos_forma_pago"),
                  QStringList{QString::fromLatin1(c.total).contains('.') ? QString::fromLatin1(c.total)
                                                                          : QString::fromLatin1(c.total) + ".00"});
        testsupport::resetProgram();
    }
}

// The save's tolerance is one unit of the plan's currency: a dollar plan one cent off is
// stored, one whole dollar off is refused.
TEST_F(Diseno, TheToleranceIsOneUnitOfTheCurrency)
{
    struct Caso {
        const char* moneda;
        const char* ultimo;   // the last instalment typed over the laid-out one
        const char* mensaje;  // nullptr: stored
    };
    const Caso casos[] = {
        {"U$D", "26666.65", nullptr},                          // one cent short
        {"U$D", "26666.67", nullptr},                          // one cent over
        {"U$D", "26665.66", "EL VALOR DEL PAGO NO ES VALIDO"},  // one dollar short
        {"U$D", "26666.64", "EL VALOR DEL PAGO NO ES VALIDO"},  // two cents short
        {"G$", "26665", nullptr},                              // one guaraní short
        {"G$", "26664", "EL VALOR DEL PAGO NO ES VALIDO"},      // two guaraníes short
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.moneda) + " " + c.ultimo);
        proy::limpiar("TODOS");
        // 100.000 with 20 % and three instalments: the last one laid out is 26.666,66 in
        // dollars and 26.666 in guaraníes.
        Control_De_Proyectos* f = disenar("100000", "20", "3", "15/01/2018", nullptr, c.moneda);
        f->planPonerMonto(3, *rt::Decimal::fromSql(QString::fromLatin1(c.ultimo)));
        if (c.mensaje) Boxes::expect(c.mensaje);
        f->Command30->click();
        if (c.mensaje) {
            EXPECT_TRUE(guardado().isEmpty());
            EXPECT_TRUE(f->Text33->Visible());
        } else {
            EXPECT_EQ(proy::columna("SELECT CONCAT(Valor) FROM proyectos_forma_pago WHERE Columna = 3"),
                      QStringList{QString::fromLatin1(c.ultimo).contains('.') ? QString::fromLatin1(c.ultimo)
                                                                               : QString::fromLatin1(c.ultimo) + ".00"});
        }
        testsupport::resetProgram();
    }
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
