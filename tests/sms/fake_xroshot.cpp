// A stand-in for the second message service's client library, scripted and logged like fake_surem.cpp
// (script named by FAKE_XROSHOT_SCRIPT). An accepted fn_x_submit_2 reports the batch through the result
// callback given at bind, from a thread of its own as the real library may: "cb=" the service code,
// "charge=" the charge (default 0 and 20 per entry).
#define FAKE_SCRIPT_VARIABLE "FAKE_XROSHOT_SCRIPT"
#include "fake_script.h"

#include <thread>

namespace {

using Callback = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t, std::int32_t, std::int32_t);
// Set by each fn_x_bind, even to null, and read by fn_x_submit_2; a loaded library holds one
// callback at a time.
Callback callback = nullptr;

} // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t
fn_x_bind(std::int32_t one, const char* id, const char* pw, const char* domain, std::int32_t one2,
          Callback cb, std::int32_t zero, std::int32_t zero2, std::int32_t* code)
{
    // Unscripted, a bind succeeds with result 1 and code 0; the callback pointer is kept but never
    // written to the log.
    const Answer a = answerFor("fn_x_bind", {{"result", "1"}, {"code", "0"}});
    record("fn_x_bind", {num(one), hex(id), hex(pw), hex(domain), num(one2), num(zero), num(zero2)});
    callback = cb;
    outInt(a, "code", code);
    return result(a);
}

__attribute__((visibility("default"))) std::int32_t fn_x_user_info(const char* id, const char* domain,
                                                                   const char* client, const char* address,
                                                                   char* number, char* unused, char* name,
                                                                   char* mobile, std::int32_t* code)
{
    // The default number is given in hex like every out-text of the script and lands in a 32-byte
    // buffer.
    const Answer a = answerFor("fn_x_user_info", {{"result", "1"}, {"code", "0"}, {"number", "58313030"}});
    record("fn_x_user_info", {hex(id), hex(domain), hex(client), hex(address)});
    outText(a, "number", number, 32);
    outText(a, "unused", unused, 32);
    outText(a, "name", name, 32);
    outText(a, "mobile", mobile, 32);
    outInt(a, "code", code);
    return result(a);
}

__attribute__((visibility("default"))) std::int32_t
fn_x_money_status(const char* id, const char* domain, const char* number, const char* address,
                  std::int32_t* o1, std::int32_t* o2, std::int32_t* o3, std::int32_t* o4, std::int32_t* o5,
                  std::int32_t* o6, std::int32_t* o7, std::int32_t* o8, std::int32_t* o9, std::int32_t* o10,
                  std::int32_t* o11, std::int32_t* o12)
{
    const Answer a =
        answerFor("fn_x_money_status",
                  {{"result", "1"}, {"kind", "2"}, {"method", "23"}, {"balance", "5000"}, {"code", "0"}});
    record("fn_x_money_status", {hex(id), hex(domain), hex(number), hex(address)});
    // All twelve out-pointers are written, so every one must be non-null; only o1, o2, o4 and o12
    // take scripted values, the rest stay 0.
    for (std::int32_t* o : {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12})
        *o = 0;
    outInt(a, "kind", o1);
    outInt(a, "method", o2);
    outInt(a, "balance", o4);
    outInt(a, "code", o12);
    return result(a);
}

__attribute__((visibility("default"))) std::int32_t
fn_x_submit_2(std::int32_t kind, std::int32_t one, std::int32_t one2, const char* id, const char* domain,
              const char* client, const char* address, std::int32_t batch, const char* subject,
              const char* at, const char* callbackNumber, std::int32_t keys, std::int32_t entries,
              const char* list, const char* text, const char* voice, std::int32_t zero, const char* empty)
{
    const Answer a = answerFor("fn_x_submit_2", {{"result", "1"}});
    record("fn_x_submit_2", {num(kind), num(one), num(one2), hex(id), hex(domain), hex(client), hex(address),
                             num(batch), hex(subject), hex(at), hex(callbackNumber), num(keys), num(entries),
                             hex(list), hex(text), hex(voice), num(zero), hex(empty)});
    const int r = result(a);
    // Only an accepted submit (result 1) with a bound callback reports back; any other result
    // returns at once.
    if (r == 1 && callback) {
        const std::int32_t code = a.count("cb") ? std::stoi(a.at("cb")) : 0;
        // Without "charge=" the charge is 20 per entry, so a batch of 3 entries reports 60.
        const std::int32_t charge = a.count("charge") ? std::stoi(a.at("charge")) : 20 * entries;
        // The callback runs on a thread of its own but is joined here, so it has finished before
        // fn_x_submit_2 returns and the caller needs no wait; it receives zeros besides the
        // service code, the batch and the charge.
        std::thread([=] { callback(0, 0, 0, code, batch, 0, charge, 0); }).join();
    }
    return r;
}

// Unbind and the plain submit ignore the script: they only log the call and return 1.
__attribute__((visibility("default"))) std::int32_t fn_x_unbind(const char* id, const char* pw)
{
    record("fn_x_unbind", {hex(id), hex(pw)});
    return 1;
}

__attribute__((visibility("default"))) std::int32_t fn_x_submit()
{
    record("fn_x_submit", {});
    return 1;
}
}
