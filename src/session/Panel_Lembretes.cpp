#include "session/Panel_Lembretes.h"

#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/MsgBox.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QStyle>
#include <QSqlError>

using namespace rt;

namespace {
const QString kConexion = QStringLiteral("LEMBRETES");
constexpr quint32 kSalvarColor = 0xC0FFC0;
constexpr quint32 kHechoColor = 0x8080FF;
}  // namespace

Panel_Lembretes::Panel_Lembretes(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_Lembretes"));
    // The panel covers the reminders part of the frame (the update button stands below it).
    setGeometry(0, 0, px(3615), px(9360));

    Label19 = new Label(this, "Label19", 240, 150, 1455, 255, QStringLiteral("LEMBRETES:"));
    Label19->setFontBold(true);
    Command30 = new CommandButton(this, "Command30", 1800, 120, 495, 405);
    Command30->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    Command30->setToolTip(QStringLiteral("NUEVO LEMBRETE"));
    Command13 = new CommandButton(this, "Command13", 2400, 120, 495, 405);
    Command13->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Command13->setToolTip(QStringLiteral("ELIMINAR LEMBRETE"));
    Command13->setEnabled(false);

    MSHFlexGrid3 = new FlexGrid(this, "MSHFlexGrid3", 240, 720, 2655, 4935);
    MSHFlexGrid3->setFixedRows(0);
    MSHFlexGrid3->setFixedCols(0);
    MSHFlexGrid3->setCols(1);
    MSHFlexGrid3->setRows(2);
    MSHFlexGrid3->setSelectionByRow(true);

    Label22 = new Label(this, "Label22", 240, 5760, 1215, 255);
    Label22->setVisible(false);

    Frame14 = new Frame(this, "Frame14", 120, 6000, 3015, 3135);
    // The editor has no border: a plain grey area under the list.
    Frame14->setBackColor(0xC0C0C0);
    Frame14->setStyleSheet(QStringLiteral("QGroupBox#Frame14 { border: none; margin: 0; padding: 0; "
                                          "background-color: %1; }")
                               .arg(vbColor(0xC0C0C0).name()));
    Label21 = new Label(Frame14, "Label21", 120, 120, 1215, 255, QStringLiteral("TITULO:"));
    Text14 = new TextBox(Frame14, "Text14", 120, 390, 2775, 315);
    Text14->setMaxLength(255, QStringLiteral("TITULO"));  // the width of Lembretes.Titulo
    Text13 = new TextArea(Frame14, "Text13", 120, 780, 2775, 1695);
    Command17 = new CommandButton(Frame14, "Command17", 120, 2580, 1335, 435, QStringLiteral("SALVAR"));
    Command17->setBackColor(kSalvarColor);
    Command16 = new CommandButton(Frame14, "Command16", 1560, 2580, 1335, 435, QStringLiteral("CERRAR"));
    Command16->setBackColor(vbFocusYellow);
    Frame14->setVisible(false);

    upperCase({Text14});
    Command30->Click = [this] { Command30_Click(); };
    MSHFlexGrid3->Click = [this] { MSHFlexGrid3_Click(); };
    Command17->Click = [this] { Command17_Click(); };
    Command16->Click = [this] { Command16_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Text14->KeyPress = [this](int& k) { Text14_KeyPress(k); };
    Text13->KeyPress = [this](int& k) { Text13_KeyPress(k); };
}

QString Panel_Lembretes::empleado() const
{
    return session::Session::current().employeeCode.trimmed();
}

Panel_Lembretes::Dueno Panel_Lembretes::dueno() const
{
    // A user with an employee keeps the employee's reminders (the rows an existing database
    // holds are keyed so); a user without one ("0") keeps his own, by his user code, never
    // the reminders of the other users without an employee.
    const QString emp = empleado();
    if (!emp.isEmpty() && emp != QLatin1String("0")) return {QStringLiteral("Cod_Funcionario = ?"), {emp}};
    bool ok = false;
    const qint64 usuario = session::Session::current().userCode.trimmed().toLongLong(&ok);
    return {QStringLiteral("Cod_Funcionario = '0' AND Cod_Usuario = ?"), {ok ? QVariant(usuario) : QVariant(-1)}};
}

QSqlDatabase Panel_Lembretes::conexion() const
{
    return QSqlDatabase::database(kConexion, false);
}

void Panel_Lembretes::Conectar_Datos()
{
    // The panel's own connection, set up as every other one: from the settings file.
    QSqlDatabase c = QSqlDatabase::contains(kConexion) ? QSqlDatabase::database(kConexion, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kConexion);
    c.close();
    Comandos_Consultas::configurar(c, 60);
    if (!Comandos_Consultas::abrir(c)) {
        // A server that refused the account or its password says so, and where to look.
        const QString fallo = QStringLiteral("ERROR EN LA CONEXION DE LEMBRETES");
        const QString por = Comandos_Consultas::mensajeDeApertura(c);
        throw DbError(!por.isEmpty() ? por + QLatin1Char(' ') + fallo : fallo,
                      c.lastError().databaseText().isEmpty() ? c.lastError().text() : c.lastError().databaseText());
    }
}

void Panel_Lembretes::Cargar_Lista()
{
    FlexGrid* g = MSHFlexGrid3;
    const Dueno d = dueno();
    Comandos_Consultas::Abrir_MYCONEX();
    QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                           QStringLiteral("SELECT Cod_Lembrete, Cod_Funcionario, Estado, Titulo, Texto FROM Lembretes "
                                          "WHERE %1 AND Estado = '0' ORDER BY Cod_Lembrete DESC")
                               .arg(d.donde),
                           d.valores);
    QList<QStringList> filas;
    while (q.next()) {
        QStringList f;
        for (int c = 0; c < 5; ++c) f << q.value(c).toString();
        filas << f;
    }
    g->setFixedRows(0);
    g->setFixedCols(0);
    g->setCols(5);
    g->setRows(std::max<int>(1, int(filas.size())));
    for (int c = 0; c < 5; ++c) g->setTextMatrix(0, c, QString());
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < 5; ++c) g->setTextMatrix(r, c, filas[r][c]);
    // Only the title shows; the code, author, state and text stay in hidden columns.
    for (int c : {0, 1, 2, 4}) g->setColWidth(c, 0);
    g->setColWidth(3, 2595);
}

void Panel_Lembretes::Limpiar()
{
    MSHFlexGrid3->setFixedRows(0);
    MSHFlexGrid3->setCols(1);
    MSHFlexGrid3->setRows(2);
    MSHFlexGrid3->setTextMatrix(0, 0, QString());
    MSHFlexGrid3->setTextMatrix(1, 0, QString());
    Label22->setCaption(QString());
    Text13->setText(QString());
    Text14->setText(QString());
    Command13->setEnabled(false);
    Frame14->setVisible(false);
}

void Panel_Lembretes::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The main window shows at each login: list that session's reminders.
    if (!e->spontaneous()) {
        try {
            Cargar_Lista();
        } catch (const std::exception& ex) {
            reportError(ex);
        }
    }
}

void Panel_Lembretes::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // The main window hides when the session ends: nothing of it stays on the panel.
    if (!e->spontaneous()) Limpiar();
}

void Panel_Lembretes::Command30_Click()
{
    Text13->setText(QString());
    Text14->setText(QString());
    Command17->setBackColor(kSalvarColor);
    Command17->setCaption(QStringLiteral("SALVAR"));
    Frame14->setVisible(true);
    Text14->SetFocus();
}

void Panel_Lembretes::MSHFlexGrid3_Click()
{
    FlexGrid* g = MSHFlexGrid3;
    const int r = g->Row();
    if (g->Text().isEmpty()) return;
    Command13->setEnabled(true);
    Label22->setCaption(g->TextMatrix(r, 0));
    Text14->setText(g->TextMatrix(r, 3));
    Text13->setText(g->TextMatrix(r, 4));
    g->setCol(4);
    Command17->setBackColor(kHechoColor);
    Command17->setCaption(QStringLiteral("YA HECHO"));
    Frame14->setVisible(true);
}

void Panel_Lembretes::Command17_Click()
{
    if (Command17->Caption() == QLatin1String("SALVAR")) {
        // A reminder without a title could never be opened from the list again.
        if (Text14->Text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("POR FAVOR INFORME EL TITULO"), vbOKOnly);
            Text14->SetFocus();
            return;
        }
        if (!lengthsFit(Text14)) return;
        // An empty text is stored as an empty text, not as NULL.
        const QString texto = Text13->Text().isNull() ? QStringLiteral("") : Text13->Text();
        Conectar_Datos();
        // The author: his employee ("0" when none) and his user.
        const QString emp = empleado().isEmpty() ? QStringLiteral("0") : empleado();
        const QVariantList valores{emp, Text14->Text(), texto, session::Session::current().userCode.trimmed()};
        db::transact(conexion(),
                     db::Document{db::documentKey(QStringLiteral("NUEVO LEMBRETE"), valores),
                                  QStringLiteral("LEMBRETE NUEVO %1").arg(Text14->Text().toUpper())},
                     [&] {
                         db::exec(conexion(),
                                  QStringLiteral("INSERT INTO Lembretes (Cod_Funcionario, Estado, Titulo, Texto, Cod_Usuario) "
                                                 "VALUES (?, '0', ?, ?, ?)"),
                                  valores);
                     });
    } else if (Command17->Caption() == QLatin1String("YA HECHO")) {
        marcarHecho(QStringLiteral("HECHO"));
    }
    Frame14->setVisible(false);
    Cargar_Lista();
}

void Panel_Lembretes::Command16_Click()
{
    Command13->setEnabled(false);
    Frame14->setVisible(false);
}

void Panel_Lembretes::Command13_Click()
{
    if (MsgBox(QStringLiteral("Esta seguro que desea ELIMINAR "), vbYesNo, QStringLiteral(" MARVO ")) != vbYes) return;
    marcarHecho(QStringLiteral("ELIMINADO"));
    Frame14->setVisible(false);
    Command13->setEnabled(false);
    Cargar_Lista();
}

void Panel_Lembretes::marcarHecho(const QString& como)
{
    const QString cod = Label22->Caption().trimmed();
    Conectar_Datos();
    // Only a reminder of the session's own (his employee's, or his own without one).
    const Dueno d = dueno();
    const QVariantList binds = QVariantList{cod} + d.valores;
    db::transact(conexion(),
                 db::Document{db::documentKey(QStringLiteral("LEMBRETE HECHO"), binds),
                              QStringLiteral("LEMBRETE %1 %2").arg(Text14->Text().toUpper(), como)},
                 [&] {
                     db::exec(conexion(),
                              QStringLiteral("UPDATE Lembretes SET Estado = '1' WHERE Cod_Lembrete = ? AND %1").arg(d.donde),
                              binds);
                 });
    if (!db::exists(conexion(), QStringLiteral("SELECT 1 FROM Lembretes WHERE Cod_Lembrete = ? AND %1").arg(d.donde),
                    binds))
        MsgBox(QStringLiteral("ESTE LEMBRETE YA NO EXISTE"), vbOKOnly);
}

void Panel_Lembretes::Text14_KeyPress(int& KeyAscii)
{
    enterMovesOn(KeyAscii, Text13);
}

void Panel_Lembretes::Text13_KeyPress(int& KeyAscii)
{
    // Enter leaves the text for the save button (no line break is added).
    enterDiscarded(KeyAscii, Command17);
}
