#include "ambulatory/VentanaSolicitud.h"

#include "platform/desktop/Desktop.h"
#include "remote/MarcoAdjuntos.h"
#include "startup/EsperaBloqueo.h"
#include "startup/Estado.h"
#include "startup/TeclasAcceso.h"
#include "startup/mmain00.h"
#include "ui/Validacion.h"
#include "ui/clsTextBox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace q {

SolicitudEnCurso::SolicitudEnCurso(QWidget& ventana) : marca_(&ventana), ventana_(&ventana)
{
    ventana.installEventFilter(this);
}

SolicitudEnCurso::~SolicitudEnCurso()
{
    if (ventana_)
        ventana_->removeEventFilter(this);
}

bool SolicitudEnCurso::activa(const QWidget& ventana) { return EnCurso<SolicitudEnCurso>::marcado(&ventana); }

bool SolicitudEnCurso::eventFilter(QObject*, QEvent* evento)
{
    if (evento->type() != QEvent::Close)
        return false;
    evento->ignore();
    return true;
}

VentanaSolicitud::VentanaSolicitud(QWidget* parent) : QWidget(parent)
{
    // Its controls press the access keys themselves, checking the box being left first.
    acceso::teclasPropias(this);
}

VentanaSolicitud::~VentanaSolicitud() { prdCierraObraSocial(obraSocial_); }

bool VentanaSolicitud::empiezaBusqueda(QWidget* boton)
{
    if (std::find(buscando_.begin(), buscando_.end(), boton) != buscando_.end())
        return false;
    buscando_.push_back(boton);
    return true;
}

void VentanaSolicitud::terminaBusqueda(QWidget* boton)
{
    std::erase(buscando_, boton);
}

void VentanaSolicitud::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!cargada_) {
        cargada_ = true;
        // Every control that can hold the focus passes its keys here first (the access keys).
        for (QWidget* w : findChildren<QWidget*>())
            if (w->focusPolicy() != Qt::NoFocus)
                w->installEventFilter(this);
        Form_Load();
    }
}

bool VentanaSolicitud::consienteCierre()
{
    return !isVisible() || !hayPedido() ||
           desktop::msgBox(QStringLiteral("El pedido en curso no fue enviado y se perderá.\n¿Lo descarta?"),
                           desktop::Buttons::YesNo, desktop::Icon::Question, windowTitle()) == desktop::vbYes;
}

void VentanaSolicitud::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    cargada_ = false;
    QWidget::closeEvent(event);
}

clsTextBox& VentanaSolicitud::preparaEntrada(const QDateTime& fechaMin, const QDateTime& fechaMax)
{
    if (!entrada_)
        entrada_ = new clsTextBox(this);
    entrada_->setFechaMin(fechaMin);
    entrada_->setFechaMax(fechaMax);
    entrada_->setPAllowColorChange(true);
    entrada_->setPBackColor_GotFocus(0x80000000u + 14); // highlight text
    entrada_->setPForeColor_GotFocus(0x00800000u);      // RGB(0, 0, 128)
    entrada_->setPBackColor_Normal(0x00CAF2EDu);        // RGB(237, 242, 202)
    entrada_->setPForeColor_Normal(0);
    return *entrada_;
}

void VentanaSolicitud::adjuntaCaja(QLineEdit* caja, int usos)
{
    entrada_->adjuntar(caja, usos);
}

void VentanaSolicitud::llenaObrasSociales(QComboBox* combo, const PoliticaObraSocial& politica)
{
    comboObraSocial_ = combo;
    estado().gComboActual = combo;
    combo->clear();
    for (const auto& [codigo, texto] : fncItemsObraSocial(politica))
        combo->addItem(texto, codigo);
    combo->model()->sort(0);
    combo->setCurrentIndex(-1);
}

bool VentanaSolicitud::conObraSocial()
{
    if (obraSocial_.elegida)
        return true;
    QComboBox* combo = comboObraSocial_;
    if (combo && destino_ == combo)
        return false;
    fncPideObraSocial(obraSocial_);
    if (!combo || !combo->isVisible())
        return false;
    if (validando_)
        // The focus is on its way to another control: it goes on to the combo once there.
        QTimer::singleShot(0, combo, [combo] { combo->setFocus(Qt::OtherFocusReason); });
    else
        combo->setFocus(Qt::OtherFocusReason);
    return false;
}

bool VentanaSolicitud::filtraCampos(QObject* objeto, QEvent* evento, const std::vector<QLineEdit*>& campos,
                                    const std::vector<QPushButton*>& sinValidar)
{
    const auto tipo = evento->type();
    if ((tipo == QEvent::ShortcutOverride || tipo == QEvent::KeyPress) && objeto != this &&
        isAncestorOf(qobject_cast<QWidget*>(objeto))) {
        // The window's access keys win over the main window's menu bar ("&Salir" over "&Sistemas").
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (QPushButton* boton = acceso::botonDeAcceso(this, *tecla)) {
            evento->accept();
            if (tipo == QEvent::KeyPress && !tecla->isAutoRepeat())
                pulsaPorAcceso(boton, campos, sinValidar);
            return true;
        }
    }
    if (tipo == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const auto it = std::find(campos.begin(), campos.end(), objeto);
        if (it != campos.end() && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            const int index = static_cast<int>(it - campos.begin());
            buscaEnCaja(*it, [this, index] { txtCampos_KeyPress(index); });
            return true;
        }
        if (it != campos.end() && (tecla == Qt::Key_Up || tecla == Qt::Key_Down))
            focusNextPrevChild(tecla == Qt::Key_Down);
    } else if (tipo == QEvent::FocusOut && !validando_) {
        const auto it = std::find(campos.begin(), campos.end(), objeto);
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (it == campos.end() || razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason)
            return false;
        QWidget* destino = QApplication::focusWidget();
        if (destino && (destino == this || destino->isAncestorOf(this))) {
            // A click on something that takes no focus (a magnifier, "Salir", a caption) gives it to
            // the window's frame: the box keeps the focus, as nothing was left.
            if (razon == Qt::MouseFocusReason)
                QTimer::singleShot(0, *it, [caja = *it, destino] {
                    if (QApplication::focusWidget() == destino)
                        caja->setFocus(Qt::OtherFocusReason);
                });
            return false;
        }
        // Only a move to another control of this window validates: not a close, not another window.
        if (!destino || !isAncestorOf(destino) ||
            std::find(sinValidar.begin(), sinValidar.end(), destino) != sinValidar.end())
            return false;
        if (!validaCampo(*it, static_cast<int>(it - campos.begin()), destino))
            QTimer::singleShot(0, *it, [this, caja = *it] {
                // Sent back, the box leaves nothing to check behind it (two refused boxes would
                // otherwise send the focus to and fro).
                validando_ = true;
                caja->setFocus();
                validando_ = false;
            });
    }
    return false;
}

bool VentanaSolicitud::validaCampo(QLineEdit* caja, int index, QWidget* destino)
{
    // A command whose wait was given up moves the focus to the box it was given up in: the box left
    // on the way is not judged by what can no longer be looked up.
    if (esperaAbandonada())
        return true;
    validando_ = true;
    destino_ = destino;
    const bool abandonada = cajaAbandonada(caja);
    bool valido = false;
    {
        // Its look-up given up before: looked up again without waiting (the operator knows the
        // database is held, and left the box).
        std::optional<SinEsperaBloqueo> sinEspera;
        if (abandonada)
            sinEspera.emplace();
        valido = txtCampos_Validate(index);
    }
    if (esperaAbandonada()) {
        // Its look-up given up: not judged, and the focus stays (the give-up is told).
        anotaAbandono(caja);
        valido = false;
    } else if (abandonada) {
        olvidaAbandono(caja);
    }
    destino_ = nullptr;
    validando_ = false;
    return valido;
}

void VentanaSolicitud::buscaEnCaja(QLineEdit* caja, const std::function<void()>& busqueda)
{
    const QString escrito = caja->text();
    busqueda();
    if (!esperaAbandonada()) {
        olvidaAbandono(caja);
        return;
    }
    avisaAbandono();
    // A step that took the give-up for "not found" (or for a refusal) emptied the box: what the
    // operator typed is his still.
    if (caja->text().isEmpty() && !escrito.isEmpty())
        caja->setText(escrito);
    anotaAbandono(caja);
    if (caja->isVisible() && caja->isEnabled())
        caja->setFocus(Qt::OtherFocusReason);
}

void VentanaSolicitud::conectaLupa(QPushButton* lupa, QLineEdit* caja, std::function<void()> busqueda)
{
    connect(lupa, &QPushButton::clicked, this,
            [this, caja, busqueda = std::move(busqueda)] { buscaEnCaja(caja, busqueda); });
}

void VentanaSolicitud::anotaAbandono(QLineEdit* caja)
{
    olvidaAbandono(caja);
    abandonadas_.emplace_back(caja, caja->text());
}

void VentanaSolicitud::olvidaAbandono(const QLineEdit* caja)
{
    std::erase_if(abandonadas_, [caja](const auto& a) { return !a.first || a.first == caja; });
}

bool VentanaSolicitud::cajaAbandonada(const QLineEdit* caja) const
{
    return std::any_of(abandonadas_.begin(), abandonadas_.end(),
                       [caja](const auto& a) { return a.first == caja && caja->text() == a.second; });
}

bool VentanaSolicitud::rechazaCodigo(QLineEdit* caja)
{
    if (esperaAbandonada())
        avisaAbandono();
    else
        desktop::msgBox(caja->toolTip(), desktop::Buttons::OK, desktop::Icon::Critical,
                        QStringLiteral("Error en Validación"));
    return false;
}

void VentanaSolicitud::pulsaPorAcceso(QPushButton* boton, const std::vector<QLineEdit*>& campos,
                                      const std::vector<QPushButton*>& sinValidar)
{
    // As a click: a button that validates first runs the check of the box being left (and of a
    // date box, through the window's gate); a refusal keeps the focus there and presses nothing.
    if (std::find(sinValidar.begin(), sinValidar.end(), boton) == sinValidar.end()) {
        QWidget* actual = QApplication::focusWidget();
        const auto it = actual ? std::find(campos.begin(), campos.end(), actual) : campos.end();
        if (it != campos.end() && !validaCampo(*it, static_cast<int>(it - campos.begin()), boton))
            return;
        if (!Validacion::de(this).puedeMover(boton))
            return;
        if (boton->focusPolicy() & Qt::TabFocus) {
            validando_ = true;
            boton->setFocus(Qt::ShortcutFocusReason);
            validando_ = false;
        }
    }
    acceso::pulsa(boton);
}

void VentanaSolicitud::sueltaObraSocial(MarcoAdjuntos* adjuntos)
{
    adjuntos->vacia();
    Estado& e = estado();
    if (obraSocial_.cnnOS && e.gCnnOS == obraSocial_.cnnOS) {
        e.gCnnTrans.reset();
        e.gCnnOS.reset();
    }
    prdCierraObraSocial(obraSocial_);
}

void VentanaSolicitud::cierra()
{
    if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
        sub->close();
    else
        close();
}

bool VentanaSolicitud::sinCodigo(const QString& texto)
{
    bool numero = false;
    const QString codigo = texto.trimmed();
    return codigo.isEmpty() || (codigo.toDouble(&numero) == 0 && numero);
}

bool VentanaSolicitud::mismoCodigo(const QString& a, const QString& b)
{
    if (sinCodigo(a) || sinCodigo(b))
        return sinCodigo(a) && sinCodigo(b);
    bool na = false;
    bool nb = false;
    const double va = a.trimmed().toDouble(&na);
    const double vb = b.trimmed().toDouble(&nb);
    return na && nb ? va == vb : a.trimmed() == b.trimmed();
}

bool VentanaSolicitud::beneficiarioBuscado(QLineEdit* documento, const QLabel* nombre)
{
    const QString texto = documento->text().trimmed();
    if (texto.isEmpty() || (texto == documentoBuscado_ && !nombre->text().trimmed().isEmpty()))
        return true;
    desktop::msgBox(QStringLiteral("Busque el Beneficiario del documento ingresado"), desktop::Buttons::OK,
                    desktop::Icon::Information);
    documento->setFocus();
    return false;
}

bool VentanaSolicitud::buscaCodigos(std::initializer_list<Codigo> codigos)
{
    for (const Codigo& c : codigos) {
        if (sinCodigo(c.caja->text()) || !c.nombre->text().trimmed().isEmpty())
            continue;
        if (!conObraSocial())
            return false;
        buscaEnCaja(c.caja, c.busca);
        if (esperaAbandonada())
            return false;
        if (c.nombre->text().trimmed().isEmpty()) {
            rechazaCodigo(c.caja);
            c.caja->setFocus();
            return false;
        }
    }
    return true;
}

void VentanaSolicitud::ordenTab(std::initializer_list<QWidget*> orden)
{
    QWidget* anterior = nullptr;
    for (QWidget* w : orden) {
        if (anterior)
            QWidget::setTabOrder(anterior, w); // a container moves with its own controls
        anterior = w;
    }
}

QLabel* VentanaSolicitud::titulo(QWidget* padre, const QString& texto, QRect r)
{
    auto* l = new QLabel(texto, padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setGeometry(r);
    return l;
}

QPushButton* VentanaSolicitud::lupa(QWidget* padre, const QString& tooltip, QRect r)
{
    auto* b = new QPushButton(padre);
    b->setGeometry(r);
    b->setToolTip(tooltip);
    b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace q
