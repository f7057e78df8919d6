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

ProcessLauncher::ProcessHandleOpener& installedHandleOpener()
{
    static ProcessLauncher::ProcessHandleOpener opener = nullptr;
    return opener;
}

int openProcessHandle(pid_t process)
{
    const ProcessLauncher::ProcessHandleOpener opener = installedHandleOpener();
    return opener ? opener(process) : static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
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

// Whether the process has ended, asked by its id; none when no process has it. A child of
// ours is looked at without collecting its end, which stays for whoever waits for it; any
// other process counts as running while its id is taken.
std::optional<bool> endedById(pid_t process)
{
    siginfo_t end{};
    int answer = 0;
    do {
        answer = ::waitid(P_PID, static_cast<id_t>(process), &end, WEXITED | WNOHANG | WNOWAIT);
    } while (answer < 0 && errno == EINTR);
    if (answer == 0)
        return end.si_pid == process;
    if (::kill(process, 0) == 0 || errno == EPERM)
        return false;
    return std::nullopt;
}

enum class Seen { Running, Ended, Unreadable };

// Watches one process for its end: through a handle on it where the system gives one,
// else by asking about its id each time.
class EndWatch {
public:
    explicit EndWatch(pid_t process) : m_process(process), m_handle(openProcessHandle(process))
    {
        m_found = m_handle >= 0 || (errno != ESRCH && endedById(process).has_value());
    }
    ~EndWatch()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    EndWatch(const EndWatch&) = delete;
    EndWatch& operator=(const EndWatch&) = delete;

    // False when there was no such process to watch.
    bool found() const { return m_found; }

    Seen look() const
    {
        if (m_handle >= 0) {
            const int ended = endedNow(m_handle);
            return ended > 0 ? Seen::Ended : ended == 0 ? Seen::Running : Seen::Unreadable;
        }
        // An id no longer taken belonged to the process found at the start.
        const std::optional<bool> ended = endedById(m_process);
        return !ended || *ended ? Seen::Ended : Seen::Running;
    }

private:
    pid_t m_process;
    int m_handle;
    bool m_found = false;
};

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
    const EndWatch watch(static_cast<pid_t>(processId));
    if (!watch.found())
        return false;
    Clock& clock = Clock::instance();
    const QDateTime deadline = clock.now().addMSecs(boundMilliseconds);
    Seen seen = Seen::Running;
    while ((seen = watch.look()) == Seen::Running && clock.now() < deadline)
        clock.sleep(pollMilliseconds);
    return seen != Seen::Unreadable;
}

void ProcessLauncher::installProcessHandleOpener(ProcessHandleOpener opener)
{
    installedHandleOpener() = opener;
}

} // namespace talvo::platform
