#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace talvo::test {

// A temporary folder that lives as long as the object; it also holds the registry of
// the test, so that no test reads or writes another's values.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Writes a file below the folder, making its folders; returns its path.
    QString write(const QString& name, const QByteArray& content) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousRegistryRoot;
};

// The file's content; "(unreadable)" when it cannot be read.
QByteArray contentOf(const QString& path);

} // namespace talvo::test
