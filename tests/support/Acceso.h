#pragma once
// The two ways tests reach a catalog of the reference database: the embedded engine in this process,
// and the ODBC path that serves SQL Server in production (driver manager, bound values, row loader,
// transactions), here through the SQLite ODBC driver. A fixture takes the way as its parameter.
#include "platform/db/ConnectionString.h"
#include "support/Impresion.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace testsupport {

inline auto ambosAccesos()
{
    return ::testing::Values(db::EmbeddedAccess::Direct, db::EmbeddedAccess::Odbc);
}

inline std::string nombreAcceso(const ::testing::TestParamInfo<db::EmbeddedAccess>& info)
{
    return info.param == db::EmbeddedAccess::Odbc ? "Odbc" : "Embebido";
}

inline db::EmbeddedAccess accesoDe(db::EmbeddedAccess acceso)
{
    return acceso;
}
template <class... Otros>
db::EmbeddedAccess accesoDe(const std::tuple<db::EmbeddedAccess, Otros...>& parametros)
{
    return std::get<0>(parametros);
}

// Sets the way for its lifetime; the program's way (Direct) again afterwards.
class AccesoFijado {
public:
    explicit AccesoFijado(db::EmbeddedAccess acceso) { db::setEmbeddedAccess(acceso); }
    ~AccesoFijado() { db::setEmbeddedAccess(db::EmbeddedAccess::Direct); }
    AccesoFijado(const AccesoFijado&) = delete;
    AccesoFijado& operator=(const AccesoFijado&) = delete;
};

} // namespace testsupport

// Runs every TEST_P of a fixture on both ways.
#define EN_AMBOS_ACCESOS(Fixture)                                                                            \
    INSTANTIATE_TEST_SUITE_P(Acceso, Fixture, testsupport::ambosAccesos(), testsupport::nombreAcceso)
