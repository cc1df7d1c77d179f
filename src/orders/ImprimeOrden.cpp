/*
 * Prints one stored order, either as the maker's PDF or as a local preview. derivaDatosImpresion
 * gathers the API key, the insurer's web number, an optional diagnosis and the copy caption, and
 * stores the first two in estado(). usaPdfDelFabricante then chooses the path. One path posts
 * cuerpoPdfOrden to the maker's web service. The other switches gConexion to the insurer's
 * connection, reads and groups the rows with leeOrden, fills a fresh layout in documentoOrden and
 * opens a VistaPrevia. fncImprimeOrden drives both paths; prdImprimeOrden keeps only the preview
 * pointer.
 */
#include "orders/ImprimeOrden.h"

#include "orders/DisenosOrden.h"
#include "platform/desktop/Desktop.h"
#include "platform/report/VistaPrevia.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "remote/ServicioWeb.h"
#include "remote/Web.h"
#include "startup/Cifrado.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/Secretos.h"
#include "startup/mmain00.h"
#include "ui/ReportOrientation.h"

#include <QPrinter>

namespace q {

namespace {

// These are the service selectors passed to abreServicioWeb: internment uses kSelectorInternacion,
// every other class uses kSelectorAmbulatoria.
constexpr int kSelectorAmbulatoria = 4;
constexpr int kSelectorInternacion = 5;

// Returns ValorCpo of the TParamEspecial row whose NombreCpo equals the given name, trimmed. A
// null value goes through fncNulo. The name is placed into the condition text, and it is only ever
// passed as a literal here.
QString parametroEspecial(const char* nombre)
{
    const QVariant v = fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                     QStringLiteral(" (NombreCpo = '%1')").arg(QLatin1String(nombre)));
    return fncNulo(v, false).toString().trimmed();
}

} // namespace

DatosImpresion derivaDatosImpresion(qint32 nroOrden, qint16 sucursal, qint16 reimpresion)
{
    Estado& e = estado();
    DatosImpresion d;
    try {
        // If reading or converting the stored key throws a std::exception, the key is left empty
        // instead of stopping the print.
        e.gClaveApi = fncEncriptar(leerSecretos().claveApiCifrada);
    } catch (const std::exception&) {
        e.gClaveApi.clear(); // no key: the maker's service refuses the call and says so
    }
    d.nroObSocWeb = parametroEspecial("NroObSocWeb");
    e.gNroObSocWeb = d.nroObSocWeb;
    // When ImpDiagOL evaluates to a nonzero number (for example "1"), the diagnosis is the largest
    // Diagno1 among the order's practice rows.
    if (vb::Val(parametroEspecial("ImpDiagOL")) != 0) {
        const QVariant v = fncBuscaValor(QStringLiteral("qrypractica"), QStringLiteral("max(qrypractica.Diagno1)"),
                                         QStringLiteral(" Cod_Sucursal = ? AND Nro_Orden = ? "),
                                         QStringLiteral("MayorDiagno"), {sucursal, nroOrden});
        d.diagnostico = fncNulo(v, false).toString().trimmed();
    }
    if (reimpresion != 0)
        d.copia = QStringLiteral("Reimpresion");
    return d;
}

// Worked cases: class 1 with "14" gives true; class 1 with anything else gives false. Class 0 with
// "" gives false, with "6" gives false, and with "07" gives true, because its value is 7.
bool usaPdfDelFabricante(qint16 clase, const QString& nroObSocWeb)
{
    if (clase == 1)
        return nroObSocWeb == QLatin1String("14");
    return !nroObSocWeb.isEmpty() && vb::Val(nroObSocWeb) != 6;
}

QString cuerpoPdfOrden(qint32 nroOrden, qint16 sucursal, const QString& copia, qint16 clase, const QString& observa,
                       const QString& diagnostico)
{
    // tipoorden is "1" only for class 1; any other class sends "0".
    return web::formulario({{QStringLiteral("nroorden"), QString::number(nroOrden)},
                            {QStringLiteral("sucursal"), QString::number(sucursal)},
                            {QStringLiteral("copia"), copia},
                            {QStringLiteral("tipoorden"), clase == 1 ? QStringLiteral("1") : QStringLiteral("0")},
                            {QStringLiteral("observa"), observa},
                            {QStringLiteral("diagno"), diagnostico}});
}

bool leeOrden(qint32 nroOrden, qint16 sucursal, qint16 clase, std::vector<report::Grupo>& grupos)
{
    const bool interna = clase == 1;
    // The class picks the source: qryInterna for internment, qryPractica otherwise. Both are
    // filtered by order number and branch.
    const QString sql = QStringLiteral("SELECT * FROM NORQ.%1 WHERE (Nro_Orden = ?) AND (Cod_Sucursal = ?)")
                            .arg(interna ? QStringLiteral("qryInterna") : QStringLiteral("qryPractica"));
    const db::RecordsetPtr rst = fncAbreRst(sql, {nroOrden, sucursal});
    // A recordset that could not be opened returns false; the caller then shows gErrNro and
    // gErrTexto.
    if (!rst)
        return false;
    std::vector<report::Fila> filas;
    // A negative record count reserves nothing instead of a huge size.
    filas.reserve(static_cast<std::size_t>(std::max(0, rst->recordCount())));
    for (rst->moveFirst(); !rst->eof(); rst->moveNext()) {
        report::Fila f;
        // Every field is copied by name, so the layout finds any column the query returns.
        for (int i = 0; i < rst->fieldCount(); ++i)
            f.fija(rst->field(i).name, rst->value(i));
        filas.push_back(std::move(f));
    }
    static const QStringList porAmbulatoria{
        QStringLiteral("Nro_Orden"), QStringLiteral("Institucion"), QStringLiteral("DesObSoc"),
        QStringLiteral("CodMed"), QStringLiteral("Apellidos"), QStringLiteral("Numero"),
        QStringLiteral("APENOM"), QStringLiteral("Cod_Plan"), QStringLiteral("DesPlan"),
        QStringLiteral("Fecha_Autoriza"), QStringLiteral("NroAfil"), QStringLiteral("NroOrdenImpreso")};
    static const QStringList porInternacion{
        QStringLiteral("Nro_Orden"), QStringLiteral("Institucion"), QStringLiteral("DesObSoc"),
        QStringLiteral("Numero"), QStringLiteral("APENOM"), QStringLiteral("Cod_Plan"),
        QStringLiteral("DesPlan"), QStringLiteral("Fecha_Autoriza")};
    // Rows sharing the key fields form one group. Ambulatory groups also carry SumaCos, summed
    // from Coseguro, and SumaCant, summed from Cantidad.
    grupos = interna ? report::agrupar(filas, porInternacion)
                     : report::agrupar(filas, porAmbulatoria,
                                       {{QStringLiteral("SumaCos"), QStringLiteral("Coseguro")},
                                        {QStringLiteral("SumaCant"), QStringLiteral("Cantidad")}});
    return true;
}

report::Documento documentoOrden(const std::vector<report::Grupo>& grupos, const CaptionsImpresion& c,
                                 const DatosImpresion& datos, int tramos)
{
    const bool interna = c.clase == 1;
    // Each call gets its own layout copy, so one print's captions never reach another print.
    auto d = interna ? drAutorizacion() : drInfAutorizacion();
    const QString cabeza = QStringLiteral("Cupon_Header");
    // A number that names no logo leaves the box empty; the order prints all the same.
    d->control(cabeza, QStringLiteral("Image1")).imagen = mmain00::IMG(c.nroImagen).toImage();
    d->control(cabeza, QStringLiteral("txtcopia")).texto = datos.copia;
    // The "Rechazada" caption prints only for states 8 and 18.
    d->control(cabeza, QStringLiteral("txtrechazo")).texto =
        (c.estado == 8 || c.estado == 18) ? QStringLiteral("Rechazada") : QString();
    if (interna) {
        d->control(cabeza, QStringLiteral("Titulo1")).texto = c.titulo;
    } else {
        d->control(cabeza, QStringLiteral("txttipoafil")).texto = c.tipoAfil;
        // A nonzero gTramos relabels this column from "Coseguro" to "Tramo Nro.".
        d->control(cabeza, QStringLiteral("Etiqueta10")).texto =
            tramos != 0 ? QStringLiteral("Tramo Nro.") : QStringLiteral("Coseguro");
        // Sección3 and its controls are set only in the ambulatory layout.
        d->control(QStringLiteral("Sección3"), QStringLiteral("txtObserva")).texto = c.observa;
        d->control(QStringLiteral("Sección3"), QStringLiteral("lblDiagno")).texto = datos.diagnostico;
    }
    return report::maquetar(std::move(d), grupos);
}

report::VistaPrevia* prdImprimeOrden(qint32 nroOrden, qint16 sucursal, quint8 estadoOrden, const QString& observa,
                                     qint16 clase, qint16 reimpresion, qint16 nroImagen, const QString& titulo,
                                     const QString& tipoAfil)
{
    return fncImprimeOrden(nroOrden, sucursal, estadoOrden, observa, clase, reimpresion, nroImagen, titulo, tipoAfil)
        .vista;
}

ImpresionOrden fncImprimeOrden(qint32 nroOrden, qint16 sucursal, quint8 estadoOrden, const QString& observa,
                               qint16 clase, qint16 reimpresion, qint16 nroImagen, const QString& titulo,
                               const QString& tipoAfil)
{
    Estado& e = estado();
    const DatosImpresion datos = derivaDatosImpresion(nroOrden, sucursal, reimpresion);

    // On this path no preview exists, so vista is null and impresa is whatever abreServicioWeb
    // reported.
    if (usaPdfDelFabricante(clase, datos.nroObSocWeb)) {
        // Only a document the maker answered with (status 200, a PDF) is opened (abreServicioWeb).
        const bool abierto =
            abreServicioWeb(cuerpoPdfOrden(nroOrden, sucursal, datos.copia, clase, observa, datos.diagnostico),
                            e.gClaveApi, datos.nroObSocWeb, clase == 1 ? kSelectorInternacion : kSelectorAmbulatoria);
        return {abierto, nullptr};
    }

    // The order is read on the insurer's database; the grouping a data-shaping provider did is
    // done here, so the active string stays the insurer's own.
    e.gConexion = e.gConexionOS;
    std::vector<report::Grupo> grupos;
    if (!leeOrden(nroOrden, sucursal, clase, grupos)) {
        // A failed read is shown to the operator and returns the default result: impresa false,
        // vista null.
        desktop::msgBox(vb::errorMessage(e.gErrNro, e.gErrTexto));
        return {};
    }

    const CaptionsImpresion c{estadoOrden, observa, clase, nroImagen, titulo, tipoAfil};
    // The preview is parented to the main window instance and lives until the operator closes it.
    auto* vista = new report::VistaPrevia(documentoOrden(grupos, c, datos, e.gTramos), mmain00::instancia());
    // The orientation is applied to whichever printer the operator picks from the preview.
    vista->setPreparaImpresora([](QPrinter& p) { ReportOrientation().aplicar(p); });
    vista->setNombrePdf(QStringLiteral("Orden %1").arg(nroOrden));
    if (clase == 1) {
        // For internment orders, closing the preview points gConexion at the insurer's connection
        // again.
        QObject::connect(vista, &report::VistaPrevia::cerrada, [] { estado().gConexion = estado().gConexionOS; });
    }
    vista->abre();
    return {true, vista};
}

} // namespace q
