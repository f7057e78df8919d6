/*
 * Implements the standard error handler: each step runs its action and turns a Failure, or any
 * std::exception under unspecifiedFailureNumber, into an error line logged under the routine's
 * tag. Failures are counted per Routine. In bounded forms the eleventh throws a private ForcedExit
 * that only run() catches, so the rest of the body is skipped and the destructor leaves the trace
 * entry open. Recorders register themselves in a per-thread list and collect the description of
 * each failure that reaches them.
 */
#include "common/error/ErrorHandler.h"

namespace talvo {
namespace {

constexpr int errorLimit = 10;

// Leaves the body of Routine::run when the error bound is passed.
struct ForcedExit {};

QString errorLine(const Failure& failure)
{
    return QStringLiteral("Err.Number = %1 Err.Description = %2").arg(failure.number()).arg(failure.description());
}

// Kept thread_local so that a routine only feeds the recorders created on its own thread.
QList<FailureRecorder*>& activeRecorders()
{
    thread_local QList<FailureRecorder*> recorders;
    return recorders;
}

} // namespace

void raiseFailure(int number, const QString& description, const QString& source)
{
    throw Failure(number, description, source);
}

Routine::Routine(QString tag, ErrorForm form, Tracing tracing, RoutineLog& log)
    : m_tag(std::move(tag)), m_form(form), m_tracing(tracing), m_log(log)
{
    if (m_tracing == Tracing::Traced)
        m_log.enterProc(m_tag);
}

Routine::~Routine()
{
    // A routine forced out by the bound leaves its trace entry open.
    if (m_tracing == Tracing::Traced && !m_leftThroughBound && !m_exitLineOmitted)
        m_log.exitProc(m_tag);
}

// Only ForcedExit is caught here; any other exception thrown outside a step leaves run() to the
// caller.
void Routine::run(const std::function<void()>& body)
{
    try {
        body();
    } catch (const ForcedExit&) {
        m_leftThroughBound = true;
    }
}

// Retries the same action while handleFailure asks for it, which happens only in debug mode.
bool Routine::step(const std::function<void()>& action, int stepNumber)
{
    for (;;) {
        try {
            action();
            return true;
        } catch (const Failure& failure) {
            if (!handleFailure(failure, stepNumber))
                return false;
        } catch (const std::exception& failure) {
            if (!handleFailure(Failure(unspecifiedFailureNumber, QString::fromLocal8Bit(failure.what())), stepNumber))
                return false;
        }
    }
}

FailureRecorder::FailureRecorder()
{
    activeRecorders().append(this);
}

FailureRecorder::~FailureRecorder()
{
    activeRecorders().removeOne(this);
}

bool Routine::handleFailure(const Failure& failure, int stepNumber)
{
    // Counted before anything else, so failures taken by the special handler also use up the
    // bound. For example, in a bounded routine failures 1 to 10 are handled, and the 11th is
    // logged and forces the exit.
    ++m_errorCount;
    const bool bounded = m_form != ErrorForm::Unbounded;
    if (bounded && m_errorCount > errorLimit) {
        m_log.log(errorLine(failure), LogLevel::Error, m_tag);
        m_log.log(QStringLiteral("Error count exceeded, forcing exit from ") + m_tag, LogLevel::Error, m_tag);
        throw ForcedExit{};
    }
    // A failure that the special handler claims returns false with no logging, no recording and no
    // debug retry.
    if (m_specialHandler && m_specialHandler(failure))
        return false;
    for (FailureRecorder* recorder : std::as_const(activeRecorders()))
        recorder->m_failures.append(failure.description());
    QString line = errorLine(failure);
    if (m_form == ErrorForm::BoundedWithStep)
        line += QStringLiteral(" Line: ") + QString::number(stepNumber);
    m_log.log(line, LogLevel::Error, m_tag);
    // Under a debugger the step runs again; unbounded routines get the same ten tries.
    return m_log.DebugMode() && m_errorCount <= errorLimit;
}

} // namespace talvo
