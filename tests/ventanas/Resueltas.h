#pragma once
// The resolved lists printed as an operator prints them, their message boxes answered on the screen.
#include "Operador.h"

#include "followup/frmAutPendRes.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QMessageBox>
#include <QPointer>
#include <QToolBar>
#include <initializer_list>

namespace testsupport::operador {

// Answers the message boxes shown from now on, one after the other, each with the next of
// `botones` clicked on the screen (the box's own loop handles the click). Keeps each box's text and,
// when a preview was shown at the time, whether it stood above the main window.
class Cajas {
public:
    Cajas(QWidget* principal, QStringList botones) : principal_(principal), botones_(std::move(botones))
    {
        QObject::connect(&reloj_, &QTimer::timeout, [this] { contesta(); });
        reloj_.start(20);
    }
    bool contestadas() const { return textos.size() == botones_.size(); }

    QStringList textos;
    QList<bool> vistaEncima;

private:
    void contesta()
    {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (contestadas() || !m || !m->isActiveWindow() || m == ultima_)
            return;
        ultima_ = m;
        textos << m->text();
        if (q::report::VistaPrevia* v = vistaPrevia())
            vistaEncima << pantalla::encima(v, principal_);
        for (QAbstractButton* b : m->buttons())
            if (b->text() == botones_.value(textos.size() - 1))
                pantalla::clicSinEsperar(b);
    }

    QWidget* principal_;
    QStringList botones_;
    QPointer<QMessageBox> ultima_;
    QTimer reloj_;
};

// A follow-up list of resolved orders (toolbar key `boton`) read from `desde` (to `hasta`, when
// given), with the orders ticked, and "Imprimir"; `otroPuesto` bills an order from another place
// meanwhile, while the list shows it.
inline void imprimeResueltas(SesionEnPantalla& s, const char* boton, const char* desde, const char* hasta,
                             std::initializer_list<int> ordenes, int otroPuesto = 0)
{
    pantalla::clic(s.principal->Toolbar1->widgetForAction(s.principal->boton(QString::fromLatin1(boton))));
    auto* lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea);
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(eligeEnCombo(lista->CboOS, 40));
    escribeEn(lista->txtCampos[8], QString::fromLatin1(desde));
    if (hasta)
        escribeEn(lista->txtCampos[9], QString::fromLatin1(hasta));
    pantalla::clic(lista->cmdControl[2]); // "Buscar" with nothing ticked reads the list
    for (const int nro : ordenes) {
        QTreeWidgetItem* fila = esperaFilaDeOrden(lista->lista, nro);
        ASSERT_NE(fila, nullptr) << nro << " " << s.desk.texts().join(u'|').toStdString();
        lista->lista->setChecked(fila, true);
    }
    ASSERT_TRUE(lista->cmdControl[0]->isEnabled());
    if (otroPuesto)
        s.base.ejecutar(QStringLiteral("bdOS40"),
                        QStringLiteral("UPDATE Consumo SET FacturadoSN = 1, estado = 7 WHERE Nro_Orden = %1")
                            .arg(otroPuesto));
    pantalla::clic(lista->cmdControl[0]); // "Imprimir"
}

} // namespace testsupport::operador
