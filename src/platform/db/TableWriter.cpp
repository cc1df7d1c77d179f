/*
 * Turns one edited row of a record set into an INSERT or UPDATE on the set's table, then reads the
 * row back so the caller gets the values as stored. tableWriter hands out a TableWriter bound to a
 * connection and a table name. Its write method builds the column list from the assigned fields
 * and picks the statement. It fetches a generated key when an insert leaves the key column
 * unassigned, then selects the row by key to refresh each field the table returns. The key column
 * is the table's bare name plus "_ID".
 */
#include "platform/db/TableWriter.h"

#include "platform/db/ConnectionAccess.h"
#include "platform/db/Criteria.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Error.h"

#include <QStringList>

namespace db {

using namespace access;

namespace {

// Doubles each ']' so the name stays one bracketed identifier: "a]b" becomes "[a]]b]".
QString quoteName(const QString& name)
{
    QString n = name;
    return u'[' + n.replace(QStringLiteral("]"), QStringLiteral("]]")) + u']';
}


// Writes the rows of an editable set into its table, keyed on <Table>_ID, on the connection that
// opened it (so inside that connection's transaction when one is open).
class TableWriter : public RowWriter {
public:
    TableWriter(ConnectionPtr connection, TableName table)
        : connection_(std::move(connection)), table_(std::move(table)),
          key_(table_.bare + QStringLiteral("_ID"))
    {
    }

    std::vector<QVariant> write(const std::vector<FieldInfo>& fields, const std::vector<QVariant>& row,
                                const std::vector<bool>& assigned, bool isNew) override
    {
        if (table_.written.isEmpty())
            throw vb::Error(errCommand, QStringLiteral("The set names no table to write to."));
        // Negative when the set has no key column; inserts still work then, but updates throw and
        // nothing is read back.
        const int keyIndex = detail::findField(key_, fields);
        QStringList columns;
        Params values;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Unassigned fields are left out so the table's defaults apply; an update never puts
            // the key in SET, since the key picks the row.
            if (!assigned[i] || (!isNew && static_cast<int>(i) == keyIndex))
                continue;
            columns << quoteName(fields[i].name);
            values.push_back(storable(fields[i], row[i]));
        }
        std::vector<QVariant> stored = row;
        QVariant key = keyIndex >= 0 ? row[static_cast<std::size_t>(keyIndex)] : QVariant();
        if (isNew) {
            QString sql = QStringLiteral("INSERT INTO ") + table_.written;
            if (columns.isEmpty()) {
                sql += QStringLiteral(" DEFAULT VALUES");
            } else {
                QStringList marks;
                for (qsizetype i = 0; i < columns.size(); ++i)
                    marks << QStringLiteral("?");
                sql += QStringLiteral(" (") + columns.join(u',') + QStringLiteral(") VALUES (") +
                       marks.join(u',') + u')';
            }
            // Only an unassigned key is asked of the engine; an assigned key is taken from the row
            // as given.
            if (keyIndex >= 0 && !assigned[static_cast<std::size_t>(keyIndex)])
                key = insertReturningKey(sql, values);
            else
                connection_->execute(sql, values);
        } else {
            if (keyIndex < 0)
                throw vb::Error(errRowNotFound, QStringLiteral("The set has no column ") + key_ + u'.');
            // Nothing assigned apart from the key: the database is not touched and the row comes
            // back unchanged.
            if (columns.isEmpty())
                return stored;
            QStringList sets;
            for (const auto& column : columns)
                sets << column + QStringLiteral(" = ?");
            // The key is bound last to match the final "?" in the WHERE clause.
            values.push_back(key);
            const int n =
                connection_->execute(QStringLiteral("UPDATE ") + table_.written + QStringLiteral(" SET ") +
                                         sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                         quoteName(key_) + QStringLiteral(" = ?"),
                                     values);
            if (n == 0)
                throw vb::Error(errRowNotFound,
                                QStringLiteral("Row cannot be located for updating. Some values "
                                               "may have been changed since it was last read."));
        }
        // With no key column, or a null key (none generated, or none assigned), the caller's
        // values stand unrefreshed.
        if (keyIndex < 0 || key.isNull())
            return stored;
        // The row as stored: defaults and the generated key filled in.
        const RecordsetPtr back =
            connection_->query(QStringLiteral("SELECT * FROM ") + table_.written + QStringLiteral(" WHERE ") +
                                   quoteName(key_) + QStringLiteral(" = ?"),
                               {key});
        if (back->recordCount() == 0)
            return stored;
        // Fields are matched by name; one the table does not return keeps the caller's value.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int j = back->fieldIndex(fields[i].name);
            if (j >= 0)
                stored[i] = back->value(j);
        }
        return stored;
    }

private:
    // A date column takes the stored date form even when the caller assigned its text.
    QVariant storable(const FieldInfo& f, const QVariant& v) const
    {
        // Text that does not parse as a date is passed on unchanged for the database to judge.
        if (f.type == adDBTimeStamp && v.typeId() == QMetaType::QString) {
            const QDateTime d = parseDateText(v.toString().trimmed());
            if (d.isValid())
                return d;
        }
        return v;
    }

    QVariant insertReturningKey(const QString& sql, const Params& values)
    {
        // The embedded engine reads last_insert_rowid() as a separate query on the same
        // connection, after the insert.
        if (connection_->engine() == Engine::Embedded) {
            connection_->execute(sql, values);
            const RecordsetPtr id = connection_->query(QStringLiteral("SELECT last_insert_rowid()"));
            return id->value(0);
        }
        // With SET NOCOUNT ON the batch's first result is the SELECT, and SCOPE_IDENTITY() gives
        // the key generated by this insert; an empty result yields a null key, so no read-back
        // follows.
        const RecordsetPtr id =
            connection_->query(QStringLiteral("SET NOCOUNT ON; ") + sql +
                                   QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS int)"),
                               values);
        return id->recordCount() > 0 ? id->value(0) : QVariant();
    }

    ConnectionPtr connection_;
    TableName table_;
    QString key_;
};

} // namespace

std::shared_ptr<RowWriter> tableWriter(ConnectionPtr connection, TableName table)
{
    return std::make_shared<TableWriter>(std::move(connection), std::move(table));
}

} // namespace db
