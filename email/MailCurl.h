#pragma once

#include <curl/curl.h>

// libcurl's process-wide start and the TLS set-up every SMTP handle gets: peer and host verified against the
// system's store, or the CA file named in Install.ini; only the SMTP protocols.
namespace MailCurl {

void globalInit();
void setUp(CURL* easy);

} // namespace MailCurl
