// Sitewalk [<output file>]
//
// Writes one line for each domain of each site of the directory's forest: the domain's
// DNS name, "|" and its distinguished name, each line ended by CR LF. With exactly one
// argument the lines go to that file, which is emptied first, before the directory is
// asked; otherwise to standard output. A domain that belongs to several sites is
// written once for each; a domain whose DNS name cannot be found is left out.
//
// The directory not answering is no failure of Sitewalk: the output then stays empty and
// the exit status 0, and the caller reads an empty domain list. An output file that
// cannot be written is reported on standard error with exit status 1.
#include "platform/Failure.h"
#include "platform/directory/SiteDirectory.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

using talvo::Failure;
using talvo::directory::DirectorySettings;
using talvo::directory::SiteDirectory;

enum ExitCode { Done = 0, OutputNotWritten = 1 };

class DomainLines {
public:
    explicit DomainLines(QFile& output) : m_output(output) {}

    void write(const QString& dnsName, const QString& distinguishedName)
    {
        const QByteArray line = (dnsName + QLatin1Char('|') + distinguishedName).toLocal8Bit() + "\r\n";
        m_failed = m_failed || m_output.write(line) != line.size();
    }

    // True when every line reached the output.
    bool close()
    {
        m_failed = m_failed || !m_output.flush();
        m_output.close();
        return !m_failed;
    }

private:
    QFile& m_output;
    bool m_failed = false;
};

// The file the only argument names, emptied; otherwise standard output.
bool openOutput(QFile& output, const QStringList& arguments)
{
    if (arguments.size() != 1)
        return output.open(stdout, QIODevice::WriteOnly);
    output.setFileName(arguments.constFirst());
    return output.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void walkSites(const DirectorySettings& settings, DomainLines& lines)
{
    std::optional<SiteDirectory> forest;
    QStringList sites;
    try {
        forest.emplace(settings);
        sites = forest->sites();
    } catch (const Failure&) {
        return;
    }
    for (const QString& site : std::as_const(sites)) {
        QStringList domains;
        try {
            domains = forest->domainsInSite(site);
        } catch (const Failure&) {
            continue;
        }
        for (const QString& domain : std::as_const(domains)) {
            std::optional<QString> dnsName;
            try {
                dnsName = forest->dnsNameOfDomain(domain);
            } catch (const Failure&) {
            }
            if (dnsName)
                lines.write(*dnsName, domain);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QFile output;
    if (!openOutput(output, QCoreApplication::arguments().mid(1))) {
        QTextStream(stderr) << "Sitewalk cannot write " << output.fileName() << ": " << output.errorString() << "\n";
        return OutputNotWritten;
    }
    DomainLines lines(output);
    walkSites(DirectorySettings::fromRegistry(), lines);
    if (!lines.close()) {
        QTextStream(stderr) << "Sitewalk could not write every line.\n";
        return OutputNotWritten;
    }
    return Done;
}
