// Demo rows of the insurer catalogs for the look-ups (physicians, practices, diagnoses, places,
// beneficiaries for none, one and several matches, a quote and a "~" inside a value) and the
// stand-ins of the beneficiary procedures.
#include "refdb/Archivo.h"
#include "refdb/Partes.h"

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/vb/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <array>

namespace refdb {

namespace {

// Seeds the look-up catalogs from fixed tables and answers three beneficiary procedures.
// datosBusqueda writes physicians, practices (plus the insurer's own codes for insurers 23 and
// 33), diagnoses, floors, internment types and agreements, then the beneficiaries in three linked
// rows each. The two search procedures build one SELECT from kColumnasBenef and the condition that
// condicionBenef picks by @Tipo; condicionBenef pushes its bound values in the same order as its
// placeholders. The plan variant narrows the search to plans listed in TPlanes. prd_IaposValBen
// parses a JSON answer, writes each beneficiary into a new table named by the caller and records
// it in AfilWS.
struct Medico {
    int matricula;
    const char* apellidos;
    const char* egreso; // leaving date; nullptr: active
};

// Several GARCIA (one gone), one LOPEZ, a quote and a "~" inside a name.
constexpr std::array<Medico, 7> kMedicos = {{
    {1001, "GARCIA ALBERTO", nullptr},
    {1002, "GARCIA BEATRIZ", nullptr},
    {1003, "GARCIA CARLOS", "2020-06-30 00:00:00"},
    {1004, "LOPEZ DANIEL", nullptr},
    {1005, "O'BRIEN ELENA", nullptr},
    {1006, "RUIZ~PAZ FEDERICO", nullptr},
    {12345, "MEDICO DEL OPERADOR", nullptr},
}};

struct Practica {
    const char* codigo;
    const char* descripcion;
    // Numeric form of the code, stored as CodNum and also used to build the insurer's code.
    int codNum;
    int segmento;
    int tipoPre;
};

// One description holds a quote, so the inserts must bind it rather than splice it into the SQL.
constexpr std::array<Practica, 10> kPracticas = {{
    {"42.01.01", "CONSULTA MEDICA", 420101, 1, 1},
    {"42.01.02", "CONSULTA MEDICA DOMICILIARIA", 420102, 1, 1},
    {"34.02.01", "RADIOGRAFIA DE TORAX", 340201, 2, 2},
    {"34.03.05", "ECOGRAFIA ABDOMINAL", 340305, 2, 2},
    {"66.01.01", "HEMOGRAMA", 660101, 3, 2},
    {"66.02.11", "GLUCEMIA", 660211, 3, 2},
    {"17.01.01", "ELECTROCARDIOGRAMA", 170101, 2, 1},
    {"43.01.01", "INTERNACION CLINICA", 430101, 4, 3},
    {"90.01.01", "SESION DE KINESIOLOGIA", 900101, 5, 6},
    {"25.01.01", "PRACTICA D'ORIGEN", 250101, 5, 1},
}};

struct Diagnostico {
    int id;
    const char* cie10;
    const char* descripcion;
};

// One description holds a quote, and one entry has a "~" in both its code and its description.
constexpr std::array<Diagnostico, 6> kDiagnosticos = {{
    {1850, "J18.9", "NEUMONIA"},
    {1851, "J18.0", "BRONCONEUMONIA"},
    {2001, "I10", "HIPERTENSION ESENCIAL"},
    {2002, "E11.9", "DIABETES TIPO 2"},
    {2003, "S82.6", "FRACTURA D'MALEOLO"},
    {2004, "R50~9", "FIEBRE~NO ESPECIFICADA"},
}};

struct Beneficiario {
    int nroDoc;
    const char* nombre;
    // Stored as given rather than derived from the document; one of them ends in "/01".
    const char* nroAfil;
    int plan;
    // Coverage state text written to sdt_cob; nullptr for the beneficiaries that have none.
    const char* sdtCob;
};

// ZUBELDIA: several; ZAPATA: one; the "~" inside a name; no one under "XX".
constexpr std::array<Beneficiario, 5> kBeneficiarios = {{
    {14111222, "ZUBELDIA ANA", "14111222/00", 1, nullptr},
    {14111223, "ZUBELDIA JUAN", "14111223/00", 2, "[3:AFILIADO DADO DE BAJA]"},
    {14111224, "ZUBELDIA LUIS", "14111224/01", 1, nullptr},
    {15222333, "ZAPATA ROQUE", "15222333/00", 3, nullptr},
    {16333444, "PAZ~ROJAS ELSA", "16333444/00", 2, nullptr},
}};

void agregarBeneficiarios(Archivo& base)
{
    // Same three linked rows as the eligibility cases: the person, the beneficiary, then the data
    // row under the key read back from MBeneficiarios. Each beneficiary is its own holder and has
    // AutorizaPlanSN set to 1.
    for (const Beneficiario& b : kBeneficiarios) {
        base.exec(QStringLiteral("INSERT INTO MPersonas (Tipo_Documento, Nro_Documento, Nombre_RSocial, Fecha_Nac, "
                                 "Sexo, Domicilio) VALUES (1, ?, ?, '1970-04-12 00:00:00', 'F', 'BELGRANO 55')"),
                  {b.nroDoc, texto(b.nombre)});
        base.exec(QStringLiteral("INSERT INTO MBeneficiarios (Tipo_Documento, Nro_Documento, NroAfil, Cod_Plan, "
                                 "Fecha_Alta) VALUES (1, ?, ?, ?, '2016-02-01 00:00:00')"),
                  {b.nroDoc, texto(b.nroAfil), b.plan});
        const QVariant id = base.valor(
            QStringLiteral("SELECT MBeneficiarios_ID FROM MBeneficiarios WHERE Tipo_Documento = 1 AND Nro_Documento = ?"),
            {b.nroDoc});
        base.exec(QStringLiteral("INSERT INTO MBenefDatos (MBeneficiarios_ID, sdt_cob, CoseguroSN, CarenciaSN, "
                                 "Fecha_Carencia, CtrlMedFlia, Tipo_DocTit, Nro_DocTit, AutorizaPlanSN) "
                                 "VALUES (?, ?, 'True', 'False', '2016-02-01 00:00:00', 0, 1, ?, 1)"),
                  {id, texto(b.sdtCob), b.nroDoc});
    }
}

// The columns every beneficiary procedure answers, in this order.
const char* const kColumnasBenef =
    "SELECT CAST(B.MBeneficiarios_ID AS int) AS MBeneficiarios_id, CAST(B.NroAfil AS varchar(20)) AS NroAfil, "
    "CAST(B.Tipo_Documento AS tinyint) AS TipoDoc, CAST(B.Nro_Documento AS int) AS NroDoc, "
    "CAST(P.Nombre_RSocial AS varchar(60)) AS Apenom, "
    "CAST(CAST(strftime('%Y', GETDATE()) AS int) - CAST(strftime('%Y', P.Fecha_Nac) AS int) - "
    "(strftime('%m-%d', GETDATE()) < strftime('%m-%d', P.Fecha_Nac)) AS smallint) AS Edad, "
    "CAST(B.Cod_Plan AS smallint) AS Cod_Plan, CAST(T.Descripcion AS varchar(40)) AS DesPlan, "
    "X.Medico, X.Matricula, X.Credencial, X.Discapacidad, X.TipoAfil, X.FechaParto, X.Tipo_DocTit, "
    "X.Nro_DocTit, X.sdt_cob, X.SubRoga, X.AutorizaPlanSN, X.MsjAutorizaPlanSN, "
    "X.Fecha_Cobertura, B.Fecha_Baja AS FechaBaja, "
    "X.MensajeAuto, X.CoseguroSN, X.Cod_PlanCos, X.FechaHasta_PlanCos, X.CtrlMedFlia, X.CarenciaSN, "
    "X.Fecha_Carencia, X.DesPlanColFar, X.PlanColFarm "
    "FROM NORQ.MBeneficiarios B "
    "INNER JOIN NORQ.MPersonas P ON P.Tipo_Documento = B.Tipo_Documento AND P.Nro_Documento = B.Nro_Documento "
    "LEFT JOIN NORQ.TPlanes T ON T.Cod_Plan = B.Cod_Plan "
    "LEFT JOIN NORQ.MBenefDatos X ON X.MBeneficiarios_ID = B.MBeneficiarios_ID ";

bool sinComodines(const QString& patron)
{
    // True when the text holds none of the LIKE wildcards %, _ or [. condicionBenef applies it
    // both to whole values and to single characters.
    return !patron.contains(u'%') && !patron.contains(u'_') && !patron.contains(u'[');
}

// The condition of one search kind, on the indexes: a document, an affiliate number, the start of
// a name (a range on the name's index, the pattern checked after), or the beneficiary's key.
QString condicionBenef(int tipo, const QString& valor, db::Params& valores)
{
    // Each case pushes exactly the values its placeholders need, in placeholder order, so that
    // datosBenef can bind them as they are.
    switch (tipo) {
    case 1:
        // A value that is not a number converts to 0 after trimming: " 14111222 " gives 14111222,
        // while "abc" gives 0.
        valores.push_back(valor.trimmed().toLongLong());
        return QStringLiteral("B.Nro_Documento = ?");
    case 2:
        valores.push_back(valor);
        // A plain number is compared exactly; a number with a wildcard, e.g. "141112%", goes
        // through LIKE with the same bound value.
        return sinComodines(valor) ? QStringLiteral("B.NroAfil = ?") : QStringLiteral("B.NroAfil LIKE ?");
    case 3:
        valores.push_back(valor.trimmed().toLongLong());
        return QStringLiteral("B.MBeneficiarios_ID = ?");
    default: {
        // The server compares names under a case-insensitive collation, "ñ" and "Ñ" alike. The
        // embedded NOCASE folds ASCII letters only: the index range takes the pattern's start up to
        // its first wildcard or other letter, and the pattern itself is matched with full case
        // folding (the engine's regexp() is the LIKE of the server).
        qsizetype n = 0;
        // n counts the leading characters that are ASCII and not wildcards: "ZUB%" gives 3, while
        // "%ZUB" or a name starting with a non-ASCII letter gives 0.
        while (n < valor.size() && valor[n].unicode() < 0x80 && sinComodines(valor.at(n)))
            ++n;
        QString condicion;
        // With no usable prefix no range is added, and the pattern alone filters the rows.
        if (n > 0) {
            valores.push_back(valor.left(n));
            // Appending U+FFFF makes the upper bound sort after every name that starts with the
            // prefix, so "ZUB%" scans the names from "ZUB" up to "ZUB" followed by U+FFFF.
            valores.push_back(valor.left(n) + QChar(0xFFFF));
            condicion = QStringLiteral("P.Nombre_RSocial >= ? AND P.Nombre_RSocial < ? AND ");
        }
        // The whole pattern is bound last, matching the regexp placeholder that always ends the
        // condition.
        valores.push_back(valor);
        return condicion + QStringLiteral("regexp(?, P.Nombre_RSocial)");
    }
    }
}

void datosBenef(db::ProcedureCall& c, bool porPlan)
{
    db::Params valores;
    // A condition always follows WHERE, since condicionBenef returns one for any @Tipo, including
    // unknown ones, which fall to the name search.
    QString sql = QString::fromLatin1(kColumnasBenef) + QStringLiteral("WHERE ") +
                  condicionBenef(c.value(QStringLiteral("@Tipo")).toInt(), c.value(QStringLiteral("@Valor")).toString(),
                                 valores);
    // The plan variant keeps only the beneficiaries whose plan code appears in TPlanes.
    if (porPlan)
        sql += QStringLiteral(" AND B.Cod_Plan IN (SELECT Cod_Plan FROM NORQ.TPlanes)");
    c.returnQuery(sql, valores);
}

// The IAPOS answer's beneficiaries: a list of objects, an object holding one, or one object. An
// answer that is not JSON fails, as the server's JSON reading does.
QJsonArray afiliadosDe(const QString& respuesta)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(respuesta.toUtf8(), &error);
    // The message carries the parser's offset into the UTF-8 bytes of the answer.
    if (error.error != QJsonParseError::NoError)
        throw vb::Error(-2147217900,
                        QStringLiteral("JSON text is not properly formatted. Unexpected character "
                                       "is found at position %1.")
                            .arg(error.offset));
    // A top-level array is taken whole, each element being one beneficiary.
    if (doc.isArray())
        return doc.array();
    // A document that is neither an array nor an object yields no beneficiaries.
    if (!doc.isObject())
        return {};
    const QJsonObject o = doc.object();
    // The first array member met while iterating wins, e.g. {"afiliados":[...]} gives that array;
    // all other members are ignored.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it->isArray())
            return it->toArray();
    // An object with no array member is taken as a single beneficiary.
    return QJsonArray{o};
}

// The order sets both the new table's columns and the positions recuerdaAfiliado reads: 0 the
// affiliate number, 1 the name, 2 the document number and 3 the document type.
constexpr std::array<const char*, 8> kColumnasIapos = {"nroafil", "Apenom",  "NroDoc", "TipoDoc",
                                                       "Cod_Plan", "DesPlan", "Edad",   "sdt_cob"};

// A beneficiary the service answered is remembered under its document, as the insurer's own
// service's are (AfilWS): the orders authorised for it print it, not whoever the register holds
// under that number. `fila` holds the answer's columns in kColumnasIapos order.
void recuerdaAfiliado(db::Connection& cnn, const db::Params& fila)
{
    // A row is skipped unless both its type and its number parse as integers; a column the answer
    // lacked holds NULL, which reads as empty text and fails to parse.
    bool tipoOk = false;
    bool nroOk = false;
    const int tipo = fila[3].toString().trimmed().toInt(&tipoOk);
    const qint64 nro = fila[2].toString().trimmed().toLongLong(&nroOk);
    if (!tipoOk || !nroOk)
        return;
    // Deleting first keeps a single row per document, so a later answer replaces an earlier one.
    cnn.execute(QStringLiteral("DELETE FROM norq.AfilWS WHERE Tipo_Documento = ? AND Nro_Documento = ?"),
                {tipo, nro});
    cnn.execute(QStringLiteral("INSERT INTO norq.AfilWS (NroAfil, Tipo_Documento, Nro_Documento, ApeyNom) "
                               "VALUES (?, ?, ?, ?)"),
                {fila[0], tipo, nro, fila[1]});
}

// Loads the answer into a new table of the given name (letters and digits only).
void iaposValBen(db::ProcedureCall& c)
{
    // The table name is checked before any SQL is built, because it is pasted into the statements
    // inside brackets.
    const QString tabla = c.value(QStringLiteral("@Tabla")).toString();
    static const QRegularExpression soloAlfanumerico(QStringLiteral("^[A-Za-z0-9]{1,100}$"));
    // A name that is empty, longer than 100 characters or holds anything but ASCII letters and
    // digits raises an error, and nothing is created.
    if (!soloAlfanumerico.match(tabla).hasMatch())
        throw vb::Error(-2147217900, QStringLiteral("Nombre de tabla no valido: ") + tabla);
    // Text that is not JSON fails here, before the table exists.
    const QJsonArray afiliados = afiliadosDe(c.value(QStringLiteral("@Respuesta")).toString());
    QString columnas;
    for (const char* col : kColumnasIapos)
        columnas += (columnas.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(col) +
                    QStringLiteral(" varchar(255)");
    // Every column is a varchar(255) named after kColumnasIapos; the table is created even when
    // the answer lists no beneficiary.
    c.connection.execute(QStringLiteral("CREATE TABLE norq.[") + tabla + QStringLiteral("] (") + columnas + u')');
    const QString insercion = QStringLiteral("INSERT INTO norq.[") + tabla + QStringLiteral("] VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const QJsonValue& v : afiliados) {
        const QJsonObject o = v.toObject();
        db::Params fila;
        for (const char* col : kColumnasIapos) {
            QVariant valor = nulo();
            // Keys match the column names regardless of case, e.g. "NROAFIL" fills nroafil. A
            // column with no matching key stays NULL, and any value found is stored as text.
            for (auto it = o.begin(); it != o.end(); ++it)
                if (it.key().compare(QString::fromLatin1(col), Qt::CaseInsensitive) == 0)
                    valor = it->toVariant().toString();
            fila.push_back(valor);
        }
        // Each beneficiary is written to the new table and then remembered in AfilWS, one at a
        // time.
        c.connection.execute(insercion, fila);
        recuerdaAfiliado(c.connection, fila);
    }
}

db::ProcedureParameter entrada(const char* nombre, int tipo, int largo = 0)
{
    return {QString::fromLatin1(nombre), db::adParamInput, tipo, largo};
}

} // namespace

void datosBusqueda(Archivo& base, int codigoObraSocial)
{
    // Each physician binds its leaving date as given, with nullptr for the active ones.
    for (const Medico& m : kMedicos)
        base.exec(QStringLiteral("INSERT INTO MMedicos (Matricula, Apellidos, Fecegr) VALUES (?, ?, ?)"),
                  {m.matricula, texto(m.apellidos), texto(m.egreso)});
    for (const Practica& p : kPracticas) {
        // The segment fills both CodSegmento and CodSegAutOL, while the coinsurance group and
        // TipoInte are 0 for every practice.
        base.exec(QStringLiteral("INSERT INTO TNomenc (Cod_Practi, Descripcion, CodNum, Grupo_Coseguro, CodSegmento, "
                                 "CodSegAutOL, TipoInte, Cod_TipPre) VALUES (?, ?, ?, 0, ?, ?, 0, ?)"),
                  {texto(p.codigo), texto(p.descripcion), p.codNum, p.segmento, p.segmento, p.tipoPre});
        // Only insurers 23 and 33 get their own practice code, built as "OB" plus the numeric
        // code, e.g. 420101 gives "OB420101".
        if (codigoObraSocial == 23 || codigoObraSocial == 33)
            base.exec(QStringLiteral("INSERT INTO TNomencOS (CodObraSoc, Cod_Practi, CodPracOb) VALUES (?, ?, ?)"),
                      {codigoObraSocial, texto(p.codigo), QStringLiteral("OB%1").arg(p.codNum)});
    }
    for (const Diagnostico& d : kDiagnosticos)
        base.exec(QStringLiteral("INSERT INTO TDiagnostico (ID_TDiagnostico, CodCIE10, Descripcion) VALUES (?, ?, ?)"),
                  {d.id, texto(d.cie10), texto(d.descripcion)});
    base.exec(QStringLiteral("INSERT INTO TPiso (Codigo, Descripcion) VALUES (1, 'PISO 1 CLINICA'), "
                             "(2, 'PISO 2 CIRUGIA'), (3, 'TERAPIA INTENSIVA')"));
    // Type 3 is the only internment type with AutorizaSn set, and 99 the only one with OMS set.
    base.exec(QStringLiteral("INSERT INTO TTipoInterna (TipoInterna, Interna, AutorizaSn, OMS) VALUES "
                             "(1, 'CLINICA', 0, 0), (2, 'QUIRURGICA', 0, 0), (3, 'PSIQUIATRICA', 1, 0), "
                             "(99, 'SEGUN OMS', 0, 1)"));
    base.exec(QStringLiteral("INSERT INTO TObraSoc (Codigo, Descripcion) VALUES (1, 'CONVENIO GENERAL'), "
                             "(2, 'CONVENIO ESPECIAL')"));
    // The beneficiaries are the same for every insurer; only the practice codes above depend on
    // it.
    agregarBeneficiarios(base);
}

void registrarProcedimientosBusqueda()
{
    // The three parameters shared by both search procedures.
    const std::vector<db::ProcedureParameter> benef = {
        entrada("@Tipo", db::adInteger), entrada("@Valor", db::adVarChar, 60), entrada("@NroInterno", db::adInteger)};
    db::registerProcedure(QStringLiteral("NORQ.qryDatosBenef"), benef,
                          [](db::ProcedureCall& c) { datosBenef(c, false); });
    // The plan variant copies them and adds @CodObSoc as a fourth parameter.
    std::vector<db::ProcedureParameter> benefPlan = benef;
    benefPlan.push_back(entrada("@CodObSoc", db::adInteger));
    db::registerProcedure(QStringLiteral("NORQ.qryDatosBenefFPlan"), benefPlan,
                          [](db::ProcedureCall& c) { datosBenef(c, true); });
    // @Respuesta takes the answer text and @Tabla the name of the table to create.
    db::registerProcedure(QStringLiteral("NORQ.prd_IaposValBen"),
                          {entrada("@Respuesta", db::adVarChar, 8000), entrada("@Tabla", db::adVarChar, 100)},
                          iaposValBen);
}

} // namespace refdb
