/*
 * Chooses the text message service that Install.ini asks for and names its status; the gateway
 * shows a warning first when its key is exposed.
 */
#include "SmsServices.h"

#include "Dialogs.h"
#include "SmsGateway.h"
#include "SmsSettings.h"
#include "SuremLibrary.h"

using namespace Qt::StringLiterals;

std::unique_ptr<SmsService> SmsServices::create(const Fetch& fetch)
{
    if (SmsSettings::provider() == SmsSettings::Provider::Gateway) {
        if (SmsSettings::gatewayKeyExposed())
            Dialogs::message(SmsSettings::KeyExposedText);
        return std::make_unique<SmsGateway>(SmsGateway::fromSettings());
    }
    auto lib = std::make_unique<SuremLibrary>(SmsSettings::suremLibrary());
    // The library object is returned even when the retried load fails, and available() then
    // reports false.
    if (!lib->load() && fetch && fetch(lib->library()))
        lib->load();
    return lib;
}

QString SmsServices::statusText(const SmsService& service)
{
    return service.available() ? u"DLL OK"_s : u"DLL 실패"_s;
}
