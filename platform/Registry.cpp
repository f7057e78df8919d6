/*
 * Keeps each hive as a text file under rootFolder and serves every Registry call from a parsed
 * HiveDocument. Reads go through HiveFile::load and the process-wide HiveCache, which parses a
 * file again only when its stat stamp has changed. Writes go through HiveFile::update, which locks
 * the hive, loads it again, applies an edit and saves the whole formatted text at once. HiveText
 * turns file bytes into keys and back, keeping comments and unreadable lines so that a rewrite
 * leaves them in the file. Key paths and value names compare without regard to case.
 */
#include "platform/Registry.h"

#include "platform/Notices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtEndian>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <functional>

namespace talvo::platform {
namespace {

// How long update waits for another holder of the hive's lock before it gives up and returns
// false.
constexpr int lockTimeoutMilliseconds = 5000;

QStringList segmentsOf(const QString& keyPath)
{
    // Empty parts are dropped, so `\A\\B\` gives A and B, and every such spelling finds the same
    // key.
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBelow(const QString& path, const QString& ancestor)
{
    // True only for strict descendants. "A\B" and "a\B\C" are below "A", but "AB" is not, because
    // the character just past the ancestor's length must be a backslash. Below the root's empty
    // path lies every non-empty path.
    if (ancestor.isEmpty())
        return !path.isEmpty();
    return path.size() > ancestor.size() && path.at(ancestor.size()) == QLatin1Char('\\')
           && sameName(path.left(ancestor.size()), ancestor);
}

// One key of a hive file; the root key has the empty path.
struct HiveKey {
    // Stored without leading, trailing or doubled backslashes, in the spelling first met.
    QString path;
    // In file order. A file with two lines of one name keeps both, and lookups see the first.
    QList<std::pair<QString, RegistryValue>> values;
    // Comments and lines that could not be read, written back as they were.
    QList<QByteArray> keptLines;

    // -1 when absent. The default value has the empty name.
    qsizetype indexOfValue(const QString& name) const
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            if (sameName(values.at(i).first, name))
                return i;
        return -1;
    }
};

// The keys of one hive in memory; the root key, with the empty path, always comes first.
class HiveDocument {
public:
    // Index 0 is the root: create starts its walk there, lines before any key line land there, and
    // format writes it first.
    HiveDocument() : m_keys{HiveKey{}} {}

    const QList<HiveKey>& keys() const { return m_keys; }

    const HiveKey* find(const QString& keyPath) const
    {
        const qsizetype index = indexOf(keyPath);
        return index >= 0 ? &m_keys.at(index) : nullptr;
    }
    HiveKey* find(const QString& keyPath)
    {
        const qsizetype index = indexOf(keyPath);
        return index >= 0 ? &m_keys[index] : nullptr;
    }

    // Adds the missing keys along the path; an existing level keeps its own spelling.
    // Returns the index of the key.
    qsizetype create(const QString& keyPath)
    {
        // create("Software\Foo") on a fresh document appends "Software" at index 1, then
        // "Software\Foo" at index 2, and returns 2. Had "SOFTWARE" stood already, the new child
        // would be "SOFTWARE\Foo".
        qsizetype index = 0;
        for (const QString& segment : segmentsOf(keyPath)) {
            const QString& parent = m_keys.at(index).path;
            const QString wanted = parent.isEmpty() ? segment : parent + QLatin1Char('\\') + segment;
            index = indexOf(wanted);
            if (index < 0) {
                m_keys.append(HiveKey{wanted, {}, {}});
                index = m_keys.size() - 1;
            }
        }
        return index;
    }

    HiveKey& at(qsizetype index) { return m_keys[index]; }

    void removeWithDescendants(const QString& keyPath)
    {
        // The key must exist; deleteKey checks find before calling. Descendants are matched
        // against the stored path, whatever case they are spelled in.
        const QString path = find(keyPath)->path;
        m_keys.removeIf([&](const HiveKey& key) { return sameName(key.path, path) || isBelow(key.path, path); });
    }

    // Key lines that could not be read, each with the lines under it; they belong to no
    // key, so they stay whatever happens to the keys.
    const QList<QByteArray>& unreadableKeyLines() const { return m_unreadableKeyLines; }
    void keepUnderUnreadableKey(const QByteArray& line) { m_unreadableKeyLines.append(line); }

private:
    qsizetype indexOf(const QString& keyPath) const
    {
        // Normalized as segmentsOf does, so "\Software\" finds "software".
        const QString path = segmentsOf(keyPath).join(QLatin1Char('\\'));
        for (qsizetype i = 0; i < m_keys.size(); ++i)
            if (sameName(m_keys.at(i).path, path))
                return i;
        return -1;
    }

    QList<HiveKey> m_keys;
    QList<QByteArray> m_unreadableKeyLines;
};

// A line of a hive file that could not be read.
struct UnreadLine {
    // One-based, counted over the lines that linesOf gives.
    int number;
    // True for a key line, which takes the lines under it along.
    bool keyLine;
};

struct ParsedHive {
    HiveDocument document;
    QList<UnreadLine> unread;
};

// The text form of a hive: "[path]" lines open keys, followed by their values as
// "name"="text", "name"=dword:0000000a or "name"=hex:01,ff; @ names the default value
// and ";" starts a comment. A line that cannot be read is skipped and kept, so that
// writing the hive back leaves it where it was; the lines under a key line that cannot
// be read are kept with it.
class HiveText {
public:
    static ParsedHive parse(const QByteArray& content);
    static QByteArray format(const HiveDocument& document);

private:
    static QList<QByteArray> linesOf(const QByteArray& content);
    static std::optional<QString> utf8Text(const QByteArray& line);
    static std::optional<std::pair<QString, RegistryValue>> readValueLine(QStringView line);
    static std::optional<QString> readQuoted(QStringView line, qsizetype& pos);
    static std::optional<RegistryValue> readData(QStringView data);
    static std::optional<QByteArray> readHexBytes(QStringView list);
    static QString quoted(const QString& text);
    static QString formatData(const RegistryValue& value);
};

// The file's lines as UTF-8: a byte-order mark says how the text is encoded (UTF-8
// without one), trailing NULs are padding, and a CR before a line feed ends the line.
QList<QByteArray> HiveText::linesOf(const QByteArray& content)
{
    static const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
    QByteArray text = content;
    // A UTF-8 mark is only stripped. A mark of another encoding, such as UTF-16, makes the whole
    // content decoded and encoded again as UTF-8. Content without a mark stays as bytes, and
    // invalid UTF-8 in it is caught line by line in utf8Text.
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(content);
    if (text.startsWith(utf8Mark))
        text.remove(0, utf8Mark.size());
    else if (encoding && *encoding != QStringConverter::Utf8)
        text = QString(QStringDecoder(*encoding).decode(content)).toUtf8();
    // Dropped before splitting, so that padding does not become a last line.
    while (text.endsWith('\0'))
        text.chop(1);
    // Split on line feeds alone. A file that ends in a line feed gives an empty last line, which
    // parse skips as blank.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

std::optional<QString> HiveText::utf8Text(const QByteArray& line)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(line);
    // A line that is not valid UTF-8 gives none. parse then keeps its bytes untouched, as an
    // unread line or under an unreadable key.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

ParsedHive HiveText::parse(const QByteArray& content)
{
    ParsedHive parsed;
    HiveDocument& document = parsed.document;
    // Starts at the root, so values before the first key line belong to it.
    qsizetype current = 0;
    bool underUnreadableKey = false;
    const QList<QByteArray> lines = linesOf(content);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const int number = static_cast<int>(i + 1);
        const std::optional<QString> text = utf8Text(line);
        // Blank lines are dropped, not kept. A rewrite keeps only the blank line that format puts
        // before each section.
        if (text && text->trimmed().isEmpty())
            continue;
        // Tested on the raw bytes, so a key line that is invalid UTF-8 still counts as a key line.
        // The lines after it then follow it, rather than landing in the previous key.
        if (line.startsWith('[')) {
            if (text && text->endsWith(QLatin1Char(']'))) {
                // "[Software\Foo]" opens that key. "[]" opens the root, which is how format writes
                // the root's values.
                current = document.create(text->mid(1, text->size() - 2));
                underUnreadableKey = false;
            } else {
                parsed.unread.append({number, true});
                document.keepUnderUnreadableKey(line);
                underUnreadableKey = true;
            }
            continue;
        }
        // Lines stay here until the next readable key line.
        if (underUnreadableKey) {
            document.keepUnderUnreadableKey(line);
            continue;
        }
        HiveKey& key = document.at(current);
        if (text && text->startsWith(QLatin1Char(';'))) {
            key.keptLines.append(line);
            continue;
        }
        // A line that is not valid UTF-8 is unread as well.
        auto value = text ? readValueLine(*text) : std::nullopt;
        if (!value) {
            parsed.unread.append({number, false});
            key.keptLines.append(line);
            continue;
        }
        key.values.append(*std::move(value));
    }
    return parsed;
}

std::optional<std::pair<QString, RegistryValue>> HiveText::readValueLine(QStringView line)
{
    qsizetype pos = 0;
    QString name;
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else {
        auto quotedName = readQuoted(line, pos);
        if (!quotedName)
            return std::nullopt;
        name = *std::move(quotedName);
    }
    // No spaces around '=': `"a" = "b"` is unread.
    if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
        return std::nullopt;
    auto value = readData(line.mid(pos + 1));
    if (!value)
        return std::nullopt;
    return std::pair{name, *std::move(value)};
}

std::optional<QString> HiveText::readQuoted(QStringView line, qsizetype& pos)
{
    if (pos >= line.size() || line.at(pos) != QLatin1Char('"'))
        return std::nullopt;
    QString text;
    for (++pos; pos < line.size(); ++pos) {
        // Plain runs are taken whole: a value may be megabytes long.
        qsizetype special = pos;
        while (special < line.size() && line.at(special) != QLatin1Char('"') && line.at(special) != QLatin1Char('\\'))
            ++special;
        text.append(line.mid(pos, special - pos));
        pos = special;
        if (pos >= line.size())
            break;
        if (line.at(pos) == QLatin1Char('"')) {
            ++pos;
            return text;
        }
        // A backslash as the last character escapes nothing.
        if (++pos >= line.size())
            return std::nullopt;
        const QChar escaped = line.at(pos);
        if (escaped == QLatin1Char('n'))
            text.append(QLatin1Char('\n'));
        else if (escaped == QLatin1Char('\\') || escaped == QLatin1Char('"'))
            text.append(escaped);
        else
            return std::nullopt;
    }
    // The line ended inside the quotes.
    return std::nullopt;
}

std::optional<RegistryValue> HiveText::readData(QStringView data)
{
    static const QString dwordPrefix = QStringLiteral("dword:");
    static const QString hexPrefix = QStringLiteral("hex:");
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        auto text = readQuoted(data, pos);
        // The closing quote must end the line, so a value followed by a comment is unread.
        if (!text || pos != data.size())
            return std::nullopt;
        return RegistryValue::text(*text);
    }
    if (data.startsWith(dwordPrefix)) {
        const QStringView digits = data.mid(dwordPrefix.size());
        bool ok = false;
        const quint32 number = digits.toUInt(&ok, 16);
        // Exactly eight hex digits: dword:0000000a gives 10, while dword:a is unread.
        if (!ok || digits.size() != 8)
            return std::nullopt;
        return RegistryValue::dword(number);
    }
    if (data.startsWith(hexPrefix)) {
        auto bytes = readHexBytes(data.mid(hexPrefix.size()));
        if (!bytes)
            return std::nullopt;
        return RegistryValue::binary(*bytes);
    }
    return std::nullopt;
}

std::optional<QByteArray> HiveText::readHexBytes(QStringView list)
{
    QByteArray bytes;
    // "hex:" with nothing after it is an empty binary value, which is what format writes for zero
    // bytes.
    if (list.isEmpty())
        return bytes;
    for (const QStringView item : list.split(QLatin1Char(','))) {
        bool ok = false;
        const uint byte = item.toUInt(&ok, 16);
        // Each item must be two hex digits: hex:01,ff gives 1 and 255, while hex:1,ff or a
        // trailing comma is unread.
        if (!ok || item.size() != 2)
            return std::nullopt;
        bytes.append(static_cast<char>(byte));
    }
    return bytes;
}

QString HiveText::quoted(const QString& text)
{
    QString result = QStringLiteral("\"");
    result.reserve(text.size() + 2);
    // The inverse of readQuoted: backslashes, quotes and line breaks are escaped.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            result += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            result += QStringLiteral("\\n");
        else
            result += c;
    }
    return result + QLatin1Char('"');
}

QString HiveText::formatData(const RegistryValue& value)
{
    switch (value.type()) {
    case RegistryType::String:
        return quoted(value.toText());
    case RegistryType::DWord:
        return QStringLiteral("dword:%1").arg(value.toDword(), 8, 16, QLatin1Char('0'));
    case RegistryType::Binary:
        break;
    }
    // Binary values, and any other type, come out as hex bytes joined by commas: bytes 1 and 255
    // give hex:01,ff.
    return QStringLiteral("hex:") + QString::fromLatin1(value.bytes().toHex(','));
}

QByteArray HiveText::format(const HiveDocument& document)
{
    QByteArray text;
    const auto appendLines = [&text](const QList<QByteArray>& lines) {
        for (const QByteArray& line : lines)
            text += line + '\n';
    };
    for (const HiveKey& key : document.keys()) {
        // Lines before the first key line belong to the root key and stay there.
        if (key.path.isEmpty()) {
            appendLines(key.keptLines);
            // A root without values gets no header. With values it is written under "[]", which
            // parse maps back to the root.
            if (key.values.isEmpty())
                continue;
        }
        // A blank line goes before each section except one at the very start.
        if (!text.isEmpty())
            text += '\n';
        text += (QLatin1Char('[') + key.path + QStringLiteral("]\n")).toUtf8();
        for (const auto& [name, value] : key.values)
            text += ((name.isEmpty() ? QStringLiteral("@") : quoted(name)) + QLatin1Char('=') + formatData(value)
                     + QLatin1Char('\n'))
                        .toUtf8();
        // A key's comments and unread lines follow its values, so a comment that stood between
        // values moves below them on a rewrite.
        if (!key.path.isEmpty())
            appendLines(key.keptLines);
    }
    // Unreadable key lines, with the lines under them, come after every readable key.
    if (!document.unreadableKeyLines().isEmpty()) {
        if (!text.isEmpty())
            text += '\n';
        appendLines(document.unreadableKeyLines());
    }
    return text;
}

// What a hive file's state was when it was read: a file replaced, written or touched
// since has another.
struct FileStamp {
    // Device, inode, size, and modification and change times to the nanosecond. A replaced file
    // has another inode, and a write in place changes the size or the times.
    std::array<qint64, 7> fields;

    static FileStamp of(const struct stat& status)
    {
        return {{static_cast<qint64>(status.st_dev), static_cast<qint64>(status.st_ino),
                 static_cast<qint64>(status.st_size), static_cast<qint64>(status.st_mtim.tv_sec),
                 static_cast<qint64>(status.st_mtim.tv_nsec), static_cast<qint64>(status.st_ctim.tv_sec),
                 static_cast<qint64>(status.st_ctim.tv_nsec)}};
    }
    static std::optional<FileStamp> ofOpenFile(int descriptor)
    {
        struct stat status {};
        if (::fstat(descriptor, &status) != 0)
            return std::nullopt;
        return of(status);
    }
    static std::optional<FileStamp> ofPath(const QString& path)
    {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return std::nullopt;
        return of(status);
    }

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Each hive as it was last read or written, so that a file is parsed once per change
// however many values are read from it.
class HiveCache {
public:
    static HiveCache& instance()
    {
        static HiveCache cache;
        return cache;
    }

    // The hive in the open file, parsed now unless the file is as it was last time.
    std::optional<HiveDocument> read(QFile& file)
    {
        // The stamp comes from the open descriptor, so it describes the bytes about to be read
        // even when the path is replaced meanwhile.
        const std::optional<FileStamp> stamp = FileStamp::ofOpenFile(file.handle());
        if (!stamp)
            return std::nullopt;
        ParsedHive parsed;
        {
            const QMutexLocker locker(&m_mutex);
            const auto cached = m_hives.constFind(file.fileName());
            // A copy is returned, so callers may edit it freely.
            if (cached != m_hives.cend() && cached->stamp == *stamp)
                return cached->document;
            // Read and parsed under the mutex, so two threads do not parse the same change twice.
            const QByteArray content = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return std::nullopt;
            parsed = HiveText::parse(content);
            m_hives.insert(file.fileName(), {*stamp, parsed.document});
        }
        // Reported outside the mutex: a listener that reads the registry would otherwise lock it a
        // second time. Only a fresh parse reports, so each change is reported once.
        reportUnreadLines(file.fileName(), parsed.unread);
        return parsed.document;
    }

    // The hive just written to the file at the path.
    void remember(const QString& path, const HiveDocument& document)
    {
        // Stated by path after the save. When that fails, the entry is dropped, so the next read
        // parses the file.
        const std::optional<FileStamp> stamp = FileStamp::ofPath(path);
        const QMutexLocker locker(&m_mutex);
        if (stamp)
            m_hives.insert(path, {*stamp, document});
        else
            m_hives.remove(path);
    }

private:
    struct Entry {
        FileStamp stamp;
        HiveDocument document;
    };

    static void reportUnreadLines(const QString& path, const QList<UnreadLine>& unread)
    {
        // A file that is mostly not a hive must not flood the logs.
        constexpr qsizetype reportedLines = 10;
        // With 25 unread lines this posts ten notices and then one saying 15 more.
        for (qsizetype i = 0; i < std::min(unread.size(), reportedLines); ++i) {
            const UnreadLine& line = unread.at(i);
            Notices::post(noticeSource,
                          QStringLiteral("%1, line %2: %3 cannot be read; it is skipped and kept in the file.")
                              .arg(path)
                              .arg(line.number)
                              .arg(line.keyLine ? QStringLiteral("the key line, with the values under it,")
                                                : QStringLiteral("the line")));
        }
        if (unread.size() > reportedLines)
            Notices::post(noticeSource, QStringLiteral("%1: %2 more lines cannot be read; they are skipped and kept.")
                                            .arg(path)
                                            .arg(unread.size() - reportedLines));
    }

    static inline const QString noticeSource = QStringLiteral("[Registry]");

    QMutex m_mutex;
    QHash<QString, Entry> m_hives;
};

// What an edit of a hive came to.
enum class Edit { Refused, Unchanged, Changed };

// The file of one hive.
class HiveFile {
public:
    explicit HiveFile(Hive hive) : m_path(Registry::hiveFilePath(hive)) {}

    // The hive as it is now, or none when the file cannot be read.
    std::optional<HiveDocument> load() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            // A missing file reads as an empty hive with only the root. An existing file that
            // cannot be opened gives none, so update will not write over it.
            if (!QFileInfo::exists(m_path))
                return HiveDocument();
            return std::nullopt;
        }
        return HiveCache::instance().read(file);
    }

    // Applies the edit to the current file under the lock and saves the result; true when
    // the edit was not refused and a change, if any, reached the file.
    bool update(const std::function<Edit(HiveDocument&)>& edit) const
    {
        // The folder must exist before the lock file can be made beside the hive.
        if (!QDir().mkpath(Registry::rootFolder()))
            return false;
        QLockFile lock(m_path + QStringLiteral(".lock"));
        // The lock file serializes updates between processes as well as threads.
        if (!lock.tryLock(lockTimeoutMilliseconds))
            return false;
        // Loaded again under the lock, so the edit applies to the newest content.
        auto document = load();
        if (!document)
            return false;
        switch (edit(*document)) {
        case Edit::Refused: return false;
        // Nothing is written; the file and the cache stay as they were.
        case Edit::Unchanged: return true;
        case Edit::Changed: break;
        }
        // QSaveFile writes a temporary file, and commit puts it in the hive's place, so a reader
        // sees either the old text or the new one, whole.
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(HiveText::format(*document)) < 0 || !file.commit())
            return false;
        HiveCache::instance().remember(m_path, *document);
        return true;
    }

private:
    QString m_path;
};

bool isValidKeyPath(const QString& keyPath)
{
    // A line break would end the section line of the key.
    return !keyPath.contains(QLatin1Char('\n')) && !keyPath.contains(QLatin1Char('\r'));
}

} // namespace

RegistryValue RegistryValue::text(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // A terminating NUL is stored: "ab" becomes the bytes a, b and a NUL.
    bytes.append('\0');
    return RegistryValue(RegistryType::String, bytes);
}

RegistryValue RegistryValue::binary(const QByteArray& bytes)
{
    return RegistryValue(RegistryType::Binary, bytes);
}

RegistryValue RegistryValue::dword(quint32 number)
{
    QByteArray bytes(4, '\0');
    // Stored little-endian: 10 becomes 0a 00 00 00.
    qToLittleEndian(number, bytes.data());
    return RegistryValue(RegistryType::DWord, bytes);
}

QString RegistryValue::toText() const
{
    // One trailing NUL is dropped, so text() and toText() round-trip.
    return QString::fromUtf8(m_bytes.endsWith('\0') ? m_bytes.chopped(1) : m_bytes);
}

quint32 RegistryValue::toDword() const
{
    // Short values are zero-padded, so a single byte 5 gives 5; bytes past the fourth are ignored.
    QByteArray padded = m_bytes.left(4);
    padded.append(QByteArray(4 - padded.size(), '\0'));
    return qFromLittleEndian<quint32>(padded.constData());
}

std::optional<Hive> Registry::hiveOfHandle(quint32 handle)
{
    switch (handle) {
    case 0x80000000u: return Hive::ClassesRoot;
    case 0x80000001u: return Hive::CurrentUser;
    case 0x80000002u: return Hive::LocalMachine;
    // Any other handle names no hive.
    default: return std::nullopt;
    }
}

QString Registry::rootFolder()
{
    // A non-empty environment variable replaces the whole folder.
    const QString configured = qEnvironmentVariable("TALVO_REGISTRY_ROOT");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Ardentel/registry");
}

QString Registry::hiveFilePath(Hive hive)
{
    QString name;
    switch (hive) {
    case Hive::LocalMachine: name = QStringLiteral("HKEY_LOCAL_MACHINE.reg"); break;
    case Hive::ClassesRoot: name = QStringLiteral("HKEY_CLASSES_ROOT.reg"); break;
    case Hive::CurrentUser: name = QStringLiteral("HKEY_CURRENT_USER.reg"); break;
    }
    return QDir(rootFolder()).filePath(name);
}

bool Registry::hiveIsReadable(Hive hive)
{
    // Also true when the file is missing, since that reads as an empty hive.
    return HiveFile(hive).load().has_value();
}

bool Registry::keyExists(Hive hive, const QString& keyPath)
{
    const auto document = HiveFile(hive).load();
    return document && document->find(keyPath) != nullptr;
}

bool Registry::createKey(Hive hive, const QString& keyPath)
{
    if (!isValidKeyPath(keyPath))
        return false;
    return HiveFile(hive).update([&](HiveDocument& document) {
        // A key that exists in any case is a success, without a write.
        if (document.find(keyPath) != nullptr)
            return Edit::Unchanged;
        document.create(keyPath);
        return Edit::Changed;
    });
}

bool Registry::deleteKey(Hive hive, const QString& keyPath)
{
    // The root, spelled "" or "\", cannot be deleted.
    if (segmentsOf(keyPath).isEmpty())
        return false;
    return HiveFile(hive).update([&](HiveDocument& document) {
        // Deleting a missing key is refused.
        if (document.find(keyPath) == nullptr)
            return Edit::Refused;
        document.removeWithDescendants(keyPath);
        return Edit::Changed;
    });
}

std::optional<RegistryValue> Registry::readValue(Hive hive, const QString& keyPath, const QString& valueName)
{
    const auto document = HiveFile(hive).load();
    const HiveKey* key = document ? document->find(keyPath) : nullptr;
    if (key == nullptr)
        return std::nullopt;
    // Value names compare without regard to case; the empty name is the default value.
    const qsizetype index = key->indexOfValue(valueName);
    if (index < 0)
        return std::nullopt;
    return key->values.at(index).second;
}

bool Registry::writeValue(Hive hive, const QString& keyPath, const QString& valueName, const RegistryValue& value)
{
    // A missing key is refused, not created. Every accepted write counts as a change, so the file
    // is rewritten even when the value is the same.
    return HiveFile(hive).update([&](HiveDocument& document) {
        HiveKey* key = document.find(keyPath);
        if (key == nullptr)
            return Edit::Refused;
        const qsizetype index = key->indexOfValue(valueName);
        // A replaced value keeps its stored name spelling and its position.
        if (index >= 0)
            key->values[index].second = value;
        else
            key->values.append({valueName, value});
        return Edit::Changed;
    });
}

bool Registry::deleteValue(Hive hive, const QString& keyPath, const QString& valueName)
{
    return HiveFile(hive).update([&](HiveDocument& document) {
        HiveKey* key = document.find(keyPath);
        const qsizetype index = key != nullptr ? key->indexOfValue(valueName) : -1;
        // A missing key and a missing value are both refused.
        if (index < 0)
            return Edit::Refused;
        key->values.removeAt(index);
        return Edit::Changed;
    });
}

QStringList Registry::subKeyNames(Hive hive, const QString& keyPath)
{
    const auto document = HiveFile(hive).load();
    const HiveKey* parent = document ? document->find(keyPath) : nullptr;
    if (parent == nullptr)
        return {};
    QStringList names;
    for (const HiveKey& key : document->keys()) {
        // Under parent "A", keys "A\B", "A\B\C" and "A\D" give B and D. create makes every level
        // along a path, so each child is a key of its own.
        if (!isBelow(key.path, parent->path))
            continue;
        const QString rest = parent->path.isEmpty() ? key.path : key.path.mid(parent->path.size() + 1);
        if (!rest.contains(QLatin1Char('\\')))
            names.append(rest);
    }
    return names;
}

QStringList Registry::valueNames(Hive hive, const QString& keyPath)
{
    const auto document = HiveFile(hive).load();
    const HiveKey* key = document ? document->find(keyPath) : nullptr;
    if (key == nullptr)
        return {};
    QStringList names;
    // In file order and stored spelling.
    for (const auto& value : key->values)
        names.append(value.first);
    return names;
}

} // namespace talvo::platform
