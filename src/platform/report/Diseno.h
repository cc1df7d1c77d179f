#pragma once
// A banded report layout as data: sections in printing order, each with its controls placed in
// twips (1/1440 inch) within the section. Layouts are built in code as tables of these values and
// bound at print time to two-level rows (Datos.h); Maquetado.h lays them out on pages.
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace q::report {

constexpr int kTwipsPorPulgada = 1440;
constexpr int kTwipsPorPunto = 20;

enum class Alinea { Izquierda, Derecha, Centro };

struct Fuente {
    QString familia = QStringLiteral("Arial");
    double puntos = 8.25;
    bool negrita = false;
    bool cursiva = false;
};

enum class Clase {
    Etiqueta, // a caption: fixed, or set at print time
    Dato,     // one field of the bound rows
    Imagen,
    Linea,    // horizontal when its height is 0, vertical when its width is 0
    Marco,    // rounded rectangle
    Barras    // a data box whose text is drawn as an interleaved 2 of 5 bar code
};

struct Control {
    QString nombre;
    Clase clase = Clase::Etiqueta;
    int izq = 0;
    int arriba = 0;
    int ancho = 0;
    int alto = 0;
    QString texto;   // caption of a label; "%p" prints the page number, "%d" the date
    QString campo;   // field of a data box
    QString miembro; // empty: the outer level; a chapter's name: the inner level
    QString formato; // vb::Format pattern of a data box; empty prints the value as it comes
    Alinea alinea = Alinea::Izquierda;
    std::optional<Fuente> fuente; // the report's font when unset
    bool crece = false;           // grows downwards to show all its text, and its section with it
    QImage imagen;
};

enum class Banda { EncabezadoInforme, EncabezadoPagina, EncabezadoGrupo, Detalle, PieGrupo, PiePagina, PieInforme };

struct Seccion {
    QString nombre;
    Banda banda = Banda::Detalle;
    int alto = 0; // 0: the section prints nothing
    std::vector<Control> controles;
    int nivel = 0;       // group header and footer: 0 the outer groups, 1 the groups inside them
    bool repite = false; // group header: printed again at the top of every page its group runs onto

    // By name, without regard to case; nullptr when absent.
    Control* control(const QString& nombre);
    const Control* control(const QString& nombre) const;
};

struct Diseno {
    QString nombre;
    QString titulo; // the preview window's caption for the operator (the name is never shown)
    int ancho = 0;
    int margen = 0; // on all four sides
    Fuente fuente;
    std::vector<Seccion> secciones;

    Seccion* seccion(const QString& nombre);
    const Seccion* seccion(const QString& nombre) const;
    // The control of a section, both by name without regard to case. Throws std::out_of_range
    // naming what is missing: a layout table and the code that fills it must agree.
    Control& control(const QString& seccion, const QString& control);
};

} // namespace q::report
