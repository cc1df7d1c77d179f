#include "app/Programa.h"

#include "ambulatory/Ventanas.h"
#include "followup/Ventanas.h"
#include "internment/Ventanas.h"
#include "orders/Ventanas.h"
#include "refdb/RefDb.h"
#include "startup/Datos.h"

namespace q {

void preparaPrograma()
{
    refdb::registrarProcedimientos();
    registraVentanasOrdenes();
    registraVentanasAmbulatorio();
    registraVentanasInternacion();
    registraVentanasSeguimiento();
}

CierreConexiones::~CierreConexiones()
{
    prdCierraConexiones();
}

} // namespace q
