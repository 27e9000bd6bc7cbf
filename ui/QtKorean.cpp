/*
 * Loads Qt's Korean translation once; the static guard makes later calls answer true without
 * loading again, and a failed load deletes the translator and answers false.
 */
#include "QtKorean.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool installQtKorean()
{
    static QPointer<QTranslator> translator;
    if (translator)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(u"qtbase_ko"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}
