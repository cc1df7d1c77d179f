// Demo rows of the insurer catalogs for the follow-up lists: the demo operator's orders in every
// state on the demo's day (15/05/2024) and the days before, and the stand-ins of the procedures the
// lists read. Their beneficiaries are people of their own, so the usage the rules count for the
// other demo beneficiaries does not change.
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <array>

namespace refdb {

namespace {

// Every Consumo and TMensajes row below gets this branch, and the resolved list looks up the audit
// date and auditor's note by order number and branch together, so a note stored under another
// branch would not show beside its order.
constexpr int kSucursal = 1;
// Every list's query filters on nro_operador, so a list asked for any other operator finds none of
// these demo orders.
constexpr int kOperador = 101; // the demo operator 1 in an insurer catalog

// The document number, always with document type 1, is the key that ties a person's MPersonas and
// MBeneficiarios rows to their Consumo lines; nroAfil is copied into both the beneficiary row and
// each line.
struct Persona {
    int documento;
    const char* nombre;
    const char* nroAfil;
};

// QUIROGA ELENA here has document 31000001, not the rules' patient 20999888, so none of these
// lines carries that patient's document even though the list shows the same name.
constexpr std::array<Persona, 4> kPersonas = {{
    {31000001, "QUIROGA ELENA", "31000001/00"},
    {31000002, "QUINTEROS PABLO", "31000002/00"},
    {31000003, "VILLALBA NORMA", "31000003/01"},
    {31000004, "QUIROGA TOMAS", "31000004/02"},
}};

// One Consumo line; lines sharing orden form one order and repeat its header fields (state, class,
// date, observation). persona is used as an index without a check, so it must stay within 0 to 3.
struct Linea {
    int orden;
    int estado;
    int clase;
    int persona; // index in kPersonas
    const char* practica;
    int cantidad;
    double coseguro; // per unit: the line's co-payment is this times the quantity
    const char* fecha;
    const char* observa;
};

// Ambulatory orders (class 0) and internments (class 1) of the demo operator. 19 marks an order for
// which audit asked new reports; the states of the others are the program's own.
constexpr std::array<Linea, 23> kLineas = {{
    {701, 0, 0, 0, "42.01.01", 1, 450.0, "2024-05-15 09:10:00", "CONTROL ANUAL"},
    {701, 0, 0, 0, "66.01.01", 1, 120.0, "2024-05-15 09:10:00", "CONTROL ANUAL"},
    {702, 0, 1, 1, "43.01.01", 1, 0.0, "2024-05-15 08:00:00", "INGRESA POR GUARDIA"},
    {703, 9, 0, 2, "34.03.05", 1, 890.0, "2024-05-14 11:00:00", "DOLOR ABDOMINAL"},
    {703, 9, 0, 2, "66.02.11", 2, 55.0, "2024-05-14 11:00:00", "DOLOR ABDOMINAL"},
    {703, 9, 0, 2, "17.01.01", 1, 540.0, "2024-05-14 11:00:00", "DOLOR ABDOMINAL"},
    {704, 9, 1, 3, "43.01.01", 1, 0.0, "2024-05-13 20:30:00", "CIRUGIA PROGRAMADA"},
    {705, 17, 0, 1, "42.01.02", 1, 620.0, "2024-05-10 10:00:00", "A DOMICILIO"},
    {705, 17, 0, 1, "90.01.01", 5, 150.0, "2024-05-10 10:00:00", "A DOMICILIO"},
    {706, 18, 0, 0, "34.02.01", 1, 310.0, "2024-05-09 16:45:00", "TOS PERSISTENTE"},
    {707, 10, 0, 3, "66.01.01", 1, 120.0, "2024-05-08 08:15:00", " "},
    {708, 17, 0, 2, "42.01.01", 1, 0.0, "2024-05-07 12:00:00", " "},
    {709, 19, 0, 1, "34.03.05", 1, 890.0, "2024-05-06 09:30:00", "CONTROL POST QUIRURGICO"},
    {710, 3, 0, 0, "42.01.01", 1, 450.0, "2024-05-15 09:40:00", " "},
    {711, 7, 0, 3, "66.02.11", 1, 55.0, "2024-05-15 10:05:00", " "},
    {712, 18, 1, 2, "43.01.01", 1, 0.0, "2024-05-05 07:30:00", "INTERNACION CLINICA"},
    {713, 9, 0, 0, "25.01.01", 1, 98.0, "2024-05-12 14:00:00", "SIN NUMERO DE SOLICITUD"},
    {714, 17, 1, 0, "43.01.01", 1, 0.0, "2024-05-04 18:00:00", "INTERNACION CLINICA"},
    {715, 0, 1, 2, "43.01.01", 1, 0.0, "2024-05-15 07:15:00", "ALTA OTORGADA"},
    {716, 8, 0, 1, "34.02.01", 1, 310.0, "2024-04-20 10:30:00", "SIN COBERTURA"},
    {717, 7, 0, 2, "42.01.01", 1, 450.0, "2024-05-03 11:20:00", " "},
    {717, 7, 0, 2, "66.01.01", 2, 120.0, "2024-05-03 11:20:00", " "},
    {718, 3, 1, 3, "43.01.01", 1, 0.0, "2024-05-11 09:00:00", "INTERNACION ANULADA"},
}};

// The day a date argument names (a date, or its text "yyyy-MM-dd ..."/"dd/MM/yyyy").
QDate diaDe(const QVariant& v)
{
    // The argument's type is checked before any text parsing: a date-time keeps only its day. For
    // text, the first ten characters are tried as ISO and then as day/month/year, e.g. "15/05/2024
    // 08:00" fails the first format and gives 15 May 2024 from the second; text matching neither
    // gives an invalid date.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    const QString t = v.toString().trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    return d;
}

// Midnight of a day as text; callers pair it with midnight of the next day to get a half-open
// range covering the whole day. For an invalid date Qt's toString gives an empty string, so the
// result is just " 00:00:00".
QString inicio(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

// Builds an input parameter's description; only the 8000-character response text passes a length,
// so every other parameter keeps 0.
db::ProcedureParameter entrada(const char* nombre, int tipo, int largo = 0)
{
    return {QString::fromLatin1(nombre), db::adParamInput, tipo, largo};
}

// The beneficiary, physician, plan and insurer texts every list shows beside the order's columns.
const char* const kNombres =
    "(SELECT MIN(P.Nombre_RSocial) FROM NORQ.MPersonas P WHERE P.Tipo_Documento = C.Tipo_Documento "
    "AND P.Nro_Documento = C.Nro_Documento)";
// Like the other texts here, a MIN subquery returns one value, or Null when nothing matches, so a
// repeated key in the looked-up table never multiplies a line.
const char* const kEfector =
    "(SELECT MIN(M.Apellidos) FROM NORQ.MMedicos M WHERE M.Matricula = C.Cod_MedEfec)";
// Matched on Cod_Plan, the plan code the lines store, not on ID_TPlanes.
const char* const kPlan = "(SELECT MIN(PL.Descripcion) FROM NORQ.TPlanes PL WHERE PL.Cod_Plan = C.Cod_Plan)";
const char* const kConvenio =
    "(SELECT MIN(O.Descripcion) FROM NORQ.TObraSoc O WHERE O.Codigo = C.Cod_ObraSocial)";

// The orders of a day: order number first, the line's co-payment fifth (as its printed order shows
// it), the state tenth, the internment's observation and diagnosis eleventh and twelfth, "VALE"
// thirteenth for a closed internment (a billing voucher).
QString sqlDia()
{
    // Placeholders in order: start of the day, start of the next, operator, insurer, class;
    // pr_AutReaGrilla binds them in that order. Pending (9), annulled (3), resolved (10) and
    // new-report (19) orders stay out. Example for 2024-05-15, class 0: both lines of 701 and 711
    // appear, 710 (annulled) does not. For class 1, 715 has Fecha_Hasta and shows "VALE"; 702 has
    // none and shows an empty text.
    return QStringLiteral("SELECT C.Nro_Orden, C.Cod_Sucursal, C.Nro_Documento, C.Cantidad, "
                          "C.Coseguro, "
                          "C.Cod_Plan, C.Fecha_Autoriza, C.Fecha_Desde, %1 AS Beneficiario, C.estado AS "
                          "Estado, C.Observa, "
                          "C.Diagno, CASE WHEN C.Clase = 1 AND C.Fecha_Hasta IS NOT NULL THEN 'VALE' ELSE '' "
                          "END AS Vale, "
                          "C.Cod_Practica AS Practica, %2 AS Efector FROM NORQ.Consumo C "
                          "WHERE C.Fecha_Autoriza >= ? AND C.Fecha_Autoriza < ? AND C.nro_operador = ? AND "
                          "C.Cod_ObraSocial = ? AND C.Clase = ? AND C.estado IN (0, 7, 8, 17, 18) "
                          "ORDER BY C.Nro_Orden, C.Consumo_ID")
        .arg(QLatin1String(kNombres), QLatin1String(kEfector));
}

// Orders pending in audit, with the fields the list report prints.
QString sqlPendientes()
{
    // No date filter: every state-9 order of the operator is pending whatever its day. The
    // placeholder order is operator, class, insurer, unlike sqlDia. For class 0 this gives the
    // three lines of 703 and 713; for class 1, 704.
    return QStringLiteral(
               "SELECT C.Nro_Orden, C.Cod_Sucursal, C.Nro_Documento, C.Cantidad, C.NivelAudi, C.Cod_Plan, "
               "C.Fecha_Autoriza, C.Fecha_proceso, %1 AS Beneficiario, C.Cod_Practica AS Practica, %2 AS "
               "Efector, "
               "%3 AS Planes, %4 AS Convenio, C.Observa FROM NORQ.Consumo C "
               "WHERE C.nro_operador = ? AND C.estado = 9 AND C.Clase = ? AND C.Cod_ObraSocial = ? "
               "ORDER BY C.Nro_Orden, C.Consumo_ID")
        .arg(QLatin1String(kNombres), QLatin1String(kEfector), QLatin1String(kPlan),
             QLatin1String(kConvenio));
}

// Orders resolved by audit (states 10, 17 and 18) or asked new reports (19) in a period: the
// observation in the sixth and fourteenth columns, the state tenth, the class sixteenth and the
// line's co-payment twentieth.
QString sqlResueltas(const QString& estados)
{
    // The states are pasted into the text rather than bound, so callers pass only fixed lists.
    // Placeholders: operator, class, insurer, first day, day after the last. For "10, 17, 18",
    // class 0 and 1 to 15 May: 705 (two lines), 706, 707 and 708; 716 (state 8) stays out and 709
    // only appears in the "19" list.
    return QStringLiteral(
               "SELECT C.Nro_Orden, C.Cod_Sucursal, C.Nro_Documento, C.Cod_Plan, C.Cantidad, C.Observa, "
               "C.Fecha_Autoriza, (SELECT MIN(A.Fecha_Aud) FROM NORQ.AuditoriaOrden A WHERE A.Nro_Orden = "
               "C.Nro_Orden AND A.Cod_Sucursal = C.Cod_Sucursal) AS Fecha_Aud, %1 AS Beneficiario, "
               "C.estado AS Estado, C.Cod_Practica AS Practica, C.Fecha_proceso, C.Fecha_Desde, "
               "(SELECT MIN(T.Mensaje_Auditor2) FROM NORQ.TMensajes T WHERE T.Nro_Orden = C.Nro_Orden AND "
               "T.Cod_Sucursal = C.Cod_Sucursal) AS Auditor, C.Fecha_Hasta, C.Clase, %2 AS Convenio, "
               "%3 AS Efector, %4 AS Planes, C.Coseguro FROM NORQ.Consumo C "
               "WHERE C.nro_operador = ? AND C.estado IN (%5) AND C.Clase = ? AND C.Cod_ObraSocial = ? AND "
               "C.Fecha_Autoriza >= ? AND C.Fecha_Autoriza < ? "
               "ORDER BY C.Nro_Orden, C.Consumo_ID")
        .arg(QLatin1String(kNombres), QLatin1String(kConvenio), QLatin1String(kEfector), QLatin1String(kPlan),
             estados);
}

// The columns of a list without its rows, answered on any catalog (the lists read them when they
// open, before an insurer is chosen, while the central database is the active one).
QString soloColumnas(const char* const* nombres)
{
    // nombres must end with a null pointer. Each name becomes "NULL AS name", and WHERE 1 = 0
    // keeps the result empty, so only the column names, in order, reach the caller; all their
    // values are Null and say nothing about the filled types.
    QStringList campos;
    for (; *nombres; ++nombres)
        campos << QStringLiteral("NULL AS ") + QLatin1String(*nombres);
    return QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" WHERE 1 = 0");
}

// Same names in the same order as sqlDia's select list, so the empty answer and the filled one
// have the same columns.
const char* const kColumnasDia[] = {"Nro_Orden",    "Cod_Sucursal", "Nro_Documento",  "Cantidad",
                                    "Coseguro",     "Cod_Plan",     "Fecha_Autoriza", "Fecha_Desde",
                                    "Beneficiario", "Estado",       "Observa",        "Diagno",
                                    "Vale",         "Practica",     "Efector",        nullptr};
// Same names and order as sqlPendientes, ending with the null pointer soloColumnas stops at.
const char* const kColumnasPendientes[] = {"Nro_Orden",    "Cod_Sucursal", "Nro_Documento",  "Cantidad",
                                           "NivelAudi",    "Cod_Plan",     "Fecha_Autoriza", "Fecha_proceso",
                                           "Beneficiario", "Practica",     "Efector",        "Planes",
                                           "Convenio",     "Observa",      nullptr};
// Same names and order as sqlResueltas; only pr_AutPenRes uses it, and it never returns rows.
const char* const kColumnasResueltas[] = {
    "Nro_Orden",      "Cod_Sucursal", "Nro_Documento", "Cod_Plan", "Cantidad", "Observa",
    "Fecha_Autoriza", "Fecha_Aud",    "Beneficiario",  "Estado",   "Practica", "Fecha_proceso",
    "Fecha_Desde",    "Auditor",      "Fecha_Hasta",   "Clase",    "Convenio", "Efector",
    "Planes",         "Coseguro",     nullptr};

// The lists of a period read the operator's orders of a class and insurer in some states between
// two days (both whole), beside the texts every list shows.
const char* const kEstado =
    "CASE C.estado WHEN 0 THEN 'AUTORIZADA' WHEN 3 THEN 'ANULADA' WHEN 7 THEN 'APROBADA IMPRESA' "
    "WHEN 8 THEN 'RECHAZADA IMPRESA' WHEN 9 THEN 'PENDIENTE DE AUDITORIA' WHEN 10 THEN 'RESUELTA' "
    "WHEN 17 THEN 'APROBADA' WHEN 18 THEN 'RECHAZADA' WHEN 19 THEN 'NUEVOS INFORMES' ELSE 'OTRO ESTADO' END";

// Rejected (8, 18) and annulled (3) orders.
const char* const kColumnasAnuladas[] = {"Nro_Orden", "Cod_Sucursal", "Nro_Documento", "Cantidad",
                                         "Cod_Plan",  "Estado",       "Fecha_Autoriza", "Fecha_Anul",
                                         "Beneficiario", "Practica",  "Efector",        "Planes",
                                         "Desestado", "Observa",      nullptr};
// Orders authorised (0) or approved and printed (7): the order number second.
const char* const kColumnasRealizadas[] = {"Cod_Sucursal",   "Nro_Orden",     "Nro_Documento", "Cantidad",
                                           "Coseguro",       "Cod_Plan",      "Fecha_Autoriza", "Fecha_proceso",
                                           "Beneficiario",   "Practica",      "Efector",        "Planes",
                                           "Observa",        nullptr};
// Every order entered, whatever its state.
const char* const kColumnasCargadas[] = {"Nro_Orden", "Fecha_Autoriza", "Nro_Documento", "Beneficiario",
                                         "Practica",  "Cantidad",       "Planes",        "Efector",
                                         "Desestado", "Observa",        nullptr};

// Each name either maps to its expression or is read as a Consumo column, e.g. "Practica" gives
// "C.Cod_Practica AS Practica" and "Fecha_Anul" gives "C.Fecha_Anul AS Fecha_Anul". A name in a
// column array that is neither a Consumo column nor in the map would make the query name a column
// that does not exist. "Estado" gives the numeric state; "Desestado" gives its text.
QString sqlPeriodo(const char* const* columnas, const QString& estados)
{
    // Built once on the first call and shared by every later call.
    static const QMap<QString, QString> kExpresion = {
        {QStringLiteral("Estado"), QStringLiteral("C.estado")},
        {QStringLiteral("Beneficiario"), QLatin1String(kNombres)},
        {QStringLiteral("Practica"), QStringLiteral("C.Cod_Practica")},
        {QStringLiteral("Efector"), QLatin1String(kEfector)},
        {QStringLiteral("Planes"), QLatin1String(kPlan)},
        {QStringLiteral("Desestado"), QLatin1String(kEstado)},
    };
    QStringList campos;
    for (; *columnas; ++columnas) {
        const QString nombre = QLatin1String(*columnas);
        campos << kExpresion.value(nombre, QStringLiteral("C.") + nombre) + QStringLiteral(" AS ") + nombre;
    }
    // Placeholders: operator, class, insurer, first day, day after the last. An empty state list
    // adds no state filter at all.
    return QStringLiteral("SELECT %1 FROM NORQ.Consumo C WHERE C.nro_operador = ? AND C.Clase = ? AND "
                          "C.Cod_ObraSocial = ? AND C.Fecha_Autoriza >= ? AND C.Fecha_Autoriza < ?%2 "
                          "ORDER BY C.Nro_Orden, C.Consumo_ID")
        .arg(campos.join(QStringLiteral(", ")),
             estados.isEmpty() ? QString() : QStringLiteral(" AND C.estado IN (%1)").arg(estados));
}

// Mode 0 answers the columns only; mode 1 the rows of the period.
void listaPeriodo(db::ProcedureCall& c, const char* const* columnas, const QString& estados)
{
    // Any mode other than 0 returns rows, and the dates are only read after this check.
    if (c.value(QStringLiteral("@Modo")).toInt() == 0) {
        c.rows = c.connection.query(soloColumnas(columnas));
        return;
    }
    // Parameters are read by name, so their declared order does not matter; the bound order
    // follows the placeholders. The end is the day after Hasta, so From 1 May to 15 May runs up to
    // "2024-05-16 00:00:00" and includes 701's lines at 09:10 on the 15th.
    const QDate desde = diaDe(c.value(QStringLiteral("@Desde")));
    const QDate hasta = diaDe(c.value(QStringLiteral("@Hasta")));
    c.rows = c.connection.query(sqlPeriodo(columnas, estados),
                                {c.value(QStringLiteral("@Operador")), c.value(QStringLiteral("@Clase")),
                                 c.value(QStringLiteral("@ObraSocial")), inicio(desde), inicio(hasta.addDays(1))});
}

// Same whole-day bounds as listaPeriodo, but there is no mode here: every call returns rows.
void resueltas(db::ProcedureCall& c, const QString& estados)
{
    const QDate desde = diaDe(c.value(QStringLiteral("@Desde")));
    const QDate hasta = diaDe(c.value(QStringLiteral("@Hasta")));
    c.rows =
        c.connection.query(sqlResueltas(estados),
                           {c.value(QStringLiteral("@Operador")), c.value(QStringLiteral("@Clase")),
                            c.value(QStringLiteral("@ObraSocial")), inicio(desde), inicio(hasta.addDays(1))});
}

// Insurer 23's answer as the maker's query and annulment services give it: a JSON object whose
// "estado" is "A" (approved), "R" (rejected) or anything else (still pending), and whose "anulada"
// is "S" when the request was cancelled. One row with DESESTADO; none when the answer is no object.
void evaluaRespuesta(db::ProcedureCall& c, bool anula)
{
    // Text that is not a JSON object returns before anything is written, leaving c.rows as it was.
    const QJsonDocument doc =
        QJsonDocument::fromJson(c.value(QStringLiteral("@Respuesta")).toString().toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    // A Null or non-numeric request number reads as 0 below, so no update is made.
    const QVariant tramite = c.value(QStringLiteral("@NroSol"));
    int estado = -1;
    QString texto;
    // Cancelling maps only "S" to annulled (3); any other value, or a missing or non-text value,
    // leaves the state alone but still answers with the failure text.
    if (anula) {
        const bool si = o.value(QStringLiteral("anulada")).toString() == QLatin1String("S");
        estado = si ? 3 : -1;
        texto = si ? QStringLiteral("SOLICITUD ANULADA") : QStringLiteral("NO SE PUDO ANULAR LA SOLICITUD");
    } else {
        const QString e = o.value(QStringLiteral("estado")).toString();
        // "A" gives 17 and "R" gives 18; anything else counts as still pending and changes
        // nothing.
        estado = e == QLatin1String("A") ? 17 : e == QLatin1String("R") ? 18 : -1;
        texto = e == QLatin1String("A")   ? QStringLiteral("APROBADA POR AUDITORIA")
                : e == QLatin1String("R") ? QStringLiteral("RECHAZADA POR AUDITORIA")
                                          : QStringLiteral("PENDIENTE DE AUDITORIA");
    }
    // Only lines still at 9 change, so a second call with the same answer updates nothing.
    // Example: insurer 23, request 55003 and "A" move the three lines of order 703 from 9 to 17;
    // order 713 has no request number and is never matched.
    if (estado >= 0 && tramite.toInt() > 0)
        c.connection.execute(
            QStringLiteral("UPDATE NORQ.Consumo SET estado = ? WHERE NroTramite = ? AND estado = 9"),
            {estado, tramite});
    // The text is answered whether or not any line changed.
    c.rows = c.connection.query(QStringLiteral("SELECT ? AS DESESTADO"), {texto});
}

} // namespace

void datosSeguimiento(Archivo& base, int codigoObraSocial)
{
    // For any other insurer nothing is inserted, not even the people.
    if (codigoObraSocial != 20 && codigoObraSocial != 23 && codigoObraSocial != 40)
        return;
    // The people and beneficiaries go in before their lines, all on plan 1, the plan every line
    // stores.
    for (const Persona& p : kPersonas) {
        base.exec(
            QStringLiteral("INSERT INTO MPersonas (Tipo_Documento, Nro_Documento, Nombre_RSocial, Fecha_Nac, "
                           "Sexo, Domicilio) VALUES (1, ?, ?, '1970-01-01 00:00:00', 'F', 'BELGRANO 55')"),
            {p.documento, QString::fromLatin1(p.nombre)});
        base.exec(
            QStringLiteral("INSERT INTO MBeneficiarios (Tipo_Documento, Nro_Documento, NroAfil, Cod_Plan, "
                           "Fecha_Alta) VALUES (1, ?, ?, 1, '2015-01-01 00:00:00')"),
            {p.documento, QString::fromLatin1(p.nroAfil)});
    }
    for (const Linea& l : kLineas) {
        const Persona& p = kPersonas[static_cast<std::size_t>(l.persona)];
        const bool interna = l.clase == 1;
        // Only order 715, an internment, gets a Fecha_Hasta, so it is the one line the day's list
        // marks "VALE".
        const bool cerrada = interna && (l.orden == 715);
        // Insurer 23's orders carry their request number (55000 + the order's last digits), but for one
        // that lacks it.
        const QVariant nroTramite =
            codigoObraSocial == 23 && l.orden != 713 ? QVariant(55000 + l.orden % 100) : nulo();
        // Positional binding: the 23 values follow the placeholders in column order. Coseguro
        // takes the line total and CoseguroACobrar the per-unit amount, e.g. 705's 90.01.01 gives
        // 150 × 5 = 750 and 150. Pending lines (9) get audit level 3; states 7 and 8 are marked
        // invoiced; annulled lines (710, 718) get Fecha_Anul; only internments get a diagnosis and
        // Fecha_Desde.
        base.exec(QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, nro_operador, "
                                 "Cod_Agencia, NroHoja, Clase, "
                                 "Tipo_Documento, Nro_Documento, Cod_ObraSocial, Cod_Plan, Cod_MedEfec, "
                                 "Cod_MedPres, Cod_Practica, "
                                 "Cantidad, Fecha_Autoriza, Fecha_proceso, NivelAudi, Coseguro, "
                                 "CoseguroACobrar, Observa, Diagno, "
                                 "TipoConsumo, MInstituciones_ID, Fecha_Desde, Fecha_Hasta, FacturadoSN, "
                                 "Fecha_Anul, NroTramite, "
                                 "NroAfil) VALUES (?, ?, ?, ?, 1, 1, ?, 1, ?, ?, 1, 1001, 1002, ?, ?, ?, ?, "
                                 "?, ?, ?, ?, ?, 0, ?, ?, "
                                 "?, ?, ?, ?, ?)"),
                  {l.orden,
                   kSucursal,
                   l.estado,
                   kOperador,
                   l.clase,
                   p.documento,
                   codigoObraSocial,
                   QString::fromLatin1(l.practica),
                   l.cantidad,
                   QString::fromLatin1(l.fecha),
                   QString::fromLatin1(l.fecha),
                   l.estado == 9 ? 3 : 0,
                   l.coseguro * l.cantidad,
                   l.coseguro,
                   QString::fromLatin1(l.observa),
                   interna ? QVariant(QStringLiteral("NEUMONIA")) : nulo(),
                   kInstitucionDemo,
                   interna ? QVariant(QString::fromLatin1(l.fecha)) : nulo(),
                   cerrada ? QVariant(QStringLiteral("2024-05-15 00:00:00")) : nulo(),
                   (l.estado == 7 || l.estado == 8) ? 1 : 0,
                   l.estado == 3 ? QVariant(QStringLiteral("2024-05-15 00:00:00")) : nulo(),
                   nroTramite,
                   QString::fromLatin1(p.nroAfil)});
    }
    // The auditors' notes of the audited orders.
    for (const auto& [orden, nota] :
         {std::pair{705, "AUTORIZADO CON COSEGURO"}, std::pair{706, "NO CORRESPONDE POR CARENCIA"},
          std::pair{707, "SIN IMPRESION"}, std::pair{708, "SE AUTORIZA SEGUN NORMA"},
          std::pair{709, "ADJUNTAR ECOGRAFIA PREVIA"}, std::pair{711, "AUTORIZADO"},
          std::pair{712, "INTERNACION NO JUSTIFICADA"}, std::pair{714, "AUTORIZADA"}})
        base.exec(QStringLiteral(
                      "INSERT INTO TMensajes (Nro_Orden, Cod_Sucursal, Mensaje_Auditor2) VALUES (?, ?, ?)"),
                  {orden, kSucursal, QString::fromLatin1(nota)});
}

// Registration only: the rows themselves come from datosSeguimiento.
void registrarProcedimientosSeguimiento()
{
    // The day's orders: columns only when called without arguments.
    db::registerProcedure(QStringLiteral("NORQ.pr_AutRea"), {}, [](db::ProcedureCall& c) {
        c.rows = c.connection.query(soloColumnas(kColumnasDia));
    });
    db::registerProcedure(QStringLiteral("NORQ.pr_AutReaGrilla"),
                          {entrada("@Fecha", db::adDBTimeStamp), entrada("@Operador", db::adInteger),
                           entrada("@ObraSocial", db::adInteger), entrada("@Clase", db::adSmallInt)},
                          [](db::ProcedureCall& c) {
                              // The day is taken from the date argument alone; sqlDia then covers
                              // it from midnight to the next midnight.
                              const QDate dia = diaDe(c.value(QStringLiteral("@Fecha")));
                              c.rows = c.connection.query(sqlDia(), {inicio(dia), inicio(dia.addDays(1)),
                                                                     c.value(QStringLiteral("@Operador")),
                                                                     c.value(QStringLiteral("@ObraSocial")),
                                                                     c.value(QStringLiteral("@Clase"))});
                          });
    // Mode 0 answers the columns only; mode 1 the operator's orders pending in audit.
    db::registerProcedure(QStringLiteral("NORQ.pr_AutPenSinResGrilla"),
                          {entrada("@Modo", db::adInteger), entrada("@Clase", db::adSmallInt),
                           entrada("@Operador", db::adInteger), entrada("@ObraSocial", db::adInteger)},
                          [](db::ProcedureCall& c) {
                              // Modes other than 0 return the pending rows.
                              if (c.value(QStringLiteral("@Modo")).toInt() == 0) {
                                  c.rows = c.connection.query(soloColumnas(kColumnasPendientes));
                                  return;
                              }
                              c.rows = c.connection.query(sqlPendientes(),
                                                          {c.value(QStringLiteral("@Operador")),
                                                           c.value(QStringLiteral("@Clase")),
                                                           c.value(QStringLiteral("@ObraSocial"))});
                          });
    // @Opcion is declared but never read: every call gets the empty column set.
    db::registerProcedure(
        QStringLiteral("NORQ.pr_AutPenRes"), {entrada("@Opcion", db::adInteger)},
        [](db::ProcedureCall& c) { c.rows = c.connection.query(soloColumnas(kColumnasResueltas)); });
    // Shared by the two period lists below; since values are read by name, this order only
    // declares the parameters.
    const std::vector<db::ProcedureParameter> periodo = {
        entrada("@Clase", db::adSmallInt), entrada("@Operador", db::adInteger),
        entrada("@ObraSocial", db::adInteger), entrada("@Desde", db::adDBTimeStamp),
        entrada("@Hasta", db::adDBTimeStamp)};
    // Resolved by audit: 10, 17 and 18.
    db::registerProcedure(QStringLiteral("NORQ.pr_AutPenResGrilla"), periodo,
                          [](db::ProcedureCall& c) { resueltas(c, QStringLiteral("10, 17, 18")); });
    // Only state 19, the orders for which audit asked new reports.
    db::registerProcedure(QStringLiteral("NORQ.pr_AutPenInfGrilla"), periodo,
                          [](db::ProcedureCall& c) { resueltas(c, QStringLiteral("19")); });
    const std::vector<db::ProcedureParameter> respuesta = {entrada("@Respuesta", db::adVarChar, 8000),
                                                           entrada("@NroSol", db::adInteger)};
    // Query answer: approval or rejection moves the request's pending lines to 17 or 18.
    db::registerProcedure(QStringLiteral("norq.OL_JSCtrlSolOscera"), respuesta,
                          [](db::ProcedureCall& c) { evaluaRespuesta(c, false); });
    // Cancellation answer: a confirmed one moves the request's pending lines to 3.
    db::registerProcedure(QStringLiteral("norq.OL_JSAnulaSolOscera"), respuesta,
                          [](db::ProcedureCall& c) { evaluaRespuesta(c, true); });
    const std::vector<db::ProcedureParameter> modoPeriodo = {
        entrada("@Modo", db::adInteger),         entrada("@Clase", db::adSmallInt),
        entrada("@Operador", db::adInteger),     entrada("@ObraSocial", db::adInteger),
        entrada("@Desde", db::adDBTimeStamp),    entrada("@Hasta", db::adDBTimeStamp)};
    // Rejected (8, 18) and annulled (3) orders of the period.
    db::registerProcedure(QStringLiteral("NORQ.pr_AutAnuladasN"), modoPeriodo,
                          [](db::ProcedureCall& c) { listaPeriodo(c, kColumnasAnuladas, QStringLiteral("3, 8, 18")); });
    db::registerProcedure(QStringLiteral("NORQ.pr_PerAutRea"), modoPeriodo,
                          [](db::ProcedureCall& c) { listaPeriodo(c, kColumnasRealizadas, QStringLiteral("0, 7")); });
    // An empty state list: every order entered in the period, whatever its state.
    db::registerProcedure(QStringLiteral("NORQ.pr_Cargado"), modoPeriodo,
                          [](db::ProcedureCall& c) { listaPeriodo(c, kColumnasCargadas, {}); });
}

} // namespace refdb
