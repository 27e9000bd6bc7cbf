#include "ClientLibrary.h"

#include "ProgramFolder.h"

#include <QFileInfo>

ClientLibrary::ClientLibrary(QString fileName) : m_fileName(std::move(fileName)) {}

ClientLibrary::~ClientLibrary()
{
    unload();
}

QString ClientLibrary::downloadPath() const
{
    return QFileInfo(m_fileName).isAbsolute() ? m_fileName : ProgramFolder::file(m_fileName);
}

bool ClientLibrary::load()
{
    if (m_lib.isLoaded())
        return true;
    // The exact file only: QLibrary would otherwise also try names with other prefixes and suffixes.
    m_lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (QFileInfo(m_fileName).isAbsolute()) {
        m_lib.setFileName(m_fileName);
        return m_lib.load();
    }
    const QString beside = ProgramFolder::file(m_fileName);
    if (QFileInfo::exists(beside)) {
        m_lib.setFileName(beside);
        if (m_lib.load())
            return true;
    }
    if (m_fileName.contains(u'/'))
        return false;
    // A bare name reaches the system's search path (LD_LIBRARY_PATH, ld.so.cache, the default folders).
    m_lib.setFileName(m_fileName);
    return m_lib.load();
}

QFunctionPointer ClientLibrary::resolve(const char* symbol)
{
    return m_lib.isLoaded() ? m_lib.resolve(symbol) : nullptr;
}

void ClientLibrary::unload()
{
    if (m_lib.isLoaded())
        m_lib.unload();
}

QByteArray libraryBytes(const QString& text)
{
    QByteArray b = Cp949::encode(text);
    const qsizetype zero = b.indexOf('\0');
    if (zero >= 0)
        b.truncate(zero);
    return b;
}
