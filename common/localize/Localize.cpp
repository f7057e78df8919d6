/*
 * Keeps one process-wide language state: the current language id, the parsed file of that language
 * and the codes of the files found. InitalizeLanguages fills it: it takes the user's language when
 * none is set, reads the matching language file, lists the available ones and sets the fonts of
 * every open window. myLoadString first asks the language file and then the deliverable's own
 * table, which is read once on first need. Until InitalizeLanguages or setLanguageId runs, the id
 * is 0 and no language file is loaded, so texts come from the own table.
 */
#include "common/localize/Localize.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/LanguageFiles.h"
#include "common/localize/LanguageFonts.h"
#include "common/localize/StringTable.h"
#include "common/localize/SystemLanguage.h"
#include "common/module/Module.h"

#include <QApplication>
#include <QWidget>

#include <optional>

namespace talvo {
namespace {

// The most a translated text may hold; longer ones are cut.
constexpr qsizetype maxLanguageFileTextLength = 1199;
constexpr int resourceNotFound = 326;

// The shared state; availableLanguages starts as one empty element, as availableCodes returns when
// nothing matches.
struct LanguageState {
    int languageId = 0;
    std::optional<StringTable> languageFile;
    QStringList availableLanguages{QString()};
};

LanguageState& state()
{
    static LanguageState languageState;
    return languageState;
}

void logProblems(const StringTable& table, const QString& source, RoutineLog& log, const QString& tag)
{
    for (const QString& problem : table.problems())
        log.log(source + QStringLiteral(", ") + problem + QStringLiteral(": left out"), LogLevel::Warning, tag);
}

const StringTable& ownTable()
{
    // Read once on the first call; its parse problems are logged only that once.
    static const StringTable table = [] {
        const QString resource = QString::fromLatin1(thisModuleIdentity().stringTableResource);
        StringTable read = StringTable::readFile(resource);
        logProblems(read, resource, oLog(), QStringLiteral("[modLocalize]myLoadString"));
        return read;
    }();
    return table;
}

LanguageFiles languageFilesOfThisModule()
{
    const ModuleIdentity& identity = thisModuleIdentity();
    return LanguageFiles(Module::folder(), QString::fromLatin1(identity.languageLibraryPrefix),
                         QString::fromLatin1(identity.languageListPrefix));
}

// A language file that is missing or cannot be read is no failure: the deliverable's
// own table answers instead.
std::optional<StringTable> readLanguageFile(const QString& path, const Routine& routine)
{
    // An empty path is what fileFor returns when no file matches.
    if (path.isEmpty())
        return std::nullopt;
    StringTable table = StringTable::readFile(path);
    // A table with no valid line, such as from a missing or unreadable file, counts as no file.
    if (table.isEmpty())
        return std::nullopt;
    logProblems(table, path, routine.log(), routine.tag());
    return table;
}

std::optional<QString> languageFileText(int id)
{
    const std::optional<StringTable>& file = state().languageFile;
    if (!file)
        return std::nullopt;
    std::optional<QString> text = file->text(id);
    // An empty translation falls through to the own table, just like a missing one.
    if (!text || text->isEmpty())
        return std::nullopt;
    return text->left(maxLanguageFileTextLength);
}

} // namespace

int nLanguageId()
{
    return state().languageId;
}

void setLanguageId(int id)
{
    state().languageId = id;
}

QStringList strAvailableLanguages()
{
    return state().availableLanguages;
}

QString myLoadString(int id)
{
    // Translated texts are returned without setting up a Routine.
    if (std::optional<QString> translated = languageFileText(id))
        return *translated;
    QString text;
    Routine routine(QStringLiteral("[modLocalize]myLoadString"), ErrorForm::BoundedWithStep, Tracing::Untraced);
    routine.run([&] {
        routine.step(
            [&] {
                // text is assigned only once the lookup has found the number, so it stays empty
                // otherwise.
                const std::optional<QString> own = ownTable().text(id);
                if (!own)
                    raiseFailure(resourceNotFound, QStringLiteral("Resource with identifier '%1' not found").arg(id));
                text = *own;
            });
    });
    return text;
}

void InitalizeLanguages()
{
    LanguageState& current = state();
    Routine routine(QStringLiteral("[modLocalize]InitalizeLanguages"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step(
            [&] {
                // An id already set, by setLanguageId or an earlier call, is kept instead of the
                // user's language.
                if (current.languageId != 0)
                    return;
                current.languageId = userDefaultLanguageId();
                routine.log().log(QStringLiteral("Current Language = ") + strLanguageIDToFullName(current.languageId),
                                  LogLevel::VerInfo, routine.tag());
            });
        // Cleared before reading, so a failed read leaves no file of an earlier language behind.
        current.languageFile.reset();
        const LanguageFiles files = languageFilesOfThisModule();
        routine.step(
            [&] { current.languageFile = readLanguageFile(files.fileFor(languageIdToCode(current.languageId)), routine); });
        routine.step([&] { current.availableLanguages = files.availableCodes(); });
        routine.step(
            [&] {
                // Only top-level widgets are walked; setFormFonts then reaches their descendants.
                const QWidgetList forms = QApplication::topLevelWidgets();
                for (QWidget* form : forms)
                    setFormFonts(form);
            });
    });
}

void setFormFonts(QWidget* form)
{
    if (form == nullptr)
        return;
    // findChildren is recursive, so nested controls are covered, but the form itself is not passed
    // to setControlFont.
    const QList<QWidget*> controls = form->findChildren<QWidget*>();
    for (QWidget* control : controls)
        setControlFont(control);
}

void setControlFont(QWidget* control)
{
    // The font is looked up from the current id on every call, so controls created later follow
    // the current language.
    if (control != nullptr)
        applyLanguageFont(*control, languageFontFor(state().languageId));
}

QString strLanguageIDToFullName(int id)
{
    QString name;
    Routine routine(QStringLiteral("[modLocalize]strLanguageIDToFullName"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step(
            [&] {
                name = platformLanguageName(id);
                // platformLanguageName returns empty for ids outside its table, -1 among them.
                if (name.isEmpty())
                    name = QStringLiteral("(error)");
                routine.log().log(QStringLiteral("Language = ") + name, LogLevel::VerInfo, routine.tag());
            });
    });
    return name;
}

QString languageCodeToFullName(const QString& code)
{
    // An unknown code becomes 1033 and so gives the English name.
    return strLanguageIDToFullName(languageCodeToId(code));
}

QString getUsersCurrentLanguage()
{
    QString code;
    Routine routine(QStringLiteral("[modLocalize]getUsersCurrentLanguage"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step(
            [&] {
                // Reads the system locale directly, so setLanguageId and the current id play no
                // part here.
                code = languageIdToCode(userDefaultLanguageId());
                routine.log().log(QStringLiteral("Users Current Language = ") + code, LogLevel::VerInfo, routine.tag());
            });
    });
    return code;
}

} // namespace talvo
