// The dump an older MySQL server on Windows writes of the earlier program's database (MyISAM,
// latin1, dates of zeros), as the install test builds it.
#pragma once

#include <QByteArray>

QByteArray oldMySqlDumpOfTheEarlierServer();
