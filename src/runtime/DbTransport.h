// How every database connection of the process reaches its server. One reached by TCP goes
// only over TLS, the server's certificate checked against the CA the connection names and
// against the host name it was reached by, or it fails before anything of the account
// is sent; a connection by the local Unix socket needs none. Whatever the channel, the
// account's password is answered only by a method that never sends it (the server's
// native scramble or ed25519): a server, or an impostor, that asks for it in clear
// (`mysql_clear_password`, a dialog) is given nothing.
#pragma once

#include <QSqlError>
#include <QString>

namespace rt::db {

// True when a connection to `host` goes by TCP (not the local socket of "localhost" or of
// an empty host).
bool byTcp(const QString& host);

// Why an opening failed, when the channel or the method is the reason.
enum class TransportFailure {
    None,
    NoTls,             // the server offers no TLS
    Untrusted,         // its certificate is not signed by the CA named
    HostName,          // its certificate does not name the host it was reached by
    Method,            // it asked for the password by a method that would send it
    TransportRequired  // the server refused a connection without TLS
};
TransportFailure transportFailure(const QSqlError& e);

}  // namespace rt::db
