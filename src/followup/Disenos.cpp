#include "followup/Disenos.h"

namespace q {

using report::Alinea;
using report::Banda;
using report::Clase;
using report::Control;

namespace {

Control etiqueta(const char* nombre, int izq, int arriba, int ancho, const QString& texto, int alto = 240)
{
    Control c;
    c.nombre = QString::fromLatin1(nombre);
    c.clase = Clase::Etiqueta;
    c.izq = izq, c.arriba = arriba, c.ancho = ancho, c.alto = alto;
    c.texto = texto;
    return c;
}

Control dato(const char* nombre, int izq, int ancho, const char* campo, Alinea a = Alinea::Izquierda,
             const char* formato = "")
{
    Control c = etiqueta(nombre, izq, 15, ancho, {}, 225);
    c.clase = Clase::Dato;
    c.campo = QString::fromLatin1(campo);
    c.alinea = a;
    c.formato = QString::fromLatin1(formato);
    c.miembro = QStringLiteral("Detalle"); // every row is a line of the one chapter
    return c;
}

} // namespace

std::shared_ptr<report::Diseno> drAutPendRes()
{
    auto d = std::make_shared<report::Diseno>();
    d->nombre = QStringLiteral("drAutPendRes");
    d->ancho = 11000;
    d->margen = 400;
    Control titulo = etiqueta("Etiqueta1", 1800, 120, 5400,
                              QStringLiteral("Informe de Autorizaciones Pendientes  al:"), 330);
    titulo.fuente = report::Fuente{QStringLiteral("Arial"), 12, true, false};
    Control fecha = etiqueta("lblFecha", 7300, 150, 1500, {}, 300);
    fecha.fuente = report::Fuente{QStringLiteral("Arial"), 10, true, false};
    Control logo = etiqueta("Image1", 0, 0, 1650, {}, 735);
    logo.clase = Clase::Imagen;
    Control linea = etiqueta("Linea1", 0, 1170, 10900, {}, 0);
    linea.clase = Clase::Linea;
    d->secciones = {
        {QStringLiteral("Seccion4"),
         Banda::EncabezadoPagina,
         1230,
         {logo, titulo, fecha, etiqueta("Etiqueta2", 0, 900, 2000, QStringLiteral("Efector")),
          etiqueta("Etiqueta3", 2050, 900, 2600, QStringLiteral("Beneficiario")),
          etiqueta("Etiqueta4", 4700, 900, 1500, QStringLiteral("Convenio")),
          etiqueta("Etiqueta5", 6250, 900, 1400, QStringLiteral("Plan")),
          etiqueta("Etiqueta6", 7700, 900, 1000, QStringLiteral("Fec. Aut.")),
          etiqueta("Etiqueta7", 8750, 900, 900, QStringLiteral("Cod. Prác.")),
          etiqueta("Etiqueta8", 9700, 900, 450, QStringLiteral("Cant.")),
          etiqueta("Etiqueta9", 10150, 900, 850, QStringLiteral("Nro.Orden")), linea}},
        {QStringLiteral("Detalle"),
         Banda::Detalle,
         255,
         {dato("txtEfector", 0, 2000, "Efector"), dato("txtBeneficiario", 2050, 2600, "Beneficiario"),
          dato("txtConvenio", 4700, 1500, "Convenio"), dato("txtPlanes", 6250, 1400, "Planes"),
          dato("txtFecha_Autoriza", 7700, 1000, "Fecha_Autoriza", Alinea::Izquierda, "dd/mm/yyyy"),
          dato("txtPractica", 8750, 900, "Practica"),
          dato("txtCantidad", 9700, 400, "Cantidad", Alinea::Derecha),
          dato("txtNro_Orden", 10150, 850, "Nro_Orden", Alinea::Derecha)}},
    };
    return d;
}

} // namespace q
