#include "refdb/Archivo.h"

#include <QFileInfo>
#include <QSqlError>
#include <atomic>
#include <stdexcept>

namespace refdb {

namespace {
std::atomic<int> contador{0};
}

Archivo::Archivo(const QString& ruta, Modo modo)
    : ruta_(ruta), nombre_(QStringLiteral("refdb-%1").arg(contador.fetch_add(1)))
{
    if (modo == Modo::Existente && !QFileInfo::exists(ruta))
        throw std::runtime_error("missing catalog " + ruta.toStdString());
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
    db_.setDatabaseName(ruta);
    if (!db_.open())
        fallo(QStringLiteral("open"), db_.lastError().text());
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
}

Archivo::~Archivo()
{
    if (db_.isOpen())
        db_.rollback();
    db_.close();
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

} // namespace refdb
