// A rejected ambulatory order reopened and stored again: each line the operator did not touch keeps
// the co-payment it was stored with, whichever other line was changed, removed or added, and the
// total under the grid is the sum the order stores.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "app/Programa.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOS = 40;
const QString kBase = QStringLiteral("bdOS40");
const QString kDocumento = QStringLiteral("28100001");

// The lines left alone: no co-payment, a co-payment per unit, a group's co-payment (group 5: two
// units at 75).
const QStringList kIntactas = {QStringLiteral("66.01.01"), QStringLiteral("42.01.01"), QStringLiteral("17.01.01")};
// The line the operator works on (a co-payment of its family's, with cents).
const QString kOtra = QStringLiteral("66.02.11");

enum class Cambio { Modificada, Eliminada, Agregada };

struct Caso {
    const char* nombre;
    Cambio cambio;
};

class CoseguroReabierto : public ::testing::TestWithParam<Caso> {
protected:
    ~CoseguroReabierto() override
    {
        s.desk.clear();
        s.desk.answer(desktop::vbYes);
        s.principal->prdCierraForms();
    }
    QString mensajes() const { return s.desk.texts().join(u'|'); }
    QString valor(const QString& sql) { return s.base.valor(kBase, sql).toString(); }

    void ingresa(q::frmAutPrac* w, const QString& practica)
    {
        const int antes = w->ltwAutorizacion->topLevelItemCount();
        escribeEn(w->txtCampos[4], practica);
        escribeEn(w->txtCampos[5], QStringLiteral("1"));
        pantalla::teclas(QStringLiteral("alt+i"));
        ASSERT_TRUE(pantalla::espera([&] { return w->ltwAutorizacion->topLevelItemCount() == antes + 1; }))
            << practica.toStdString() << " " << mensajes().toStdString();
    }

    // A new order of one unit of each practice, authorised at once and printed; its number.
    int guarda(const QStringList& practicas)
    {
        q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
        if (!w || !eligeEnCombo(w->CboOS, kOS) || !buscaBeneficiario(w, kDocumento))
            return 0;
        for (const QString& p : practicas) {
            ingresa(w, p);
            if (::testing::Test::HasFatalFailure())
                return 0;
        }
        s.desk.answer(desktop::vbYes);
        pantalla::teclas(QStringLiteral("alt+a"));
        if (!pantalla::espera([] { return vistaPrevia() != nullptr; }))
            return 0;
        pantalla::activaVentana(vistaPrevia());
        pantalla::teclas(QStringLiteral("Escape"));
        pantalla::espera([] { return vistaPrevia() == nullptr; });
        s.principal->prdCierraForms();
        pantalla::asienta();
        return valor(QStringLiteral("SELECT Nro_Orden FROM Consumo ORDER BY Consumo_ID DESC LIMIT 1")).toInt();
    }

    // What the order stores for the line of `practica`.
    QString coseguro(int nro, const QString& practica)
    {
        return valor(QStringLiteral("SELECT CAST(Coseguro AS REAL) || '/' || CAST(CoseguroACobrar AS REAL) FROM "
                                    "Consumo WHERE Nro_Orden = %1 AND TRIM(Cod_Practica) = '%2'")
                         .arg(nro)
                         .arg(practica));
    }
    QString suma(int nro)
    {
        return valor(QStringLiteral("SELECT printf('%.2f', SUM(Coseguro)) FROM Consumo WHERE Nro_Orden = %1").arg(nro));
    }

    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(CoseguroReabierto, AnUntouchedLineKeepsItsCoPaymentAndTheTotalIsWhatIsStored)
{
    const Cambio cambio = GetParam().cambio;
    QStringList practicas = kIntactas;
    if (cambio != Cambio::Agregada)
        practicas << kOtra;
    const int nro = guarda(practicas);
    ASSERT_GT(nro, 0) << mensajes().toStdString();
    std::map<QString, QString> antes;
    for (const QString& p : kIntactas)
        antes[p] = coseguro(nro, p);
    // The lines with a co-payment have one to lose.
    ASSERT_NE(antes[kIntactas[1]].section(u'/', 0, 0).toDouble(), 0.0) << antes[kIntactas[1]].toStdString();
    ASSERT_NE(antes[kIntactas[2]].section(u'/', 0, 0).toDouble(), 0.0) << antes[kIntactas[2]].toStdString();
    const QString sumaAntes = suma(nro);

    // Rejected by the auditor, reopened as the list of resolved orders reopens it.
    s.base.ejecutar(kBase, QStringLiteral("UPDATE Consumo SET estado = 18 WHERE Nro_Orden = %1").arg(nro));
    auto* w = qobject_cast<q::frmAutPrac*>(s.principal->muestraVentana(
        QStringLiteral("frmAutPrac"), {{"ModificaSn", true}, {"NroOrden", nro}, {"ObraSoc", kOS}}));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pantalla::espera([&] { return w->ltwAutorizacion->topLevelItemCount() == practicas.size(); }))
        << mensajes().toStdString();
    pantalla::asienta();
    EXPECT_EQ(w->txtCoseguro->text(), sumaAntes);

    switch (cambio) {
    case Cambio::Modificada:
        // Loaded into the entry and written back unchanged.
        clicEnLinea(w, lineaDe(w, kOtra));
        ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Modifica"); }))
            << mensajes().toStdString();
        pantalla::teclas(QStringLiteral("alt+m"));
        ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[0]->text() == QLatin1String("&Ingresa"); }))
            << mensajes().toStdString();
        break;
    case Cambio::Eliminada:
        clicEnLinea(w, lineaDe(w, kOtra));
        ASSERT_TRUE(pantalla::espera([w] { return w->cmdControl[1]->isEnabled(); })) << mensajes().toStdString();
        pantalla::clic(w->cmdControl[1]);
        ASSERT_TRUE(pantalla::espera([&] { return lineaDe(w, kOtra) == nullptr; })) << mensajes().toStdString();
        break;
    case Cambio::Agregada:
        ASSERT_NO_FATAL_FAILURE(ingresa(w, kOtra));
        break;
    }
    pantalla::asienta();
    const QString total = w->txtCoseguro->text();

    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    pantalla::teclas(QStringLiteral("alt+a"));
    ASSERT_TRUE(pantalla::espera([w] { return !w->ModificaSn; })) << mensajes().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(DISTINCT estado) FROM Consumo WHERE Nro_Orden = %1").arg(nro)),
              QStringLiteral("9"));
    for (const QString& p : kIntactas)
        EXPECT_EQ(coseguro(nro, p).toStdString(), antes[p].toStdString()) << p.toStdString();
    EXPECT_EQ(total, suma(nro));
}

INSTANTIATE_TEST_SUITE_P(Casos, CoseguroReabierto,
                         ::testing::Values(Caso{"AnotherLineModified", Cambio::Modificada},
                                           Caso{"AnotherLineRemoved", Cambio::Eliminada},
                                           Caso{"ALineAdded", Cambio::Agregada}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
