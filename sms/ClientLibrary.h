#pragma once

#include <QLibrary>
#include <QString>

// One outside service's client library, loaded at run time for one screen and unloaded with it. A bare
// file name is looked for beside the program first, then on the system's library search path; a path is
// taken as it is.
class ClientLibrary
{
public:
    explicit ClientLibrary(QString fileName);
    ~ClientLibrary();
    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

    QString fileName() const { return m_fileName; }
    bool load();
    bool isLoaded() const { return m_lib.isLoaded(); }
    // The entry point of that name; nullptr when the library lacks it or is not loaded.
    QFunctionPointer resolve(const char* symbol);
    void unload();

    // Where a download of the library is put: beside the program.
    QString downloadPath() const;

private:
    QString m_fileName;
    QLibrary m_lib;
};
