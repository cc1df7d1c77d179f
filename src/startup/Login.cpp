/*
 * Checks an operator's entry number and password against AutOperadores and keeps the accepted row
 * for the rest of the program. fncLogin leaves the row's columns in the program-wide lookup lists
 * through estado().fijaResultado, and prdCargaOperadorLogin must run after an accepted login to
 * copy them into OperadorSesion. prdLeeOperador skips the lists and fills OperadorSesion straight
 * from a new query, which holds no ObSIapos column. fncValEntero turns each numeric column into an
 * int for both paths.
 */
#include "startup/Login.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "startup/Datos.h"
#include "startup/Estado.h"

#include <QStringList>

namespace q {

namespace {

// Aliases rather than "norq.AutOperadores.*": a star on a three-part name is outside what both engines
// accept.
const QString kSelectOperador =
    QStringLiteral("SELECT AO.*, C.Nivel"
                   " FROM norq.AutOperadores AO INNER JOIN norq.clases C ON AO.clase_opera = C.clase_opera ");

const QString kColumnaClave = QStringLiteral("claveope");

// The value of a column of the lookup lists, " " when the column is absent.
QString valorCampo(const QString& campo)
{
    const Estado& e = estado();
    const QStringList& campos = e.gCamposLista;
    const QStringList& valores = e.gValoresLista;
    // Bounded by both lists, so mismatched lengths stop at the shorter one; the first name that
    // matches regardless of case wins.
    for (int i = 0; i < campos.size() && i < valores.size(); ++i)
        if (campos[i].compare(campo, Qt::CaseInsensitive) == 0)
            return valores[i];
    // A missing column thus reaches fncValEntero as blank text, not as Null.
    return QStringLiteral(" ");
}

} // namespace

int fncValEntero(const QVariant& valor)
{
    try {
        // Val reads the leading number of the text and CLng rounds it; a value beyond the 32-bit
        // range throws vb::Error, which the catch below turns into 0.
        return static_cast<int>(vb::CLng(vb::Val(fncNulo(valor, false).toString())));
    } catch (const vb::Error&) {
        return 0;
    }
}

bool fncClaveCoincide(const QString& tecleada, const QString& guardada)
{
    // For example, " abc " typed against "ABC" stored is accepted.
    return tecleada.trimmed().toUpper() == guardada.trimmed().toUpper();
}

int fncLogin(int nroIngreso, const QString& clave)
{
    try {
        // The CodObSoc = 20 test sits in the ON clause, so an operator without that row still
        // comes back, with ObSIapos 0 from isnull.
        const QString texto = QStringLiteral(
            "SELECT AO.*, C.Nivel, isnull(TN.CodObSoc, 0) as ObSIapos"
            " FROM norq.AutOperadores AO INNER JOIN norq.clases C ON AO.clase_opera = C.clase_opera "
            " left join norq.TOpObSocNO TN on TN.operadores_ID = AO.operadores_ID "
            " and TN.CodObSoc = 20 "
            " WHERE (((AO.NroIngreso)=?));");
        db::RecordsetPtr rst = fncAbreRst(texto, {nroIngreso});
        if (!rst)
            return LoginFallaConsulta;
        if (rst->bof() || rst->eof())
            return LoginInexistente;
        const QVariant guardada = rst->value(kColumnaClave);
        // A row whose password is Null counts as no operator, so it can never be logged into.
        if (guardada.isNull())
            return LoginInexistente;
        if (!fncClaveCoincide(clave, guardada.toString()))
            return LoginClaveInvalida;

        QStringList campos;
        QStringList valores;
        for (int i = 0; i < rst->fieldCount(); ++i) {
            const QString nombre = rst->field(i).name;
            if (nombre.compare(kColumnaClave, Qt::CaseInsensitive) == 0)
                continue; // the password never goes into the program-wide lookup lists
            campos << nombre;
            valores << fncNulo(rst->value(i), false).toString();
        }
        estado().fijaResultado(campos, valores);
        return LoginAceptado;
    } catch (const vb::Error& err) {
        // A wait that was given up shows its own description; any other error is wrapped with its
        // number.
        desktop::msgBox(
            err.number() == vb::errGivenUp
                ? err.description()
                : QStringLiteral("Error %1 (%2) en procedimiento fncLogin de Módulo de clase clsNorqSisCli")
                      .arg(err.number())
                      .arg(err.description()),
            desktop::Buttons::OK);
        return LoginFallaConsulta;
    }
}

void prdCargaOperadorLogin()
{
    Operador& op = estado().OperadorSesion;
    op.gNomOpe = valorCampo(QStringLiteral("nomope"));
    op.gOperadoresID = fncValEntero(valorCampo(QStringLiteral("operadores_ID")));
    op.gSucursal = fncValEntero(valorCampo(QStringLiteral("cod_sucursal")));
    op.gAgencia = fncValEntero(valorCampo(QStringLiteral("Cod_Agencia")));
    op.gNroIngreso = fncValEntero(valorCampo(QStringLiteral("NroIngreso")));
    // The flag is true only when the join found no row for 20: ObSIapos 20 gives false, 0 gives
    // true.
    op.gAccesoObSoc20 = fncValEntero(valorCampo(QStringLiteral("ObSIapos"))) != 20;
    op.gIdInstitucion = fncValEntero(valorCampo(QStringLiteral("ID_MInstituciones")));
    op.gMatricula = fncValEntero(valorCampo(QStringLiteral("Matricula")));
    op.leido = true;
}

void prdLeeOperador(int nroIngreso)
{
    Operador& op = estado().OperadorSesion;
    db::RecordsetPtr rst =
        fncAbreRst(kSelectOperador + QStringLiteral(" WHERE (((AO.NroIngreso)=?));"), {nroIngreso});
    // A failed query and a missing row are treated alike.
    if (!rst || rst->bof() || rst->eof()) {
        Operador vacio;
        vacio.gNroIngreso = nroIngreso;
        // The access flag comes from the login query alone, so it is carried over into the blank
        // operator.
        vacio.gAccesoObSoc20 = op.gAccesoObSoc20;
        vacio.leido = false;
        op = vacio;
        return;
    }
    auto columna = [&](const char* nombre) { return fncCampoRst(rst, QString::fromLatin1(nombre), false); };
    op.gNomOpe = fncNulo(columna("nomope"), false).toString();
    op.gOperadoresID = fncValEntero(columna("operadores_ID"));
    op.gSucursal = fncValEntero(columna("cod_sucursal"));
    op.gAgencia = fncValEntero(columna("Cod_Agencia"));
    op.gNroIngreso = fncValEntero(columna("NroIngreso"));
    op.gIdInstitucion = fncValEntero(columna("ID_MInstituciones"));
    op.gMatricula = fncValEntero(columna("Matricula"));
    op.leido = true;
}

} // namespace q
