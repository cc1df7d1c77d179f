/*
 * Four look-ups over fixed tables: insurers filtered on an open recordset, physicians, practices
 * and orders. Each prepares the typed text the same way, builds a statement in which the typed
 * value is bound, starts the search and delivers the rows or the filtered recordset. atrapa turns
 * any vb::Error into prdFalloBusqueda. The statement texts vary with the insurer number and the
 * list flag; those constants are written into the SQL, while what is typed goes in as values.
 */
#include "search/Busquedas.h"

#include "search/Protocolo.h"
#include "search/Texto.h"

#include "startup/Datos.h"
#include "startup/Estado.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace q {

namespace {

// The preparation the four share: cut at ";", the keyword guard (the search goes on), an empty
// text "%", quotes as "['']"; gBusquedaSTR is emptied.
void preparaTexto(QString& texto)
{
    texto = fncCortaPuntoYComa(texto);
    if (fncTieneClaveSQL(texto))
        texto.clear();
    estado().gBusquedaSTR.clear();
    if (vb::Trim(texto).isEmpty())
        texto = QStringLiteral("%");
    texto = fncComillas(texto);
}

// Only vb::Error becomes a failed search; any other exception propagates to the caller.
template <typename F> void atrapa(F&& busqueda)
{
    try {
        busqueda();
    } catch (const vb::Error& err) {
        prdFalloBusqueda(err.number(), err.description());
    }
}

} // namespace

void prdBuscaOS(QString& texto, const db::RecordsetPtr& rst)
{
    // An empty text returns at once, so the recordset's filter and the last result stay as they
    // were.
    if (vb::Trim(texto).isEmpty())
        return;
    atrapa([&] {
        if (!rst)
            throw vb::Error(vb::errObjectNotSet);
        // The old filter is removed first, so each search filters the whole list and not the
        // previous result.
        rst->setFilter(QString());
        preparaTexto(texto);
        // A criteria text of the list, not SQL: the number is written as read, and a quote of the
        // name is doubled so that it stays inside the quoted text.
        QString filtro;
        if (fncEsNumero(texto)) {
            filtro = QStringLiteral("(Codigo = %1)").arg(fncNumeroEnlazado(texto).toString());
        } else {
            QString t = texto;
            // fncComillas wrote each quote as "['']". Here it becomes two quotes, so a name
            // holding a quote stays inside the quoted filter text.
            t.replace(QStringLiteral("['']"), QStringLiteral("''"));
            filtro = QStringLiteral("(Descripcion like '") + t + QStringLiteral("%')");
        }
        prdIniciaBusqueda();
        // A filter the recordset rejects closes the wait the search opened, then rethrows, so
        // atrapa still reports the failure.
        try {
            rst->setFilter(filtro);
        } catch (...) {
            cierraEspera();
            throw;
        }
        prdEntregaResultado(rst, QString());
    });
}

void prdBuscaMedico(QString& texto, const QString& caption)
{
    // Preparation runs outside atrapa; only the query and its delivery are reported as a failed
    // search.
    preparaTexto(texto);
    atrapa([&] {
        QString sql;
        QVariant valor;
        if (fncEsNumero(texto)) {
            // Only rows with a Null Fecegr are listed. A number matches Matricula exactly; a text
            // goes to LIKE as prepared, so only wildcards it holds, such as an empty entry's "%",
            // widen it.
            sql = QStringLiteral("SELECT     Matricula, Apellidos From norq.MMedicos "
                                 " WHERE     (Matricula = ?) and Fecegr is  null ");
            valor = fncNumeroEnlazado(texto);
        } else {
            sql = QStringLiteral("SELECT Matricula, Apellidos From norq.MMedicos "
                                 " WHERE     (Apellidos like  ?) and Fecegr is  null ");
            valor = texto;
        }
        prdIniciaBusqueda();
        prdEntregaLectura(fncLecturaRst(sql, {valor}), caption);
    });
}

void prdBuscaPractica(QString& texto, int listaPropia, int obraSocial, int institucion, const QString& tipo)
{
    preparaTexto(texto);
    QString origen = QStringLiteral("NORQ.TNomenc");
    QString extra;
    QString condicion;
    db::Params valoresCondicion;
    // For insurers 23 and 33 the rows come from the on-line view, with the insurer's own code
    // column, restricted to the insurer by one more bound value.
    if (obraSocial == 23 || obraSocial == 33) {
        origen = QStringLiteral("NORQ.qryOLBuscaPrac");
        extra = QStringLiteral(", CodPracOb ");
        condicion = QStringLiteral(" and (CodObraSoc = ?) ");
        valoresCondicion.push_back(obraSocial);
    } else if (obraSocial == 20) {
        if (tipo == QStringLiteral("S")) {
            condicion = QStringLiteral(" and  Cod_TipPre = 6");
        } else if (tipo == QStringLiteral("T")) {
            condicion = QStringLiteral(" ");
        } else if (tipo == QStringLiteral("N")) {
            condicion = QStringLiteral("  and  Cod_TipPre in(1,2) ");
        } else {
            condicion = QStringLiteral(" and CodNum = 430101 ");
            texto = QStringLiteral("%");
        }
    }
    atrapa([&] {
        const bool esNumero = fncEsNumero(texto);
        const QVariant valor = esNumero ? fncNumeroEnlazado(texto) : QVariant(texto);
        QString sql;
        db::Params valores;
        // A list flag of -1 joins the institution's authorised practices and binds insurer,
        // institution, then the text. Otherwise the whole source is searched, with a fixed age
        // limit of 999.
        if (listaPropia == -1) {
            sql = QStringLiteral("SELECT  Cod_Practi, Descripcion, CodNum, TNomenc_ID, Grupo_Coseguro, "
                                 " CodSegmento  , NORQ.TInsPracAut.Cod_ObSoc, "
                                 "NORQ.TInsPracAut.ID_MInstituciones, NORQ.TInsPracAut.LimiteEdad, "
                                 "CodSegAutOL  ") +
                  extra + QStringLiteral(" FROM ") + origen +
                  QStringLiteral(" INNER JOIN    NORQ.TInsPracAut ON Cod_Practi = NORQ.TInsPracAut.Cod_Practica "
                                 " WHERE     (NORQ.TInsPracAut.Cod_ObSoc = ?) AND "
                                 " (NORQ.TInsPracAut.ID_MInstituciones = ?) AND ") +
                  (esNumero ? QStringLiteral(" (CodNum = ?)") : QStringLiteral(" (Descripcion like  ?)")) +
                  condicion;
            valores = {obraSocial, institucion, valor};
        } else {
            sql = QStringLiteral("SELECT Cod_Practi, Descripcion, CodNum, TNomenc_ID, "
                                 " Grupo_Coseguro, CodSegmento,  999 as LimiteEdad, CodSegAutOL  ") +
                  extra + QStringLiteral("  From ") + origen +
                  (esNumero ? QStringLiteral(" where CodNum = ?") : QStringLiteral(" where Descripcion like ?")) +
                  condicion;
            valores = {valor};
        }
        // The condition's value goes last, because its marker follows the text test in both
        // statements.
        valores.insert(valores.end(), valoresCondicion.begin(), valoresCondicion.end());
        prdIniciaBusqueda();
        prdEntregaLectura(fncLecturaRst(sql, valores), QStringLiteral("Norq.TNomenc"));
    });
}

void prdBuscaOrden(QString& texto, int obraSocial)
{
    Estado& e = estado();
    atrapa([&] {
        // The flag is read on every call; only the value 1 changes which states are listed.
        e.gWSBonosIAPOS = static_cast<int>(
            vb::Val(fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                  QStringLiteral(" (NombreCpo = 'WSBonosIAPOS')"))
                        .toString()));
        preparaTexto(texto);
        // For insurer 20 with the flag set to 1, state 17 is left out of the listed states.
        const QString estados = obraSocial == 20 && e.gWSBonosIAPOS == 1 ? QStringLiteral(" in(0,7,8,18) ")
                                                                         : QStringLiteral(" in(0,7,8,17,18) ");
        QString planes;
        if (obraSocial == 23)
            planes = QStringLiteral(" and (Cod_Plan = 400) ");
        else if (obraSocial == 3)
            planes = QStringLiteral(" and (Cod_Plan in (60, 70, 80, 81, 82, 90, 91, 92, 1000, 800)) ");
        else if (obraSocial == 13)
            planes = QStringLiteral(" and (Cod_Plan in (5, 50, 51, 52)) ");
        const bool esNumero = fncEsNumero(texto);
        // The order's lines are grouped on their own, where an index of the institution's lines by
        // order gives the groups in order, so the first page streams before every line is read;
        // person and plan are joined to each group after (one row each: the same groups, and the
        // plan filter names the line's plan alone).
        const QString sql =
            QStringLiteral("select C.Nro_Orden, C.Fecha_Autoriza, norq.MPersonas.Nombre_RSocial,"
                           " C.Tipo_Documento as Tipo_Documento, C.Nro_Documento as Nro_Documento, C.estado, "
                           " C.Cod_Plan, norq.TPlanes.Descripcion as DesPlan, C.clase, C.Consumo_ID "
                           " From (select Nro_Orden, Fecha_Autoriza, Tipo_Documento, Nro_Documento, estado, "
                           "Cod_Plan, clase, max(Consumo_ID) as Consumo_ID From norq.Consumo "
                           " where MInstituciones_ID = ? and estado ") +
            estados + (esNumero ? QStringLiteral(" and Nro_Orden = ? ") : QString()) + planes +
            QStringLiteral(" group by Nro_Orden, Fecha_Autoriza, Tipo_Documento, Nro_Documento, estado, "
                           "Cod_Plan, clase) C "
                           " left join norq.MPersonas on C.Tipo_Documento = norq.MPersonas.Tipo_Documento "
                           " and C.Nro_Documento = norq.MPersonas.Nro_Documento "
                           " left join norq.TPlanes on C.Cod_Plan = norq.TPlanes.ID_TPlanes ") +
            (esNumero ? QString() : QStringLiteral(" where norq.MPersonas.Nombre_RSocial like ? "));
        // A number is bound to Nro_Orden; a text is wrapped in "%" on both sides, so it matches
        // anywhere in the person's name.
        const QVariant valor =
            esNumero ? fncNumeroEnlazado(texto) : QVariant(QStringLiteral("%") + texto + QStringLiteral("%"));
        prdIniciaBusqueda();
        // The institution comes first, then the number or the name. The statement holds exactly
        // one more marker: in the subquery for a number, in the outer WHERE for a text.
        prdEntregaLectura(fncLecturaRst(sql, {e.OperadorSesion.gIdInstitucion, valor}),
                          QStringLiteral("Norq.Consumo"));
    });
}

} // namespace q
