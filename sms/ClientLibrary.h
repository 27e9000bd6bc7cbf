#pragma once

#include "Cp949.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>

#include <array>
#include <cstring>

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

// A text as a client library takes it: CP949 bytes, cut at the first zero (a zero would end the string early
// anyway) and zero-terminated by QByteArray.
QByteArray libraryBytes(const QString& text);

// An out-buffer of `Size` bytes with a zero the library cannot overwrite after it, read back up to the
// first zero or its end: a library that fills it to the brim gives a cut text, never a read past it.
template <std::size_t Size> struct OutText
{
    std::array<char, Size + 1> buf{};
    char* data() { return buf.data(); }
    QString text() const
    {
        return Cp949::decode(QByteArray(buf.data(), qsizetype(strnlen(buf.data(), Size))));
    }
};
