#pragma once

#include <QString>
#include <QStringList>

namespace talvo {

// The language files beside a deliverable: <prefix><code>.lang, in the table format of
// the deliverable's own texts. Names are matched without regard to case, so that the
// listing and the loading, whose prefixes differ in case, always agree.
class LanguageFiles {
public:
    LanguageFiles(QString folder, QString libraryPrefix, QString listPrefix);

    // The path of the file for the code, or empty when there is none.
    QString fileFor(const QString& code) const;

    // The three characters after the listing prefix of every file that starts with it,
    // whatever its extension; one empty element when no file matches.
    QStringList availableCodes() const;

private:
    QString m_folder;
    QString m_libraryPrefix;
    QString m_listPrefix;
};

} // namespace talvo
