#pragma once

#include "platform/database/Connection.h"
#include "platform/database/DataTypes.h"
#include "platform/database/DatabaseExport.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace talvo::db {

class CommandState;
struct ParameterState;
class Recordset;

// A parameter of a command. Copies share the parameter, so that a value set through
// an item of the list reaches the command.
class TALVO_DATABASE_EXPORT Parameter {
public:
    explicit Parameter(const QString& name = {}, DataType type = DataType::Variant,
                       ParameterDirection direction = ParameterDirection::Input, int size = 0);

    QString name() const;
    DataType type() const;
    ParameterDirection direction() const;
    int size() const;
    void setSize(int size);

    QVariant value() const;
    // Stores the value converted to the declared type: any GUID text becomes the
    // canonical form; a null QVariant is SQL NULL. Throws WrongType when the value does
    // not convert (a text that is no GUID, a non-number for a numeric type).
    void setValue(const QVariant& value);

private:
    friend class CommandState;
    std::shared_ptr<ParameterState> m_state;
};

// The parameters of a command. Of a stored-procedure command they are the procedure's
// own, asked of the server when the list is first used and not filled by append.
class TALVO_DATABASE_EXPORT Parameters {
public:
    int count() const;
    // Throws ItemNotFound for an index out of range or a name (compared without regard
    // to case) that is not in the list.
    Parameter item(int index) const;
    Parameter item(const QString& name) const;
    void append(const Parameter& parameter);
    // Replaces the list by the procedure's declaration, its return value first.
    void refresh();

private:
    friend class Command;
    explicit Parameters(std::shared_ptr<CommandState> command) : m_command(std::move(command)) {}

    std::shared_ptr<CommandState> m_command;
};

// A statement with "?" marks and appended parameters, or a stored procedure.
class TALVO_DATABASE_EXPORT Command {
public:
    Command();

    Connection activeConnection() const;
    void setActiveConnection(const Connection& connection);
    QString commandText() const;
    void setCommandText(const QString& text);
    CommandType commandType() const;
    void setCommandType(CommandType type);

    Parameters parameters() const;
    // A parameter to append; the value, when given, is set as by Parameter::setValue.
    static Parameter createParameter(const QString& name, DataType type,
                                     ParameterDirection direction = ParameterDirection::Input, int size = 0,
                                     const std::optional<QVariant>& value = std::nullopt);

    // Runs the command: a procedure gets only the parameters whose value was set (the
    // others take their defaults), and its return value and outputs are put back into
    // the parameters. Rows come back in an open forward-only, read-only row set; no
    // rows give a closed one.
    Recordset execute();

private:
    friend class Recordset;
    CommandState& shared() const { return *m_state; }

    std::shared_ptr<CommandState> m_state;
};

} // namespace talvo::db
