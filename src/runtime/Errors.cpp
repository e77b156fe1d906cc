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

// The press being handled: whether it is a command's (a button's), and the writes stored
// when it began; and the last press a refusal was told at.
thread_local bool pressIsCommand = false;
thread_local quint64 pressWrites = 0;
thread_local quint64 refusalTold = 0;

// A refusal's box: the operation named only at a command's press that stored nothing.
void tellRefusal(QString text, bool storedNothing, bool command)
{
    refusalTold = presses;
    if (storedNothing && command)
        text += text.endsWith(QLatin1Char('.')) ? QStringLiteral(" LA OPERACION NO FUE GUARDADA")
                                                : QStringLiteral(". LA OPERACION NO FUE GUARDADA");
    MsgBox(text, vbCritical, QStringLiteral(" MARVO "));
}
}  // namespace

Press::Press()
{
    if (handlerDepth++ == 0) {
        ++presses;
        pressIsCommand = false;
        pressWrites = writesStored();
    }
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
    if (handlerDepth == 1) pressIsCommand = command;
    const quint64 stored = writesStored();
    try {
        body();
    } catch (const std::exception& e) {
        reportError(e, writesStored() == stored, command);
    }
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
        // Once per press, whichever of its handlers (the press's own, or one it ran in turn:
        // a Change set by code, its look-up's read) met it first; the operation is named
        // when the press is a command's and stored nothing.
        if (handlerDepth == 0) {
            tellRefusal(refused->message(), storedNothing, command);
        } else if (refusalTold != presses) {
            tellRefusal(refused->message(), writesStored() == pressWrites, command || pressIsCommand);
        }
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
