#pragma once

#include "SmsService.h"

#include <functional>
#include <memory>

class ClientLibrary;

// The service a message screen sends through, as Install.ini chooses: the service's client library (loaded
// for the screen; when it is missing, fetch is asked to bring it and answers whether it did) or the HTTPS
// gateway.
namespace SmsServices {

using Fetch = std::function<bool(ClientLibrary& library)>;

std::unique_ptr<SmsService> create(const Fetch& fetch = {});

// The status bar's word for a service: "DLL OK" or "DLL 실패".
QString statusText(const SmsService& service);

} // namespace SmsServices
