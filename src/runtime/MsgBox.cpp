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
}  // namespace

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
    if (inputResponder()) return inputResponder()(prompt);
    bool ok = false;
    const QString t = QInputDialog::getText(QApplication::activeWindow(), boxTitle.isEmpty() ? appTitle() : boxTitle,
                                            prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? t : QString();
}

void setInputBoxResponder(std::function<QString(const QString&)> r)
{
    inputResponder() = std::move(r);
}

}  // namespace rt
