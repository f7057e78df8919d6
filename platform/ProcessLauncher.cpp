#include "platform/ProcessLauncher.h"

#include "platform/Clock.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace talvo::platform {
namespace {

constexpr int pollMilliseconds = 50;

// The program as the system starts it: a bare name is looked up in PATH.
QByteArray programPath(const QString& program)
{
    if (program.contains(QLatin1Char('/')))
        return QFile::encodeName(program);
    const QString found = QStandardPaths::findExecutable(program);
    return QFile::encodeName(found.isEmpty() ? program : found);
}

// Starts the program as a child of this process, with its standard channels on
// /dev/null and no signal blocked; 0 when it cannot be started.
pid_t spawn(const QString& program, const QStringList& arguments)
{
    const QByteArray path = programPath(program);
    QList<QByteArray> encoded{path};
    for (const QString& argument : arguments)
        encoded.append(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t channels;
    posix_spawn_file_actions_init(&channels);
    posix_spawn_file_actions_addopen(&channels, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&channels, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&channels, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t restored;
    sigemptyset(&restored);
    sigaddset(&restored, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &restored);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    const int failure = posix_spawn(&child, path.constData(), &channels, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&channels);
    return failure == 0 ? child : 0;
}

// The exit code of a child that has ended (-1 after a crash), collected; none while it runs.
std::optional<int> collectEnd(pid_t child, int options)
{
    int status = 0;
    pid_t collected = 0;
    do {
        collected = ::waitpid(child, &status, options);
    } while (collected < 0 && errno == EINTR);
    if (collected != child)
        return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Nobody waits for the child any more: a thread of its own collects its end whenever it
// comes and holds nothing else.
void collectEndLater(pid_t child)
{
    std::thread([child] { collectEnd(child, 0); }).detach();
}

// Looks once whether the process behind the handle has ended: above 0 when it has, 0
// while it runs, below 0 when the handle cannot be read.
int endedNow(int processHandle)
{
    pollfd watched{processHandle, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready;
}

} // namespace

bool ProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

ProcessLauncher::Outcome ProcessLauncher::runAndWait(const QString& program, const QStringList& arguments,
                                                     int boundMilliseconds, AtBound atBound)
{
    Outcome outcome;
    const pid_t child = spawn(program, arguments);
    if (child == 0)
        return outcome;
    outcome.started = true;
    outcome.processId = child;

    waitForProcess(child, boundMilliseconds);
    if (const std::optional<int> exitCode = collectEnd(child, WNOHANG)) {
        outcome.finished = true;
        outcome.exitCode = *exitCode;
        return outcome;
    }
    outcome.timedOut = true;
    if (atBound == AtBound::Kill) {
        ::kill(child, SIGKILL);
        collectEnd(child, 0);
    } else {
        collectEndLater(child);
    }
    return outcome;
}

bool ProcessLauncher::waitForProcess(qint64 processId, int boundMilliseconds)
{
    if (processId <= 0 || processId > std::numeric_limits<pid_t>::max())
        return false;
    // A handle on the process that becomes readable when it ends, whoever its parent is
    // (Linux 5.3 and later).
    const int processHandle = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0));
    if (processHandle < 0)
        return false;
    Clock& clock = Clock::instance();
    const QDateTime deadline = clock.now().addMSecs(boundMilliseconds);
    int ended = 0;
    while ((ended = endedNow(processHandle)) == 0 && clock.now() < deadline)
        clock.sleep(pollMilliseconds);
    ::close(processHandle);
    return ended >= 0;
}

} // namespace talvo::platform
