// The insurer choice through a small work window: the switch, the refusals, the insurer parameters,
// and two windows each acting on its own insurer's database.
#include "startup/ObraSocial.h"
#include "orders/Numeracion.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "refdb/Cifrado.h"
#include "refdb/RefDb.h"
#include "refdb/Secretos.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "support/BaseDemo.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A work window reduced to its insurer combo and one handler that reads its insurer's database.
class VentanaPrueba : public QWidget {
public:
    // Fills the combo from what q::fncItemsObraSocial returns for the policy. Each insurer code is
    // stored as item data so that findData can find an insurer by its code. The index starts at
    // -1, so a click before any choice passes no code at all.
    explicit VentanaPrueba(q::PoliticaObraSocial politica) : politica_(std::move(politica))
    {
        CboOS = new QComboBox(this);
        for (const auto& [codigo, texto] : q::fncItemsObraSocial(politica_))
            CboOS->addItem(texto, codigo);
        CboOS->setCurrentIndex(-1);
    }
    // The window owns its insurer state. Destroying the window hands os to q::prdCierraObraSocial,
    // which the two-window test shows releases only this window's connection.
    ~VentanaPrueba() override { q::prdCierraObraSocial(os); }

    // Works like a user picking from the combo: it selects by code, then runs the click handler. A
    // code that is not in the combo gives findData -1, so the handler sees no selection.
    q::ResultadoEleccion elige(int codigo)
    {
        CboOS->setCurrentIndex(CboOS->findData(codigo));
        return CboOS_Click();
    }

    q::ResultadoEleccion CboOS_Click()
    {
        // An index of -1 becomes std::nullopt rather than a code, so the selection call can tell
        // "nothing chosen" apart from any real insurer code.
        const std::optional<int> codigo =
            CboOS->currentIndex() < 0 ? std::nullopt : std::optional<int>(CboOS->currentData().toInt());
        const auto r = q::prdSeleccionaObraSocial(codigo, politica_, os);
        // Any result other than Elegida clears the combo. The refusal tests check for index -1
        // after a refused or unreachable insurer.
        if (r != q::ResultadoEleccion::Elegida)
            CboOS->setCurrentIndex(-1);
        return r;
    }

    // A handler: re-installs the window's insurer, then queries.
    QString cmdConsulta_Click()
    {
        // Installing comes first because the shared state may still hold another window's insurer.
        // Without it, the two-window test would read the last chosen insurer's value instead of
        // this window's own.
        q::prdInstalaObraSocial(os);
        // Reads ValorCpo from TParamEspecial for the row whose NombreCpo is "NroObSocWeb". The
        // tests get "14" for insurer 20, "13" for insurer 23, and " " when the insurer's database
        // could not be opened.
        return q::fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                                QStringLiteral(" (NombreCpo = ?)"), {}, {QStringLiteral("NroObSocWeb")})
            .toString();
    }

    // Public so that tests can drive the combo directly. Examples are the nothing-selected click
    // and the filter counts.
    QComboBox* CboOS;
    // This window's own insurer state: connection, description and parameters. The tests read it
    // as w.os.cnnOS, Descripcion and parametro().
    q::ObraSocialActual os;

private:
    // Kept for each later click, because every selection is judged against the same policy the
    // combo was filled with.
    q::PoliticaObraSocial politica_;
};

// Each test gets its own temporary home, demo databases and scripted desktop. The scripted desktop
// records message boxes, and the tests count and compare those records instead of showing boxes.
class EleccionObraSocial : public ::testing::Test {
protected:
    testsupport::TempHome home;
    testsupport::BaseDemo base;
    desktop::ScriptedDesktop desk;

    // Writes the secrets file into this test's temporary home before any test body logs in.
    void SetUp() override { refdb::escribirSecretos(home.path()); }

    // Logs in with the given entry number, loads that operator, then loads the insurer list. An
    // ASSERT failing inside this void helper returns only from the helper, so the calling test
    // still runs on.
    void ingresa(int nroIngreso)
    {
        ASSERT_EQ(q::fncLogin(nroIngreso, QStringLiteral("demo")), q::LoginAceptado);
        q::prdCargaOperadorLogin();
        q::prdCargaObrasSociales();
        ASSERT_TRUE(q::estado().gRstObrasSociales);
    }
};

TEST_F(EleccionObraSocial, SwitchesToTheInsurerAndReadsItsParameters)
{
    ingresa(1001);
    VentanaPrueba w(q::politica::frmAutPrac(false));
    ASSERT_EQ(w.elige(20), q::ResultadoEleccion::Elegida);
    const auto& e = q::estado();
    EXPECT_TRUE(desk.messages().empty());
    // The insurer's connection string becomes the active one, while the base string stays the main
    // database's. The insurer connection also serves as the transaction connection.
    EXPECT_EQ(e.gConexionOS, base.conexion(QStringLiteral("bdOS20")));
    EXPECT_EQ(e.gConexion, e.gConexionOS);
    EXPECT_EQ(e.gConexionBase, base.conexion());
    ASSERT_TRUE(e.gCnnOS);
    EXPECT_EQ(e.gCnnTrans, e.gCnnOS);
    EXPECT_EQ(e.OperadorSesion.gOperadoresID, 101); // the operator as the insurer's database knows it
    // This value and the ones that follow come from insurer 20's own parameter tables, not from
    // the main database.
    EXPECT_EQ(e.gNroObSocWeb, QStringLiteral("14"));
    EXPECT_EQ(e.gTramos, 1);
    EXPECT_EQ(e.gWSBonosIAPOS, 1);
    EXPECT_EQ(e.gBonoxWS, 0);
    EXPECT_EQ(e.gAdmiteAdj, 1);
    EXPECT_EQ(e.gClaveApi, QStringLiteral("Tk4demo9Qz"));
    EXPECT_EQ(e.gCuitPrestador, QStringLiteral("30712345679"));
    EXPECT_EQ(e.gFechaServidor, testsupport::BaseDemo::fechaServidor());
    EXPECT_EQ(w.os.Descripcion, QStringLiteral("IAPOS"));
    EXPECT_EQ(w.os.parametro(QStringLiteral("CantMaxPrac")), QStringLiteral("10"));
    // A parameter can hold a single space, which is kept as it is rather than trimmed to empty.
    EXPECT_EQ(w.os.parametro(QStringLiteral("OnlineNOAuto")), QStringLiteral(" "));

    // An insurer without the key: empty.
    ASSERT_EQ(w.elige(40), q::ResultadoEleccion::Elegida);
    // Choosing insurer 40 clears the value. It does not keep "14" from the earlier choice of
    // insurer 20.
    EXPECT_TRUE(e.gNroObSocWeb.isEmpty());
}

TEST_F(EleccionObraSocial, ChoosingAgainClosesTheWindowsPreviousConnection)
{
    ingresa(1001);
    VentanaPrueba w(q::politica::frmReimpOrd());
    ASSERT_EQ(w.elige(3), q::ResultadoEleccion::Elegida);
    // Holding the first connection's handle keeps it available, so the test can check that
    // choosing again closed it.
    const db::ConnectionPtr primera = w.os.cnnOS;
    ASSERT_TRUE(primera && primera->isOpen());
    ASSERT_EQ(w.elige(3), q::ResultadoEleccion::Elegida);
    EXPECT_FALSE(primera->isOpen());
    EXPECT_TRUE(w.os.cnnOS && w.os.cnnOS->isOpen());
}

// The connections the reads keep open close with the insurer choice: a session's temporary table
// does not outlive it.
TEST_F(EleccionObraSocial, ChoosingAnInsurerClosesTheConnectionsKeptOpen)
{
    ingresa(1001);
    VentanaPrueba w(q::politica::frmAutPrac(false));
    ASSERT_EQ(w.elige(20), q::ResultadoEleccion::Elegida);
    // The temporary table is created and then read back through fncAbreRst. This only works if
    // both reads used one connection that was kept open. After choosing again, the same read fails
    // because that connection was closed.
    ASSERT_TRUE(q::fncAbreRst(QStringLiteral("CREATE TEMP TABLE Sesion (n int); SELECT 1")));
    ASSERT_TRUE(q::fncAbreRst(QStringLiteral("SELECT count(*) FROM temp.Sesion")));
    ASSERT_EQ(w.elige(20), q::ResultadoEleccion::Elegida);
    EXPECT_FALSE(q::fncAbreRst(QStringLiteral("SELECT count(*) FROM temp.Sesion")));
}

TEST_F(EleccionObraSocial, OperatorMarkedMinus9999)
{
    ingresa(1004);
    VentanaPrueba ambulatorio(q::politica::frmAutPrac(false));
    // Under the ambulatory policy, the marked operator is refused with one critical box. The combo
    // is cleared and the insurer recordset is left with no filter.
    EXPECT_EQ(ambulatorio.elige(3), q::ResultadoEleccion::NoPermitida);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("Obra Social No PERMITIDA"));
    EXPECT_EQ(desk.messages()[0].icon, desktop::Icon::Critical);
    EXPECT_EQ(ambulatorio.CboOS->currentIndex(), -1);
    EXPECT_TRUE(q::estado().gRstObrasSociales->filter().isEmpty());

    // A list window accepts it and lists with -9999.
    VentanaPrueba lista(q::politica::lista());
    // A list policy accepts the same insurer. The session's operator id becomes -9999, and the
    // message count staying at 1 shows no new box appeared.
    EXPECT_EQ(lista.elige(3), q::ResultadoEleccion::Elegida);
    EXPECT_EQ(q::estado().OperadorSesion.gOperadoresID, -9999);
    EXPECT_EQ(desk.messages().size(), 1u);
}

TEST_F(EleccionObraSocial, OperatorBarredInTheInsurersDatabase)
{
    ingresa(1001);
    // Operator id 101 is how insurer databases know entry 1001 (see the first test). This row bars
    // that operator from insurer 40 in that insurer's own database.
    base.ejecutar(QStringLiteral("bdOS40"),
                  QStringLiteral("INSERT INTO TOpObSocNO (operadores_ID, CodObSoc) VALUES (101, 40)"));
    VentanaPrueba w(q::politica::frmAutInt());
    EXPECT_EQ(w.elige(40), q::ResultadoEleccion::NoPermitida);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("Obra Social No PERMITIDA"));
    // A handler of the refused window never reaches the refused insurer's database.
    w.cmdConsulta_Click();
    // After the refusal, the active connection is the main database's again. So the handler's
    // re-install brought back nothing from insurer 40.
    EXPECT_EQ(q::estado().gConexion, base.conexion());
}

TEST_F(EleccionObraSocial, BarTableThatCannotBeReadRefuses)
{
    ingresa(1001);
    // With the bar table gone the check cannot be read, and a failed read counts as a refusal, not
    // as permission.
    base.ejecutar(QStringLiteral("bdOS40"), QStringLiteral("DROP TABLE TOpObSocNO"));
    VentanaPrueba w(q::politica::frmAutInt());
    EXPECT_EQ(w.elige(40), q::ResultadoEleccion::NoPermitida);
    ASSERT_EQ(desk.messages().size(), 2u);
    EXPECT_EQ(desk.messages()[0].text, q::estado().gErrTexto); // the error, then the refusal
    // The error box must carry real text, so the operator does not see an empty box ahead of the
    // refusal.
    EXPECT_FALSE(desk.messages()[0].text.trimmed().isEmpty());
    EXPECT_EQ(desk.messages()[1].text, QStringLiteral("Obra Social No PERMITIDA"));
}

TEST_F(EleccionObraSocial, OperatorMissingFromTheInsurersDatabaseIsRefused)
{
    ingresa(1001);
    base.ejecutar(QStringLiteral("bdOS33"),
                  QStringLiteral("DELETE FROM AutOperadores WHERE NroIngreso = 1001"));
    VentanaPrueba w(q::politica::frmAutPrac(false));
    // Removing the operator's row makes the insurer refuse. The session's operator id is reset to
    // 0 rather than kept from the main database.
    EXPECT_EQ(w.elige(33), q::ResultadoEleccion::NoPermitida);
    EXPECT_EQ(q::estado().OperadorSesion.gOperadoresID, 0);
}

TEST_F(EleccionObraSocial, InsurerDatabaseMissing)
{
    ingresa(1001);
    VentanaPrueba w(q::politica::frmAutPrac(false));
    EXPECT_EQ(w.elige(77), q::ResultadoEleccion::SinConexion);
    ASSERT_EQ(desk.messages().size(), 1u);
    // A failed open under the ambulatory policy shows one box. It also sets the second error pair
    // and leaves no insurer connection, yet the active string still names bdOS77.
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("NO PUDO ESTABLECER CONECCION CON LA INSTITUCION"));
    const auto& e = q::estado();
    EXPECT_EQ(e.gErrTexto2, QStringLiteral("No pudo Abrir conexion"));
    EXPECT_EQ(e.gErrNro2, -1);
    EXPECT_FALSE(e.gCnnOS);
    EXPECT_EQ(e.gConexion, base.conexion(QStringLiteral("bdOS77")));
    EXPECT_EQ(w.CboOS->currentIndex(), -1);

    // A list window says nothing at the choice; its queries fail later through the error pairs.
    VentanaPrueba lista(q::politica::lista());
    // The list policy accepts the same code without a box. Its handler's lookup then returns " "
    // instead of a value.
    EXPECT_EQ(lista.elige(77), q::ResultadoEleccion::Elegida);
    EXPECT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(lista.cmdConsulta_Click(), QStringLiteral(" "));
}

TEST_F(EleccionObraSocial, NothingSelectedOrNotInTheList)
{
    ingresa(1002); // barred from 20: not in the list
    VentanaPrueba w(q::politica::lista());
    // Nothing is selected yet, so the click passes std::nullopt and gets SinSeleccion.
    EXPECT_EQ(w.CboOS_Click(), q::ResultadoEleccion::SinSeleccion);
    EXPECT_EQ(w.CboOS->findData(20), -1);
    // Calling the selection directly with a code outside this operator's list gives NoEncontrada.
    // The active connection is unchanged and no box is shown.
    EXPECT_EQ(q::prdSeleccionaObraSocial(20, q::politica::lista(), w.os), q::ResultadoEleccion::NoEncontrada);
    EXPECT_EQ(q::estado().gConexion, base.conexion());
    EXPECT_TRUE(desk.messages().empty());
}

TEST_F(EleccionObraSocial, ComboFilters)
{
    ingresa(1001);
    // Each window here is a temporary destroyed at the end of its statement. The policies differ:
    // one item for frmAutPrac(true), "code - name" text with 20 first for frmTramos, and 9 items
    // for the list.
    EXPECT_EQ(VentanaPrueba(q::politica::frmAutPrac(true)).CboOS->count(), 1);
    EXPECT_EQ(VentanaPrueba(q::politica::frmTramos()).CboOS->itemText(0), QStringLiteral("20 - IAPOS"));
    EXPECT_EQ(VentanaPrueba(q::politica::lista()).CboOS->count(), 9);
}

TEST_F(EleccionObraSocial, TwoWindowsEachOnItsOwnInsurer)
{
    ingresa(1001);
    VentanaPrueba a(q::politica::frmAutPrac(false));
    VentanaPrueba b(q::politica::frmAutPrac(false));
    ASSERT_EQ(a.elige(20), q::ResultadoEleccion::Elegida);
    ASSERT_EQ(b.elige(23), q::ResultadoEleccion::Elegida);
    // B's choice left A's connection alone.
    ASSERT_TRUE(a.os.cnnOS && a.os.cnnOS->isOpen());

    // Each handler re-installs its own window's insurer. The shared gCnnOS and gNroObSocWeb follow
    // whichever window ran last, and A reads "14" again after B read "13".
    EXPECT_EQ(a.cmdConsulta_Click(), QStringLiteral("14"));
    EXPECT_EQ(q::estado().gCnnOS, a.os.cnnOS);
    EXPECT_EQ(q::estado().gNroObSocWeb, QStringLiteral("14"));
    EXPECT_EQ(b.cmdConsulta_Click(), QStringLiteral("13"));
    EXPECT_EQ(q::estado().gCnnOS, b.os.cnnOS);
    EXPECT_EQ(q::estado().gNroObSocWeb, QStringLiteral("13"));
    EXPECT_EQ(a.cmdConsulta_Click(), QStringLiteral("14"));

    // A window closing releases only its own connection.
    const db::ConnectionPtr deA = a.os.cnnOS;
    // Closes B's state directly, before B's destructor does the same at scope end. A's connection
    // must survive it.
    q::prdCierraObraSocial(b.os);
    EXPECT_TRUE(deA->isOpen());
}

// Workstations, each with a settings folder of its own (and there the demo's copy the set-up
// leaves), whose server lists name one shared folder of catalogs: the insurer databases that the
// shared catalog names as "file:datos" are the shared ones, so an order one stores is the other's
// too and the order numbers are one sequence.
TEST_F(EleccionObraSocial, WorkstationsSharingTheCatalogsFolderShareTheInsurerDatabases)
{
    // Rewrites each demo insurer's TOSConec entry to the encrypted connection string for
    // "file:datos" plus that insurer's catalog. Single quotes in the cipher text are doubled so
    // the SQL literal stays intact.
    for (const refdb::ObraSocialDemo& os : refdb::obrasSocialesDemo())
        base.ejecutar(QStringLiteral("bdSalud"),
                      QStringLiteral("UPDATE TOSConec SET Coneccion = '%1' WHERE Codigo = %2")
                          .arg(refdb::cifrar(refdb::cadenaConexion(QStringLiteral("file:datos"), os.catalogo))
                                   .replace(u'\'', QStringLiteral("''")))
                          .arg(os.codigo));
    QTemporaryDir red;
    const QString compartida = red.filePath(QStringLiteral("datos"));
    // The shared "datos" folder is a link to the demo folder. Both workstations therefore reach
    // the very same database files through it.
    ASSERT_TRUE(QFile::link(base.carpeta(), compartida));
    // Uses the lowest branch code in insurer 20's database, so that both workstations number
    // orders for the same branch.
    const int sucursal =
        base.valor(QStringLiteral("bdOS20"), QStringLiteral("SELECT min(cod_sucursal) FROM tsucursal"))
            .toInt();

    std::vector<int> numeros;
    for (const char* puesto : {"A", "B"}) {
        SCOPED_TRACE(puesto);
        // Each workstation has its own home holding a private copy of every demo file. The checks
        // below pass only if insurer 20 resolves to the shared files rather than to this copy.
        testsupport::TempHome configuracion;
        const QDir propia(configuracion.path() + QStringLiteral("/datos"));
        ASSERT_TRUE(propia.mkpath(QStringLiteral(".")));
        for (const QString& archivo : QDir(base.carpeta()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(base.carpeta()).filePath(archivo), propia.filePath(archivo)));
        // Points both the active and base connection at bdSalud in the shared folder before
        // logging in.
        q::estado().gConexion = q::estado().gConexionBase =
            refdb::cadenaConexion(compartida, QStringLiteral("bdSalud"));

        ingresa(1001);
        VentanaPrueba w(q::politica::frmAutPrac(false));
        ASSERT_EQ(w.elige(20), q::ResultadoEleccion::Elegida);
        // What the other workstation stored is here.
        for (const int n : numeros)
            EXPECT_TRUE(q::fncExisteRegistro(QStringLiteral("Consumo"),
                                             QStringLiteral("Nro_Orden = ? AND Cod_Sucursal = ?"),
                                             {n, sucursal}));
        // Takes the next order number for the branch, then stores an order with it.
        const int numero = q::fncProximaOrden(sucursal);
        ASSERT_GT(numero, 0);
        ASSERT_TRUE(q::fncEjecutaSQL(
            QStringLiteral("INSERT INTO NORQ.Consumo (Nro_Orden, Cod_Sucursal) VALUES (?, ?)"),
            {numero, sucursal}));
        numeros.push_back(numero);
    }
    // B's number follows A's by one, so both drew from one sequence. Both rows are then found in
    // the demo folder's bdOS20.
    EXPECT_EQ(numeros[1], numeros[0] + 1);
    EXPECT_EQ(base.valor(QStringLiteral("bdOS20"),
                         QStringLiteral("SELECT count(*) FROM Consumo WHERE Nro_Orden IN (%1, %2)")
                             .arg(numeros[0])
                             .arg(numeros[1]))
                  .toInt(),
              2);
}

} // namespace
