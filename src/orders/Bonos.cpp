/*
 * Stores and reads voucher data on the chosen insurer's database, and parses coverage answers.
 * prdGrabaBonos rewrites an order's RBonos rows from the current list view inside one transaction.
 * fncBuscaBonos reads prd_Bonos into gImpBonos and gNorma. fncRtaIapos splits a coverage text into
 * its states and gathers the messages of the blocking ones.
 */
#include "orders/Bonos.h"

#include "orders/Adjuntos.h"
#include "orders/InsercionGrilla.h"
#include "orders/Orden.h"
#include "orders/Transaccion.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "rules/Dinero.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "ui/ListView.h"

namespace q {

void prdGrabaBonos(int nroOrden, bool grabar)
{
    Estado& e = estado();
    orden::limpiaError();
    const db::ConnectionPtr cnn = orden::abreConexion();
    if (!cnn)
        return;
    refrescaDatosWeb(*cnn);
    try {
        Transaccion t(cnn, Transaccion::Alcance::Programa);
        // Delete and inserts run in the same transaction: if an insert throws, confirmar is never
        // reached and the order keeps its earlier rows.
        cnn->execute(QStringLiteral("DELETE FROM NORQ.RBonos WHERE Nro_Orden = ?"), {nroOrden});
        if (grabar && e.gLtwActual) {
            const ListView& lista = *e.gLtwActual;
            InsercionGrilla insercion(*cnn, lista, QStringLiteral("RBonos"));
            for (int i = 0; i < lista.topLevelItemCount(); ++i)
                insercion.inserta(lista.topLevelItem(i));
        }
        t.confirmar();
    } catch (const vb::Error& err) {
        orden::fijaFalla(err);
    }
    // The connection is closed after both success and failure, once the failure has been recorded.
    cnn->close();
}

bool fncBuscaBonos(const QString& codigoPractica)
{
    Estado& e = estado();
    const db::RecordsetPtr rst = fncEjecutaSP(QStringLiteral("norq.prd_Bonos"), {codigoPractica});
    if (!rst || rst->bof() || rst->eof())
        return false;
    try {
        const QVariant bonos = fncNulo(rst->value(QStringLiteral("Bonos")), false);
        const QVariant norma = fncNulo(rst->value(QStringLiteral("Norma")), false);
        e.gImpBonos = reglas::Dinero::desdeTexto(bonos.toString()).diezmilesimos();
        e.gNorma = norma.toString();
    } catch (const vb::Error&) {
        return false;
    }
    return true;
}

QString fncRtaIapos(const QString& texto)
{
    Estado& e = estado();
    e.gRtaIapos = texto.split(u'[');
    e.gCodBajaOrden = 0;
    QString mensajes;
    // For example, "[3: Sin cobertura[1: Activo" splits into "", "3: Sin cobertura" and "1:
    // Activo". The first has no colon and the last has code 1, so only " Sin cobertura  " is kept,
    // including the blank after the colon.
    for (const QString& parte : e.gRtaIapos) {
        const int dosPuntos = parte.indexOf(u':');
        if (dosPuntos < 0)
            continue;
        const double codigo = vb::Val(parte.left(dosPuntos).trimmed());
        if (codigo != 3 && codigo != 7 && codigo != 8)
            continue;
        mensajes += parte.mid(dosPuntos + 1) + QStringLiteral("  ");
        const QVariant local =
            fncBuscaValor(QStringLiteral("TMovBajaOrden"), QStringLiteral("Codigo"), QStringLiteral(" CodIapos = ?"),
                          {}, {static_cast<int>(codigo)});
        try {
            e.gCodBajaOrden = vb::CInt(local); // no row: one blank, which is no number
        } catch (const vb::Error&) {
        }
    }
    return mensajes;
}

} // namespace q
