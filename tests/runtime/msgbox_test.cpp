// The real message boxes and Qt's own texts speak Spanish: every box's buttons carry the
// captions the program's texts name (SI, NO, ACEPTAR, CANCELAR, REINTENTAR), and the
// fields' context menus come from Qt's Spanish translation.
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
