// The customer register: a new customer (OK) and a deletion (ELIMINAR), each with every
// statement of its transaction failing in turn.
#include "faults_harness.h"

#include "customers/Clientes.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

int count(const QString& sql)
{
    return testsupport::scalar(sql).toInt();
}

// The register opened as the menu opens it, its first search run, by a user of scope "TODOS".
Clientes* abrir()
{
    testsupport::resetProgram();
    testsupport::beginSession(QStringLiteral("7"), QStringLiteral("OPERADOR"), QStringLiteral("TODOS"));
    Clientes::Mostrar();
    Clientes* f = Clientes::peek();
    EXPECT_NE(f, nullptr);
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    f->Timer2->fireIfArmed();
    return f;
}

TEST(CustomerFaults, EveryStatementOfTheSaveAndTheDeletion)
{
    testsupport::truncate({"Clientes"});
    testsupport::exec("INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Nombre, Sucursal, Estado_Cliente, Nascimiento) "
                      "VALUES (12, 'CI12', 'RUC12', 'MARIA GOMEZ', 'QUELMA', '0', '2000-01-01')");
    faults::record(faults::run({"new customer (NUEVO, OK)",
                                [] {
                                    Clientes* f = abrir();
                                    f->Command1->click();
                                    f->Text1->setText("4567890");
                                    f->Text8->setText("80045678");
                                    f->Text2->setText("CARPINTERIA DEL NORTE");
                                },
                                [] { Clientes::peek()->Command8->click(); },
                                [] { return count("SELECT COUNT(*) FROM Clientes WHERE CI = '4567890'") == 1; }}));
    faults::record(faults::run({"customer deletion (ELIMINAR)",
                                [] {
                                    Clientes* f = abrir();
                                    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
                                        if (f->MSHFlexGrid1->TextMatrix(r, 0) == "12") f->MSHFlexGrid1->clickCell(r, 1);
                                    ASSERT_EQ(f->Label41->Caption(), "12");
                                },
                                [] { Clientes::peek()->Command27->click(); },
                                [] { return count("SELECT COUNT(*) FROM Clientes WHERE Cod_Cliente = 12 AND Estado_Cliente = '2'") == 1; }}));
    testsupport::resetProgram();
    testsupport::truncate({"Clientes"});
}

}  // namespace
