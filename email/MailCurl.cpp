/*
 * Gives each SMTP easy handle the same settings: libcurl's global start runs once per process,
 * signals are off, only smtp and smtps are allowed, and peer and host are verified.
 */
#include "MailCurl.h"

#include "IniFile.h"
#include "InstallSettings.h"
#include "ProgramFolder.h"

#include <QDir>

#include <mutex>

using namespace Qt::StringLiterals;

void MailCurl::globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void MailCurl::setUp(CURL* easy)
{
    globalInit();
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const TIniFile ini(ProgramFolder::file(InstallSettings::FileName));
    const QString ca = ini.readString(u"Download"_s, u"CaFile"_s).trimmed();
    // A relative CaFile from the install settings is resolved against the program folder.
    if (!ca.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO,
                         QDir(ProgramFolder::path()).absoluteFilePath(ca).toLocal8Bit().constData());
}
