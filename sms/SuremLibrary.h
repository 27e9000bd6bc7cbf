#pragma once

#include "ClientLibrary.h"
#include "SmsService.h"

#include <cstdint>

// The text message service through its client library: six C entry points taking zero-terminated CP949
// byte strings and 32-bit integers. The library is loaded with the object (one per screen) and unloaded
// with it.
class SuremLibrary : public SmsService
{
public:
    // The reseller's name the service knows the program by.
    static const QString ResellerName;

    // fileName: the library file (SmsSettings::suremLibrary() for the real one).
    explicit SuremLibrary(const QString& fileName);
    ~SuremLibrary() override;

    // Loads the library and resolves its entry points; false when the file or one of them is missing.
    bool load();
    ClientLibrary& library() { return m_lib; }

    bool available() const override;
    int connect(int& handle) override;
    int close(int handle) override;
    int userLogin(const QString& userId, const QString& password, Login& login) override;
    int cashCheck(const QString& userId, int& balance, int& price) override;
    int send(int handle, const Message& message, int& balanceAfter) override;
    int unitSend(const Message& message) override;

    using Cstr = const char*;
    using FnConnect = std::int32_t (*)(std::int32_t*);
    using FnClose = std::int32_t (*)(std::int32_t);
    using FnLogin = std::int32_t (*)(Cstr, Cstr, char*, char*, char*, char*, std::int32_t*, std::int32_t*);
    using FnCashCheck = std::int32_t (*)(Cstr, Cstr, std::int32_t, std::int32_t*, std::int32_t*);
    using FnSend = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, Cstr, Cstr, Cstr,
                                    Cstr, Cstr, Cstr, Cstr, Cstr, Cstr, Cstr, Cstr, Cstr, Cstr, Cstr,
                                    std::int32_t*, std::int32_t*);
    using FnUnitSend = std::int32_t (*)(Cstr, Cstr, Cstr, Cstr, Cstr, Cstr, Cstr, Cstr, Cstr, Cstr, Cstr,
                                        Cstr, Cstr, Cstr, std::int32_t);

private:
    ClientLibrary m_lib;
    FnConnect m_connect = nullptr;
    FnClose m_close = nullptr;
    FnLogin m_login = nullptr;
    FnCashCheck m_cashCheck = nullptr;
    FnSend m_send = nullptr;
    FnUnitSend m_unitSend = nullptr;
};
