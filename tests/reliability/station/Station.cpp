/*
 * Drives the program's own screens as one user at a workstation would, and reports what came of
 * each operation. After instalarRespuestas has put automatic answers in place of the dialogs and
 * entrar has signed the user in, each operation hands its clicks and typing as a lambda to medir.
 * That method runs it, times it, closes the screens, judges the outcome from the boxes shown and
 * collects the ledger rows the user gained. The recorded boxes are one list for the whole process,
 * so operations have to run one after another. Checks and ledger reads use a second database
 * connection, apart from the one the screens work on.
 */
#include "Station.h"

#include "allowances/Control_Viaticos.h"
#include "allowances/Vehiculos_Vale_Combustibles.h"
#include "cash/Cobrar_Cuentas.h"
#include "cash/Ing_Egre_Caja.h"
#include "cash/Pagar_Cuentas.h"
#include "expenses/Lanz_Gasto.h"
#include "hr/RRHH.h"
#include "projects/Control_De_Proyectos.h"
#include "purchasing/Control_Orden_Compra.h"
#include "runtime/Db.h"
#include "runtime/Errors.h"
#include "runtime/Form.h"
#include "runtime/MsgBox.h"
#include "runtime/Settings.h"
#include "session/Crear_Usuario.h"
#include "session/Login.h"
#include "app/Menu_Principal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QKeyEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace station {

namespace {

// The texts of the message boxes shown since the last olvidarBoxes. The responder installed by
// instalarRespuestas appends here, and entrar and medir read it.
QStringList& vistos()
{
    // A function-local static is built on first use, so the list exists whenever the first box
    // appears, whatever the order in which other statics are initialised.
    static QStringList v;
    return v;
}

// Presses and releases Return on the widget. sendEvent delivers at once, so whatever the key
// handlers do has finished when this returns, and callers can go straight on to the next field.
void enter(QWidget* w)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &up);
}

// A choice in a list as the user makes it (the item becomes current, then its click).
bool elegir(rt::ComboBox* c, const QString& text)
{
    // An absent text gives -1 and leaves the list as it was. Callers for whom the choice is
    // essential turn the false into NoEncontrado; gasto ignores it.
    const int i = c->findText(text);
    if (i < 0) return false;
    c->setCurrentIndex(i);
    // In Qt, setCurrentIndex does not emit activated, which is reserved for a choice made by the
    // user. Without this line the slots that react to such a choice would not run.
    emit c->activated(i);
    return true;
}

// A handler run as the runtime runs every event handler: a failure is reported in a box.
void como(const std::function<void()>& handler)
{
    rt::fire(handler);
}

// Finds the first row whose cell in the given column equals the text exactly, or returns -1.
// Callers pass numbers through QString::number, so a cell holding separators or padding would not
// match.
int filaDe(const rt::FlexGrid* g, int col, const QString& text)
{
    // Row 0 is passed over, so a match is 1 or more and the callers' test for r < 0 is enough.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == text) return r;
    return -1;
}

// A refusal the station cannot even start: the document is not where a user would find it.
struct NoEncontrado : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString hoyTexto()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The order screen with the order opened from its list, its lines loaded.
Control_Orden_Compra* ordenAbierta(qint64 orden)
{
    Control_Orden_Compra* f = Control_Orden_Compra::get();
    f->Show();
    // The timers are fired by hand instead of waiting for the event loop. Timer2 comes before the
    // search in the list, and Timer1 only after the click on the row, so each step finds the work
    // of the one before it done.
    f->Timer2->fireIfArmed();
    const int r = filaDe(f->MSHFlexGrid1, 0, QString::number(orden));
    if (r < 0) throw NoEncontrado("the order is not listed");
    f->MSHFlexGrid1->clickCell(r, 1);
    f->Timer1->fireIfArmed();
    return f;
}

// One line of a product typed freely, quantity 1 at `monto`, added with ADICIONAR.
void agregarLinea(Control_Orden_Compra* f, const QString& producto, const QString& monto)
{
    f->Command4->press();
    // Checked before anything is typed: if the panel stayed closed, the operation ends as skipped
    // instead of filling in hidden fields. A box shown by the press is still recorded by medir.
    if (!f->Frame8->isVisibleTo(f)) throw NoEncontrado("the line panel did not open");
    f->Option2->setValue(true);
    como([f] { f->Option2_Click(); });
    f->Text5->setText(producto);
    f->Text4->setText(QStringLiteral("1"));
    f->Text11->setText(monto);
    f->Command11->press();
    f->Timer1->fireIfArmed();
}

// The project screen with the project loaded from the list of its branch.
Control_De_Proyectos* proyectoCargado(qint64 proyecto)
{
    Control_De_Proyectos* f = Control_De_Proyectos::get();
    f->Show();
    f->Timer1->fireIfArmed();
    int r = filaDe(f->MSHFlexGrid1, 0, QString::number(proyecto));
    // The second attempt is made only when the project is missing from the list as first shown:
    // the branch QUELMA is chosen, the timer armed and fired again, and the search repeated. If
    // the branch is not in the combo either, r stays -1 and the next check throws.
    if (r < 0 && elegir(f->Combo4, QStringLiteral("QUELMA"))) {
        rt::arm(f->Timer1);
        f->Timer1->fireIfArmed();
        r = filaDe(f->MSHFlexGrid1, 0, QString::number(proyecto));
    }
    if (r < 0) throw NoEncontrado("the project is not listed");
    f->MSHFlexGrid1->clickCell(r, 1);
    // Both timers are run after the click, Timer10 first, so callers can look at the state of the
    // buttons, such as Command32 or Command8, as soon as this returns.
    f->Timer10->fireIfArmed();
    f->Timer2->fireIfArmed();
    return f;
}

}  // namespace

// Has to run before entrar or any operation: from then on no dialog waits for a person, and each
// message box leaves its text in the list from which medir derives the outcome.
void instalarRespuestas()
{
    rt::setMsgBoxResponder([](const rt::MsgBoxCall& call) {
        vistos() << call.text;
        // The low three bits hold the set of buttons and the higher ones the icon and default
        // button. A question with an icon, 4 + 32 = 36, gives 36 & 7 = 4, which is vbYesNo, and is
        // answered Yes. Any other set of buttons gets OK.
        return (call.buttons & 0x7) == rt::vbYesNo ? int(rt::vbYes) : int(rt::vbOK);
    });
    // An input box is answered with a null string, which counts as empty text. The next two lines
    // make the end action do nothing and have the shell action report success.
    rt::setInputBoxResponder([](const QString&) { return QString(); });
    rt::setEndAction([] {});
    rt::setShellAction([](const QString&) { return true; });
}

// Returns a copy, so a result that has taken the texts keeps them when olvidarBoxes clears the
// list for the next operation.
QStringList boxesVistos()
{
    return vistos();
}

void olvidarBoxes()
{
    vistos().clear();
}

// Turns the result into one JSON object. The ledger rows are written as arrays without keys, so a
// reader depends on the order id, serie, lanz, lanzCaja, lanzRh; a new field belongs at the end.
QJsonObject Resultado::json() const
{
    QJsonObject o;
    o[QStringLiteral("tipo")] = tipo;
    o[QStringLiteral("estado")] = estado;
    o[QStringLiteral("ms")] = ms;
    o[QStringLiteral("boxes")] = QJsonArray::fromStringList(boxes);
    o[QStringLiteral("datos")] = datos;
    o[QStringLiteral("numeros")] = numeros;
    o[QStringLiteral("reintentos")] = reintentos;
    QJsonArray fs;
    for (const Fila& f : filas)
        fs.append(QJsonArray{f.id, f.serie, f.lanz, f.lanzCaja, f.lanzRh});
    o[QStringLiteral("filas")] = fs;
    return o;
}

// Opens the station's read connection and notes where the user's ledger rows stand at the start.
// It throws when the connection cannot be opened, so a constructed station is able to read.
Estacion::Estacion(const QString& login, const QString& password, int indice, quint64 semilla)
    : login_(login), password_(password), indice_(indice), rng_(semilla)
{
    const rt::DbSettings s = rt::Settings::database();
    // The connection has a name of its own: Qt would otherwise register it as the default
    // connection and replace one already held under that name.
    lectura_ = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("estacion_lectura"));
    lectura_.setDatabaseName(s.database);
    lectura_.setUserName(s.user);
    lectura_.setPassword(s.password);
    // A configured socket wins: host, port and CA certificate are then not set at all. Without a
    // socket the connection goes to the host and port, with the CA certificate only if one is
    // given.
    if (!s.socket.isEmpty()) lectura_.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + s.socket);
    else {
        lectura_.setHostName(s.server);
        lectura_.setPort(s.port);
        if (!s.ca.isEmpty()) lectura_.setConnectOptions(QStringLiteral("SSL_CA=") + s.ca);
    }
    if (!lectura_.open()) throw std::runtime_error(("read connection: " + lectura_.lastError().text()).toStdString());
    // Rows that exist before the first operation must not be credited to it, so the highest number
    // of this user is the starting mark. COALESCE turns the NULL of a user without rows into 0,
    // below which no row is looked for.
    ultimaFila_ = rt::db::scalar(lectura_, QStringLiteral("SELECT COALESCE(MAX(Cod_Movimientos), 0) FROM Movimientos "
                                                          "WHERE Usuario = ?"),
                                 {login_})
                      .toLongLong();
}

// Signs in through the login screen. Success is judged by the main menu being loaded and visible,
// not by the absence of boxes. motivo is written only on failure, with the box texts joined by a
// slash, and may be empty if no box appeared.
bool Estacion::entrar(QString& motivo)
{
    olvidarBoxes();
    Login* l = Login::get();
    l->Show();
    l->Text1->setText(login_);
    l->Text2->setText(password_);
    enter(l->Text2);
    if (!Menu_Principal::isLoaded() || !Menu_Principal::get()->isVisible()) {
        motivo = boxesVistos().join(QStringLiteral(" / "));
        return false;
    }
    return true;
}

// Runs one operation and turns it into a Resultado. accion is called before this returns, which is
// why the callers' lambdas may capture their locals by reference. Only NoEncontrado is caught
// here; another exception leaves the method before the screens are unloaded.
Resultado Estacion::medir(const QString& tipo, QJsonObject datos, const std::function<void()>& accion)
{
    Resultado r;
    r.tipo = tipo;
    r.datos = datos;
    olvidarBoxes();
    // The retry counter runs on across operations, so only the difference belongs to this one: 5
    // before and 7 after gives 2.
    const int antes = rt::db::retries();
    QElapsedTimer t;
    t.start();
    bool noEncontrado = false;
    try {
        accion();
    } catch (const NoEncontrado& e) {
        noEncontrado = true;
        // The reason is kept in r.boxes and not in the shared list, so the classification further
        // down does not take it for a box shown by the program.
        r.boxes << QString::fromUtf8(e.what());
    }
    // Taken before the screens are unloaded and the ledger is read, so neither adds to the
    // reported time. Any Unload done inside accion does count.
    r.ms = t.elapsed();
    // The user closes the screen: the next operation opens it afresh, as from the menu.
    QList<rt::Form*> quedan;
    // The menu and the login screen are spared from the unload, so the session opened by entrar is
    // still there for the next operation.
    if (Menu_Principal::peek()) quedan << Menu_Principal::peek();
    if (Login::peek()) quedan << Login::peek();
    rt::Form::unloadAll(quedan);
    // Objects released with deleteLater are destroyed only when their posted event is handled.
    // Sending those events here gets rid of the old screens before the next operation asks for its
    // own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Read after the unload, so retries made while the screens close are counted too. The same
    // goes for the boxes gathered on the next line.
    r.reintentos = rt::db::retries() - antes;
    r.boxes = boxesVistos() + r.boxes;
    // A box that is not a question is a refusal, or a failure when the database failed.
    r.estado = QStringLiteral("done");
    // The worst box decides, whatever the order: a question is passed over, a plain refusal sets
    // refused, and a database text sets failed, which a later refusal cannot lower. With no box,
    // or only questions, the state stays done.
    for (const QString& b : boxesVistos()) {
        if (b.startsWith(QLatin1String("Esta seguro"), Qt::CaseInsensitive)) continue;
        // These two fragments are matched with case, unlike the question's opening words, and they
        // alone separate a failure from a refusal. A change of wording in the program's messages
        // would shift results from failed to refused.
        const bool fallo = b.contains(QLatin1String("BASE DE DATOS")) || b.contains(QLatin1String("CONEXION"));
        if (fallo) r.estado = QStringLiteral("failed");
        else if (r.estado != QLatin1String("failed")) r.estado = QStringLiteral("refused");
    }
    // Comes last and overrides the boxes: an operation that broke off at a missing row, choice or
    // button counts as skipped even if a refusal was shown on the way.
    if (noEncontrado) r.estado = QStringLiteral("skipped");
    // The ledger rows this station added meanwhile (every row carries its user).
    QSqlQuery q = rt::db::exec(lectura_,
                               QStringLiteral("SELECT Cod_Movimientos, Serie, Lanz, Lanz_Caja, Lanz_rh FROM Movimientos "
                                              "WHERE Usuario = ? AND Cod_Movimientos > ? ORDER BY Cod_Movimientos"),
                               {login_, ultimaFila_});
    while (q.next()) {
        r.filas.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(),
                           q.value(3).toLongLong(), q.value(4).toLongLong()});
        // Moves the mark past each row read, so the next operation's query starts after it and no
        // row is reported twice. Rows are read whatever the state, so a refused or failed
        // operation that still left rows shows them in its result.
        ultimaFila_ = std::max(ultimaFila_, q.value(0).toLongLong());
    }
    return r;
}

// ---------------------------------------------------------------- expenses

Resultado Estacion::gasto(const QString& monto)
{
    // Enters a new expense. The values that vary are the amount, today's date and the numbers and
    // text built from indice_, which let the rows of different stations be told apart.
    return medir(QStringLiteral("gasto"), {{QStringLiteral("monto"), monto}}, [&] {
        Lanz_Gasto* f = Lanz_Gasto::get();
        f->Show();
        f->Timer1->fireIfArmed();
        f->Command1->click();
        f->Option2->setChecked(true);
        f->Text3->setText(hoyTexto());
        // setText alone produces no key event, so Return is sent to run whatever the field does on
        // that key. The same holds for the other fields followed by enter.
        enter(f->Text3);
        f->Option6->setChecked(true);
        // Station 3 enters 103, the number guion::empleado(3) gives as well.
        f->Text1->setText(QString::number(100 + indice_));
        f->Text6->setText(monto);
        elegir(f->Combo2, QStringLiteral("G$"));
        f->Text5->setText(QStringLiteral("1"));
        enter(f->Text5);
        elegir(f->Combo3, QStringLiteral("ADMINISTRACION"));
        f->Text11->setText(QStringLiteral("10"));
        enter(f->Text11);
        f->Text18->setText(QStringLiteral("ESTACION %1").arg(indice_));
        f->Combo6->setText(QStringLiteral("NO"));
        f->Command21->click();
        f->Timer1->fireIfArmed();
    });
}

namespace {
// The expense screen with the document loaded from its list, as a user loads it.
Lanz_Gasto* cargarGasto(qint64 lanz)
{
    // Throws when the document is not in the list, so paying, changing, correcting and cancelling
    // an expense all end as skipped when it is not there to be clicked.
    Lanz_Gasto* f = Lanz_Gasto::get();
    f->Show();
    f->Timer1->fireIfArmed();
    const int r = filaDe(f->MSHFlexGrid1, 0, QString::number(lanz));
    if (r < 0) throw NoEncontrado("the expense is not listed");
    f->MSHFlexGrid1->clickCell(r, 1);
    return f;
}
}  // namespace

Resultado Estacion::pagarGasto(qint64 lanz, const QString& caja)
{
    return medir(QStringLiteral("pago_gasto"), {{QStringLiteral("lanz"), lanz}, {QStringLiteral("caja"), caja}}, [&] {
        Lanz_Gasto* f = cargarGasto(lanz);
        f->Command2->click();
        if (!elegir(f->Combo1, caja)) throw NoEncontrado("no such box");
        f->Command6->click();
        f->Timer1->fireIfArmed();
        // Command7 belongs to a second step that is taken only if Frame4 has come up. When
        // Command6 was refused and the frame stayed hidden, nothing more is pressed and the box
        // shown decides the state.
        if (f->Frame4->Visible()) f->Command7->click();
    });
}

Resultado Estacion::modificarGasto(qint64 lanz, const QString& monto)
{
    // Only the amount is typed over; the other fields go back as the screen loaded them.
    return medir(QStringLiteral("modificar_gasto"), {{QStringLiteral("lanz"), lanz}, {QStringLiteral("monto"), monto}}, [&] {
        Lanz_Gasto* f = cargarGasto(lanz);
        f->Command9->click();
        f->Text6->setText(monto);
        f->Command21->click();
        f->Timer1->fireIfArmed();
    });
}

// ---------------------------------------------------------------- the cash-box screen

namespace {
Ing_Egre_Caja* abrirCaja(const QString& caja)
{
    // abrir can give no form at all. That case and an unknown box end alike, as a skipped
    // operation, and the null test has to come first because elegir uses the form.
    Ing_Egre_Caja* f = Ing_Egre_Caja::abrir();
    if (!f || !elegir(f->Combo1, caja)) throw NoEncontrado("no such box");
    return f;
}
}  // namespace

Resultado Estacion::transferencia(const QString& desde, const QString& hacia, const QString& monto)
{
    return medir(QStringLiteral("transferencia"),
                 {{QStringLiteral("desde"), desde}, {QStringLiteral("hacia"), hacia}, {QStringLiteral("monto"), monto}}, [&] {
                     Ing_Egre_Caja* f = abrirCaja(desde);
                     f->Command3->press();
                     // The destination is chosen only after Command3, and Command7 is pressed only
                     // if Frame3 is showing after Command6. A refusal at Command6 therefore leaves
                     // the transfer at that point.
                     if (!elegir(f->Combo3, hacia)) throw NoEncontrado("no such destination");
                     f->Text9->setText(monto);
                     f->Command6->press();
                     if (f->Frame3->Visible()) f->Command7->press();
                 });
}

Resultado Estacion::confirmacion(const QString& caja, qint64 lanzCaja)
{
    return medir(QStringLiteral("confirmacion"), {{QStringLiteral("caja"), caja}, {QStringLiteral("lanz_caja"), lanzCaja}},
                 [&] {
                     Ing_Egre_Caja* f = abrirCaja(caja);
                     // The transfer is looked up by its cash number in the list of the box chosen
                     // by abrirCaja, so caja must be the box that lists it; under another one the
                     // operation is skipped.
                     const int r = filaDe(f->MSHFlexGrid1, 0, QString::number(lanzCaja));
                     if (r < 0) throw NoEncontrado("the transfer is not listed");
                     f->MSHFlexGrid1->clickCell(r, 5);
                     // A stale detail still offers the button: the user presses it.
                     como([f] { f->Command30_Click(); });
                 });
}

Resultado Estacion::cambio(const QString& desde, const QString& hacia, const QString& monto)
{
    return medir(QStringLiteral("cambio"),
                 {{QStringLiteral("desde"), desde}, {QStringLiteral("hacia"), hacia}, {QStringLiteral("monto"), monto}}, [&] {
                     Ing_Egre_Caja* f = abrirCaja(desde);
                     f->Command2->press();
                     if (!elegir(f->Combo4, hacia)) throw NoEncontrado("no such destination");
                     f->Text6->setText(monto);
                     // The handler is called directly and not through the button, so como has to
                     // wrap it: a failure then appears in a box, where medir can see it, and does
                     // not escape as an exception.
                     como([f] { f->Command5_Click(); });
                     if (f->Frame4->Visible()) f->Command8->press();
                 });
}

// ---------------------------------------------------------------- receivables and payables

namespace {
// Serves both the collection and the payment screen through their common base. Typing the number
// is not relied on to start the load: the timer is armed explicitly and fired at once, so the list
// is ready for marcar.
void cargarDeudas(cash::Deudas* s, int parte)
{
    s->Show();
    s->Text1->setText(QString::number(parte));
    rt::arm(s->Timer3);
    s->Timer3->fireIfArmed();
}
void marcar(cash::Deudas* s, qint64 lanz)
{
    const int r = filaDe(s->MSHFlexGrid1, 0, QString::number(lanz));
    if (r < 0) throw NoEncontrado("the document is not listed");
    // The column to click depends on the layout of the grid: 12 when it has 14 columns, otherwise
    // 9. A change in the number of columns has to be followed here, or the click lands on another
    // cell.
    s->MSHFlexGrid1->clickCell(r, s->MSHFlexGrid1->Cols() == 14 ? 12 : 9);
    s->Command3->press();
}
}  // namespace

Resultado Estacion::cobro(int cliente, qint64 lanz, const QString& caja)
{
    return medir(QStringLiteral("cobro"),
                 {{QStringLiteral("cliente"), cliente}, {QStringLiteral("lanz"), lanz}, {QStringLiteral("caja"), caja}}, [&] {
                     Cobrar_Cuentas* s = Cobrar_Cuentas::get();
                     cargarDeudas(s, cliente);
                     marcar(s, lanz);
                     // The box is chosen after the document has been marked. If it is missing, the
                     // operation is skipped before Command4, and the screen with its marked
                     // document is closed by medir.
                     if (!elegir(s->Text14, caja)) throw NoEncontrado("no such box");
                     s->Text4->setText(hoyTexto());
                     s->Text5->setText(QStringLiteral("ESTACION %1").arg(indice_));
                     s->Command4->press();
                     Cobrar_Cuentas::get()->Unload();
                 });
}

Resultado Estacion::pago(int proveedor, qint64 lanz, const QString& caja)
{
    return medir(QStringLiteral("pago"),
                 {{QStringLiteral("proveedor"), proveedor}, {QStringLiteral("lanz"), lanz}, {QStringLiteral("caja"), caja}},
                 [&] {
                     // Same path as cobro but on the payables screen, and without filling in Text4
                     // and Text5.
                     Pagar_Cuentas* s = Pagar_Cuentas::get();
                     cargarDeudas(s, proveedor);
                     marcar(s, lanz);
                     if (!elegir(s->Text14, caja)) throw NoEncontrado("no such box");
                     s->Command4->press();
                     Pagar_Cuentas::get()->Unload();
                 });
}

Resultado Estacion::pagoCheque(int proveedor, qint64 lanz, const QString& banco)
{
    QJsonObject datos{{QStringLiteral("proveedor"), proveedor}, {QStringLiteral("lanz"), lanz}, {QStringLiteral("caja"), banco}};
    // Filled inside the lambda and copied into the result after medir returns, because medir
    // builds its own Resultado and the lambda cannot reach it.
    QJsonObject numeros;
    Resultado r = medir(QStringLiteral("pago_cheque"), datos, [&] {
        Pagar_Cuentas* s = Pagar_Cuentas::get();
        cargarDeudas(s, proveedor);
        marcar(s, lanz);
        if (!elegir(s->Text14, banco)) throw NoEncontrado("no such bank account");
        // The lists are checked in the order in which they are used: bank account, cheque book,
        // cheque. An empty one ends the operation as skipped, which keeps running out of cheques
        // apart from a refusal by the program.
        if (s->Combo8->count() < 1) throw NoEncontrado("no cheque book");
        s->Combo8->setCurrentIndex(0);
        emit s->Combo8->activated(0);
        if (s->Combo9->count() < 1) throw NoEncontrado("no free cheque");
        s->Combo9->setCurrentIndex(0);
        // Noted before the payment is pressed, so the result names the cheque that was tried even
        // when the payment is refused or fails.
        numeros[QStringLiteral("cheque")] = s->Combo9->itemText(0);
        s->MaskEdBox7->setText(hoyTexto());
        s->Command4->press();
        Pagar_Cuentas::get()->Unload();
    });
    r.numeros = numeros;
    return r;
}

// ---------------------------------------------------------------- orders

Resultado Estacion::orden(const QString& proveedor, const QString& monto)
{
    QJsonObject numeros;
    Resultado r = medir(QStringLiteral("orden"), {{QStringLiteral("proveedor"), proveedor}, {QStringLiteral("monto"), monto}},
                        [&] {
                            Control_Orden_Compra* f = Control_Orden_Compra::get();
                            f->Show();
                            f->Timer2->fireIfArmed();
                            f->Command6->press();
                            f->Text3->setText(hoyTexto());
                            f->Text9->setText(proveedor);
                            agregarLinea(f, QStringLiteral("TORNILLOS ESTACION %1").arg(indice_), monto);
                            // Read after the line has been added. If agregarLinea throws, nothing
                            // is stored and the result carries no order number; on a refusal shown
                            // in a box, the caption is stored as it stands.
                            numeros[QStringLiteral("orden")] = f->Label6->Caption();
                        });
    r.numeros = numeros;
    return r;
}

Resultado Estacion::finalizarOrden(qint64 orden, const QString& monto)
{
    return medir(QStringLiteral("finalizar_orden"), {{QStringLiteral("orden"), orden}, {QStringLiteral("monto"), monto}}, [&] {
        Control_Orden_Compra* f = ordenAbierta(orden);
        f->Command5->press();
        f->Maskedbox1->setText(hoyTexto());
        // The document number is built from the order's own: order 42 gives 001-001-42, so two
        // orders do not share one.
        f->Text10->setText(QStringLiteral("001-001-%1").arg(orden));
        f->Text7->setText(monto);
        enter(f->Text7);
        f->Command3->press();
        f->Timer2->fireIfArmed();
    });
}

Resultado Estacion::lineaOrden(qint64 orden, const QString& monto)
{
    return medir(QStringLiteral("linea_orden"), {{QStringLiteral("orden"), orden}, {QStringLiteral("monto"), monto}}, [&] {
        Control_Orden_Compra* f = ordenAbierta(orden);
        // The order is opened and Command13 pressed before agregarLinea, which throws if its panel
        // does not open; an order that no longer takes lines therefore ends as skipped, along with
        // any box shown.
        f->Command13->press();
        agregarLinea(f, QStringLiteral("TUERCAS ESTACION %1").arg(indice_), monto);
    });
}

// ---------------------------------------------------------------- allowances and vouchers

Resultado Estacion::viatico(const QString& caja, const QString& monto)
{
    // The allowance's number is looked up after medir and only for the state done: the query takes
    // the user's highest number, which after a refusal would be that of an earlier allowance.
    QJsonObject numeros;
    Resultado r = medir(QStringLiteral("viatico"), {{QStringLiteral("caja"), caja}, {QStringLiteral("monto"), monto}}, [&] {
        Control_Viaticos::Mostrar();
        Control_Viaticos* f = Control_Viaticos::peek();
        f->Timer2->fireIfArmed();
        f->Timer1->fireIfArmed();
        f->Command6->press();
        // Here the list index is set and the click handler called by hand, where other operations
        // use elegir. The index is tested first so that a missing box is not passed on as -1.
        const int i = f->Combo1->findText(caja);
        if (i < 0) throw NoEncontrado("no such box");
        f->Combo1->setListIndex(i);
        como([f] { f->Combo1_Click(); });
        f->Text18->setText(QStringLiteral("12"));
        f->Text16->setText(QStringLiteral("CARLOS BENITEZ"));
        f->Text8->setText(monto);
        f->Text19->setText(QStringLiteral("VIAJE ESTACION %1").arg(indice_));
        f->Command14->press();
        f->Timer2->fireIfArmed();
        f->Timer1->fireIfArmed();
        // Command14 still showing after the timers is taken as the sign that the entry was not
        // completed, and Command10 is pressed to leave it. The box texts, not this press, decide
        // the state.
        if (f->Command14->Visible()) f->Command10->press();
    });
    // The allowance this user opened last, when the opening went through.
    if (r.estado == QLatin1String("done"))
        numeros[QStringLiteral("viatico")] =
            rt::db::scalar(lectura_, QStringLiteral("SELECT MAX(Cod_Mov_Viatico) FROM control_viaticos WHERE USUARIO = ?"),
                           {login_})
                .toLongLong();
    r.numeros = numeros;
    return r;
}

Resultado Estacion::finalizarViatico(qint64 viatico)
{
    return medir(QStringLiteral("finalizar_viatico"), {{QStringLiteral("viatico"), viatico}}, [&] {
        Control_Viaticos::Mostrar();
        Control_Viaticos* f = Control_Viaticos::peek();
        f->Timer2->fireIfArmed();
        f->Timer1->fireIfArmed();
        // The list is searched after both timers have fired. An allowance that is no longer
        // listed, for example because it was already closed, gives skipped and not refused.
        const int r = filaDe(f->MSHFlexGrid1, 0, QString::number(viatico));
        if (r < 0) throw NoEncontrado("the allowance is not listed");
        f->MSHFlexGrid1->clickCell(r, 0);
        f->Timer1->fireIfArmed();
        f->Command5->press();
        f->Timer2->fireIfArmed();
        f->Timer1->fireIfArmed();
    });
}

Resultado Estacion::finalizarVale(qint64 vale, const QString& monto)
{
    return medir(QStringLiteral("finalizar_vale"), {{QStringLiteral("vale"), vale}, {QStringLiteral("monto"), monto}}, [&] {
        Vehiculos_Vale_Combustibles* f = Vehiculos_Vale_Combustibles::get();
        f->Show();
        f->Timer2->fireIfArmed();
        const int r = filaDe(f->MSHFlexGrid1, 0, QString::number(vale));
        if (r < 0) throw NoEncontrado("the voucher is not listed");
        f->MSHFlexGrid1->clickCell(r, 1);
        f->Command5->press();
        f->MaskEdBox1->setText(hoyTexto());
        // Follows the same pattern as the orders: guion::vale(3, 2) is 3 * 100 + 2 = 302, which
        // gives 001-001-302.
        f->Text10->setText(QStringLiteral("001-001-%1").arg(vale));
        f->Text7->setText(monto);
        enter(f->Text7);
        f->Text8->setText(QStringLiteral("100"));
        enter(f->Text8);
        f->Command3->press();
        f->Timer2->fireIfArmed();
    });
}

// ---------------------------------------------------------------- employee accounts

namespace {
// The screen opened and the employee's account loaded, as a click on his row does.
RRHH* abrirCuenta(qint64 empleado)
{
    // Leaves the employee's account loaded for asiento, liquidacion and eliminarAsiento. Timer3 is
    // fired after the click on the row, so the callers need not wait for the account's items.
    RRHH* f = RRHH::get();
    f->Show();
    f->Timer1->fireIfArmed();
    const int r = filaDe(f->MSHFlexGrid1, 0, QString::number(empleado));
    if (r < 0) throw NoEncontrado("the employee is not listed");
    f->MSHFlexGrid1->clickCell(r, 1);
    f->Timer3->fireIfArmed();
    return f;
}
}  // namespace

Resultado Estacion::asiento(qint64 empleado, const QString& tipo, const QString& monto, const QString& caja)
{
    QJsonObject datos{{QStringLiteral("empleado"), empleado}, {QStringLiteral("tipo_asiento"), tipo},
                      {QStringLiteral("monto"), monto}, {QStringLiteral("caja"), caja}};
    return medir(QStringLiteral("asiento"), datos, [&] {
        RRHH* f = abrirCuenta(empleado);
        f->Command30->click();
        if (!elegir(f->Text14, tipo)) throw NoEncontrado("no such entry type");
        f->Text9->setText(monto);
        como([f] {
            int k = rt::vbKeyReturn;
            f->Text9_KeyPress(k);
        });
        // An empty caja means an entry without a cash box: the combo is then left alone. A name
        // that is given but not in the list ends the operation before Command6.
        if (!caja.isEmpty() && !elegir(f->Combo1, caja)) throw NoEncontrado("no such box");
        f->Text10->setText(QStringLiteral("ESTACION %1").arg(indice_));
        f->Command6->click();
    });
}

Resultado Estacion::liquidacion(qint64 empleado, const QString& caja)
{
    QJsonObject numeros;
    Resultado r = medir(QStringLiteral("liquidacion"), {{QStringLiteral("empleado"), empleado}, {QStringLiteral("caja"), caja}},
                        [&] {
                            RRHH* f = abrirCuenta(empleado);
                            // Every open item is marked: the whole account is settled.
                            f->Command4->click();
                            f->Command14->click();
                            // The net amount is read as displayed, before the box is chosen and
                            // Command8 settles the account. It is therefore in the result even
                            // when the settlement is skipped or refused, and can be set against
                            // the rows written.
                            numeros[QStringLiteral("neto")] = f->Label28->Caption();
                            if (!elegir(f->Combo2, caja)) throw NoEncontrado("no such box");
                            f->Command8->click();
                        });
    r.numeros = numeros;
    return r;
}

Resultado Estacion::sueldo()
{
    return medir(QStringLiteral("sueldo"), {}, [&] {
        RRHH* f = RRHH::get();
        f->Show();
        f->Timer1->fireIfArmed();
        // Without this test a user to whom the frame is not shown could end with no box at all,
        // and the operation would be counted as done although nothing was generated.
        if (!f->Frame12->isVisibleTo(f)) throw NoEncontrado("GENERAR SUELDO is not offered");
        f->Command15->click();
    });
}

// ---------------------------------------------------------------- projects

Resultado Estacion::facturar(qint64 proyecto)
{
    return medir(QStringLiteral("facturar"), {{QStringLiteral("proyecto"), proyecto}}, [&] {
        Control_De_Proyectos* f = proyectoCargado(proyecto);
        // proyectoCargado has already run the timers, so the button's state is that of the loaded
        // project. A disabled button gives skipped, which keeps a project that cannot be invoiced
        // apart from one the program refuses with a box.
        if (!f->Command32->isEnabled()) throw NoEncontrado("FACTURAR is not offered");
        f->Command32->click();
    });
}

Resultado Estacion::eliminarProyecto(qint64 proyecto)
{
    return medir(QStringLiteral("eliminar_proyecto"), {{QStringLiteral("proyecto"), proyecto}}, [&] {
        Control_De_Proyectos* f = proyectoCargado(proyecto);
        // Same test as in facturar: without it a project that cannot be deleted would pass for a
        // deletion that went through without a box.
        if (!f->Command8->isEnabled()) throw NoEncontrado("ELIMINAR is not offered");
        f->Command8->click();
    });
}

// ---------------------------------------------------------------- expense corrections

Resultado Estacion::corregirGasto(qint64 lanz, qint64 proyecto)
{
    return medir(QStringLiteral("corregir_gasto"), {{QStringLiteral("lanz"), lanz}, {QStringLiteral("proyecto"), proyecto}},
                 [&] {
                     Lanz_Gasto* f = cargarGasto(lanz);
                     if (!f->Command9->isEnabled()) throw NoEncontrado("MODIFICAR is not offered");
                     f->Command9->click();
                     f->Text11->setText(QStringLiteral("60"));
                     enter(f->Text11);
                     // The project's data are read over the station's own connection and written
                     // straight into the fields, with no selection made on the screen. The read
                     // falls within the measured time.
                     QSqlQuery q = rt::db::exec(lectura_,
                                                QStringLiteral("SELECT Cod_Cliente, Cliente, Cod_Proyecto, Descripcion "
                                                               "FROM proyectos WHERE Cod_Proyecto = ?"),
                                                {proyecto});
                     if (!q.next()) throw NoEncontrado("no such project");
                     f->Text24->setText(q.value(0).toString());
                     f->Text25->setText(q.value(1).toString());
                     f->Text23->setText(q.value(2).toString());
                     f->Text22->setText(q.value(3).toString());
                     f->Command21->click();
                     f->Timer1->fireIfArmed();
                 });
}

// ---------------------------------------------------------------- account item deletion

Resultado Estacion::eliminarAsiento(qint64 empleado, qint64 lanzRh)
{
    return medir(QStringLiteral("eliminar_asiento"), {{QStringLiteral("empleado"), empleado}, {QStringLiteral("lanz_rh"), lanzRh}},
                 [&] {
                     RRHH* f = abrirCuenta(empleado);
                     // The item is clicked in the settlement's selection, which offers ELIMINAR ASIENTO.
                     f->Command4->click();
                     // The item is recognised by its number in column 8 of the second grid, not in
                     // column 0 as in the main lists, and the click goes to column 1.
                     const int r = filaDe(f->MSHFlexGrid2, 8, QString::number(lanzRh));
                     if (r < 0) throw NoEncontrado("the item is not listed");
                     f->MSHFlexGrid2->clickCell(r, 1);
                     if (!f->Command16->isEnabled()) throw NoEncontrado("ELIMINAR ASIENTO is not offered");
                     f->Command16->click();
                 });
}

// ---------------------------------------------------------------- the user register

Resultado Estacion::modificarUsuario(qint64 usuario, const QString& cambio)
{
    return medir(QStringLiteral("modificar_usuario"), {{QStringLiteral("usuario"), usuario}, {QStringLiteral("cambio"), cambio}},
                 [&] {
                     Crear_Usuario* f = Crear_Usuario::get();
                     f->Show();
                     f->Timer1->fireIfArmed();
                     const int r = filaDe(f->MSHFlexGrid1, 0, QString::number(usuario));
                     if (r < 0) throw NoEncontrado("the user is not listed");
                     f->MSHFlexGrid1->clickCell(r, 1);
                     f->Timer2->fireIfArmed();
                     f->Command6->click();
                     // One parameter serves two kinds of change: the two status words go to Combo3
                     // and any other text to Combo1. A misspelt status would therefore be entered
                     // in Combo1.
                     if (cambio == QLatin1String("HABILITADO") || cambio == QLatin1String("DESABILITADO"))
                         f->Combo3->setText(cambio);
                     else
                         f->Combo1->setText(cambio);
                     f->Command1->click();
                 });
}

// ---------------------------------------------------------------- cash document deletion

Resultado Estacion::eliminarLanzamiento(const QString& caja, qint64 lanzCaja)
{
    return medir(QStringLiteral("eliminar_lanzamiento"), {{QStringLiteral("caja"), caja}, {QStringLiteral("lanz_caja"), lanzCaja}},
                 [&] {
                     Ing_Egre_Caja* f = abrirCaja(caja);
                     const int r = filaDe(f->MSHFlexGrid1, 0, QString::number(lanzCaja));
                     if (r < 0) throw NoEncontrado("the cash document is not listed");
                     f->MSHFlexGrid1->clickCell(r, 5);
                     // Tested after the click on the row, since the frame and the button depend on
                     // the document chosen. If either is hidden the deletion is skipped and
                     // nothing is pressed.
                     if (!f->Frame5->Visible() || !f->Command14->Visible())
                         throw NoEncontrado("ELIMINAR LANZAMIENTO is not offered");
                     f->Command14->press();
                 });
}

// ---------------------------------------------------------------- expense cancellation

Resultado Estacion::cancelarGasto(qint64 lanz)
{
    return medir(QStringLiteral("cancelar_gasto"), {{QStringLiteral("lanz"), lanz}}, [&] {
        Lanz_Gasto* f = cargarGasto(lanz);
        if (!f->Command11->isEnabled()) throw NoEncontrado("CANCELAR is not offered");
        f->Command11->click();
        // The screen is fetched again and not reached through f, so this line does not depend on
        // the form having outlived the click. Firing the timer here keeps the refresh inside the
        // measured operation.
        Lanz_Gasto::get()->Timer1->fireIfArmed();
    });
}

}  // namespace station
