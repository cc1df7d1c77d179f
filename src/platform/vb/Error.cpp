#include "platform/vb/Error.h"

namespace vb {

QString errorText(int number)
{
    switch (number) {
    case errInvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case errOverflow:
        return QStringLiteral("Overflow");
    case errSubscript:
        return QStringLiteral("Subscript out of range");
    case errTypeMismatch:
        return QStringLiteral("Type mismatch");
    case errObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case errInvalidNull:
        return QStringLiteral("Invalid use of Null");
    case errBadArguments:
        return QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in "
                              "conflict with one another.");
    case errNoCurrentRecord:
        return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                              "Requested operation requires a current record.");
    case errItemNotFound:
        return QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                              "name or ordinal.");
    default:
        return {};
    }
}

Error::Error(int number, QString description)
    : std::runtime_error((description.isEmpty() ? errorText(number) : description).toStdString()),
      number_(number), description_(description.isEmpty() ? errorText(number) : std::move(description))
{
}

} // namespace vb
