#include "runtime/Errors.h"

#include "runtime/MsgBox.h"

#include <cstdio>

namespace rt {

DbError::DbError(const QString& message, const QString& driverText, int nativeCode)
    : std::runtime_error((message + QStringLiteral(" ") + driverText).toStdString()),
      message_(message), driverText_(driverText), nativeCode_(nativeCode)
{
}

namespace {
thread_local quint64 storedWrites = 0;

// A failure of the connection that says nothing of what was stored: a read that met a
// server gone away, or a connection that could not be opened.
bool saysNothingOfTheWrite(const QString& message)
{
    return (message.startsWith(QLatin1String("NO HAY CONEXION CON LA BASE DE DATOS")) ||
            message.contains(QLatin1String("SE PERDIO LA CONEXION CON LA BASE DE DATOS"))) &&
           !message.contains(QLatin1String("GUARDADA"));
}
}  // namespace

void noteWriteStored()
{
    ++storedWrites;
}

quint64 writesStored()
{
    return storedWrites;
}

namespace {
thread_local int handlerDepth = 0;
thread_local quint64 presses = 0;
}  // namespace

Press::Press()
{
    if (handlerDepth++ == 0) ++presses;
}

Press::~Press()
{
    --handlerDepth;
}

quint64 currentPress()
{
    return handlerDepth > 0 ? presses : 0;
}

void fireTimer(const std::function<void()>& handler, bool background)
{
    if (!handler) return;
    if (background && boxOpen()) return;
    const Press press;
    try {
        handler();
    } catch (const std::exception& e) {
        if (background) {
            std::fprintf(stderr, "marvo: %s\n", e.what());
            return;
        }
        reportError(e, false);
    }
}

void reportError(const std::exception& e, bool storedNothing)
{
    if (auto* db = dynamic_cast<const DbError*>(&e)) {
        QString text = db->message();
        if (storedNothing && (saysNothingOfTheWrite(text) || dynamic_cast<const SessionRefused*>(db)))
            text += text.endsWith(QLatin1Char('.')) ? QStringLiteral(" LA OPERACION NO FUE GUARDADA")
                                                    : QStringLiteral(". LA OPERACION NO FUE GUARDADA");
        if (!db->driverText().isEmpty()) text += QStringLiteral("\n") + db->driverText();
        MsgBox(text, vbCritical, QStringLiteral(" MARVO "));
        return;
    }
    MsgBox(QStringLiteral("ERROR: ") + QString::fromLocal8Bit(e.what()), vbCritical, QStringLiteral(" MARVO "));
}

}  // namespace rt
