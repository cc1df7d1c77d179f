/*
 * A frame that shows the order's pending attachments and lets the operator add or remove them. The
 * list always reflects the stored list in estado().gArchivosAdj: adding checks the picked file,
 * then appends a line and stores the list; removing deletes the ticked lines and stores what
 * remains. A change notice from AvisoAdjuntos refills the view when the lines no longer match the
 * store. carga fills the view and re-enables the remove button; vacia empties both the store and
 * the view.
 */
#include "remote/MarcoAdjuntos.h"

#include "platform/desktop/Desktop.h"
#include "remote/Adjuntos.h"
#include "remote/EnviaAdjuntos.h"
#include "remote/Servicios.h"
#include "startup/Estado.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace q {

namespace {
// The picker offers only JPG, JPEG, PNG and PDF, fewer types than the upload accepts.
const QString kFiltro = QStringLiteral("(*.jpg;*.jpeg;*.png;*.pdf)|*.jpg;*.jpeg;*.png;*.pdf");

void agregaLinea(QListWidget* lista, const QString& ruta)
{
    auto* item = new QListWidgetItem(ruta, lista);
    // Each line gets a tick box, which the remove button reads; lines always start unticked.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}
} // namespace

MarcoAdjuntos::MarcoAdjuntos(QWidget* parent)
    : QGroupBox(QStringLiteral("Adjuntos:"), parent), lstAdj(new QListWidget(this)), BusArchivo(new QToolButton(this)),
      cmdEliminaAd(new QToolButton(this))
{
    setObjectName(QStringLiteral("fraAdjuntos"));
    lstAdj->setObjectName(QStringLiteral("lstAdj"));
    lstAdj->setToolTip(QStringLiteral("Archivos Adjuntos"));
    BusArchivo->setObjectName(QStringLiteral("BusArchivo"));
    BusArchivo->setToolTip(QStringLiteral("Busca Archivos a Adjuntar"));
    BusArchivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdEliminaAd->setObjectName(QStringLiteral("cmdEliminaAd"));
    cmdEliminaAd->setToolTip(QStringLiteral("Borra Adjunto (TILDADO)"));
    cmdEliminaAd->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));

    auto* botones = new QVBoxLayout;
    botones->addWidget(BusArchivo);
    botones->addWidget(cmdEliminaAd);
    botones->addStretch();
    auto* fila = new QHBoxLayout(this);
    fila->addWidget(lstAdj, 1);
    fila->addLayout(botones);

    connect(BusArchivo, &QToolButton::clicked, this, &MarcoAdjuntos::BusArchivo_Click);
    connect(cmdEliminaAd, &QToolButton::clicked, this, &MarcoAdjuntos::cmdEliminaAd_Click);
    // Another window, or a store, changed the list: this frame shows what will be sent.
    connect(&AvisoAdjuntos::instancia(), &AvisoAdjuntos::cambio, this, [this] {
        // Refilled only when the texts differ, since llenaLista clears the view and with it the
        // operator's ticks.
        if (lineas() != entradasAdjuntos(estado().gArchivosAdj))
            llenaLista();
    });
}

void MarcoAdjuntos::llenaLista()
{
    lstAdj->clear();
    for (const QString& ruta : entradasAdjuntos(estado().gArchivosAdj))
        agregaLinea(lstAdj, ruta);
}

void MarcoAdjuntos::carga()
{
    llenaLista();
    // Re-enables the remove button that its own click disables.
    cmdEliminaAd->setEnabled(true);
}

void MarcoAdjuntos::vacia()
{
    // The store is emptied before the view, the same order used by the add and remove handlers.
    vaciaListaAdjuntos();
    lstAdj->clear();
}

QStringList MarcoAdjuntos::lineas() const
{
    QStringList l;
    for (int i = 0; i < lstAdj->count(); ++i)
        l << lstAdj->item(i)->text();
    return l;
}

void MarcoAdjuntos::BusArchivo_Click()
{
    // Another window may have changed the list since this one showed it.
    llenaLista();
    const QString ruta = desktop::pickFile(QStringLiteral("Abrir"), kFiltro);
    if (ruta.isEmpty())
        return;
    // Refused now rather than after the order is stored, when the upload could not send it.
    QString motivo = rutaNoAdmitidaEnLista(ruta);
    if (motivo.isEmpty())
        motivo = nombreNoAdmitido(ruta);
    if (!motivo.isEmpty()) {
        desktop::msgBox(web::oracion(motivo) + u'.', desktop::Buttons::OK, desktop::Icon::Exclamation,
                        QStringLiteral("Adjuntos"));
        return;
    }
    // The line and the store are both updated, keeping the view equal to gArchivosAdj.
    agregaLinea(lstAdj, ruta);
    fijaListaAdjuntos(agregaAdjunto(estado().gArchivosAdj, ruta));
}

void MarcoAdjuntos::cmdEliminaAd_Click()
{
    // Works once per showing of the window; its load enables it again.
    cmdEliminaAd->setEnabled(false);
    // Walked from the end so that taking an item does not shift the indices still to be visited.
    for (int i = lstAdj->count() - 1; i >= 0; --i)
        if (lstAdj->item(i)->checkState() == Qt::Checked)
            delete lstAdj->takeItem(i);
    // The store is rebuilt from the lines left in the view, in their order.
    fijaListaAdjuntos(listaAdjuntos(lineas()));
}

} // namespace q
