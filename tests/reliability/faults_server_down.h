// What a press tells when the server is down (shared by the server-down tests).
#pragma once

#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace serverdown {

inline QString describe(const QList<rt::MsgBoxCall>& boxes)
{
    QStringList out;
    for (const auto& b : boxes) out << b.text;
    return out.join(QStringLiteral(" | "));
}

// The message of a press that failed before anything was stored: a failure, the last box,
// that says the operation was not stored and never asks the user to look.
inline void expectNothingStoredTold(const QList<rt::MsgBoxCall>& boxes)
{
    ASSERT_FALSE(boxes.isEmpty());
    const rt::MsgBoxCall& last = boxes.last();
    EXPECT_EQ(last.buttons & 0x70, rt::vbCritical) << describe(boxes).toStdString();
    EXPECT_TRUE(last.text.contains(QStringLiteral("NO FUE GUARDADA"))) << describe(boxes).toStdString();
    EXPECT_FALSE(last.text.contains(QStringLiteral("VERIFIQUE"))) << describe(boxes).toStdString();
    EXPECT_FALSE(last.text.contains(QStringLiteral("OTRA ESTACION"))) << describe(boxes).toStdString();
}

}  // namespace serverdown
