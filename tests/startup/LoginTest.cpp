// The login against the reference database: the answers, the window's messages and keys, and the
// operator's re-read in an insurer database.
#include "startup/Login.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "refdb/RefDb.h"
#include "startup/Estado.h"
#include "startup/frmLogin.h"
#include "support/BaseDemo.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::ConBaseDemo;

// One row of the Answers table: an operator number, the password as typed, and the code fncLogin
// must return for that pair.
struct CasoLogin {
    int numero;
    const char* clave;
    int esperado;
};

// The tests rely on the demo data from ConBaseDemo, where operators 1001, 1002 and 1004 are
// accepted with the password demo; its base member also reaches and edits the insurer databases.
class Login : public ConBaseDemo {};

TEST_F(Login, Answers)
{
    // "  DEMO  " is accepted for 1001, so the password is compared after trimming and without
    // case. 1003 is reported missing whether the password is empty or demo, and so are 9999 and 0.
    const CasoLogin casos[] = {
        {1001, "demo", q::LoginAceptado},      {1001, "  DEMO  ", q::LoginAceptado},
        {1001, "otra", q::LoginClaveInvalida}, {1003, "", q::LoginInexistente},
        {1003, "demo", q::LoginInexistente},   {9999, "demo", q::LoginInexistente},
        {0, "", q::LoginInexistente},
    };
    // Number and password are streamed into the failure message so a failing row can be told
    // apart.
    for (const auto& c : casos)
        EXPECT_EQ(q::fncLogin(c.numero, QString::fromUtf8(c.clave)), c.esperado)
            << c.numero << " " << c.clave;
}

TEST_F(Login, QueryFailure)
{
    // Pointing gConexion at a path that does not exist makes the query fail. fncLogin must then
    // say LoginFallaConsulta, not LoginInexistente, and leave a nonzero gErrNro.
    q::estado().gConexion =
        refdb::cadenaConexion(QStringLiteral("/nonexistent/quorvalindo"), QStringLiteral("bdSalud"));
    EXPECT_EQ(q::fncLogin(1001, QStringLiteral("demo")), q::LoginFallaConsulta);
    EXPECT_NE(q::estado().gErrNro, 0);
}

TEST_F(Login, AcceptedRowGoesToTheOperatorWithoutThePassword)
{
    ASSERT_EQ(q::fncLogin(1001, QStringLiteral("demo")), q::LoginAceptado);
    // The row kept in gCampos after an accepted login must not name claveope in any case, so the
    // password never reaches the session operator.
    EXPECT_FALSE(q::estado().gCampos.contains(QStringLiteral("claveope"), Qt::CaseInsensitive));
    // prdCargaOperadorLogin fills OperadorSesion from the row of the last fncLogin; the values
    // below are those of the demo row for 1001.
    q::prdCargaOperadorLogin();
    const q::Operador& op = q::estado().OperadorSesion;
    EXPECT_EQ(op.gNomOpe, QStringLiteral("OPERADOR DEMO"));
    EXPECT_EQ(op.gOperadoresID, 1);
    EXPECT_EQ(op.gNroIngreso, 1001);
    EXPECT_EQ(op.gSucursal, 1);
    EXPECT_EQ(op.gIdInstitucion, 10);
    EXPECT_EQ(op.gMatricula, 12345);
    EXPECT_TRUE(op.gAccesoObSoc20);

    // Loading 1002 after 1001 shows gAccesoObSoc20 is taken from each row and not carried over
    // from the previous load.
    ASSERT_EQ(q::fncLogin(1002, QStringLiteral("demo")), q::LoginAceptado);
    q::prdCargaOperadorLogin();
    EXPECT_FALSE(q::estado().OperadorSesion.gAccesoObSoc20);
}

// A row of WindowAnswers: the text put into each field, the message expected, and the objectName
// that should hold focus after that message.
struct CasoVentana {
    const char* numero;
    const char* clave;
    const char* mensaje; // nullptr: accepted
    const char* foco;
};

TEST_F(Login, WindowAnswers)
{
    // "001001" and "Demo " are accepted, and so is "1001abc", so the window reads the number from
    // its leading digits. "abc" gets the missing-user message.
    const CasoVentana casos[] = {
        {"001001", "Demo ", nullptr, nullptr},
        {"1001abc", "demo", nullptr, nullptr},
        {"1001", "mala", "Contraseña no válida, vuelva a intentarlo", "txtPassword"},
        {"1003", "", "Usuario INEXISTENTE, Verifique", "txtNroIngreso"},
        {"abc", "demo", "Usuario INEXISTENTE, Verifique", "txtNroIngreso"},
    };
    for (const auto& c : casos) {
        // A fresh ScriptedDesktop per case collects only that case's boxes, and gIngresoOK is
        // cleared so an earlier accepted case cannot make a failing one pass.
        desktop::ScriptedDesktop desk;
        q::estado().gIngresoOK = false;
        q::frmLogin login;
        login.show();
        login.txtNroIngreso->setText(QString::fromUtf8(c.numero));
        login.txtPassword->setText(QString::fromUtf8(c.clave));
        login.CmdOk->click();
        if (!c.mensaje) {
            EXPECT_TRUE(q::estado().gIngresoOK) << c.numero;
            EXPECT_EQ(login.result(), QDialog::Accepted);
            EXPECT_TRUE(desk.messages().empty());
            continue;
        }
        EXPECT_FALSE(q::estado().gIngresoOK) << c.numero;
        ASSERT_EQ(desk.messages().size(), 1u) << c.numero;
        EXPECT_EQ(desk.messages()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Ingreso al Sistema"));
        EXPECT_TRUE(login.isVisible()); // another attempt is possible at once
        // Focus goes back to txtPassword after a wrong password and to txtNroIngreso after a
        // missing user.
        EXPECT_EQ(login.focusWidget() ? login.focusWidget()->objectName() : QString(),
                  QString::fromUtf8(c.foco));
    }
}

TEST_F(Login, DatabaseFailureIsNotReportedAsAMissingUser)
{
    desktop::ScriptedDesktop desk;
    // Through the window, a failed query must show the database message and not "Usuario
    // INEXISTENTE".
    q::estado().gConexion =
        refdb::cadenaConexion(QStringLiteral("/nonexistent/quorvalindo"), QStringLiteral("bdSalud"));
    q::frmLogin login;
    login.show();
    login.txtNroIngreso->setText(QStringLiteral("1001"));
    login.txtPassword->setText(QStringLiteral("demo"));
    login.CmdOk->click();
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text,
              QStringLiteral("No se pudo acceder a la base de datos, vuelva a intentarlo"));
    EXPECT_FALSE(q::estado().gIngresoOK);
}

TEST_F(Login, EnterAndArrowsWalkTheControls)
{
    q::frmLogin login;
    login.show();
    // Focus changes from key events are tracked for the active window, so the dialog is activated
    // before any key is sent.
    QApplication::setActiveWindow(&login);
    login.txtNroIngreso->setFocus();
    // Return in the number field and Down in the password field move forward; Up walks back
    // through the same order.
    QTest::keyClick(login.txtNroIngreso, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), login.txtPassword);
    QTest::keyClick(login.txtPassword, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), login.CmdOk);
    QTest::keyClick(login.CmdOk, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), login.txtPassword);
    QTest::keyClick(login.txtPassword, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), login.txtNroIngreso);
}

TEST_F(Login, EnterAloneLogsIn)
{
    desktop::ScriptedDesktop desk;
    q::frmLogin login;
    login.show();
    QApplication::setActiveWindow(&login);
    login.txtNroIngreso->setFocus();
    QTest::keyClicks(login.txtNroIngreso, QStringLiteral("1001"));
    QTest::keyClick(login.txtNroIngreso, Qt::Key_Return);
    QTest::keyClicks(login.txtPassword, QStringLiteral("demo"));
    QTest::keyClick(login.txtPassword, Qt::Key_Return);
    // Return in the password field only moves focus to CmdOk; the login happens on the Return
    // pressed there.
    ASSERT_EQ(QApplication::focusWidget(), login.CmdOk);
    QTest::keyClick(login.CmdOk, Qt::Key_Return);
    EXPECT_TRUE(desk.messages().empty());
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_TRUE(q::estado().gIngresoOK);
}

TEST_F(Login, EnterOnCancelaGivesUp)
{
    q::frmLogin login;
    login.show();
    QApplication::setActiveWindow(&login);
    login.CmdCancel->setFocus();
    // gIngresoOK is set first so the check proves Cancel clears it rather than just leaving it
    // false.
    q::estado().gIngresoOK = true;
    // Key_Enter is the keypad key, not Return; it must also activate the focused CmdCancel.
    QTest::keyClick(login.CmdCancel, Qt::Key_Enter);
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_FALSE(q::estado().gIngresoOK);
}

TEST_F(Login, CancelClosesWithoutEntering)
{
    q::frmLogin login;
    login.show();
    q::estado().gIngresoOK = true;
    login.CmdCancel->click();
    EXPECT_FALSE(q::estado().gIngresoOK);
    EXPECT_EQ(login.result(), QDialog::Rejected);
}

TEST_F(Login, ReReadInAnInsurerDatabase)
{
    // 1004 logs in on the reference database, and then the same operator is re-read after
    // gConexion is switched to each insurer database.
    ASSERT_EQ(q::fncLogin(1004, QStringLiteral("demo")), q::LoginAceptado);
    q::prdCargaOperadorLogin();
    q::estado().gConexion = base.conexion(QStringLiteral("bdOS3"));
    // In bdOS3 the re-read gives gOperadoresID -9999; in bdOS40 it gives 104 and sets leido.
    q::prdLeeOperador(1004);
    EXPECT_EQ(q::estado().OperadorSesion.gOperadoresID, -9999);

    q::estado().gConexion = base.conexion(QStringLiteral("bdOS40"));
    q::prdLeeOperador(1004);
    EXPECT_EQ(q::estado().OperadorSesion.gOperadoresID, 104);
    EXPECT_TRUE(q::estado().OperadorSesion.leido);
}

TEST_F(Login, OperatorMissingFromAnInsurerDatabaseKeepsNothing)
{
    ASSERT_EQ(q::fncLogin(1001, QStringLiteral("demo")), q::LoginAceptado);
    q::prdCargaOperadorLogin();
    // Once 1001's row is deleted from bdOS40, prdLeeOperador finds nothing. The checks expect
    // leido false and the ID and institution set to 0, while gNroIngreso and gAccesoObSoc20 keep
    // their values from the login.
    base.ejecutar(QStringLiteral("bdOS40"),
                  QStringLiteral("DELETE FROM AutOperadores WHERE NroIngreso = 1001"));
    q::estado().gConexion = base.conexion(QStringLiteral("bdOS40"));
    q::prdLeeOperador(1001);
    const q::Operador& op = q::estado().OperadorSesion;
    EXPECT_FALSE(op.leido);
    EXPECT_EQ(op.gOperadoresID, 0);
    EXPECT_EQ(op.gIdInstitucion, 0);
    EXPECT_EQ(op.gNroIngreso, 1001);
    EXPECT_TRUE(op.gAccesoObSoc20);
}

} // namespace
