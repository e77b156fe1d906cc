// A handler that stays where its buttons act again refuses the clicks that waited in the
// queue while it ran, and only those: the real event loop delivers them before the
// screen's next turn, and the buttons take clicks again after it.
#include "support/EventLoop.h"
#include "support/TestServer.h"

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

#include <gtest/gtest.h>

namespace {

class Guardar : public rt::FormOf<Guardar> {
public:
    Guardar()
        : FormOf("Guardar", "GUARDAR", 6000, 3000)
    {
        Command1 = new rt::CommandButton(this, "Command1", 120, 120, 1815, 555, "GUARDAR");
        Command2 = new rt::CommandButton(this, "Command2", 2160, 120, 1815, 555, "IMPRIMIR");
        Command2->setEnabled(false);
        Command1->Click = [this] {
            ++presses;
            // The user clicks again while the write runs.
            if (clickAgain) testsupport::queueClick(Command1);
            rt::refuseQueuedClicks(this, {Command1, Command2});
        };
        Command2->Click = [this] { ++prints; };
    }
    rt::CommandButton* Command1;
    rt::CommandButton* Command2;
    int presses = 0;
    int prints = 0;
    bool clickAgain = true;
};

TEST(QueuedClicks, OnlyTheClicksThatWaitedAreRefused)
{
    testsupport::resetProgram();
    Guardar* f = Guardar::get();
    f->Show();
    testsupport::turnsUntil([] { return false; }, 2);
    f->Command1->click();
    EXPECT_FALSE(f->Command1->isEnabled()) << "held while the queue is delivered";
    EXPECT_TRUE(testsupport::turnsUntil([f] { return f->Command1->isEnabled(); })) << "never released";
    EXPECT_EQ(f->presses, 1) << "the click that waited was taken";
    EXPECT_FALSE(f->Command2->isEnabled()) << "a control disabled of its own stays so";

    // A click made after that turn is a press of its own.
    f->clickAgain = false;
    testsupport::queueClick(f->Command1);
    EXPECT_TRUE(testsupport::turnsUntil([f] { return f->presses == 2; }));
    EXPECT_TRUE(testsupport::turnsUntil([f] { return f->Command1->isEnabled(); }));

    // Tests that press twice release the hold themselves instead of waiting for the turn.
    f->Command1->click();
    EXPECT_FALSE(f->Command1->isEnabled());
    rt::releaseQueuedClicks(f);
    EXPECT_TRUE(f->Command1->isEnabled());
    testsupport::resetProgram();
}

}  // namespace
