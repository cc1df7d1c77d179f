/*
 * Runs the generic look-ups and reports their outcome through the protocol functions. prdBuscaSP
 * records the procedure name, starts the search and delivers the rows of fncLecturaSP. prdBuscar
 * prepares the typed text, builds the statement with fncSentenciaBuscar and delivers the rows of
 * fncLecturaRst. In both, a vb::Error becomes prdFalloBusqueda with its number and description,
 * and gBusquedaSTR holds what ran.
 */
#include "search/Busqueda.h"

#include "search/Protocolo.h"
#include "search/Texto.h"

#include "startup/Datos.h"
#include "startup/Estado.h"

#include "platform/db/SqlRewrite.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace q {

namespace {

bool vacio(const QString& s)
{
    return vb::Trim(s).isEmpty();
}

} // namespace

void prdBuscaSPParam(const QString& procedimiento, const db::Params& valores, const QString& caption)
{
    Estado& e = estado();
    e.gBusquedaSTR.clear();
    e.gBusquedaSTR = procedimiento;
    try {
        prdIniciaBusqueda();
        prdEntregaLectura(fncLecturaSP(procedimiento, valores), caption);
    } catch (const vb::Error& err) {
        prdFalloBusqueda(err.number(), err.description());
    }
}

void prdBuscaSP(const QString& procedimiento, const db::Params& valores, const QString& caption)
{
    prdBuscaSPParam(procedimiento, valores, caption);
}

Sentencia fncSentenciaBuscar(BusquedaTabla& b, const QString& t)
{
    const bool hayCampo = !vacio(b.campoCodigo) || !vacio(b.campoTexto) || !vacio(b.campoAlt);
    QString& k = b.condicion;
    // Example: condicion "Activo = 1" becomes " WHERE (Activo = 1) AND ". The rewrite is stored
    // back into b, so the caller's struct keeps the wrapped text.
    if (!vacio(k)) {
        if (vb::Trim(k).left(6).toUpper() != QStringLiteral("WHERE "))
            k = QStringLiteral(" WHERE (") + k + QStringLiteral(") AND ");
    } else if (hayCampo) {
        k = QStringLiteral("WHERE ");
    }
    QString w = k;
    db::Params valores = b.valores;
    if (hayCampo) {
        // A number is compared with the code field as a bound number. Without a code field it is
        // tried in campoTexto only when numComoTexto is -1: as a prefix, or exactly when exacto is
        // -1.
        if (fncEsNumero(t)) {
            if (!vacio(b.campoCodigo)) {
                w += u'(' + b.campoCodigo + QStringLiteral(" = ?)");
                valores.push_back(fncNumeroEnlazado(t));
            } else if (b.numComoTexto == -1 && !vacio(b.campoTexto)) {
                w += u'(' + b.campoTexto + QStringLiteral(" like ?)");
                valores.push_back(b.exacto == -1 ? t : t + u'%');
            }
        } else if (b.numComoTexto == 0 && !vacio(b.campoTexto)) {
            // The alternative test repeats what followed WHERE in the condition, so an alternative
            // match has to meet the condition too.
            const qsizetype dondeWhere = w.toUpper().indexOf(QStringLiteral("WHERE"));
            // p is what follows WHERE: for the wrapped condition above, "(Activo = 1) AND ", so
            // the alternative reads "(Activo = 1) AND campoAlt like ?".
            const QString p = dondeWhere < 0 ? QString() : w.mid(dondeWhere + 6);
            w += u'(' + b.campoTexto + QStringLiteral(" like ?)");
            valores.push_back(t + u'%');
            if (!vacio(b.campoAlt)) {
                w += QStringLiteral(" or (") + p + u' ' + b.campoAlt + QStringLiteral(" like ?)");
                // The condition's markers now appear twice in the statement, so its values are
                // bound again before the alternative's text, keeping marker order.
                if (db::countMarkers(p) > 0)
                    valores.insert(valores.end(), b.valores.begin(), b.valores.end());
                valores.push_back(t + u'%');
            }
        } else if (!vacio(b.campoAlt)) {
            w += QStringLiteral(" (") + b.campoAlt + QStringLiteral(" like ?)");
            valores.push_back(t + u'%');
        }
    }
    // With fields present but no test added, only "WHERE" remains, and it is dropped.
    if (vb::Trim(w).toUpper() == QStringLiteral("WHERE"))
        w.clear();
    // A non-zero limite becomes TOP n; b.orden is appended as given.
    QString sql = b.limite != 0
                      ? QStringLiteral("SELECT top %1 * FROM ").arg(b.limite) + b.tabla + u' ' + w
                      : QStringLiteral("SELECT  * FROM ") + b.tabla + u' ' + w;
    sql += u' ' + b.orden + u';';
    return {sql, valores};
}

void prdBuscar(BusquedaTabla& b, QString& texto)
{
    Estado& e = estado();
    texto = fncCortaPuntoYComa(texto);
    if (fncTieneClaveSQL(texto))
        texto.clear();
    e.gBusquedaSTR.clear();
    if (vacio(texto))
        texto = QStringLiteral("%");
    texto = fncComillas(texto);
    try {
        const Sentencia s = fncSentenciaBuscar(b, texto);
        e.gBusquedaSTR = s.sql;
        prdIniciaBusqueda();
        prdEntregaLectura(fncLecturaRst(s.sql, s.valores), b.caption, false);
    } catch (const vb::Error& err) {
        prdFalloBusqueda(err.number(), err.description());
    }
}

} // namespace q
