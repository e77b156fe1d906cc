// A company's server reached over a network that is not trusted: the station and the
// administrator's tools reach it only over TLS, its certificate checked against the company's
// CA and the host name; every other answer is refused with what it is, before anything of the
// account is sent; and no connection, verified or not, gives its password to a server that
// asks for it in clear.
#include "support/Processes.h"
#include "support/session_fixtures.h"

#include "runtime/Db.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>

namespace {

using testsupport::Boxes;
using Salida = testsupport::ProcessOut;

// The script under test in the copy cases, and also what starts and stops the suite's own servers.
const QString kScript = testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db");

// Runs a program to its end with `input` for it to read. `env` is taken by value, so the default
// added here does not reach the caller's map.
Salida run(const QString& program, const QStringList& args, const QByteArray& input = {},
           std::map<QString, QString> env = {})
{
    // emplace() adds the variable only when the caller did not give it, so a case can still set
    // its own value.
    env.emplace(QStringLiteral("MARVO_NO_BUILD"), QStringLiteral("1"));
    return testsupport::runWith(program, args, input, env);
}

// A server on loopback with the options given; its administrator 'instalador'.
struct Servidor {
    // The server's folder, which is its handle: it holds root.cnf for the administrator's client
    // and is what `stop` is given. Empty means that no server was started, and the suite's end
    // passes over it.
    QString dir;
    int port = 0;
};

// Three servers are started once and shared by the tests, since starting one is slow work of
// several processes. They differ only in their TLS options, so a refusal can be traced to the
// certificate, the host name or the lack of TLS. A test must leave them as it found them, because
// the next one connects to the same servers.
class SecureConnection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder comes first: arrancar() puts each server's folder inside it.
        carpeta_ = new QTemporaryDir;
        // The company's server: TLS with its certificate, and no TCP connection without it.
        seguro_ = arrancar(QStringLiteral("seguro"), testsupport::tlsServerOptions(true));
        // A server whose certificate, of the same CA, is another host's.
        otroHost_ = arrancar(QStringLiteral("otro"), testsupport::tlsServerOptions(
                                                          false, testsupport::tls().otherHostCert,
                                                          testsupport::tls().otherHostKey));
        // A server that offers no TLS.
        sinTls_ = arrancar(QStringLiteral("plano"), {QStringLiteral("--skip-ssl")});
        // Only the verified server gets tables, because the other two are refused before anything
        // is read from them. The order matters: the reference rows need the tables that the schema
        // makes.
        for (const char* file : {"schema", "reference"}) {
            QFile f(testsupport::sourceDir() + QStringLiteral("/db/%1.sql").arg(QLatin1String(file)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The file is fed to the client as root.cnf's user, since the 'marvo' account has no
            // right to create tables.
            const Salida r = run(QStringLiteral("mariadb"),
                                 {QStringLiteral("--defaults-file=") + seguro_.dir + QStringLiteral("/root.cnf"),
                                  QStringLiteral("marvo")},
                                 f.readAll());
            ASSERT_EQ(r.code, 0) << file << r.err.toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        // The servers are stopped before the folder is deleted, because their files are in it and
        // deleting a QTemporaryDir removes its contents.
        for (const Servidor* s : {&seguro_, &otroHost_, &sinTls_})
            if (!s->dir.isEmpty()) run(kScript, {QStringLiteral("stop"), s->dir});
        delete carpeta_;
        carpeta_ = nullptr;
    }
    // Starts a server in its own folder and port, then makes the two accounts and an empty
    // database on it. Failures are EXPECTs because gtest's ASSERT macros return without a value
    // and cannot be used in a function that returns one.
    static Servidor arrancar(const QString& nombre, const QStringList& opciones)
    {
        Servidor s;
        s.dir = carpeta_->path() + QLatin1Char('/') + nombre;
        s.port = testsupport::freePort();
        // TCP is asked for explicitly and bound to loopback only; the options that make this
        // server different come last.
        Salida r = run(kScript, QStringList{QStringLiteral("start"), s.dir, QStringLiteral("--skip-networking=0"),
                                            QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--port=%1").arg(s.port)} +
                                    opciones);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        r = run(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + s.dir + QStringLiteral("/root.cnf")},
                QStringLiteral("CREATE USER 'instalador'@'127.0.0.1' IDENTIFIED BY '%1';\n"
                               "GRANT ALL PRIVILEGES ON *.* TO 'instalador'@'127.0.0.1' WITH GRANT OPTION;\n"
                               "CREATE USER 'marvo'@'127.0.0.1' IDENTIFIED BY '%2';\n"
                               "CREATE DATABASE marvo CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;\n"
                               "GRANT SELECT, INSERT, UPDATE, DELETE ON marvo.* TO 'marvo'@'127.0.0.1';\n")
                    .arg(kAdmin, kPrograma)
                    .toUtf8());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return s;
    }

    void SetUp() override
    {
        testsupport::resetProgram();
        Boxes::reset();
    }
    void TearDown() override
    {
        testsupport::resetProgram();
        // The tests point the program at settings files in the suite's folder; the usual file is
        // put back so that later tests do not read those.
        fixtures::restoreSettings();
        Boxes::reset();
    }

    // A station's settings file naming `port` on 127.0.0.1, its CA and account.
    QString ajustes(int port, const QString& ca, const QString& user = QStringLiteral("marvo"),
                    const QString& password = kPrograma, const QString& server = QStringLiteral("127.0.0.1"))
    {
        // Fields not set here, such as the socket, keep their defaults, so these settings describe
        // a connection by server and port.
        rt::DbSettings s;
        s.server = server;
        s.port = port;
        s.ca = ca;
        s.user = user;
        s.password = password;
        // The number gives each call within a test its own file: estacion1.ini, estacion2.ini and
        // so on. gtest makes a new fixture object for each test, so the count starts again and a
        // later test reuses the names.
        const QString f = carpeta_->path() + QStringLiteral("/estacion%1.ini").arg(++ajustesHechos_);
        EXPECT_TRUE(rt::Settings::write(f, s, QString()));
        return f;
    }

    static inline QTemporaryDir* carpeta_ = nullptr;
    static inline Servidor seguro_, otroHost_, sinTls_;
    // Random passwords for each run, written in base 36: only digits and lowercase letters, so
    // they go into the SQL text between quotes without escaping.
    static inline const QString kAdmin = QString::number(QRandomGenerator::system()->generate64(), 36);
    static inline const QString kPrograma = QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral("Pw");
    int ajustesHechos_ = 0;
};

// One connection that must work comes first, with the right CA and host. It shows that the account
// and server are good, so each refusal after it comes from the one thing its case changes.
TEST_F(SecureConnection, TheStationsSessionIsEncryptedAndEveryOtherServerIsRefusedAsWhatItIs)
{
    // Verified: the session is encrypted.
    rt::Settings::setFile(ajustes(seguro_.port, testsupport::tls().ca));
    Comandos_Consultas::Abrir_MYCONEX();
    ASSERT_TRUE(Comandos_Consultas::MYCONEX().isOpen()) << Boxes::texts().join(QLatin1Char('|')).toStdString();
    {
        // The query lives in its own block because it must be gone before resetProgram(): a
        // QSqlQuery should not outlive the connection it uses.
        QSqlQuery q(Comandos_Consultas::MYCONEX());
        // The server reports an empty Ssl_cipher for a session without TLS, so a connection that
        // merely opened would not pass.
        ASSERT_TRUE(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) && q.next());
        EXPECT_FALSE(q.value(1).toString().isEmpty()) << "the station's session is not encrypted";
    }
    testsupport::resetProgram();

    struct Caso {
        const char* que;
        int port;
        QString ca;
        QString dice;  // the start of what the question says before it asks
    };
    const QString pregunta = QStringLiteral(" ERROR EN LA CONEXION MYCONEX, DESEA REINTENTAR?");
    // Each case spoils one thing: the right server with another CA, the right CA with another
    // host's server, a server without TLS, no CA at all, and a CA path with no file behind it.
    const std::vector<Caso> casos = {
        {"a certificate of another authority", seguro_.port, testsupport::tls().otherCa,
         QStringLiteral("EL CERTIFICADO DEL SERVIDOR DE LA BASE DE DATOS 127.0.0.1 NO ES DE LA AUTORIDAD QUE NOMBRA ca= EN "
                        "[database] DEL ARCHIVO ")},
        {"a certificate of another host", otroHost_.port, testsupport::tls().ca,
         QStringLiteral("EL CERTIFICADO DEL SERVIDOR DE LA BASE DE DATOS NO ES DE 127.0.0.1: REVISE server= EN [database] "
                        "DEL ARCHIVO ")},
        {"a server without TLS", sinTls_.port, testsupport::tls().ca,
         QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS 127.0.0.1 NO OFRECE UNA CONEXION CIFRADA (TLS): SU ADMINISTRADOR "
                        "LE DA SU CERTIFICADO (ssl_cert, ssl_key). NO SE LE ENVIO NINGUNA CLAVE.")},
        {"no CA named", seguro_.port, QString(),
         QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS 127.0.0.1 SE ALCANZA POR LA RED, Y SOLO CON SU CERTIFICADO "
                        "VERIFICADO: FALTA ca= (EL CERTIFICADO DE LA AUTORIDAD DE LA EMPRESA) EN [database] DEL ARCHIVO ")},
        {"a CA that cannot be read", seguro_.port, carpeta_->path() + QStringLiteral("/no-existe.pem"),
         QStringLiteral("NO SE PUEDE LEER EL CERTIFICADO DE LA AUTORIDAD ")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        testsupport::resetProgram();
        Boxes::reset();
        // A file for each case, since its path is part of some of the messages and is looked for
        // below.
        const QString f = ajustes(c.port, c.ca);
        rt::Settings::setFile(f);
        // No answers the offer to retry, so the program gives up after one attempt and one box.
        Boxes::expect(QString(), rt::vbNo);
        Comandos_Consultas::Abrir_MYCONEX();
        EXPECT_FALSE(Comandos_Consultas::MYCONEX().isOpen());
        const QStringList dijo = Boxes::texts();
        // This must stop the test when it fails, because the lines below read dijo[0].
        ASSERT_EQ(dijo.size(), 1);
        // The start and the end are compared apart because the text between them can hold the path
        // of the settings file, which changes with each case.
        EXPECT_TRUE(dijo[0].startsWith(c.dice)) << dijo[0].toStdString();
        EXPECT_TRUE(dijo[0].endsWith(pregunta)) << dijo[0].toStdString();
        // Only messages that send the user to the settings file must name it: the one about
        // another authority does, while the one about a server without TLS speaks only of the
        // server.
        if (c.dice.contains(QLatin1String("DEL ARCHIVO "))) {
            EXPECT_TRUE(dijo[0].contains(QFileInfo(f).absoluteFilePath())) << dijo[0].toStdString();
        }
        // The user would otherwise go looking for a wrong password when the fault is in the
        // certificate or the settings.
        EXPECT_FALSE(dijo[0].contains(QLatin1String("RECHAZO LA CUENTA"))) << "told as a wrong password";
    }
}

// The greeting of a MariaDB server (protocol 10) that offers no TLS and the native method.
QByteArray saludo()
{
    // The fields are laid down in the order the protocol fixes, with no names or tags between
    // them, so a byte too many or too few shifts all that follow and the client would reject the
    // greeting for the wrong reason.
    QByteArray p;
    p += char(10);
    p += QByteArray("10.11.0-impostor") + '\0';
    // The length is given because the text holds zero bytes, at which the constructor would
    // otherwise stop.
    p += QByteArray("\x01\x00\x00\x00", 4);
    p += QByteArray("abcdefgh") + '\0';
    // The flags add up to 0x00088209 and travel in two halves, low byte first: 09 82 here, and 08
    // 00 after the two fields between them.
    const quint32 caps = 0x00000001 | 0x00000200 | 0x00008000 | 0x00080000 | 0x00000008;  // no CLIENT_SSL
    p += char(caps & 0xff);
    p += char((caps >> 8) & 0xff);
    p += char(45);
    p += QByteArray("\x02\x00", 2);
    p += char((caps >> 16) & 0xff);
    p += char((caps >> 24) & 0xff);
    // The length of the scramble data: the 8 bytes sent above, the 12 below and their closing
    // zero, 21 in all. It must change if either text does.
    p += char(21);
    p += QByteArray(10, '\0');
    p += QByteArray("ijklmnopqrst") + '\0';
    p += QByteArray("mysql_native_password") + '\0';
    return p;
}

// Puts the protocol's header before a body: its length in three bytes, low byte first, then the
// packet's number. The order to switch has a body of 1 + 20 + 1 = 22 bytes and number 2, so its
// header is 16 00 00 02. The length must fit in three bytes.
QByteArray paquete(const QByteArray& cuerpo, int numero)
{
    QByteArray h;
    h += char(cuerpo.size() & 0xff);
    h += char((cuerpo.size() >> 8) & 0xff);
    h += char((cuerpo.size() >> 16) & 0xff);
    h += char(numero);
    return h + cuerpo;
}

// An impostor on one connection: sends the greeting, then to whatever the client answers an
// order to switch to the clear-text method, and keeps every byte the client sends.
class Impostor {
public:
    // Takes over `escucha`, which must already be listening, and closes it at the end. The thread
    // is started in the body, not in the initializer list, because it uses members declared after
    // hilo_ that must exist first. It also holds `this`, so the object must stay where it is.
    explicit Impostor(int escucha) : escucha_(escucha)
    {
        hilo_ = std::thread([this] {
            const int c = ::accept(escucha_, nullptr, nullptr);
            if (c < 0) return;
            // After ten seconds without data recv() fails and the loop ends, so a client that
            // keeps the connection open cannot hold up the join for good.
            timeval espera{10, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
            const QByteArray g = paquete(saludo(), 0);
            // MSG_NOSIGNAL makes a send to a client that has already gone fail with an error;
            // without it SIGPIPE would end the whole test program.
            if (::send(c, g.constData(), size_t(g.size()), MSG_NOSIGNAL) != g.size()) {
                ::close(c);
                return;
            }
            char buf[4096];
            bool pedida = false;
            for (;;) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                // Zero is the client's close and a negative value an error or the ten seconds of
                // silence; all of them end the conversation.
                if (n <= 0) break;
                recibido_.append(buf, int(n));
                // The order goes out once, after the client's first bytes; what comes later is
                // only kept. A client that leaves on reading the greeting never gets here, and
                // recibido_ stays empty.
                if (!pedida) {
                    pedida = true;
                    // Packet number 2, because the numbers run across both sides: the greeting was
                    // 0 and the client's answer 1. A client drops a packet out of sequence, and
                    // the refusal of the method would then not be tested.
                    const QByteArray cambio =
                        paquete(QByteArray(1, char(0xfe)) + QByteArray("mysql_clear_password") + '\0', 2);
                    ::send(c, cambio.constData(), size_t(cambio.size()), MSG_NOSIGNAL);
                }
            }
            ::close(c);
            terminado_ = true;
        });
    }
    ~Impostor()
    {
        ::shutdown(escucha_, SHUT_RDWR);
        // The shutdown before this wakes an accept() still waiting when no client ever came;
        // without it the join would not return. The socket is closed only after the thread has
        // stopped using it.
        if (hilo_.joinable()) hilo_.join();
        ::close(escucha_);
    }
    // Waits for the conversation to end before handing over the bytes, since the thread writes
    // recibido_ without a lock. Call it once a client has connected: only the destructor wakes a
    // waiting accept().
    QByteArray recibido()
    {
        if (hilo_.joinable()) hilo_.join();
        return recibido_;
    }

private:
    int escucha_;
    std::thread hilo_;
    QByteArray recibido_;
    std::atomic<bool> terminado_ = false;
};

TEST_F(SecureConnection, AnImpostorThatAsksForThePasswordInClearIsGivenNothing)
{
    // A fixed, recognizable password, so that finding it among the bytes received can only mean
    // that it was sent as it is.
    const QString clave = QStringLiteral("CAJA1SECRETA");
    struct Caso {
        const char* que;
        bool porTcp;
        QString dice;
    };
    const std::vector<Caso> casos = {
        // By TCP it offers no TLS: the client sends nothing of the account at all.
        {"on a TCP port of loopback", true,
         QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS 127.0.0.1 NO OFRECE UNA CONEXION CIFRADA (TLS)")},
        // By a local socket (no TLS there): the clear-text method is refused.
        {"on a local socket", false,
         QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS LOCAL PIDIO LA CLAVE POR UN METODO QUE LA ENVIARIA COMO ES: NO SE "
                        "LE ENVIO.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        testsupport::resetProgram();
        Boxes::reset();
        int escucha = -1;
        QString f;
        if (c.porTcp) {
            escucha = ::socket(AF_INET, SOCK_STREAM, 0);
            // The port is left at zero for the system to choose a free one; getsockname() then
            // reads which it was, for the settings file.
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t len = sizeof a;
            ASSERT_EQ(::bind(escucha, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
            ASSERT_EQ(::getsockname(escucha, reinterpret_cast<sockaddr*>(&a), &len), 0);
            // The settings name a good CA, so the refusal is for the missing TLS and not for a
            // missing ca=.
            f = ajustes(ntohs(a.sin_port), testsupport::tls().ca, QStringLiteral("CAJERO"), clave);
        } else {
            const QString ruta = carpeta_->path() + QStringLiteral("/impostor.sock");
            // bind() fails on a path that already exists, even when no one listens on it.
            QFile::remove(ruta);
            escucha = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            const QByteArray r = ruta.toLocal8Bit();
            // Strictly less, so that at least one of the zeros from the initialization above
            // remains after the path as its end.
            ASSERT_LT(size_t(r.size()), sizeof a.sun_path);
            std::memcpy(a.sun_path, r.constData(), size_t(r.size()));
            ASSERT_EQ(::bind(escucha, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
            rt::DbSettings s;
            // Neither server nor ca is set: the connection is local, and the refusal must come
            // from the method the server asks for, not from a TLS check.
            s.socket = ruta;
            s.user = QStringLiteral("CAJERO");
            s.password = clave;
            f = carpeta_->path() + QStringLiteral("/impostor.ini");
            ASSERT_TRUE(rt::Settings::write(f, s, QString()));
        }
        // Listening starts before the program connects, so its connection is queued even if the
        // impostor's thread has not reached accept() yet.
        ASSERT_EQ(::listen(escucha, 1), 0);
        rt::Settings::setFile(f);
        // Kept outside the block so that the checks can run after the impostor is gone and its
        // socket closed.
        QByteArray recibido;
        QStringList dijo;
        {
            Impostor impostor(escucha);
            Boxes::expect(QString(), rt::vbNo);
            Comandos_Consultas::Abrir_MYCONEX();
            EXPECT_FALSE(Comandos_Consultas::MYCONEX().isOpen());
            dijo = Boxes::texts();
            testsupport::resetProgram();
            recibido = impostor.recibido();
        }
        ASSERT_EQ(dijo.size(), 1);
        EXPECT_TRUE(dijo[0].startsWith(c.dice)) << dijo[0].toStdString();
        // The native method sends a scramble computed from the password, which this search does
        // not match; only the password in clear would.
        EXPECT_FALSE(recibido.contains(clave.toUtf8())) << "the impostor was given the password";
        if (c.porTcp) {
            // Stricter than the password alone: not even the user name may go to a server that
            // offered no TLS.
            EXPECT_TRUE(recibido.isEmpty()) << "the client answered a server it did not verify";
        } else {
            // It answered the greeting (its name and the native method's scramble), and
            // nothing after the order to switch.
            EXPECT_TRUE(recibido.contains("CAJERO"));
            EXPECT_EQ(recibido.count("mysql_native_password"), 1);
        }
    }
}

// The same faults as at the station, now met by `marvo-db copy`, plus a wrong password. The exit
// status tells them apart: 2 when the command lacks its CA and contacts no one, 1 when the server
// it reached is refused or refuses the account.
TEST_F(SecureConnection, TheAdministratorsToolsCheckTheServerAndTellWhyTheyRefuse)
{
    const QString copia = carpeta_->path() + QStringLiteral("/copia.sql");
    // A settings file that names no CA, given to the script through MARVO_SETTINGS so that one set
    // on this machine cannot supply a CA and hide the refusal.
    const QString vacio = carpeta_->path() + QStringLiteral("/admin-sin-ca.ini");
    {
        QFile f(vacio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[database]\nserver=\n");
    }
    struct Caso {
        const char* que;
        int port;
        QStringList extra;
        QString settings;
        int code;
        QString dice;
    };
    // Where a message has several placeholders, arg() fills the lowest number first: the port
    // takes %1, then the CA and the settings file take %2 and %3 together.
    const std::vector<Caso> casos = {
        {"no CA named", seguro_.port, {}, vacio, 2,
         QStringLiteral("marvo-db copy: 127.0.0.1 is reached only over TLS with its certificate checked: name the "
                        "company's CA certificate with --ca FILE (or ca= in [database] of %1); nothing was sent to the "
                        "server\n")
             .arg(vacio)},
        {"a certificate of another authority", seguro_.port, {QStringLiteral("--ca"), testsupport::tls().otherCa}, vacio, 1,
         QStringLiteral("marvo-db copy: the certificate of the server at 127.0.0.1:%1 is not signed by the CA %2 (--ca, or "
                        "ca= in [database] of %3); nothing of the account was sent\n")
             .arg(seguro_.port)
             .arg(testsupport::tls().otherCa, vacio)},
        {"a certificate of another host", otroHost_.port, {QStringLiteral("--ca"), testsupport::tls().ca}, vacio, 1,
         QStringLiteral("marvo-db copy: the certificate of the server at 127.0.0.1:%1 is not for the name 127.0.0.1 (give "
                        "--host the name its certificate carries); nothing of the account was sent\n")
             .arg(otroHost_.port)},
        {"a server without TLS", sinTls_.port, {QStringLiteral("--ca"), testsupport::tls().ca}, vacio, 1,
         QStringLiteral("marvo-db copy: the server at 127.0.0.1:%1 offers no TLS (its ssl_cert and ssl_key, as README "
                        "says); nothing of the account was sent\n")
             .arg(sinTls_.port)},
        {"a wrong password", seguro_.port, {QStringLiteral("--ca"), testsupport::tls().ca}, vacio, 1,
         QStringLiteral("marvo-db copy: the server at 127.0.0.1:%1 refused the account instalador or its password\n")
             .arg(seguro_.port)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The path is shared by the cases, so it is cleared first; a file found afterwards was
        // made by this run.
        QFile::remove(copia);
        // Only the last case gives a wrong password. The others carry the right one, so their
        // refusal cannot be put down to the account.
        const QString clave = QString::fromLatin1(c.que) == QLatin1String("a wrong password") ? QStringLiteral("otra") : kAdmin;
        const Salida r = run(kScript,
                             QStringList{QStringLiteral("copy"), copia, QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                         QStringLiteral("--port"), QString::number(c.port), QStringLiteral("--admin"),
                                         QStringLiteral("instalador")} +
                                 c.extra,
                             (clave + QLatin1Char('\n')).toUtf8(), {{QStringLiteral("MARVO_SETTINGS"), c.settings}});
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // Only the end is compared, which leaves room for anything the script prints before its
        // reason.
        EXPECT_TRUE(r.err.endsWith(c.dice)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(copia));
    }
    // Verified, the copy is made; and the CA may come from ca= of the settings file.
    const QString conCa = ajustes(0, testsupport::tls().ca, QString(), QString(), QString());
    const Salida r = run(kScript,
                         {QStringLiteral("copy"), copia, QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                          QStringLiteral("--port"), QString::number(seguro_.port), QStringLiteral("--admin"),
                          QStringLiteral("instalador")},
                         (kAdmin + QLatin1Char('\n')).toUtf8(), {{QStringLiteral("MARVO_SETTINGS"), conCa}});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The last refused case removed the file and made none, so this copy is the work of the run
    // just done.
    EXPECT_TRUE(QFile::exists(copia));
}

// The CA and host are right here, so the connection passes the TLS checks and the refusal is the
// server's own answer about the account.
TEST_F(SecureConnection, CreateAdminTellsTheServersRefusalOfTheAdministrator)
{
    const QString program = qEnvironmentVariable("MARVO_BUILD_DIR") + QStringLiteral("/marvo");
    // User and password are left empty: the account is the one named with --admin, its password
    // read from the input.
    const QString f = ajustes(seguro_.port, testsupport::tls().ca, QString(), QString());
    // The offscreen platform lets the graphical program start on a machine without a display.
    const Salida r = run(program,
                         {QStringLiteral("--settings"), f, QStringLiteral("--create-admin"), QStringLiteral("ADMIN"),
                          QStringLiteral("--admin"), QStringLiteral("instalador")},
                         QByteArrayLiteral("no-es-la-clave\n"), {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.endsWith(QStringLiteral(
        "EL SERVIDOR DE LA BASE DE DATOS RECHAZO LA CUENTA \"instalador\" (--admin) O SU CLAVE; NO SE CAMBIA NADA.\n")))
        << r.err.toStdString();
    // The refusal belongs on stderr alone; text on stdout could be taken for a result.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

}  // namespace
