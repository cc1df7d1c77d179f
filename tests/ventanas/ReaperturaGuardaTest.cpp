// Rejected internments reopened from the toolbar's "Intern.Resueltas" list and stored again with
// "Autoriza" without a change: the window shows what each order holds (nothing of its own for what
// the order lacks), and the order's rows keep everything but their state, which all its lines take.
#include "Reapertura.h"

#include "app/Programa.h"

#include <QRadioButton>
#include <map>

namespace {

using namespace testsupport;
using namespace testsupport::reapertura;

QString filas(SesionEnPantalla& s, int nro, const char* columnas)
{
    return s.base
        .valor(QStringLiteral("bdOS40"),
               QStringLiteral(
                   "SELECT group_concat(f, ';') FROM (SELECT %1 AS f FROM Consumo WHERE Nro_Orden = %2 "
                   "ORDER BY Consumo_ID)")
                   .arg(QLatin1String(columnas))
                   .arg(nro))
        .toString();
}

} // namespace

// 712 was stored with an admission time, no urgency option and both physicians; 714 as
// "Programada"; 901 with neither physicians, nor admission date, nor option.
TEST(ReaperturaGuarda, AReopenedInternmentShowsWhatItHoldsAndStoresItUnchanged)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    s.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("UPDATE Consumo SET estado = 18 WHERE Nro_Orden IN (712, 714)"));
    s.base.ejecutar(QStringLiteral("bdOS40"),
                    QStringLiteral("UPDATE Consumo SET TipoConsumo = 1 WHERE Nro_Orden = 714"));
    constexpr const char* kGuardado =
        "IFNULL(Cod_MedEfec, '-') || '/' || IFNULL(Cod_MedPres, '-') || '/' || IFNULL(TipoConsumo, '-') || "
        "'/' || "
        "IFNULL(Fecha_Desde, '-') || '/' || IFNULL(Nro_Documento, '-') || '/' || IFNULL(Observa, '-')";
    struct Caso {
        int nro;
        const char* muestra;  // physicians, admission date and the option checked, as the window shows them
        const char* guardado; // what the order's first row holds after the store (the row as it was; 901
                              // has no admission date, which the store fills with the day's)
    };
    const Caso casos[] = {
        {712, "1001|1002|05/05/2024|ninguna", nullptr},
        {714, "1001|1002|04/05/2024|Programada", nullptr},
        {901, "|||ninguna", "-/-/-/2024-05-15 00:00:00/20123456/SOLICITA ESTUDIOS"},
    };
    std::map<int, QString> antes;
    for (const Caso& c : casos)
        antes[c.nro] = filas(s, c.nro, kGuardado).section(u';', 0, 0);
    std::map<int, QString> mostrado;
    const auto atendidas = reabreYGraba(s, {712, 714, 901}, [&](q::frmAutInt* w) {
        const QString opcion = w->OptUrg[1]->isChecked()   ? QStringLiteral("Programada")
                               : w->OptUrg[2]->isChecked() ? QStringLiteral("Urgencia")
                                                           : QStringLiteral("ninguna");
        mostrado[w->NroOrden] =
            QStringList{w->txtCampos[0]->text(), w->txtCampos[1]->text(), w->txtCampos[8]->text(), opcion}
                .join(u'|');
    });
    ASSERT_EQ(atendidas.ordenes.size(), 3u) << s.desk.texts().join(u'|').toStdString();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nro);
        EXPECT_EQ(mostrado[c.nro].toStdString(), c.muestra);
        EXPECT_EQ(filas(s, c.nro, "estado").section(u';', 0, 0).toStdString(), "9");
        EXPECT_EQ(filas(s, c.nro, kGuardado).section(u';', 0, 0).toStdString(),
                  c.guardado ? c.guardado : antes[c.nro].toStdString());
    }
}

// 901 has two lines; the window shows the first. Stored again, both lines are pending audit and the
// second keeps its own practice and quantity.
TEST(ReaperturaGuarda, AllLinesOfAReopenedOrderTakeTheStoredState)
{
    SesionEnPantalla s{1001, q::preparaPrograma};
    const auto atendidas = reabreYGraba(s, {901}, [](q::frmAutInt*) {});
    ASSERT_EQ(atendidas.ordenes, std::vector<int>{901}) << s.desk.texts().join(u'|').toStdString();
    EXPECT_EQ(filas(s, 901, "estado").toStdString(), "9;9");
    EXPECT_EQ(filas(s, 901, "Cod_Practica || '/' || Cantidad").section(u';', 1).toStdString(), "34.02.01/2");
    // Nothing of another order moved.
    EXPECT_EQ(filas(s, 902, "estado").toStdString(), "9");
    EXPECT_EQ(filas(s, 712, "estado").toStdString(), "18");
}
