// What the windows receive at run time, as long as its database column holds it, read by the
// operator whole: each label, wrapped label and frame title drawn whole in its box and over no other
// control, or cut short with "…" and whole in its tooltip; and after it, the next beneficiary,
// practice or order with short values back in the boxes the window designed. Under the run's font
// set (the server's DejaVu, and Noto Sans in the "noto." registration).
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "followup/frmAutPendRes.h"
#include "internment/frmAutInt.h"
#include "remote/frmAdjuntos.h"
#include "support/Pantalla.h"
#include "support/PeerFalso.h"
#include "support/Rotulos.h"
#include "ui/ListView.h"
#include "ui/frmCtrlMax.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// `base` repeated, words whole where they fit, to exactly `largo` characters.
QString deLargo(const char* base, int largo)
{
    QString t;
    while (t.size() < largo)
        t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromUtf8(base);
    return t.left(largo).trimmed().leftJustified(largo, u'X');
}

// Column sizes of the demo's schema.
const QString kNombre = deLargo("ZUBELDIA DE LA SANTISIMA TRINIDAD MARIA", 60);   // MPersonas.Nombre_RSocial
const QString kPlan = deLargo("PLAN MATERNO INFANTIL CON COBERTURA", 40);          // TPlanes.Descripcion
const QString kMedico = deLargo("FERNANDEZ DE LA VEGA JUAN BAUTISTA", 60);         // MBenefDatos.Medico
const QString kPractica = deLargo("CONSULTA MEDICA DOMICILIARIA DE URGENCIA", 80); // TNomenc.Descripcion
const QString kTitulo = deLargo("CONSULTA MEDICA DOMICILIARIA NOCTURNA", 60);      // TCtrlMaxPrac.Titulo

std::string faltas(const QWidget* w)
{
    return rotulosCortados(w).join(u'|').toStdString();
}

// What is wrong once the fit has followed the events the new texts posted: waited for, up to a cap.
std::string faltasAsentadas(const QWidget* w)
{
    pantalla::espera([w] { return rotulosCortados(w).isEmpty(); }, 5000);
    return faltas(w);
}

// A request window: a beneficiary and a practice given values as long as their columns, then the next
// beneficiary and practice with short ones.
struct Solicitud {
    const char* nombre;
    bool internacion;
    int obraSocial;
    const char* largo;
    const char* practicaLarga;
    const char* corto;
    const char* practicaCorta;
    const char* nombreCorto; // the short beneficiary's name, as the demo has it
    bool maximo;             // the practice has a monthly maximum: its window comes up at each look-up
    bool medico;             // the long beneficiary has a family doctor
};
const Solicitud kSolicitudes[] = {
    {"Maximo", false, 13, "14111222", "42.01.02", "15222333", "66.01.01", "ZAPATA ROQUE", true, true},
    {"Ambulatoria", false, 40, "27234567", "42.01.01", "20123456", "66.01.01", "PEREZ JUAN CARLOS", false, false},
    // The demo's one internment practice, its name made short again.
    {"Internacion", true, 40, "27234567", "43.01.01", "20123456", "43.01.01", "PEREZ JUAN CARLOS", false, false},
};

class TextoLargo : public EnPantalla<Solicitud> {
protected:
    TextoLargo() { apuntaServiciosA(peer); }
    PeerFalso peer;
};

// The labels of a request window that show the beneficiary's name, plan and family doctor, and the
// practice's name.
struct Datos {
    QLabel* nombre;
    QLabel* plan;
    QLabel* medico;
    QLabel* practica;
};

template <class W> Datos datosDe(W* w, bool internacion)
{
    auto l = [w](int i) { return w->lblDatos[static_cast<std::size_t>(i)]; };
    return internacion ? Datos{l(3), l(7), l(10), l(4)} : Datos{l(3), l(5), l(6), l(4)};
}

TEST_P(TextoLargo, EveryValueShowsWholeOrCutShortWithItsTooltipAndTheNextGoesBackToTheDesignedBox)
{
    const Solicitud& c = GetParam();
    const QString catalogo = QStringLiteral("bdOS%1").arg(c.obraSocial);
    const QString largo = QString::fromLatin1(c.largo);
    const QString nombrePractica = QStringLiteral("SELECT Descripcion FROM TNomenc WHERE Cod_Practi = '%1'");
    const QString practicaCorta = s.base.valor(catalogo, nombrePractica.arg(QLatin1String(c.practicaCorta))).toString();
    s.base.ejecutar(catalogo,
                    QStringLiteral("UPDATE MPersonas SET Nombre_RSocial = '%1' WHERE Nro_Documento = %2; "
                                   "UPDATE TPlanes SET Descripcion = '%3' WHERE Cod_Plan = (SELECT Cod_Plan FROM "
                                   "MBeneficiarios WHERE Nro_Documento = %2); "
                                   "UPDATE MBenefDatos SET Medico = '%4' WHERE MBeneficiarios_ID = (SELECT "
                                   "MBeneficiarios_ID FROM MBeneficiarios WHERE Nro_Documento = %2); "
                                   "UPDATE TNomenc SET Descripcion = '%5' WHERE Cod_Practi = '%6'; "
                                   "UPDATE TCtrlMaxPrac SET Titulo = '%7' WHERE Cod_Practica = '%6';")
                        .arg(kNombre, largo, kPlan, kMedico, kPractica, QString::fromLatin1(c.practicaLarga),
                             kTitulo));

    QWidget* w = nullptr;
    if (c.internacion) {
        menu(s.principal.get(), kInternaciones);
        w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    } else {
        w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    }
    ASSERT_NE(w, nullptr);
    auto* amb = qobject_cast<q::frmAutPrac*>(w);
    auto* inte = qobject_cast<q::frmAutInt*>(w);
    QComboBox* combo = amb ? amb->CboOS : inte->CboOS;
    QLineEdit* documento = amb ? amb->txtCampos[3] : inte->txtCampos[3];
    QLineEdit* practica = amb ? amb->txtCampos[4] : inte->txtCampos[4];
    QPushButton* lupaBenef = amb ? amb->cmdBusBenef : inte->cmdBusBenef;
    QPushButton* lupaPractica = amb ? amb->cmdBusPractica : inte->cmdBusPractica;
    const Datos d = amb ? datosDe(amb, false) : datosDe(inte, true);
    ASSERT_TRUE(eligeEnCombo(combo, c.obraSocial));
    // The boxes the window designed, before any value.
    std::map<const QLabel*, QRect> disenadas;
    for (QLabel* l : {d.nombre, d.plan, d.practica})
        disenadas[l] = l->geometry();

    // The monthly maximum's window, each time the practice is looked up: read, then closed with Return.
    int maximos = 0;
    std::function<void(const QString&)> esperaMaximo = [&](const QString& titulo) {
        alMostrarse<q::frmCtrlMax>(w, [&, titulo](q::frmCtrlMax* m) {
            ++maximos;
            EXPECT_EQ(m->lblTitulo->text(), titulo);
            EXPECT_EQ(faltasAsentadas(m), "");
            pantalla::teclas(QStringLiteral("Return"));
        });
    };
    auto buscaPractica = [&](const char* codigo, const QString& titulo) {
        if (c.maximo)
            esperaMaximo(titulo);
        escribeEn(practica, QString::fromLatin1(codigo));
        pantalla::clic(lupaPractica);
    };

    escribeEn(documento, largo);
    pantalla::clic(lupaBenef);
    ASSERT_TRUE(pantalla::espera([&] { return d.nombre->text() == kNombre; })) << mensajes().toStdString();
    buscaPractica(c.practicaLarga, kTitulo);
    ASSERT_TRUE(pantalla::espera([&] { return d.practica->text() == kPractica; })) << mensajes().toStdString();
    EXPECT_EQ(d.plan->text(), kPlan);
    if (c.medico) {
        EXPECT_EQ(d.medico->text(), kMedico);
    }
    EXPECT_EQ(faltasAsentadas(w), "");

    // The next beneficiary and practice, with short values: back in the boxes the window designed.
    s.base.ejecutar(catalogo, QStringLiteral("UPDATE TNomenc SET Descripcion = '%1' WHERE Cod_Practi = '%2'")
                                  .arg(practicaCorta, QString::fromLatin1(c.practicaCorta)));
    escribeEn(documento, QString::fromLatin1(c.corto));
    pantalla::clic(lupaBenef);
    ASSERT_TRUE(pantalla::espera([&] { return d.nombre->text() == QString::fromLatin1(c.nombreCorto); }))
        << mensajes().toStdString();
    buscaPractica(c.practicaCorta, QStringLiteral("HEMOGRAMA"));
    ASSERT_TRUE(pantalla::espera([&] { return d.practica->text() == practicaCorta; })) << mensajes().toStdString();
    const auto enSuCaja = [&](const QLabel* l) {
        return l->geometry() == disenadas.at(l) && q::letraDibujada(l) == l->font() &&
               q::textoDibujado(l) == l->text();
    };
    pantalla::espera([&] { return enSuCaja(d.nombre) && enSuCaja(d.plan) && enSuCaja(d.practica); }, 5000);
    EXPECT_EQ(faltasAsentadas(w), "");
    for (QLabel* l : {d.nombre, d.plan, d.practica}) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_EQ(l->geometry(), disenadas[l]);
        EXPECT_EQ(q::letraDibujada(l), l->font());
        EXPECT_EQ(q::textoDibujado(l), l->text());
    }
    EXPECT_EQ(maximos, c.maximo ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Largos, TextoLargo, ::testing::ValuesIn(kSolicitudes),
                         [](const auto& i) { return std::string(i.param.nombre); });

// "Pedidos Resueltos" of an insurer that takes attachments: its two frames' titles clear of their
// lists; the detail of order 901 with a subrogation, a plan and a name as long as their columns, and
// its dates and times; then the detail again with short values.
class DetalleLargo : public EnPantalla<int> {};

TEST_P(DetalleLargo, TheFramesAndTheOrderDetailShowEveryValueWholeOrCutShortWithItsTooltip)
{
    const int obraSocial = GetParam();
    const QString catalogo = QStringLiteral("bdOS%1").arg(obraSocial);
    const QString subroga = deLargo("SUBROGA OBRA SOCIAL DE LOS EMPLEADOS DE COMERCIO Y ACTIVIDADES CIVILES", 100);
    // AuditoriaOrden.Observacion: the auditor's wrapped observation.
    const QString observacion = deLargo("FALTA INFORME DEL ESPECIALISTA CON FIRMA Y SELLO DEL PROFESIONAL", 255);
    s.base.ejecutar(catalogo, QStringLiteral("UPDATE MPersonas SET Nombre_RSocial = '%1' WHERE Nro_Documento = "
                                             "20123456; UPDATE TPlanes SET Descripcion = '%2' WHERE Cod_Plan = 1; "
                                             "UPDATE AuditoriaOrden SET ObsSubRoga = '%3', FDesdeSubRoga = "
                                             "'2024-05-01 08:30:00', FHastaSubRoga = '2024-06-30 23:59:00', "
                                             "Fecha_Aud = '2024-12-28 23:58:48', Fecha_Not = '2024-12-28 23:59:58', "
                                             "Observacion = '%4' WHERE Nro_Orden = 901")
                                  .arg(kNombre, kPlan, subroga, observacion));

    menu(s.principal.get(), {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
                             QStringLiteral("Informes Internaciones"), QStringLiteral("Pedidos Resueltos")});
    auto* lista = ventanaActiva<q::frmAutPendRes>(s.principal->mdiArea);
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(eligeEnCombo(lista->CboOS, obraSocial));
    pantalla::clic(lista->cmdControl[2]); // "Buscar"
    QTreeWidgetItem* fila = esperaFilaDeOrden(lista->lista, 901);
    ASSERT_NE(fila, nullptr) << mensajes().toStdString();
    ASSERT_TRUE(lista->fraInformes->isVisible());
    EXPECT_EQ(faltasAsentadas(lista), "");

    // The detail, read once shown, active and loaded (its labels filled), inside its own loop; closed
    // with "Salir".
    auto detalle = [&](const std::function<void(q::frmAdjuntos*)>& revisa) {
        lista->lista->setChecked(fila, true);
        bool visto = false;
        alMostrarse<q::frmAdjuntos>(
            lista,
            [&](q::frmAdjuntos* d) {
                visto = true;
                revisa(d);
                pantalla::clicSinEsperar(d->cmdSalir);
            },
            nullptr, [](q::frmAdjuntos* d) { return !d->lblDatos[0]->text().isEmpty(); });
        pantalla::clic(lista->cmdControl[4]); // "&Detalle"
        EXPECT_TRUE(pantalla::espera([&] { return visto && !QApplication::activeModalWidget(); }))
            << mensajes().toStdString();
    };
    detalle([&](q::frmAdjuntos* d) {
        EXPECT_EQ(d->lblDatos[3]->text(), kNombre);
        EXPECT_EQ(d->lblDatos[4]->text(), subroga);
        EXPECT_EQ(d->lblDatos[7]->text(), kPlan);
        EXPECT_EQ(d->lblDatos[11]->text(), observacion);
        EXPECT_EQ(faltasAsentadas(d), "");
    });

    // Short values: whole, in the type the window gives them.
    s.base.ejecutar(catalogo, QStringLiteral("UPDATE MPersonas SET Nombre_RSocial = 'PEREZ JUAN' WHERE "
                                             "Nro_Documento = 20123456; UPDATE AuditoriaOrden SET ObsSubRoga = "
                                             "'SUBROGA OSDE' WHERE Nro_Orden = 901"));
    detalle([&](q::frmAdjuntos* d) {
        EXPECT_EQ(faltasAsentadas(d), "");
        for (int i : {3, 4}) {
            QLabel* l = d->lblDatos[static_cast<std::size_t>(i)];
            EXPECT_EQ(q::textoDibujado(l), l->text());
            EXPECT_EQ(q::letraDibujada(l), l->font());
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Largos, DetalleLargo, ::testing::Values(20, 23),
                         [](const auto& i) { return std::to_string(i.param); });

} // namespace
