/*
 * Parses a tab-separated answer script and appends every call to a log beside it, both found
 * through the environment variable named before each include of this header. Each export first
 * asks answerFor, which counts that export's earlier lines in the log to pick its next line in the
 * script, and only then calls record. That order is what makes the n-th call take the n-th line.
 * The chosen answer is then copied into the caller's out-parameters by outInt and outText.
 */
#pragma once
// What the fake client libraries share: the script of answers and the log of calls. See fake_surem.cpp.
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

// The script's path, from the environment variable the fake library is told by FAKE_SCRIPT_VARIABLE.
std::string scriptPath()
{
    // With the variable unset the path is empty, so no script opens and every answer is the
    // fallback, while the log goes to ".log" in the working directory.
    const char* p = std::getenv(FAKE_SCRIPT_VARIABLE);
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
    // Pairs are read from the front and an odd trailing digit is dropped; a pair that is not hex
    // makes std::stoi throw.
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
    // The buffer is zeroed first and at most size - 1 bytes are copied, so the text ends in a zero
    // inside the buffer unless "full" chose it.
    std::memcpy(buf, t.data(), t.size() < size ? t.size() : size - 1);
}

} // namespace
