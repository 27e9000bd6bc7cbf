// A stand-in for the text message service's client library, built by the tests and loaded through the
// program's own loader. Every call is appended to "<script>.log" as one line: the export's name and its
// arguments, texts as hex of their bytes, numbers in decimal. The answers come from the script named by
// FAKE_SUREM_SCRIPT: lines "Export<TAB>result[<TAB>key=value]...", taken in order per export (the n-th
// call of an export takes its n-th line; past the last one the default answer). Out-texts are given in
// hex; "full=name" fills that buffer to the brim without a closing zero.
#define FAKE_SCRIPT_VARIABLE "FAKE_SUREM_SCRIPT"
#include "fake_script.h"

extern "C" {

__attribute__((visibility("default"))) std::int32_t SMSConnect(std::int32_t* handle)
{
    const Answer a = answerFor("SMSConnect", {{"result", "0"}, {"handle", "7"}});
    record("SMSConnect", {});
    outInt(a, "handle", handle);
    return result(a);
}

__attribute__((visibility("default"))) std::int32_t SMSClose(std::int32_t handle)
{
    const Answer a = answerFor("SMSClose", {{"result", "0"}});
    record("SMSClose", {num(handle)});
    return result(a);
}

__attribute__((visibility("default"))) std::int32_t UserLogin(const char* id, const char* pw, char* name,
                                                              char* p1, char* p2, char* p3,
                                                              std::int32_t* balance, std::int32_t* price)
{
    const Answer a = answerFor("UserLogin", {{"result", "1"}, {"balance", "1000"}, {"price", "20"}});
    record("UserLogin", {hex(id), hex(pw)});
    outText(a, "name", name, 32);
    outText(a, "p1", p1, 10);
    outText(a, "p2", p2, 10);
    outText(a, "p3", p3, 10);
    outInt(a, "balance", balance);
    outInt(a, "price", price);
    return result(a);
}

__attribute__((visibility("default"))) std::int32_t UserCashCheck(const char* id, const char* partner,
                                                                  std::int32_t zero, std::int32_t* balance,
                                                                  std::int32_t* price)
{
    const Answer a = answerFor("UserCashCheck", {{"result", "1"}, {"balance", "1000"}, {"price", "20"}});
    record("UserCashCheck", {hex(id), hex(partner), num(zero)});
    outInt(a, "balance", balance);
    outInt(a, "price", price);
    return result(a);
}

__attribute__((visibility("default"))) std::int32_t
SMSSend(std::int32_t handle, std::int32_t count, std::int32_t seq, std::int32_t index, const char* id,
        const char* biz, const char* partner, const char* reseller, const char* r1, const char* r2,
        const char* r3, const char* rname, const char* c1, const char* c2, const char* c3, const char* msg,
        const char* date, const char* time, std::int32_t* balance, std::int32_t* other)
{
    const Answer a = answerFor("SMSSend", {{"result", "1"}, {"balance", "980"}});
    record("SMSSend", {num(handle), num(count), num(seq), num(index), hex(id), hex(biz), hex(partner),
                       hex(reseller), hex(r1), hex(r2), hex(r3), hex(rname), hex(c1), hex(c2), hex(c3),
                       hex(msg), hex(date), hex(time)});
    outInt(a, "balance", balance);
    outInt(a, "other", other);
    return result(a);
}

__attribute__((visibility("default"))) std::int32_t
SMSUnitSend(const char* id, const char* biz, const char* partner, const char* reseller, const char* c1,
            const char* c2, const char* c3, const char* rname, const char* r1, const char* r2, const char* r3,
            const char* msg, const char* date, const char* time, std::int32_t one)
{
    const Answer a = answerFor("SMSUnitSend", {{"result", "1"}});
    record("SMSUnitSend", {hex(id), hex(biz), hex(partner), hex(reseller), hex(c1), hex(c2), hex(c3),
                           hex(rname), hex(r1), hex(r2), hex(r3), hex(msg), hex(date), hex(time), num(one)});
    return result(a);
}
}
