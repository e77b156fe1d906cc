#include "runtime/Look.h"

#include "runtime/PrintBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QPalette>

#include <algorithm>

namespace rt {

const char* const kDialogFace = "Liberation Sans";

void applyLook()
{
    static bool done = false;
    if (done || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    done = true;
    // "ARIAL", "CALIBRI" and "Times New Roman" as the printed documents have them.
    print::installFontSubstitutes();
    // The faces of the screens: Liberation Sans has Arial's widths, the closest free twin
    // of the dialog face; the others are the nearest Debian faces of the same family.
    const QString sans = QString::fromLatin1(kDialogFace);
    for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Trebuchet MS", "Gadugi"})
        QFont::insertSubstitution(QString::fromLatin1(face), sans);
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans"), sans});
    // Liberation Mono has Courier New's widths.
    for (const char* face : {"Courier New", "Lucida Console", "Consolas"})
        QFont::insertSubstitutions(QString::fromLatin1(face),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});

    QFont f(sans);
    f.setPointSizeF(kDialogPoints);
    QApplication::setFont(f);

    // Disabled text in a grey dark enough to read on the grey or blue back of a field
    // that takes no input.
    QPalette p = QApplication::palette();
    const QColor grayText(0x57, 0x57, 0x57);
    for (QPalette::ColorRole r : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, grayText);
    QApplication::setPalette(p);
}

void setPicture(QAbstractButton* button, const QString& iconName, const QString& tooltip)
{
    QIcon icon;
    for (const char* size : {"16x16", "24x24", "32x32", "48x48"}) {
        const QString path = QStringLiteral("/usr/share/icons/Adwaita/%1/actions/%2-symbolic.symbolic.png")
                                 .arg(QString::fromLatin1(size), iconName);
        if (QFile::exists(path)) icon.addFile(path);
    }
    if (icon.isNull()) icon = QIcon::fromTheme(iconName);
    button->setIcon(icon);
    // As large as the button holds with its bevel, up to the theme's 32 pixels.
    const int side = std::clamp(std::min(button->width(), button->height()) - 8, 8, 32);
    button->setIconSize(QSize(side, side));
    button->setToolTip(tooltip);
}

}  // namespace rt
