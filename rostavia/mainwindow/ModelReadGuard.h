#pragma once

#include "platform/Failure.h"

#include <QString>

#include <exception>
#include <type_traits>

namespace talvo::rostavia {

// The barrier between a model and the view that reads it: a failure while the view
// reads must not unwind through the toolkit. It is logged, once until the model is
// filled anew, so that a view painting many cells does not flood the log, and the view
// gets what an empty cell gives.
class ModelReadGuard {
public:
    // model: the model's name in the log tags, such as "SubscriberGridModel".
    explicit ModelReadGuard(const QString& model) : m_tagPrefix(QLatin1Char('[') + model + QLatin1Char(']')) {}

    // The read's result, or the empty value when it fails; routine names the model's
    // member in the log tag.
    template <typename Read>
    std::invoke_result_t<Read> read(const char* routine, Read&& read) const
    {
        try {
            return read();
        } catch (const Failure& failure) {
            report(routine, failure.number(), failure.description());
        } catch (const std::exception& failure) {
            report(routine, unspecifiedFailureNumber, QString::fromLocal8Bit(failure.what()));
        } catch (...) {
            report(routine, unspecifiedFailureNumber, QStringLiteral("A failure of unknown kind"));
        }
        return {};
    }

    // The model was filled anew: its next failure is logged again.
    void rearm() { m_reported = false; }

private:
    void report(const char* routine, int number, const QString& description) const;

    QString m_tagPrefix;
    mutable bool m_reported = false;
};

} // namespace talvo::rostavia
