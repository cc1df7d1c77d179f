/*
 * Stores the lines of the ambulatory grid as one order inside a single program-scoped Transaccion.
 * prdGrabaConsumo opens the connection and either takes a new branch number or checks the reopened
 * order with compruebaReabierta. It deletes that order's earlier Consumo and TPendiente rows and
 * writes the number, state, operator, branch and agency into every grid line. It then inserts each
 * line through InsercionGrilla, which converts cell text with valorDeCelda, and stores the version
 * stamp before committing. Any vb::Error records the failure, restores the caller's number and
 * returns the connection flagged; attachments are uploaded only after a commit.
 */
#include "orders/GrabaConsumo.h"

#include "binding/Conversion.h"
#include "orders/CambiosEstado.h"
#include "orders/Adjuntos.h"
#include "orders/InsercionGrilla.h"
#include "orders/Numeracion.h"
#include "orders/Orden.h"
#include "orders/Transaccion.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "ui/ListView.h"

#include <QTreeWidgetItem>

namespace q {

namespace {

// The reopened order must be there, in this branch, resolved by audit: a number typed or carried over
// from another branch never replaces an unrelated order.
void compruebaReabierta(db::Connection& cnn, int nroOrden, int sucursal)
{
    // Every row stored under this number and branch is read, because an order can have several
    // lines and all of them must be resolved.
    const db::RecordsetPtr filas =
        cnn.query(QStringLiteral("SELECT estado FROM NORQ.Consumo WHERE Nro_Orden = ? AND Cod_Sucursal = ?"),
                  {nroOrden, sucursal});
    // No rows means the order is not there, so it counts as unresolved and the call throws.
    bool resuelta = filas->recordCount() > 0;
    // The loop stops at the first row whose state is neither rejected state. For example, rows in
    // states kRechazadaImpresa and then 5 end with resuelta false, so the call throws.
    for (filas->moveFirst(); resuelta && !filas->eof(); filas->moveNext()) {
        const int e = filas->value(0).toInt();
        resuelta = e == estado_orden::kRechazadaImpresa || e == estado_orden::kRechazadaSinImprimir;
    }
    if (!resuelta)
        throw vb::Error(-1, QStringLiteral("La orden %1 de la sucursal %2 no está resuelta por auditoría "
                                           "para modificarla")
                                .arg(nroOrden)
                                .arg(sucursal));
}

} // namespace

bool columnaDeConsumo(const QString& tag)
{
    // For example, "Consumo;x.Campo" passes because it has a "." and its upper case holds
    // "CONSUMO;". "x.Campo" fails, and so does an empty Tag.
    return !tag.isEmpty() && tag.contains(u'.') && tag.toUpper().contains(QLatin1String("CONSUMO;"));
}

QVariant valorDeCelda(const QString& celda, int tipo)
{
    switch (tipo) {
    case db::adChar:
    case db::adVarChar:
    case db::adVarWChar:
        // An empty text cell is stored as one blank, never as an empty string.
        return celda.isEmpty() ? QStringLiteral(" ") : celda;
    case db::adBoolean: {
        const QString t = celda.trimmed();
        // A boolean accepts "True" or "False" in any case, after trimming.
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        // Otherwise a boolean accepts a number: "-1" gives true, "0" gives false. Any other text
        // is a type mismatch.
        if (const auto n = vb::parseNumber(t))
            return *n != 0;
        throw vb::Error(vb::errTypeMismatch);
    }
    default:
        // Every other field type goes through the same conversion a TextBox bound to that type
        // would use.
        return conversionTipoCampo(TipoControl::TextBox, celda, tipo);
    }
}

void prdGrabaConsumo(int& nroOrden, int sucursal, int estadoOrden, int operador, int agencia)
{
    Estado& e = estado();
    orden::limpiaError();
    const db::ConnectionPtr cnn = orden::abreConexion();
    if (!cnn)
        return;
    refrescaDatosWeb(*cnn);
    ListView* grilla = e.gLtwActual;
    // The caller's value is kept so that a failure can restore it.
    const int pedido = nroOrden;
    int numero = nroOrden;
    try {
        Transaccion t(cnn, Transaccion::Alcance::Programa);
        if (numero == 0) {
            // A counter that cannot be taken says why (a read-only or full disk, a database locked
            // by another workstation): the operator can act on the cause, not on "no connection".
            numero = tomaNumero(*cnn, sucursal);
        } else {
            compruebaReabierta(*cnn, numero, sucursal);
        }
        // The number goes back to the caller before the commit; the catch block undoes this if the
        // save fails.
        nroOrden = numero;
        orden::fijaCaja(QStringLiteral("txtCampos"), 6, QString::number(numero));

        // Removing the earlier rows makes a reopened order be replaced rather than appended to.
        // For a freshly taken number these deletes find nothing.
        cnn->execute(QStringLiteral("DELETE FROM NORQ.Consumo WHERE Nro_Orden = ? AND Cod_Sucursal = ?"),
                     {numero, sucursal});
        cnn->execute(QStringLiteral("DELETE FROM NORQ.TPendiente WHERE Nro_Orden = ? AND Cod_Sucursal = ?"),
                     {numero, sucursal});

        // With no current grid, no lines are stored; only the deletes and the version stamp run.
        const int lineas = grilla ? grilla->topLevelItemCount() : 0;
        for (int i = 0; i < lineas; ++i) {
            QTreeWidgetItem* item = grilla->topLevelItem(i);
            // The grid cells are written before insertion because InsercionGrilla reads the values
            // from the cell text.
            item->setText(kColNroOrden, QString::number(numero));
            item->setText(kColEstado, QString::number(estadoOrden));
            item->setText(kColOperador, QString::number(operador));
            item->setText(kColSucursal, QString::number(sucursal));
            item->setText(kColAgencia, QString::number(agencia));
        }

        if (grilla) {
            // NroHoja is the one fixed field. It takes the first insert slot, and each line gets
            // hojaDeLinea with its 1-based position.
            InsercionGrilla insercion(*cnn, *grilla, QStringLiteral("Consumo"), {QStringLiteral("NroHoja")});
            for (int i = 0; i < lineas; ++i)
                insercion.inserta(grilla->topLevelItem(i), {hojaDeLinea(i + 1)});
        }
        insertaVersion(*cnn, operador, numero);
        t.confirmar();
    } catch (const vb::Error& err) {
        orden::fijaFalla(err);
        nroOrden = pedido; // a number taken by the failed attempt went back to the counter
        // The second argument marks the connection as returned after a failure.
        orden::devuelveConexion(cnn, true);
        return;
    }
    orden::devuelveConexion(cnn);
    // Attachments are uploaded only after a committed save and once the connection has been
    // returned.
    subeAdjuntos(numero);
}

} // namespace q
