// The database schema (db/schema.sql), the reference rows (db/reference.sql) and the demo
// data (db/demo.sql): every table is there, columns stand at the positions the writers
// assign by, the defaults the ledger formulas rely on, the indexes of the screens' queries,
// the rows every installation needs, and the demo's key rows.
#include "support/TestServer.h"

#include "allowances/Viaticos.h"
#include "catalogs/FixedCodes.h"

#include "session/Login.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <tuple>

using namespace testsupport;

// Readable QString values in failure messages.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Gives the path of the schema script for the test that loads it a second time over existing data.
// The first load happens through resetDatabase in the fixtures, so this path has to name the same
// script.
QString schemaFile()
{
    // Built on sourceDir(), so the result does not depend on the directory the test binary is
    // started from.
    return sourceDir() + QStringLiteral("/db/schema.sql");
}

// Position of a column as the writers count it (0 = first), or -1 when missing.
int ordinalOf(const QString& table, const QString& column)
{
    // The table name is lowered before the comparison because information_schema holds it in lower
    // case here, while the lists below spell it as the program does. Passed as written,
    // "Movimientos" would find no row.
    const QVariant v = scalar(QStringLiteral("SELECT ORDINAL_POSITION FROM information_schema.COLUMNS "
                                             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = LOWER(?) "
                                             "AND COLUMN_NAME = ?"),
                              {table, column});
    // ORDINAL_POSITION counts from 1 and the writers count from 0, hence the subtraction: Valor of
    // the ledger is reported as 13 and returned as 12. A missing table or column becomes -1, which
    // no expected ordinal equals, so the comparison in the tests fails instead of matching by
    // accident.
    return v.isValid() && !v.isNull() ? v.toInt() - 1 : -1;
}

// Pairs with ordinalOf: positions show that a known column moved, the count shows that one was
// added or lost where no position is listed.
int columnCount(const QString& table)
{
    // COUNT(*) yields a row even when nothing matches, so a missing table gives 0, and no expected
    // count in this file is 0.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS "
                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = LOWER(?)"),
                  {table})
        .toInt();
}

// The columns of one index of a table, in index order.
QStringList indexColumns(const QString& table, const QString& index)
{
    // Each lookup opens its own query on the shared test connection, so hasIndexStartingWith can
    // call this for one index after another without disturbing its own results.
    QSqlQuery q(db());
    // STATISTICS holds one row per column of an index. ORDER BY SEQ_IN_INDEX puts them in key
    // order, which the prefix comparison needs; without it the server may return the columns in
    // another order and a good index would look wrong.
    q.prepare(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.STATISTICS "
                             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = LOWER(?) AND INDEX_NAME = ? "
                             "ORDER BY SEQ_IN_INDEX"));
    // The two values are bound by position, so the table has to come first and the index second,
    // as the placeholders stand in the text.
    q.addBindValue(table);
    q.addBindValue(index);
    // A failed query throws rather than returning an empty list. An empty list would read as "no
    // such index", and the check that expects a missing index would then pass for the wrong
    // reason.
    if (!q.exec()) throw std::runtime_error("statistics query failed");
    // Names are lowered here and in hasIndexStartingWith, so the comparison does not depend on how
    // the schema spells a column. An index that does not exist yields an empty list.
    QStringList cols;
    while (q.next()) cols << q.value(0).toString().toLower();
    return cols;
}

// True when some index of the table starts with exactly these columns.
bool hasIndexStartingWith(const QString& table, const QStringList& columns)
{
    // Works in two passes: first the names of the table's indexes, then the columns of each
    // through indexColumns. The names are read to the end before the second pass starts, so the
    // two queries do not overlap.
    QSqlQuery q(db());
    // DISTINCT is needed because an index on several columns has several rows in STATISTICS, and
    // each would otherwise be examined again.
    q.prepare(QStringLiteral("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS "
                             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = LOWER(?)"));
    q.addBindValue(table);
    if (!q.exec()) throw std::runtime_error("statistics query failed");
    QStringList indexes;
    while (q.next()) indexes << q.value(0).toString();
    // Only letter case is normalised; the order of the wanted columns is kept, since it decides
    // which searches an index can serve.
    QStringList wanted;
    for (const QString& c : columns) wanted << c.toLower();
    for (const QString& index : indexes) {
        // mid(0, n) takes at most n leading columns. For the wanted pair cod_cuenta, fecha_cobro,
        // an index on (cod_cuenta, fecha_cobro, serie) matches, one on (fecha_cobro, cod_cuenta)
        // does not, and one on cod_cuenta alone gives a shorter list that is not equal. An empty
        // wanted list would match the first index found, so callers pass at least one column.
        if (indexColumns(table, index).mid(0, wanted.size()) == wanted) return true;
    }
    return false;
}

// The 41 base tables of the schema. The list drives the fingerprints and the engine and collation
// checks, and its size must equal the number of base tables on the server, so a table added to the
// schema has to be added here as well. Names keep the program's spelling; the information_schema
// queries lower them, and CHECKSUM TABLE takes them as they are.
const QStringList kTables = {
    QStringLiteral("version"),
    QStringLiteral("Sucursal"),
    QStringLiteral("Usuarios"),
    QStringLiteral("Usuario_Permisos"),
    QStringLiteral("menu"),
    QStringLiteral("usuarios_permisos_cajas"),
    QStringLiteral("Usuarios_Permisos_Depositos"),
    QStringLiteral("Lembretes"),
    QStringLiteral("Mensages"),
    QStringLiteral("Cambio"),
    QStringLiteral("Movimientos"),
    QStringLiteral("Cuentas"),
    QStringLiteral("Chequeras"),
    QStringLiteral("ruc_set"),
    QStringLiteral("Proveedores"),
    QStringLiteral("Central_Costo"),
    QStringLiteral("Tipo_Gasto"),
    QStringLiteral("Vehiculos"),
    QStringLiteral("Depositos"),
    QStringLiteral("produtos"),
    QStringLiteral("Sub_Grupo"),
    QStringLiteral("Clientes"),
    QStringLiteral("proyectos"),
    QStringLiteral("proyectos_presentaciones"),
    QStringLiteral("tipo_mueble_linea"),
    QStringLiteral("proyectos_itens"),
    QStringLiteral("proyectos_reservas"),
    QStringLiteral("proyectos_forma_pago"),
    QStringLiteral("lista_produtos_xml"),
    QStringLiteral("auditoria_control_impresion_contratos"),
    QStringLiteral("orden_compra"),
    QStringLiteral("orden_compra_itens"),
    QStringLiteral("control_viaticos"),
    QStringLiteral("control_vale_combustibles"),
    QStringLiteral("Funcionarios"),
    QStringLiteral("rrhh_Servicios"),
    QStringLiteral("numeradores"),
    QStringLiteral("estructura"),
    QStringLiteral("marcas_escritura"),
    QStringLiteral("registro_escrituras"),
    QStringLiteral("saldos_cuentas"),
};

// For tests of the schema alone: they insert the rows they need and often query without a WHERE,
// relying on the tables being empty when they start.
class SchemaTest : public ::testing::Test {
protected:
    // Runs before each test, so a row left by one test cannot change the counts of the next. The
    // false asks for a database without the demo rows.
    void SetUp() override { resetDatabase(false); }
};

// For tests that read the demo data. They expect the reference rows in it too, such as the program
// version, the menu and the fixed expense types.
class DemoTest : public ::testing::Test {
protected:
    // The demo is loaded afresh for each test, so its dates that are relative to the current day
    // are written shortly before they are checked.
    void SetUp() override { resetDatabase(true); }
};

// A database as a company installs it: the schema and the reference rows, nothing else.
class ReferenceTest : public ::testing::Test {
protected:
    // Order matters: the tables have to exist and be free of demo rows before the reference script
    // fills them.
    void SetUp() override
    {
        // Passing true here would bring in the demo rows, and the exact counts that these tests
        // expect of suppliers and accounts would no longer describe a fresh installation.
        resetDatabase(false);
        // The same script is loaded again inside the reload test, so what SetUp leaves behind is
        // the state after one load.
        loadSqlFile(sourceDir() + QStringLiteral("/db/reference.sql"));
    }
};

// Every permission code that some check asks for.
const int kPermissionCodes[] = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13,  14,  15,  16,  17,  18,  19,  21,  22, 23,
                                24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 53, 72, 73, 89, 107, 181, 190, 274, 311};

// What the contents of every table and its next automatic key add up to.
QStringList tableFingerprints()
{
    // One string per table, in the order of kTables: name, checksum, next automatic key. Two calls
    // can be compared as whole lists because the order is fixed, and a failing comparison shows
    // the name of the table that differs.
    QStringList out;
    for (const QString& table : kTables) {
        // A fresh query per table; its result row stays open until the string is put together
        // below.
        QSqlQuery q(db());
        // A table name cannot be bound as a parameter, so it is placed in the text between
        // backticks; it comes from the constant list above, not from input. The answer has to hold
        // a row, since the checksum is read from it.
        if (!q.exec(QStringLiteral("CHECKSUM TABLE `%1`").arg(table)) || !q.next())
            throw std::runtime_error("checksum failed");
        // The checksum covers the rows only. A script that tries an insert and has it ignored as a
        // duplicate can leave the rows as they were and still use up an automatic key; the counter
        // makes that visible.
        const QVariant next = scalar(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES "
                                                    "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = LOWER(?)"),
                                     {table});
        // Column 0 of the CHECKSUM TABLE answer is the table's name and column 1 the checksum. A
        // table without an automatic key has a null counter, which prints as empty text and so
        // compares equal between two calls.
        out << table + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + next.toString();
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reference rows
// ---------------------------------------------------------------------------

TEST_F(ReferenceTest, LoadingItAgainChangesNothingAndKeepsTheCompanysChanges)
{
    // The company gives its service station its own name; a second load keeps it.
    exec(QStringLiteral("UPDATE Proveedores SET Proveedor = 'ESTACION DEL SUR' WHERE Cod_Proveedores = 7"));
    // A second change of the company's own, in another table and on a plain number instead of a
    // name, so the reload is tested against more than one kind of edit.
    exec(QStringLiteral("UPDATE Cuentas SET Orden = 40 WHERE Cod_Cuenta = 8"));
    // Taken after both edits and before the reload. Taken earlier, the edits themselves would
    // count as differences and the comparison below would fail.
    const QStringList before = tableFingerprints();
    // The second load runs over rows that exist already. The script has to leave an existing row
    // alone, neither failing on its key nor writing the delivered value back over the edited one.
    loadSqlFile(sourceDir() + QStringLiteral("/db/reference.sql"));
    // Compares all the listed tables, so a side effect of the reload in a table that has nothing
    // to do with the two edits is caught too.
    EXPECT_EQ(tableFingerprints(), before);
    // The fingerprints would already differ if the name had been reset; this check states the
    // outcome in plain values, so a failure shows which name came back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Proveedor FROM Proveedores WHERE Cod_Proveedores = 7")).toString(),
              QStringLiteral("ESTACION DEL SUR"));
    // The fingerprints see a change.
    exec(QStringLiteral("UPDATE Cuentas SET Orden = 41 WHERE Cod_Cuenta = 8"));
    // Orden goes from 40 to 41 and nothing else changes. If the lists were still equal here, the
    // equality above would prove nothing, because the fingerprint would be blind to edits.
    EXPECT_NE(tableFingerprints(), before);
}

// Ties the reference script to the constants compiled into the program. Code that refers to a row
// by a fixed number or name finds it only while both sides agree, so a change of a constant or of
// the script has to be made in both places.
TEST_F(ReferenceTest, HoldsWhatTheProgramNamesByNumberOrName)
{
    // MAX is used because the table may hold a row for more than one version; the highest has to
    // equal the number the program was built with.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(Version) FROM version")).toInt(), Login::kVersion);
    // README names the version the release carries.
    {
        // The README is read from the source tree, so the documented version is checked together
        // with the one in the database.
        QFile readme(testsupport::sourceDir() + QStringLiteral("/README.md"));
        // ASSERT stops the test when the file cannot be opened; otherwise the next check would
        // report a missing phrase when the whole file is missing.
        ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
        // simplified() turns each run of blanks and line breaks into one space, so the phrase is
        // still found when the README wraps it over two lines.
        EXPECT_TRUE(QString::fromUtf8(readme.readAll())
                        .simplified()
                        .contains(QStringLiteral("(%1 for this version of the program)").arg(Login::kVersion)));
    }
    // GROUP_CONCAT joins the names of all branches, so one comparison checks both number and name:
    // a second branch would give a text with a comma, and an empty table would give no text at
    // all.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(Sucursal) FROM Sucursal")).toString(), QStringLiteral("QUELMA"));
    // Goes code by code so that the failure message names the missing one; the total below then
    // rules out extra rows.
    for (int code : kPermissionCodes) {
        // The count has to be exactly 1. It is 0 when the code is missing or its description is
        // empty, and 2 when the code is there twice.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM menu WHERE Cod_Permiso = ? AND Descripcion <> ''"), {code})
                      .toInt(),
                  1)
            << code;
    }
    // With 39 codes each found once above, a total of 39 means there is no menu row for a code
    // outside the list. A new permission therefore needs an entry in kPermissionCodes and a row in
    // the script.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM menu")).toInt(), int(std::size(kPermissionCodes)));

    namespace fixed = catalogs::fixed;
    // The codes come from catalogs::fixed and not from numbers written here, so this check follows
    // the program's list when that list changes.
    for (int centre : fixed::kCentros) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Central_Costo WHERE Cod_Central_Costos = ?"),
                         {fixed::texto(centre)})
                      .toInt(),
                  1)
            << "centre " << centre;
    }
    // Each type stands in one of those centres, under the centre's own name.
    for (int type : fixed::kTipos) {
        // Three conditions in one count: the type exists, its centre exists, and the centre's name
        // copied into the type's row equals the name in the centre's own row. If one of them
        // fails, the join finds nothing and the count is 0.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tipo_Gasto t JOIN Central_Costo c "
                                        "ON c.Cod_Central_Costos = t.Cod_Central_Costo AND c.Descripcion = t.Central_Costo "
                                        "WHERE t.Cod_Tipo_Gasto = ?"),
                         {fixed::texto(type)})
                      .toInt(),
                  1)
            << "type " << type;
    }
    // Together with the loop above, this shows that the script holds the fixed types and no
    // further ones.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tipo_Gasto")).toInt(), int(fixed::kTipos.size()));
    // These four types are checked by name as well as by code. For the rest of the fixed types the
    // name is not compared, so the script may word them differently.
    const std::pair<int, const char*> named[] = {{fixed::tipo::SUELDO_BASE, "SUELDO BASE"},
                                                 {fixed::tipo::COMISIONES, "COMISIONES"},
                                                 {fixed::tipo::ANTECIPOS, "ANTECIPOS"},
                                                 {fixed::tipo::HERRAJES_Y_OTROS, "HERRAJES Y OTROS"}};
    for (const auto& [type, name] : named) {
        // The name is compared exactly, so two names exchanged between two codes would fail here
        // even though both codes exist.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ?"),
                         {fixed::texto(type)})
                      .toString(),
                  QString::fromLatin1(name));
    }
    // The fuel vouchers offer the fuel types but 34.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM Tipo_Gasto WHERE Cod_Tipo_Gasto <> '34' "
                                    "AND Descripcion LIKE '%COMBUSTIBLE%'"))
                  .toInt(),
              1);
    // Only a non-empty name is required. The name itself is the company's to change, as the reload
    // test does with supplier 7, so a fixed text would be the wrong thing to expect.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Proveedor FROM Proveedores WHERE Cod_Proveedores = ?"),
                        {fixed::texto(fixed::proveedor::ESTACION_SERVICIO)})
                     .toString()
                     .isEmpty());

    // The travel boxes of the allowances, in their currencies.
    for (const QString& moneda : {QStringLiteral("G$"), QStringLiteral("U$D")}) {
        // travelBox returns an optional: a code and a name for the given currency, or nothing. The
        // database row is then compared with what the program will use.
        const std::optional<viaticos::TravelBox> box = viaticos::travelBox(moneda);
        // Has to be an ASSERT, because the next statement dereferences the optional.
        ASSERT_TRUE(box.has_value());
        // Code, name, currency and Banco have to match in one and the same row. Banco '0' is the
        // value of a cash box, as opposed to '1' for a bank account, so a bank account under the
        // travel box's code does not count.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Cuentas WHERE Cod_Cuenta = ? AND Descripcion = ? "
                                        "AND Moneda = ? AND Banco = '0'"),
                         {box->code, box->name, moneda})
                      .toInt(),
                  1)
            << moneda.toStdString();
    }

    // The employee-account entries the employee screen names, with their expense types.
    const std::tuple<const char*, int, int> entries[] = {
        {"SUELDO", 0, fixed::tipo::SUELDO_BASE}, {"ANTECIPO", 1, fixed::tipo::ANTECIPOS}, {"I.P.S.", 1, fixed::tipo::SUELDO_BASE}};
    // SUELDO and I.P.S. share one expense type and differ in the debit mark, 0 against 1, while
    // ANTECIPO and I.P.S. share the mark and differ in the type. That is why name, mark and type
    // are compared together.
    for (const auto& [name, debit, type] : entries) {
        // Exactly one row is expected, so a repeated entry fails as well as a missing one.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM rrhh_Servicios WHERE Descripcion = ? AND Debito_Credito = ? "
                                        "AND Cod_Tipo_Gasto = ?"),
                         {QString::fromLatin1(name), debit, fixed::texto(type)})
                      .toInt(),
                  1)
            << name;
    }
}

// A fresh installation has to start without sample business data. Tables that the reference script
// leaves alone have to be empty, and the ones it fills have to hold just its own rows.
TEST_F(ReferenceTest, HoldsNoDataOfTheDemo)
{
    // These twelve tables are filled by the company's own work or by the demo. A row in one of
    // them here means that a demo row has slipped into the reference script.
    for (const char* table : {"Usuarios", "Usuario_Permisos", "Funcionarios", "Clientes", "Movimientos", "Cambio",
                              "Chequeras", "produtos", "proyectos", "Vehiculos", "Depositos", "ruc_set"}) {
        // The table name is placed in the text because it cannot be bound. Streaming it into the
        // message shows which of the twelve has rows.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(QString::fromLatin1(table))).toInt(), 0) << table;
    }
    // The single supplier is the service station the test above looks up by its fixed code.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Proveedores")).toInt(), 1);
    // The two accounts are the travel boxes, one in G$ and one in U$D.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Cuentas")).toInt(), 2);
    // The test above finds each fixed centre once; this total adds that there are no others.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Central_Costo")).toInt(), int(catalogs::fixed::kCentros.size()));
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

TEST_F(SchemaTest, LoadsASecondTimeWithoutErrorAndKeepsTheData)
{
    // Two tables get a row before the second load, so a script that dropped and recreated its
    // tables would be noticed by the missing data.
    exec(QStringLiteral("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA')"));
    // The amount is written as 1500 and read back below as 1500.00, so the check covers the value
    // as well as the presence of the row.
    exec(QStringLiteral("INSERT INTO Movimientos (Serie, Valor) VALUES ('G', 1500)"));

    // A plain CREATE TABLE would fail on the second run, so each statement of the script has to
    // tolerate what is already there. ASSERT is used because the checks that follow mean little
    // after a load that stopped halfway.
    ASSERT_NO_THROW(loadSqlFile(schemaFile()));

    // One row means that it was neither lost nor written twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sucursal")).toInt(), 1);
    // CAST to CHAR compares the decimal as the server writes it. This avoids a detour through
    // floating point and also shows that the column keeps two decimals.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(Valor AS CHAR) FROM Movimientos WHERE Serie = 'G'")).toString(),
              QStringLiteral("1500.00"));
}

// The first half checks each listed table, the second compares the totals, so both a missing table
// and an unlisted one are found.
TEST_F(SchemaTest, EveryTableExistsAsInnoDbWithACaseInsensitiveUtf8mb4Collation)
{
    for (const QString& table : kTables) {
        // Adds the table's name to failures inside the loop, since the compared values themselves
        // are the same for most tables.
        SCOPED_TRACE(table.toStdString());
        // This doubles as the existence check: a missing table gives an empty text, which is not
        // "InnoDB".
        EXPECT_EQ(scalar(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES "
                                        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = LOWER(?)"),
                         {table})
                      .toString(),
                  QStringLiteral("InnoDB"));
        // This is the table's default collation, used by text columns that name none of their own.
        // A column may still differ, as the password test further down requires.
        const QString collation =
            scalar(QStringLiteral("SELECT TABLE_COLLATION FROM information_schema.TABLES "
                                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = LOWER(?)"),
                   {table})
                .toString();
        // Only the two ends of the name are checked, the character set and the _ci suffix for
        // "case insensitive". The part between them may vary from server to server. The streamed
        // text shows what was found.
        EXPECT_TRUE(collation.startsWith(QStringLiteral("utf8mb4_")) && collation.endsWith(QStringLiteral("_ci")))
            << collation.toStdString();
    }
    // TABLE_TYPE leaves the views out of the count; they are compared by name below. Because each
    // of the 41 listed names was found above, an equal total means that the schema has no table
    // missing from kTables.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                    "AND TABLE_TYPE = 'BASE TABLE'"))
                  .toInt(),
              kTables.size());
    // Beside them, the two views: the write marks and the messages a session may read whole.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLES "
                                    "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'VIEW'"))
                  .toString(),
              QStringLiteral("marcas_propias,mensages_propios"));
}

// The program and its SQL spell one table in several ways, such as Usuarios and usuarios. On a
// server that tells the cases apart these would be different tables and part of the statements
// would fail.
TEST_F(SchemaTest, TablesAreFoundWhateverTheCaseOfTheirName)
{
    // Written through the lower-case name and read back through two other spellings; finding the
    // row shows that they all mean one table.
    exec(QStringLiteral("INSERT INTO usuarios (Usuario) VALUES ('ANA')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios")).toInt(), 1);
    // Three things vary at once: the table in capitals, the column in lower case, and the value
    // 'ana' against the stored 'ANA', which matches through the case-insensitive collation.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE usuario = 'ana'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM movimientos")).toInt(), 0);
}

// ---------------------------------------------------------------------------
// Column positions
// ---------------------------------------------------------------------------

namespace {

// One expected place of a column, with the ordinal counted from 0 as ordinalOf returns it. The
// table is repeated in each entry, so entries do not depend on each other and a list may leave
// positions out.
struct Position {
    const char* table;
    int ordinal;
    const char* column;
};

// Every position of the ledger, then the columns named after it.
const Position kLedger[] = {
    {"Movimientos", 0, "Cod_Movimientos"},      {"Movimientos", 1, "Serie"},
    {"Movimientos", 2, "Fecha"},                {"Movimientos", 3, "Venc"},
    {"Movimientos", 4, "Cod_Cliente"},          {"Movimientos", 5, "Cliente"},
    {"Movimientos", 6, "Cod_Produto"},          {"Movimientos", 7, "Produto"},
    {"Movimientos", 8, "Lanz"},                 {"Movimientos", 9, "Factura_Legal"},
    {"Movimientos", 10, "Cantidad"},            {"Movimientos", 11, "Precio_Unitario"},
    {"Movimientos", 12, "Valor"},               {"Movimientos", 13, "Recibo"},
    {"Movimientos", 14, "Descuento_Valor"},     {"Movimientos", 15, "Usuario"},
    {"Movimientos", 16, "Sucursal"},            {"Movimientos", 17, "Clase_Movimiento"},
    {"Movimientos", 18, "Cod_Cuenta"},          {"Movimientos", 19, "Cuenta"},
    {"Movimientos", 20, "Obs"},                 {"Movimientos", 21, "Reg_Status"},
    {"Movimientos", 22, "Reservado_22"},        {"Movimientos", 23, "Reservado_23"},
    {"Movimientos", 24, "Reservado_24"},        {"Movimientos", 25, "Confirmado_Pendiente"},
    {"Movimientos", 26, "Ciudad"},              {"Movimientos", 27, "Cod_Vendedor"},
    {"Movimientos", 28, "Vendedor"},            {"Movimientos", 29, "Valor_Pago"},
    {"Movimientos", 30, "Cuenta_Entrada"},      {"Movimientos", 31, "Cuenta_Salida"},
    {"Movimientos", 32, "Valor_Exenta"},        {"Movimientos", 33, "Valor_Iva_5"},
    {"Movimientos", 34, "Valor_Iva_10"},        {"Movimientos", 35, "Cod_Central_Costo"},
    {"Movimientos", 36, "Central_Costo"},       {"Movimientos", 37, "Cod_Tipo_Gasto"},
    {"Movimientos", 38, "Tipo_Gasto"},          {"Movimientos", 39, "Fecha_Cobro"},
    {"Movimientos", 40, "Hora"},                {"Movimientos", 41, "Con_Factura"},
    {"Movimientos", 42, "Cod_Vehiculo"},        {"Movimientos", 43, "Vehiculo"},
    {"Movimientos", 44, "Moneda"},              {"Movimientos", 45, "Credito_contado"},
    {"Movimientos", 46, "Lanz_Caja"},           {"Movimientos", 47, "Cod_Funcionario"},
    {"Movimientos", 48, "Funcionario"},         {"Movimientos", 49, "Cod_Asiento_rh"},
    {"Movimientos", 50, "Asiento_rh"},          {"Movimientos", 51, "RH_Credito"},
    {"Movimientos", 52, "RH_Debito"},           {"Movimientos", 53, "Lanz_rh"},
    {"Movimientos", 54, "Debito_Credito_rh"},   {"Movimientos", 55, "Reservado_55"},
    {"Movimientos", 56, "Cambio"},              {"Movimientos", 57, "Cod_Proveedor"},
    {"Movimientos", 58, "Proveedor"},           {"Movimientos", 59, "Doc_descuento"},
    {"Movimientos", 60, "Reservado_60"},        {"Movimientos", 61, "Cod_Chequera"},
    {"Movimientos", 62, "N_chequera"},          {"Movimientos", 63, "N_cheque"},
    {"Movimientos", 64, "Cod_proyecto"},        {"Movimientos", 65, "Proyecto"},
    {"Movimientos", 66, "Ruc"},                 {"Movimientos", 67, "Valor_Iva_100"},
    {"Movimientos", 68, "Kilometrage"},         {"Movimientos", 69, "Pago_Cheque"},
    {"Movimientos", 70, "Fobrix"},              {"Movimientos", 71, "Cod_Viatico"},
    {"Movimientos", 72, "hora_registro"},       {"Movimientos", 73, "Fecha_Generado"},
    {"Movimientos", 74, "Pago_Adelantado_Credito"}, {"Movimientos", 75, "Stock_Entrada"},
    {"Movimientos", 76, "Stock_Salida"},        {"Movimientos", 77, "Deposito"},
    {"Movimientos", 78, "Precio"},              {"Movimientos", 79, "Conmodato"},
    {"Movimientos", 80, "Cod_Tecnico_2"},       {"Movimientos", 81, "Tipo_Serv"},
    {"Movimientos", 82, "Internet_Venta_Servicio"},
};

// The positions that the other writers and readers depend on.
const Position kOthers[] = {
    {"version", 0, "Version"},
    {"Usuarios", 0, "Cod_Usuario"}, {"Usuarios", 1, "Usuario"}, {"Usuarios", 2, "Sucursal"},
    {"Usuarios", 3, "Password"}, {"Usuarios", 4, "Estado"}, {"Usuarios", 5, "Cod_Funcionario"},
    {"Usuarios", 6, "Online"},
    {"Usuario_Permisos", 1, "Cod_Usuario"}, {"Usuario_Permisos", 2, "Permisos"},
    {"menu", 0, "Cod_Permiso"}, {"menu", 1, "Descripcion"}, {"menu", 2, "Autor"}, {"menu", 3, "orden"},
    {"usuarios_permisos_cajas", 1, "Cod_Caja"}, {"usuarios_permisos_cajas", 2, "Cod_Usuario"},
    {"usuarios_permisos_cajas", 3, "Acceso"}, {"usuarios_permisos_cajas", 4, "Transferencia"},
    {"Usuarios_Permisos_Depositos", 1, "Cod_Usuario"}, {"Usuarios_Permisos_Depositos", 2, "Cod_Deposito"},
    {"Usuarios_Permisos_Depositos", 3, "Acceder"}, {"Usuarios_Permisos_Depositos", 4, "Transferir"},
    {"Lembretes", 0, "Cod_Lembrete"}, {"Lembretes", 1, "Cod_Funcionario"}, {"Lembretes", 2, "Estado"},
    {"Lembretes", 3, "Titulo"}, {"Lembretes", 4, "Texto"}, {"Lembretes", 5, "Cod_Usuario"},
    {"Mensages", 0, "Cod_Mensage"}, {"Mensages", 1, "Fecha_Envio"}, {"Mensages", 2, "Emisor"},
    {"Mensages", 3, "Receptor"}, {"Mensages", 4, "Mensage"}, {"Mensages", 5, "Estado"},
    {"Mensages", 7, "Asunto"}, {"Mensages", 8, "Fecha_Lectura"},
    {"Cambio", 0, "Cod_Cambio"}, {"Cambio", 1, "Fecha"}, {"Cambio", 2, "USD_GS"},
    {"Cuentas", 0, "Cod_Cuenta"}, {"Cuentas", 1, "Descripcion"}, {"Cuentas", 2, "Moneda"},
    {"Cuentas", 3, "Sucursal"}, {"Cuentas", 5, "Banco"}, {"Cuentas", 6, "Orden"},
    {"ruc_set", 1, "ci"}, {"ruc_set", 2, "Razon_Social"}, {"ruc_set", 3, "Digito_Verificador"},
    {"Proveedores", 0, "Cod_Proveedores"}, {"Proveedores", 1, "Ci"}, {"Proveedores", 2, "Ruc"},
    {"Proveedores", 3, "Ruc_Id"}, {"Proveedores", 4, "Proveedor"}, {"Proveedores", 5, "Proveedor_Fantasia"},
    {"Proveedores", 6, "Produtos"}, {"Proveedores", 7, "Telefone_1"}, {"Proveedores", 10, "Email"},
    {"Proveedores", 11, "Ciudad"}, {"Proveedores", 20, "Obs"},
    {"Central_Costo", 0, "Cod_Central_Costos"}, {"Central_Costo", 1, "Descripcion"},
    {"Tipo_Gasto", 0, "Cod_Tipo_Gasto"}, {"Tipo_Gasto", 1, "Descripcion"}, {"Tipo_Gasto", 2, "Cod_Central_Costo"},
    {"Tipo_Gasto", 3, "Central_Costo"}, {"Tipo_Gasto", 4, "Clasificacion_Contable"}, {"Tipo_Gasto", 5, "Modulo_Custo"},
    {"Vehiculos", 0, "Cod_Vehiculo"}, {"Vehiculos", 1, "Descripcion"}, {"Vehiculos", 5, "Chapa_Vehiculo"},
    {"Vehiculos", 8, "Es_Deposito"}, {"Vehiculos", 9, "Habilitado"}, {"Vehiculos", 10, "Chasis"},
    {"Depositos", 0, "Cod_Deposito"}, {"Depositos", 1, "Descripcion"}, {"Depositos", 2, "Sucursal"},
    {"Depositos", 3, "Cod_Vehiculo"}, {"Depositos", 4, "Es_Vehiculo"}, {"Depositos", 8, "Habilitado"},
    {"Sub_Grupo", 0, "Cod_Sub_Grupo"},
    {"produtos", 0, "Cod_Produtos"}, {"produtos", 1, "Produto"}, {"produtos", 2, "Cod_Grupo"},
    {"produtos", 3, "Grupo"}, {"produtos", 4, "Cod_Sub_Grupo"}, {"produtos", 5, "Subgrupo"},
    {"produtos", 6, "Unidad"}, {"produtos", 7, "Precio_Compra"}, {"produtos", 8, "Precio_Venta_Contado"},
    {"produtos", 9, "Precio_Venta_Credito"}, {"produtos", 11, "Obs"}, {"produtos", 15, "Cod_Provedor"},
    {"produtos", 16, "Provedor"}, {"produtos", 34, "Autorizado"},
    {"Clientes", 0, "Cod_Cliente"}, {"Clientes", 1, "CI"}, {"Clientes", 2, "Ruc"}, {"Clientes", 3, "Nombre"},
    {"Clientes", 4, "Sucursal"}, {"Clientes", 5, "Fantasia"}, {"Clientes", 9, "Ciudad"},
    {"Clientes", 11, "Ruc_Id"}, {"Clientes", 14, "Email"}, {"Clientes", 22, "Estado_Cliente"},
    {"Clientes", 30, "Nascimiento"}, {"Clientes", 32, "Profesion"},
    {"proyectos", 0, "Cod_Mov"}, {"proyectos", 1, "Cod_Proyecto"}, {"proyectos", 2, "Fecha_Ini_Proyecto"},
    {"proyectos", 3, "Cod_Cliente"}, {"proyectos", 4, "Cliente"}, {"proyectos", 8, "Descripcion"},
    {"proyectos", 9, "Cod_Proyectista"}, {"proyectos", 10, "PROYECTISTA"}, {"proyectos", 11, "Estado"},
    {"proyectos", 12, "Fecha_Modificado"}, {"proyectos", 13, "Usuario_Modificado"},
    {"proyectos", 15, "Fecha_Contrato_Conf"}, {"proyectos", 16, "Sucursal"}, {"proyectos", 17, "Moneda"},
    {"proyectos", 18, "Obs"}, {"proyectos", 21, "Conf_Habilitada"}, {"proyectos", 22, "Cod_Conferente"},
    {"proyectos", 23, "Fecha_Prevista"}, {"proyectos", 25, "Cod_Indicador"}, {"proyectos", 26, "Indicador"},
    {"proyectos", 27, "Comision_Indicador"}, {"proyectos", 28, "Comision_Proyectista"},
    {"proyectos", 29, "Direccion_Entrega"}, {"proyectos", 32, "Departamento_Entrega"},
    {"proyectos", 33, "Tipo_Contrato"}, {"proyectos", 34, "Fecha_Contrato"},
    {"proyectos_presentaciones", 0, "Cod_Ord"}, {"proyectos_presentaciones", 1, "Cod_Proyecto"},
    {"proyectos_presentaciones", 5, "Usuario"},
    {"proyectos_itens", 0, "Cod_Ord"}, {"proyectos_itens", 1, "Cod_Proyecto"}, {"proyectos_itens", 2, "TIPO"},
    {"proyectos_itens", 3, "Orden_Produto"}, {"proyectos_itens", 4, "AMBIENTE"}, {"proyectos_itens", 5, "LINEA"},
    {"proyectos_itens", 11, "Obs"}, {"proyectos_itens", 12, "Plazo_entrega"}, {"proyectos_itens", 13, "CANT"},
    {"proyectos_itens", 14, "Precio_Unit"}, {"proyectos_itens", 15, "Valor_total"},
    {"proyectos_itens", 16, "Cod_Iten"}, {"proyectos_itens", 17, "Fecha_Registro"},
    {"proyectos_itens", 18, "Usuario"}, {"proyectos_itens", 20, "Habilitado"},
    {"proyectos_itens", 21, "Total_XML"}, {"proyectos_itens", 22, "Descuento"},
    {"proyectos_reservas", 0, "Cod_Mov"}, {"proyectos_reservas", 1, "Produto"},
    {"proyectos_reservas", 2, "Cantidad"}, {"proyectos_reservas", 3, "Precio"}, {"proyectos_reservas", 4, "Total"},
    {"proyectos_reservas", 5, "Cod_proyecto"}, {"proyectos_reservas", 6, "Cod_Proveedor"},
    {"proyectos_reservas", 7, "Cod_Ambiente"}, {"proyectos_reservas", 9, "Usuario"},
    {"proyectos_reservas", 11, "Proveedor"}, {"proyectos_reservas", 12, "Comisiona"},
    {"proyectos_forma_pago", 1, "Cod_Proyecto"}, {"proyectos_forma_pago", 2, "Cod_Forma_pago"},
    {"proyectos_forma_pago", 3, "Porcentaje_Entrada"}, {"proyectos_forma_pago", 4, "Cantidad_Cuotas"},
    {"proyectos_forma_pago", 5, "Fecha_Plan"}, {"proyectos_forma_pago", 6, "Columna"},
    {"proyectos_forma_pago", 7, "Porcentaje"}, {"proyectos_forma_pago", 8, "Valor"},
    {"proyectos_forma_pago", 9, "Vencimiento"}, {"proyectos_forma_pago", 10, "Fecha_Registro"},
    {"proyectos_forma_pago", 11, "Usuario"},
    {"lista_produtos_xml", 0, "Cod"}, {"lista_produtos_xml", 1, "Cod_Ambiente"},
    {"lista_produtos_xml", 2, "Cod_Proyecto"}, {"lista_produtos_xml", 3, "Cod_Modif_Iten"},
    {"lista_produtos_xml", 4, "Cod_Ord_xml"}, {"lista_produtos_xml", 5, "GRUPO"},
    {"lista_produtos_xml", 9, "DESCRIPCION"}, {"lista_produtos_xml", 13, "PRECIO"},
    {"lista_produtos_xml", 14, "USUARIO"}, {"lista_produtos_xml", 15, "Fecha_Registro"},
    {"auditoria_control_impresion_contratos", 1, "cod_imp"},
    {"auditoria_control_impresion_contratos", 2, "Usuario"},
    {"auditoria_control_impresion_contratos", 5, "Cod_Proyecto"},
    {"auditoria_control_impresion_contratos", 8, "Tipo_Impresion"},
    {"orden_compra", 0, "Cod_Mov_Orden"}, {"orden_compra", 1, "Sucursal"}, {"orden_compra", 2, "Fecha_Orden"},
    {"orden_compra", 3, "Cod_Provedor"}, {"orden_compra", 4, "Proveedor"}, {"orden_compra", 5, "Obs"},
    {"orden_compra", 6, "Telefone"}, {"orden_compra", 7, "Fecha_Factura"}, {"orden_compra", 8, "Nro_Factura"},
    {"orden_compra", 9, "Estado"}, {"orden_compra", 10, "USUARIO"}, {"orden_compra", 11, "Lanz_Gasto"},
    {"orden_compra", 12, "Valor_Abastecido"}, {"orden_compra", 13, "Cod_Responsable"},
    {"orden_compra", 14, "Responsable"},
    {"orden_compra_itens", 0, "Cod_Mov"}, {"orden_compra_itens", 1, "Cod_Orden"},
    {"orden_compra_itens", 2, "Cod_Produto"}, {"orden_compra_itens", 3, "Produto"},
    {"orden_compra_itens", 4, "Cantidad"}, {"orden_compra_itens", 5, "Precio"}, {"orden_compra_itens", 6, "Total"},
    {"orden_compra_itens", 7, "Cod_proyecto"}, {"orden_compra_itens", 8, "Proyecto"},
    {"orden_compra_itens", 9, "Cod_Cliente"}, {"orden_compra_itens", 10, "Cliente"},
    {"control_viaticos", 0, "Cod_Mov_Viatico"}, {"control_viaticos", 1, "Sucursal"},
    {"control_viaticos", 2, "Fecha_Viatico"}, {"control_viaticos", 3, "Cod_Caja"}, {"control_viaticos", 4, "CAJA"},
    {"control_viaticos", 5, "VALOR"}, {"control_viaticos", 6, "MONEDA"}, {"control_viaticos", 7, "OBS"},
    {"control_viaticos", 8, "Fecha_Cierre"}, {"control_viaticos", 10, "ESTADO"}, {"control_viaticos", 11, "USUARIO"},
    {"control_viaticos", 12, "Cod_Responsable"}, {"control_viaticos", 13, "RESPONSABLE"},
    {"control_viaticos", 14, "Lanz_Caja"}, {"control_viaticos", 15, "Usuario_Cierre"},
    {"control_vale_combustibles", 0, "Cod_Vale"}, {"control_vale_combustibles", 1, "Fecha_Vale"},
    {"control_vale_combustibles", 2, "Cod_Vehiculo"}, {"control_vale_combustibles", 5, "Valor_Vale"},
    {"control_vale_combustibles", 8, "Cod_Funcionario"}, {"control_vale_combustibles", 10, "Cod_Surtidor"},
    {"control_vale_combustibles", 12, "Fecha_Abastecido"}, {"control_vale_combustibles", 14, "Valor_Abastecido"},
    {"control_vale_combustibles", 17, "Estado"}, {"control_vale_combustibles", 18, "Usuario"},
    {"control_vale_combustibles", 19, "Sucursal"}, {"control_vale_combustibles", 20, "Lanz"},
    {"control_vale_combustibles", 21, "Cod_Tipo_Gasto"}, {"control_vale_combustibles", 22, "Cod_Cliente"},
    {"control_vale_combustibles", 24, "Cod_Proyecto"}, {"control_vale_combustibles", 25, "Proyecto"},
    {"Funcionarios", 0, "Cod_Funcionario"}, {"Funcionarios", 1, "Nombre"},
    {"Funcionarios", 2, "Fecha_Nascimiento"}, {"Funcionarios", 3, "Fecha_Entrada"},
    {"Funcionarios", 4, "Fecha_Salida"}, {"Funcionarios", 5, "Sueldo"}, {"Funcionarios", 6, "Vendedor"},
    {"Funcionarios", 7, "Montador"}, {"Funcionarios", 8, "Cargo"}, {"Funcionarios", 9, "Mes_Sueldo"},
    {"Funcionarios", 10, "Telefono"}, {"Funcionarios", 11, "Sucursal"}, {"Funcionarios", 12, "Ci_Ruc"},
    {"Funcionarios", 13, "Moneda"}, {"Funcionarios", 15, "Habilitado"}, {"Funcionarios", 16, "Departamento"},
    {"Funcionarios", 17, "Hierarquia"}, {"Funcionarios", 18, "Proyectista"}, {"Funcionarios", 19, "Gerencia"},
    {"Funcionarios", 20, "Financiero"}, {"Funcionarios", 21, "Obs"}, {"Funcionarios", 22, "Comercial"},
    {"Funcionarios", 23, "Hora_Extra"}, {"Funcionarios", 24, "Noc"},
    {"rrhh_Servicios", 0, "Cod_Servicios"}, {"rrhh_Servicios", 1, "Descripcion"},
    {"rrhh_Servicios", 2, "Debito_Credito"}, {"rrhh_Servicios", 3, "Cod_Tipo_Gasto"},
};

// Columns per table: a column slipped in or lost would move every position after it.
const std::pair<const char*, int> kColumnCounts[] = {
    {"version", 1}, {"Sucursal", 1}, {"Usuarios", 7}, {"Usuario_Permisos", 3}, {"menu", 5},
    {"usuarios_permisos_cajas", 5}, {"Usuarios_Permisos_Depositos", 5}, {"Lembretes", 6}, {"Mensages", 9},
    {"Cambio", 3}, {"Movimientos", 83}, {"Cuentas", 7}, {"Chequeras", 8}, {"ruc_set", 4}, {"Proveedores", 22},
    {"Central_Costo", 2}, {"Tipo_Gasto", 6}, {"Vehiculos", 11}, {"Depositos", 11}, {"produtos", 35},
    {"Sub_Grupo", 4}, {"Clientes", 33}, {"proyectos", 40}, {"proyectos_presentaciones", 6},
    {"tipo_mueble_linea", 2}, {"proyectos_itens", 25}, {"proyectos_reservas", 13}, {"proyectos_forma_pago", 12},
    {"lista_produtos_xml", 16}, {"auditoria_control_impresion_contratos", 9}, {"orden_compra", 15},
    {"orden_compra_itens", 11}, {"control_viaticos", 16}, {"control_vale_combustibles", 26},
    {"Funcionarios", 25}, {"rrhh_Servicios", 4}, {"numeradores", 2}, {"marcas_escritura", 4},
    {"registro_escrituras", 9}, {"saldos_cuentas", 2},
};

}  // namespace

// Covers the ledger without gaps, ordinals 0 to 82. A column inserted in the middle makes the
// entries after it fail too, so the first failure in the output is the place to look.
TEST_F(SchemaTest, LedgerColumnsStandAtTheirPositions)
{
    for (const Position& p : kLedger) {
        // EXPECT and not ASSERT, so the run reports all displaced columns at once; a result of -1
        // means that the column is missing rather than moved.
        EXPECT_EQ(ordinalOf(QString::fromLatin1(p.table), QString::fromLatin1(p.column)), p.ordinal)
            << p.table << "." << p.column;
    }
}

// This list has gaps on purpose of the data it holds: Mensages, for example, goes from 5 to 7. A
// column in a gap may be renamed without failing here, but adding or removing one shifts the
// listed columns behind it.
TEST_F(SchemaTest, ColumnsOfTheOtherTablesStandAtTheirPositions)
{
    for (const Position& p : kOthers) {
        EXPECT_EQ(ordinalOf(QString::fromLatin1(p.table), QString::fromLatin1(p.column)), p.ordinal)
            << p.table << "." << p.column;
    }
}

// Catches what the position lists cannot see, such as a column appended behind the last listed
// one, or a change in tipo_mueble_linea, which has a count and no listed positions.
TEST_F(SchemaTest, EveryTableHasItsNumberOfColumns)
{
    // The count is compared exactly, so adding a column to one of these tables on purpose means
    // changing its number here and, if it is not the last, the positions behind it.
    for (const auto& [table, count] : kColumnCounts) {
        EXPECT_EQ(columnCount(QString::fromLatin1(table)), count) << table;
    }
}

TEST_F(SchemaTest, AnInsertByPositionLandsInTheRightColumns)
{
    // A writer that assigns by position: the ledger columns 1, 8, 29, 46, 70 and 71.
    QSqlQuery q(db());
    // The condition matches no row, yet the result still describes the table's columns in order. A
    // writer can learn the names this way without reading data.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM Movimientos WHERE Serie = 'X' AND Cod_Cliente = 'X'")));
    const QSqlRecord rec = q.record();
    // Has to hold before the record is used by position below; with fewer columns fieldName would
    // be asked for places that do not exist.
    ASSERT_EQ(rec.count(), 83);
    // Turns positions into names. In the present order these are Serie, Lanz, Valor_Pago,
    // Lanz_Caja, Fobrix and Cod_Viatico.
    const QStringList cols = {rec.fieldName(1), rec.fieldName(8), rec.fieldName(29),
                              rec.fieldName(46), rec.fieldName(70), rec.fieldName(71)};
    // The names taken from the record go into the text, because column names cannot be bound, and
    // the values are bound in the same order. The amount travels as text, so its decimals reach
    // the server without a floating-point step.
    exec(QStringLiteral("INSERT INTO Movimientos (%1) VALUES (?, ?, ?, ?, ?, ?)").arg(cols.join(QStringLiteral(", "))),
         {QStringLiteral("C_G"), 41, QStringLiteral("150000.50"), 7, QStringLiteral("1"), QStringLiteral("12")});
    QSqlQuery r(db());
    // The row is read back by name, not by position. Reading by position as well would let a
    // displaced column cancel itself out and the test would pass. No WHERE is needed, as this is
    // the only row.
    ASSERT_TRUE(r.exec(QStringLiteral("SELECT Serie, Lanz, CAST(Valor_Pago AS CHAR), Lanz_Caja, Fobrix, "
                                       "Cod_Viatico FROM Movimientos")));
    // Without a row the value() calls below would return invalid values, so the test stops here.
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toString(), QStringLiteral("C_G"));
    EXPECT_EQ(r.value(1).toInt(), 41);
    // The text form keeps the two decimals visible; a column that rounded to whole numbers would
    // give another text.
    EXPECT_EQ(r.value(2).toString(), QStringLiteral("150000.50"));
    EXPECT_EQ(r.value(3).toInt(), 7);
    EXPECT_EQ(r.value(4).toString(), QStringLiteral("1"));
    EXPECT_EQ(r.value(5).toString(), QStringLiteral("12"));
}

// ---------------------------------------------------------------------------
// Defaults
// ---------------------------------------------------------------------------

TEST_F(SchemaTest, ALedgerRowWithOnlyItsSeriesReadsBackTheDefaults)
{
    // Names a single column, so each other value read back comes from the column's default or from
    // the server.
    exec(QStringLiteral("INSERT INTO Movimientos (Serie) VALUES ('G')"));
    QSqlQuery q(db());
    // SELECT * is used so that the last loop can walk through the columns the table really has,
    // not just those the lists mention.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM Movimientos")));
    ASSERT_TRUE(q.next());
    // Taken after next(). The record serves for names and positions, the query for the values.
    const QSqlRecord rec = q.record();

    // These 21 amounts and entry numbers have to be 0 and not NULL. In SQL a sum or difference
    // with a NULL operand is NULL, so Cuenta_Entrada - Cuenta_Salida would drop a whole row from a
    // box's total if one side were unset.
    const QStringList zeroNumbers = {
        QStringLiteral("Lanz"), QStringLiteral("Lanz_Caja"), QStringLiteral("Lanz_rh"),
        QStringLiteral("Cantidad"), QStringLiteral("Precio_Unitario"), QStringLiteral("Valor"),
        QStringLiteral("Descuento_Valor"), QStringLiteral("Valor_Pago"), QStringLiteral("Cuenta_Entrada"),
        QStringLiteral("Cuenta_Salida"), QStringLiteral("Valor_Exenta"), QStringLiteral("Valor_Iva_5"),
        QStringLiteral("Valor_Iva_10"), QStringLiteral("RH_Credito"), QStringLiteral("RH_Debito"),
        QStringLiteral("Cambio"), QStringLiteral("Valor_Iva_100"), QStringLiteral("Pago_Adelantado_Credito"),
        QStringLiteral("Stock_Entrada"), QStringLiteral("Stock_Salida"), QStringLiteral("Precio")};
    // These 23 codes and marks have to read as "0". Queries compare them with '0', for instance
    // Fobrix = '0', and a NULL or an empty text would not satisfy that, so the row would silently
    // be left out.
    const QStringList zeroCodes = {
        QStringLiteral("Cod_Cliente"), QStringLiteral("Cod_Produto"), QStringLiteral("Clase_Movimiento"),
        QStringLiteral("Cod_Cuenta"), QStringLiteral("Reg_Status"), QStringLiteral("Confirmado_Pendiente"),
        QStringLiteral("Cod_Vendedor"), QStringLiteral("Cod_Central_Costo"), QStringLiteral("Cod_Tipo_Gasto"),
        QStringLiteral("Con_Factura"), QStringLiteral("Cod_Vehiculo"), QStringLiteral("Credito_contado"),
        QStringLiteral("Cod_Funcionario"), QStringLiteral("Cod_Asiento_rh"), QStringLiteral("Debito_Credito_rh"),
        QStringLiteral("Cod_Proveedor"), QStringLiteral("Cod_Chequera"), QStringLiteral("Cod_proyecto"),
        QStringLiteral("Pago_Cheque"), QStringLiteral("Fobrix"), QStringLiteral("Cod_Viatico"),
        QStringLiteral("Deposito"), QStringLiteral("Cod_Tecnico_2")};
    // These 31 texts have to be empty and not NULL, so that comparing or joining them in SQL gives
    // a text and not NULL.
    const QStringList emptyTexts = {
        QStringLiteral("Cliente"), QStringLiteral("Produto"), QStringLiteral("Factura_Legal"),
        QStringLiteral("Recibo"), QStringLiteral("Usuario"), QStringLiteral("Sucursal"), QStringLiteral("Cuenta"),
        QStringLiteral("Obs"), QStringLiteral("Ciudad"), QStringLiteral("Vendedor"), QStringLiteral("Central_Costo"),
        QStringLiteral("Tipo_Gasto"), QStringLiteral("Vehiculo"), QStringLiteral("Moneda"),
        QStringLiteral("Funcionario"), QStringLiteral("Asiento_rh"), QStringLiteral("Proveedor"),
        QStringLiteral("Doc_descuento"), QStringLiteral("N_chequera"), QStringLiteral("N_cheque"),
        QStringLiteral("Proyecto"), QStringLiteral("Ruc"), QStringLiteral("Kilometrage"),
        QStringLiteral("Reservado_22"), QStringLiteral("Reservado_23"), QStringLiteral("Reservado_24"),
        QStringLiteral("Reservado_55"), QStringLiteral("Reservado_60"), QStringLiteral("Conmodato"),
        QStringLiteral("Tipo_Serv"), QStringLiteral("Internet_Venta_Servicio")};
    // These four stay NULL. With the 21 numbers, 23 codes, 31 texts and the four names in the list
    // further down they make up the 83 columns of the ledger.
    const QStringList unset = {QStringLiteral("Fecha"), QStringLiteral("Venc"), QStringLiteral("Fecha_Cobro"),
                               QStringLiteral("Hora")};

    for (const QString& c : zeroNumbers) {
        SCOPED_TRACE(c.toStdString());
        // A misspelt name would give an invalid value, which also converts to 0.0, so the name is
        // checked before the value.
        ASSERT_GE(rec.indexOf(c), 0);
        // Separate from the value check because a NULL converts to 0.0 too and would pass the next
        // line.
        EXPECT_FALSE(q.value(c).isNull());
        EXPECT_EQ(q.value(c).toDouble(), 0.0);
    }
    for (const QString& c : zeroCodes) {
        SCOPED_TRACE(c.toStdString());
        ASSERT_GE(rec.indexOf(c), 0);
        // The text is compared, so NULL and '' both fail here and no separate null check is
        // needed.
        EXPECT_EQ(q.value(c).toString(), QStringLiteral("0"));
    }
    for (const QString& c : emptyTexts) {
        SCOPED_TRACE(c.toStdString());
        ASSERT_GE(rec.indexOf(c), 0);
        // Qt regards a null QString and an empty one as equal, so the comparison below cannot tell
        // NULL from ''. This line is what tells them apart.
        EXPECT_FALSE(q.value(c).isNull());
        EXPECT_EQ(q.value(c).toString(), QString());
    }
    for (const QString& c : unset) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_TRUE(q.value(c).isNull());
    }
    // Every column of the table is covered by one of the lists (or set by the insert or the server).
    const QStringList others = {QStringLiteral("Cod_Movimientos"), QStringLiteral("Serie"),
                                QStringLiteral("hora_registro"), QStringLiteral("Fecha_Generado")};
    // The loops above go from the lists to the table; this one goes from the table to the lists. A
    // new column that nobody classified fails here until its default is decided and its name is
    // put in a list.
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        // Compared without regard to case because the server reports a column as the schema spells
        // it, which need not be the spelling in the lists.
        const bool covered = zeroNumbers.contains(name, Qt::CaseInsensitive) ||
                             zeroCodes.contains(name, Qt::CaseInsensitive) ||
                             emptyTexts.contains(name, Qt::CaseInsensitive) ||
                             unset.contains(name, Qt::CaseInsensitive) || others.contains(name, Qt::CaseInsensitive);
        EXPECT_TRUE(covered) << "no expected default for " << name.toStdString();
        // Also covers the columns of the last list, such as hora_registro, whose value is not
        // known in advance but which still has to be set.
        if (!unset.contains(name, Qt::CaseInsensitive)) {
            EXPECT_FALSE(q.value(i).isNull()) << name.toStdString();
        }
    }
}

// Shows what the defaults mean for a query: a row written by code that knows nothing of these
// three columns still has to be found by conditions that compare them with '0'.
TEST_F(SchemaTest, ARowWithoutFobrixCountsInTheFirstReportSetAndAsPending)
{
    // Fobrix, Confirmado_Pendiente and Cod_Viatico are left out of the insert on purpose.
    exec(QStringLiteral("INSERT INTO Movimientos (Serie, Valor_Pago) VALUES ('C_G', 1000)"));
    // With a NULL default the comparison would not be true, the sum would run over no rows, and
    // the result would read as 0 instead of 1000.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Valor_Pago) FROM Movimientos WHERE Fobrix = '0'")).toInt(), 1000);
    // Both conditions have to hold for the same row, so one wrong default is enough to bring the
    // count to 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Confirmado_Pendiente = '0' "
                                    "AND Cod_Viatico = '0'"))
                  .toInt(),
              1);
}

// Two times with different rules: hora_registro is set on insert and renewed on each later change,
// Fecha_Generado is set on insert and then stays.
TEST_F(SchemaTest, TheServerKeepsTheRowTimes)
{
    exec(QStringLiteral("INSERT INTO Movimientos (Serie) VALUES ('TR_C')"));
    // The server's own clock is the reference, so a test machine with another time or time zone
    // does not affect the comparison.
    const QDateTime now = scalar(QStringLiteral("SELECT NOW()")).toDateTime();
    const QDateTime written = scalar(QStringLiteral("SELECT hora_registro FROM Movimientos")).toDateTime();
    const QDateTime created = scalar(QStringLiteral("SELECT Fecha_Generado FROM Movimientos")).toDateTime();
    // The insert and NOW() are separate statements and may fall in different seconds. Five seconds
    // leave room for a slow run, and abs allows for a difference in either direction.
    EXPECT_LE(std::abs(written.secsTo(now)), 5);
    EXPECT_LE(std::abs(created.secsTo(now)), 5);

    // Put both in the past, then change another column: only hora_registro follows the write.
    exec(QStringLiteral("UPDATE Movimientos SET hora_registro = '2001-02-03 04:05:06', "
                        "Fecha_Generado = '2001-02-03 04:05:06'"));
    // A time written explicitly wins over the automatic one. If it did not, the row would not be
    // in the past and the next step could show nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT hora_registro FROM Movimientos")).toDateTime(),
              QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    // Neither time is named in this statement, so a new hora_registro can come only from the
    // server. The columns are also given values they do not have yet, because an update that
    // changes nothing leaves the automatic time alone.
    exec(QStringLiteral("UPDATE Movimientos SET Confirmado_Pendiente = '1', Funcionario = 'ANA'"));
    // Comparing the year is enough: the row was put in 2001, so a later year means the time was
    // renewed, with no need for a tolerance.
    EXPECT_GT(scalar(QStringLiteral("SELECT hora_registro FROM Movimientos")).toDateTime().date().year(), 2001);
    // The creation time must still be the one written above; a column that renewed itself like
    // hora_registro would fail here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Fecha_Generado FROM Movimientos")).toDateTime(),
              QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
}

// Needs a strict SQL mode on the connection. In a lenient one the server would turn 'abc' into 0
// and cut texts that are too long, giving only a warning, and wrong figures would end up in the
// ledger.
TEST_F(SchemaTest, ABadValueFailsInsteadOfBeingStoredMangled)
{
    // Text that is no number, sent to an amount column.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO Movimientos (Serie, Valor) VALUES ('G', 'abc')")),
                 std::runtime_error);
    // A well-formed date that does not exist: February 2024 has 29 days.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO Movimientos (Serie, Fecha) VALUES ('G', '2024-02-30')")),
                 std::runtime_error);
    // Two characters, while the values used elsewhere in this file for this mark are '0' and '1'.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO Movimientos (Serie, Fobrix) VALUES ('G', '10')")),
                 std::runtime_error);
    // An explicit NULL is refused too. The default applies only when a column is left out, so
    // without this rule a writer could still bring NULLs into the text columns.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO Movimientos (Serie, Cliente) VALUES ('G', NULL)")),
                 std::runtime_error);
    // Each insert had to fail as a whole, so no partly filled row may remain from the four
    // attempts.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt(), 0);
}

namespace {

// One default checked from the outside: add a row that does not mention the column, read the
// column back, compare as text. The statements are complete SQL so that cases of different shape
// fit one loop.
struct DefaultCase {
    // Names the table to empty before the insert, so it has to be the one that both statements
    // use.
    const char* table;
    const char* insert;  // adds one row to the emptied table
    const char* select;  // reads the defaulted column
    // Compared as text. NULL would read as an empty text, so the cases where that matters shape
    // their select to make the difference visible.
    const char* expected;
};

// Three selects are written with a purpose. COALESCE turns an unset reading time into 'none'.
// CONCAT with brackets gives [] for an empty text, while a NULL would make the whole result NULL.
// Comision_Proyectista = 0 yields 1 however many decimals the column has.
const DefaultCase kDefaults[] = {
    // a new user is enabled
    {"Usuarios", "INSERT INTO Usuarios (Usuario) VALUES ('ANA')", "SELECT Estado FROM Usuarios", "0"},
    // a new message is unread, with no reading time
    {"Mensages", "INSERT INTO Mensages (Emisor, Receptor) VALUES ('A', 'B')", "SELECT Estado FROM Mensages", "0"},
    {"Mensages", "INSERT INTO Mensages (Emisor, Receptor) VALUES ('A', 'B')",
     "SELECT COALESCE(Fecha_Lectura, 'none') FROM Mensages", "none"},
    // a new reminder is open
    {"Lembretes", "INSERT INTO Lembretes (Titulo) VALUES ('T')", "SELECT Estado FROM Lembretes", "0"},
    // a new project is listed and not for checking
    {"proyectos", "INSERT INTO proyectos (Cod_Proyecto) VALUES (1)", "SELECT Activo FROM proyectos", "0"},
    {"proyectos", "INSERT INTO proyectos (Cod_Proyecto) VALUES (1)", "SELECT ESTADO_CONF FROM proyectos", "0"},
    // the first row of an ambiente has no code, so it is never its current version
    {"proyectos_itens", "INSERT INTO proyectos_itens (Cod_Proyecto, TIPO, Cod_Iten) VALUES (1, '2', 1)",
     "SELECT CONCAT('[', Orden_Produto, ']') FROM proyectos_itens", "[]"},
    // documents start pending
    {"orden_compra", "INSERT INTO orden_compra (Sucursal) VALUES ('QUELMA')", "SELECT Estado FROM orden_compra", "0"},
    {"control_viaticos", "INSERT INTO control_viaticos (Sucursal) VALUES ('QUELMA')", "SELECT ESTADO FROM control_viaticos", "0"},
    {"control_vale_combustibles", "INSERT INTO control_vale_combustibles (Sucursal) VALUES ('QUELMA')",
     "SELECT Estado FROM control_vale_combustibles", "0"},
    // an employee whose salary was never generated
    {"Funcionarios", "INSERT INTO Funcionarios (Nombre) VALUES ('ANA')", "SELECT Mes_Sueldo FROM Funcionarios", "0"},
    // a product is not authorised until someone does it
    {"produtos", "INSERT INTO produtos (Produto) VALUES ('P')", "SELECT Autorizado FROM produtos", "0"},
    // a project without a referring supplier, and without commissions
    {"proyectos", "INSERT INTO proyectos (Cod_Proyecto) VALUES (1)", "SELECT Cod_Indicador FROM proyectos", "0"},
    {"proyectos", "INSERT INTO proyectos (Cod_Proyecto) VALUES (1)", "SELECT Comision_Proyectista = 0 FROM proyectos", "1"},
    // a plan saved without the number of instalments
    {"proyectos_forma_pago", "INSERT INTO proyectos_forma_pago (Cod_Proyecto, Cod_Forma_pago) VALUES (1, 1)",
     "SELECT Cantidad_Cuotas FROM proyectos_forma_pago", "0"},
    // cash-box rights without marks
    {"usuarios_permisos_cajas", "INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario) VALUES ('1', 1)",
     "SELECT CONCAT('[', Acceso, Transferencia, ']') FROM usuarios_permisos_cajas", "[]"},
};

}  // namespace

// Runs the cases in order, but none relies on the one before, since each starts by emptying its
// table.
TEST_F(SchemaTest, OtherTablesGiveTheDefaultsTheScreensRelyOn)
{
    for (const DefaultCase& c : kDefaults) {
        SCOPED_TRACE(c.insert);
        // Several cases use the same table, proyectos four times. Without this, the select, which
        // has no WHERE, could read a row from an earlier case.
        testsupport::truncate({QString::fromLatin1(c.table)});
        exec(QString::fromLatin1(c.insert));
        // scalar gives a single value, so the emptied table and the single insert guarantee that
        // it belongs to the row under test.
        EXPECT_EQ(scalar(QString::fromLatin1(c.select)).toString(), QString::fromLatin1(c.expected)) << c.select;
    }
}

// ---------------------------------------------------------------------------
// Users
// ---------------------------------------------------------------------------

TEST_F(SchemaTest, LoginNamesAreUniqueWhateverTheirCase)
{
    // The first insert has to succeed; the next two are compared against this row.
    exec(QStringLiteral("INSERT INTO Usuarios (Usuario) VALUES ('ADMIN')"));
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO Usuarios (Usuario) VALUES ('ADMIN')")), std::runtime_error);
    // The unique index follows the collation of the column, so 'admin' counts as the same name as
    // 'ADMIN'. With a collation that tells cases apart, two users could differ in case alone.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO Usuarios (Usuario) VALUES ('admin')")), std::runtime_error);
    // A longer name that begins with a taken one has to be accepted: uniqueness is for the whole
    // name. It also shows that the two failures above came from the name and not from the insert
    // itself.
    EXPECT_NO_THROW(exec(QStringLiteral("INSERT INTO Usuarios (Usuario) VALUES ('ADMIN2')")));
}

// The column has to be wide enough for the longest hash and has to compare byte for byte, unlike
// the other texts, which ignore case.
TEST_F(SchemaTest, PasswordHoldsAWholeHashAndComparesExactly)
{
    // The longest string crypto_pwhash_str produces is 127 characters plus its terminator.
    const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$") + QStringLiteral("AbCdEfGh").repeated(12);
    // Guards the sample itself: the prefix has 31 characters and the eight letters repeated 12
    // times add 96, which makes 127. A shorter sample would no longer test the limit.
    ASSERT_EQ(hash.size(), 127);
    exec(QStringLiteral("INSERT INTO Usuarios (Usuario, Password) VALUES ('ANA', ?)"), {hash});
    // Reading back the same text shows that nothing was cut off or changed on the way.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Password FROM Usuarios")).toString(), hash);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Password = ?"), {hash}).toInt(), 1);
    // The sample mixes capitals and small letters, so its lower-case form is a different text and
    // must not match. Under the table's case-insensitive collation it would, and two different
    // hashes would count as equal.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Password = ?"), {hash.toLower()}).toInt(), 0);
    // Well above the 127 characters needed today, which leaves room for a longer hash format. The
    // update has no WHERE because the table holds one user.
    const QString longest(255, QLatin1Char('x'));
    EXPECT_NO_THROW(exec(QStringLiteral("UPDATE Usuarios SET Password = ?"), {longest}));
}

// The program may bind a code as a number or as text. Both have to find the same row, whichever
// type the column has.
TEST_F(SchemaTest, APermissionCodeMatchesAsANumberAndAsItsDigits)
{
    // The stored code has two equal digits, which lets the last check ask for one of them.
    exec(QStringLiteral("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (5, 22)"));
    // Both values bound as text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario_Permisos WHERE Cod_Usuario = ? AND Permisos = ?"),
                     {QStringLiteral("5"), QStringLiteral("22")})
                  .toInt(),
              1);
    // The same condition with both values bound as numbers.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario_Permisos WHERE Cod_Usuario = ? AND Permisos = ?"),
                     {5, 22})
                  .toInt(),
              1);
    // '2' is part of 22 but a different code. A match here would mean that codes are compared in
    // part, and a user would get rights that were not given.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario_Permisos WHERE Permisos = ?"), {QStringLiteral("2")})
                  .toInt(),
              0);
}

// ---------------------------------------------------------------------------
// Indexes
// ---------------------------------------------------------------------------

TEST_F(SchemaTest, TheScreensQueriesHaveTheirIndexes)
{
    // Each entry lists the leading columns a query needs, in order: first those compared for
    // equality, then the date that is sorted or limited, as in Serie, Sucursal, Fecha. An index
    // may go on with further columns and still satisfy the entry.
    const std::pair<const char*, QStringList> cases[] = {
        {"Movimientos", {QStringLiteral("Lanz")}},
        {"Movimientos", {QStringLiteral("Lanz_Caja")}},
        {"Movimientos", {QStringLiteral("Lanz_rh")}},
        {"Movimientos", {QStringLiteral("Cod_Cuenta"), QStringLiteral("Fecha_Cobro")}},
        {"Movimientos", {QStringLiteral("Serie"), QStringLiteral("Sucursal"), QStringLiteral("Fecha")}},
        {"Movimientos", {QStringLiteral("Cod_proyecto"), QStringLiteral("Cod_Tipo_Gasto")}},
        {"Movimientos", {QStringLiteral("Cod_Viatico")}},
        {"Cambio", {QStringLiteral("Fecha")}},
        {"Mensages", {QStringLiteral("Receptor"), QStringLiteral("Estado"), QStringLiteral("Fecha_Envio")}},
        {"Mensages", {QStringLiteral("Emisor")}},
        {"Usuario_Permisos", {QStringLiteral("Cod_Usuario"), QStringLiteral("Permisos")}},
        {"Usuarios", {QStringLiteral("Usuario")}},
    };
    for (const auto& [table, columns] : cases) {
        // The message shows table and columns, since a bare "false" would not tell which index is
        // missing.
        EXPECT_TRUE(hasIndexStartingWith(QString::fromLatin1(table), columns))
            << table << " (" << columns.join(QStringLiteral(", ")).toStdString() << ")";
    }
    // Obs has no index, so the helper has to answer false. This rules out a helper that says true
    // to everything.
    EXPECT_FALSE(hasIndexStartingWith(QStringLiteral("Movimientos"), {QStringLiteral("Obs")}))
        << "the check must be able to fail";
}

// ---------------------------------------------------------------------------
// Demo data
// ---------------------------------------------------------------------------

TEST_F(DemoTest, HasTheBranchesAndTheProgramVersion)
{
    // A count of 1 and not "at least 1", so a branch entered twice fails.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sucursal WHERE Sucursal = 'QUELMA'")).toInt(), 1);
    // The same row has to be found with the name in small letters.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sucursal WHERE Sucursal = 'quelma'")).toInt(), 1)
        << "names compare without regard to case";
    // The demo has to carry the same version as the program, just as the reference rows do.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(Version) FROM version")).toInt(), Login::kVersion);
}

// Accounts have to be created after the demo is loaded, so nobody can sign in with a password
// known from the script.
TEST_F(DemoTest, HasNoUserAndSoNoBuiltInPassword)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios")).toInt(), 0);
    // A right left behind for a user number would pass to whoever receives that number later, so
    // this table has to be empty too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario_Permisos")).toInt(), 0);
}

// The travel boxes are checked here against literal texts, while the reference test compares them
// with viaticos::travelBox. A change of a name therefore shows up in this test even if program and
// script were changed together.
TEST_F(DemoTest, HasTheTravelBoxesAndCashBoxesWithMoney)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Cuentas WHERE Cod_Cuenta = '7'")).toString(),
              QStringLiteral("CAJA VIATICOS G$ QLM"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Moneda FROM Cuentas WHERE Cod_Cuenta = '7'")).toString(),
              QStringLiteral("G$"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Cuentas WHERE Cod_Cuenta = '8'")).toString(),
              QStringLiteral("CAJA VIATICOS U$D QLM"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Moneda FROM Cuentas WHERE Cod_Cuenta = '8'")).toString(),
              QStringLiteral("U$D"));
    // At least one cash box and one bank account in each currency.
    for (const QString& banco : {QStringLiteral("0"), QStringLiteral("1")}) {
        // Two values of Banco by two currencies give four combinations, each of which needs at
        // least one account. The demo may hold more.
        for (const QString& moneda : {QStringLiteral("G$"), QStringLiteral("U$D")}) {
            EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM Cuentas WHERE Banco = ? AND Moneda = ?"),
                             {banco, moneda})
                          .toInt(),
                      1)
                << banco.toStdString() << " " << moneda.toStdString();
        }
    }
    // Every bank account has an enabled cheque book.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Cuentas c WHERE c.Banco = '1' AND NOT EXISTS "
                                    "(SELECT 1 FROM Chequeras q WHERE q.Cod_Banco = c.Cod_Cuenta AND q.Habilitada = '1')"))
                  .toInt(),
              0);
    // The central box has an opening balance.
    EXPECT_GT(scalar(QStringLiteral("SELECT SUM(Cuenta_Entrada - Cuenta_Salida) FROM Movimientos WHERE Cod_Cuenta = '1'"))
                  .toDouble(),
              0.0);
}

// Three counts work together: 60 different days inside the window, 60 rows in the whole table, and
// so one row per day with none outside the window.
TEST_F(DemoTest, HasOneRateForEachOfTheLastSixtyDaysEndingToday)
{
    // Both ends of BETWEEN are included, so from 59 days ago up to today there are 60 dates. An
    // interval of 60 days would allow 61.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT Fecha) FROM Cambio "
                                    "WHERE Fecha BETWEEN CURDATE() - INTERVAL 59 DAY AND CURDATE()"))
                  .toInt(),
              60);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Cambio")).toInt(), 60);
    // A rate of zero or below would make conversions between the currencies meaningless, or divide
    // by zero.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Cambio WHERE USD_GS <= 0")).toInt(), 0);
    // The latest rate (highest key) is today's.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Fecha FROM Cambio ORDER BY Cod_Cambio DESC LIMIT 1")).toDate(),
              scalar(QStringLiteral("SELECT CURDATE()")).toDate());
}

// Unlike the reference test, this one writes the codes out as numbers, so it also notices when the
// program's constants change while the demo does not.
TEST_F(DemoTest, HasTheCostCentresAndExpenseTypesUsedByFixedCode)
{
    // These three codes are checked for existence; only centre 7 is compared by name below.
    for (int centre : {2, 3, 7}) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Central_Costo WHERE Cod_Central_Costos = ?"),
                         {QString::number(centre)})
                      .toInt(),
                  1)
            << centre;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Central_Costo WHERE Cod_Central_Costos = '7'")).toString(),
              QStringLiteral("GASTOS CON FUNCIONARIOS"));

    // A nullptr as name means that the type only has to exist within a centre. A text means that
    // the description has to match as well.
    const std::pair<int, const char*> types[] = {{34, nullptr}, {35, nullptr}, {46, nullptr}, {53, "SUELDO BASE"},
                                                 {54, "COMISIONES"}, {87, nullptr}, {97, "ANTECIPOS"},
                                                 {117, "HERRAJES Y OTROS"}, {119, nullptr}, {121, nullptr},
                                                 {149, nullptr}, {176, nullptr}};
    for (const auto& [code, name] : types) {
        SCOPED_TRACE(code);
        // Uses its own query instead of scalar because two columns are read and because a missing
        // row has to be told apart from an empty description.
        QSqlQuery q(db());
        // The inner join returns a row only if the type's centre exists, so a type that points to
        // an unknown centre is reported as missing too.
        q.prepare(QStringLiteral("SELECT t.Descripcion, c.Descripcion FROM Tipo_Gasto t "
                                 "JOIN Central_Costo c ON c.Cod_Central_Costos = t.Cod_Central_Costo "
                                 "WHERE t.Cod_Tipo_Gasto = ?"));
        q.addBindValue(QString::number(code));
        ASSERT_TRUE(q.exec());
        // Stops the test at the first missing type; without a row there is no name to compare.
        ASSERT_TRUE(q.next()) << "missing expense type";
        // The pointer has to be tested before it is converted, since most entries carry none.
        if (name) {
            EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(name));
        }
    }
    // The staff types belong to the staff centre and the order expenses to centre 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tipo_Gasto WHERE Cod_Tipo_Gasto IN ('53','54','97') "
                                    "AND Cod_Central_Costo = '7'"))
                  .toInt(),
              3);
    // Type 117 is the one the order expenses use, and it has to stand in centre 2 and not merely
    // exist.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cod_Central_Costo FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = '117'")).toString(),
              QStringLiteral("2"));
    // The fuel-voucher screen offers the fuel types but 34.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM Tipo_Gasto WHERE Cod_Tipo_Gasto <> '34' "
                                    "AND Descripcion LIKE '%COMBUSTIBLE%'"))
                  .toInt(),
              1);
}

// Repeats the check of the reference rows on the demo and adds two conditions for the list on the
// screen: the mark in Autor and a distinct order.
TEST_F(DemoTest, HasAMenuRowForEveryPermissionCode)
{
    for (int code : kPermissionCodes) {
        // Rows whose Autor is 'X' do not count, so a code that is present but marked that way
        // fails like a missing one.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM menu WHERE Cod_Permiso = ? AND Descripcion <> '' "
                                        "AND Autor <> 'X'"),
                         {code})
                      .toInt(),
                  1)
            << code;
    }
    // As each code was found once above, an equal total means that there are no rows for other
    // codes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM menu")).toInt(), int(std::size(kPermissionCodes)));
    // As many different order values as there are codes, so no two entries share a place and their
    // sequence is unambiguous.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT orden) FROM menu")).toInt(), int(std::size(kPermissionCodes)));
}

TEST_F(DemoTest, HasTheCatalogRowsTheScreensList)
{
    // The only service station of the fuel vouchers is supplier 7.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Proveedor FROM Proveedores WHERE Cod_Proveedores = '7'")).toString().isEmpty());
    // The checks of this kind ask for a minimum and not an exact number, so rows can be added to
    // the demo without touching the test.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM Proveedores")).toInt(), 3);
    // Counts the customers of one branch whose state is not '2', so rows of another branch or in
    // that state do not help to reach the minimum.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Estado_Cliente <> '2' AND Sucursal = 'QUELMA'"))
                  .toInt(),
              2);
    // Only enabled rows count here and in the two checks that follow; a disabled employee, vehicle
    // or deposit would not fill a list.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM Funcionarios WHERE Habilitado = '1'")).toInt(), 3);
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM Vehiculos WHERE Habilitado = '1'")).toInt(), 2);
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM Depositos WHERE Habilitado = '1'")).toInt(), 2);
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM produtos")).toInt(), 3);
    // Three names are asked for and at least three rows expected, which is the least number with
    // which each name can be present once.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM rrhh_Servicios WHERE Descripcion IN ('SUELDO','ANTECIPO','I.P.S.')"))
                  .toInt(),
              3);
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM tipo_mueble_linea")).toInt(), 1);
    // A vehicle that carries stock has its own enabled deposit of the same name and branch.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Vehiculos v WHERE v.Es_Deposito = '1' AND v.Habilitado = '1' "
                                    "AND NOT EXISTS (SELECT 1 FROM Depositos d WHERE d.Cod_Vehiculo = v.Cod_Vehiculo "
                                    "AND d.Descripcion = v.Descripcion AND d.Sucursal = v.Sucursal "
                                    "AND d.Es_Vehiculo = '1' AND d.Habilitado = '1')"))
                  .toInt(),
              0);
}

// Pins the demo project down exactly, because its versions and its payment plan below are compared
// as fixed results and a second project would change the counts.
TEST_F(DemoTest, HasOneListedProjectWithACurrentAmbiente)
{
    // Activo '0' is the state a newly inserted project gets by default, and the one that counts as
    // listed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM proyectos WHERE Activo = '0' AND Sucursal = 'QUELMA'")).toInt(),
              1);
    // The inner join drops a project whose customer does not exist, so a result of 1 shows that
    // the customer of the project is really there.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM proyectos p JOIN Clientes c ON c.Cod_Cliente = p.Cod_Cliente"))
                  .toInt(),
              1);
    // Current versions: the highest Cod_Ord of each ambiente among the rows that have a code.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT MAX(Cod_Ord) FROM proyectos_itens "
                                    "WHERE Cod_Proyecto = 1 AND Orden_Produto <> '' GROUP BY Cod_Proyecto, Cod_Iten) v"))
                  .toInt(),
              2);
    // The stored plan divides the enabled ambientes' total.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Valor) FROM proyectos_forma_pago WHERE Cod_Proyecto = 1 "
                                    "AND Cod_Forma_pago = 1"))
                  .toDouble(),
              scalar(QStringLiteral("SELECT SUM(Valor_total) FROM proyectos_itens WHERE Cod_Proyecto = 1 "
                                    "AND Orden_Produto <> '' AND Habilitado = '0'"))
                  .toDouble());
}

// Each box keeps the sum of its rows, whatever writes the ledger (a screen, another program,
// the administrator by hand): every row written, changed or deleted moves its box's balance
// row in the same statement, and a row that moves no money touches none.
TEST_F(SchemaTest, EachBoxKeepsTheSumOfItsRowsWhateverWritesTheLedger)
{
    // One step of the story: what happens, the statement that does it, and the balances expected
    // afterwards.
    struct Paso {
        const char* que;
        const char* sql;
        const char* saldos;  // every balance row, "box=balance", by box
    };
    // The steps build on each other, so their order cannot be changed. Box 1 shows the arithmetic:
    // 1000.50 in, 300 out gives 700.50, the exit lowered to 200 gives 800.50, and deleting the
    // entry of 1000.50 leaves -200.00. Box 5 takes 10 in and 10 out in one row, moves nothing and
    // gets no balance row.
    const Paso pasos[] = {
        {"an entry", "INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Entrada) VALUES ('TR_B', '1', 1000.50)", "1=1000.50"},
        {"an exit and rows of other boxes, at once",
         "INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Entrada, Cuenta_Salida) VALUES ('TR_C', '1', 0, 300), "
         "('TR_C', '2', 300, 0), ('RH_A', '3', 0, 50)",
         "1=700.50,2=300.00,3=-50.00"},
        {"rows that move no money", "INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Entrada, Cuenta_Salida, Valor) VALUES "
                                    "('G', '4', 0, 0, 9999), ('TR_C', '5', 10, 10, 0)",
         "1=700.50,2=300.00,3=-50.00"},
        {"an amount changed", "UPDATE Movimientos SET Cuenta_Salida = 200 WHERE Cod_Cuenta = '1' AND Cuenta_Salida = 300",
         "1=800.50,2=300.00,3=-50.00"},
        {"a row moved to another box", "UPDATE Movimientos SET Cod_Cuenta = '2' WHERE Cod_Cuenta = '3'",
         "1=800.50,2=250.00,3=0.00"},
        {"a row that moves no money given an amount", "UPDATE Movimientos SET Cuenta_Entrada = 5 WHERE Serie = 'G'",
         "1=800.50,2=250.00,3=0.00,4=5.00"},
        {"other columns changed", "UPDATE Movimientos SET Obs = 'REVISADO', Confirmado_Pendiente = '1'",
         "1=800.50,2=250.00,3=0.00,4=5.00"},
        {"rows deleted", "DELETE FROM Movimientos WHERE Serie IN ('TR_B', 'G')", "1=-200.00,2=250.00,3=0.00,4=0.00"},
    };
    for (const Paso& p : pasos) {
        // The step's description goes into the failure message, since the same two checks run
        // after each statement.
        SCOPED_TRACE(p.que);
        // The statement changes only the ledger; nothing here writes saldos_cuentas, so the
        // balances have to be kept by the database itself.
        exec(QString::fromUtf8(p.sql));
        // Joins all balance rows into one text, so an unexpected row fails as well as a wrong
        // amount. A box emptied by a move or a deletion keeps its row with 0.00, as box 3 does
        // after its row goes to box 2.
        EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Cod_Cuenta, '=', Saldo) ORDER BY Cod_Cuenta) "
                                        "FROM saldos_cuentas"))
                      .toString()
                      .toStdString(),
                  p.saldos);
        // Recalculates the sums from the ledger, independently of the expected texts, and counts
        // the boxes that disagree. The LEFT JOIN keeps a box without a balance row and COALESCE
        // reads it as 0, which is right for box 5. The operator <=> treats NULL as an ordinary
        // value, so a NULL sum counts as a difference instead of being passed over.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT Cod_Cuenta, SUM(Cuenta_Entrada - Cuenta_Salida) AS s "
                                        "FROM Movimientos GROUP BY Cod_Cuenta) m LEFT JOIN saldos_cuentas k "
                                        "ON k.Cod_Cuenta = m.Cod_Cuenta WHERE NOT (COALESCE(k.Saldo, 0) <=> m.s)"))
                      .toInt(),
                  0);
    }
}
