/*
 * Starts, watches and stops the test directory's server programs, and runs its helper tools. A
 * ServerProcess picks a free loopback port and builds the launch for it through the caller's
 * function. It starts the program either as a QProcess child tied to this process or detached with
 * only its pid kept, then polls the caller's answer check. Stopping goes by pid: SIGTERM and
 * SIGCONT, a bounded wait, then a kill. The free functions report errors by throwing Failure
 * through refuse.
 */
#include "tools/testdirectory/ServerProcess.h"

#include "platform/Failure.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace talvo::testdirectory {
namespace {

// Each start attempt waits up to 10 s for an answer and each stop up to 10 s before killing, so a
// server that never answers is given up after three such rounds.
constexpr int startBoundMilliseconds = 10000;
constexpr int stopBoundMilliseconds = 10000;
constexpr int startAttempts = 3;

QString logOf(const QString& path)
{
    QFile log(path);
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()).trimmed() : QString();
}

} // namespace

void refuse(const QString& text)
{
    throw Failure(unspecifiedFailureNumber, text, QStringLiteral("TestDirectory"));
}

QString toolPath(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        refuse(QStringLiteral("%1 is not installed; scripts/install-deps.sh installs it.").arg(name));
    return path;
}

void writeFile(const QString& path, const QByteArray& content, bool secret)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        refuse(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    // Permissions are narrowed before any content is written, so the secret is never in a file
    // that others may read.
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(content) != content.size() || !file.flush())
        refuse(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    file.close();
    if (file.error() != QFileDevice::NoError)
        refuse(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void runTool(const QString& name, const QStringList& arguments, const QProcessEnvironment& environment,
             const QByteArray& input, const QString& secret)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.setProcessEnvironment(environment);
    tool.start(toolPath(name), arguments);
    tool.write(input);
    tool.closeWriteChannel();
    // Waits without bound; a tool that could not start, crashed or exited non-zero is refused with
    // its merged standard output and error.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        QString said = QString::fromLocal8Bit(tool.readAll()).trimmed();
        if (!secret.isEmpty())
            said.replace(secret, QStringLiteral("********"));
        refuse(QStringLiteral("%1 %2 failed: %3").arg(name, arguments.join(QLatin1Char(' ')), said));
    }
}

QString newSecret()
{
    QString secret;
    // Four 32-bit values in hex, each padded to 8 digits, give 32 characters; 0xabc becomes
    // 00000abc.
    for (int part = 0; part < 4; ++part)
        secret += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    return secret;
}

quint16 freeLoopbackPort()
{
    // Port 0 lets the system choose. The probe closes on return, so another program may take the
    // port before the server binds it, which the constructor's retries cover.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        refuse(QStringLiteral("No free loopback port: %1").arg(probe.errorString()));
    return probe.serverPort();
}

bool processRuns(qint64 pid)
{
    // Signal 0 only tests whether the pid exists and may be signalled.
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// SIGCONT follows SIGTERM so that a stopped process resumes and acts on the termination.
void requestEnd(qint64 pid)
{
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    ::kill(static_cast<pid_t>(pid), SIGCONT);
}

// Polls every 20 ms; false means the process outlived the bound and was sent SIGKILL.
bool stopProcess(qint64 pid)
{
    requestEnd(pid);
    const QDeadlineTimer deadline(stopBoundMilliseconds);
    while (processRuns(pid) && !deadline.hasExpired())
        QThread::msleep(20);
    if (!processRuns(pid))
        return true;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    return false;
}

ServerProcess::ServerProcess(const QString& name, const LaunchAt& launchAt, const Answers& answers, Lifetime lifetime)
{
    for (int attempt = 1;; ++attempt) {
        m_port = freeLoopbackPort();
        // The launch is asked for anew on each attempt because it holds the port; the refusal
        // shows the log of the last launch.
        const Launch launch = launchAt(m_port);
        start(launch, lifetime);
        const QDeadlineTimer deadline(startBoundMilliseconds);
        while (runs() && !deadline.hasExpired()) {
            if (answers(m_port))
                return;
            QThread::msleep(20);
        }
        stop();
        if (attempt == startAttempts)
            refuse(QStringLiteral("%1 did not start: %2").arg(name, logOf(launch.log)));
    }
}

ServerProcess::~ServerProcess() = default;
ServerProcess::ServerProcess(ServerProcess&&) noexcept = default;
ServerProcess& ServerProcess::operator=(ServerProcess&&) noexcept = default;

void ServerProcess::start(const Launch& launch, Lifetime lifetime)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(launch.program);
    process->setArguments(launch.arguments);
    process->setProcessEnvironment(launch.environment);
    process->setStandardOutputFile(launch.log);
    process->setStandardErrorFile(launch.log, QIODevice::Append);
    // A detached server keeps only its pid; m_child stays empty, which is how runs and stop tell
    // the two kinds apart.
    if (lifetime == Lifetime::Detached) {
        if (!process->startDetached(&m_pid))
            refuse(QStringLiteral("%1 cannot be started: %2").arg(launch.program, process->errorString()));
        return;
    }
    // Runs in the child before exec, so the kernel sends it SIGTERM when its parent ends.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start();
    if (!process->waitForStarted())
        refuse(QStringLiteral("%1 cannot be started: %2").arg(launch.program, process->errorString()));
    m_pid = process->processId();
    m_child = std::move(process);
}

bool ServerProcess::runs() const
{
    if (m_child)
        return m_child->state() != QProcess::NotRunning;
    // kill with pid 0 would address the whole process group, so a zero pid counts as not running.
    return m_pid != 0 && processRuns(m_pid);
}

void ServerProcess::requestEnd() const
{
    if (runs())
        testdirectory::requestEnd(m_pid);
}

// A child of this process is waited for, so that it does not linger unreaped.
void ServerProcess::stop()
{
    if (!m_child) {
        if (runs())
            stopProcess(m_pid);
        return;
    }
    if (m_child->state() == QProcess::NotRunning)
        return;
    testdirectory::requestEnd(m_pid);
    if (!m_child->waitForFinished(stopBoundMilliseconds)) {
        m_child->kill();
        m_child->waitForFinished(stopBoundMilliseconds);
    }
}

} // namespace talvo::testdirectory
