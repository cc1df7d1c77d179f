#pragma once
// The program's QApplication: no run-time error escapes an event handler. An error thrown by a
// handler (or a window factory it calls) is shown with its number and text and the program goes
// on; End (desktop::Terminated) thrown inside the event loop ends it with its code. The keys every
// window shares are its own from the start (startup/TeclasAcceso.h).
#include <QApplication>
#include <QString>

namespace q {

// The text the guard shows for the error in flight ("5 - Invalid procedure call"); call inside a
// catch block only.
QString textoErrorEnCurso();

class Aplicacion : public QApplication {
public:
    Aplicacion(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

} // namespace q
