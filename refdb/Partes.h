#pragma once
// What each subsystem adds to the reference database: its schema script (refdb/sql/<part>.sql, run
// after obrasocial.sql on every insurer catalog), its demo rows and its procedure stand-ins. One file
// per subsystem keeps their tables apart.
#include <QString>
#include <QVariant>

namespace refdb {

class Archivo;

// A typed Null text, as the server hands a Null column, and a demo text (nullptr: Null).
inline QVariant nulo()
{
    return QVariant(QMetaType::fromType<QString>());
}
inline QVariant texto(const char* s)
{
    return s ? QVariant(QString::fromUtf8(s)) : nulo();
}

// The institution of the demo operators and of every generated order.
inline constexpr int kInstitucionDemo = 10;

void datosRemoto(Archivo& base, int codigoObraSocial);
void datosBusqueda(Archivo& base, int codigoObraSocial);
void datosReglas(Archivo& base, int codigoObraSocial);
void datosOrdenes(Archivo& base, int codigoObraSocial);
void datosBonos(Archivo& base, int codigoObraSocial);
void datosBeneficiarios(Archivo& base, int codigoObraSocial);
void datosSeguimiento(Archivo& base, int codigoObraSocial);

void registrarProcedimientosRemoto();
void registrarProcedimientosBusqueda();
void registrarProcedimientosReglas();
void registrarProcedimientosOrdenes();
void registrarProcedimientosBonos();
void registrarProcedimientosBeneficiarios();
void registrarProcedimientosSeguimiento();
void registrarProcedimientosReapertura();
void registrarProcedimientosInternacion();

} // namespace refdb
