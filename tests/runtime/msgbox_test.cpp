// The real message boxes and Qt's own texts speak Spanish: every box's buttons carry the
// captions the program's texts name (SI, NO, ACEPTAR, CANCELAR, REINTENTAR), and the
// fields' context menus come from Qt's Spanish translation.
#include "support/EventLoop.h"
#include "support/TestServer.h"

#include "runtime/MsgBox.h"
#include "runtime/Translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The captions of the buttons of the real box shown for `buttons`, in the box's order; the
// box is answered with its first button's caption when `press` is empty.
QStringList captionsOfTheRealBox(int buttons, const QString& press, int* result)
{
    QStringList captions;
    rt::setMsgBoxResponder({});
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            captions << b->text();
            if (b->text() == press) chosen = b;
        }
        if (chosen) chosen->click();
        else box->reject();
    });
    *result = rt::MsgBox(QStringLiteral("PREGUNTA"), buttons, QStringLiteral(" MARVO "));
    testsupport::installResponder();
    return captions;
}

TEST(RealBoxes, ButtonsCarryTheProgramsSpanishCaptions)
{
    const struct {
        int buttons;
        QStringList captions;
        const char* press;
        int result;
    } cases[] = {
        {rt::vbOKOnly, {"ACEPTAR"}, "ACEPTAR", rt::vbOK},
        {rt::vbOKCancel + rt::vbQuestion, {"ACEPTAR", "CANCELAR"}, "CANCELAR", rt::vbCancel},
        {rt::vbYesNo + rt::vbQuestion, {"SI", "NO"}, "SI", rt::vbYes},
        {rt::vbYesNo, {"SI", "NO"}, "NO", rt::vbNo},
        {rt::vbYesNoCancel, {"SI", "NO", "CANCELAR"}, "CANCELAR", rt::vbCancel},
        {rt::vbRetryCancel + rt::vbExclamation, {"REINTENTAR", "CANCELAR"}, "REINTENTAR", rt::vbRetry},
        {rt::vbRetryCancel + rt::vbExclamation, {"REINTENTAR", "CANCELAR"}, "CANCELAR", rt::vbCancel},
        {rt::vbAbortRetryIgnore, {"ANULAR", "REINTENTAR", "OMITIR"}, "OMITIR", rt::vbIgnore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        int result = 0;
        QStringList shown = captionsOfTheRealBox(c.buttons, QString::fromLatin1(c.press), &result);
        shown.sort();
        QStringList want = c.captions;
        want.sort();
        EXPECT_EQ(shown, want);
        EXPECT_EQ(result, c.result);
    }
}

// The real box for `buttons`, answered by one key (a letter alone or with Alt, Enter,
// Escape) once it shows; what each button shows with its letter underlined.
int answeredByKey(int buttons, Qt::Key key, Qt::KeyboardModifiers modifiers, QStringList* underlined, bool* leftOpen)
{
    *leftOpen = false;
    rt::setMsgBoxResponder({});
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* b : box->buttons())
            *underlined << QKeySequence::mnemonic(QStringLiteral("&") + b->text()).toString() + " " +
                               b->shortcut().toString();
        // The box is the active window, as on a station's screen (a shortcut with Alt needs
        // it).
        QApplication::setActiveWindow(box);
        QTest::keyClick(box, key, modifiers);
        // A key the box does not take leaves it open: it is then closed without an answer.
        QTimer::singleShot(1000, box, [box, leftOpen] {
            *leftOpen = true;
            box->done(-1);
        });
    });
    const int result = rt::MsgBox(QStringLiteral("Esta seguro que desea GUARDAR"), buttons, QStringLiteral(" MARVO "));
    testsupport::installResponder();
    return result;
}

TEST(RealBoxes, EachButtonsLetterAnswersTheBox)
{
    const struct {
        int buttons;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
    } cases[] = {
        {rt::vbYesNo + rt::vbQuestion, Qt::Key_S, Qt::NoModifier, rt::vbYes},
        {rt::vbYesNo + rt::vbQuestion, Qt::Key_N, Qt::NoModifier, rt::vbNo},
        {rt::vbYesNo + rt::vbQuestion, Qt::Key_S, Qt::ShiftModifier, rt::vbYes},
        {rt::vbYesNo + rt::vbQuestion, Qt::Key_N, Qt::AltModifier, rt::vbNo},
        {rt::vbYesNo + rt::vbQuestion, Qt::Key_Return, Qt::NoModifier, rt::vbYes},
        {rt::vbYesNo + rt::vbQuestion, Qt::Key_Escape, Qt::NoModifier, rt::vbNo},
        {rt::vbYesNoCancel, Qt::Key_S, Qt::NoModifier, rt::vbYes},
        {rt::vbYesNoCancel, Qt::Key_N, Qt::NoModifier, rt::vbNo},
        {rt::vbYesNoCancel, Qt::Key_C, Qt::NoModifier, rt::vbCancel},
        {rt::vbYesNoCancel, Qt::Key_Escape, Qt::NoModifier, rt::vbCancel},
        {rt::vbOKOnly, Qt::Key_A, Qt::NoModifier, rt::vbOK},
        {rt::vbOKCancel, Qt::Key_A, Qt::NoModifier, rt::vbOK},
        {rt::vbOKCancel, Qt::Key_C, Qt::NoModifier, rt::vbCancel},
        {rt::vbRetryCancel, Qt::Key_R, Qt::NoModifier, rt::vbRetry},
        {rt::vbRetryCancel, Qt::Key_C, Qt::NoModifier, rt::vbCancel},
        {rt::vbAbortRetryIgnore, Qt::Key_A, Qt::NoModifier, rt::vbAbort},
        {rt::vbAbortRetryIgnore, Qt::Key_R, Qt::NoModifier, rt::vbRetry},
        {rt::vbAbortRetryIgnore, Qt::Key_O, Qt::NoModifier, rt::vbIgnore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.buttons) + " " + QKeySequence(c.modifiers | c.key).toString().toStdString());
        QStringList underlined;
        bool leftOpen = false;
        EXPECT_EQ(answeredByKey(c.buttons, c.key, c.modifiers, &underlined, &leftOpen), c.result);
        EXPECT_FALSE(leftOpen);
        // Each button's caption, and its first letter with Alt as its access key.
        for (const QString& u : underlined) {
            const QStringList parts = u.split(u' ');
            ASSERT_EQ(parts.size(), 2) << u.toStdString();
            EXPECT_EQ(parts[1], parts[0]) << u.toStdString();
        }
    }
    // A letter no button carries answers nothing.
    QStringList underlined;
    bool leftOpen = false;
    answeredByKey(rt::vbYesNo, Qt::Key_X, Qt::NoModifier, &underlined, &leftOpen);
    EXPECT_TRUE(leftOpen);
    EXPECT_EQ(underlined.size(), 2);
}

// A key as the keyboard sends it: pressed, let go, or repeated while held.
struct Stroke {
    enum Kind { Press, Release, Repeat } kind;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void send(QWidget* w, const Stroke& s)
{
    if (s.kind == Stroke::Repeat) {
        // A held key repeats as a release and a press, both marked as a repeat.
        testsupport::keyboardKey(w, QEvent::KeyRelease, s.key, s.modifiers, true);
        testsupport::keyboardKey(w, QEvent::KeyPress, s.key, s.modifiers, true);
    } else {
        testsupport::keyboardKey(w, s.kind == Stroke::Press ? QEvent::KeyPress : QEvent::KeyRelease, s.key,
                                 s.modifiers);
    }
}

// The real box for `buttons`, shown after the keys `before` went to the window that asks,
// given `held` once it shows and, a moment later when it still shows, the user's own keys;
// what it answered (-1: it was left open, answered by nothing). Every key is let go at the
// end.
int answeredAfter(int buttons, const QList<Stroke>& before, const QList<Stroke>& held, const QList<Stroke>& user)
{
    rt::setMsgBoxResponder({});
    QWidget asking;
    asking.show();
    QApplication::setActiveWindow(&asking);
    for (const Stroke& s : before) send(&asking, s);
    bool leftOpen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QApplication::setActiveWindow(box);
        auto strokes = [box](const QList<Stroke>& keys) {
            for (const Stroke& s : keys) send(box->focusWidget() ? box->focusWidget() : box, s);
        };
        strokes(held);
        // A button the keys clicked closes the box within its click's animation.
        QTimer::singleShot(500, box, [strokes, user = user] { strokes(user); });
        QTimer::singleShot(1500, box, [box, &leftOpen] {
            leftOpen = true;
            box->done(-1);
        });
    });
    int result = rt::MsgBox(QStringLiteral("Esta seguro que desea TRANSFERIR"), buttons, QStringLiteral(" MARVO "));
    if (leftOpen) result = -1;
    for (const Stroke& s : before + held + user) send(&asking, {Stroke::Release, s.key, s.modifiers});
    testsupport::installResponder();
    return result;
}

TEST(RealBoxes, OnlyAKeyPressedWhileTheBoxShowsAnswersIt)
{
    using S = Stroke;
    const Qt::Key enter = Qt::Key_Return, s = Qt::Key_S, n = Qt::Key_N;
    const struct {
        const char* name;
        int buttons;
        QList<Stroke> before, held, user;
        int result;
    } cases[] = {
        {"Enter that pressed the button, held: its repeats, then the user's N", rt::vbYesNo,
         {{S::Press, enter}}, {{S::Repeat, enter}, {S::Repeat, enter}, {S::Release, enter}}, {{S::Press, n}, {S::Release, n}},
         rt::vbNo},
        {"Enter held through the user's N", rt::vbYesNo, {{S::Press, enter}}, {{S::Repeat, enter}},
         {{S::Press, n}, {S::Repeat, enter}, {S::Release, n}}, rt::vbNo},
        {"a repeat not marked as one: a press of a key already down", rt::vbYesNo, {{S::Press, enter}},
         {{S::Press, enter}}, {{S::Press, n}, {S::Release, n}}, rt::vbNo},
        {"the S of the box before, held: its repeats, then the user's N", rt::vbYesNo | rt::vbQuestion,
         {{S::Press, s}}, {{S::Repeat, s}, {S::Repeat, s}}, {{S::Press, n}, {S::Release, n}}, rt::vbNo},
        {"a held Alt+S through the button's shortcut", rt::vbYesNo, {{S::Press, s, Qt::AltModifier}},
         {{S::Repeat, s, Qt::AltModifier}}, {{S::Press, n}, {S::Release, n}}, rt::vbNo},
        {"a held Escape", rt::vbYesNoCancel, {{S::Press, Qt::Key_Escape}}, {{S::Repeat, Qt::Key_Escape}},
         {{S::Press, n}, {S::Release, n}}, rt::vbNo},
        {"repeats alone answer nothing", rt::vbYesNo, {{S::Press, enter}}, {{S::Repeat, enter}, {S::Repeat, enter}}, {}, -1},
        {"a repeat of a key never seen down answers nothing", rt::vbYesNo, {}, {{S::Repeat, s}}, {}, -1},
        // A key let go and pressed again while the box shows is the user's own.
        {"Enter let go, then pressed again", rt::vbYesNo, {{S::Press, enter}}, {{S::Repeat, enter}, {S::Release, enter}},
         {{S::Press, enter}, {S::Release, enter}}, rt::vbYes},
        {"S let go, then pressed again", rt::vbYesNo, {{S::Press, s}}, {{S::Release, s}},
         {{S::Press, s}, {S::Release, s}}, rt::vbYes},
        {"a key pressed and let go before the box is no longer down", rt::vbYesNo, {{S::Press, enter}, {S::Release, enter}},
         {}, {{S::Press, enter}, {S::Release, enter}}, rt::vbYes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(answeredAfter(c.buttons, c.before, c.held, c.user), c.result);
    }
}

TEST(RealBoxes, TheFieldsContextMenuIsInSpanish)
{
    ASSERT_TRUE(rt::loadSpanish()) << "Qt's Spanish translations are not installed";
    QLineEdit field;
    field.setText(QStringLiteral("TEXTO"));
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Copiar"))) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Pegar"))) << texts.join(", ").toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Copy"))) << texts.join(", ").toStdString();
}

}  // namespace
