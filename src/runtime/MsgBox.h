// Message boxes as the screens use them: MsgBox(text, buttons, title) returns the
// button pressed. Tests install a responder that records each box and answers it.
#pragma once

#include <QString>
#include <functional>

namespace rt {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct MsgBoxCall {
    QString text;
    int buttons = vbOKOnly;
    QString title;
};

// The application's title, shown by boxes without a title of their own.
QString appTitle();
void setAppTitle(const QString& t);

int MsgBox(const QString& text, int buttons = vbOKOnly, const QString& title = {});
// True while a message box, a question or another modal window waits for the user.
bool boxOpen();
// The caption of each button of the boxes, as the program's texts name them ("SI", "NO",
// "ACEPTAR", "CANCELAR", "REINTENTAR", ...). A real box draws it with its first letter
// underlined, and that letter answers the box (S answers SI, N answers NO).
QString buttonCaption(int result);

// Replaces the real boxes (tests). Pass an empty function to restore them.
void setMsgBoxResponder(std::function<int(const MsgBoxCall&)> responder);

// A free-text question box (VB InputBox). Returns "" when cancelled.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
void setInputBoxResponder(std::function<QString(const QString& prompt)> responder);

}  // namespace rt
