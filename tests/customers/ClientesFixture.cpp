#include "ClientesFixture.h"

#include "session/Session.h"

#include <QApplication>
#include <QTest>

namespace clientestest {

namespace {
// Shared by sesion and darPermiso, so that the permission rows belong to the user who is logged
// in.
constexpr int kUsuario = 7;
}

void sesion(const QString& alcance, std::initializer_list<int> permisos)
{
    session::Session s;
    s.userCode = QString::number(kUsuario);
    s.login = QStringLiteral("OPERADOR");
    s.scope = alcance;
    s.branch = alcance == QLatin1String("TODOS") ? QStringLiteral("QUELMA") : alcance;
    session::Session::begin(s);
    quitarPermisos();
    for (int p : permisos) darPermiso(p);
}

void darPermiso(int codigo)
{
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, ?)",
                      {kUsuario, QString::number(codigo)});
}

void quitarPermisos()
{
    testsupport::exec("DELETE FROM Usuario_Permisos");
}

void crear(const Cliente& c)
{
    // A default fantasia is a null QString, which Qt would bind as SQL NULL; the row gets an empty
    // text instead.
    const auto txt = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
    // An empty CI or RUC is made from the code, so customer 12 gets CI12 and RUC12. The save tests
    // use these values to provoke or avoid a duplicate.
    testsupport::exec("INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Nombre, Sucursal, Fantasia, Estado_Cliente, "
                      "Nascimiento) VALUES (?, ?, ?, ?, ?, ?, ?, '2000-01-01')",
                      {c.codigo, c.ci.isEmpty() ? QStringLiteral("CI%1").arg(c.codigo) : c.ci,
                       c.ruc.isEmpty() ? QStringLiteral("RUC%1").arg(c.codigo) : c.ruc, txt(c.nombre), c.sucursal,
                       txt(c.fantasia), c.estado});
}

QStringList columna(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(testsupport::db());
    q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QStringList out;
    while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("<NULL>") : q.value(0).toString());
    return out;
}

QStringList filaCompleta(int codigo)
{
    QSqlQuery q(testsupport::db());
    q.prepare(QStringLiteral("SELECT * FROM Clientes WHERE Cod_Cliente = ?"));
    q.addBindValue(codigo);
    EXPECT_TRUE(q.exec());
    QStringList out;
    if (!q.next()) return out;
    for (int i = 0; i < 33; ++i) out << (q.value(i).isNull() ? QStringLiteral("<NULL>") : q.value(i).toString());
    return out;
}

void ClientesTest::SetUp()
{
    testsupport::resetProgram();
    testsupport::truncate({"Clientes", "ruc_set", "Usuario_Permisos", "numeradores"});
    // QUELMA: 5 (state 1), 9, 10, 11, 12 (state 0), 112 (state 4); ENCARNACION: 120 (state 3);
    // deleted: 7; another branch: 8.
    crear({5, "JUAN PEREZ", "QUELMA", "1", "FERRETERIA 12"});
    crear({7, "LUIS BENITEZ", "QUELMA", "2", "KIOSCO 12", "7000000", "7777777"});
    crear({8, "ROSA 12 VERA", "CIUDAD DEL ESTE", "0"});
    // As a LIKE pattern, 100% would match this name and the next one, and the _ in OBRA_NUEVA
    // would match any single character.
    crear({9, "ANA 100% SA", "QUELMA", "0"});
    crear({10, "ANA 1000 SA", "QUELMA", "0"});
    crear({11, "OBRA_NUEVA", "QUELMA", "0"});
    crear({12, "MARIA GOMEZ", "QUELMA", "0", "MODAS"});
    crear({112, "PEDRO LOPEZ", "QUELMA", "4"});
    crear({120, "ANA MARIA ACOSTA", "ENCARNACION", "3"});
    testsupport::exec("INSERT INTO ruc_set (Cod_Ruc, ci, Razon_Social, Digito_Verificador) VALUES "
                      "(1, 80012345, 'EMPRESA DEL SUR S.A.', '6'), (2, 4444444, 'NOMBRE ANTIGUO', '1'), "
                      "(3, 4444444, 'Nombre Actual', '2')");
    sesion(QStringLiteral("TODOS"));
}

void ClientesTest::TearDown()
{
    EXPECT_EQ(testsupport::Boxes::pending(), 0) << "scripted boxes that never showed";
    testsupport::resetProgram();
    f = nullptr;
}

Clientes* ClientesTest::abrir()
{
    Clientes::Mostrar();
    f = Clientes::peek();
    EXPECT_NE(f, nullptr);
    if (!f) return nullptr;
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    // The first search may have run while the window came up.
    f->Timer2->fireIfArmed();
    EXPECT_EQ(f->Timer2->Interval(), 0);
    return f;
}

void ClientesTest::buscar(const QString& texto, bool enter)
{
    f->Text16->setText(QString());
    f->Timer2->fireIfArmed();
    f->Text16->setFocus();
    testsupport::type(f->Text16, texto);
    if (enter) {
        // The search for the typed text runs before Return is pressed, so the last call below runs
        // only what Return itself has armed.
        f->Timer2->fireIfArmed();
        testsupport::press(f->Text16, Qt::Key_Return);
    }
    f->Timer2->fireIfArmed();
}

QStringList ClientesTest::codigos() const
{
    QStringList out;
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r) {
        const QString c = f->MSHFlexGrid1->TextMatrix(r, 0);
        if (!c.isEmpty()) out << c;
    }
    return out;
}

int ClientesTest::filaDe(const QString& codigo) const
{
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        if (f->MSHFlexGrid1->TextMatrix(r, 0) == codigo) return r;
    ADD_FAILURE() << "no list row for code " << codigo.toStdString();
    return -1;
}

void ClientesTest::elegir(const QString& codigo)
{
    const int r = filaDe(codigo);
    if (r > 0) f->MSHFlexGrid1->clickCell(r, 1);
}

}  // namespace clientestest
