/*
 * Loads Qt's Spanish texts and installs them in the application, at most once: after a success
 * later calls return true at once.
 */
#include "runtime/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace rt {

bool loadSpanish()
{
    static QTranslator* qt = nullptr;
    if (qt) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        std::fprintf(stderr, "marvo: Qt's Spanish translations are not installed (qt6-translations-l10n)\n");
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    // Remembered only after a successful install, so a call that failed can be tried again.
    qt = t;
    return true;
}

}  // namespace rt
