// Errors that handlers raise: a database failure or a refusal. The runtime catches them
// around every event handler, rolls nothing back itself (the transaction guard does) and
// shows one message box, so the screen stays usable.
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

namespace rt {

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& driverText = {}, int nativeCode = 0);
    const QString& message() const { return message_; }
    const QString& driverText() const { return driverText_; }
    int nativeCode() const { return nativeCode_; }

private:
    QString message_;
    QString driverText_;
    int nativeCode_;
};

// Shows the failure in the system's style.
void reportError(const std::exception& e);

// Runs an event handler; a failure inside it is reported, never thrown into Qt.
template <class... A>
void fire(const std::function<void(A...)>& handler, A... args)
{
    if (!handler) return;
    try {
        handler(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        reportError(e);
    }
}

}  // namespace rt
