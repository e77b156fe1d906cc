// Shared ground of the lookup tests: a small catalog in the database, the program's
// connections open, and one driver per dialog so that a table of cases can open any
// dialog, give it a caller, search and pick without knowing its class.
#pragma once

#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lookuptest {

// Everything a table of cases needs of one dialog.
struct Driver {
    std::function<void()> load;                           // loads the dialog (hidden), as the caller's first touch does
    std::function<void(const QString& caller)> setCaller;  // writes the tag (the cost-centre dialog: hands over the screen)
    std::function<void(const QString& value)> setParam;   // further parameter label (the expense-type dialog's cost centre)
    std::function<void(const QString& text)> search;      // types the text and lets the deferred search run
    std::function<QWidget*()> searchField;
    std::function<rt::FlexGrid*()> grid;
    std::function<rt::CommandButton*()> volver;
    std::function<bool()> loaded;
    int codeCol = 0;
};

const Driver& driver(const std::string& dialog);

// The receiving screens by name: load (hidden) and whether loaded.
rt::Form* screen(const QString& name);
bool screenLoaded(const QString& name);
// A text field of a loaded screen.
rt::TextBox* field(const QString& screenName, const QString& fieldName);

// Key presses as the user makes them (through the control's own key handling).
void key(QWidget* w, int qtKey);
void pickByEnter(const Driver& d, int row);
void pickByClick(const Driver& d, int row);

// Codes of the data rows in the grid's column `col` (an empty list for the one empty row).
QStringList codes(const rt::FlexGrid* grid, int col);
QStringList titles(const rt::FlexGrid* grid);

// Records every change of every text field of a screen, in order, as "Field=text", with
// whether the dialog was still open at that moment.
class ChangeLog {
public:
    ChangeLog(rt::Form* screen, std::function<bool()> dialogOpen);
    QStringList entries;
    bool allInsideDialog = true;
};

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace lookuptest
