#pragma once

#include "platform/database/Command.h"
#include "platform/database/Driver.h"

#include <QList>

namespace talvo::db {

struct ParameterState {
    QString name;
    DataType type = DataType::Variant;
    ParameterDirection direction = ParameterDirection::Input;
    int size = 0;
    QVariant value;
    bool isSet = false; // only set parameters are passed to a procedure
};

// What the copies of one command share, and how it runs.
class CommandState {
public:
    Connection connection;
    QString text;
    CommandType type = CommandType::Text;

    // The list; a stored procedure's is asked of the server at first use.
    const QList<Parameter>& parameters();
    void append(const Parameter& parameter);
    void refresh();
    // The parameter of that name (without regard to case) in the list as it stands.
    std::optional<Parameter> find(const QString& name) const;

    // Runs the command and puts the procedure's return value and outputs back.
    CompactResult run();

private:
    CompactResult runStatement();
    CompactResult runProcedure();

    QList<Parameter> m_parameters;
    bool m_parametersKnown = false; // refreshed or filled by append
};

} // namespace talvo::db
