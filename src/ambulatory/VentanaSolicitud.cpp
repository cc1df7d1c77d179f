#include "ambulatory/VentanaSolicitud.h"

#include "remote/ComandoOcupado.h"
#include "remote/MarcoAdjuntos.h"
#include "startup/Estado.h"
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

namespace q {

namespace {
std::vector<const QWidget*>& solicitudesEnCurso()
{
    static std::vector<const QWidget*> v;
    return v;
}
} // namespace

SolicitudEnCurso::SolicitudEnCurso(QWidget& ventana, std::initializer_list<QWidget*> comandos)
    : clave_(&ventana), ventana_(&ventana)
{
    solicitudesEnCurso().push_back(clave_);
    for (QWidget* c : comandos)
        ocupados_.push_back(std::make_unique<web::ComandoOcupado>(c));
    ventana.installEventFilter(this);
}

SolicitudEnCurso::~SolicitudEnCurso()
{
    auto& v = solicitudesEnCurso();
    if (const auto it = std::find(v.begin(), v.end(), clave_); it != v.end())
        v.erase(it);
    if (ventana_)
        ventana_->removeEventFilter(this);
}

bool SolicitudEnCurso::activa(const QWidget& ventana)
{
    const auto& v = solicitudesEnCurso();
    return std::find(v.begin(), v.end(), &ventana) != v.end();
}

bool SolicitudEnCurso::eventFilter(QObject*, QEvent* evento)
{
    if (evento->type() != QEvent::Close)
        return false;
    evento->ignore();
    return true;
}

VentanaSolicitud::~VentanaSolicitud() { prdCierraObraSocial(obraSocial_); }

bool VentanaSolicitud::empiezaBusqueda(QWidget* boton)
{
    for (const auto& [b, ocupado] : buscando_)
        if (b == boton)
            return false;
    buscando_.emplace_back(boton, std::make_unique<web::ComandoOcupado>(boton));
    return true;
}

void VentanaSolicitud::terminaBusqueda(QWidget* boton)
{
    std::erase_if(buscando_, [boton](const auto& par) { return par.first == boton; });
}

void VentanaSolicitud::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!cargada_) {
        cargada_ = true;
        Form_Load();
    }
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

void VentanaSolicitud::llenaObrasSociales(QComboBox* combo, const PoliticaObraSocial& politica)
{
    estado().gComboActual = combo;
    combo->clear();
    for (const auto& [codigo, texto] : fncItemsObraSocial(politica))
        combo->addItem(texto, codigo);
    combo->model()->sort(0);
    combo->setCurrentIndex(-1);
}

bool VentanaSolicitud::filtraCampos(QObject* objeto, QEvent* evento, const std::vector<QLineEdit*>& campos,
                                    const std::vector<QPushButton*>& sinValidar)
{
    const auto tipo = evento->type();
    if (tipo == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const auto it = std::find(campos.begin(), campos.end(), objeto);
        if (it != campos.end() && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            txtCampos_KeyPress(static_cast<int>(it - campos.begin()));
            return true;
        }
        if (objeto != this && (tecla == Qt::Key_Up || tecla == Qt::Key_Down) &&
            isAncestorOf(qobject_cast<QWidget*>(objeto)))
            focusNextPrevChild(tecla == Qt::Key_Down);
    } else if (tipo == QEvent::FocusOut && !validando_) {
        const auto it = std::find(campos.begin(), campos.end(), objeto);
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (it != campos.end() && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason &&
            std::find(sinValidar.begin(), sinValidar.end(), QApplication::focusWidget()) == sinValidar.end()) {
            validando_ = true;
            const bool valido = txtCampos_Validate(static_cast<int>(it - campos.begin()));
            validando_ = false;
            if (!valido)
                QTimer::singleShot(0, *it, [caja = *it] { caja->setFocus(); });
        }
    }
    return false;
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
