/*
 * Builds the two authorization voucher layouts as data: drInfAutorizacion for practices and
 * drAutorizacion for internments. Each starts from base(), which sets the name, width and margin.
 * It then lists its sections in band order, each with a height and its controls placed by left,
 * top, width and height. Small helpers build the controls: etiqueta for fixed text, dato for a
 * bound field, and forma for frames, images and lines. Detail-band fields read from a named member
 * ("Cupon" or "CupInterna"); header and footer fields leave the member empty.
 */
#include "orders/DisenosOrden.h"

namespace q {

using report::Alinea;
using report::Banda;
using report::Clase;
using report::Control;
using report::Seccion;

namespace {

// Short names for the three alignments, so that each control fits on one line of the lists.
constexpr Alinea kDer = Alinea::Derecha;
constexpr Alinea kCen = Alinea::Centro;
constexpr Alinea kIzq = Alinea::Izquierda;

// Every control starts here as a label with its box and alignment, left-aligned unless told
// otherwise; dato and forma build on it and change the class.
Control etiqueta(const char* nombre, int izq, int arriba, int ancho, int alto, const QString& texto, Alinea a = kIzq)
{
    Control c;
    // Names go through fromUtf8 because several carry accents, such as "Línea1" and "Sección2".
    c.nombre = QString::fromUtf8(nombre);
    c.clase = Clase::Etiqueta;
    c.izq = izq, c.arriba = arriba, c.ancho = ancho, c.alto = alto;
    c.texto = texto;
    c.alinea = a;
    return c;
}

// `campo` is the record field the control prints and `miembro` the member it is read from; both
// are plain ASCII, hence fromLatin1, and the text is left empty.
Control dato(const char* nombre, int izq, int arriba, int ancho, int alto, const char* campo, const char* miembro = "",
             Alinea a = kIzq)
{
    Control c = etiqueta(nombre, izq, arriba, ancho, alto, {}, a);
    c.clase = Clase::Dato;
    c.campo = QString::fromLatin1(campo);
    c.miembro = QString::fromLatin1(miembro);
    return c;
}

// Frames, images and lines carry no text; the class alone tells them apart.
Control forma(const char* nombre, Clase clase, int izq, int arriba, int ancho, int alto)
{
    Control c = etiqueta(nombre, izq, arriba, ancho, alto, {});
    c.clase = clase;
    return c;
}

// A horizontal line is a control with zero height: lineaH("Línea4", 180, 2325, 9585) runs from 180
// to 9765 at top 2325.
Control lineaH(const char* nombre, int izq, int arriba, int ancho) { return forma(nombre, Clase::Linea, izq, arriba, ancho, 0); }
// A vertical line has zero width instead; for example, Línea1 in drAutorizacion runs 2010 down
// from top 15, ending at 2025.
Control lineaV(const char* nombre, int izq, int arriba, int alto) { return forma(nombre, Clase::Linea, izq, arriba, 0, alto); }

// Both layouts share width 10425 and margin 550; they differ only in name, title and sections.
std::shared_ptr<report::Diseno> base(const char* nombre)
{
    auto d = std::make_shared<report::Diseno>();
    d->nombre = QString::fromLatin1(nombre);
    d->ancho = 10425;
    d->margen = 550;
    return d; // Arial 8.25 points, normal weight: the report's font by default
}

// UTF-8 text for titles and captions with accents, such as "Orden de Autorización".
QString t(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

// The practice voucher has a header panel with insurer, provider, beneficiary and plan, then one
// detail row per practice. The copayment total sits in the group footer, and the signatures and
// diagnosis in the page footer.
std::shared_ptr<report::Diseno> drInfAutorizacion()
{
    auto d = base("drInfAutorizacion");
    d->titulo = t("Orden de Autorización");
    // The bar code: the printed order number as interleaved 2 of 5, centred in its box.
    Control barra = dato("txt_barra", 7725, 525, 1845, 465, "NroOrdenImpreso", "", kCen);
    // It is built by dato first, so it keeps the bound field NroOrdenImpreso and the centring;
    // only the class changes.
    barra.clase = Clase::Barras;
    // Every detail control reads its field from this member; the footer total reads SumaCos with
    // no member.
    const char* cupon = "Cupon";
    // Heights in order: report header 0, page header 0, group header 2385 (its last line, Línea4,
    // sits at 2325), detail 255 per row for fields 225 tall, group footer 510, page footer 9900,
    // report footer 3.
    d->secciones = {
        {t("Sección4"), Banda::EncabezadoInforme, 0, {}},
        {t("Seccion2"), Banda::EncabezadoPagina, 0, {}},
        {t("Cupon_Header"), Banda::EncabezadoGrupo, 2385,
         {
             forma("Forma1", Clase::Marco, 0, 60, 9795, 2055),
             lineaV("Línea1", 3176, 60, 2085),
             etiqueta("Etiqueta4", 3210, 120, 1215, 240, t("Convenio:"), kDer),
             dato("txtDesObSoc", 4515, 120, 2565, 225, "DesObSoc"),
             etiqueta("Etiqueta7", 7710, 120, 660, 240, t("Fecha:")),
             dato("txtFecha_Autoriza", 8400, 135, 1215, 225, "Fecha_Autoriza"),
             barra,
             dato("txtInstitucion", 4500, 540, 3105, 225, "Institucion"),
             etiqueta("Etiqueta2", 3285, 555, 1140, 240, t("Prestador:"), kDer),
             forma("Image1", Clase::Imagen, 135, 600, 2880, 975),
             etiqueta("Etiqueta3", 3345, 885, 1080, 240, t("Efector:"), kDer),
             dato("txtCodMed", 4515, 885, 630, 225, "CodMed"),
             dato("txtApellidos", 5280, 900, 2580, 225, "Apellidos"),
             etiqueta("Etiqueta5", 3345, 1125, 1080, 240, t("Beneficiario:"), kDer),
             dato("txtNumero", 4500, 1125, 1275, 225, "Numero"),
             dato("txtAPENOM", 5768, 1125, 2580, 225, "APENOM"),
             dato("txtNroAfil", 5768, 1350, 2580, 225, "NroAfil"),
             etiqueta("txtTipoAfil", 3540, 1380, 1995, 240, {}, kCen),
             dato("txtDesPlan", 4400, 1600, 5350, 280, "DesPlan"),
             dato("txtCod_Plan", 4050, 1651, 276, 225, "Cod_Plan"),
             etiqueta("Etiqueta6", 3345, 1666, 580, 240, t("Plan:"), kDer),
             etiqueta("txtcopia", 299, 1809, 2580, 240, {}, kCen),
             // The rejected mark stands in the panel's corner before the order number's caption, not
             // under it (the two would print as one word), and the row ends inside the frame.
             etiqueta("txtRechazo", 3210, 1845, 1099, 255, {}, kCen),
             etiqueta("Etiqueta1", 4309, 1845, 1968, 255, t("ORDEN NRO.:"), kCen),
             dato("txtNro_orden", 6211, 1845, 2384, 255, "Nro_orden"),
             etiqueta("Etiqueta8", 435, 2115, 660, 240, t("Código")),
             etiqueta("Etiqueta9", 1200, 2115, 1035, 240, t("Descripción")),
             etiqueta("Etiqueta13", 6225, 2115, 645, 240, t("Cant.")),
             etiqueta("Etiqueta10", 7320, 2115, 1050, 240, t("Coseguro")),
             etiqueta("Etiqueta12", 8925, 2115, 495, 240, t("Tipo")),
             lineaH("Línea4", 180, 2325, 9585),
         }},
        {t("Cupon_Detail"), Banda::Detalle, 255,
         {
             dato("txtMarca", 180, 0, 330, 225, "Marca", cupon, kCen),
             dato("txtCod_Practica", 542, 0, 630, 225, "Cod_Practica", cupon),
             dato("txtDescripcion", 1277, 0, 4798, 225, "Descripcion", cupon),
             dato("txtCantidad", 6287, 0, 630, 225, "Cantidad", cupon),
             dato("txtCoseguroACobrar", 7575, 0, 630, 225, "Coseguro", cupon, kDer),
             dato("txtTipoConsumo", 8850, 30, 945, 225, "TipoConsumo", cupon, kCen),
         }},
        {t("Sección2"), Banda::PieGrupo, 510,
         {
             lineaH("Línea6", 5355, 90, 2850),
             etiqueta("Etiqueta18", 5355, 143, 1440, 240, t("Total Coseguro: "), kDer),
             dato("TotalCoseg", 6960, 165, 1290, 240, "SumaCos", "", kDer),
         }},
        {t("Sección3"), Banda::PiePagina, 9900,
         {
             etiqueta("txtObserva", 240, 0, 6510, 225, {}, kCen),
             etiqueta("Etiqueta17", 5625, 225, 2265, 195, t("Fecha de atención:") + QString(20, QLatin1Char(' '))),
             etiqueta("Etiqueta16", 112, 338, 930, 180, t("Diagnóstico:")),
             etiqueta("lblDiagno", 1200, 339, 4230, 540, {}),
             lineaH("Línea5", 638, 1446, 4035),
             lineaH("Línea3", 5610, 1446, 4035),
             etiqueta("Etiqueta11", 1328, 1453, 2467, 210, t("Firma / Sello del Profesional")),
             etiqueta("Etiqueta14", 6300, 1453, 2955, 210, t("Firma y Aclaración del Afiliado")),
             lineaH("Línea2", 30, 1730, 9780),
             etiqueta("Etiqueta15", 240, 1829, 9330, 480,
                      t("(##) Las prestaciones (marcadas) autorizadas por Urgencia están sujetas a AUDITORIA POSTERIOR")),
         }},
        {t("Sección5"), Banda::PieInforme, 3, {}},
    };
    // A sheet may be presented alone: one the lines run onto names the order again.
    d->seccion(t("Cupon_Header"))->repite = true;
    return d;
}

// The internment voucher has a header panel much like the practice one, then a detail band laid
// out as a form. It shows one internment's dates, practice, physicians, type, place, diagnosis and
// observations.
std::shared_ptr<report::Diseno> drAutorizacion()
{
    auto d = base("drAutorizacion");
    d->titulo = t("Orden de Autorización - Internación");
    const char* cup = "CupInterna";
    // Observations start at top 2100 and would end at 2340; the band is 3495 tall, which leaves
    // room for them to grow.
    Control observa = dato("txtObserva", 2595, 2100, 6495, 240, "Observa", cup);
    // This is the only control in either layout marked crece.
    observa.crece = true;
    // The group header, 2085 tall, holds the frame, which starts 30 down and is 2010 tall, ending
    // at 2040; the three footers have height 0 and no controls.
    d->secciones = {
        {t("Sección4"), Banda::EncabezadoInforme, 0, {}},
        {t("Sección2"), Banda::EncabezadoPagina, 0, {}},
        {t("Cupon_Header"), Banda::EncabezadoGrupo, 2085,
         {
             lineaV("Línea1", 3480, 15, 2010),
             forma("Forma1", Clase::Marco, 180, 30, 9825, 2010),
             etiqueta("Etiqueta4", 3495, 75, 1350, 240, t("Convenio:"), kDer),
             dato("txtDesObSoc", 4875, 90, 3195, 225, "DesObSoc"),
             etiqueta("Etiqueta16", 8145, 120, 1710, 240, t("Fecha Autorización:"), kDer),
             dato("txtFecha_Autoriza", 8415, 375, 1140, 225, "Fecha_Autoriza"),
             forma("Image1", Clase::Imagen, 345, 390, 3060, 975),
             etiqueta("Etiqueta2", 3585, 405, 1275, 240, t("Prestador:"), kDer),
             dato("txtInstitucion", 4890, 405, 3225, 225, "Institucion"),
             etiqueta("Etiqueta5", 3570, 735, 1275, 240, t("Beneficiario:"), kDer),
             dato("txtNumero", 4890, 750, 1605, 225, "Numero"),
             dato("txtAPENOM", 6537, 750, 2580, 225, "APENOM"),
             etiqueta("Etiqueta6", 3570, 1095, 508, 240, t("Plan:"), kDer),
             dato("txtCod_Plan", 4175, 1095, 350, 240, "Cod_Plan"),
             dato("txtDesPlan", 4600, 1095, 5200, 240, "DesPlan"),
             etiqueta("txtRechazo", 4020, 1350, 5415, 360, {}, kCen),
             etiqueta("txtcopia", 525, 1470, 2580, 240, {}, kCen),
             dato("txtNro_orden", 6390, 1710, 2580, 270, "Nro_orden"),
             etiqueta("Titulo1", 3585, 1725, 2670, 240, t("ORDEN  NRO.:"), kDer),
         }},
        {t("Cupon_Detail"), Banda::Detalle, 3495,
         {
             etiqueta("Etiqueta3", 660, 45, 1680, 240, t("Fecha Ingreso:"), kDer),
             dato("txtFecha_Desde", 2565, 45, 1113, 240, "Fecha_Desde", cup),
             etiqueta("Etiqueta1", 3810, 45, 1680, 240, t("Fecha Egreso:"), kDer),
             dato("txtFecha_Hasta", 5625, 45, 1110, 240, "Fecha_Hasta", cup),
             etiqueta("Etiqueta7", 6810, 45, 1425, 240, t("Tipo Ingreso:"), kDer),
             dato("txtTipoConsumo", 8385, 45, 1680, 240, "TipoConsumo", cup),
             dato("txtDescripcion", 3675, 330, 5565, 240, "Descripcion", cup),
             dato("txtCod_Practica", 2595, 345, 975, 225, "Cod_Practica", cup),
             etiqueta("Etiqueta11", 135, 360, 2235, 240, t("Práctica Solicitada:"), kDer),
             dato("txtCodMed", 2595, 630, 840, 240, "CodMed", cup),
             dato("txtApellidos", 3510, 630, 5085, 240, "Apellidos", cup),
             etiqueta("Etiqueta8", 90, 645, 2250, 240, t("Médico Solicitante:"), kDer),
             etiqueta("Etiqueta9", 660, 945, 1680, 240, t("Responsable:"), kDer),
             dato("txtMedRecep", 2595, 945, 840, 240, "MedRecep", cup),
             dato("txtReceptor", 3510, 945, 5100, 240, "Receptor", cup),
             dato("txtInterna", 2595, 1230, 6465, 240, "Interna", cup),
             etiqueta("Etiqueta10", 660, 1245, 1680, 240, t("Tipo Internación:"), kDer),
             etiqueta("Etiqueta13", 660, 1530, 1680, 240, t("Internado en:"), kDer),
             dato("txtPiso", 2595, 1530, 6465, 240, "Piso", cup),
             dato("txtDesDiagno", 2595, 1830, 6480, 240, "DesDiagno", cup),
             etiqueta("Etiqueta12", 660, 1845, 1680, 240, t("Diagnóstico:"), kDer),
             observa,
             etiqueta("Etiqueta15", 675, 2115, 1680, 240, t("Observaciones:"), kDer),
         }},
        {t("Sección7"), Banda::PieGrupo, 0, {}},
        {t("Sección3"), Banda::PiePagina, 0, {}},
        {t("Sección5"), Banda::PieInforme, 0, {}},
    };
    // As in drInfAutorizacion, the header panel is marked to repeat.
    d->seccion(t("Cupon_Header"))->repite = true;
    return d;
}

} // namespace q
