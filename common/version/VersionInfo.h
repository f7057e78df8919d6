#pragma once

#include <QHash>
#include <QString>

namespace talvo {

// The version resource that the build stamps into a binary (a program, a plugin or a
// library of this process), offered as properties. Setting FileName or ModuleName
// reads the resource at once and raises a Failure with source "VersionInfo" when
// that is not possible.
class VersionInfo {
public:
    QString FileName() const { return m_strFileName; }
    void setFileName(const QString& strFileName);
    QString ModuleName() const { return m_strModuleName; }
    // A module loaded in this process, named by its file name or its full path.
    void setModuleName(const QString& strModuleName);

    // From the translation key; 0 before a resource has been read.
    quint32 Language() const;
    quint32 CodePage() const;

    QString CompanyName() const { return stringValue(QStringLiteral("CompanyName")); }
    QString FileDescription() const { return stringValue(QStringLiteral("FileDescription")); }
    QString FileVersion() const { return stringValue(QStringLiteral("FileVersion")); }
    QString InternalName() const { return stringValue(QStringLiteral("InternalName")); }
    QString LegalCopyright() const { return stringValue(QStringLiteral("LegalCopyright")); }
    QString OriginalFileName() const { return stringValue(QStringLiteral("OriginalFileName")); }
    QString ProductName() const { return stringValue(QStringLiteral("ProductName")); }
    QString ProductVersion() const { return stringValue(QStringLiteral("ProductVersion")); }
    QString LegalTrademarks() const { return stringValue(QStringLiteral("LegalTrademarks")); }
    QString LegalTrademarks1() const { return stringValue(QStringLiteral("LegalTrademarks1")); }
    QString LegalTrademarks2() const { return stringValue(QStringLiteral("LegalTrademarks2")); }
    QString Comments() const { return stringValue(QStringLiteral("Comments")); }
    QString PrivateBuild() const { return stringValue(QStringLiteral("PrivateBuild")); }
    QString SpecialBuild() const { return stringValue(QStringLiteral("SpecialBuild")); }

    quint32 FileFlagsRaw() const { return m_fixed.fileFlags & m_fixed.fileFlagsMask; }
    QString FileFlags() const;
    quint32 FileOSRaw() const { return m_fixed.fileOS; }
    QString FileOS() const;
    quint32 FileTypeRaw() const { return m_fixed.fileType; }
    QString FileType() const;
    quint32 FileSubTypeRaw() const { return m_fixed.fileSubType; }
    QString FileSubType() const;

private:
    struct FixedFileInfo {
        quint32 fileFlagsMask = 0;
        quint32 fileFlags = 0;
        quint32 fileOS = 0;
        quint32 fileType = 0;
        quint32 fileSubType = 0;
    };

    void readResource();
    void readTranslation();
    void readFixedFileInfo();
    QString stringValue(const QString& strName) const;

    QString m_strFileName;
    QString m_strModuleName;
    QHash<QString, QString> m_resource;
    QString m_strTranslation; // language id and code page, eight hexadecimal digits
    FixedFileInfo m_fixed;
};

} // namespace talvo
