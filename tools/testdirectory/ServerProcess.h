#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

namespace talvo::testdirectory {

// What the test directory's servers and tools share: refusals, the programs they run,
// the files they write and the processes they start.

// Throws the test directory's Failure.
[[noreturn]] void refuse(const QString& text);

// The installed program's path; refuses when it is missing.
QString toolPath(const QString& name);

// Writes the file whole; a secret one is readable by its owner only.
void writeFile(const QString& path, const QByteArray& content, bool secret = false);

// Runs the tool to its end with the input on its standard input; refuses with what it
// said, the secret blanked out of it, when it fails.
void runTool(const QString& name, const QStringList& arguments, const QProcessEnvironment& environment,
             const QByteArray& input = {}, const QString& secret = {});

// A password that no one guesses, for a test directory's own accounts.
QString newSecret();

quint16 freeLoopbackPort();

// Whether a process with the id runs; asks it to end, paused or not; stops it by its id,
// true when it has ended within the bound. Servers asked to end all at once end side by
// side.
bool processRuns(qint64 pid);
void requestEnd(qint64 pid);
bool stopProcess(qint64 pid);

enum class Lifetime { WithThisProcess, Detached };

// A server program started on a free loopback port and waited for until it answers:
// either as a child of this process, which ends with it, or detached, left running after
// this process ends. It is stopped by its process id.
class ServerProcess {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString log;
    };
    using LaunchAt = std::function<Launch(quint16 port)>;
    using Answers = std::function<bool(quint16 port)>;

    // Starts the server on a free port; one that ends on the way (its port taken in the
    // meantime) is tried again on another port. Refuses with the server's log when it
    // does not answer.
    ServerProcess(const QString& name, const LaunchAt& launchAt, const Answers& answers, Lifetime lifetime);
    ~ServerProcess();
    ServerProcess(ServerProcess&&) noexcept;
    ServerProcess& operator=(ServerProcess&&) noexcept;

    quint16 port() const { return m_port; }
    qint64 pid() const { return m_pid; }
    bool runs() const;
    void requestEnd() const;
    void stop();

private:
    void start(const Launch& launch, Lifetime lifetime);

    quint16 m_port = 0;
    qint64 m_pid = 0;
    std::unique_ptr<QProcess> m_child; // when it runs as a child of this process
};

} // namespace talvo::testdirectory
