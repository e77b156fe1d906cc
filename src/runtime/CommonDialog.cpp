/*
 * Sends each file request to a stored answer function, or to Qt's dialog while none is set.
 */
#include "runtime/CommonDialog.h"

#include <QFileDialog>

namespace rt {

namespace {

std::function<QString(const QString&)>& answer()
{
    // Built on first call, so static initialisation order cannot matter.
    static std::function<QString(const QString&)> a;
    return a;
}

}  // namespace

QString ShowOpen(QWidget* parent, const QString& title)
{
    if (answer()) return answer()(title);
    return QFileDialog::getOpenFileName(parent, title, QString(), QString());
}

void setOpenFileAnswer(std::function<QString(const QString&)> a)
{
    answer() = std::move(a);
}

}  // namespace rt
