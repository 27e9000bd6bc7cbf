#include "SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// Takes the lock named on the command line, says "locked" (or "refused") and keeps it until stdin ends.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    SingleInstance lock(QString::fromLocal8Bit(argv[1]));
    const bool held = lock.acquire(0);
    QTextStream out(stdout);
    out << (held ? "locked" : "refused") << Qt::endl;
    if (!held)
        return 1;
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 3;
    in.readAll();
    return 0;
}
