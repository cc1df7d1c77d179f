// The preview's "PDF" as the operator meets it, with the desktop's own save dialog: it opens in the
// documents folder (the home folder when there is none), never in the folder the program was
// started from, and after a save where that PDF was saved.
#include "orders/DisenosOrden.h"
#include "platform/report/VistaPrevia.h"
#include "support/Pantalla.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// The folder the save dialog opened by a click on "PDF" shows; then `nombre` typed over its file
// name and Return (or, when empty, Escape).
QString guardaDesdeElDialogo(q::report::VistaPrevia* vista, const QString& nombre)
{
    QString carpeta;
    bool cerrado = false;
    QPointer<QTimer> reloj = new QTimer(vista);
    QObject::connect(reloj, &QTimer::timeout, vista, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isActiveWindow())
            return;
        reloj->stop();
        carpeta = d->directory().absolutePath();
        if (nombre.isEmpty()) {
            pantalla::teclas(QStringLiteral("Escape"));
        } else {
            pantalla::teclas(QStringLiteral("ctrl+a"));
            pantalla::escribe(nombre);
            pantalla::teclas(QStringLiteral("Return"));
        }
        cerrado = true;
    });
    reloj->start(20);
    pantalla::clic(vista->findChild<QPushButton*>(QStringLiteral("cmdPdf")));
    EXPECT_TRUE(pantalla::espera([&] { return cerrado && QApplication::activeModalWidget() == nullptr; }));
    delete reloj.data();
    return carpeta;
}

TEST(CarpetaPdf, TheSaveDialogOpensInTheDocumentsThenWhereTheLastPdfWasSaved)
{
    const TempHome ajustes;
    const TempUserHome casa;
    // Started from a folder of its own, as scripts/run.sh starts it from the source checkout.
    QTemporaryDir arranque;
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(arranque.path()));

    QPointer<q::report::VistaPrevia> vista =
        new q::report::VistaPrevia(q::report::maquetar(q::drInfAutorizacion(), {q::report::Grupo{}}));
    ASSERT_TRUE(pantalla::activaVentana(vista));

    // No documents folder: the home folder.
    EXPECT_EQ(guardaDesdeElDialogo(vista, {}).toStdString(), casa.path().toStdString());
    // With one: there; the order saved in a folder of the operator's.
    ASSERT_TRUE(QDir(casa.path()).mkpath(QStringLiteral("Documents")));
    ASSERT_TRUE(QDir(casa.path()).mkpath(QStringLiteral("ordenes")));
    const QString pdf = casa.path() + QStringLiteral("/ordenes/uno.pdf");
    EXPECT_EQ(guardaDesdeElDialogo(vista, pdf).toStdString(), casa.path().toStdString() + "/Documents");
    EXPECT_TRUE(pantalla::espera([&] { return QFile(pdf).size() > 0; }));
    // The next one opens where that one went.
    ASSERT_TRUE(pantalla::activaVentana(vista));
    EXPECT_EQ(guardaDesdeElDialogo(vista, {}).toStdString(), casa.path().toStdString() + "/ordenes");

    delete vista.data();
    QDir::setCurrent(antes);
}

} // namespace
