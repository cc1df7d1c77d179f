// The README's "One authorisation", steps 1 to 8, and its internment request, done by the mouse and
// by the keyboard alike on the real screen as the README tells them, the keys the very ones it
// gives: from the login to the printed order (saved as PDF without a printer), the rows stored, the
// day's list, and what closes each follow-up list.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/frmLista.h"
#include "internment/frmAutInt.h"
#include "platform/report/VistaPrevia.h"
#include "search/frmBuscaRegistros.h"
#include "startup/Estado.h"
#include "startup/frmLogin.h"
#include "support/BaseDemo.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using testsupport::ConBaseDemo;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

struct Linea {
    const char* codigo;
    const char* cantidad;
    const char* descripcion;
};
const Linea kLineas[] = {{"42.01.01", "1", "CONSULTA MEDICA"},
                         {"42.01.02", "2", "CONSULTA MEDICA DOMICILIARIA"},
                         {"66.01.01", "1", "HEMOGRAMA"}};

class Recorrido : public ::testing::TestWithParam<bool> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
    bool teclado() const { return GetParam(); }
    QString mensajes() const { return s.desk.texts().join(u'|'); }

    // The box gets what is typed: clicked into by the mouse, or reached already by the keyboard; either
    // way its text is selected, and what is typed replaces it.
    void escribe(QLineEdit* caja, const QString& texto)
    {
        if (!teclado())
            pantalla::clic(caja);
        ASSERT_TRUE(pantalla::espera([caja] { return caja->hasFocus(); }))
            << caja->objectName().toStdString() << " has no focus; "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");
        pantalla::escribe(texto);
    }
    // The box's look-up: its magnifier, or Enter.
    void busca(QPushButton* lupa)
    {
        if (teclado())
            pantalla::teclas(QStringLiteral("Return"));
        else
            pantalla::clic(lupa);
        pantalla::asienta();
    }
    // The next record browser to open: the row whose first column is `codigo`, double-clicked.
    void eligeEnLista(const char* codigo)
    {
        auto* reloj = new QTimer(s.principal.get());
        QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, codigo = QString::fromLatin1(codigo)] {
            auto* b = qobject_cast<q::frmBuscaRegistros*>(QApplication::activeModalWidget());
            if (!b || !b->isActiveWindow())
                return;
            QTableView* grilla = b->grilla();
            for (int fila = 0; fila < grilla->model()->rowCount(); ++fila) {
                const QModelIndex celda = grilla->model()->index(fila, 0);
                if (celda.data().toString().trimmed() == codigo) {
                    reloj->stop();
                    reloj->deleteLater();
                    grilla->scrollTo(celda);
                    pantalla::dobleClic(grilla->viewport(), grilla->visualRect(celda).center());
                    return;
                }
            }
        });
        reloj->start(50);
    }
    void pulsa(QPushButton* boton, const char* teclas)
    {
        if (teclado())
            pantalla::teclas(QString::fromLatin1(teclas));
        else
            pantalla::clic(boton);
        pantalla::asienta();
    }
};

TEST_P(Recorrido, OneAuthorisationFromTheMenuToThePrintedOrder)
{
    // A day as the README's reader has it: not in May 2024, whose free consultations the demo
    // patient's orders of that month have used up.
    const QDateTime hoy(QDate(2025, 3, 10), QTime(10, 30));
    s.base.fijarFechaServidor(hoy);
    q::estado().gFechaServidor = hoy;

    // 2. "Sistemas > Autorizaciones > Ambulatorio" (Alt+S, A, M).
    if (teclado())
        pantalla::teclas(QStringLiteral("alt+s a m"));
    else
        menu(s.principal.get(),
             {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"), QStringLiteral("Ambulatorio")});
    auto* w = ventanaActiva<q::frmAutPrac>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pantalla::espera([w] { return !w->Timer->isActive() && w->CboOS->hasFocus(); }));

    // 3. Ob. Social 40 - OSLOCAL: its logo.
    if (teclado()) {
        pantalla::teclas(QStringLiteral("4"));
        ASSERT_TRUE(pantalla::espera([w] { return w->CboOS->currentData().toInt() == kOSLocal; }))
            << w->CboOS->currentText().toStdString();
    } else {
        ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    }
    ASSERT_TRUE(pantalla::espera([w] { return !w->PicObSoc->pixmap().isNull(); }))
        << mensajes().toStdString();

    // 4. The beneficiary: QUIROGA ELENA, her age and her plan.
    escribe(w->txtCampos[3], QStringLiteral("20999888"));
    busca(w->cmdBusBenef);
    ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[3]->text() == QStringLiteral("QUIROGA ELENA"); }))
        << mensajes().toStdString();
    EXPECT_FALSE(w->txtCampos[15]->text().isEmpty());
    EXPECT_EQ(w->lblDatos[5]->text(), QStringLiteral("PLAN GENERAL"));

    // 5. Efector 1001 and Prescriptor 1002 (the operator's own registration fills both at first).
    EXPECT_EQ(w->lblDatos[0]->text(), QStringLiteral("MEDICO DEL OPERADOR"));
    if (teclado()) {
        ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[4]->hasFocus(); }));
        pantalla::teclas(QStringLiteral("shift+Tab shift+Tab"));
    }
    escribe(w->txtCampos[0], QStringLiteral("1001"));
    busca(w->cmdBusMatEf);
    ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[0]->text() == QStringLiteral("GARCIA ALBERTO"); }));
    if (teclado()) {
        ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[4]->hasFocus(); }));
        pantalla::teclas(QStringLiteral("shift+Tab"));
    }
    escribe(w->txtCampos[1], QStringLiteral("1002"));
    busca(w->cmdBusMatPre);
    ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[1]->text() == QStringLiteral("GARCIA BEATRIZ"); }));

    // 6. Each practice, its quantity, "Ingresa": decided and priced, 180.00 of co-payment.
    int filas = 0;
    for (const Linea& l : kLineas) {
        escribe(w->txtCampos[4], QString::fromLatin1(l.codigo));
        if (teclado()) {
            busca(w->cmdBusPractica);
            ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[5]->hasFocus(); }));
        }
        escribe(w->txtCampos[5], QString::fromLatin1(l.cantidad));
        pulsa(w->cmdControl[0], "alt+i");
        ++filas;
        ASSERT_TRUE(pantalla::espera([w, filas] { return w->ltwAutorizacion->topLevelItemCount() == filas; }))
            << l.codigo << ": " << mensajes().toStdString();
        EXPECT_EQ(w->ltwAutorizacion->topLevelItem(filas - 1)->text(3), QString::fromUtf8(l.descripcion));
    }
    EXPECT_EQ(w->txtCoseguro->text(), QStringLiteral("180.00")); // the co-payment of the request
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();

    // 7. "Autoriza", "Sí": stored as order 1017, authorised at once, with the lines, physicians and
    // co-payment the window showed, and shown as printed; the window cleared.
    s.desk.answer(desktop::vbYes);
    pulsa(w->cmdAutoriza, "alt+a");
    q::report::VistaPrevia* vista = nullptr;
    ASSERT_TRUE(pantalla::espera([&] { return (vista = operador::vistaPrevia()) != nullptr; }))
        << mensajes().toStdString();
    EXPECT_EQ(mensajes(), QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"));
    EXPECT_EQ(s.base
                  .valor(QStringLiteral("bdOS40"),
                         QStringLiteral("SELECT GROUP_CONCAT(l, '|') FROM (SELECT Cod_Practica || ' x' || Cantidad || "
                                        "' ' || Nro_Documento || ' ' || Cod_MedEfec || '/' || Cod_MedPres || "
                                        "' estado ' || estado AS l FROM Consumo WHERE Nro_Orden = 1017 AND "
                                        "Cod_Sucursal = 1 ORDER BY Consumo_ID)"))
                  .toString(),
              QStringLiteral("42.01.01 x1 20999888 1001/1002 estado 0|42.01.02 x2 20999888 1001/1002 estado 0|"
                             "66.01.01 x1 20999888 1001/1002 estado 0"));
    EXPECT_DOUBLE_EQ(s.base
                         .valor(QStringLiteral("bdOS40"), QStringLiteral("SELECT SUM(Coseguro) FROM Consumo WHERE "
                                                                         "Nro_Orden = 1017 AND Cod_Sucursal = 1"))
                         .toDouble(),
                     180.0);
    EXPECT_EQ(w->ltwAutorizacion->topLevelItemCount(), 0);
    ASSERT_TRUE(pantalla::activaVentana(vista));
    if (teclado()) {
        pantalla::teclas(QStringLiteral("Escape"));
    } else {
        // "PDF" saves it where the operator chooses: no printer is needed (the test machine has none).
        const QString pdf = s.home.path() + QStringLiteral("/orden.pdf");
        s.desk.clear();
        s.desk.file(pdf);
        auto* exporta = vista->findChild<QPushButton*>(QStringLiteral("cmdPdf"));
        ASSERT_NE(exporta, nullptr);
        pantalla::clic(exporta);
        EXPECT_TRUE(pantalla::espera([&] { return QFileInfo(pdf).size() > 0; })) << mensajes().toStdString();
        EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
        // Its title bar's close button.
        const QRect marco = pantalla::marco(vista);
        pantalla::clic(vista, QPoint(marco.right() - 8, marco.top() + 8) - pantalla::origenX(vista).value());
    }
    ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[3]->hasFocus(); }));

    // 8. "Informes Ambulatorio > Autorizadas del Día", Convenio 40, "Buscar": the order's lines. By
    // keyboard: Alt+S is the ambulatory window's "Salir", a second Alt+S opens the menu.
    s.desk.clear();
    if (teclado()) {
        pantalla::teclas(QStringLiteral("alt+s"));
        ASSERT_TRUE(pantalla::espera([w] { return !w->isVisible(); }));
        pantalla::teclas(QStringLiteral("alt+s a f a"));
    } else {
        menu(s.principal.get(),
             {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
              QStringLiteral("Informes Ambulatorio"), QStringLiteral("Autorizadas del Día")});
    }
    auto* lista = ventanaActiva<q::frmLista>(s.principal->mdiArea);
    ASSERT_NE(lista, nullptr) << mensajes().toStdString();
    if (teclado()) {
        pantalla::teclas(QStringLiteral("4 Return"));
        ASSERT_TRUE(pantalla::espera([lista] { return lista->CboOS->currentData().toInt() == kOSLocal; }));
        pantalla::teclas(QStringLiteral("alt+b"));
    } else {
        ASSERT_TRUE(eligeEnCombo(lista->CboOS, kOSLocal));
        pantalla::clic(lista->cmdControl[2]);
    }
    auto deLaOrden = [lista](const QTreeWidgetItem* fila) {
        for (int c = 0; c < lista->lista->columnCount(); ++c)
            if (fila->text(c) == QStringLiteral("1017"))
                return true;
        return false;
    };
    auto lineasDeLaOrden = [&] {
        int n = 0;
        for (int i = 0; i < lista->lista->topLevelItemCount(); ++i)
            n += deLaOrden(lista->lista->topLevelItem(i));
        return n;
    };
    EXPECT_TRUE(pantalla::espera([&] { return lineasDeLaOrden() == 3; })) << lineasDeLaOrden();
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
    if (!teclado())
        return;
    // Tab from "Buscar" reaches the grid on the fourth press; the order's lines are the last (End),
    // Space ticks, Up moves; Alt+I prints.
    pantalla::teclas(QStringLiteral("Tab Tab Tab Tab"));
    ASSERT_TRUE(pantalla::espera([lista] { return lista->lista->hasFocus(); }));
    pantalla::teclas(QStringLiteral("End space Up space Up space"));
    EXPECT_TRUE(pantalla::espera([lista] { return q::frmLista::marcadas(lista->lista).size() == 3; }));
    for (QTreeWidgetItem* fila : q::frmLista::marcadas(lista->lista))
        EXPECT_TRUE(deLaOrden(fila));
    pantalla::teclas(QStringLiteral("alt+i"));
    EXPECT_TRUE(pantalla::espera([] { return operador::vistaPrevia() != nullptr; }))
        << mensajes().toStdString();
}

// The internment paragraph: 40 - OSLOCAL, the beneficiary, the practice, the type, the clinical
// diagnosis and the place from their magnifiers' lists (a double click), or by the README's keys
// (the urgency, Down to the practice, each code and Enter, Up back from the observations to the
// clinical diagnosis); "Autoriza" and "Sí" store the request as order 1017 on a new demo, with
// nothing typed into a box the README does not name.
TEST_P(Recorrido, TheInternmentRequest)
{
    if (teclado())
        pantalla::teclas(QStringLiteral("alt+s a i"));
    else
        menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pantalla::espera([w] { return w->CboOS->hasFocus(); }));
    if (teclado())
        pantalla::teclas(QStringLiteral("4"));
    else
        ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    // The admission date and both physicians, the operator's own.
    ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[3]->hasFocus(); })) << mensajes().toStdString();
    EXPECT_EQ(w->txtCampos[8]->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(w->lblDatos[0]->text(), QStringLiteral("MEDICO DEL OPERADOR"));
    EXPECT_EQ(w->lblDatos[1]->text(), QStringLiteral("MEDICO DEL OPERADOR"));

    escribe(w->txtCampos[3], QStringLiteral("20999888"));
    busca(w->cmdBusBenef);
    ASSERT_TRUE(pantalla::espera([w] { return w->lblDatos[3]->text() == QStringLiteral("QUIROGA ELENA"); }))
        << mensajes().toStdString();
    EXPECT_EQ(w->lblDatos[7]->text(), QStringLiteral("PLAN GENERAL"));
    EXPECT_EQ(w->txtCampos[4]->text(), QStringLiteral("43.01.01"));

    if (teclado()) {
        // Enter in the admission date: the urgency, its selected option; Down on to the boxes.
        ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[8]->hasFocus(); }));
        pantalla::teclas(QStringLiteral("Return"));
        ASSERT_TRUE(pantalla::espera([w] { return w->OptUrg[2]->hasFocus(); }));
        pantalla::teclas(QStringLiteral("Left"));
        EXPECT_TRUE(pantalla::espera([w] { return w->OptUrg[1]->hasFocus() && w->OptUrg[1]->isChecked(); }));
        pantalla::teclas(QStringLiteral("Right"));
        ASSERT_TRUE(pantalla::espera([w] { return w->OptUrg[2]->hasFocus() && w->OptUrg[2]->isChecked(); }));
        pantalla::teclas(QStringLiteral("Down Down Down"));
        ASSERT_TRUE(pantalla::espera([w] { return w->txtCampos[4]->hasFocus(); }));
    }
    busca(w->cmdBusPractica);
    ASSERT_TRUE(pantalla::espera([w] {
        return w->lblDatos[4]->text() == QStringLiteral("INTERNACION CLINICA");
    })) << mensajes().toStdString();

    // Each code: typed and Enter, or its magnifier's list and a double click on its row.
    struct Codigo {
        QLineEdit* caja;
        QPushButton* lupa;
        const char* codigo;
        QLabel* descripcion;
        const char* texto;
        const char* antes;  // the keys that reach the box after the previous look-up
        QLineEdit* despues; // where the look-up sends the focus
    };
    const Codigo codigos[] = {
        // A type that needs no clinical diagnosis goes on to "Observaciones".
        {w->txtCampos[10], w->cmdBusTipoInt, "1", w->lblDatos[5], "CLINICA", "", w->txtCampos[13]},
        {w->txtCampos[11], w->cmdBusDiag, "1850", w->lblDatos[6], "NEUMONIA", "Up Up Up", w->txtCampos[5]},
        {w->txtCampos[12], w->cmdBusPiso, "1", w->lblDatos[8], "PISO 1 CLINICA", "Return", w->txtCampos[13]}};
    for (const Codigo& c : codigos) {
        SCOPED_TRACE(c.codigo);
        if (teclado()) {
            if (*c.antes)
                pantalla::teclas(QString::fromLatin1(c.antes));
            escribe(c.caja, QString::fromLatin1(c.codigo));
            pantalla::teclas(QStringLiteral("Return"));
        } else {
            eligeEnLista(c.codigo);
            pantalla::clic(c.lupa);
        }
        ASSERT_TRUE(pantalla::espera([&] { return c.descripcion->text() == QString::fromLatin1(c.texto); }))
            << c.descripcion->text().toStdString() << " " << mensajes().toStdString();
        EXPECT_EQ(c.caja->text(), QString::fromLatin1(c.codigo));
        if (teclado()) {
            ASSERT_TRUE(pantalla::espera([&] { return c.despues->hasFocus(); }))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->toolTip().toStdString() : "none");
        }
    }

    s.desk.answer(desktop::vbYes);
    pulsa(w->cmdAutoriza, "alt+a");
    // Type, clinical diagnosis, place, beneficiary, practice, urgency (2), the admission date, the
    // operator's registration as both physicians, pending audit; the free-text diagnosis and the
    // observations empty.
    auto guardada = [this] {
        return s.base
            .valor(QStringLiteral("bdOS40"),
                   QStringLiteral("SELECT TipoInterna || '/' || ID_TDiagnostico || '/' || Piso || '/' || "
                                  "Nro_Documento || '/' || Cod_Practica || '/' || TipoConsumo || '/' || "
                                  "substr(Fecha_Desde, 1, 10) || '/' || Cod_MedEfec || '/' || Cod_MedPres || '/' || "
                                  "estado || '/[' || TRIM(COALESCE(Diagno, '')) || ']/[' || "
                                  "TRIM(COALESCE(Observa, '')) || ']' FROM Consumo WHERE Nro_Orden = 1017 AND "
                                  "Clase = 1"))
            .toString();
    };
    EXPECT_TRUE(pantalla::espera([&] { return !guardada().isEmpty(); })) << mensajes().toStdString();
    EXPECT_EQ(guardada(), QStringLiteral("1/1850/1/20999888/43.01.01/2/2024-05-15/12345/12345/9/[]/[]"));
    EXPECT_EQ(s.desk.texts().value(0), QStringLiteral("CONFIRMA PEDIDO DE AUTORIZACION???"));
    EXPECT_TRUE(s.desk.texts().join(u'|').contains(QStringLiteral("1017"))) << mensajes().toStdString();
}

// What closes each follow-up list: Alt+S where its "Salir" has the underlined letter; elsewhere
// Alt+S opens the "Sistemas" menu, and "Salir" is clicked or reached with Tab and pressed with Space.
TEST_P(Recorrido, WhatClosesEachList)
{
    const struct {
        const char* entrada;
        bool conLetra;
    } listas[] = {{"Autorizadas del Día", true},
                  {"Pedidos Resueltos", false},
                  {"Pedidos Pendientes en Auditoría", false},
                  {"Pedidos Rechazados", false},
                  {"Prácticas Autorizadas por Periodos", true},
                  {"Prácticas Ingresadas por Periodos", true}};
    for (const auto& l : listas) {
        SCOPED_TRACE(l.entrada);
        menu(s.principal.get(), {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
                                 QStringLiteral("Informes Ambulatorio"), QString::fromUtf8(l.entrada)});
        QPointer<QWidget> lista = ventanaActiva<QWidget>(s.principal->mdiArea);
        ASSERT_NE(lista, nullptr);
        QPushButton* salir = nullptr;
        for (QPushButton* b : lista->findChildren<QPushButton*>())
            if (b->isVisible() && QString(b->text()).remove(u'&') == QStringLiteral("Salir"))
                salir = b;
        ASSERT_NE(salir, nullptr);
        EXPECT_EQ(salir->text().startsWith(u'&'), l.conLetra);
        if (!teclado()) {
            pantalla::clic(salir);
        } else if (l.conLetra) {
            pantalla::teclas(QStringLiteral("alt+s"));
        } else {
            pantalla::teclas(QStringLiteral("alt+s"));
            QMenu* sistemas = s.principal->menuBar()->actions().value(1)->menu();
            EXPECT_TRUE(pantalla::espera([sistemas] { return sistemas->isVisible(); }));
            // Escape twice leaves the menu: once its list, then the bar.
            pantalla::teclas(QStringLiteral("Escape"));
            ASSERT_TRUE(pantalla::espera([sistemas] { return !sistemas->isVisible(); }));
            pantalla::teclas(QStringLiteral("Escape"));
            ASSERT_TRUE(
                pantalla::espera([lista] { return lista->isAncestorOf(QApplication::focusWidget()); }));
            for (int i = 0; i < 20 && !salir->hasFocus(); ++i)
                pantalla::teclas(QStringLiteral("Tab"));
            ASSERT_TRUE(salir->hasFocus());
            pantalla::teclas(QStringLiteral("space"));
        }
        EXPECT_TRUE(pantalla::espera([&] { return !lista || !lista->isVisible(); }));
        s.desk.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Operador, Recorrido, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PorTeclado" : "PorMouse"; });

// 1. The login window: Prestador 1001, Contraseña demo, "Ingresa" (or Enter, Enter, Enter).
class Ingreso : public ConBaseDemo, public ::testing::WithParamInterface<bool> {};

TEST_P(Ingreso, TheDemoOperatorLogsIn)
{
    const desktop::ScriptedDesktop desk;
    q::estado().gIngresoOK = false;
    q::frmLogin login;
    ASSERT_TRUE(pantalla::activaVentana(&login));
    if (!GetParam())
        pantalla::clic(login.txtNroIngreso);
    ASSERT_TRUE(pantalla::espera([&] { return login.txtNroIngreso->hasFocus(); }));
    pantalla::escribe(QStringLiteral("1001"));
    if (GetParam())
        pantalla::teclas(QStringLiteral("Return"));
    else
        pantalla::clic(login.txtPassword);
    ASSERT_TRUE(pantalla::espera([&] { return login.txtPassword->hasFocus(); }));
    pantalla::escribe(QStringLiteral("demo"));
    if (GetParam())
        pantalla::teclas(QStringLiteral("Return Return"));
    else
        pantalla::clic(login.CmdOk);
    EXPECT_TRUE(pantalla::espera([] { return q::estado().gIngresoOK; }));
    EXPECT_TRUE(pantalla::espera([&] { return !login.isVisible(); }));
    EXPECT_TRUE(desk.messages().empty()) << desk.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Operador, Ingreso, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PorTeclado" : "PorMouse"; });

} // namespace
