/*
 * Maps the runtime's error numbers to their fixed texts and composes the message an operator
 * reads. The Error constructor fills an empty description from errorText, for both what() and
 * description(). message() passes the number and description through errorMessage.
 */
#include "platform/vb/Error.h"

// The run-time and data-access error texts, in Spanish and under their numbers, whatever the
// machine's language: the operators and their support know the errors by them.

namespace vb {

QString errorText(int number)
{
    switch (number) {
    case errInvalidCall:
        return QStringLiteral("Llamada a procedimiento o argumento no válidos");
    case errOverflow:
        return QStringLiteral("Desbordamiento");
    case errSubscript:
        return QStringLiteral("Subíndice fuera del intervalo");
    case errTypeMismatch:
        return QStringLiteral("No coinciden los tipos");
    case errObjectNotSet:
        return QStringLiteral("Variable de objeto o bloque With no establecido");
    case errInvalidNull:
        return QStringLiteral("Uso no válido de Null");
    case errBadArguments:
        return QStringLiteral("Los argumentos son de tipo incorrecto, están fuera del intervalo "
                              "aceptable o están en conflicto entre sí.");
    case errNoCurrentRecord:
        return QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación "
                              "solicitada requiere un registro actual.");
    case errItemNotFound:
        return QStringLiteral("No se encontró el elemento en la colección correspondiente al nombre "
                              "o al ordinal solicitado.");
    // Provider errors and other unnamed numbers get an empty text, so an Error built from one
    // without a description has an empty what().
    default:
        return {};
    }
}

QString errorMessage(int number, const QString& description)
{
    if (number == errGivenUp)
        return description;
    const QString numero = QString::number(number) + QStringLiteral(" - ");
    // The prefix test stops a number from being added twice. Number 13 with "13 - No coinciden los
    // tipos" stays as it is, while "No coinciden los tipos" becomes "13 - No coinciden los tipos".
    return description.startsWith(numero) ? description : numero + description;
}

// The empty test is made twice because the base class is initialised first from the description.
// Only afterwards is the description moved into the member.
Error::Error(int number, QString description)
    : std::runtime_error((description.isEmpty() ? errorText(number) : description).toStdString()),
      number_(number), description_(description.isEmpty() ? errorText(number) : std::move(description))
{
}

} // namespace vb
