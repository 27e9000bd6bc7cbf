#include "BenchData.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// drivana_datagen FOLDER: a program folder with a data folder of realistic size.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: drivana_datagen PROGRAM_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QElapsedTimer t;
    t.start();
    if (!GenerateData(folder, Volumes{}))
        return 1;
    std::printf("generated in %.1f s\n", double(t.elapsed()) / 1000.0);
    return 0;
}
