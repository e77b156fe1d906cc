// A connection refused by the database (a step of the administrator under way) met during
// a press: the press is told once, in the step's words, and only a button's press that
// stored nothing is told that the operation was not stored; a look-up, a list, whatever
// their reads met, speak of no operation.
#include "support/TestServer.h"

#include "runtime/Controls.h"
#include "runtime/Errors.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

using testsupport::Boxes;

const QString kPaso = QStringLiteral("LA BASE DE DATOS SE ESTA RESTAURANDO DE UNA COPIA");
const QString kNoGuardada = kPaso + QStringLiteral(". LA OPERACION NO FUE GUARDADA");

void rechazo()
{
    throw rt::SessionRefused(kPaso);
}

// A handler the press runs in turn (a Change set by code, its look-up's read refused).
void lookupEnTurno()
{
    rt::fire(std::function<void()>(rechazo));
}

TEST(PressRefused, ToldOncePerPressAndNamingTheOperationOnlyAtAButton)
{
    // How the handler is reached: a button's press, a field's Change, or by itself (a
    // timer's run).
    enum Via { Button, Field, Alone };
    struct Case {
        const char* what;
        Via via;
        std::function<void()> handler;
        QStringList told;
    };
    const Case cases[] = {
        {"a button refused at its first read", Button, rechazo, {kNoGuardada}},
        {"a look-up refused", Field, rechazo, {kPaso}},
        {"a look-up whose fields' look-ups are refused, then its own read", Field,
         [] {
             lookupEnTurno();
             lookupEnTurno();
             rechazo();
         },
         {kPaso}},
        {"a button whose look-ups in turn are refused, and that ends", Button,
         [] {
             lookupEnTurno();
             lookupEnTurno();
         },
         {kNoGuardada}},
        {"a button whose look-up in turn is refused, then its own write", Button,
         [] {
             lookupEnTurno();
             rechazo();
         },
         {kNoGuardada}},
        {"a button that stored a write before the refusal", Button,
         [] {
             rt::noteWriteStored();
             rechazo();
         },
         {kPaso}},
        {"a list (a timer no one pressed)", Alone, [] { rt::fireTimer(rechazo, false); }, {kPaso}},
        {"a count read every minute", Alone, [] { rt::fireTimer(rechazo, true); }, {}},
    };
    QWidget parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boxes::reset();
        Boxes::answerAll(rt::vbOK);
        if (c.via == Button) {
            // The button's own press, as a click reaches it.
            rt::CommandButton b(&parent, "Command1", 0, 0, 1200, 400, QStringLiteral("GUARDAR"));
            b.Click = c.handler;
            b.press();
        } else if (c.via == Alone) {
            c.handler();
        } else {
            rt::TextBox t(&parent, "Text1", 0, 0, 1200, 400);
            t.Change = c.handler;
            t.setText(QStringLiteral("7"));
        }
        EXPECT_EQ(Boxes::texts(), c.told);
        Boxes::reset();
    }
}

TEST(PressRefused, EveryPressIsToldItsOwn)
{
    Boxes::reset();
    Boxes::answerAll(rt::vbOK);
    QWidget parent;
    rt::CommandButton b(&parent, "Command1", 0, 0, 1200, 400, QStringLiteral("GUARDAR"));
    b.Click = rechazo;
    b.press();
    b.press();
    EXPECT_EQ(Boxes::texts(), (QStringList{kNoGuardada, kNoGuardada}));
    Boxes::reset();
}

}  // namespace
