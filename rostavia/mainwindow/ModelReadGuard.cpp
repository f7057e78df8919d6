/*
 * Logs a failure met while a view reads a model, as an error tagged with the model and the member.
 */
#include "rostavia/mainwindow/ModelReadGuard.h"

#include "common/log/classLog.h"

namespace talvo::rostavia {

void ModelReadGuard::report(const char* routine, int number, const QString& description) const
{
    // Only the first failure since the last rearm is logged; later ones return here without a log
    // line.
    if (m_reported)
        return;
    m_reported = true;
    oLog().log(QStringLiteral("Err.Number = %1 Err.Description = %2 (shown as an empty cell)")
                   .arg(number)
                   .arg(description),
               LogLevel::Error, m_tagPrefix + QLatin1String(routine));
}

} // namespace talvo::rostavia
