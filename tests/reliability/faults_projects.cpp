// A project's creation (its first ambiente stores the header and the ambiente under a new
// number), with every statement of its transaction failing in turn.
#include "faults_harness.h"

#include "projects/ProyectosFixture.h"
#include "session/Session.h"

namespace {

TEST(ProjectFaults, EveryStatementOfTheProjectCreation)
{
    proy::limpiar("TODOS");
    faults::record(faults::run({"project creation (first ambiente)",
                                [] {
                                    testsupport::resetProgram();
                                    session::Session s;
                                    s.userCode = QString::number(proy::kUsuario);
                                    s.login = "ANA";
                                    s.scope = "TODOS";
                                    s.branch = "QUELMA";
                                    s.employeeCode = "0";
                                    session::Session::begin(s);
                                    Control_De_Proyectos* f = proy::abrir();
                                    f->Command1->click();
                                    f->Text27->setText("1");
                                    testsupport::press(f->Text27, Qt::Key_Return);
                                    f->Text11->setText("3");
                                    f->Text14->setText("LUIS DISEÑO");
                                    f->Combo1->setText("G$");
                                },
                                [] {
                                    Control_De_Proyectos* f = Control_De_Proyectos::get();
                                    f->Command9->click();
                                    f->Combo6->setText("DORVEL");
                                    f->Command35->click();
                                },
                                [] {
                                    return testsupport::scalar("SELECT COUNT(*) FROM proyectos").toInt() == 1 &&
                                           testsupport::scalar("SELECT COUNT(*) FROM proyectos_itens").toInt() == 1;
                                }}));
    testsupport::resetProgram();
}

}  // namespace
