// The login of a release of the program, built from the project's history by the tests of
// the program's top (tests/app/releases.cpp): the release's own login screen, its
// connections and its checks, run once on a settings file with a user and a password, as
// a user types them and presses Enter. Only the main window is this program's own: the
// login reaches it through its face (session/MainWindow.h), and reaching it is what tells
// that the login let the user in.
//
//   marvo_login SETTINGS USER PASSWORD [--then-write]
//
// Prints one line per event, in order: "box<TAB>text" for a message box (answered OK, or No
// to a question), "shell<TAB>command" for a program started, "end" where the program would
// end, and "in<TAB>login" when the login opened the main window. With --then-write, a station
// left logged in: once in, it prints "waiting", waits for a line on its input, then sends one
// write of its own (a sub-group row, through the release's write connection) and prints
// "stored", or "refused<TAB>why".
#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/Form.h"
#include "runtime/MsgBox.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QTest>
#include <cstdio>

namespace {

void say(const QString& what, const QString& text = {})
{
    std::printf("%s\n", qPrintable(text.isNull() ? what : what + QLatin1Char('\t') + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
}

class Ventana : public rt::FormOf<Ventana> {
public:
    Ventana() : FormOf("Menu_Principal", QStringLiteral("MARVO"), 9000, 6000) {}
};

class Principal : public session::MainWindow {
public:
    rt::Form* form() override { return Ventana::get(); }
    void mostrarSesion(const QString&, const QString&, const QString&, const QString& cuenta, const QString&) override
    {
        say(QStringLiteral("in"), cuenta);
        dentro = true;
    }
    bool dentro = false;
    QAction* item(const QString& nombre) override
    {
        QAction*& a = items_[nombre];
        if (!a) a = new QAction(nombre, Ventana::get());
        return a;
    }
    void setNoLeidos(qint64) override {}

private:
    QHash<QString, QAction*> items_;
};

session::MainWindow* principal()
{
    static Principal p;
    return &p;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    const bool thenWrite = argc == 5 && QByteArray(argv[4]) == "--then-write";
    if (argc != 4 && !thenWrite) {
        std::fprintf(stderr, "usage: marvo_login SETTINGS USER PASSWORD [--then-write]\n");
        return 2;
    }
    rt::Settings::setFile(QString::fromLocal8Bit(argv[1]));
    rt::setMsgBoxResponder([](const rt::MsgBoxCall& call) {
        say(QStringLiteral("box"), call.text);
        return (call.buttons & 0x7) == rt::vbYesNo ? int(rt::vbNo) : int(rt::vbOK);
    });
    rt::setEndAction([] { say(QStringLiteral("end")); });
    rt::setShellAction([](const QString& command) {
        say(QStringLiteral("shell"), command);
        return true;
    });
    session::registrarMainWindow(&principal);
    Login* l = Login::get();
    l->Show();
    l->Text1->setText(QString::fromLocal8Bit(argv[2]));
    l->Text2->setText(QString::fromLocal8Bit(argv[3]));
    QTest::keyClick(l->Text2, Qt::Key_Return);
    if (!thenWrite || !static_cast<Principal*>(principal())->dentro) return 0;
    say(QStringLiteral("waiting"));
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return 0;
    try {
        rt::db::exec(Comandos_Consultas::BD_S(), QStringLiteral("INSERT INTO Sub_Grupo (Sub_Grupo) VALUES (?)"),
                     {QStringLiteral("DE LA ESTACION QUE QUEDO ABIERTA")});
        say(QStringLiteral("stored"));
    } catch (const std::exception& e) {
        say(QStringLiteral("refused"), QString::fromUtf8(e.what()));
    }
    return 0;
}
