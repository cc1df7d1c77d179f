/*
 * Builds the layouts of four list reports as report::Diseno objects, a new shared object on each
 * call. Small builders in the unnamed namespace fill one Control each: etiqueta sets the name,
 * class, box and text, and the others start from it and change the class, font, field or row
 * source. Each public function makes the layout with disenoLista and assembles a page head from
 * the logo, a title, the column captions and a rule. All but drAutPendRes add the page number and
 * date. It then lists the bands in print order, each with a name, band kind, height and controls.
 * In three of the four layouts each detail column starts at the left edge of its caption.
 */
#include "followup/Disenos.h"

namespace q {

using report::Alinea;
using report::Banda;
using report::Clase;
using report::Control;

namespace {

// The plain caption every other builder starts from. The four numbers are the box (left, top,
// width, height) in the layout's units, with height 240 by default. It sets no font, so the box
// keeps the default Fuente of Control.
Control etiqueta(const char* nombre, int izq, int arriba, int ancho, const QString& texto, int alto = 240)
{
    Control c;
    c.nombre = QString::fromLatin1(nombre);
    c.clase = Clase::Etiqueta;
    c.izq = izq, c.arriba = arriba, c.ancho = ancho, c.alto = alto;
    c.texto = texto;
    return c;
}

// A field box for a detail band. Top 15 and height 225 end it at 240, inside the 255-high detail
// bands with 15 to spare. Its text stays empty because the value comes from `campo`. `formato` is
// blank unless given.
Control dato(const char* nombre, int izq, int ancho, const char* campo, Alinea a = Alinea::Izquierda,
             const char* formato = "")
{
    Control c = etiqueta(nombre, izq, 15, ancho, {}, 225);
    c.clase = Clase::Dato;
    c.campo = QString::fromLatin1(campo);
    c.alinea = a;
    c.formato = QString::fromLatin1(formato);
    c.miembro = QStringLiteral("Detalle"); // every row is a line of the one chapter
    c.crece = true;                        // a value longer than its column wraps; none is cut
    return c;
}

// A caption in bold, as the column heads and group captions print.
Control rotulo(const char* nombre, int izq, int arriba, int ancho, const QString& texto, int alto = 240)
{
    Control c = etiqueta(nombre, izq, arriba, ancho, texto, alto);
    c.fuente = report::Fuente{QStringLiteral("Arial"), 8.25, true, false};
    return c;
}

// A report title: a 330-high box at top 120 in a Fuente of 12, where the captions use 8.25.
// Callers place it at left 1800, clear of the 1650-wide logo.
Control titulo(const char* nombre, int izq, int ancho, const QString& texto)
{
    Control c = etiqueta(nombre, izq, 120, ancho, texto, 330);
    c.fuente = report::Fuente{QStringLiteral("Arial"), 12, true, false};
    return c;
}

// The picture box in the head's top-left corner, 1650 by 735. It carries no text or field, so the
// layout does not set what it shows. The captions at top 900 start below its 735 bottom.
Control logo()
{
    Control c = etiqueta("Image1", 0, 0, 1650, {}, 735);
    c.clase = Clase::Imagen;
    return c;
}

// A rule of height 0 and width 10900 from left 0. The heads place it at 1170, below captions that
// end at 900 + 240 = 1140 and above the 1230 bottom of the head band.
Control linea(int arriba)
{
    Control c = etiqueta("Linea1", 0, arriba, 10900, {}, 0);
    c.clase = Clase::Linea;
    return c;
}

// The page number and the date of the print, at the right of a head.
std::vector<Control> paginaYFecha()
{
    // Both boxes sit at left 9100 with width 1800, so they end at 10900, the rule's right edge.
    // The first is at top 120 and the second at top 400, both above the captions at 900.
    return {etiqueta("lblPagina", 9100, 120, 1800, QStringLiteral("Pag. Nro. %p")),
            etiqueta("lblFechaImpresion", 9100, 400, 1800, QStringLiteral("%d"))};
}

// A list report: its preview shows the operator `titulo`, never the layout's name.
std::shared_ptr<report::Diseno> disenoLista(const char* nombre, const QString& titulo)
{
    // Every list layout is 11000 wide with margin 400, so the 10900-wide rule and the boxes that
    // end at 10900 fit inside it.
    auto d = std::make_shared<report::Diseno>();
    d->nombre = QString::fromLatin1(nombre);
    d->titulo = titulo;
    d->ancho = 11000;
    d->margen = 400;
    return d;
}

} // namespace

// Seven columns, each detail box starting at its caption's left edge. Cantidad and Nro_Orden are
// right-aligned and narrower than their captions (400 under 500, 850 under 1000), and the date
// prints with dd/mm/yyyy.
std::shared_ptr<report::Diseno> drAutAnuladas()
{
    auto d = disenoLista("drAutAnuladas", QStringLiteral("Informe de Autorizaciones Rechazadas"));
    std::vector<Control> cabeza = {logo(), titulo("Etiqueta1", 1800, 6000, QStringLiteral("Informe de Autorizaciones Rechazadas")),
                                   rotulo("Etiqueta2", 0, 900, 2300, QStringLiteral("Efector")),
                                   rotulo("Etiqueta3", 2350, 900, 3000, QStringLiteral("Beneficiario")),
                                   rotulo("Etiqueta4", 5400, 900, 1600, QStringLiteral("Plan")),
                                   rotulo("Etiqueta5", 7050, 900, 1000, QStringLiteral("Cod. Prác.")),
                                   rotulo("Etiqueta6", 8100, 900, 500, QStringLiteral("Cant.")),
                                   rotulo("Etiqueta7", 8650, 900, 1000, QStringLiteral("Nro.Orden")),
                                   rotulo("Etiqueta8", 9700, 900, 1200, QStringLiteral("Fecha")), linea(1170)};
    // paginaYFecha returns a temporary vector whose controls are moved into the head. This must
    // happen before cabeza is itself moved into the section below.
    for (Control& c : paginaYFecha())
        cabeza.push_back(std::move(c));
    // The 1230 head leaves room for the rule at 1170. The report footer has height 0 and no
    // controls.
    d->secciones = {
        {QStringLiteral("Seccion4"), Banda::EncabezadoPagina, 1230, std::move(cabeza)},
        {QStringLiteral("Detalle"),
         Banda::Detalle,
         255,
         {dato("txtEfector", 0, 2300, "Efector"), dato("txtBeneficiario", 2350, 3000, "Beneficiario"),
          dato("txtPlanes", 5400, 1600, "Planes"), dato("txtPractica", 7050, 1000, "Practica"),
          dato("txtCantidad", 8100, 400, "Cantidad", Alinea::Derecha),
          dato("txtNro_Orden", 8650, 850, "Nro_Orden", Alinea::Derecha),
          dato("txtFecha_Autoriza", 9700, 1200, "Fecha_Autoriza", Alinea::Izquierda, "dd/mm/yyyy")}},
        {QStringLiteral("Seccion3"), Banda::PieInforme, 0, {}},
    };
    return d;
}

// Two group bands wrap the detail: the insurer header at level 0 and the date header at level 1.
// Their footers follow in reverse order, FAut_Footer repeating level 1 while ObSoc_Footer gives
// none.
std::shared_ptr<report::Diseno> drPerAutRea()
{
    auto d = disenoLista("drPerAutRea", QStringLiteral("Informe de Períodico de Autorizaciones Realizadas"));
    // A title-style box holding AUTORIZACIONES, 4000 wide rather than the 6000 of the other
    // titles. It is built as a named control and copied into the head.
    Control clase = titulo("ClaseConsumo", 1800, 4000, QStringLiteral("AUTORIZACIONES"));
    // The bold "Período:" caption ends at 1800 + 900 = 2700. The empty lblPeriodo starts just
    // after it at 2750 and is 5500 wide.
    std::vector<Control> cabeza = {logo(), clase, rotulo("Etiqueta1", 1800, 500, 900, QStringLiteral("Período:")),
                                   etiqueta("lblPeriodo", 2750, 500, 5500, {}),
                                   rotulo("Etiqueta2", 0, 900, 2300, QStringLiteral("Efector")),
                                   rotulo("Etiqueta3", 2350, 900, 5500, QStringLiteral("Prestación")),
                                   rotulo("Etiqueta4", 7900, 900, 600, QStringLiteral("Cant")),
                                   rotulo("Etiqueta5", 8550, 900, 900, QStringLiteral("Coseg")), linea(1170)};
    for (Control& c : paginaYFecha())
        cabeza.push_back(std::move(c));
    // The group boxes read their own level's row; the detail boxes the order line.
    Control convenio = dato("txtConvenio", 1000, 6000, "DesConvenio");
    // With miembro cleared, this box no longer reads the Detalle rows that dato sets. The date box
    // below gets the same treatment.
    convenio.miembro.clear();
    // Size 9, one step above the 8.25 captions, so the insurer line stands out.
    convenio.fuente = report::Fuente{QStringLiteral("Arial"), 9, true, false};
    // Date and time here, unlike the date-only columns of the other layouts.
    Control fecha = dato("txtFecha", 1800, 2500, "Fecha_Autoriza", Alinea::Izquierda, "dd/mm/yyyy hh:nn");
    fecha.miembro.clear();
    // Detail columns of this layout read member Cons instead of Detalle, the same name as the
    // Cons_Detail band.
    auto cons = [](const char* nombre, int izq, int ancho, const char* campo, Alinea a = Alinea::Izquierda,
                   const char* formato = "") {
        Control c = dato(nombre, izq, ancho, campo, a, formato);
        c.miembro = QStringLiteral("Cons");
        return c;
    };
    // Each group band, 330 and 270 high, holds a bold caption with its data box beside it.
    // Coseguro prints with format 0.00.
    d->secciones = {
        {QStringLiteral("PageHeader"), Banda::EncabezadoPagina, 1230, std::move(cabeza)},
        {QStringLiteral("ObSoc_Header"),
         Banda::EncabezadoGrupo,
         330,
         {rotulo("Etiqueta6", 0, 30, 950, QStringLiteral("Convenio:")), convenio},
         0},
        {QStringLiteral("FAut_Header"),
         Banda::EncabezadoGrupo,
         270,
         {rotulo("Etiqueta7", 0, 15, 1750, QStringLiteral("Fecha Autorización:")), fecha},
         1},
        {QStringLiteral("Cons_Detail"),
         Banda::Detalle,
         255,
         {cons("txtCod_Med", 0, 700, "CodMed"), cons("txtMed", 750, 1550, "ApeMed"),
          cons("txtCod_Practica", 2350, 900, "Cod_Practica"), cons("txtDesPractica", 3300, 2100, "Descripcion"),
          cons("txtBeneficiario", 5450, 2400, "Beneficiario"),
          cons("txtCantidad", 7900, 500, "Cantidad", Alinea::Derecha),
          cons("txtCoseguro", 8450, 1000, "Coseguro", Alinea::Derecha, "0.00"),
          cons("txtNroOrden", 9550, 1000, "Nro_Orden", Alinea::Derecha)}},
        {QStringLiteral("FAut_Footer"), Banda::PieGrupo, 60, {}, 1},
        {QStringLiteral("ObSoc_Footer"), Banda::PieGrupo, 120, {}},
        {QStringLiteral("PageFooter"), Banda::PiePagina, 0, {}},
    };
    return d;
}

// The preview shows "Informe de Autorizaciones Realizadas" while the head prints "Informe de
// Prácticas Ingresadas". The date caption is taller than the others: top 700 and height 450 end it
// at 1150, just above the rule at 1170.
std::shared_ptr<report::Diseno> drAutRealizadas()
{
    auto d = disenoLista("drAutRealizadas", QStringLiteral("Informe de Autorizaciones Realizadas"));
    std::vector<Control> cabeza = {logo(), titulo("Titulo", 1800, 6000, QStringLiteral("Informe de Prácticas Ingresadas")),
                                   rotulo("Etiqueta2", 0, 900, 2400, QStringLiteral("Beneficiario")),
                                   rotulo("Etiqueta3", 2450, 900, 1300, QStringLiteral("Plan")),
                                   rotulo("Etiqueta4", 3800, 900, 900, QStringLiteral("Cod. Prác.")),
                                   rotulo("Etiqueta5", 4750, 900, 450, QStringLiteral("Cant.")),
                                   rotulo("Etiqueta6", 5250, 700, 1000, QStringLiteral("Fecha Autorización"), 450),
                                   rotulo("Etiqueta7", 6300, 900, 850, QStringLiteral("Nro.Orden")),
                                   rotulo("Etiqueta8", 7200, 900, 1900, QStringLiteral("Efector")),
                                   rotulo("Etiqueta9", 9150, 900, 1750, QStringLiteral("Estado")), linea(1170)};
    for (Control& c : paginaYFecha())
        cabeza.push_back(std::move(c));
    // The report header, page footer and report footer all have height 0 and no controls.
    d->secciones = {
        {QStringLiteral("ReportHeader"), Banda::EncabezadoInforme, 0, {}},
        {QStringLiteral("PageHeader"), Banda::EncabezadoPagina, 1230, std::move(cabeza)},
        {QStringLiteral("Detalle"),
         Banda::Detalle,
         255,
         {dato("txtBeneficiario", 0, 2400, "Beneficiario"), dato("txtPlanes", 2450, 1300, "Planes"),
          dato("txtPractica", 3800, 900, "Practica"), dato("txtCantidad", 4750, 400, "Cantidad", Alinea::Derecha),
          dato("txtFecha_Autoriza", 5250, 1000, "Fecha_Autoriza", Alinea::Izquierda, "dd/mm/yyyy"),
          dato("txtNro_Orden", 6300, 850, "Nro_Orden", Alinea::Derecha), dato("txtEfector", 7200, 1900, "Efector"),
          dato("txtDesestado", 9150, 1750, "Desestado")}},
        {QStringLiteral("PageFooter"), Banda::PiePagina, 0, {}},
        {QStringLiteral("ReportFooter"), Banda::PieInforme, 0, {}},
    };
    return d;
}

// Builds its head inline. The locals titulo, logo and linea hide the helpers of the same names
// inside this function, so each is made from etiqueta with the sizes the helpers use. The captions
// are plain etiqueta with no bold Fuente, and there is no page number, date box or footer band.
std::shared_ptr<report::Diseno> drAutPendRes()
{
    auto d = disenoLista("drAutPendRes", QStringLiteral("Informe de Autorizaciones Pendientes"));
    Control titulo = etiqueta("Etiqueta1", 1800, 120, 5400,
                              QStringLiteral("Informe de Autorizaciones Pendientes  al:"), 330);
    titulo.fuente = report::Fuente{QStringLiteral("Arial"), 12, true, false};
    // The empty lblFecha follows the title, which ends at 1800 + 5400 = 7200, starting at 7300.
    Control fecha = etiqueta("lblFecha", 7300, 150, 1500, {}, 300);
    fecha.fuente = report::Fuente{QStringLiteral("Arial"), 10, true, false};
    Control logo = etiqueta("Image1", 0, 0, 1650, {}, 735);
    logo.clase = Clase::Imagen;
    Control linea = etiqueta("Linea1", 0, 1170, 10900, {}, 0);
    linea.clase = Clase::Linea;
    // The last column starts at 10150 and is 850 wide, so it ends at 11000, the full layout width.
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
