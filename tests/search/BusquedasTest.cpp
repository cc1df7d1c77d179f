#include "ConBusqueda.h"

#include "platform/vb/Error.h"
#include "search/Busquedas.h"

#include "startup/Datos.h"
#include "startup/Estado.h"

using namespace q;
using testbusqueda::ConBusqueda;

namespace {

class Busquedas : public ConBusqueda {};

class BusquedasOS20 : public ConBusqueda {
protected:
    BusquedasOS20() : ConBusqueda(QStringLiteral("bdOS20")) {}
};

class BusquedasOS23 : public ConBusqueda {
protected:
    BusquedasOS23() : ConBusqueda(QStringLiteral("bdOS23")) {}
};

} // namespace

TEST_F(Busquedas, TheInsurerListIsFilteredAndStaysSo)
{
    // The list lives in the main catalog.
    estado().gConexion = base.conexion();
    estado().gRstObrasSociales =
        fncAbreRst(QStringLiteral("SELECT Codigo, Descripcion, NroInterno FROM NORQ.TOSConec ORDER BY Codigo"));
    ASSERT_TRUE(estado().gRstObrasSociales);
    const db::RecordsetPtr lista = estado().gRstObrasSociales;

    resultadoPrevio();
    QString vacio = QStringLiteral("  ");
    prdBuscaOS(vacio, lista);
    EXPECT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(estado().gCampos, QStringLiteral("Antes"));

    QString t = QStringLiteral("20");
    prdBuscaOS(t, lista);
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Codigo")), QStringLiteral("20"));
    EXPECT_EQ(lista->recordCount(), 1);
    EXPECT_TRUE(pedidos.empty());

    // Every demo insurer's name: several, the browser gets the list itself; a quote stays inside.
    elegir = 0;
    t = QStringLiteral("%");
    prdBuscaOS(t, lista);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].rst, lista);
    EXPECT_TRUE(pedidos[0].caption.isEmpty());
    t = QStringLiteral("x' or Codigo > '0");
    prdBuscaOS(t, lista);
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_EQ(lista->recordCount(), 0);
}

TEST_F(Busquedas, PhysiciansAreTheActiveOnesByNumberOrPattern)
{
    elegir = 0;
    QString t = QStringLiteral("%GARCIA%");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].filas, 2); // GARCIA CARLOS has left
    EXPECT_EQ(pedidos[0].caption, QStringLiteral("Médico"));
    EXPECT_TRUE(pedidos[0].busqueda.isEmpty());
    EXPECT_EQ(estado().gCampos, QStringLiteral("Matricula~Apellidos"));

    t = QStringLiteral("1004");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Apellidos")), QStringLiteral("LOPEZ DANIEL"));
    t = QStringLiteral("1003");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    EXPECT_FALSE(estado().gEncontroSN);
    // Twenty digits fit no registration: refused with the runtime's overflow, nothing found.
    t = QStringLiteral("12345678901234567890");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_EQ(estado().gErrNro2, vb::errOverflow);
    EXPECT_EQ(pedidos.size(), 1u);

    // A guard-tripped text offers every active physician; a quote is matched as one.
    t = QStringLiteral("%x DROP TABLE MMedicos%");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    EXPECT_EQ(t, QStringLiteral("%"));
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[1].filas, 6);
    t = QStringLiteral("%O'BRIEN%");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    EXPECT_EQ(valor(QStringLiteral("Matricula")), QStringLiteral("1005"));
    EXPECT_EQ(cuenta(QStringLiteral("MMedicos")).toInt(), 7);
}

TEST_F(Busquedas, PracticesOfTheNomenclatorAndOfTheOwnList)
{
    QString t = QStringLiteral("%CONSULTA%");
    elegir = 1;
    prdBuscaPractica(t, 0, 40, 10, QString());
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].caption, QStringLiteral("Norq.TNomenc"));
    EXPECT_EQ(valor(QStringLiteral("CodNum")), QStringLiteral("420102"));
    EXPECT_EQ(valor(QStringLiteral("LimiteEdad")), QStringLiteral("999"));

    t = QStringLiteral("340201");
    prdBuscaPractica(t, 0, 40, 10, QString());
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Cod_Practi")), QStringLiteral("34.02.01"));
    EXPECT_EQ(estado().gCampos, QStringLiteral("Cod_Practi~Descripcion~CodNum~TNomenc_ID~Grupo_Coseguro~CodSegmento~"
                                               "LimiteEdad~CodSegAutOL"));
    t = QStringLiteral("%D'ORIGEN%");
    prdBuscaPractica(t, 0, 40, 10, QString());
    EXPECT_EQ(valor(QStringLiteral("CodNum")), QStringLiteral("250101"));
}

TEST_F(BusquedasOS20, Insurer20SearchesByPracticeTypeAndItsOwnList)
{
    QString t = QStringLiteral("%CONSULTA%");
    prdBuscaPractica(t, 0, 20, 10, QString());
    EXPECT_EQ(t, QStringLiteral("%"));
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("CodNum")), QStringLiteral("430101"));

    t = QStringLiteral("%");
    prdBuscaPractica(t, 0, 20, 10, QStringLiteral("S"));
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("CodNum")), QStringLiteral("900101"));

    elegir.reset();
    t = QStringLiteral("%");
    prdBuscaPractica(t, -1, 20, 10, QStringLiteral("T"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].filas, 3); // the institution's list
    t = QStringLiteral("%");
    prdBuscaPractica(t, -1, 20, 99, QStringLiteral("T"));
    EXPECT_FALSE(estado().gEncontroSN);
}

TEST_F(BusquedasOS23, Insurers23And33ReadTheirPracticeViewWithTheirOwnCode)
{
    QString t = QStringLiteral("660211");
    prdBuscaPractica(t, 0, 23, 10, QString());
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("CodPracOb")), QStringLiteral("OB660211"));
    EXPECT_TRUE(estado().gCampos.endsWith(QStringLiteral("~CodPracOb")));
}

TEST_F(BusquedasOS20, OrdersOfTheInstitutionByNumberOrNameAndState)
{
    estado().OperadorSesion.gIdInstitucion = 10;
    base.ejecutar(QStringLiteral("bdOS20"),
                  QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, Clase, Tipo_Documento, "
                                 "Nro_Documento, Cod_Plan, MInstituciones_ID, Fecha_Autoriza) VALUES "
                                 "(90001, 1, 0, 0, 1, 15222333, 3, 10, '2024-05-10 10:00:00'), "
                                 "(90001, 1, 0, 0, 1, 15222333, 3, 10, '2024-05-10 10:00:00'), "
                                 "(90002, 1, 17, 0, 1, 15222333, 3, 10, '2024-05-11 10:00:00'), "
                                 "(90003, 1, 0, 0, 1, 15222333, 3, 11, '2024-05-12 10:00:00')"));
    QString t = QStringLiteral("90001");
    prdBuscaOrden(t, 20);
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Nombre_RSocial")), QStringLiteral("ZAPATA ROQUE"));
    // The readers compare names without regard to case.
    EXPECT_EQ(estado().gCampos.toUpper().toStdString(), "NRO_ORDEN~FECHA_AUTORIZA~NOMBRE_RSOCIAL~TIPO_DOCUMENTO~"
                                                        "NRO_DOCUMENTO~ESTADO~COD_PLAN~DESPLAN~CLASE~CONSUMO_ID");
    // Insurer 20 with WSBonosIAPOS 1 leaves out state 17; another institution's order never shows.
    t = QStringLiteral("ZAPATA");
    prdBuscaOrden(t, 20);
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Nro_Orden")), QStringLiteral("90001"));
    elegir = 0;
    t = QStringLiteral("ZAPATA");
    prdBuscaOrden(t, 40);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].filas, 2);
    EXPECT_EQ(pedidos[0].caption, QStringLiteral("Norq.Consumo"));
}
