#pragma once

#include <QString>

namespace talvo::rostavia {

// Where a report was saved, or why it was not saved whole.
struct SavedReport {
    QString path;
    QString failure; // empty when the file holds the whole report
};

// Saves the text of a wizard's report as a new file in the reports folder, named after
// namePart (a subscriber's alias, made safe) and the time; an earlier report is never
// written over. A report that cannot be written whole leaves no file behind.
SavedReport saveReport(const QString& reportsFolder, const QString& namePart, const QString& report);

} // namespace talvo::rostavia
