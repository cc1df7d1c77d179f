// Demo rows of the insurer catalogs for the coverage and pricing rules: the nomenclator with its fee
// units, restriction rules, waiting periods, price lists, fee schedules and co-payment rules, laid out
// so that every branch of the rules has a row (most specific row wins, each period code, each
// waiting-period level, list price and fee schedule, groups, caps and allowances), and a short usage
// history of the rules' demo patient (1, 20999888).
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

#include <QStringList>

namespace refdb {

namespace {

void filas(Archivo& base, const QString& tabla, const QString& columnas, const QStringList& valores)
{
    for (const QString& v : valores)
        base.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas, v));
}

// The nomenclator's fee units. A practice the look-ups' rows already hold keeps its row and gains
// its units; one they lack is added whole. Segments (also the on-line segments): 1 consultations,
// 2 diagnosis, 3 laboratory, 4 internment, 5 rehabilitation, 6 audiology, 7 endoscopy.
void nomenclador(Archivo& base)
{
    struct Fila {
        int codNum;
        const char* codigo;
        const char* descripcion;
        int tipoPre;
        int segmento;
        int grupo;
        double especialista, ayudantes, porAyudante, anestesista, gastos;
        const char* unidadGastos;
        const char* unidadHonorarios;
        int tipoNomenclador; // 2 takes the add-on 00.09.98
    };
    static const Fila kFilas[] = {
        {420101, "42.01.01", "CONSULTA MEDICA", 1, 1, 0, 10, 0, 0, 0, 5, "GQ", "GP", 1},
        {420102, "42.01.02", "CONSULTA MEDICA DOMICILIARIA", 1, 1, 0, 12, 0, 0, 0, 0, "0", "GP", 1},
        {340201, "34.02.01", "RADIOGRAFIA DE TORAX", 2, 2, 0, 20, 1, 5, 4, 10, "GQ", "GR", 2},
        {340305, "34.03.05", "ECOGRAFIA ABDOMINAL", 2, 2, 0, 40, 0, 0, 0, 0, " ", "0", 1},
        {660101, "66.01.01", "HEMOGRAMA", 2, 3, 0, 12, 0, 0, 0, 0, "0", "UB", 1},
        {660211, "66.02.11", "GLUCEMIA", 2, 3, 0, 6, 0, 0, 0, 0, "0", "UB", 1},
        {170101, "17.01.01", "ELECTROCARDIOGRAMA", 1, 2, 5, 8, 0, 0, 0, 0, "0", "GP", 1},
        {180104, "18.01.04", "ECOGRAFIA CARDIACA", 2, 2, 5, 9, 0, 0, 0, 0, "0", "GP", 1},
        {200101, "20.01.01", "FISIOTERAPIA", 2, 5, 0, 4, 0, 0, 0, 0, "0", "GP", 1},
        {240102, "24.01.02", "AUDIOMETRIA", 2, 6, 0, 6, 0, 0, 0, 0, "0", "GP", 1},
        {250101, "25.01.01", "PRACTICA D'ORIGEN", 1, 5, 0, 2, 0, 0, 0, 0, "0", "GP", 1},
        {300103, "30.01.03", "ENDOSCOPIA", 2, 7, 0, 30, 1, 6, 6, 8, "GQ", "GP", 2},
        {900101, "90.01.01", "SESION DE KINESIOLOGIA", 6, 5, 0, 5, 0, 0, 0, 0, "0", "GP", 1},
        {430101, "43.01.01", "INTERNACION CLINICA", 3, 4, 0, 0, 0, 0, 0, 0, "0", "0", 1},
        {105, "00.01.05", "VISITA DOMICILIARIA", 1, 1, 0, 3, 0, 0, 0, 0, "0", "GP", 1},
        {998, "00.09.98", "ADICIONAL DE PRACTICA", 2, 0, 0, 2, 0, 0, 0, 3, "GQ", "GP", 2},
        {272, "00.02.72", "DERECHO DE QUIROFANO", 2, 0, 0, 1, 0, 0, 0, 2, "GQ", "GP", 2},
    };
    for (const Fila& f : kFilas) {
        const QString codigo = QString::fromUtf8(f.codigo);
        base.exec(QStringLiteral("INSERT INTO TNomenc (Cod_Practi, Descripcion, CodNum, Grupo_Coseguro, CodSegmento, "
                                 "CodSegAutOL, TipoInte, Cod_TipPre) SELECT ?, ?, ?, ?, ?, ?, 0, ? "
                                 "WHERE NOT EXISTS (SELECT 1 FROM TNomenc WHERE Cod_Practi = ?)"),
                  {codigo, QString::fromUtf8(f.descripcion), f.codNum, f.grupo, f.segmento, f.segmento, f.tipoPre,
                   codigo});
        base.exec(QStringLiteral("UPDATE TNomenc SET Cant_GalEsp = ?, Cant_Ayudan = ?, Cant_GalAyu = ?, "
                                 "Cant_GalAne = ?, Cant_GalQui = ?, Cod_UniGto = ?, Cod_UniHon = ?, Cod_TipNmc = ? "
                                 "WHERE Cod_Practi = ?"),
                  {f.especialista, f.ayudantes, f.porAyudante, f.anestesista, f.gastos,
                   QString::fromLatin1(f.unidadGastos), QString::fromLatin1(f.unidadHonorarios), f.tipoNomenclador,
                   codigo});
    }
}

void restricciones(Archivo& base, int os)
{
    const QString o = QString::number(os);
    filas(base, QStringLiteral("TMjeRest"), QStringLiteral("Codigo, Descripcion"),
          {QStringLiteral("1, 'SUPERA LAS CONSULTAS DEL MES'"), QStringLiteral("2, 'VERIFICAR ORDEN MEDICA'"),
           QStringLiteral("3, 'PRACTICA NO CUBIERTA POR EL PLAN'"), QStringLiteral("4, 'SUPERA EL TOPE ANUAL'")});
    // Obra_Social, Cod_Plan, practice, allowed units, level, period, days, message.
    filas(base, QStringLiteral("MRestAfiPrac"),
          QStringLiteral("Obra_Social, Cod_Plan, NROAFI, Cod_Practi, Cant_Practi, AutorizaSN, NivelAuditoria, "
                         "Periodo, CantDias, CodMje"),
          {
              // Two a month, then audit at level 1; plan 2 (any insurer) always verifies: plan first.
              o + QStringLiteral(", 0, 0, '42.01.01', 2, 1, 2, 1, 0, 1"),
              QStringLiteral("0, 2, 0, '42.01.01', 0, 1, 1, 1, 0, 2"),
              // Never covered.
              o + QStringLiteral(", 0, 0, '34.02.01', 0, 0, 99, 1, 0, 3"),
              // Four a year, then audit at level 2.
              o + QStringLiteral(", 0, 0, '66.01.01', 4, 1, 3, 5, 0, 4"),
              // One in 30 days.
              o + QStringLiteral(", 0, 0, '17.01.01', 1, 1, 2, 6, 30, 1"),
              // Three in the whole history.
              QStringLiteral("0, 0, 0, '20.01.01', 3, 1, 2, 0, 0, NULL"),
              // A rule without units: no rule.
              o + QStringLiteral(", 0, 0, '25.01.01', NULL, 1, 2, 1, 0, 1"),
          });
    // On-line rules: any practice of on-line segment 6 at level 2 with at most 3 lines already in
    // the order; the exact practice 20.01.01 in any segment at level 3.
    filas(base, QStringLiteral("MRestAfiPracOL"),
          QStringLiteral("Obra_Social, Cod_Plan, MInstituciones_ID, CodSegAutOL, Cod_Practi, Cant_Practi, "
                         "Periodo, CantDias, NivelAuditoria, CodMje, CantItem"),
          {
              o + QStringLiteral(", 0, 0, 6, NULL, 0, 1, 0, 2, 2, 3"),
              o + QStringLiteral(", 0, 0, 0, '20.01.01', 0, 1, 0, 3, 4, 0"),
              o + QStringLiteral(", 0, 10, 1, '42.01.01', 1, 1, 0, 2, 1, 0"),
          });
}

void carencias(Archivo& base)
{
    filas(base, QStringLiteral("TCarencias"), QStringLiteral("Cod_Carencia, Descripcion"),
          {QStringLiteral("1, 'CONSULTAS DE ESPECIALISTA'"), QStringLiteral("2, 'DIAGNOSTICO POR IMAGENES'")});
    filas(base, QStringLiteral("MCarencias"), QStringLiteral("Cod_Carencia, Cod_Practi, CodSegmento, NivelAuditoria"),
          {QStringLiteral("1, '42.01.02', 0, 2"), QStringLiteral("2, NULL, 2, 2"),
           QStringLiteral("3, '66.02.11', 0, 2"), QStringLiteral("4, '24.01.02', 0, 2"),
           QStringLiteral("5, NULL, 3, 2")});
    filas(base, QStringLiteral("RPlanCaren"),
          QStringLiteral("Cod_Carencia, ID_TPlanes, Tipo_Documento, Nro_Documento, CantDias"),
          {
              // GOMEZ (plan 2): her own 10 days for 42.01.02 decide before the plan's 180.
              QStringLiteral("1, 0, 1, 27234567, 10"),
              QStringLiteral("1, 2, 0, 0, 180"),
              // Plan 1: diagnosis (segment 2) 90 days; 66.02.11 30 days, without description.
              QStringLiteral("2, 1, 0, 0, 90"),
              QStringLiteral("3, 1, 0, 0, 30"),
              // Plan 3: 24.01.02 with no days; laboratory (segment 3) for FERNANDEZ alone, 60 days.
              QStringLiteral("4, 3, 0, 0, NULL"),
              QStringLiteral("5, 0, 1, 20456789, 60"),
          });
}

void precios(Archivo& base, int os)
{
    const QString o = QString::number(os);
    filas(base, QStringLiteral("APrecios"),
          QStringLiteral("Tipo, CodNum, CodSegmento, UltFecPreMod, Cod_Prestador, TipPres, Matricula, Obra_Social, "
                         "Cod_Plan, Precio, PrecioGto, PrecioAfi, PrecioPub"),
          {
              // 42.01.01: generic; physician 12345 from March and from June (not yet); plan 2.
              QStringLiteral("'N', 420101, 1, '2024-01-01 00:00:00', 0, 0, 0, 0, 0, 1000, 0, 0, 0"),
              QStringLiteral("'N', 420101, 1, '2024-03-01 00:00:00', 0, 0, 12345, 0, 0, 1500, 0, 0, 0"),
              QStringLiteral("'N', 420101, 1, '2024-06-01 00:00:00', 0, 0, 12345, 0, 0, 1800, 0, 0, 0"),
              QStringLiteral("'N', 420101, 1, '2024-03-01 00:00:00', 0, 0, 0, 0, 2, 1200, 0, 0, 0"),
              // 42.01.02 with cents and expenses, valid from the demo's day itself.
              QStringLiteral("'N', 420102, 1, '2024-05-15 00:00:00', 0, 0, 0, ") + o +
                  QStringLiteral(", 0, 150.75, 20.25, 0, 0"),
              // 66.01.01: only expenses, so no segment price.
              QStringLiteral("'N', 660101, 3, '2024-01-01 00:00:00', 0, 0, 0, 0, 0, 0, 30, 0, 0"),
              // Laboratory by segment: the latest row wins over the physician's older one.
              QStringLiteral("'N', 0, 3, '2024-04-01 00:00:00', 0, 0, 0, 0, 0, 800.5, 10, 0, 0"),
              QStringLiteral("'N', 0, 3, '2024-02-01 00:00:00', 0, 0, 12345, 0, 0, 900, 0, 0, 0"),
              // Affiliate and public prices of list "F".
              QStringLiteral("'F', 420101, 1, '2024-01-01 00:00:00', 0, 0, 0, 0, 0, 1000, 5, 400, 1100"),
          });
}

void aranceles(Archivo& base, int os)
{
    const QString o = QString::number(os);
    // This insurer: type 1 for any plan, type 2 for plan 3. Another insurer has no row and takes the
    // institution's default, which is empty: type 1.
    filas(base, QStringLiteral("RInsArancel"), QStringLiteral("ID_MInstituciones, ObraSoc, TipPres, ID_TPlanes, Cod_TipAra"),
          {QStringLiteral("10, ") + o + QStringLiteral(", 0, 0, 1"), QStringLiteral("10, ") + o + QStringLiteral(", 1, 3, 2")});
    filas(base, QStringLiteral("TArancel"), QStringLiteral("TArancel_ID, ID_TTipAra, Fecha_Vigenc, GA, GP, GQ, GR, UB"),
          {
              // Type 1: 7 from March, 5 from April (a lower id: 7 stays in force), 9 from July.
              QStringLiteral("7, 1, '2024-03-01 00:00:00', 50, 90, 40, 70, 8"),
              QStringLiteral("5, 1, '2024-04-01 00:00:00', 60, 100, 50, 80, 10.125"),
              QStringLiteral("9, 1, '2024-07-01 00:00:00', 70, 120, 60, 90, 12"),
              QStringLiteral("8, 2, '2024-01-01 00:00:00', 30, 55.555, 20, 40, 5"),
          });
}

void coseguros(Archivo& base, int os)
{
    const QString o = QString::number(os);
    base.exec(QStringLiteral("UPDATE TPlanes SET NoCobraCoseguro = 0, GrupoPlan = 10 WHERE ID_TPlanes IN (1, 2)"));
    base.exec(QStringLiteral("UPDATE TPlanes SET NoCobraCoseguro = 1, GrupoPlan = 0 WHERE ID_TPlanes = 3"));
    base.exec(QStringLiteral("INSERT INTO TPlanes (ID_TPlanes, Cod_Plan, Descripcion, NoCobraCoseguro, GrupoPlan) "
                             "VALUES (4, 4, 'PLAN COSEGURO REDUCIDO', 0, 0)"));
    filas(base, QStringLiteral("RCoseguros"),
          QStringLiteral("Cod_Practi, CodSegmento, Obra_Social, Cod_Plan, GrupoPlan, Cod_Agencia, Min_Edad, Max_Edad, "
                         "Coseguro, PorcenSN, Cant_Practi, Periodo, CantDias, GrupoSN, Grupo_Coseguro, Cant_Grupo, "
                         "CosPosTope"),
          {
              // 42.01.01: any plan 200; plan group 10 180; plan 2 150, 100 up to age 18; the
              // co-payment plan 4 50.
              QStringLiteral("'42.01.01', 1, 0, 0, 0, 0, 0, 120, 200, 0, 0, 0, 0, 0, 0, 0, NULL"),
              QStringLiteral("'42.01.01', 1, 0, 0, 10, 0, 0, 120, 180, 0, 0, 0, 0, 0, 0, 0, NULL"),
              QStringLiteral("'42.01.01', 1, ") + o + QStringLiteral(", 2, 0, 0, 0, 120, 150, 0, 0, 0, 0, 0, 0, 0, NULL"),
              QStringLiteral("'42.01.01', 1, ") + o + QStringLiteral(", 2, 0, 0, 0, 18, 100, 0, 0, 0, 0, 0, 0, 0, NULL"),
              QStringLiteral("'42.01.01', 1, 0, 4, 0, 0, 0, 120, 50, 0, 0, 0, 0, 0, 0, 0, NULL"),
              // The 42.01 family: 120 with three free a month.
              QStringLiteral("'42.01.00', 1, 0, 0, 0, 0, 0, 120, 120, 0, 3, 1, 0, 0, 0, 0, NULL"),
              // The 34 family: 20 per cent of the unit value.
              QStringLiteral("'34.00.00', 2, 0, 0, 0, 0, 0, 120, 20, 1, 0, 0, 0, 0, 0, 0, NULL"),
              // 66.01.01 free (a rule of 0 stops the fallbacks); 66.02.11 empty (no rule).
              QStringLiteral("'66.01.01', 3, 0, 0, 0, 0, 0, 120, 0, 0, 0, 0, 0, 0, 0, 0, NULL"),
              QStringLiteral("'66.02.11', 3, 0, 0, 0, 0, 0, 120, NULL, 0, 0, 0, 0, 0, 0, 0, NULL"),
              QStringLiteral("'66.00.00', 3, 0, 0, 0, 0, 0, 120, 35.555, 0, 0, 0, 0, 0, 0, 0, NULL"),
              // Any practice of segment 2 without a rule of its own (17.01.01, 18.01.04): group 5 of two
              // units at 75, 50 a unit past the cap.
              QStringLiteral("'00.00.00', 2, 0, 0, 0, 0, 0, 120, 75, 0, 0, 0, 0, 1, 5, 2, 50"),
              // 00.01.05: its own family 00.01.00.
              QStringLiteral("'00.01.00', 1, 0, 0, 0, 0, 0, 120, 40, 0, 0, 0, 0, 0, 0, 0, NULL"),
          });
}

// The rules' demo patient QUIROGA ELENA (1, 20999888, plan 1) and her usage history, kept apart
// from the other subsystems' demo beneficiaries so that their demo orders do not change what the
// rules count (order numbers below the branch counters).
void consumos(Archivo& base, int os)
{
    const QString o = QString::number(os);
    base.exec(QStringLiteral("INSERT INTO MPersonas (Tipo_Documento, Nro_Documento, Nombre_RSocial, Fecha_Nac, Sexo, "
                             "Domicilio) VALUES (1, 20999888, 'QUIROGA ELENA', '1984-02-11 00:00:00', 'F', "
                             "'BELGRANO 455')"));
    base.exec(QStringLiteral("INSERT INTO MBeneficiarios (Tipo_Documento, Nro_Documento, NroAfil, Cod_Plan, Fecha_Alta) "
                             "VALUES (1, 20999888, '20999888/00', 1, '2016-03-01 00:00:00')"));
    // Order, practice, quantity, date, state, annulled.
    filas(base, QStringLiteral("Consumo"),
          QStringLiteral("Nro_Orden, Cod_Sucursal, estado, Clase, Tipo_Documento, Nro_Documento, Cod_ObraSocial, "
                         "Cod_Plan, Cod_Practica, Cantidad, Fecha_Autoriza, Fecha_Anul, nro_operador, Cod_Agencia, "
                         "MInstituciones_ID"),
          {
              QStringLiteral("801, 1, 0, 0, 1, 20999888, ") + o + QStringLiteral(", 1, '42.01.01', 1, '2024-05-02 09:15:00', NULL, 101, 1, 10"),
              QStringLiteral("802, 1, 8, 0, 1, 20999888, ") + o + QStringLiteral(", 1, '42.01.01', 1, '2024-05-06 11:00:00', NULL, 101, 1, 10"),
              QStringLiteral("803, 1, 0, 0, 1, 20999888, ") + o +
                  QStringLiteral(", 1, '42.01.01', 1, '2024-05-08 10:00:00', '2024-05-08 12:00:00', 101, 1, 10"),
              QStringLiteral("804, 1, 9, 0, 1, 20999888, ") + o + QStringLiteral(", 1, '66.01.01', 2, '2023-09-20 08:00:00', NULL, 101, 1, 10"),
              QStringLiteral("805, 1, 7, 0, 1, 20999888, ") + o + QStringLiteral(", 1, '66.01.01', 1, '2024-01-10 08:00:00', NULL, 101, 1, 10"),
              QStringLiteral("806, 1, 0, 0, 1, 20999888, ") + o + QStringLiteral(", 1, '17.01.01', 1, '2024-04-10 16:40:00', NULL, 101, 1, 10"),
              QStringLiteral("807, 1, 0, 0, 1, 20999888, ") + o + QStringLiteral(", 1, '20.01.01', 2, '2019-06-01 10:00:00', NULL, 101, 1, 10"),
              QStringLiteral("808, 1, 0, 0, 1, 20999888, ") + o + QStringLiteral(", 1, '42.01.02', 2, '2024-05-15 08:05:00', NULL, 101, 1, 10"),
          });
}

// The urgency motives, and the demo institution's monthly maxima: one practice with room left, one
// with the month used up, one the server does not warn about.
void urgenciasYMaximos(Archivo& base)
{
    filas(base, QStringLiteral("TMotivoAuto"), QStringLiteral("Codigo, Descripcion"),
          {QStringLiteral("1, 'DOLOR AGUDO'"), QStringLiteral("2, 'TRAUMATISMO'"),
           QStringLiteral("3, 'CONTROL POSTQUIRURGICO'")});
    const QString i = QString::number(kInstitucionDemo);
    filas(base, QStringLiteral("TCtrlMaxPrac"),
          QStringLiteral("MInstituciones_ID, Cod_Practica, ControlaSN, Titulo, CantMax, CantMes"),
          {i + QStringLiteral(", '66.01.01', 'S', 'HEMOGRAMA', 10, 4"),
           i + QStringLiteral(", '42.01.02', 'S', 'CONSULTA MEDICA DOMICILIARIA', 10, 10"),
           i + QStringLiteral(", '66.02.11', 's', 'GLUCEMIA', 10, 9")});
}

// OL_CtrlMax: one row for a practice with a monthly maximum (green while more than a quarter is
// left, yellow while some is left, red when used up), none otherwise.
void ctrlMax(db::ProcedureCall& c)
{
    c.rows = c.connection.query(
        QStringLiteral(
            "SELECT ControlaSN, Titulo, CASE WHEN CantMes >= CantMax THEN 'Supera la cantidad maxima del mes' "
            "ELSE 'Cantidad Restante' END AS Mensaje, CantMax, CantMes, CantMax - CantMes AS Resta, "
            "CASE WHEN CantMes >= CantMax THEN 3 WHEN (CantMax - CantMes) * 4 <= CantMax THEN 2 ELSE 1 END AS Color, "
            "CASE WHEN CantMes >= CantMax THEN 1 ELSE 0 END AS SuperaCtlMax FROM TCtrlMaxPrac "
            "WHERE MInstituciones_ID = ? AND Cod_Practica = ?"),
        {c.value(QStringLiteral("@Institucion")), c.value(QStringLiteral("@Practica"))});
}

} // namespace

void datosReglas(Archivo& base, int codigoObraSocial)
{
    base.exec(QStringLiteral("UPDATE MInstituciones SET Cod_TipAra = NULL"));
    nomenclador(base);
    restricciones(base, codigoObraSocial);
    carencias(base);
    precios(base, codigoObraSocial);
    aranceles(base, codigoObraSocial);
    coseguros(base, codigoObraSocial);
    consumos(base, codigoObraSocial);
    urgenciasYMaximos(base);
}

void registrarProcedimientosReglas()
{
    db::registerProcedure(QStringLiteral("NORQ.OL_CtrlMax"),
                          {{QStringLiteral("@Institucion"), db::adParamInput, db::adInteger, 0},
                           {QStringLiteral("@Practica"), db::adParamInput, db::adVarChar, 10}},
                          ctrlMax);
}

} // namespace refdb
