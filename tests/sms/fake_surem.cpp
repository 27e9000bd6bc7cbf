// A stand-in for the text message service's client library, built by the tests and loaded through the
// program's own loader. Every call is appended to "<script>.log" as one line: the export's name and its
// arguments, texts as hex of their bytes, numbers in decimal. The answers come from the script named by
// FAKE_SUREM_SCRIPT: lines "Export<TAB>result[<TAB>key=value]...", taken in order per export (the n-th
// call of an export takes its n-th line; past the last one the default answer). Out-texts are given in
// hex; "full=name" fills that buffer to the brim without a closing zero.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Answer = std::map<std::string, std::string>; // "result" and the out-values

std::string scriptPath()
{
    const char* p = std::getenv("FAKE_SUREM_SCRIPT");
    return p ? p : "";
}

std::string hex(const char* s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : std::string(s ? s : "")) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string unhex(const std::string& h)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2)
        out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}

int callsSoFar(const std::string& name)
{
    std::ifstream log(scriptPath() + ".log");
    std::string line;
    int n = 0;
    while (std::getline(log, line))
        if (line.rfind(name + "\t", 0) == 0 || line == name)
            ++n;
    return n;
}

Answer answerFor(const std::string& name, const Answer& fallback)
{
    const int wanted = callsSoFar(name);
    std::ifstream script(scriptPath());
    std::string line;
    int seen = 0;
    while (std::getline(script, line)) {
        std::istringstream fields(line);
        std::string field;
        std::getline(fields, field, '\t');
        if (field != name)
            continue;
        if (seen++ < wanted)
            continue;
        Answer a;
        std::getline(fields, a["result"], '\t');
        while (std::getline(fields, field, '\t')) {
            const auto eq = field.find('=');
            if (eq != std::string::npos)
                a[field.substr(0, eq)] = field.substr(eq + 1);
        }
        return a;
    }
    return fallback;
}

void record(const std::string& name, const std::vector<std::string>& args)
{
    std::ofstream log(scriptPath() + ".log", std::ios::app);
    log << name;
    for (const std::string& a : args)
        log << '\t' << a;
    log << '\n';
}

std::string num(std::int32_t v)
{
    return std::to_string(v);
}

int result(const Answer& a)
{
    return std::stoi(a.at("result"));
}

void outInt(const Answer& a, const char* key, std::int32_t* out)
{
    if (out && a.count(key))
        *out = std::stoi(a.at(key));
}

void outText(const Answer& a, const char* key, char* buf, std::size_t size)
{
    if (a.count("full") && a.at("full") == key) {
        std::memset(buf, 'A', size);
        return;
    }
    if (!a.count(key))
        return;
    const std::string t = unhex(a.at(key));
    std::memset(buf, 0, size);
    std::memcpy(buf, t.data(), t.size() < size ? t.size() : size - 1);
}

} // namespace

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
