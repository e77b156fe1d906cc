// The base of the receipt tests: the administrator logged in, printing to the recorder,
// the company's web address set, and one employee with his identity number.
#pragma once

#include "hr_fixture.h"

#include "runtime/Printer.h"
#include "runtime/Settings.h"

#include <QSettings>

namespace hr {

class ReciboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        preparar();
        rt::Printer::useRecorder(true);
        rt::Printer::recorder().clear();
        QSettings s(rt::Settings::file(), QSettings::IniFormat);
        s.setValue("program/Web_Empresa", "www.marvo.com.py");
    }
    void TearDown() override
    {
        EXPECT_EQ(testsupport::Boxes::pending(), 0);
        QSettings s(rt::Settings::file(), QSettings::IniFormat);
        s.remove("program/Web_Empresa");
        rt::Printer::usePdf({});
        rt::Printer::useRecorder(true);
        testsupport::resetProgram();
    }
    // An employee whose identity number is 4567890.
    static qint64 empleadoConCi(const QString& nombre)
    {
        const qint64 cod = empleado({.nombre = nombre});
        testsupport::exec("UPDATE Funcionarios SET Ci_Ruc = '4567890' WHERE Cod_Funcionario = ?", {cod});
        return cod;
    }
};

}  // namespace hr
