/*
 * Makes a temporary folder per object and points TALVO_REGISTRY_ROOT at its registry subfolder
 * until destruction; write and contentOf put test files in and read them back.
 */
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace talvo::test {

TestFolder::TestFolder()
    : m_previousRegistryRoot(qgetenv("TALVO_REGISTRY_ROOT"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QDir(m_dir.path()).mkpath(QStringLiteral("registry"));
    qputenv("TALVO_REGISTRY_ROOT", m_dir.filePath(QStringLiteral("registry")).toLocal8Bit());
}

TestFolder::~TestFolder()
{
    // An empty previous value, whether set or not, ends with the variable unset.
    if (m_previousRegistryRoot.isEmpty())
        qunsetenv("TALVO_REGISTRY_ROOT");
    else
        qputenv("TALVO_REGISTRY_ROOT", m_previousRegistryRoot);
}

QString TestFolder::write(const QString& name, const QByteArray& content) const
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw std::runtime_error("cannot write a test file");
    return path;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // The placeholder makes an unreadable file fail comparisons with a visible text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace talvo::test
