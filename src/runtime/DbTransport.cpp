#include "runtime/DbTransport.h"

#include <dlfcn.h>
#include <mysql.h>

#include <cstring>

// The Qt driver opens every connection with the client library's mysql_real_connect, and
// passes the CA but none of the options below: this definition, exported by every
// program that links the library, takes the driver's call, sets them on the handle and
// hands the call on to the library's own.
extern "C" MYSQL* mysql_real_connect(MYSQL* mysql, const char* host, const char* user, const char* passwd,
                                     const char* db, unsigned int port, const char* unix_socket, unsigned long flags)
{
    using Connect = MYSQL* (*)(MYSQL*, const char*, const char*, const char*, const char*, unsigned int, const char*,
                               unsigned long);
    static const Connect library = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "mysql_real_connect"));
    if (!library) return nullptr;
    // Only the methods that never send the password itself.
    if (mysql_optionsv(mysql, MARIADB_OPT_RESTRICTED_AUTH, "mysql_native_password,client_ed25519") != 0) return nullptr;
    if (rt::db::byTcp(QString::fromLocal8Bit(host ? host : ""))) {
        // TLS or nothing, the certificate checked against the CA and the host name.
        my_bool on = 1;
        if (mysql_optionsv(mysql, MYSQL_OPT_SSL_ENFORCE, &on) != 0 ||
            mysql_optionsv(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on) != 0)
            return nullptr;
        flags |= CLIENT_SSL_VERIFY_SERVER_CERT;
    }
    return library(mysql, host, user, passwd, db, port, unix_socket, flags);
}

namespace rt::db {

bool byTcp(const QString& host)
{
    const QString h = host.trimmed();
    return !h.isEmpty() && h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0;
}

TransportFailure transportFailure(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    const QString text = e.databaseText();
    if (code == QLatin1String("3159") || text.contains(QLatin1String("require_secure_transport")))
        return TransportFailure::TransportRequired;
    if (code == QLatin1String("5010")) return TransportFailure::Method;
    if (code != QLatin1String("2026")) return TransportFailure::None;
    if (text.contains(QLatin1String("server does not support it"))) return TransportFailure::NoTls;
    if (text.contains(QLatin1String("Validation of SSL server certificate failed"))) return TransportFailure::HostName;
    return TransportFailure::Untrusted;
}

}  // namespace rt::db
