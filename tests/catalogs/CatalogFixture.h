// Shared ground of the catalog tests: empty catalog tables, a session as the login leaves
// it, and small builders.
#pragma once

#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace catalogtest {

// A session: user code, login name, scope (the branch is "QUELMA" unless the scope names one).
void sesion(int codUsuario, const QString& usuario, const QString& alcance);
void permiso(int codUsuario, int codigo);

// The values of one column of a query, as texts.
QStringList columna(const QString& sql, const QVariantList& binds = {});
QString valor(const QString& sql, const QVariantList& binds = {});

// Sends Enter to a widget through its own key handling.
void enter(QWidget* w);

class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace catalogtest
