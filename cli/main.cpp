/*
 * Starts the command-line program with a Korean default locale and passes it every argument but
 * the program name.
 */
#include "Cli.h"

#include <QCoreApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return Cli::run(args);
}
