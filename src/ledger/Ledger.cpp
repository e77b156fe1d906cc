#include "ledger/Ledger.h"

#include "runtime/Db.h"

#include <QHash>
#include <algorithm>
#include <QSet>
#include <set>
#include <stdexcept>

namespace ledger {

namespace {

// Every column of `Movimientos` a writer may name (the key and the server-kept times are
// not among them), with the characters a text column holds as db/schema.sql declares it
// (0 for a column that holds no text).
struct Column {
    const char* name;
    int width;
};
const Column kColumns[] = {
    {"Serie", 10}, {"Fecha", 0}, {"Venc", 0}, {"Cod_Cliente", 20}, {"Cliente", 255},
    {"Cod_Produto", 20}, {"Produto", 255}, {"Lanz", 0}, {"Factura_Legal", 60}, {"Cantidad", 0},
    {"Precio_Unitario", 0}, {"Valor", 0}, {"Recibo", 60}, {"Descuento_Valor", 0}, {"Usuario", 60},
    {"Sucursal", 60}, {"Clase_Movimiento", 20}, {"Cod_Cuenta", 20}, {"Cuenta", 255}, {"Obs", 1000},
    {"Reg_Status", 1}, {"Confirmado_Pendiente", 1}, {"Ciudad", 100}, {"Cod_Vendedor", 20},
    {"Vendedor", 255}, {"Valor_Pago", 0}, {"Cuenta_Entrada", 0}, {"Cuenta_Salida", 0},
    {"Valor_Exenta", 0}, {"Valor_Iva_5", 0}, {"Valor_Iva_10", 0}, {"Cod_Central_Costo", 20},
    {"Central_Costo", 255}, {"Cod_Tipo_Gasto", 20}, {"Tipo_Gasto", 255}, {"Fecha_Cobro", 0},
    {"Hora", 0}, {"Con_Factura", 1}, {"Cod_Vehiculo", 20}, {"Vehiculo", 255}, {"Moneda", 5},
    {"Credito_contado", 1}, {"Lanz_Caja", 0}, {"Cod_Funcionario", 20}, {"Funcionario", 255},
    {"Cod_Asiento_rh", 20}, {"Asiento_rh", 255}, {"RH_Credito", 0}, {"RH_Debito", 0}, {"Lanz_rh", 0},
    {"Debito_Credito_rh", 1}, {"Cambio", 0}, {"Cod_Proveedor", 20}, {"Proveedor", 255},
    {"Doc_descuento", 60}, {"Cod_Chequera", 20}, {"N_chequera", 30}, {"N_cheque", 30},
    {"Cod_proyecto", 20}, {"Proyecto", 255}, {"Ruc", 40}, {"Valor_Iva_100", 0}, {"Kilometrage", 30},
    {"Pago_Cheque", 1}, {"Fobrix", 1}, {"Cod_Viatico", 20}, {"Pago_Adelantado_Credito", 0},
    {"Stock_Entrada", 0}, {"Stock_Salida", 0}, {"Deposito", 20}, {"Precio", 0}, {"Conmodato", 60},
    {"Cod_Tecnico_2", 20}, {"Tipo_Serv", 60}, {"Internet_Venta_Servicio", 60},
};

const QHash<QString, int>& columns()
{
    static const QHash<QString, int> map = [] {
        QHash<QString, int> m;
        for (const Column& c : kColumns) m.insert(QString::fromLatin1(c.name), c.width);
        return m;
    }();
    return map;
}

Decimal dec(const QVariant& v)
{
    return Decimal::fromVariant(v);
}

}  // namespace

bool isColumn(QStringView column)
{
    return columns().contains(column.toString());
}

int columnWidth(QStringView column)
{
    return columns().value(column.toString(), 0);
}

QString cutToColumn(const char* column, const QString& text)
{
    const auto it = columns().constFind(QString::fromLatin1(column));
    if (it == columns().constEnd()) throw std::logic_error(std::string("Movimientos has no column ") + column);
    const int width = it.value();
    if (width <= 0 || text.size() <= width) return text;
    // The column counts characters: a character outside the basic plane is one of them,
    // and is never split.
    qsizetype end = 0;
    for (int n = 0; n < width && end < text.size(); ++n)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

Row::Row(const QString& serie)
{
    put("Serie", serie);
}

Row& Row::put(const char* column, QVariant v)
{
    const QString name = QString::fromLatin1(column);
    if (!columns().contains(name)) throw std::logic_error(std::string("Movimientos has no column ") + column);
    for (auto& c : cols_) {
        if (c.first == name) {
            c.second = std::move(v);
            return *this;
        }
    }
    cols_.emplace_back(name, std::move(v));
    return *this;
}

Row& Row::set(const char* column, const QString& text)
{
    return put(column, text.isNull() ? QString(QStringLiteral("")) : text);
}

Row& Row::setComposed(const char* column, const QString& text)
{
    return set(column, cutToColumn(column, text));
}

Row& Row::set(const char* column, const Decimal& amount)
{
    return put(column, amount.toSql(2));
}

Row& Row::set(const char* column, qint64 number)
{
    return put(column, number);
}

Row& Row::set(const char* column, const QDate& day)
{
    return put(column, day.isValid() ? QVariant(day) : QVariant());
}

Row& Row::set(const char* column, const QTime& time)
{
    return put(column, time.isValid() ? QVariant(time.toString(QStringLiteral("HH:mm:ss"))) : QVariant());
}

Row& Row::setNull(const char* column)
{
    return put(column, QVariant());
}

QVariant Row::value(const char* column) const
{
    const QString name = QString::fromLatin1(column);
    for (const auto& c : cols_)
        if (c.first == name) return c.second;
    return {};
}

bool Row::has(const char* column) const
{
    const QString name = QString::fromLatin1(column);
    for (const auto& c : cols_)
        if (c.first == name) return true;
    return false;
}

qint64 Row::insert(QSqlDatabase conn) const
{
    // Column names come from the checked list above, never from typed text.
    QStringList names;
    QStringList marks;
    QVariantList binds;
    for (const auto& c : cols_) {
        names << QLatin1Char('`') + c.first + QLatin1Char('`');
        marks << QStringLiteral("?");
        binds << c.second;
    }
    const QString sql = QStringLiteral("INSERT INTO Movimientos (%1) VALUES (%2)")
                            .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    QSqlQuery q = rt::db::exec(conn, sql, binds);
    return q.lastInsertId().toLongLong();
}

int Row::update(QSqlDatabase conn, qint64 codMovimientos) const
{
    QStringList sets;
    QVariantList binds;
    for (const auto& c : cols_) {
        sets << QLatin1Char('`') + c.first + QStringLiteral("` = ?");
        binds << c.second;
    }
    binds << codMovimientos;
    const QString sql =
        QStringLiteral("UPDATE Movimientos SET %1 WHERE Cod_Movimientos = ?").arg(sets.join(QLatin1Char(',')));
    return rt::db::execAffected(conn, sql, binds);
}

qint64 next(QSqlDatabase conn, Number which)
{
    return next(conn, which, 1);
}

namespace {

// The ledger's column that holds the number.
QString numberColumn(Number which)
{
    switch (which) {
    case Number::Lanz:
        return QStringLiteral("Lanz");
    case Number::LanzCaja:
        return QStringLiteral("Lanz_Caja");
    case Number::LanzRh:
        return QStringLiteral("Lanz_rh");
    }
    throw std::logic_error("unknown ledger number");
}

}  // namespace

qint64 next(QSqlDatabase conn, Number which, int count)
{
    return rt::db::nextNumbers(conn, QStringLiteral("Movimientos"), numberColumn(which), count);
}

Decimal openAmount(QSqlDatabase conn, qint64 lanz)
{
    return dec(rt::db::scalar(conn,
                              QStringLiteral("SELECT COALESCE(SUM(Valor - Valor_Pago), 0) FROM Movimientos "
                                             "WHERE Lanz = ? AND Lanz <> 0"),
                              {lanz}));
}

Decimal boxBalance(QSqlDatabase conn, const QString& codCuenta)
{
    return dec(rt::db::scalar(conn,
                              QStringLiteral("SELECT COALESCE(SUM(Cuenta_Entrada - Cuenta_Salida), 0) "
                                             "FROM Movimientos WHERE Cod_Cuenta = ?"),
                              {codCuenta}));
}

Decimal boxBalanceBefore(QSqlDatabase conn, const QString& codCuenta, const QDate& day)
{
    return dec(rt::db::scalar(conn,
                              QStringLiteral("SELECT COALESCE(SUM(Cuenta_Entrada - Cuenta_Salida), 0) "
                                             "FROM Movimientos WHERE Cod_Cuenta = ? "
                                             "AND (Fecha_Cobro < ? OR Fecha_Cobro IS NULL)"),
                              {codCuenta, day}));
}

DayTotals boxDay(QSqlDatabase conn, const QString& codCuenta, const QDate& day)
{
    return boxPeriod(conn, codCuenta, day, day);
}

DayTotals boxPeriod(QSqlDatabase conn, const QString& codCuenta, const QDate& from, const QDate& to)
{
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT COALESCE(SUM(Cuenta_Entrada), 0), COALESCE(SUM(Cuenta_Salida), 0) "
                                              "FROM Movimientos WHERE Cod_Cuenta = ? AND Fecha_Cobro BETWEEN ? AND ?"),
                               {codCuenta, from, to});
    DayTotals t;
    if (q.next()) {
        t.entrada = dec(q.value(0));
        t.salida = dec(q.value(1));
    }
    return t;
}

void holdCashCounter(QSqlDatabase conn)
{
    holdCounters(conn, {Number::LanzCaja});
}

void holdCounters(QSqlDatabase conn, std::vector<Number> which)
{
    // A statement sent outside a transaction is one of its own, alone: nothing to order.
    if (!rt::db::inTransaction(conn)) return;
    // The cash documents' counter first: a write that waits for it, behind every writer into
    // a box, then holds no other counter meanwhile.
    const auto rank = [](Number n) { return n == Number::LanzCaja ? 0 : n == Number::Lanz ? 1 : 2; };
    std::sort(which.begin(), which.end(), [&](Number a, Number b) { return rank(a) < rank(b); });
    which.erase(std::unique(which.begin(), which.end()), which.end());
    for (const Number n : which) rt::db::holdNumber(conn, QStringLiteral("Movimientos"), numberColumn(n));
}

Decimal lockedBoxBalance(QSqlDatabase conn, const QString& codCuenta)
{
    // The cash documents' counter first, which every writer into a box holds before its
    // rows change the box's balance row: no save holds a balance, or a read of rows another
    // writer of cash documents inserts next to, while it waits for the counter, and none
    // waits in a circle. Then the box's turn, which serialises the writers that take money
    // out of this box on every node of a cluster too. The balance is the box's one row of
    // `saldos_cuentas`, read with a locking read, which sees what is committed now rather
    // than the snapshot, whatever the box's history.
    holdCashCounter(conn);
    rt::db::takeTurn(conn, QStringLiteral("Cuentas.") + codCuenta);
    return dec(rt::db::scalar(conn,
                              QStringLiteral("SELECT COALESCE(MAX(Saldo), 0) FROM saldos_cuentas "
                                             "WHERE Cod_Cuenta = ? FOR UPDATE"),
                              {codCuenta}));
}

int setDocumentState(QSqlDatabase conn, qint64 lanz, const QString& regStatus, const QString& confirmado)
{
    return rt::db::execAffected(conn,
                                QStringLiteral("UPDATE Movimientos SET Reg_Status = ?, Confirmado_Pendiente = ? "
                                               "WHERE Lanz = ? AND Lanz <> 0"),
                                {regStatus, confirmado, lanz});
}

int deleteDocument(QSqlDatabase conn, qint64 lanz)
{
    return rt::db::execAffected(conn, QStringLiteral("DELETE FROM Movimientos WHERE Lanz = ? AND Lanz <> 0"), {lanz});
}

int deleteAccountItem(QSqlDatabase conn, qint64 lanzRh)
{
    return rt::db::execAffected(conn, QStringLiteral("DELETE FROM Movimientos WHERE Lanz_rh = ? AND Lanz_rh <> 0"),
                                {lanzRh});
}

// ---------------------------------------------------------------- documents and formulas

const QStringList& expenseSeries()
{
    static const QStringList s = {serie::G, serie::C_G, serie::PC};
    return s;
}

const QStringList& payableSeries()
{
    static const QStringList s = {serie::G, serie::C, serie::CH, serie::PC};
    return s;
}

const QStringList& receivableSeries()
{
    static const QStringList s = {serie::VM, serie::CC, serie::CC_C};
    return s;
}

void takeDocumentTurn(QSqlDatabase conn, qint64 lanz)
{
    rt::db::takeTurn(conn, QStringLiteral("Movimientos.documento.") + QString::number(lanz));
}

QString repeatedNumberMessage(qint64 number, const QString& action)
{
    return QStringLiteral("EL NUMERO %1 ESTA REPETIDO EN LA BASE DE DATOS, NO SE PUEDE %2").arg(number).arg(action);
}

namespace {

std::optional<ExpenseLine> readExpenseLine(QSqlDatabase conn, qint64 lanz, qint64 codMovimientos, bool lock,
                                           const std::vector<Number>& counters = {})
{
    if (lanz == 0) return std::nullopt;
    if (lock) {
        takeDocumentTurn(conn, lanz);
        holdCounters(conn, counters);
    }
    const QString forUpdate = lock ? QStringLiteral(" FOR UPDATE") : QString();
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Cod_Movimientos, Reg_Status, Confirmado_Pendiente, Credito_contado, "
                                              "Moneda, Valor, Cod_Proveedor, Produto FROM Movimientos "
                                              "WHERE Cod_Movimientos = ? AND Serie = 'G' AND Lanz = ?") +
                                   forUpdate,
                               {codMovimientos, lanz});
    if (!q.next()) return std::nullopt;
    ExpenseLine l;
    l.codMovimientos = q.value(0).toLongLong();
    l.lanz = lanz;
    l.regStatus = q.value(1).toString();
    l.confirmado = q.value(2).toString();
    l.credito = q.value(3).toString();
    l.moneda = q.value(4).toString();
    l.valor = dec(q.value(5));
    l.codProveedor = q.value(6).toString();
    l.produto = q.value(7).toString();
    l.repeated = rt::db::exists(conn,
                                QStringLiteral("SELECT 1 FROM Movimientos WHERE Serie = 'G' AND Lanz = ? AND Cod_Proveedor = ? "
                                               "AND Cod_Movimientos <> ? LIMIT 1") +
                                    forUpdate,
                                {lanz, l.codProveedor, l.codMovimientos});
    return l;
}

// The condition on a document's rows of the expense series, with placeholders for the
// number and the supplier.
const QString kExpenseRows =
    QStringLiteral("Lanz = ? AND Lanz <> 0 AND Cod_Proveedor = ? AND Serie IN ('G', 'C_G', 'PC')");

}  // namespace

std::optional<ExpenseLine> lockExpenseLine(QSqlDatabase conn, qint64 lanz, qint64 codMovimientos,
                                           const std::vector<Number>& counters)
{
    return readExpenseLine(conn, lanz, codMovimientos, true, counters);
}

std::optional<ExpenseLine> expenseLine(QSqlDatabase conn, qint64 lanz, qint64 codMovimientos)
{
    return readExpenseLine(conn, lanz, codMovimientos, false);
}

int setExpenseState(QSqlDatabase conn, const ExpenseDoc& doc, const QString& regStatus, const QString& confirmado)
{
    return rt::db::execAffected(
        conn, QStringLiteral("UPDATE Movimientos SET Reg_Status = ?, Confirmado_Pendiente = ? WHERE ") + kExpenseRows,
        {regStatus, confirmado, doc.lanz, doc.codProveedor});
}

int deleteExpenseDocument(QSqlDatabase conn, const ExpenseDoc& doc)
{
    // Its payment out of a box changes that box's balance.
    holdCashCounter(conn);
    return rt::db::execAffected(conn, QStringLiteral("DELETE FROM Movimientos WHERE ") + kExpenseRows,
                                {doc.lanz, doc.codProveedor});
}

std::vector<std::pair<qint64, QString>> lockExpenseRows(QSqlDatabase conn, const ExpenseDoc& doc,
                                                        const QStringList& series)
{
    std::vector<std::pair<qint64, QString>> rows;
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Cod_Movimientos, Serie FROM Movimientos WHERE ") + kExpenseRows +
                                   QStringLiteral(" ORDER BY Cod_Movimientos FOR UPDATE"),
                               {doc.lanz, doc.codProveedor});
    while (q.next())
        if (series.contains(q.value(1).toString())) rows.emplace_back(q.value(0).toLongLong(), q.value(1).toString());
    return rows;
}

bool hasPayablePayments(QSqlDatabase conn, const ExpenseDoc& doc)
{
    return rt::db::exists(conn,
                          QStringLiteral("SELECT Cod_Movimientos FROM Movimientos WHERE Serie = 'PC' AND Lanz = ? "
                                         "AND Lanz <> 0 AND Cod_Proveedor = ? LOCK IN SHARE MODE"),
                          {doc.lanz, doc.codProveedor});
}

namespace {

// The number after `prefix` at the start of a line text ("ORDEN COMPRA Nº 12" gives 12).
std::optional<qint64> numberAfter(const QString& text, const QString& prefix)
{
    if (!text.startsWith(prefix)) return std::nullopt;
    const QString rest = text.mid(prefix.size());
    qsizetype n = 0;
    while (n < rest.size() && rest[n].isDigit()) ++n;
    bool ok = false;
    const qint64 v = rest.left(n).toLongLong(&ok);
    if (!ok || v <= 0) return std::nullopt;
    return v;
}

}  // namespace

std::optional<QString> expenseOrigin(QSqlDatabase conn, const ExpenseLine& line, bool lock)
{
    const QString share = lock ? QStringLiteral(" LOCK IN SHARE MODE") : QString();
    // The order whose FINALIZAR wrote the document: the one that keeps its number, or the one
    // its line text names (an order over several projects keeps only its last number).
    QVariant named;
    if (const auto n = numberAfter(line.produto, QStringLiteral("ORDEN COMPRA Nº "))) named = *n;
    const QVariant orden = rt::db::scalar(
        conn,
        QStringLiteral("SELECT Cod_Mov_Orden FROM orden_compra WHERE (Lanz_Gasto = ? AND Lanz_Gasto <> 0 "
                       "AND Cod_Provedor = ?) OR (Cod_Mov_Orden = ? AND Lanz_Gasto <> 0) ORDER BY Cod_Mov_Orden LIMIT 1") +
            share,
        {line.lanz, line.codProveedor, named});
    if (orden.isValid() && !orden.isNull())
        return QStringLiteral("ESTE GASTO FUE GENERADO POR LA ORDEN DE COMPRA Nº ") + orden.toString();
    QVariant vale;
    if (const auto n = numberAfter(line.produto, QStringLiteral("VALE COMBUSTIBLE Nº "))) vale = *n;
    const QVariant v = rt::db::scalar(
        conn,
        QStringLiteral("SELECT Cod_Vale FROM control_vale_combustibles WHERE Lanz = ? AND Lanz <> 0 "
                       "AND (Cod_Surtidor = ? OR Cod_Vale = ?) ORDER BY Cod_Vale LIMIT 1") +
            share,
        {line.lanz, line.codProveedor, vale});
    if (v.isValid() && !v.isNull())
        return QStringLiteral("ESTE GASTO FUE GENERADO POR EL VALE DE COMBUSTIBLE Nº ") + v.toString();
    return std::nullopt;
}

// ---------------------------------------------------------------- cash operations

namespace {

// The series of a transfer between two boxes: its rows on the other box belong to it.
bool transferSerie(const QString& s)
{
    return s == serie::TR_C || s == serie::TR_V_E || s == serie::TR_V_R;
}

// The series of the row that moves the box's money in the operations this system writes:
// each has one on each box (an expense payment, the cash side of a payment, collection or
// settlement, an advance, a transfer). A second one of the number on the box is another
// operation. (A cash document of the earlier program may pay several purchases, sales or
// documents, one row each.)
bool cashSideSerie(const QString& s)
{
    static const QStringList list = {serie::C_G,  serie::L_PC, serie::L_CC,   serie::RH_LC,
                                     serie::RH_A, serie::TR_C, serie::TR_V_E, serie::TR_V_R};
    return list.contains(s);
}

}  // namespace

CashOperation cashOperation(QSqlDatabase conn, qint64 lanzCaja, const QString& codCuenta, bool lock)
{
    CashOperation op;
    if (lanzCaja == 0) return op;
    const QString forUpdate = lock ? QStringLiteral(" FOR UPDATE") : QString();
    struct Fila {
        qint64 key;
        QString serie;
        qint64 lanz;
        bool enCaja;  // on the box, compared as the screen's list compares it
        QString proveedor;
        QString cliente;
    };
    std::vector<Fila> all;
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Cod_Movimientos, Serie, Lanz, Cod_Cuenta = ?, Cod_Proveedor, Cod_Cliente "
                                              "FROM Movimientos WHERE Lanz_Caja = ? AND Lanz_Caja <> 0 "
                                              "ORDER BY Cod_Movimientos") +
                                   forUpdate,
                               {codCuenta, lanzCaja});
    while (q.next())
        all.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toInt() == 1,
                       q.value(4).toString(), q.value(5).toString()});

    // The rows on the box; a transfer takes its other side along.
    std::vector<const Fila*> own;
    bool transfer = false;
    int cashSides = 0;
    for (const Fila& f : all)
        if (f.enCaja) {
            own.push_back(&f);
            if (transferSerie(f.serie)) transfer = true;
            if (cashSideSerie(f.serie)) ++cashSides;
        }
    if (own.empty()) return op;
    if (cashSides > 1) {
        op.repeatedNumber = lanzCaja;
        return op;
    }
    if (transfer) {
        int sides = 0;
        for (const Fila& f : all)
            if (transferSerie(f.serie)) {
                ++sides;
                if (!f.enCaja) own.push_back(&f);
            }
        if (sides > 2) {
            op.repeatedNumber = lanzCaja;
            return op;
        }
    }
    for (const Fila* f : own) op.rows.push_back(f->key);

    // The sources, whose turns takeCashOperationTurns took before any row was locked.
    std::set<qint64> numbers;
    for (const Fila* f : own)
        if (f->lanz != 0 && (f->serie == serie::C_G || f->serie == serie::P_DM || f->serie == serie::C_C_C ||
                             f->serie == serie::C_V_C))
            numbers.insert(f->lanz);
    op.documents.assign(numbers.begin(), numbers.end());
    for (const Fila* f : own) {
        if (!numbers.count(f->lanz)) continue;
        QString source;
        bool line = false;   // an expense has one "G" line: a second one is another document
        bool first = false;  // only the document's first row goes back
        bool byClient = false;
        if (f->serie == serie::C_G) {
            source = serie::G;
            line = true;
        } else if (f->serie == serie::P_DM) {
            source = serie::DM;
            first = true;
        } else if (f->serie == serie::C_C_C) {
            source = serie::C;
        } else if (f->serie == serie::C_V_C) {
            source = serie::VM;
            byClient = true;
        } else {
            continue;
        }
        // The payment names its document's party; a payment without one takes the document
        // of its number when there is only one. Compared by the database, as it compares codes.
        const QString party = byClient ? f->cliente : f->proveedor;
        const bool withParty = !party.isEmpty() && party != QLatin1String("0");
        const QString partyColumn = byClient ? QStringLiteral("Cod_Cliente") : QStringLiteral("Cod_Proveedor");
        QVariantList binds = {source, f->lanz};
        if (withParty) binds << party;
        QSqlQuery s = rt::db::exec(conn,
                                   QStringLiteral("SELECT Cod_Movimientos FROM Movimientos WHERE Serie = ? AND Lanz = ? "
                                                  "AND Lanz <> 0") +
                                       (withParty ? QStringLiteral(" AND ") + partyColumn + QStringLiteral(" = ?") : QString()) +
                                       QStringLiteral(" ORDER BY Cod_Movimientos") + forUpdate,
                                   binds);
        std::vector<qint64> keys;
        while (s.next()) keys.push_back(s.value(0).toLongLong());
        if (keys.empty()) continue;  // the document is gone: nothing to set back
        // A payment without a party names its document only when one party holds the number.
        const bool twoParties =
            !withParty && rt::db::scalar(conn,
                                         QStringLiteral("SELECT COUNT(DISTINCT ") + partyColumn +
                                             QStringLiteral(") FROM Movimientos WHERE Serie = ? AND Lanz = ? AND Lanz <> 0"),
                                         binds)
                                  .toLongLong() > 1;
        if (twoParties || (line && keys.size() > 1)) {
            op.repeatedNumber = f->lanz;
            op.rows.clear();
            op.setBacks.clear();
            return op;
        }
        if (first) keys.resize(1);
        for (qint64 k : keys) op.setBacks.push_back({k, line});
    }
    return op;
}

void takeCashOperationTurns(QSqlDatabase conn, qint64 lanzCaja, const QString& codCuenta)
{
    if (lanzCaja == 0) return;
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT DISTINCT Cod_Funcionario FROM Movimientos WHERE Lanz_Caja = ? "
                                              "AND Lanz_Caja <> 0 AND Lanz_rh <> 0 AND Serie <> 'RH_L' ORDER BY Cod_Funcionario"),
                               {lanzCaja});
    QStringList employees;
    while (q.next()) employees << q.value(0).toString();
    for (const QString& e : employees) takeAccountTurn(conn, e);
    for (qint64 lanz : cashOperation(conn, lanzCaja, codCuenta, false).documents) takeDocumentTurn(conn, lanz);
    holdCashCounter(conn);
}

int deleteCashOperation(QSqlDatabase conn, const CashOperation& op)
{
    // Its rows change the balances of its boxes.
    holdCashCounter(conn);
    int n = 0;
    if (!op.rows.empty()) {
        QVariantList keys;
        for (qint64 key : op.rows) keys << key;
        n = rt::db::execAffected(
            conn, QStringLiteral("DELETE FROM Movimientos WHERE Cod_Movimientos IN (%1)").arg(rt::db::placeholders(keys.size())),
            keys);
    }
    for (const auto& b : op.setBacks)
        rt::db::execAffected(conn,
                             b.expense ? QStringLiteral("UPDATE Movimientos SET Reg_Status = '1', Confirmado_Pendiente = '0' "
                                                        "WHERE Cod_Movimientos = ?")
                                       : QStringLiteral("UPDATE Movimientos SET Confirmado_Pendiente = '0' "
                                                        "WHERE Cod_Movimientos = ?"),
                             {b.codMovimientos});
    return n;
}

// ---------------------------------------------------------------- receivables and payables

QString openCondition(OpenScope::Side side)
{
    if (side == OpenScope::Receivable)
        return QStringLiteral("Cod_Cliente = ? AND Serie IN ('VM', 'CC', 'CC_C') AND Moneda = ? "
                              "AND Confirmado_Pendiente = '1'");
    return QStringLiteral("Cod_Proveedor = ? AND Serie IN ('G', 'C', 'CH', 'PC') AND Credito_contado = '1' "
                          "AND Moneda = ? AND Confirmado_Pendiente = '1'");
}

QString documentCondition(OpenScope::Side side)
{
    return QStringLiteral("Lanz = ? AND Lanz <> 0 AND ") + openCondition(side);
}

std::map<qint64, Decimal> openAmounts(QSqlDatabase conn, const OpenScope& scope, const std::vector<qint64>& lanzs,
                                      bool lock, const std::vector<Number>& counters)
{
    std::map<qint64, Decimal> open;
    for (const auto& [lanz, doc] : openDocuments(conn, scope, lanzs, lock, counters)) open[lanz] = doc.open;
    return open;
}

std::map<qint64, OpenDocument> openDocuments(QSqlDatabase conn, const OpenScope& scope,
                                             const std::vector<qint64>& lanzs, bool lock,
                                             const std::vector<Number>& counters)
{
    std::map<qint64, OpenDocument> open;
    for (qint64 lanz : lanzs) open[lanz] = OpenDocument{};
    if (open.empty()) return open;
    if (lock)
        rt::db::takeTurn(conn, (scope.side == OpenScope::Receivable ? QStringLiteral("Cobros.") : QStringLiteral("Pagos.")) +
                                   scope.party);
    const QString forUpdate = lock ? QStringLiteral(" FOR UPDATE") : QString();
    const QString sql = QStringLiteral("SELECT COALESCE(SUM(Valor - Valor_Pago), 0) FROM Movimientos WHERE ") +
                        documentCondition(scope.side) + forUpdate;
    const QString there = QStringLiteral("SELECT 1 FROM Movimientos WHERE Lanz = ? AND Lanz <> 0 AND Serie IN ") +
                          (scope.side == OpenScope::Receivable ? QStringLiteral("('VM', 'CC', 'CC_C')")
                                                               : QStringLiteral("('G', 'C', 'CH', 'PC')")) +
                          QStringLiteral(" LIMIT 1") + forUpdate;
    // In ascending order of the documents, so that two writers lock them in one order; every
    // document's turn is taken, and the counters held, before any of their rows is locked.
    if (lock) {
        for (const auto& [lanz, doc] : open)
            if (lanz != 0) takeDocumentTurn(conn, lanz);
        holdCounters(conn, counters);
    }
    for (auto& [lanz, doc] : open) {
        doc.open = dec(rt::db::scalar(conn, sql, {lanz, scope.party, scope.moneda}));
        doc.exists = rt::db::exists(conn, there, {lanz});
    }
    return open;
}

// ---------------------------------------------------------------- employee accounts

QString paidItemMessage()
{
    return QStringLiteral("ESTE ASIENTO YA TIENE PAGOS O MOVIMIENTOS DE CAJA Y NO PUEDE SER ELIMINADO");
}

void takeAccountTurn(QSqlDatabase conn, const QString& codFuncionario)
{
    rt::db::takeTurn(conn, QStringLiteral("Funcionarios.cuenta.") + codFuncionario.trimmed());
}

bool accountItemPaid(QSqlDatabase conn, qint64 lanzRh, const QString& codFuncionario, qint64 exceptLanzCaja,
                     bool lock)
{
    if (lock) takeAccountTurn(conn, codFuncionario);
    return rt::db::exists(conn,
                          QStringLiteral("SELECT 1 FROM Movimientos WHERE Lanz_rh = ? AND Lanz_rh <> 0 AND Cod_Funcionario = ? "
                                         "AND (Serie = 'RH_L' OR Lanz_Caja <> 0 OR ") + allowanceTie() + QStringLiteral(") "
                                         "AND (? = 0 OR Lanz_Caja <> ?)") +
                              (lock ? QStringLiteral(" FOR UPDATE") : QString()),
                          {lanzRh, codFuncionario, exceptLanzCaja, exceptLanzCaja});
}

bool cashOperationOpensPaidItem(QSqlDatabase conn, qint64 lanzCaja, bool lock)
{
    // The items whose entry is a row of the document (an advance out of a box, say); a
    // settlement line of the document only reopens its item when the document goes.
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Lanz_rh, Cod_Funcionario FROM Movimientos WHERE Lanz_Caja = ? "
                                              "AND Lanz_Caja <> 0 AND Lanz_rh <> 0 AND Serie <> 'RH_L' ORDER BY Lanz_rh") +
                                   (lock ? QStringLiteral(" FOR UPDATE") : QString()),
                               {lanzCaja});
    std::vector<std::pair<qint64, QString>> items;
    while (q.next()) items.emplace_back(q.value(0).toLongLong(), q.value(1).toString());
    for (const auto& [lanzRh, funcionario] : items)
        if (accountItemPaid(conn, lanzRh, funcionario, lanzCaja, lock)) return true;
    return false;
}

std::optional<Decimal> factoryCost(QSqlDatabase conn, const QString& codProyecto)
{
    QSqlQuery q = rt::db::exec(
        conn,
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CASE WHEN Moneda = 'U$D' AND Cambio > 0 THEN Valor_Pago * Cambio "
                       "ELSE Valor_Pago END), 0) FROM Movimientos "
                       "WHERE Serie = 'C_G' AND Cod_Tipo_Gasto = '176' AND Cod_proyecto = ?"),
        {codProyecto});
    if (!q.next() || q.value(0).toLongLong() == 0) return std::nullopt;
    return dec(q.value(1));
}

std::vector<Decimal> splitAmount(const Decimal& total, const std::vector<Decimal>& weights, int decimals)
{
    std::vector<Decimal> shares;
    if (weights.empty()) return shares;
    __int128 sum = 0;
    for (const Decimal& w : weights) sum += w.raw();
    if (sum <= 0) throw std::domain_error("shares of a total weight of zero");
    Decimal given;
    for (size_t i = 0; i + 1 < weights.size(); ++i) {
        // total * weight / sum on the raw values, rounded half away from zero.
        const __int128 num = __int128(total.raw()) * weights[i].raw();
        __int128 q = num / sum;
        const __int128 r = num % sum;
        if ((r < 0 ? -r : r) * 2 >= sum) q += num < 0 ? -1 : 1;
        const Decimal share = Decimal::fromRaw(qint64(q)).round(decimals);
        shares.push_back(share);
        given += share;
    }
    shares.push_back(total - given);
    return shares;
}

// ---------------------------------------------------------------- travel allowances

QString allowanceTie()
{
    return QStringLiteral("Cod_Viatico NOT IN ('', '0')");
}

QString allowanceDocumentMessage()
{
    return QStringLiteral("ESTE LANZAMIENTO PERTENECE A UN VIATICO Y NO PUEDE SER ELIMINADO");
}

bool cashOperationOfAllowance(QSqlDatabase conn, qint64 lanzCaja, bool lock)
{
    if (lanzCaja == 0) return false;
    // The opening document of an allowance, even when its rows say nothing of it.
    if (rt::db::exists(conn, QStringLiteral("SELECT 1 FROM control_viaticos WHERE Lanz_Caja = ? AND Lanz_Caja <> 0"),
                       {lanzCaja}))
        return true;
    // Series and allowance number never change on a row, so a plain read tells them; the
    // rows themselves are locked by the deletion afterwards, once the allowances are held.
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Serie, Cod_Viatico, ") + allowanceTie() +
                                   QStringLiteral(" FROM Movimientos WHERE Lanz_Caja = ? AND Lanz_Caja <> 0 "
                                                  "ORDER BY Cod_Movimientos"),
                               {lanzCaja});
    std::set<qint64> pagados;  // allowances a travel expense of the document was paid out of
    while (q.next()) {
        const QString s = q.value(0).toString();
        if (s == serie::TR_V_E || s == serie::TR_V_R) return true;
        if (q.value(2).toInt() == 0) continue;
        if (s != serie::C_G) return true;
        bool numero = false;
        const qint64 viatico = q.value(1).toString().trimmed().toLongLong(&numero);
        if (!numero || viatico <= 0) return true;
        pagados.insert(viatico);
    }
    // In ascending order, so that two writers take the allowances in one order.
    for (qint64 viatico : pagados) {
        const QVariant estado = rt::db::scalar(
            conn,
            QStringLiteral("SELECT ESTADO FROM control_viaticos WHERE Cod_Mov_Viatico = ?") +
                (lock ? QStringLiteral(" FOR UPDATE") : QString()),
            {viatico});
        if (lock) rt::db::takeTurn(conn, QStringLiteral("control_viaticos.") + QString::number(viatico));
        if (!estado.isValid() || estado.isNull() || estado.toString() != QLatin1String("0")) return true;
    }
    return false;
}

// ---------------------------------------------------------------- cheque books

std::vector<ChequeBook> chequeBooks(QSqlDatabase conn, const QString& codBanco)
{
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Cod_Chequera, N_chequera FROM Chequeras WHERE Habilitada = '1' "
                                              "AND Cod_Banco = ? ORDER BY Fecha_Adquisicion DESC, Cod_Chequera DESC"),
                               {codBanco});
    std::vector<ChequeBook> books;
    while (q.next()) books.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return books;
}

std::optional<qint64> chequeBookCode(QSqlDatabase conn, const QString& numero, const QString& codBanco)
{
    const QVariant v = rt::db::scalar(conn,
                                      QStringLiteral("SELECT Cod_Chequera FROM Chequeras WHERE N_chequera = ? "
                                                     "AND Cod_Banco = ? AND Habilitada = '1' ORDER BY Cod_Chequera LIMIT 1"),
                                      {numero, codBanco});
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

std::vector<qint64> freeCheques(QSqlDatabase conn, qint64 codChequera, const QString& codCuenta)
{
    std::vector<qint64> free;
    QSqlQuery r = rt::db::exec(conn,
                               QStringLiteral("SELECT N_ch_Inicio, N_Ch_Fin FROM Chequeras WHERE Habilitada = '1' "
                                              "AND Cod_Chequera = ?"),
                               {codChequera});
    if (!r.next()) return free;
    const qint64 first = r.value(0).toLongLong();
    const qint64 last = r.value(1).toLongLong();
    QSet<qint64> used;
    QSqlQuery u = rt::db::exec(conn,
                               QStringLiteral("SELECT N_cheque FROM Movimientos WHERE Cod_Chequera = ? AND Cod_Cuenta = ?"),
                               {QString::number(codChequera), codCuenta});
    while (u.next()) {
        bool ok = false;
        const qint64 n = u.value(0).toString().trimmed().toLongLong(&ok);
        if (ok) used.insert(n);
    }
    for (qint64 n = first; n <= last && n - first < 100000; ++n)
        if (!used.contains(n)) free.push_back(n);
    return free;
}

bool chequeUsed(QSqlDatabase conn, qint64 codChequera, const QString& codCuenta, qint64 numero)
{
    // The book's rows are read with shared locks, which a writer of cash documents holding
    // the cash documents' counter would wait for as it inserts its rows: the counter comes
    // first, then the book's turn, as the box's turn in lockedBoxBalance.
    holdCashCounter(conn);
    rt::db::takeTurn(conn, QStringLiteral("Chequeras.") + QString::number(codChequera));
    QSqlQuery u = rt::db::exec(conn,
                               QStringLiteral("SELECT N_cheque FROM Movimientos WHERE Cod_Chequera = ? AND Cod_Cuenta = ? "
                                              "LOCK IN SHARE MODE"),
                               {QString::number(codChequera), codCuenta});
    while (u.next()) {
        bool ok = false;
        if (u.value(0).toString().trimmed().toLongLong(&ok) == numero && ok) return true;
    }
    return false;
}

}  // namespace ledger
