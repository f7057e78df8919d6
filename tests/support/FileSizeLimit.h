#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

namespace talvo::test {

// While it lives, no file of the process can grow past the given size: a write beyond
// it fails ("File too large") as on a full disk, and nothing needs root to set it up.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previousLimit{};
    struct sigaction m_previousAction{};
};

} // namespace talvo::test
