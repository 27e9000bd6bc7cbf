/*
 * Sets up libcurl for the whole program: newEasy and setUp both call globalInit first, so no
 * handle is configured before libcurl is initialised. Every handle gets the same options, and
 * errorText adds a handle's error buffer to libcurl's text for a result code.
 */
#include "Curl.h"

#include "InstallSettings.h"

#include <QFile>

#include <mutex>

void Curl::globalInit()
{
    static std::once_flag once;
    // call_once makes any other first caller wait until curl_global_init has returned, so no
    // thread uses libcurl half initialised.
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Never cleaned up: handles may live until the very end of the process.
    });
}

Curl::Easy Curl::newEasy(const char* protocols)
{
    globalInit();
    Easy easy(curl_easy_init());
    if (easy)
        setUp(easy.get(), protocols);
    return easy;
}

void Curl::setUp(CURL* easy, const char* protocols)
{
    globalInit();
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const QString caFile = InstallSettings::caFile();
    if (!caFile.isEmpty()) {
        // libcurl copies the string.
        const QByteArray path = QFile::encodeName(caFile);
        curl_easy_setopt(easy, CURLOPT_CAINFO, path.constData());
    }
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Drivana/" DRIVANA_VERSION);
}

QString Curl::errorText(CURLcode code, const char* errorBuffer)
{
    QString text = QString::fromUtf8(curl_easy_strerror(code));
    // A null or empty buffer leaves only the code's own text, with no ": " after it.
    if (errorBuffer && *errorBuffer)
        text += QStringLiteral(": ") + QString::fromUtf8(errorBuffer).trimmed();
    return text;
}
