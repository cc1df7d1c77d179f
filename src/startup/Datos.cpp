#include "startup/Datos.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "startup/Estado.h"

namespace q {

namespace {

constexpr int kPaginaGrilla = 25;
// The runners' command timeouts in seconds; every other statement has the connection's 30.
constexpr int kPlazoEjecutaSP = 380;
constexpr int kPlazoEjecutaSPSal = 6000;

// Runs f with the connection's command timeout set to `segundos`, and puts the previous one back.
template <typename F> auto conPlazo(db::Connection& cnn, int segundos, F&& f)
{
    struct Vuelve {
        db::Connection& cnn;
        int previo;
        ~Vuelve() { cnn.setCommandTimeout(previo); }
    } vuelve{cnn, cnn.commandTimeout()};
    cnn.setCommandTimeout(segundos);
    return f();
}

QString textoError(const vb::Error& e)
{
    return e.message();
}

} // namespace

void prdFijaErrorAcceso(const vb::Error& e)
{
    estado().gErrTexto = textoError(e);
    estado().gErrNro = e.number();
}

void prdLimpiaErrorAcceso()
{
    estado().gErrTexto.clear();
    estado().gErrNro = 0;
}

void prdFijaErrorProceso(const vb::Error& e)
{
    estado().gErrTexto2 = textoError(e);
    estado().gErrNro2 = e.number();
}

namespace {

// Fewer values than the text has markers is the runtime's out-of-range error (9), as when the
// command's parameters outnumber the array; values beyond them are unused.
db::RecordsetPtr abrirLectura(const QString& sql, const db::Params& valores)
{
    return estado().conexiones.use(estado().gConexion,
                                   [&](db::Connection& cnn) { return cnn.query(sql, valores); });
}

QVariant cero()
{
    return QVariant::fromValue<qint16>(0);
}

QVariant blanco()
{
    return QVariant(QStringLiteral(" "));
}

} // namespace

db::RecordsetPtr fncAbreRst(const QString& sql, const db::Params& valores)
{
    try {
        db::RecordsetPtr rst = abrirLectura(sql, valores);
        prdLimpiaErrorAcceso();
        return rst;
    } catch (const vb::Error& e) {
        prdFijaErrorAcceso(e);
        return nullptr;
    }
}

db::RecordsetPtr fncAbreRstParam(const QString& sql, const db::Params& valores)
{
    try {
        return abrirLectura(sql, valores);
    } catch (const vb::Error& e) {
        prdFijaErrorAcceso(e);
        return nullptr;
    }
}

db::RecordsetPtr fncAbreRstPaginado(const QString& sql, const db::Params& valores)
{
    try {
        // The whole set is read at once, so the first page is there when the call returns.
        db::RecordsetPtr rst = abrirLectura(sql, valores);
        rst->setPageSize(kPaginaGrilla);
        prdLimpiaErrorAcceso();
        return rst;
    } catch (const vb::Error& e) {
        prdFijaErrorAcceso(e);
        return nullptr;
    }
}

void prdCierraConexiones()
{
    estado().conexiones.closeAll();
    estado().lectores.closeAll();
}

db::RecordsetPtr fncAbreRstEdit(const QString& sql, const db::Params& valores)
{
    try {
        // Inside the writer's transaction when one is set (a closed one fails with error 3704).
        db::ConnectionPtr cnn = estado().gCnnTrans;
        if (!cnn)
            cnn = db::Connection::open(estado().gConexion);
        return cnn->openEditable(sql, valores);
    } catch (const vb::Error& e) {
        prdFijaErrorAcceso(e);
        return nullptr;
    }
}

db::ConnectionPtr fncAbreConexion()
{
    try {
        return db::Connection::open(estado().gConexion);
    } catch (const vb::Error& e) {
        prdFijaErrorAcceso(e);
        return nullptr;
    }
}

bool fncEjecutaSQL(const QString& sql, const db::Params& valores)
{
    db::ConnectionPtr cnn;
    try {
        cnn = db::Connection::open(estado().gConexion);
        cnn->beginTrans();
        cnn->execute(sql, valores);
        cnn->commitTrans();
        cnn->close();
        return true;
    } catch (const vb::Error& e) {
        prdFijaErrorAcceso(e);
        // Never leave the transaction open.
        if (cnn && cnn->isOpen()) {
            try {
                if (cnn->inTransaction())
                    cnn->rollbackTrans();
            } catch (const vb::Error&) {
            }
            cnn->close();
        }
        return false;
    }
}

bool fncExisteRegistro(const QString& tabla, const QString& condicion, const db::Params& valores)
{
    const QString donde = condicion.toUpper().contains(QLatin1String("WHERE"))
                              ? condicion
                              : QStringLiteral(" WHERE ") + condicion;
    const db::RecordsetPtr rst =
        fncAbreRst(QStringLiteral("SELECT top 1 * from ") + tabla + donde + u';', valores);
    return rst && rst->recordCount() != 0;
}

int fncTipoCampo(const QString& tag)
{
    const qsizetype punto = tag.indexOf(u'.');
    if (punto < 0)
        return 0;
    const QString campo = tag.mid(punto + 1).toUpper();
    // The table is the text before the first ";" ahead of the "."; without one the tag names none.
    const qsizetype pyc = tag.left(punto).indexOf(u';');
    if (pyc < 0)
        throw vb::Error(vb::errInvalidCall);
    const db::RecordsetPtr rst = fncAbreRst(QStringLiteral("SELECT top 1 * FROM ") + tag.left(pyc) + u';');
    if (!rst)
        return 0;
    const int i = rst->fieldIndex(campo);
    return i < 0 ? 0 : rst->field(i).type;
}

QVariant fncCampoRst(const db::RecordsetPtr& rst, const QString& campo, bool numerico)
{
    if (rst) {
        try {
            return rst->value(campo);
        } catch (const vb::Error&) {
        }
    }
    return numerico ? cero() : blanco();
}

namespace {

// The runner works on a connection of its own and lets gCnnTrans go, but never while a writer's
// transaction is open on it: the writer would lose the connection its rows must join.
void sueltaCnnTrans()
{
    auto& s = estado();
    if (!(s.gCnnTrans && s.gCnnTrans->isOpen() && s.gCnnTrans->inTransaction()))
        s.gCnnTrans.reset();
}

} // namespace

db::StreamedRead::Source fncLecturaRst(const QString& sql, const db::Params& valores)
{
    return {estado().gConexion, sql, QString(), valores, db::connectOptions().commandTimeoutSeconds, &estado().lectores};
}

db::StreamedRead::Source fncLecturaSP(const QString& nombreSP, const db::Params& valores)
{
    sueltaCnnTrans();
    return {estado().gConexion, QString(), nombreSP, valores, kPlazoEjecutaSP, &estado().lectores};
}

db::RecordsetPtr fncEjecutaSP(const QString& nombreSP, const db::Params& valores)
{
    auto& s = estado();
    sueltaCnnTrans();
    try {
        // Fewer values than the procedure has parameters is error 9; values beyond them are unused.
        return s.conexiones.use(s.gConexion, [&](db::Connection& cnn) {
            return conPlazo(cnn, kPlazoEjecutaSP, [&] { return cnn.callProcedure(nombreSP, valores); });
        });
    } catch (const vb::Error& e) {
        prdFijaErrorProceso(e);
        return nullptr;
    }
}

bool fncEjecutaSPSal(const QString& nombreSP, const db::Params& valores)
{
    auto& s = estado();
    s.gErrNro2 = 0;
    s.gErrTexto2.clear();
    try {
        // Parameters beyond the values keep their defaults.
        const db::ProcedureResult r = s.conexiones.use(s.gConexion, [&](db::Connection& cnn) {
            return conPlazo(cnn, kPlazoEjecutaSPSal, [&] { return cnn.callProcedureOut(nombreSP, valores); });
        });

        // Joined by the separator (fijaResultado also keeps the lists, so a "~" inside a value
        // cannot shift the names against the values for the readers).
        QStringList nombres, valoresSalida;
        for (std::size_t i = 0; i < r.parameters.size(); ++i) {
            nombres << r.parameters[i].name.toUpper();
            valoresSalida << vb::CStr(fncNulo(i < r.values.size() ? r.values[i] : QVariant(), false));
        }
        s.fijaResultado(nombres, valoresSalida);
        return true;
    } catch (const vb::Error& e) {
        prdFijaErrorProceso(e);
        return false;
    }
}

QString textoBuscaValor(const QString& tabla, const QString& campo, const QString& condicion,
                        const QString& alias)
{
    QString sql = QStringLiteral("SELECT ");
    if (campo.toUpper().contains(tabla.toUpper()))
        sql += campo;
    else // a trailing blank in a column name ("ValorCpo ") is not part of the name
        sql += QStringLiteral("[norq].[") + tabla + QStringLiteral("].[") + vb::Trim(campo) + u']';
    if (!vb::Trim(vb::CStr(fncNulo(alias, false))).isEmpty())
        sql += QStringLiteral(" AS ") + alias;
    sql += QStringLiteral(" FROM NORQ.") + tabla;
    if (!vb::Trim(vb::CStr(fncNulo(condicion, false))).isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    return sql + u';';
}

QVariant fncBuscaValor(const QString& tabla, const QString& campo, const QString& condicion,
                       const QString& alias, const db::Params& valores, bool& fallo)
{
    fallo = false;
    const QString nombreCampo = vb::Trim(campo);
    const QString nombreAlias = vb::Trim(vb::CStr(fncNulo(alias, false)));
    const QString sql = textoBuscaValor(tabla, campo, condicion, alias);
    const db::RecordsetPtr rst = fncAbreRst(sql, valores);
    if (!rst) {
        fallo = true;
        return blanco();
    }
    if (rst->recordCount() <= 0)
        return blanco();
    try {
        rst->moveFirst();
        if (nombreAlias.isEmpty())
            return fncSiNulo(rst->value(nombreCampo), false);
        return rst->value(nombreAlias);
    } catch (const vb::Error&) {
        fallo = true;
        return blanco();
    }
}

QVariant fncBuscaValor(const QString& tabla, const QString& campo, const QString& condicion,
                       const QString& alias, const db::Params& valores)
{
    bool fallo = false;
    return fncBuscaValor(tabla, campo, condicion, alias, valores, fallo);
}

QVariant fncNulo(const QVariant& valor, bool numerico)
{
    if (vb::isNull(valor) || valor.toString().isEmpty())
        return numerico ? cero() : blanco();
    return valor;
}

QVariant fncSiNulo(const QVariant& valor, bool numerico)
{
    if (vb::isNull(valor))
        return numerico ? cero() : blanco();
    return valor;
}

QString fncReemplaza(const QString& texto, const QString& buscar, const QString& reemplazo)
{
    if (buscar.isEmpty() || reemplazo == buscar || texto.isEmpty())
        return texto;
    // Left to right, moving past each replaced occurrence, so a replacement holding `buscar` does not loop.
    QString resultado;
    qsizetype desde = 0;
    for (qsizetype p = texto.indexOf(buscar, desde); p >= 0; p = texto.indexOf(buscar, desde)) {
        resultado += QStringView(texto).mid(desde, p - desde);
        resultado += reemplazo;
        desde = p + buscar.size();
    }
    resultado += QStringView(texto).mid(desde);
    return resultado;
}

} // namespace q
