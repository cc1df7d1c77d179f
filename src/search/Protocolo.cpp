#include "search/Protocolo.h"

#include "startup/Datos.h"
#include "startup/EsperaBloqueo.h"
#include "startup/Estado.h"

#include "search/Pagina.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace q {

// Shows the record browser modally (frmBuscaRegistros.cpp).
void abreBuscaRegistros(const PedidoBuscador& pedido);

namespace {

Buscador& buscadorInstalado()
{
    static Buscador b;
    return b;
}

// One row as the lists take it: Null and empty both one blank.
void filaAlResultado(const db::Recordset& rst)
{
    QStringList campos;
    QStringList valores;
    campos.reserve(rst.fieldCount());
    valores.reserve(rst.fieldCount());
    for (int i = 0; i < rst.fieldCount(); ++i) {
        campos << rst.field(i).name;
        valores << vb::CStr(fncNulo(rst.value(i), false));
    }
    estado().fijaResultado(campos, valores);
}

} // namespace

Buscador instalaBuscador(Buscador buscador)
{
    Buscador anterior = std::move(buscadorInstalado());
    buscadorInstalado() = std::move(buscador);
    return anterior;
}

void prdIniciaBusqueda()
{
    Estado& e = estado();
    e.gEncontroSN = true;
    e.gBusquedaCancelada = false;
    e.gBusquedaConFilas = false;
    e.gCpoID1.clear();
    // Nothing will be read after a give-up (prdEntregaLectura): no wait window comes and goes.
    if (esperaAbandonada())
        return;
    desktop::yieldToEvents();
    muestraEspera();
}

namespace {

void entrega(const db::RecordsetPtr& rst, const QString& caption, std::shared_ptr<db::StreamedRead> lectura)
{
    cierraEspera();
    Estado& e = estado();
    if (!rst || rst->bof() || rst->eof()) {
        e.gBusquedaSTR.clear();
        e.gEncontroSN = false;
        return;
    }
    e.gBusquedaConFilas = true;
    e.gCamposSel.clear();
    e.gValoresSel.clear();
    e.gCamposSelLista.clear();
    e.gValoresSelLista.clear();
    e.gCampos.clear();
    e.gValores.clear();
    e.gCamposLista.clear();
    e.gValoresLista.clear();
    if (vb::Trim(e.gSeparador).isEmpty())
        e.gSeparador = QStringLiteral("~");
    e.gSeparadorSel = e.gSeparador;

    if (rst->recordCount() == 1) {
        filaAlResultado(*rst);
        e.gEncontroSN = true;
        return;
    }
    PedidoBuscador pedido{rst, e.gBusquedaSTR, e.gConecStrBus, caption, std::move(lectura)};
    if (const Buscador& b = buscadorInstalado()) {
        // A stand-in browser gets the whole set.
        if (pedido.lectura)
            if (esperaLectura(*pedido.lectura, [] { return false; }, QStringLiteral("Leyendo ") + caption) ==
            FinEspera::Abandonada)
            avisaAbandono();
        pedido.lectura.reset();
        b(pedido);
    } else {
        abreBuscaRegistros(pedido);
    }

    e.gCampos = e.gCamposSel;
    e.gValores = e.gValoresSel;
    // The pick's lists go with its texts when they are still the same row.
    const QString sep = vb::Trim(e.gSeparadorSel);
    if (e.gCamposSelLista.join(sep) == e.gCamposSel && e.gValoresSelLista.join(sep) == e.gValoresSel) {
        e.gCamposLista = e.gCamposSelLista;
        e.gValoresLista = e.gValoresSelLista;
    }
    if (vb::Trim(e.gCampos).isEmpty()) {
        e.gEncontroSN = false;
        return;
    }
    e.gEncontroSN = true;
    traeAlFrente();
}

} // namespace

void prdEntregaResultado(const db::RecordsetPtr& rst, const QString& caption)
{
    entrega(rst, caption, nullptr);
}

namespace {

// The read failed: its error where the runners leave theirs, and nothing found.
void falla(const vb::Error& err, const db::StreamedRead::Source& origen, const QString& caption)
{
    if (origen.procedure.isEmpty())
        prdFijaErrorAcceso(err);
    else
        prdFijaErrorProceso(err);
    entrega(nullptr, caption, nullptr);
}

} // namespace

void prdEntregaLectura(const db::StreamedRead::Source& origen, const QString& caption, bool limpiaError)
{
    // The operator gave this command's wait up: its look-ups neither wait again nor answer from a
    // database let go meanwhile.
    if (esperaAbandonada()) {
        falla(db::givenUpError(), origen, caption);
        return;
    }
    auto lectura = std::make_shared<db::StreamedRead>(origen);
    // A page of rows tells "several" from "one" and fills the browser's first page.
    const FinEspera fin = esperaLectura(
        *lectura, [&] { return lectura->rowCount() >= std::size_t(kFilasPagina); },
        QStringLiteral("Buscando ") + caption);
    if (fin != FinEspera::Leida)
        lectura.reset(); // stops the read
    if (fin == FinEspera::Abandonada) {
        falla(db::givenUpError(), origen, caption);
        return;
    }
    if (fin == FinEspera::Cancelada) {
        cierraEspera();
        Estado& e = estado();
        e.gBusquedaCancelada = true;
        e.gEncontroSN = false;
        return;
    }
    if (lectura->finished() && lectura->error()) {
        falla(*lectura->error(), origen, caption);
        return;
    }
    if (origen.procedure.isEmpty() && limpiaError)
        prdLimpiaErrorAcceso();
    const db::RecordsetPtr rst = lectura->rows();
    if (lectura->finished())
        lectura.reset();
    entrega(rst, caption, std::move(lectura));
}

void prdFalloBusqueda(int numero, const QString& descripcion)
{
    cierraEspera();
    Estado& e = estado();
    e.gEncontroSN = false;
    e.gErrTexto2 = descripcion;
    e.gErrNro2 = numero;
}

void prdLimpiaErroresBusqueda()
{
    Estado& e = estado();
    e.gErrNro = e.gErrNro2 = 0;
    e.gErrTexto.clear();
    e.gErrTexto2.clear();
}

bool fncBusquedaFallida()
{
    Estado& e = estado();
    if (e.gErrNro2 == 0 && e.gErrNro != 0) {
        e.gErrNro2 = e.gErrNro;
        e.gErrTexto2 = e.gErrTexto;
    }
    return e.gErrNro2 != 0;
}

void prdAvisaFalloBusqueda(const QString& que)
{
    const Estado& e = estado();
    if (e.gErrNro2 == vb::errGivenUp) {
        avisaAbandono();
        return;
    }
    // The runners already write the number into the text, the look-ups do not.
    desktop::msgBox(que + QStringLiteral(":\n") + vb::errorMessage(e.gErrNro2, e.gErrTexto2),
                    desktop::Buttons::OK, desktop::Icon::Critical);
}

bool fncEncontroOAvisa(const QString& que)
{
    if (estado().gEncontroSN)
        return true;
    if (fncBusquedaFallida())
        prdAvisaFalloBusqueda(que);
    return false;
}

} // namespace q
