#include "app/Programa.h"

#include "ambulatory/Ventanas.h"
#include "followup/Ventanas.h"
#include "internment/Ventanas.h"
#include "orders/Ventanas.h"
#include "refdb/RefDb.h"
#include "startup/EsperaBloqueo.h"
#include "ui/Rotulos.h"

#include <QApplication>
#include <QFont>

namespace q {

void preparaPrograma()
{
    // The windows are laid out in twips for an 8-point face: the larger default of a Linux
    // desktop would clip their labels.
    QFont letra = QApplication::font();
    letra.setPointSize(8);
    QApplication::setFont(letra);
    // The desktop's face decides how much room a caption needs, whatever size the layout gave it.
    encajaRotulosAlCambiar();
    refdb::registrarProcedimientos();
    instalaEsperaBloqueo();
    registraVentanasOrdenes();
    registraVentanasAmbulatorio();
    registraVentanasInternacion();
    registraVentanasSeguimiento();
}

} // namespace q
