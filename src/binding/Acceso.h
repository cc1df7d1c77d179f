#pragma once
// Reading and writing the content of a registered control as the binding routines see it.
#include "binding/Controles.h"

#include <QString>

namespace q::acceso {

QString texto(const Control& c); // text box text, label caption
void fijaTexto(const Control& c, const QString& t);
QString itemSeleccionado(const Control& c); // combo box or list box: the selected entry's text
int indiceLista(const Control& c);          // combo box or list box: selected index, -1 none
void fijaIndiceLista(const Control& c, int i);
int cantidadItems(const Control& c);
QString textoItem(const Control& c, int i);
bool marcado(const Control& c); // option button selected
void marca(const Control& c);
int valorCheck(const Control& c); // 0 unchecked, 1 checked, 2 grayed
void fijaValorCheck(const Control& c, int v);
int indiceArreglo(const Control& c); // Index; throws vb::Error 343 when not an array member

} // namespace q::acceso
