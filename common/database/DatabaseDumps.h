#pragma once

#include "common/log/classLog.h"
#include "platform/database/Command.h"
#include "platform/database/Recordset.h"

namespace talvo {

// A row set as the log dumps it. The row set is shared, so the dump moves the caller's
// row set through its rows (it needs one that can move back: static or client-side).
class RecordsetDump final : public DumpableRecordset {
public:
    explicit RecordsetDump(db::Recordset rows) : m_rows(std::move(rows)) {}

    bool isOpen() const override { return m_rows.state() == db::ObjectState::Open; }
    bool bof() const override { return m_rows.bof(); }
    bool eof() const override { return m_rows.eof(); }
    int fieldCount() const override { return m_rows.fields().count(); }
    QString fieldName(int index) const override { return m_rows.fields().item(index).name(); }
    QVariant fieldValue(int index) const override { return m_rows.fields().item(index).value(); }
    void moveNext() override { m_rows.moveNext(); }
    void moveFirst() override { m_rows.moveFirst(); }

private:
    db::Recordset m_rows;
};

// A command with its parameters as the log dumps it.
class CommandDump final : public DumpableCommand {
public:
    explicit CommandDump(db::Command command) : m_command(std::move(command)) {}

    QString commandText() const override { return m_command.commandText(); }
    int parameterCount() const override { return m_command.parameters().count(); }
    QString parameterName(int index) const override { return m_command.parameters().item(index).name(); }
    QVariant parameterValue(int index) const override { return m_command.parameters().item(index).value(); }

private:
    db::Command m_command;
};

} // namespace talvo
