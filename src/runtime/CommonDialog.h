// The file-open dialog of the screens (the common dialog's ShowOpen): a title, every file
// listed, the chosen path back (empty when the user cancels). Tests answer it instead of
// a person through setOpenFileAnswer().
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace rt {

QString ShowOpen(QWidget* parent, const QString& title);

// Replaces the dialog: the function gets the title and returns the path ("" = cancel).
// An empty function brings the real dialog back.
void setOpenFileAnswer(std::function<QString(const QString& title)> answer);

}  // namespace rt
