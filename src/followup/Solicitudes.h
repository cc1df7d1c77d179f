#pragma once
// prdWSSolicitud: insurer 23's request behind one order pending in audit, at the maker's services:
// the auditors' answer (mode 2) or the request's cancellation (mode 3). The answer goes unparsed to
// the insurer's evaluation procedure, whose state text the operator sees in a box titled
// "RESPUESTA". Failures are told as "Error al conectar al Web Service" or left in ErrorProceso.
namespace q::seguimiento {

inline constexpr int kControlRespuesta = 2;
inline constexpr int kAnulaSolicitud = 3;

void prdWSSolicitud(int nroOrden, int sucursal, int modo);

} // namespace q::seguimiento
