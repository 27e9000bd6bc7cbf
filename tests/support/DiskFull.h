#pragma once

#include <csignal>
#include <sys/resource.h>

// A full disk for as long as it lives: no file of this process may be written at or beyond `bytes`
// (RLIMIT_FSIZE), and the signal the kernel sends then is ignored, so each such write fails with EFBIG as
// it would on a disk without space. Reading goes on; the limit and the signal are given back at the end.
class DiskFull
{
public:
    explicit DiskFull(rlim_t bytes = 0)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, m_before.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~DiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
    bool m_set = false;
};
