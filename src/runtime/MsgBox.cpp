#include "runtime/MsgBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace rt {

namespace {
std::function<int(const MsgBoxCall&)>& responder()
{
    static std::function<int(const MsgBoxCall&)> r;
    return r;
}
std::function<QString(const QString&)>& inputResponder()
{
    static std::function<QString(const QString&)> r;
    return r;
}
QString& title()
{
    static QString t = QStringLiteral("MARVO");
    return t;
}
// Boxes shown now (one inside another's loop counts twice).
int openBoxes = 0;
struct Showing {
    Showing() { ++openBoxes; }
    ~Showing() { --openBoxes; }
};
}  // namespace

bool boxOpen()
{
    return openBoxes > 0 || QApplication::activeModalWidget() != nullptr;
}

QString buttonCaption(int result)
{
    switch (result) {
    case vbOK: return QStringLiteral("ACEPTAR");
    case vbCancel: return QStringLiteral("CANCELAR");
    case vbAbort: return QStringLiteral("ANULAR");
    case vbRetry: return QStringLiteral("REINTENTAR");
    case vbIgnore: return QStringLiteral("OMITIR");
    case vbYes: return QStringLiteral("SI");
    case vbNo: return QStringLiteral("NO");
    default: return {};
    }
}

QString appTitle()
{
    return title();
}

void setAppTitle(const QString& t)
{
    title() = t;
}

int MsgBox(const QString& text, int buttons, const QString& boxTitle)
{
    const QString shownTitle = boxTitle.isEmpty() ? appTitle() : boxTitle;
    const Showing showing;
    if (responder()) return responder()(MsgBoxCall{text, buttons, shownTitle});

    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setWindowTitle(shownTitle);
    const int icon = buttons & 0x70;
    box.setIcon(icon == vbCritical ? QMessageBox::Critical
                : icon == vbQuestion ? QMessageBox::Question
                : icon == vbExclamation ? QMessageBox::Warning
                : icon == vbInformation ? QMessageBox::Information : QMessageBox::NoIcon);
    struct Btn {
        QMessageBox::StandardButton std;
        int result;
    };
    QList<Btn> list;
    switch (buttons & 0x7) {
    case vbOKCancel: list = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        list = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel: list = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbYesNo: list = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: list = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: list = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const Btn& b : list) all |= b.std;
    box.setStandardButtons(all);
    for (const Btn& b : list) box.button(b.std)->setText(buttonCaption(b.result));
    box.setDefaultButton(list.first().std);
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const Btn& b : list)
        if (b.std == pressed) return b.result;
    return list.size() == 1 ? vbOK : list.last().result;
}

void setMsgBoxResponder(std::function<int(const MsgBoxCall&)> r)
{
    responder() = std::move(r);
}

QString InputBox(const QString& prompt, const QString& boxTitle, const QString& defaultText)
{
    const Showing showing;
    if (inputResponder()) return inputResponder()(prompt);
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(boxTitle.isEmpty() ? appTitle() : boxTitle);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(buttonCaption(vbOK));
    dialog.setCancelButtonText(buttonCaption(vbCancel));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

void setInputBoxResponder(std::function<QString(const QString&)> r)
{
    inputResponder() = std::move(r);
}

}  // namespace rt
