// Demo rows of the insurer catalogs for the beneficiary identification and its eligibility checks:
// one beneficiary per outcome (active, coverage ended with and without the insurer's text, plan not
// authorised, credential pending, subrogation, family doctor, debtor, debtor on an exempt plan,
// waiting period, alert, no co-payment, plans refused or to be chosen), and the stand-in of
// NORQ.OL_JSBenOscera, which evaluates the answer of insurer 23's beneficiary service.
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>

namespace refdb {

namespace {

// Seeds the beneficiary catalogs from a fixed table of cases and answers one procedure that reads
// JSON. For each case, beneficiarios writes the person and then the beneficiary. It then reads
// back the generated MBeneficiarios_ID and writes the beneficiary's data row under that key. After
// the loop it adds the debts, the exempt plan, the waiting period and the alert that single cases
// rely on, and planes adds the plan rows for the given insurer and the demo institution. The
// registered procedure parses the service's text with afiliadoDe and answers a four-column
// recordset with at most one row.
struct Caso {
    // Document number under document type 1; it is also written as the holder's document, so every
    // case is its own holder.
    int nroDoc;
    const char* nombre;
    int plan;
    const char* fechaCobertura; // nullptr: none
    const char* mensajeAuto;
    int autorizaPlan; // -1: Null
    const char* msjAutorizaPlan;
    int credencial;
    const char* subroga;
    int ctrlMedFlia;
    // Stored as the text "True" or "False", not as a number; the pharmacy case is the only one
    // with "False".
    const char* coseguroSN;
    const char* carenciaSN;
    const char* fechaCarencia;
    const char* desPlanColFar;
    // Zero is written as NULL and any other value as itself, so only the pharmacy case carries 7.
    int planColFarm;
};

// Documents 28100001 on: below the generator's range, apart from the other demo people.
constexpr std::array<Caso, 15> kCasos = {{
    {28100001, "ACTIVO ALBA", 1, nullptr, nullptr, 1, nullptr, 0, nullptr, 0, "True", "False", nullptr, nullptr, 0},
    {28100002, "VENCIDO BRUNO", 1, "2020-01-31 00:00:00", nullptr, 1, nullptr, 0, nullptr, 0, "True", "False", nullptr,
     nullptr, 0},
    {28100003, "SUSPENDIDO CELIA", 1, "2021-06-30 00:00:00", "AFILIADO SUSPENDIDO POR FALTA DE PAGO", 1, nullptr, 0,
     nullptr, 0, "True", "False", nullptr, nullptr, 0},
    {28100004, "SINPLAN DARIO", 1, nullptr, nullptr, 0, "PLAN SIN AUTORIZACION EN LINEA", 0, nullptr, 0, "True",
     "False", nullptr, nullptr, 0},
    {28100005, "CREDENCIAL EMMA", 1, nullptr, nullptr, 1, nullptr, 1, "SUBROGA OSDE", 0, "True", "False", nullptr,
     nullptr, 0},
    {28100006, "SUBROGADO FELIX", 1, nullptr, nullptr, 1, nullptr, 0, "SUBROGA OSDE HASTA 30/06", 0, "True", "False",
     nullptr, nullptr, 0},
    {28100007, "FAMILIA GLORIA", 1, nullptr, nullptr, 1, nullptr, 0, nullptr, 1, "True", "False", nullptr, nullptr,
     0},
    {28100008, "DEUDOR HUGO", 1, nullptr, nullptr, 1, nullptr, 0, nullptr, 0, "True", "False", nullptr, nullptr, 0},
    {28100009, "EXENTO IRMA", 3, nullptr, nullptr, 1, nullptr, 0, nullptr, 0, "True", "False", nullptr, nullptr, 0},
    {28100010, "CARENCIA JULIO", 1, nullptr, nullptr, 1, nullptr, 0, nullptr, 0, "True", "True",
     "2024-03-01 00:00:00", nullptr, 0},
    {28100011, "ALERTA KARINA", 1, nullptr, nullptr, 1, nullptr, 0, nullptr, 0, "True", "False", nullptr, nullptr, 0},
    {28100012, "FARMACIA LUIS", 1, nullptr, nullptr, 1, nullptr, 0, nullptr, 0, "False", "False", nullptr,
     "FARMACIA 40%", 7},
    {28100013, "RECHAZADO MARTA", 51, nullptr, nullptr, 1, nullptr, 0, nullptr, 0, "True", "False", nullptr, nullptr,
     0},
    {28100014, "VIGENTE NORA", 52, nullptr, nullptr, 1, nullptr, 0, nullptr, 0, "True", "False", nullptr, nullptr, 0},
    {28100015, "CADUCO OSCAR", 53, nullptr, nullptr, 1, nullptr, 0, nullptr, 0, "True", "False", nullptr, nullptr, 0},
}};

// Writes three linked rows per case, in the order the keys require: the person and the beneficiary
// under the same document, then the data row under the beneficiary's generated key. The rows that
// only some cases need come after the loop, keyed by those cases' documents.
void beneficiarios(Archivo& base)
{
    for (const Caso& c : kCasos) {
        base.exec(QStringLiteral("INSERT INTO MPersonas (Tipo_Documento, Nro_Documento, Nombre_RSocial, Fecha_Nac, "
                                 "Sexo, Domicilio) VALUES (1, ?, ?, '1981-08-20 00:00:00', 'F', 'MITRE 120')"),
                  {c.nroDoc, texto(c.nombre)});
        // The affiliate number is the document with "/00" appended, e.g. 28100001 becomes
        // "28100001/00".
        base.exec(QStringLiteral("INSERT INTO MBeneficiarios (Tipo_Documento, Nro_Documento, NroAfil, Cod_Plan, "
                                 "Fecha_Alta) VALUES (1, ?, ?, ?, '2018-01-01 00:00:00')"),
                  {c.nroDoc, QStringLiteral("%1/00").arg(c.nroDoc), c.plan});
        // The key is read back because MBenefDatos refers to the beneficiary by it; the lookup
        // relies on document type 1 and the number naming a single beneficiary, which the distinct
        // numbers in kCasos give.
        const QVariant id = base.valor(
            QStringLiteral("SELECT MBeneficiarios_ID FROM MBeneficiarios WHERE Tipo_Documento = 1 AND Nro_Documento = ?"),
            {c.nroDoc});
        // The physician, registration 1001 and affiliate type are fixed for every case. An
        // autorizaPlan below zero is bound as NULL and a planColFarm of zero as NULL, so only the
        // cases that set them carry a value.
        base.exec(QStringLiteral("INSERT INTO MBenefDatos (MBeneficiarios_ID, Fecha_Cobertura, MensajeAuto, "
                                 "AutorizaPlanSN, MsjAutorizaPlanSN, Credencial, SubRoga, CtrlMedFlia, CoseguroSN, "
                                 "CarenciaSN, Fecha_Carencia, DesPlanColFar, PlanColFarm, Medico, Matricula, "
                                 "TipoAfil, Tipo_DocTit, Nro_DocTit) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'GARCIA ALBERTO', 1001, 'TITULAR', "
                                 "1, ?)"),
                  {id, texto(c.fechaCobertura), texto(c.mensajeAuto),
                   c.autorizaPlan < 0 ? nulo() : QVariant(c.autorizaPlan), texto(c.msjAutorizaPlan), c.credencial,
                   texto(c.subroga), c.ctrlMedFlia, texto(c.coseguroSN), texto(c.carenciaSN), texto(c.fechaCarencia),
                   texto(c.desPlanColFar), c.planColFarm ? QVariant(c.planColFarm) : nulo(), c.nroDoc});
    }
    // The debtors (one on plan 3, on which a debt does not block), the waiting period and the alert.
    base.exec(QStringLiteral("INSERT INTO DeudaHoy (Tipo_DocTit, Nro_DocTit, saldo) VALUES "
                             "(1, 28100008, 1500.50), (1, 28100009, 800)"));
    base.exec(QStringLiteral("INSERT INTO TPlanDeuConcepto (Cod_Plan) VALUES (3)"));
    // The 180-day waiting period is tied to the case's document rather than to a plan, with
    // ID_TPlanes left at 0.
    base.exec(QStringLiteral("INSERT INTO RPlanCaren (Cod_Carencia, ID_TPlanes, Tipo_Documento, Nro_Documento, "
                             "CantDias) VALUES (1, 0, 1, 28100010, 180)"));
    base.exec(QStringLiteral("INSERT INTO RAlertas (Tipo_Documento, Nro_Documento, Alerta) VALUES "
                             "(1, 28100011, 'PACIENTE CON TRATAMIENTO ONCOLOGICO EN CURSO')"));
}

// Plans 51 refused, 52 to be chosen and still valid, 53 to be chosen and past its last day, for the
// demo institution.
void planes(Archivo& base, int codigoObraSocial)
{
    // Each plan's ID_TPlanes equals its code, so the cases on plans 51 to 53 find their
    // description.
    base.exec(QStringLiteral("INSERT INTO TPlanes (ID_TPlanes, Cod_Plan, Descripcion) VALUES "
                             "(51, 51, 'PLAN CERRADO'), (52, 52, 'PLAN TRANSICION'), (53, 53, 'PLAN DISCONTINUADO')"));
    // The six bound values are the insurer and institution pair, repeated once per row in row
    // order. Plan 52's last day lies far ahead and plan 53's has passed, which separates the still
    // valid plan from the expired one among those to be chosen; both carry a message for before
    // and after that day.
    base.exec(QStringLiteral("INSERT INTO TPlanNoAutoriza (Cod_Plan, Cod_ObSoc, ID_MInstituciones, SIAutoriza, "
                             "Descripcion, FecUltDia, MsjAnt, MsjPost) VALUES "
                             "(51, ?, ?, 2, 'PLAN CERRADO', NULL, NULL, NULL), "
                             "(52, ?, ?, 1, 'PLAN TRANSICION', '2099-12-31 00:00:00', "
                             "'EL PLAN SE DISCONTINUA: INFORME AL AFILIADO', 'PLAN DISCONTINUADO'), "
                             "(53, ?, ?, 1, 'PLAN DISCONTINUADO', '2020-12-31 00:00:00', "
                             "'EL PLAN SE DISCONTINUA', 'PLAN DISCONTINUADO: DEBE PASAR POR LA AGENCIA')"),
              {codigoObraSocial, kInstitucionDemo, codigoObraSocial, kInstitucionDemo, codigoObraSocial,
               kInstitucionDemo});
}

// The service's answer: {"codestado": "B000", "desestado": "...", "apeynom": "...", "nro_afil": "..."},
// alone, in a list or under a key. An empty list or object is no beneficiary; a text that is not
// JSON is an error.
QJsonObject afiliadoDe(const QString& respuesta)
{
    // Value-initialised so that error reads NoError unless the parse fails.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(respuesta.toUtf8(), &error);
    // Text that is not JSON raises an error carrying Qt's parse message, instead of answering no
    // rows.
    if (error.error != QJsonParseError::NoError)
        throw vb::Error(-2147217900, QStringLiteral("Respuesta del servicio no valida: ") + error.errorString());
    // Every accepted shape becomes a list whose first entry is the beneficiary. A top-level array
    // is taken as it is, and an object with codestado becomes a one-entry list. Otherwise the
    // object's members are scanned: an array member replaces the list and an object member is
    // appended, so {"datos":[{...}]} yields that array.
    QJsonArray lista;
    if (doc.isArray())
        lista = doc.array();
    else if (doc.object().contains(QStringLiteral("codestado")))
        lista.append(doc.object());
    else
        for (const QJsonValue& v : doc.object())
            if (v.isArray())
                lista = v.toArray();
            else if (v.isObject())
                lista.append(v);
    // Only the first entry counts; an empty list, or a first entry that is not an object, gives an
    // empty object and so no row.
    return lista.isEmpty() ? QJsonObject{} : lista.first().toObject();
}

// Always answers the four columns, but adds the row only for a non-empty object, so the caller
// gets an empty recordset when there is no beneficiary. A key missing from the object leaves an
// empty string in its column.
void jsBenOscera(db::ProcedureCall& c)
{
    const QJsonObject o = afiliadoDe(c.value(QStringLiteral("@Respuesta")).toString());
    auto fila = std::make_shared<db::Recordset>();
    fila->appendField(QStringLiteral("CODESTADO"), db::adVarChar, 4);
    fila->appendField(QStringLiteral("DESESTADO"), db::adVarChar, 255);
    fila->appendField(QStringLiteral("ApeyNom"), db::adVarChar, 60);
    fila->appendField(QStringLiteral("NroAfil"), db::adVarChar, 20);
    if (!o.isEmpty())
        fila->appendRow({o.value(QStringLiteral("codestado")).toString(), o.value(QStringLiteral("desestado")).toString(),
                         o.value(QStringLiteral("apeynom")).toString(), o.value(QStringLiteral("nro_afil")).toString()});
    c.rows = fila;
}

} // namespace

// Writes the beneficiary rows first and the plan rows second, both into the same catalog.
void datosBeneficiarios(Archivo& base, int codigoObraSocial)
{
    beneficiarios(base);
    planes(base, codigoObraSocial);
}

// The single input takes up to 8000 characters of the service's answer.
void registrarProcedimientosBeneficiarios()
{
    db::registerProcedure(QStringLiteral("NORQ.OL_JSBenOscera"),
                          {{QStringLiteral("@Respuesta"), db::adParamInput, db::adVarChar, 8000}}, jsBenOscera);
}

} // namespace refdb
