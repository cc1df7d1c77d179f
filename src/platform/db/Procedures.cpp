#include "platform/db/Procedures.h"

#include "platform/vb/Error.h"

#include <map>

namespace db {

namespace {

std::map<QString, Procedure>& registry()
{
    // A function-local static, so the map is built on first use, whichever function reaches it
    // first.
    static std::map<QString, Procedure> procedures;
    return procedures;
}

QString bare(QString name)
{
    name = name.trimmed();
    if (name.startsWith(u'@'))
        name = name.mid(1);
    return name;
}

std::size_t indexOf(const std::vector<ProcedureParameter>& parameters, const QString& name)
{
    const QString wanted = bare(name);
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (bare(parameters[i].name).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    // No parameter matched, so the caller gets the item-not-found error.
    throw vb::Error(vb::errItemNotFound);
}

} // namespace

QVariant ProcedureCall::value(const QString& name) const
{
    return values.at(indexOf(parameters, name));
}

void ProcedureCall::setValue(const QString& name, const QVariant& v)
{
    values.at(indexOf(parameters, name)) = v;
}

QString procedureKey(const QString& name)
{
    QString key = name.trimmed();
    // For example, "[norq].[pr_X]" becomes "norq.pr_X", then "pr_X" after the last dot, and
    // finally "pr_x".
    key.remove(u'[').remove(u']');
    const qsizetype dot = key.lastIndexOf(u'.');
    if (dot >= 0)
        key = key.mid(dot + 1);
    return key.trimmed().toLower();
}

void registerProcedure(const QString& name, std::vector<ProcedureParameter> parameters, ProcedureBody body)
{
    // The default return slot is inserted only when the list does not already open with one.
    if (parameters.empty() || parameters.front().direction != adParamReturnValue)
        parameters.insert(parameters.begin(), ProcedureParameter{QStringLiteral("@RETURN_VALUE"),
                                                                 adParamReturnValue, adInteger, 4});
    for (auto& p : parameters)
        if (!p.name.startsWith(u'@'))
            p.name.prepend(u'@');
    // The key is normalized, but the stored name keeps the caller's spelling, and registering the
    // same key again replaces the entry.
    registry()[procedureKey(name)] = Procedure{name, std::move(parameters), std::move(body)};
}

void unregisterProcedure(const QString& name)
{
    registry().erase(procedureKey(name));
}

const Procedure* findProcedure(const QString& name)
{
    const auto it = registry().find(procedureKey(name));
    return it == registry().end() ? nullptr : &it->second;
}

} // namespace db
