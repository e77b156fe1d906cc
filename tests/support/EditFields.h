// The text fields as a user edits them: the line a field edits, the text it shows, and its
// right-click menu.
#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace testsupport {

// The line a text box, a masked field or an editable combo edits; null for anything else.
QLineEdit* lineOf(QWidget* field);
// What the field shows (a masked field with its blanks as "_").
QString shownText(QWidget* field);
// The field's right-click menu, as it shows: the names of its entries, "(no menu)" when
// none shows; a click on the entry named `click` when it is offered and enabled.
QStringList menuEntries(QWidget* field, const QString& click = {});

}  // namespace testsupport
