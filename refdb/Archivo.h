#pragma once
// One SQLite catalog file opened directly (no rewrite, no registry): what the set-up and the
// generator write with. Failures throw std::runtime_error naming the file and the statement.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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
    // The file's own SQLite handle, for statements run many times (Sentencia).
    sqlite3* handle() const;

private:
    QSqlQuery ejecutado(const QString& sql, const std::vector<QVariant>& valores);
    [[noreturn]] void fallo(const QString& que, const QString& detalle) const;
    QString ruta_;
    QString nombre_;
    QSqlDatabase db_;
};

// One statement prepared once and run for many rows straight on SQLite: the generator's hot path,
// where QSqlQuery's per-value conversions would cost most of the time.
class Sentencia {
public:
    Sentencia(Archivo& base, const char* sql);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // Binds the values in order and runs the statement once. nullptr, an empty optional and a
    // default string_view are Null; texts are bound without a copy, so they need to live only for
    // the call.
    template <typename... T> void fila(const T&... valores)
    {
        int i = 0;
        (enlazar(++i, valores), ...);
        ejecutar();
    }

private:
    void enlazar(int i, int v);
    void enlazar(int i, long long v);
    void enlazar(int i, double v);
    void enlazar(int i, std::string_view v);
    void enlazar(int i, const char* v);
    void enlazar(int i, std::nullptr_t);
    void enlazar(int i, std::optional<int> v);
    void ejecutar();
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

} // namespace refdb
