#pragma once
// Run-time errors as the program raises and reports them: a number and a description.
// Provider failures carry negative numbers (-2147467259 when the server cannot be reached
// or refuses the login); the runtime's own errors are the small positive numbers below.
#include <QString>
#include <stdexcept>

namespace vb {

enum ErrorNumber : int {
    errInvalidCall = 5,        // "Invalid procedure call or argument"
    errOverflow = 6,           // "Overflow"
    errSubscript = 9,          // "Subscript out of range"
    errTypeMismatch = 13,      // "Type mismatch"
    errObjectNotSet = 91,      // "Object variable or With block variable not set"
    errInvalidNull = 94,       // "Invalid use of Null"
    errBadArguments = 3001,    // "Arguments are of the wrong type, are out of acceptable range, or are in conflict..."
    errNoCurrentRecord = 3021, // "Either BOF or EOF is True, or the current record has been deleted..."
    errItemNotFound =
        3265, // "Item cannot be found in the collection corresponding to the requested name or ordinal."
};

constexpr int errProviderUnreachable = -2147467259; // 0x80004005

// The standard text of a runtime error number; empty for numbers the runtime does not name.
QString errorText(int number);

class Error : public std::runtime_error {
public:
    explicit Error(int number, QString description = {});
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }

private:
    int number_;
    QString description_;
};

} // namespace vb
