#pragma once
// Code-and-description combo boxes (ItemCombo "<código> - <descripción>"): the fills and readers.
// None of them clears the combo box first or shows anything.
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QString>
#include <QVariant>

namespace q {

// A combo box whose list is sorted places each new entry by its own text (case ignored).
void fijaOrdenado(QComboBox* combo, bool ordenado);
bool esOrdenado(const QComboBox* combo);
// Adds an entry where the combo box puts it (at the end, or in order when sorted).
void agregaItem(QComboBox* combo, const QString& texto);

// Fill gComboActual from NORQ.<tabla> (condition made " WHERE ..." in place when it lacks it).
void prdLlenaCombo(const QString& tabla, const QString& campoCodigo, const QString& campoDescripcion,
                   QString& condicion);
// Fill gComboActual from an open set (its filter applies); leaves it on its first row.
void prdLlenaComboRst(const db::RecordsetPtr& rst, const QString& campoCodigo,
                      const QString& campoDescripcion);

QString fncCodCombo(const QComboBox* combo);
QString fncDesCombo(const QComboBox* combo);
// The part of gComboActual's entry after (true) or before (false) its first "-", trimmed; "0" when none.
QVariant fncParteCombo(bool despues);
// Index of the first entry whose code (porCodigo) or whole text equals `valor` trimmed; -1 when none.
int fncBuscaCombo(const QComboBox* combo, const QString& valor, bool porCodigo);
void prdPosCombo(QComboBox* combo, const QString& codigo);
void prdUbicaCombo(QComboBox* combo, const QString& texto);

// The selected entry's text; "" with nothing selected.
QString textoSeleccionado(const QComboBox* combo);

} // namespace q
