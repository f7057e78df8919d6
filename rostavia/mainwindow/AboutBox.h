#pragma once

#include "common/module/Module.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace talvo::rostavia {

// What the about box shows, without its widgets.

// One entry of the language menu: the language's name and, as text, its language id.
struct LanguageMenuItem {
    QString caption;
    QString tag;

    bool operator==(const LanguageMenuItem&) const = default;
};

// " 2.2 Build 5" for version 2.2, revision 5: a leading blank, as the label shows it.
QString aboutVersionText(const ModuleVersion& version);

// One item per language file found, in the order given; without any, the single item
// "No languages loaded", which stands for English.
QList<LanguageMenuItem> languageMenuItems(const QStringList& availableCodes);

} // namespace talvo::rostavia
