/*
 * Opens one SQLite file through Qt's QSQLITE driver under a connection name of its own, and turns
 * a failed open, prepare, run, begin or commit into a std::runtime_error naming the file. exec and
 * valor both go through ejecutado, which prepares, binds the values by position and runs.
 * Sentencia takes the raw handle from handle() and steps one prepared statement for many rows,
 * resetting it after each. The destructor rolls back, closes and drops the connection name.
 */
#include "refdb/Archivo.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <atomic>
#include <sqlite3.h>
#include <stdexcept>

namespace refdb {

namespace {
// Numbers the Qt connection names ("refdb-0", "refdb-1", ...) so that two Archivo objects open at
// once never share one; atomic so objects built on different threads still get distinct numbers.
std::atomic<int> contador{0};
}

Archivo::Archivo(const QString& ruta, Modo modo)
    : ruta_(ruta), nombre_(QStringLiteral("refdb-%1").arg(contador.fetch_add(1)))
{
    // Opening a missing path would make SQLite create an empty file, so Existente refuses it
    // first; Nuevo lets the open create it.
    if (modo == Modo::Existente && !QFileInfo::exists(ruta))
        throw std::runtime_error("missing catalog " + ruta.toStdString());
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
    db_.setDatabaseName(ruta);
    if (!db_.open())
        fallo(QStringLiteral("open"), db_.lastError().text());
    // SQLite keeps foreign key enforcement per connection, so it is switched on at every open.
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
}

Archivo::~Archivo()
{
    // Discards a transaction begun with begin() and never committed, such as one cut short by a
    // thrown failure.
    if (db_.isOpen())
        db_.rollback();
    db_.close();
    // The handle is released before removeDatabase, which Qt refuses while a QSqlDatabase still
    // refers to the connection.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombre_);
}

void Archivo::fallo(const QString& que, const QString& detalle) const
{
    throw std::runtime_error(QStringLiteral("%1: %2: %3").arg(ruta_, que, detalle).toStdString());
}

QSqlQuery Archivo::ejecutado(const QString& sql, const std::vector<QVariant>& valores)
{
    QSqlQuery q = preparar(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    ejecutar(q);
    return q;
}

void Archivo::exec(const QString& sql, const std::vector<QVariant>& valores)
{
    ejecutado(sql, valores);
}

QSqlQuery Archivo::preparar(const QString& sql)
{
    QSqlQuery q(db_);
    if (!q.prepare(sql))
        fallo(sql, q.lastError().text());
    return q;
}

void Archivo::ejecutar(QSqlQuery& q)
{
    if (!q.exec())
        fallo(q.lastQuery(), q.lastError().text());
}

QVariant Archivo::valor(const QString& sql, const std::vector<QVariant>& valores)
{
    QSqlQuery q = ejecutado(sql, valores);
    // A Null QVariant when the statement yields no row.
    return q.next() ? q.value(0) : QVariant();
}

void Archivo::begin()
{
    if (!db_.transaction())
        fallo(QStringLiteral("begin"), db_.lastError().text());
}

void Archivo::commit()
{
    if (!db_.commit())
        fallo(QStringLiteral("commit"), db_.lastError().text());
}

sqlite3* Archivo::handle() const
{
    const QVariant h = db_.driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        fallo(QStringLiteral("handle"), QStringLiteral("not a SQLite connection"));
    // The QVariant holds a sqlite3* by value; constData points at that pointer.
    return *static_cast<sqlite3* const*>(h.constData());
}

Sentencia::Sentencia(Archivo& base, const char* sql) : db_(base.handle())
{
    if (sqlite3_prepare_v2(db_, sql, -1, &st_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db_));
}

Sentencia::~Sentencia()
{
    sqlite3_finalize(st_);
}

void Sentencia::enlazar(int i, int v)
{
    sqlite3_bind_int(st_, i, v);
}

void Sentencia::enlazar(int i, long long v)
{
    sqlite3_bind_int64(st_, i, v);
}

void Sentencia::enlazar(int i, double v)
{
    sqlite3_bind_double(st_, i, v);
}

void Sentencia::enlazar(int i, std::string_view v)
{
    // A default string_view has a null data(), which binds Null; an empty but non-null one binds
    // an empty text.
    if (!v.data())
        sqlite3_bind_null(st_, i);
    else
        sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
}

void Sentencia::enlazar(int i, const char* v)
{
    if (v)
        sqlite3_bind_text(st_, i, v, -1, SQLITE_STATIC);
    else
        sqlite3_bind_null(st_, i);
}

void Sentencia::enlazar(int i, std::nullptr_t)
{
    sqlite3_bind_null(st_, i);
}

void Sentencia::enlazar(int i, std::optional<int> v)
{
    if (v)
        sqlite3_bind_int(st_, i, *v);
    else
        sqlite3_bind_null(st_, i);
}

void Sentencia::ejecutar()
{
    const int rc = sqlite3_step(st_);
    // The statement is reset and its bindings cleared whether or not the step worked, so the next
    // fila starts afresh with every parameter Null.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    // Only SQLITE_DONE counts as success: a statement that yields a row throws as well.
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string(sqlite3_sql(st_)) + ": " + sqlite3_errmsg(db_));
}

} // namespace refdb
