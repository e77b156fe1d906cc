// The money ledger `Movimientos`: every writer and every balance of the system goes through
// here, so that rows are built by column name, document numbers are taken one way, and the
// open-amount and box-balance formulas live in one place.
//
// Writers: build each row with `Row`, take numbers with `next()` inside the operation's
// transaction (`rt::db::transact` on BD_S), insert the rows, and change or delete documents
// with the helpers below (they never touch rows whose number is 0).
#pragma once

#include "runtime/Decimal.h"

#include <QDate>
#include <map>
#include <QStringList>
#include <optional>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariant>
#include <utility>
#include <vector>

namespace ledger {

using rt::Decimal;

// Series codes (`Serie`) this system writes or reads.
namespace serie {
inline const QString G = QStringLiteral("G");          // expense document line
inline const QString C_G = QStringLiteral("C_G");      // cash or cheque payment of an expense
inline const QString PC = QStringLiteral("PC");        // payment of one payable line
inline const QString L_PC = QStringLiteral("L_PC");    // cash side of a payable payment
inline const QString CC = QStringLiteral("CC");        // collection of one receivable line
inline const QString L_CC = QStringLiteral("L_CC");    // cash side of a collection
inline const QString CC_C = QStringLiteral("CC_C");    // collection counted with "CC"
inline const QString VM = QStringLiteral("VM");        // project sale instalment
inline const QString TR_C = QStringLiteral("TR_C");    // one side of a box transfer or exchange
inline const QString TR_V_E = QStringLiteral("TR_V_E");  // sending side of an allowance transfer
inline const QString TR_V_R = QStringLiteral("TR_V_R");  // receiving side of an allowance transfer
inline const QString RH = QStringLiteral("RH");        // entry on an employee's account
inline const QString RH_A = QStringLiteral("RH_A");    // advance to an employee out of a box
inline const QString RH_L = QStringLiteral("RH_L");    // settlement of an account item
inline const QString RH_LC = QStringLiteral("RH_LC");  // cash side of a settlement
inline const QString C = QStringLiteral("C");          // purchase document
inline const QString CH = QStringLiteral("CH");        // further payable document
inline const QString DM = QStringLiteral("DM");
inline const QString P_DM = QStringLiteral("P_DM");
inline const QString PA = QStringLiteral("PA");
inline const QString C_C_C = QStringLiteral("C_C_C");
inline const QString C_V_C = QStringLiteral("C_V_C");
}  // namespace serie

// Currencies.
inline const QString kGs = QStringLiteral("G$");
inline const QString kUsd = QStringLiteral("U$D");

// One row of `Movimientos`, its columns named. Columns not set take the table's defaults
// (0 for amounts and numbers, '0' for codes and flags, '' for texts). Naming a column the
// table does not have is a programming error and throws std::logic_error.
class Row {
public:
    explicit Row(const QString& serie);

    Row& set(const char* column, const QString& text);
    Row& set(const char* column, const char* text) { return set(column, QString::fromUtf8(text)); }
    // A text the program composes (a caption followed by a name, a number or an
    // observation stored whole elsewhere), cut to the column's width as `cutToColumn` does.
    // What the user typed and is stored as typed goes through `set`, checked at the save.
    Row& setComposed(const char* column, const QString& text);
    Row& set(const char* column, const Decimal& amount);
    Row& set(const char* column, qint64 number);
    Row& set(const char* column, int number) { return set(column, qint64(number)); }
    Row& set(const char* column, const QDate& day);
    Row& set(const char* column, const QTime& time);
    // NULL (for a date left empty).
    Row& setNull(const char* column);

    // The value set for a column (invalid when not set).
    QVariant value(const char* column) const;
    bool has(const char* column) const;

    // Inserts the row through `conn`; returns the key the database gave it.
    qint64 insert(QSqlDatabase conn) const;
    // Rewrites the columns set here on the row whose key is `codMovimientos` (the other
    // columns keep their values). Returns the rows changed (0 when the row is gone).
    int update(QSqlDatabase conn, qint64 codMovimientos) const;

private:
    Row& put(const char* column, QVariant v);
    std::vector<std::pair<QString, QVariant>> cols_;
};

// True when `column` is a column of `Movimientos`.
bool isColumn(QStringView column);
// The characters a text column of `Movimientos` holds (0 for a column that holds no text or
// is not one of the table's).
int columnWidth(QStringView column);
// `text` cut to the characters `column` holds, as a lax server stored it; whole when it fits.
// For a text the program composes into the column, never for what the user typed.
QString cutToColumn(const char* column, const QString& text);

// Document numbers. `next` must run inside the writing transaction on `conn`: the number is
// the greater of the counter plus one and the highest in use plus one, and the counter row's
// update holds every other writer of that number until the transaction ends.
enum class Number { Lanz, LanzCaja, LanzRh };
qint64 next(QSqlDatabase conn, Number which);
// `count` consecutive numbers for the documents of one operation; returns the first.
qint64 next(QSqlDatabase conn, Number which, int count);

// Open amount of document `lanz`: Sum(`Valor` - `Valor_Pago`) over the rows carrying it.
Decimal openAmount(QSqlDatabase conn, qint64 lanz);

// Box balances: Sum(`Cuenta_Entrada` - `Cuenta_Salida`) of the box's rows, whatever their
// series and state (all time; before a day; the entries and exits of one day). A row without a
// collection date (a date of zeros in a moved database, which the earlier server counted as
// the earliest of all) counts before every day, so that the balance after a day's movements
// is the box's balance.
Decimal boxBalance(QSqlDatabase conn, const QString& codCuenta);
Decimal boxBalanceBefore(QSqlDatabase conn, const QString& codCuenta, const QDate& day);
struct DayTotals {
    Decimal entrada;
    Decimal salida;
};
DayTotals boxDay(QSqlDatabase conn, const QString& codCuenta, const QDate& day);
// The entries and exits of the days from `from` to `to`, both included (none when `to` is
// before `from`).
DayTotals boxPeriod(QSqlDatabase conn, const QString& codCuenta, const QDate& from, const QDate& to);

// The locks of a write that moves money are taken in one order: the turns of what it decides
// on (documents, parties, accounts, allowances), then the counters it holds or takes, in one
// order (the cash documents', the documents', the employee accounts'), and only
// then the rest: the turns of the cheque book and of the box it pays out of, the balances of
// the boxes (the rows of `saldos_cuentas`, which the ledger's triggers change with every row
// that moves money), the ledger's rows it reads under lock (the documents it pays or
// collects, the items it settles) and the rows it reads with shared locks (a cheque book's).
// Every writer into a box holds the cash documents' counter first, so none of the rest is
// held by another such writer meanwhile. So no two writes wait for each other in a circle.
// A write that locks rows of a number it did not take, and then adds rows beside them (a
// payment or a collection of a document, a settlement of an employee's items), holds that
// number's counter too before it locks them (a transfer's confirmation, which adds none,
// holds the cash documents' one): the locks of those reads cover the room beside them in
// the ledger's index of that number, where the writer of the next number inserts after
// reading the highest one in use under lock.
//
// Inside a transaction that is about to take money out of a box: takes the cash documents'
// counter (holdCashCounter), then the box's turn, so that every other writer doing the same
// waits (on every node of a cluster too), and returns the box's balance as committed now
// (not as the transaction's snapshot saw it), read from its one balance row under lock: the
// same cost whatever the box's history.
Decimal lockedBoxBalance(QSqlDatabase conn, const QString& codCuenta);
// Takes the cash documents' counter (`Lanz_Caja`) for the transaction without using a number:
// a write that changes a box's balance without numbering a cash document (a deletion) takes
// it before its rows change a balance, as every writer into a box does. Outside a
// transaction it does nothing.
void holdCashCounter(QSqlDatabase conn);
// Holds each of `which` for the transaction without using a number, in the counters' one
// order above whatever the order given. Outside a transaction it does nothing.
void holdCounters(QSqlDatabase conn, std::vector<Number> which);

// State of a document (every row with that `Lanz`, never a row with `Lanz` 0). Returns the
// rows changed.
int setDocumentState(QSqlDatabase conn, qint64 lanz, const QString& regStatus, const QString& confirmado);

// Deletions; rows whose number is 0 are never touched. Return the rows deleted.
int deleteDocument(QSqlDatabase conn, qint64 lanz);
int deleteAccountItem(QSqlDatabase conn, qint64 lanzRh);

// ---------------------------------------------------------------- documents and formulas

// The series whose rows make up an expense document: its line, its cash or cheque payment
// and its payments through the payables screen. State changes and deletions of an expense
// touch only these, whatever else might carry the same number.
const QStringList& expenseSeries();
// Rows that count as a supplier's payables / a customer's receivables (with
// `Confirmado_Pendiente` '1'; payables also `Credito_contado` '1').
const QStringList& payableSeries();
const QStringList& receivableSeries();

// The turn of one document (every row carrying its `Lanz`): the writers that change or
// delete a document, or set it back to pending, and the postings that pay or collect it take
// it before they lock its rows, so that two of them conflict on every node of a cluster.
void takeDocumentTurn(QSqlDatabase conn, qint64 lanz);

// One expense document. An existing database may hold two documents of one series under one
// number (its earlier program numbered without a lock). Every row of an expense document,
// its "G" line, its cash or cheque payment ("C_G") and its payments through the payables
// screen ("PC"), carries the document's number and its supplier, so the two name its rows;
// an action never names them by the number alone.
struct ExpenseDoc {
    qint64 lanz = 0;
    QString codProveedor;
};

// The refusal of an action on rows of a number that cannot be told apart.
QString repeatedNumberMessage(qint64 number, const QString& action);

// The "G" line of an expense document (the row whose key `codMovimientos` the screen loaded),
// read with a lock inside the writing transaction, so that a state change is decided on the
// state as it is now and made once. The lock takes the document's turn first (the one
// `openDocuments` takes for each document it pays), so that a change of the document and a
// payment of it conflict on every node of a cluster. None when that row is gone or no longer
// the "G" line of number `lanz`.
struct ExpenseLine {
    qint64 codMovimientos = 0;
    qint64 lanz = 0;
    QString regStatus;
    QString confirmado;
    QString credito;  // `Credito_contado`
    QString moneda;
    Decimal valor;
    QString codProveedor;
    QString produto;
    // Another "G" line carries the same number and supplier: the payments and state rows
    // of the two cannot be told apart.
    bool repeated = false;
    bool pending() const { return confirmado != QLatin1String("1"); }
    ExpenseDoc doc() const { return {lanz, codProveedor}; }
};
// `counters` are held (holdCounters) after the document's turn and before its rows are read.
std::optional<ExpenseLine> lockExpenseLine(QSqlDatabase conn, qint64 lanz, qint64 codMovimientos,
                                           const std::vector<Number>& counters = {});
// The same line read without a lock (what a screen checks before it asks its question).
std::optional<ExpenseLine> expenseLine(QSqlDatabase conn, qint64 lanz, qint64 codMovimientos);

// State of an expense document: `Reg_Status` and `Confirmado_Pendiente` of its rows of the
// expense series. Returns the rows changed.
int setExpenseState(QSqlDatabase conn, const ExpenseDoc& doc, const QString& regStatus, const QString& confirmado);
// Deletes the document's rows of the expense series. Returns the rows deleted.
int deleteExpenseDocument(QSqlDatabase conn, const ExpenseDoc& doc);
// The keys and series of the document's rows of `series` (of the expense series), read with
// a lock, in key order.
std::vector<std::pair<qint64, QString>> lockExpenseRows(QSqlDatabase conn, const ExpenseDoc& doc,
                                                        const QStringList& series);
// True when the payables screen has paid part of the document ("PC" rows), read with a
// lock so that no payment slips in before the caller's change.
bool hasPayablePayments(QSqlDatabase conn, const ExpenseDoc& doc);
// The refusal of deleting an expense that a finished purchase order or fuel voucher names
// as its payable ("ESTE GASTO FUE GENERADO POR ..."), none when nothing names it. An order
// names each document its FINALIZAR wrote: the last in `orden_compra.Lanz_Gasto`, every one
// of them (one per project) by the line text "ORDEN COMPRA Nº <order>"; a voucher names its
// document in `control_vale_combustibles.Lanz`. Read with a lock inside the deleting
// transaction when `lock`.
std::optional<QString> expenseOrigin(QSqlDatabase conn, const ExpenseLine& line, bool lock);

// ---------------------------------------------------------------- cash operations

// One cash operation as the cash-box screen shows it: the rows of cash document `lanzCaja`
// on box `codCuenta` (with the other side of a transfer between boxes), and the source
// documents its payments set back to pending when it is deleted (the expense line a "C_G"
// row paid, the purchase, sale or document of a "C_C_C", "C_V_C" or "P_DM" row), each found
// by its number and the party the payment carries.
struct CashOperation {
    std::vector<qint64> rows;       // keys of the operation's rows
    std::vector<qint64> documents;  // numbers of the documents it sets back, ascending
    // The source rows set back: the key and the state columns written.
    struct SetBack {
        qint64 codMovimientos = 0;
        bool expense = false;  // an expense line: `Reg_Status` back to '1' as well
    };
    std::vector<SetBack> setBacks;
    // The number whose rows cannot be told apart (a second operation of `lanzCaja` on the
    // box, or two source documents of one number and party); 0 when none.
    qint64 repeatedNumber = 0;
};
// Reads the operation. With `lock`, inside the deleting transaction once
// takeCashOperationTurns has taken the source documents' turns: the rows are locked.
CashOperation cashOperation(QSqlDatabase conn, qint64 lanzCaja, const QString& codCuenta, bool lock);
// Inside the deleting transaction, before any of the operation's rows is locked: the turns
// of the employees' accounts its rows open items of, then of the documents it sets back
// (ascending; read without locks: a row's series, numbers and employee never change), then
// the cash documents' counter, in the order above, so that the locked reads and the
// deletion that follow never wait for a writer that holds one of them.
void takeCashOperationTurns(QSqlDatabase conn, qint64 lanzCaja, const QString& codCuenta);
// Deletes the operation's rows and sets back its sources. Returns the rows deleted.
int deleteCashOperation(QSqlDatabase conn, const CashOperation& op);

// ---------------------------------------------------------------- receivables and payables

// The open documents of one party in one currency, as the receivables screen (a customer's
// sale and collection rows) and the payables screen (a supplier's rows bought on credit and
// their payments) list and settle them: confirmed rows only.
struct OpenScope {
    enum Side { Receivable, Payable };
    Side side = Receivable;
    QString party;   // `Cod_Cliente` / `Cod_Proveedor`: the register's own code ("7", never a typed "007")
    QString moneda;
};
// The condition on the rows of a side's documents, with one placeholder for the party and
// one for the currency (columns unqualified).
QString openCondition(OpenScope::Side side);
// The rows of one document as the side lists it: its number together with the party and
// the currency (placeholders in that order: number, party, currency). An old database may
// hold two documents of one number; the party and the currency tell them apart, so that a
// posting reads and changes the rows of the document it settles, never the other one.
QString documentCondition(OpenScope::Side side);
// The open amount, Sum(`Valor` - `Valor_Pago`) of the rows the scope counts, of each document
// of `lanzs` (0 for a document with no such row). With `lock`, inside the writing transaction:
// the party's turn is taken first, so that every other collection or payment of the party
// waits until this transaction ends (on every node of a cluster too), and the rows are read
// with a locking read, so that the amounts are the ones committed now; each document's own
// turn is taken before its rows are read (in ascending order of the documents), so that a
// change or deletion of the document on another node of a cluster conflicts with it. Every
// turn is taken before any row is read; `counters` are held after the turns and before the
// rows.
std::map<qint64, Decimal> openAmounts(QSqlDatabase conn, const OpenScope& scope, const std::vector<qint64>& lanzs,
                                      bool lock, const std::vector<Number>& counters = {});
// The same, and whether each document is still there: it still has a row of one of the
// side's series, whatever its party, currency or state. A document with no such row left
// was deleted.
struct OpenDocument {
    Decimal open;
    bool exists = false;
};
std::map<qint64, OpenDocument> openDocuments(QSqlDatabase conn, const OpenScope& scope,
                                             const std::vector<qint64>& lanzs, bool lock,
                                             const std::vector<Number>& counters = {});

// ---------------------------------------------------------------- employee accounts

// The refusal of a deletion that would leave an account item half there.
QString paidItemMessage();
// The turn of employee `codFuncionario`'s account: every writer that rests on what the
// account's items hold (a settlement, the deletion of an item or of the cash document that
// opened one) takes it inside its transaction, so that two of them conflict on a cluster too.
void takeAccountTurn(QSqlDatabase conn, const QString& codFuncionario);
// True when account item `lanzRh` of employee `codFuncionario` has a row that settles it
// ("RH_L"), moved money of a box or ties it to an allowance, leaving out the rows of cash
// document `exceptLanzCaja` (0: none left out). Such an item is never deleted in part.
// Read with a lock (inside the deleting transaction) when `lock`; the locked read takes the
// account's turn first.
bool accountItemPaid(QSqlDatabase conn, qint64 lanzRh, const QString& codFuncionario, qint64 exceptLanzCaja,
                     bool lock);
// True when a row of cash document `lanzCaja` opens an account item (its entry, not a
// settlement line) that accountItemPaid holds outside that document: deleting the document
// would leave the item's settlement without its entry.
bool cashOperationOpensPaidItem(QSqlDatabase conn, qint64 lanzCaja, bool lock);

// Factory cost of a project: Sum(`Valor_Pago`) of its "C_G" rows of expense type "176",
// dollar rows converted to guaraníes at the rate stored on the row. nullopt when the
// project has no such row (a cost of 0 is a cost).
std::optional<Decimal> factoryCost(QSqlDatabase conn, const QString& codProyecto);

// Divides `total` in proportion to `weights` (all > 0 in sum), each share rounded half away
// from zero to `decimals` places, the last share taking what the rounding left, so that the
// shares add up to `total` exactly. Equal weights give equal shares.
std::vector<Decimal> splitAmount(const Decimal& total, const std::vector<Decimal>& weights, int decimals);

// ---------------------------------------------------------------- travel allowances

// The condition (columns unqualified) of a row tied to a travel allowance: it carries the
// allowance's number in `Cod_Viatico`. The account items of the human-resources screen and
// the cash documents of the cash-box screen are held by one and the same test.
QString allowanceTie();
// The refusal of deleting a cash document that belongs to a travel allowance.
QString allowanceDocumentMessage();
// True when cash document `lanzCaja` belongs to a travel allowance, whose money moves only
// through the allowance screen: the transfer that funded an allowance or returned its
// money ("TR_V_E"/"TR_V_R", or the opening document an allowance row names), an advance
// tied to an allowance ("RH_A"), any other row tied to one, and the payment of a travel
// expense ("C_G") once its allowance is no longer pending (finished, or not there). With
// `lock`, inside the deleting transaction: each allowance the answer rests on is read with
// a lock and its turn is taken ("control_viaticos.<number>", as every writer of the
// allowance does), so that the answer holds until the transaction ends, on every node of a
// cluster too.
bool cashOperationOfAllowance(QSqlDatabase conn, qint64 lanzCaja, bool lock);

// ---------------------------------------------------------------- cheque books

// The cheque books in use of a bank account (`Cod_Banco`), newest first.
struct ChequeBook {
    qint64 codChequera = 0;
    QString numero;  // `N_chequera`
};
std::vector<ChequeBook> chequeBooks(QSqlDatabase conn, const QString& codBanco);
// The cheque book of that number in use at that bank account.
std::optional<qint64> chequeBookCode(QSqlDatabase conn, const QString& numero, const QString& codBanco);
// The free numbers of a book in a box: every number of its range not yet written as
// `N_cheque` on a row of that book and box, ascending. An unknown or disabled book has none.
std::vector<qint64> freeCheques(QSqlDatabase conn, qint64 codChequera, const QString& codCuenta);
// True when the cheque number is already written on a row of that book and box. Called
// inside a transaction: takes the book's turn, so every other payment by cheque from this book
// waits until this transaction ends (on every node of a cluster too) and the answer holds;
// the cash documents' counter (holdCashCounter) comes before the book's turn.
bool chequeUsed(QSqlDatabase conn, qint64 codChequera, const QString& codCuenta, qint64 numero);

}  // namespace ledger
