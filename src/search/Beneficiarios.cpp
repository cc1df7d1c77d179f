/*
 * Runs beneficiary look-ups through stored procedures and, for one insurer, through a web service.
 * buscaBeneficiario prepares the typed text and passes it, with the arguments fncArgumentosBenef
 * binds, to prdBuscaSP. prdValidaBenefIapos asks service 4 and loads the answer into a temporary
 * table named by fncNombreTablaTmpWS. It then searches that table with prdBuscar and drops it. The
 * table's name lives in gTablaTmpWS, which dropTablaTmpWS empties after dropping, so a second drop
 * does nothing.
 */
#include "search/Beneficiarios.h"

#include "search/Busqueda.h"
#include "search/Protocolo.h"
#include "search/Texto.h"

#include "remote/LlamaWS.h"
#include "remote/Servicios.h"
#include "startup/Datos.h"
#include "startup/EsperaBloqueo.h"
#include "startup/Estado.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace q {

namespace {

const QString kSinWS = QStringLiteral("Error al conectar al Web Service");

QString sinBarras(const QString& texto)
{
    QString t = texto;
    return t.remove(u'/');
}

void buscaBeneficiario(const QString& procedimiento, QString& texto, const QString& caption, int modo,
                       int nroInterno, int codigoObraSocial, bool conCodigo)
{
    // The guard acts before anything else: the error fields and the last result are left
    // untouched.
    if (fncTieneClaveSQL(texto)) {
        texto.clear();
        return;
    }
    // Decided on the raw text, before the "%" and quote handling, so a number broken by slashes is
    // still recognised once they are gone.
    const bool numeroSinBarras = fncEsNumero(sinBarras(texto));
    Estado& e = estado();
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    if (vb::Trim(texto).isEmpty())
        texto = QStringLiteral("%");
    texto = fncComillas(texto);
    prdBuscaSP(procedimiento,
               fncArgumentosBenef(texto, numeroSinBarras, modo, nroInterno, codigoObraSocial, conCodigo),
               caption);
}

void dropTablaTmpWS()
{
    Estado& e = estado();
    if (vb::Trim(e.gTablaTmpWS).isEmpty())
        return;
    // Bracketed because the built name, letters and digits only, may begin with a digit.
    fncEjecutaSQL(QStringLiteral("drop table norq.[") + e.gTablaTmpWS + u']');
    e.gTablaTmpWS.clear();
}

} // namespace

db::Params fncArgumentosBenef(const QString& texto, bool numeroSinBarras, int modo, int nroInterno,
                              int codigoObraSocial, bool conCodigo)
{
    // Example: "12345678" is a number, kind 1; "123456/01" becomes a number only without its
    // slash, kind 2; a surname is neither, kind 0. Mode 3 overrides them all.
    int tipo = 0;
    if (modo == 3)
        tipo = 3;
    else if (fncEsNumero(texto))
        tipo = 1;
    else if (numeroSinBarras && (modo == 1 || vb::Trim(texto).size() > 12))
        tipo = 2;
    // A shorter slashed number under another mode would go unquoted after "1, " (no caller asks
    // for it): it is searched as the affiliate number it is.
    else if (numeroSinBarras)
        tipo = 2;
    // The insurer code is appended last, only for the plan-filtered procedure, which takes one
    // more parameter.
    db::Params valores{tipo, texto, nroInterno};
    if (conCodigo)
        valores.push_back(codigoObraSocial);
    return valores;
}

void prdBuscaBenefPlan(const QString& procedimiento, QString& texto, const QString& caption, int modo,
                       int nroInterno, int codigoObraSocial)
{
    buscaBeneficiario(procedimiento, texto, caption, modo, nroInterno, codigoObraSocial, true);
}

void prdBuscaBenef(const QString& procedimiento, QString& texto, const QString& caption, int modo,
                   int nroInterno)
{
    buscaBeneficiario(procedimiento, texto, caption, modo, nroInterno, 0, false);
}

QString fncNombreTablaTmpWS(const QDateTime& cuando, int operador)
{
    QString nombre = vb::CStr(QVariant(cuando));
    // Keeps only ASCII letters and digits: spaces, slashes, colons and any non-ASCII character of
    // the date-time text are dropped before the operator id and "Tmpws".
    nombre.removeIf([](QChar c) { return !(c.isLetterOrNumber() && c.unicode() < 128); });
    return nombre + QString::number(operador) + QStringLiteral("Tmpws");
}

bool prdValidaBenefIapos(const QString& procedimiento, QString& afiliado, const QString& fecha)
{
    Q_UNUSED(fecha);
    Estado& e = estado();
    // A table left by a previous search is dropped before a new name replaces it.
    dropTablaTmpWS();
    e.gTablaTmpWS = fncNombreTablaTmpWS(QDateTime::currentDateTime(), e.OperadorSesion.gOperadoresID);
    // A tripped guard clears the text and returns true without calling the service.
    if (fncTieneClaveSQL(afiliado)) {
        afiliado.clear();
        return true;
    }
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    if (vb::Trim(afiliado).isEmpty())
        afiliado = QStringLiteral("%");
    afiliado = vb::Trim(fncComillas(afiliado));

    // The beneficiaries NORQ.prd_IaposValBen loads are searched by their number: an answer without
    // one (a fault, an empty object, another document) is a failed service; an empty list is nobody.
    QString respuesta = fncLlamaWS(4, web::formulario({{QStringLiteral("nro_afil"), afiliado.toUpper()}}),
                                   QStringLiteral("20"), {{QStringLiteral("nroafil"), web::Campo::Dato}});
    if (vb::Trim(respuesta).isEmpty()) {
        desktop::msgBox(web::conMotivo(kSinWS), desktop::Buttons::OK, desktop::Icon::Critical);
        dropTablaTmpWS();
        e.gEncontroSN = false;
        return false;
    }
    // Single quotes of the answer become spaces before it is handed to the procedure as a bound
    // value.
    respuesta.replace(u'\'', u' ');
    prdBuscaSP(procedimiento, {respuesta, e.gTablaTmpWS}, QStringLiteral("Beneficiarios"));
    // prdBuscaSP reports a failure through gErrNro2, which was zeroed above, so any non-zero value
    // here comes from this load.
    if (e.gErrNro2 != 0) {
        // An answer the procedure could not load (not what the service sends: an error page, a cut
        // text) is a failed service, not a beneficiary unknown to it; a wait given up is neither.
        if (e.gErrNro2 == vb::errGivenUp) {
            avisaAbandono();
        } else {
            web::fijaFallaEvaluacion(nombreWS(4), respuesta);
            desktop::msgBox(web::conMotivo(kSinWS), desktop::Buttons::OK, desktop::Icon::Critical);
        }
        dropTablaTmpWS();
        e.gEncontroSN = false;
        return false;
    }

    // A leading non-digit, such as the "%" an empty entry became, is removed; prdBuscar then turns
    // an empty text back into "%".
    if (!afiliado.isEmpty() && !afiliado.at(0).isDigit())
        afiliado.remove(0, 1);
    const QString campo = QStringLiteral("nroafil");
    BusquedaTabla b;
    b.tabla = QStringLiteral("norq.[") + e.gTablaTmpWS + u']';
    b.campoCodigo = campo;
    b.campoTexto = campo;
    b.campoAlt = campo;
    b.caption = QStringLiteral("Beneficiarios");
    b.limite = 5000;
    prdBuscar(b, afiliado);
    // prdBuscar catches its own errors, so the table is dropped whether or not the search
    // succeeded.
    dropTablaTmpWS();
    return true;
}

} // namespace q
