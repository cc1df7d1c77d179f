#pragma once
// Stored procedures: their parameter lists (as the provider lists them, the return value first)
// and, for the embedded engine, the registry of stand-ins that play the server's procedures.
// A stand-in is registered once, by name (the owner "NORQ." and brackets are not part of the
// key, case is ignored), and receives the connection the call runs on and the bound values.
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace db {

class Connection;

// ADO ParameterDirectionEnum.
enum ParamDirection : int {
    adParamInput = 1,
    adParamOutput = 2,
    adParamInputOutput = 3,
    adParamReturnValue = 4,
};

struct ProcedureParameter {
    QString name; // "@RETURN_VALUE", "@NroOrden" ...
    int direction = adParamInput;
    int type = adInteger;
    int size = 0;
};

// One call as a stand-in sees it. `values` runs parallel to `parameters`: [0] is the return value
// (0 until the stand-in sets it), then one value per parameter in list order (Null where the caller
// gave none). The stand-in sets output values and, when the procedure returns rows, `rows`.
struct ProcedureCall {
    Connection& connection;
    const std::vector<ProcedureParameter>& parameters;
    std::vector<QVariant> values;
    RecordsetPtr rows;
    // Set by returnQuery: the statement whose rows the procedure answers, run after the body.
    QString rowsSql;
    std::vector<QVariant> rowsParams;

    // The procedure answers this statement's rows; a caller that takes them a block at a time
    // (Connection::callProcedure with a RowSink) gets them while they are read.
    void returnQuery(const QString& sql, std::vector<QVariant> params)
    {
        rowsSql = sql;
        rowsParams = std::move(params);
    }

    // By parameter name, with or without "@", case ignored. Throws vb::Error 3265 when unknown.
    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& v);
    void setReturnValue(const QVariant& v) { values[0] = v; }
};

using ProcedureBody = std::function<void(ProcedureCall&)>;

// What a call answers: every parameter (the return value first) with its value after the call,
// and the rows of its first result (an empty set without fields when it returns none).
struct ProcedureResult {
    std::vector<ProcedureParameter> parameters;
    std::vector<QVariant> values;
    RecordsetPtr rows;
};

struct Procedure {
    QString name;
    std::vector<ProcedureParameter> parameters; // "@RETURN_VALUE" first
    ProcedureBody body;
};

// "NORQ.pr_X", "[norq].[pr_X]", "pr_x" -> "pr_x": the registry's key.
QString procedureKey(const QString& name);

// Registers (or replaces) a stand-in. A list that does not begin with the return value gets
// "@RETURN_VALUE" (integer) in front; names without "@" get one.
void registerProcedure(const QString& name, std::vector<ProcedureParameter> parameters, ProcedureBody body);
void unregisterProcedure(const QString& name);
// nullptr when no stand-in has that name.
const Procedure* findProcedure(const QString& name);

} // namespace db
