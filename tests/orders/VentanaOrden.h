/*
 * Ambulatoria and Internacion build tagged, registered widgets and write themselves into the
 * program's global state (gFormActual, and gLtwActual for the grid) in their constructors, so the
 * last window built is the one the code under test reads. ConOrdenes points gConexion at kOS and
 * empties the order tables before each test. Its helpers read and write the same base through that
 * key, so they see exactly what the code under test stored.
 */
#pragma once
// The windows the order writers read, reduced to what they read: the ambulatory grid with its 41
// tagged columns and order-number box, and the internment window's tagged boxes. A fresh copy of the
// demo database with the program pointed at insurer 40's catalog, and a settings folder of its own.
#include "binding/Controles.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/vb/Error.h"
#include "startup/Estado.h"
#include "support/BaseDemo.h"
#include "support/TempHome.h"
#include "ui/ListView.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>

// Lets gtest print a QString in failure messages as its quoted UTF-8 text rather than as raw
// bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace testordenes {

// Key under which the demo base gives the connection string and runs queries; every ConOrdenes
// helper goes through it.
inline const QString kOS = QStringLiteral("bdOS40");

// Column header, Tag, and the cell a line gets unless the test says otherwise.
struct Columna {
    const char* nombre;
    // Tags are kept with their mixed case and prefixes exactly as given; Consumo_ID and Nro_envio
    // carry an empty tag.
    const char* tag;
    const char* valor;
};

inline const std::vector<Columna>& columnasGrilla()
{
    // Built once on first call; the vector's order is the grid's column order, which is what lets
    // col() return a grid index.
    static const std::vector<Columna> c = {
        {"Beneficiario", "con;.Beneficiario", "PEREZ JUAN"},
        {"Efector", "con;.Efector", "GOMEZ ANA"},
        {"Cod_Practica", "Consumo;Json;.Cod_Practica", "42.01.01"},
        {"Practica", "con;.Practica", "CONSULTA"},
        {"Cantidad", "Consumo;Json;.Cantidad", "1"},
        {"Fecha_Autoriza", "consumo;.Fecha_Autoriza", "15/05/2024"},
        {"ObraSoc", "con;.ObraSoc", "OSLOCAL"},
        {"Tramos", "con;.Tramos", ""},
        {"Nro_Orden", "Consumo;.Nro_Orden", ""},
        {"Observa", "consumo;.Observa", ""},
        {"Tipo_Documento", "Consumo;.Tipo_Documento", "1"},
        {"Nro_Documento", "Consumo;.Nro_Documento", "20123456"},
        {"Cod_ObraSocial", "Consumo;.Cod_ObraSocial", "40"},
        {"Cod_MedPres", "Consumo;.Cod_MedPres", "1234"},
        {"Cod_MedEfec", "Consumo;.Cod_MedEfec", "5678"},
        {"Consumo_ID", "", "77"},
        {"NroGrupo", "con;.NroGrupo", "0"},
        {"CosOrig", "con;.Cosorig", "0"},
        {"Cant_Grupo", "con;.Cant_Grupo", "0"},
        {"CantXCos", "con;.CantXCos", "1"},
        {"Coseguro", "consumo;.Coseguro", "150.50"},
        {"SinCoseguro", "con;.SinCoseguro", "0"},
        {"CoseguroACobrar", "consumo;.CoseguroACobrar", "0"},
        {"estado", "consumo;.estado", "0"},
        {"nro_operador", "consumo;.nro_operador", ""},
        {"Cod_Plan", "consumo;.Cod_Plan", "1"},
        {"Cod_Sucursal", "consumo;.Cod_Sucursal", ""},
        {"Clase", "consumo;.Clase", "0"},
        {"Fecha_proceso", "consumo;.Fecha_proceso", "15/05/2024"},
        {"Nro_envio", "", "5"},
        {"NivelAudi", "consumo;.NivelAudi", "0"},
        {"MInstituciones_ID", "consumo;.MInstituciones_ID", "10"},
        {"ID_TDiagnostico", "Consumo;.ID_TDiagnostico", "0"},
        {"Diagnostico", "busdiagnostico;.Diagnostico", "CONTROL GENERAL"},
        {"Diagno", "Consumo;.Diagno", "CONTROL"},
        {"TipoConsumo", "Consumo;.TipoConsumo", "1"},
        {"Cod_Agencia", "consumo;.Cod_Agencia", ""},
        {"ImporteOrig", "consumo;.ImporteOrig", "1200.75"},
        {"CosPosTope", "con;.CosPosTope", "0"},
        {"CodPracOb", "json;.CodPracOb", "X1"},
        {"Motivo", "consumo;.motivo", "0"},
    };
    return c;
}

// The ambulatory window: its grid is gLtwActual and it is gFormActual, with box txtCampos(6).
struct Ambulatoria {
    // Grid and box are Qt children of the window, so the unique_ptr frees all three; they are
    // declared after ventana because their initialisers use ventana.get().
    std::unique_ptr<QWidget> ventana = std::make_unique<QWidget>();
    q::ListView* grilla = new q::ListView(ventana.get());
    QLineEdit* nroOrden = new QLineEdit(ventana.get());

    Ambulatoria()
    {
        q::fijaTag(ventana.get(), QStringLiteral("Consumo;0"));
        nroOrden->setObjectName(QStringLiteral("txtCampos"));
        q::fijaTag(nroOrden, QStringLiteral("Consumo;.Nro_Orden"));
        // Only the number box goes into Controles, at index 6; the grid is reached through
        // gLtwActual instead.
        q::Controles::de(ventana.get()).agregar(nroOrden, 6);
        for (const Columna& c : columnasGrilla())
            grilla->addColumn(QString::fromLatin1(c.nombre), QString::fromLatin1(c.tag));
        // Overwrites the program's current form and grid, so a second Ambulatoria or an
        // Internacion built later replaces what the writers read.
        q::estado().gFormActual = ventana.get();
        q::estado().gLtwActual = grilla;
    }

    // Exact, case-sensitive linear search by header, e.g. col("Cantidad") is 4; an unknown name
    // records a test failure and returns 0 so the test goes on.
    static int col(const char* nombre)
    {
        const auto& c = columnasGrilla();
        for (std::size_t i = 0; i < c.size(); ++i)
            if (qstrcmp(c[i].nombre, nombre) == 0)
                return static_cast<int>(i);
        ADD_FAILURE() << "no column " << nombre;
        return 0;
    }

    // A line with the default cells, `cambios` (column name -> text) over them.
    QTreeWidgetItem* linea(const std::map<std::string, QString>& cambios = {})
    {
        QStringList textos;
        // Texts are made per column in columnasGrilla order, so a key in cambios that matches no
        // header is silently ignored.
        for (const Columna& c : columnasGrilla()) {
            const auto it = cambios.find(c.nombre);
            textos << (it != cambios.end() ? it->second : QString::fromLatin1(c.valor));
        }
        return grilla->addItem(textos);
    }
    void lineas(int n)
    {
        // Adds n default lines that differ only in Observa, "linea 1" to "linea n"; n of 0 or less
        // adds none.
        for (int i = 1; i <= n; ++i)
            linea({{"Observa", QStringLiteral("linea %1").arg(i)}});
    }
};

// The internment window's boxes, as many as the writer and a row need.
struct Internacion {
    std::unique_ptr<QWidget> ventana = std::make_unique<QWidget>();
    // Boxes by their Controles index; indexes 18 and 20 to 26 are absent, and operator[] on one of
    // them would insert a null pointer.
    std::map<int, QLineEdit*> txtCampos;
    QLineEdit* txtoperador = nullptr;

    // The window's tag can be replaced so a test can give the internment window a tag other than
    // the default.
    explicit Internacion(const QString& tagVentana = QStringLiteral("Consumo;0"))
    {
        q::fijaTag(ventana.get(), tagVentana);
        auto& reg = q::Controles::de(ventana.get());
        // Each box is named txtCampos, tagged, registered under its index and kept under the same
        // key in txtCampos, so map key and registry index always agree.
        auto caja = [&](int indice, const char* tag, const char* valor) {
            auto* w = new QLineEdit(QString::fromUtf8(valor), ventana.get());
            w->setObjectName(QStringLiteral("txtCampos"));
            q::fijaTag(w, QString::fromLatin1(tag));
            reg.agregar(w, indice);
            txtCampos[indice] = w;
        };
        caja(0, "Consumo;.Nro_Documento", "20123456");
        caja(1, "Consumo;.Tipo_Documento", "1");
        caja(2, "Consumo;.Cod_ObraSocial", "40");
        caja(3, "Consumo;.Cod_Practica", "43.01.01");
        caja(4, "Consumo;.Cantidad", "1");
        caja(5, "Consumo;.Clase", "1");
        caja(6, "Consumo;.NroHoja", "1");
        caja(7, "Consumo;.Fecha_Desde", "10/05/2024");
        caja(8, "Consumo;.Dias", "1");
        caja(9, "Consumo;.NivelAudi", "3");
        caja(10, "Consumo;.Diagno", "NEUMONIA");
        caja(11, "Consumo;.Fecha_Autoriza", "15/05/2024");
        caja(12, "Consumo;.Fecha_proceso", "15/05/2024");
        caja(13, "Consumo;.Coseguro", "1");
        caja(14, "Consumo;.CoseguroACobrar", "1");
        caja(15, "consumo;.estado", "");
        caja(16, "Consumo;.Nro_Orden", "");
        caja(17, "Consumo;.Piso", "2");
        caja(19, "consumo;.Cod_Sucursal", "");
        caja(27, "Consumo;.Cod_Agencia", "");
        // Registered without an index, unlike the txtCampos boxes, and it starts empty.
        txtoperador = new QLineEdit(ventana.get());
        txtoperador->setObjectName(QStringLiteral("txtoperador"));
        q::fijaTag(txtoperador, QStringLiteral("consumo;.nro_operador"));
        reg.agregar(txtoperador);
        // Only gFormActual is set here, so gLtwActual keeps whatever grid an earlier Ambulatoria
        // left.
        q::estado().gFormActual = ventana.get();
    }
};

// Shared fixture for the order tests; every helper runs its SQL against kOS through the inherited
// base.
class ConOrdenes : public testsupport::ConBaseDemo {
protected:
    // The demo's orders are set aside: each test starts from no order and the counters at 1000 and 5000.
    ConOrdenes()
    {
        // The program and the helpers use one catalog, so rows written by the code under test are
        // the rows valor and filas read.
        q::estado().gConexion = base.conexion(kOS);
        // Branch 1 restarts at 1000 and branch 2 at 5000, keeping the two ranges apart so a number
        // taken shows which counter was used.
        ejecutar(QStringLiteral(
            "DELETE FROM Consumo; DELETE FROM AutVersion; DELETE FROM TPendiente; "
            "DELETE FROM RBonos; UPDATE tsucursal SET Nro_Orden = 1000 WHERE cod_sucursal = 1; "
            "UPDATE tsucursal SET Nro_Orden = 5000 WHERE cod_sucursal = 2"));
    }

    QVariant valor(const QString& sql) { return base.valor(kOS, sql); }
    int entero(const QString& sql) { return valor(sql).toInt(); }
    void ejecutar(const QString& sql) { base.ejecutar(kOS, sql); }
    // Next-number counter of a branch: 1000 or 5000 after the constructor, until the code under
    // test moves it.
    int contador(int sucursal = 1)
    {
        return entero(
            QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = %1").arg(sucursal));
    }
    // Counts the Consumo rows of one order in one branch; a number never stored gives 0.
    int filas(int orden, int sucursal = 1)
    {
        return entero(
            QStringLiteral("SELECT count(*) FROM Consumo WHERE Nro_Orden = %1 AND Cod_Sucursal = %2")
                .arg(orden)
                .arg(sucursal));
    }
    // An order already stored, `lineas` rows in state `estado`.
    void ordenGuardada(int orden, int sucursal, int estado, int lineas, int clase = 0)
    {
        // Each row gets page 1, practice 42.01.01, insurer 40 and Observa "anterior 1" to
        // "anterior n", so old rows can be told from new ones.
        for (int i = 1; i <= lineas; ++i)
            ejecutar(QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, NroHoja, Clase, "
                                    "Cod_Practica, Cod_ObraSocial, Observa) VALUES (%1, %2, %3, 1, %4, "
                                    "'42.01.01', 40, 'anterior %5')")
                         .arg(orden)
                         .arg(sucursal)
                         .arg(estado)
                         .arg(clase)
                         .arg(i));
    }

    // Members are built before the constructor body runs, so each test has its own settings folder
    // and scripted dialogs already in place when the tables are cleared.
    testsupport::TempHome home;
    desktop::ScriptedDesktop desk;
};

} // namespace testordenes
