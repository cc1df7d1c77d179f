#pragma once
// A fresh copy of the demo reference database in a temp folder for each test: q::estado() is reset,
// its connection strings (gConexion, gConexionBase, gConexionOS) name the main catalog of the copy,
// and the server clock is pinned to fechaServidor(). The state is reset again when it ends.
#include "support/Acceso.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// A temp folder whose path holds no capital I: the insurer connection strings name the folder and
// pass through the program's cipher, which never yields that letter.
std::unique_ptr<QTemporaryDir> carpetaSinI();

class BaseDemo {
public:
    BaseDemo();
    ~BaseDemo();
    BaseDemo(const BaseDemo&) = delete;
    BaseDemo& operator=(const BaseDemo&) = delete;

    // The pinned server date and time of every catalog of the copy.
    static QDateTime fechaServidor();

    QString carpeta() const { return dir_->path(); }
    // The program's connection string of a catalog of the copy (the main one by default).
    QString conexion(const QString& catalogo = QStringLiteral("bdSalud")) const;
    QString archivo(const QString& catalogo) const;
    // Pins the server clock (GETDATE() and the view FechaServidor of every catalog) to another
    // moment; an invalid date unpins it. Unpinned again when the fixture ends.
    void fijarFechaServidor(const QDateTime& fecha);
    // Runs statements on a catalog directly (not through the program's data layer), to set a case up
    // or to look at what the program left.
    void ejecutar(const QString& catalogo, const QString& script);
    QVariant valor(const QString& catalogo, const QString& sql);

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// GoogleTest fixture holding one BaseDemo per test.
class ConBaseDemo : public ::testing::Test {
protected:
    BaseDemo base;
};

// The same, with the way the catalogs are reached as its parameter (EN_AMBOS_ACCESOS), alone or
// first in a tuple of parameters.
template <class Param = db::EmbeddedAccess> class ConBaseDemoEn : public ::testing::TestWithParam<Param> {
protected:
    AccesoFijado acceso{accesoDe(this->GetParam())};
    BaseDemo base;
};
using ConBaseDemoEnAmbos = ConBaseDemoEn<>;

} // namespace testsupport
