#pragma once

#include <QString>

#include <curl/curl.h>

#include <memory>

// The program's one way into libcurl: the process-wide initialisation and the set-up every easy handle gets
// (TLS peer and host verified, the CA file of Install.ini when one is named, no signals, only the protocols
// the caller speaks).
namespace Curl {

// Initialises libcurl once per process; safe to call from any thread, any number of times.
void globalInit();

struct EasyDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// A new easy handle with the common set-up; `protocols` as libcurl's CURLOPT_PROTOCOLS_STR ("http,https",
// "smtp,smtps"). Null only when libcurl is out of memory.
Easy newEasy(const char* protocols = "http,https");
// The common set-up on a handle made elsewhere (a handle of a multi stack, or after curl_easy_reset).
void setUp(CURL* easy, const char* protocols = "http,https");

// libcurl's text for a result code, with the detail of the handle's error buffer when it has one.
QString errorText(CURLcode code, const char* errorBuffer = nullptr);

} // namespace Curl
