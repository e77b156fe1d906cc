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

// The refusal of the press being handled, met by a handler the press ran in turn, told when
// the press ends; and the last press a refusal was told at.
thread_local QString heldRefusal;
thread_local quint64 refusalTold = 0;

// A refusal's box: the operation named only at a command's press that stored nothing.
void tellRefusal(QString text, bool storedNothing, bool command)
{
    refusalTold = presses;
    heldRefusal.clear();
    if (storedNothing && command)
        text += text.endsWith(QLatin1Char('.')) ? QStringLiteral(" LA OPERACION NO FUE GUARDADA")
                                                : QStringLiteral(". LA OPERACION NO FUE GUARDADA");
    MsgBox(text, vbCritical, QStringLiteral(" MARVO "));
}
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

void runPress(bool command, const std::function<void()>& body)
{
    const Press press;
    const bool outermost = handlerDepth == 1;
    if (outermost) heldRefusal.clear();
    const quint64 stored = writesStored();
    try {
        body();
    } catch (const std::exception& e) {
        reportError(e, writesStored() == stored, command);
    }
    // A refusal that a handler run in turn met (a Change set by code, its lookup's read) is
    // told once, as this press's.
    if (outermost && !heldRefusal.isEmpty() && refusalTold != presses)
        tellRefusal(heldRefusal, writesStored() == stored, command);
    if (outermost) heldRefusal.clear();
}

void fireCommand(const std::function<void()>& handler)
{
    if (!handler) return;
    runPress(true, handler);
}

void fireTimer(const std::function<void()>& handler, bool background)
{
    if (!handler) return;
    if (background && boxOpen()) return;
    if (!background) {
        // Nothing pressed: its failure speaks of no operation.
        runPress(false, [&] {
            try {
                handler();
            } catch (const std::exception& e) {
                reportError(e, false);
            }
        });
        return;
    }
    const Press press;
    try {
        handler();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marvo: %s\n", e.what());
    }
}

void reportError(const std::exception& e, bool storedNothing, bool command)
{
    if (auto* refused = dynamic_cast<const SessionRefused*>(&e)) {
        // Once per press: the first refusal a press meets says it all.
        if (handlerDepth > 0 && refusalTold == presses) return;
        if (handlerDepth > 1) {
            if (heldRefusal.isEmpty()) heldRefusal = refused->message();
            return;
        }
        tellRefusal(refused->message(), storedNothing, command);
        return;
    }
    if (auto* db = dynamic_cast<const DbError*>(&e)) {
        QString text = db->message();
        if (storedNothing && saysNothingOfTheWrite(text))
            text += text.endsWith(QLatin1Char('.')) ? QStringLiteral(" LA OPERACION NO FUE GUARDADA")
                                                    : QStringLiteral(". LA OPERACION NO FUE GUARDADA");
        if (!db->driverText().isEmpty()) text += QStringLiteral("\n") + db->driverText();
        MsgBox(text, vbCritical, QStringLiteral(" MARVO "));
        return;
    }
    MsgBox(QStringLiteral("ERROR: ") + QString::fromLocal8Bit(e.what()), vbCritical, QStringLiteral(" MARVO "));
}

}  // namespace rt
