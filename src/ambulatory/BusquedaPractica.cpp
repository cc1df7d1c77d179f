/*
 * Looks up a request's practice, diagnosis and monthly-maximum control through the program's
 * shared search state. Each search clears the found flag and the error pair (gErrNro2, gErrTexto2)
 * first, runs, and reads the row into a LectorCampos only when gEncontroSN says a row was picked.
 * A search that found nothing or failed yields std::nullopt or an empty response rather than
 * partial data. Failures are left in the shared error state for the caller to report.
 */
#include "ambulatory/BusquedaPractica.h"

#include "binding/Campos.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "search/Busqueda.h"
#include "search/Busquedas.h"
#include "search/Protocolo.h"
#include "search/Texto.h"
#include "startup/Datos.h"
#include "startup/Estado.h"

#include <cmath>

namespace q {

namespace {

// A value of the result read as the look-ups hand it: Null or empty is one blank.
QString valor(const LectorCampos& l, const char* nombre)
{
    const QString v = l.fncValorCampo(QString::fromLatin1(nombre));
    return v.isEmpty() ? QStringLiteral(" ") : v;
}

template <class T> T numero(const LectorCampos& l, const char* nombre)
{
    // Goes through valor, so an empty field is read as Val(" ") and gives 0: an empty CantMax
    // becomes 0.
    return static_cast<T>(vb::Val(valor(l, nombre)));
}

} // namespace

bool fncListaPropia(int obraSocial, int institucion)
{
    bool fallo = false;
    const QVariant propia = fncBuscaValor(QStringLiteral("TInsPracAut"), QStringLiteral("Cod_ObSoc"),
                                          QStringLiteral("  (Cod_ObSoc = ?) AND (ID_MInstituciones = ?)"), {},
                                          {obraSocial, institucion}, fallo);
    // Own list only when the look-up ran without failure and returned a non-blank code; a failed
    // look-up counts as no own list.
    return !fallo && !propia.toString().trimmed().isEmpty();
}

std::optional<PracticaHallada> fncBuscaPractica(const QString& escrito, bool listaPropia, int obraSocial,
                                                int institucion, const QString& NoConvSN)
{
    Estado& e = estado();
    QString texto = fncPreparaBusqueda(escrito, true);
    e.gEncontroSN = false;
    prdLimpiaErroresBusqueda();
    // The own-list choice travels as -1 or 0.
    prdBuscaPractica(texto, listaPropia ? -1 : 0, obraSocial, institucion, NoConvSN);
    if (!e.gEncontroSN) {
        // A table that could not be read is not "not found": the reason goes on in ErrorProceso.
        fncBusquedaFallida();
        return std::nullopt;
    }
    LectorCampos l;
    l.prdArmaCampos();
    PracticaHallada p;
    p.Cod_Practi = l.fncValorCampo(QStringLiteral("Cod_Practi"));
    p.CodPracOb = l.fncValorCampo(QStringLiteral("CodPracOb"));
    p.Descripcion = l.fncValorCampo(QStringLiteral("Descripcion"));
    p.CodNum = l.fncValorCampo(QStringLiteral("CodNum"));
    p.CodSegmento = l.fncValorCampo(QStringLiteral("CodSegmento"));
    p.CodSegAutOL = l.fncValorCampo(QStringLiteral("CodSegAutOL"));
    // Rounded half to even: 64.5 gives 64 and 65.5 gives 66. An empty field gives 0, which
    // fncSuperaEdad treats as no limit.
    p.limiteEdad = static_cast<int>(vb::roundHalfEven(vb::Val(l.fncValorCampo(QStringLiteral("LimiteEdad")))));
    return p;
}

std::optional<std::map<QString, QString>> fncCodigosObraSocial(int obraSocial, const QStringList& practicas)
{
    // Keyed by the trimmed practice code. A practice with no row gets no entry, and a null code is
    // stored as an empty string.
    std::map<QString, QString> codigos;
    // Only insurer 23's request reads the code.
    if (obraSocial != 23)
        return codigos;
    try {
        for (const QString& escrito : practicas) {
            const QString practica = escrito.trimmed();
            // Blank and repeated practices are skipped, so each code is queried once.
            if (practica.isEmpty() || codigos.count(practica) != 0)
                continue;
            const db::RecordsetPtr rst = fncAbreRst(
                QStringLiteral("SELECT CodPracOb FROM NORQ.qryOLBuscaPrac WHERE (Cod_Practi = ?) AND "
                               "(CodObraSoc = ?)"),
                {practica, obraSocial});
            // A recordset that could not be opened fails the whole call: std::nullopt, not a
            // partial map.
            if (!rst)
                return std::nullopt;
            if (!rst->eof())
                codigos[practica] = rst->value(0).isNull() ? QString() : rst->value(0).toString().trimmed();
        }
    } catch (const vb::Error& err) {
        prdFijaErrorAcceso(err);
        return std::nullopt;
    }
    return codigos;
}

bool fncSuperaEdad(int limiteEdad, const QString& edad)
{
    // With limit 65, age "66" exceeds it and "65" does not. A limit of 0 or less never exceeds.
    return limiteEdad > 0 && vb::Val(edad.trimmed()) > limiteEdad;
}

std::optional<DiagnosticoHallado> fncBuscaDiagnostico(const QString& escrito)
{
    Estado& e = estado();
    QString texto = fncPreparaBusqueda(escrito);
    BusquedaTabla b;
    b.tabla = QStringLiteral("norq.busDiagnostico");
    b.campoCodigo = QStringLiteral("ID_TDiagnostico");
    b.campoTexto = QStringLiteral("CodCIE10");
    b.campoAlt = QStringLiteral("Descripcion");
    b.caption = QStringLiteral("Diagnósticos");
    b.limite = 5000;
    e.gEncontroSN = false;
    prdLimpiaErroresBusqueda();
    prdBuscar(b, texto);
    if (!fncEncontroOAvisa(QStringLiteral("No se pudo buscar el diagnóstico")))
        return std::nullopt;
    LectorCampos l;
    l.prdArmaCampos();
    return DiagnosticoHallado{l.fncValorCampo(QStringLiteral("ID_TDiagnostico")),
                              l.fncValorCampo(QStringLiteral("Descripcion"))};
}

CtrlMaxRespuesta prdControlMaximos(int institucion, const QString& practica)
{
    CtrlMaxRespuesta r;
    Estado& e = estado();
    // Its caller reads ErrorProceso for its failure: none is left from an earlier step.
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    // No institution or a blank practice returns the default response without searching, with the
    // errors already cleared.
    if (institucion == 0 || practica.trimmed().isEmpty())
        return r;
    try {
        e.gEncontroSN = false;
        prdBuscaSPParam(QStringLiteral("norq.OL_CtrlMax"), {institucion, practica.trimmed()},
                        QStringLiteral("Valida Cantidades Maximas"));
        // Nothing found leaves the default response and no error.
        if (!e.gEncontroSN)
            return r;
        LectorCampos l;
        l.prdArmaCampos();
        r.ControlaSN = valor(l, "ControlaSN");
        r.Titulo = valor(l, "Titulo");
        r.Mensaje = valor(l, "Mensaje");
        r.CantMax = numero<qint16>(l, "CantMax");
        r.CantMes = numero<qint16>(l, "CantMes");
        r.Resta = numero<qint16>(l, "Resta");
        r.Color = numero<quint8>(l, "Color");
        r.SuperaCtlMax = numero<quint8>(l, "SuperaCtlMax");
    } catch (const vb::Error& err) {
        e.gErrNro2 = err.number();
        e.gErrTexto2 = err.description();
        // A failure returns a default response, dropping any fields already read. The error number
        // and text stay for the caller; a non-VB exception is recorded as -1.
        return {};
    } catch (const std::exception& err) {
        e.gErrNro2 = -1;
        e.gErrTexto2 = QString::fromLocal8Bit(err.what());
        return {};
    }
    return r;
}

bool fncControlaMaximos(int CtrlMax, const QString& practica, const QString& plan)
{
    // The control applies only when CtrlMax is set, the practice is not blank and the plan is not
    // 2. A plan " 2 " trims to 2 and skips the control.
    return CtrlMax != 0 && !practica.trimmed().isEmpty() && vb::Val(plan.trimmed()) != 2;
}

} // namespace q
