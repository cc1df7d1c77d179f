#pragma once
// One SQLite catalog file opened directly (no rewrite, no registry): what the set-up and the
// generator write with. Failures throw std::runtime_error naming the file and the statement.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <vector>

namespace refdb {

class Archivo {
public:
    enum class Modo { Nuevo, Existente };
    Archivo(const QString& ruta, Modo modo);
    ~Archivo();
    Archivo(const Archivo&) = delete;
    Archivo& operator=(const Archivo&) = delete;

    void exec(const QString& sql, const std::vector<QVariant>& valores = {});
    // A prepared statement for many rows: bind positionally and run with ejecutar().
    QSqlQuery preparar(const QString& sql);
    void ejecutar(QSqlQuery& q);
    QVariant valor(const QString& sql, const std::vector<QVariant>& valores = {});
    void begin();
    void commit();

private:
    QSqlQuery ejecutado(const QString& sql, const std::vector<QVariant>& valores);
    [[noreturn]] void fallo(const QString& que, const QString& detalle) const;
    QString ruta_;
    QString nombre_;
    QSqlDatabase db_;
};

} // namespace refdb
