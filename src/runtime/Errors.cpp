#include "runtime/Errors.h"

#include "runtime/MsgBox.h"

namespace rt {

DbError::DbError(const QString& message, const QString& driverText, int nativeCode)
    : std::runtime_error((message + QStringLiteral(" ") + driverText).toStdString()),
      message_(message), driverText_(driverText), nativeCode_(nativeCode)
{
}

void reportError(const std::exception& e)
{
    if (auto* db = dynamic_cast<const DbError*>(&e)) {
        QString text = db->message();
        if (!db->driverText().isEmpty()) text += QStringLiteral("\n") + db->driverText();
        MsgBox(text, vbCritical, QStringLiteral(" MARVO "));
        return;
    }
    MsgBox(QStringLiteral("ERROR: ") + QString::fromLocal8Bit(e.what()), vbCritical, QStringLiteral(" MARVO "));
}

}  // namespace rt
