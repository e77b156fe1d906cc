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
