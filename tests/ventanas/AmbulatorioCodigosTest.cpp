// The ambulatory window stores only codes it has looked up: a code typed over a looked-up one loses
// its name at once, and "Modifica" and "Autoriza" look it up, or refuse it with the box's own message,
// before anything is stored, on a reopened order as on a new one. A header changed after the lines
// were entered is not stored under them. A physician look-up that cannot read its table says so, as
// the practice look-up does.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "internment/frmAutInt.h"
#include "platform/report/VistaPrevia.h"
#include "support/Pantalla.h"
#include "support/Pdf.h"
#include "support/PeerFalso.h"
#include "ui/ListView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;
const QString kBase = QStringLiteral("bdOS40");

// A code typed over a looked-up one, left without Enter.
struct Codigo {
    const char* nombre;
    int caja;            // its box and name label
    int columnaCodigo;   // the grid's column of the code
    int columnaNombre;   // the grid's column of its name (-1: none)
    const char* columna; // where the order stores it
    const char* nuevo;   // a code of the demo, and its name
    const char* nombreNuevo;
    const char* tooltip; // the refusal of a code the demo lacks
};
const Codigo kCodigos[] = {
    {"Efector", 0, 14, 1, "Cod_MedEfec", "1004", "LOPEZ DANIEL", "Matricula Médico Efector"},
    {"Prescriptor", 1, 13, -1, "Cod_MedPres", "1004", "LOPEZ DANIEL", "Matricula Médico Prescriptor"},
    {"Diag", 34, 32, 33, "ID_TDiagnostico", "1851", "BRONCONEUMONIA", "Diagnóstico Clínico"},
    {"Practica", 4, 2, 3, "Cod_Practica", "66.01.01", "HEMOGRAMA",
     "Ingrese Código Práctica o Parte de la Descripción"},
};

struct Caso {
    Codigo codigo;
    bool reabierta; // order 706 reopened, or a new request of one line
};

std::string nombreCaso(const ::testing::TestParamInfo<Caso>& info)
{
    return std::string(info.param.reabierta ? "Reabierta" : "Nueva") + info.param.codigo.nombre;
}

class AmbulatorioCodigos : public EnPantalla<Caso> {
protected:
    // What the orders' rows hold, to tell that nothing was stored.
    QString huella()
    {
        return s.base
            .valor(kBase, QStringLiteral("SELECT count(*) || '/' || sum(estado) || '/' || max(Consumo_ID) "
                                         "FROM Consumo"))
            .toString();
    }

    // Order 706 reopened as the list of resolved orders reopens it, its line on screen (with a
    // practice her plan covers, so that "Modifica" writes the line again).
    q::frmAutPrac* reabre706()
    {
        s.base.ejecutar(kBase,
                        QStringLiteral("UPDATE Consumo SET Cod_Practica = '42.01.01' WHERE Nro_Orden = 706"));
        auto* w = qobject_cast<q::frmAutPrac*>(s.principal->muestraVentana(
            QStringLiteral("frmAutPrac"), {{"ModificaSn", true}, {"NroOrden", 706}, {"ObraSoc", kOSLocal}}));
        if (w)
            pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; });
        pantalla::asienta();
        return w;
    }
    // A new request: the insurer, the README's beneficiary and one practice line.
    q::frmAutPrac* nueva()
    {
        q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
        if (!w || !eligeEnCombo(w->CboOS, kOSLocal) || !buscaBeneficiario(w, QStringLiteral("20999888")))
            return nullptr;
        escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
        pantalla::clic(w->cmdControl[0]);
        pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; });
        return w;
    }
    // The message box the last key brought, and the focus back in `caja`.
    void rechazado(QLineEdit* caja, const Codigo& c)
    {
        ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
        ASSERT_TRUE(pantalla::espera([&] { return foco() == caja; })) << mensajes().toStdString();
        ASSERT_EQ(s.desk.messages().size(), 1u) << mensajes().toStdString();
        EXPECT_EQ(s.desk.messages().back().text, QString::fromUtf8(c.tooltip));
        EXPECT_EQ(s.desk.messages().back().title, QStringLiteral("Error en Validación"));
    }
};

TEST_P(AmbulatorioCodigos, ACodeTypedOverALookedUpOneIsLookedUpOrRefusedBeforeTheOrderIsStored)
{
    const Codigo& c = GetParam().codigo;
    const bool reabierta = GetParam().reabierta;
    q::frmAutPrac* w = reabierta ? reabre706() : nueva();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ltwAutorizacion->topLevelItemCount(), 1) << mensajes().toStdString();
    QLineEdit* caja = w->txtCampos[static_cast<std::size_t>(c.caja)];
    QLabel* nombre = w->lblDatos[static_cast<std::size_t>(c.caja)];
    QTreeWidgetItem* linea = w->ltwAutorizacion->topLevelItem(0);

    // The line on the entry, "Modifica" ready; a diagnosis looked up for it.
    const QRect fila = w->ltwAutorizacion->visualItemRect(linea);
    pantalla::clic(w->ltwAutorizacion->viewport(), QPoint(fila.left() + 30, fila.center().y()));
    ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Modifica"); }))
        << mensajes().toStdString();
    if (c.caja == 34) {
        escribeEn(caja, QStringLiteral("1850"));
        pantalla::teclas(QStringLiteral("Return"));
        ASSERT_TRUE(pantalla::espera([&] { return nombre->text() == QLatin1String("NEUMONIA"); }))
            << mensajes().toStdString();
    }
    ASSERT_FALSE(nombre->text().isEmpty());
    const QString codigoDeLinea = linea->text(c.columnaCodigo);
    const QString antes = huella();

    // A code nobody has: its name goes at once; "Modifica" and "Autoriza" refuse it.
    s.desk.clear();
    escribeEn(caja, QStringLiteral("9999"));
    EXPECT_EQ(nombre->text(), QString());
    pantalla::teclas(QStringLiteral("alt+m"));
    ASSERT_NO_FATAL_FAILURE(rechazado(caja, c));
    EXPECT_EQ(linea->text(c.columnaCodigo), codigoDeLinea);
    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_NO_FATAL_FAILURE(rechazado(caja, c));
    pantalla::asienta();
    EXPECT_EQ(huella(), antes);

    // One of the demo's: looked up by "Modifica" and stored by "Autoriza" as the window showed it.
    s.desk.clear();
    escribeEn(caja, QString::fromLatin1(c.nuevo));
    EXPECT_EQ(nombre->text(), QString());
    pantalla::teclas(QStringLiteral("alt+m"));
    ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Ingresa"); }))
        << mensajes().toStdString();
    EXPECT_EQ(linea->text(c.columnaCodigo), QString::fromLatin1(c.nuevo));
    if (c.columnaNombre >= 0) {
        EXPECT_EQ(linea->text(c.columnaNombre), QString::fromLatin1(c.nombreNuevo));
    }
    if (c.caja != 4) {
        EXPECT_EQ(nombre->text(), QString::fromLatin1(c.nombreNuevo));
    }

    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([&] { return huella() != antes; })) << mensajes().toStdString();
    const QString guardado =
        s.base
            .valor(kBase,
                   reabierta ? QStringLiteral("SELECT %1 || '/' || estado FROM Consumo WHERE Nro_Orden = 706")
                                   .arg(QLatin1String(c.columna))
                             : QStringLiteral("SELECT %1 || '/' || estado FROM Consumo ORDER BY Consumo_ID "
                                              "DESC")
                                   .arg(QLatin1String(c.columna)))
            .toString();
    EXPECT_EQ(guardado,
              QString::fromLatin1(c.nuevo) + (reabierta ? QStringLiteral("/9") : QStringLiteral("/0")));
    // A new order authorised at once is printed.
    if (!reabierta && pantalla::espera([] { return vistaPrevia() != nullptr; }))
        vistaPrevia()->close();
}

std::vector<Caso> casos()
{
    std::vector<Caso> v;
    for (bool reabierta : {true, false})
        for (const Codigo& c : kCodigos)
            v.push_back({c, reabierta});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Casos, AmbulatorioCodigos, ::testing::ValuesIn(casos()), nombreCaso);

// A header box changed after the line was entered, on an insurer with its own database (40) and on
// one whose beneficiary comes from its web service (6).
struct Cabecera {
    const char* nombre;
    int obraSocial;
    bool reabierta;
    int caja;
    const char* otro;    // another code its look-up finds
    const char* columna; // where the order stores it
    const char* rechazo; // "Autoriza" on a code typed without its look-up
};

class CabeceraCambiada : public EnPantalla<Cabecera> {
protected:
    CabeceraCambiada() { apuntaServiciosA(peer); }
    QString base() const { return QStringLiteral("bdOS%1").arg(GetParam().obraSocial); }
    QString huella()
    {
        return s.base
            .valor(base(), QStringLiteral("SELECT count(*) || '/' || sum(estado) || '/' || max(Consumo_ID) || "
                                          "'/' || group_concat(Cod_MedEfec || Cod_MedPres || Nro_Documento) "
                                          "FROM Consumo"))
            .toString();
    }
    q::frmAutPrac* abre()
    {
        const Cabecera& c = GetParam();
        if (c.reabierta) {
            s.base.ejecutar(base(),
                            QStringLiteral("UPDATE Consumo SET Cod_Practica = '42.01.01' WHERE Nro_Orden = 706"));
            auto* w = qobject_cast<q::frmAutPrac*>(s.principal->muestraVentana(
                QStringLiteral("frmAutPrac"), {{"ModificaSn", true}, {"NroOrden", 706}, {"ObraSoc", c.obraSocial}}));
            if (w)
                pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; });
            pantalla::asienta();
            return w;
        }
        q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
        if (!w || !eligeEnCombo(w->CboOS, c.obraSocial) ||
            !buscaBeneficiario(w, c.obraSocial == 6 ? QStringLiteral("2147483647") : QStringLiteral("20999888")))
            return nullptr;
        escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
        pantalla::clic(w->cmdControl[0]);
        pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; });
        return w;
    }
    // `tecla` ("alt+a": "Autoriza", answered) pressed: the one message it gave, the focus back in `caja`.
    QString rechazado(QLineEdit* caja, const QString& tecla = QStringLiteral("alt+a"))
    {
        s.desk.clear();
        s.desk.answer(desktop::vbYes);
        pantalla::teclas(tecla);
        if (!pantalla::espera([&] { return !s.desk.messages().empty(); }) || !llegaFocoA(caja))
            return QStringLiteral("<no refusal>");
        pantalla::asienta();
        return mensajes();
    }
    PeerFalso peer;
};

TEST_P(CabeceraCambiada, AHeaderChangedAfterTheLinesIsNotStoredUnderThem)
{
    const Cabecera& c = GetParam();
    peer.responde("/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows",
                  {200, kAfiliadoOsseg, "text/xml; charset=utf-8"});
    q::frmAutPrac* w = abre();
    ASSERT_NE(w, nullptr) << mensajes().toStdString();
    ASSERT_EQ(w->ltwAutorizacion->topLevelItemCount(), 1) << mensajes().toStdString();
    QLineEdit* caja = w->txtCampos[static_cast<std::size_t>(c.caja)];
    QLabel* nombre = w->lblDatos[static_cast<std::size_t>(c.caja)];
    const QString original = caja->text();
    const QString nombreOriginal = nombre->text();
    ASSERT_FALSE(nombreOriginal.isEmpty());
    const QString antes = huella();
    QTreeWidgetItem* linea = w->ltwAutorizacion->topLevelItem(0);
    const QRect fila = w->ltwAutorizacion->visualItemRect(linea);
    pantalla::clic(w->ltwAutorizacion->viewport(), QPoint(fila.left() + 30, fila.center().y()));
    ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Modifica"); }))
        << mensajes().toStdString();
    const QString lineaAntes = linea->text(11) + u'/' + linea->text(13) + u'/' + linea->text(14);

    // Typed over without Enter: the name and what came with it go at once; neither the line nor
    // the order takes it.
    escribeEn(caja, c.caja == 3 ? QStringLiteral("99999999") : QStringLiteral("9999"));
    EXPECT_EQ(nombre->text(), QString());
    if (c.caja == 3) {
        EXPECT_EQ(w->lblDatos[5]->text(), QString()); // plan
        EXPECT_EQ(w->txtCampos[15]->text(), QString()); // age
        EXPECT_EQ(w->txtCampos[11]->text(), QString());
    }
    // "Modifica" asks for a beneficiary whose name went, and a physician's code by its box.
    EXPECT_EQ(rechazado(caja, QStringLiteral("alt+m")),
              c.caja == 3 ? QStringLiteral("Seleccione Beneficiario") : QString::fromUtf8(c.rechazo));
    EXPECT_EQ(linea->text(11) + u'/' + linea->text(13) + u'/' + linea->text(14), lineaAntes);
    EXPECT_EQ(rechazado(caja), QString::fromUtf8(c.rechazo));
    EXPECT_EQ(huella(), antes);

    // Another one, looked up: the line holds the one it was entered with, so nothing is stored.
    escribeEn(caja, QString::fromLatin1(c.otro));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return !nombre->text().isEmpty(); })) << mensajes().toStdString();
    pantalla::asienta();
    s.desk.clear();
    EXPECT_TRUE(rechazado(caja).startsWith(QStringLiteral("Las prácticas de la grilla se cargaron con otro ")))
        << mensajes().toStdString();
    EXPECT_EQ(huella(), antes);

    // Back to the line's own, looked up: stored as shown.
    escribeEn(caja, original);
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return nombre->text() == nombreOriginal; })) << mensajes().toStdString();
    pantalla::asienta();
    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([&] { return huella() != antes; })) << mensajes().toStdString();
    const QString sql = c.reabierta ? QStringLiteral("SELECT %1 FROM Consumo WHERE Nro_Orden = 706")
                                    : QStringLiteral("SELECT %1 FROM Consumo ORDER BY Consumo_ID DESC");
    const QString guardado = s.base.valor(base(), sql.arg(QLatin1String(c.columna))).toString();
    EXPECT_EQ(guardado.trimmed().toLongLong(), original.trimmed().toLongLong()) << guardado.toStdString();
    if (!c.reabierta && pantalla::espera([] { return vistaPrevia() != nullptr; }))
        vistaPrevia()->close();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CabeceraCambiada,
    ::testing::Values(
        Cabecera{"ReabiertaBeneficiario", 40, true, 3, "20999888", "Nro_Documento",
                 "Busque el Beneficiario del documento ingresado"},
        Cabecera{"ReabiertaEfector", 40, true, 0, "1004", "Cod_MedEfec", "Matricula Médico Efector"},
        Cabecera{"ReabiertaPrescriptor", 40, true, 1, "1004", "Cod_MedPres", "Matricula Médico Prescriptor"},
        Cabecera{"NuevaBeneficiario", 40, false, 3, "31000001", "Nro_Documento",
                 "Busque el Beneficiario del documento ingresado"},
        Cabecera{"NuevaEfector", 40, false, 0, "1004", "Cod_MedEfec", "Matricula Médico Efector"},
        Cabecera{"ServicioBeneficiario", 6, false, 3, "2147483646", "Nro_Documento",
                 "Busque el Beneficiario del documento ingresado"},
        Cabecera{"ServicioEfector", 6, false, 0, "1004", "Cod_MedEfec", "Matricula Médico Efector"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A header changed after three lines were entered (a physician or beneficiary typed over, or the
// beneficiary's plan), and the refusal's advice followed as written: each line clicked and modified
// takes the header shown, and the order is stored and printed with it.
struct Consejo {
    const char* nombre;
    int caja;
    const char* tecleado; // typed in it, then Enter
    const char* antes;    // what changes in the demo before (nullptr: nothing)
    int etiqueta;         // the label its look-up writes, and what it then shows
    const char* muestra;
    const char* columna; // where the order stores it, and what
    const char* guardado;
    const char* impreso; // what the printed order shows of it (nullptr: not printed)
};

class ConsejoSeguido : public EnPantalla<Consejo> {};

TEST_P(ConsejoSeguido, EveryLineModifiedTakesTheHeaderTypedOver)
{
    const Consejo& c = GetParam();
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    ASSERT_TRUE(buscaBeneficiario(w, QStringLiteral("28100001"))) << mensajes().toStdString();
    ASSERT_FALSE(w->lblDatos[0]->text().isEmpty());
    const QStringList practicas = {QStringLiteral("42.01.01"), QStringLiteral("66.01.01"), QStringLiteral("66.02.11")};
    for (const QString& p : practicas) {
        const int antes = w->ltwAutorizacion->topLevelItemCount();
        escribeEn(w->txtCampos[4], p);
        pantalla::teclas(QStringLiteral("alt+i"));
        ASSERT_TRUE(pantalla::espera([&] { return w->ltwAutorizacion->topLevelItemCount() == antes + 1; }))
            << p.toStdString() << " " << mensajes().toStdString();
    }

    // Another code, looked up with Enter: "Autoriza" refuses it and says what to do.
    QLineEdit* caja = w->txtCampos[static_cast<std::size_t>(c.caja)];
    QLabel* etiqueta = w->lblDatos[static_cast<std::size_t>(c.etiqueta)];
    const QString etiquetaAntes = etiqueta->text();
    if (c.antes)
        s.base.ejecutar(kBase, QString::fromLatin1(c.antes));
    escribeEn(caja, QString::fromLatin1(c.tecleado));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return etiqueta->text() == QString::fromUtf8(c.muestra); }))
        << mensajes().toStdString();
    pantalla::asienta();
    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
    ASSERT_TRUE(s.desk.messages().front().text.contains(QStringLiteral("Modifique cada práctica")))
        << mensajes().toStdString();

    // Each line clicked and modified, one after the other.
    for (int i = 0; i < w->ltwAutorizacion->topLevelItemCount(); ++i) {
        SCOPED_TRACE(i);
        QTreeWidgetItem* linea = w->ltwAutorizacion->topLevelItem(i);
        const QRect fila = w->ltwAutorizacion->visualItemRect(linea);
        pantalla::clic(w->ltwAutorizacion->viewport(), QPoint(fila.left() + 30, fila.center().y()));
        ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Modifica"); }))
            << mensajes().toStdString();
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.tecleado));
        s.desk.clear();
        pantalla::teclas(QStringLiteral("alt+m"));
        ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Ingresa"); }))
            << mensajes().toStdString();
        EXPECT_EQ(w->ltwAutorizacion->topLevelItem(i)->text(2).trimmed(), practicas[i]);
    }

    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([] { return vistaPrevia() != nullptr; })) << mensajes().toStdString();
    const int orden =
        s.base.valor(kBase, QStringLiteral("SELECT Nro_Orden FROM Consumo ORDER BY Consumo_ID DESC LIMIT 1")).toInt();
    EXPECT_EQ(s.base
                  .valor(kBase, QStringLiteral("SELECT group_concat(%1, ';') FROM Consumo WHERE Nro_Orden = %2")
                                    .arg(QLatin1String(c.columna))
                                    .arg(orden))
                  .toString(),
              QStringList(practicas.size(), QString::fromLatin1(c.guardado)).join(u';'));
    const QString pdf = carpetaSalida(QString::fromLatin1(c.nombre)) + QStringLiteral("/orden.pdf");
    ASSERT_TRUE(vistaPrevia()->exportaPdf(pdf));
    vistaPrevia()->close();
    const QString impreso = textoPdf(pdf);
    if (c.impreso) {
        EXPECT_TRUE(impreso.contains(QString::fromLatin1(c.impreso))) << impreso.toStdString();
        EXPECT_FALSE(impreso.contains(etiquetaAntes)) << impreso.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConsejoSeguido,
    ::testing::Values(
        Consejo{"Efector", 0, "1004", nullptr, 0, "LOPEZ DANIEL", "Cod_MedEfec", "1004", "LOPEZ DANIEL"},
        Consejo{"Prescriptor", 1, "1004", nullptr, 1, "LOPEZ DANIEL", "Cod_MedPres", "1004", nullptr},
        Consejo{"Beneficiario", 3, "20999888", nullptr, 3, "QUIROGA ELENA", "Nro_Documento", "20999888",
                "QUIROGA ELENA"},
        // The same beneficiary looked up again after her plan changed.
        Consejo{"Plan", 3, "28100001", "UPDATE MBeneficiarios SET Cod_Plan = 3 WHERE Nro_Documento = 28100001", 5,
                "PLAN JOVEN", "Cod_Plan", "3", "PLAN JOVEN"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A physician box of either request window: Enter looks it up.
struct Medico {
    const char* nombre;
    bool internacion;
    int caja;
};

class MedicoSinTabla : public EnPantalla<Medico> {};

TEST_P(MedicoSinTabla, APhysicianLookUpThatCannotReadItsTableSaysSo)
{
    const Medico& m = GetParam();
    QLineEdit* caja = nullptr;
    QLabel* nombre = nullptr;
    if (m.internacion) {
        menu(s.principal.get(), kInternaciones);
        auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
        caja = w->txtCampos[static_cast<std::size_t>(m.caja)];
        nombre = w->lblDatos[static_cast<std::size_t>(m.caja)];
    } else {
        q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
        caja = w->txtCampos[static_cast<std::size_t>(m.caja)];
        nombre = w->lblDatos[static_cast<std::size_t>(m.caja)];
    }
    s.base.ejecutar(kBase, QStringLiteral("ALTER TABLE MMedicos RENAME TO MMedicosFuera"));
    s.desk.clear();
    escribeEn(caja, QStringLiteral("1004"));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); })) << "nothing told";
    const desktop::Message& aviso = s.desk.messages().front();
    EXPECT_TRUE(aviso.text.startsWith(QStringLiteral("No se pudo buscar el médico:\n")))
        << aviso.text.toStdString();
    EXPECT_TRUE(aviso.text.contains(QStringLiteral("MMedicos"))) << aviso.text.toStdString();
    EXPECT_EQ(aviso.icon, desktop::Icon::Critical);
    EXPECT_TRUE(pantalla::espera([&] { return foco() == caja; }));
    EXPECT_EQ(nombre->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(Casos, MedicoSinTabla,
                         ::testing::Values(Medico{"AmbulatorioEfector", false, 0},
                                           Medico{"AmbulatorioPrescriptor", false, 1},
                                           Medico{"InternacionEfector", true, 0},
                                           Medico{"InternacionPrescriptor", true, 1}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
