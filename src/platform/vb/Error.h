#pragma once
// Run-time errors as the program raises and reports them: a number and a description.
// Provider failures carry negative numbers (-2147467259 when the server cannot be reached
// or refuses the login); the runtime's own errors are the small positive numbers below.
#include <QString>
#include <stdexcept>

namespace vb {

enum ErrorNumber : int {
    errInvalidCall = 5,
    errOverflow = 6,
    errSubscript = 9,
    errTypeMismatch = 13,
    errObjectNotSet = 91,
    errInvalidNull = 94,
    errBadArguments = 3001,
    errNoCurrentRecord = 3021,
    errItemNotFound = 3265,
};

constexpr int errProviderUnreachable = -2147467259; // 0x80004005
// The operator gave up waiting for a database another workstation holds (ADO's 3712, the operation
// cancelled by the user): no fault of the program, so it is told in its own words, without a number.
constexpr int errGivenUp = -2146824576; // 0x800A0E80

// The standard text of a runtime error number, in Spanish as the operators' desktops show it;
// empty for numbers the runtime does not name.
QString errorText(int number);

// An error as the operator reads it: the number, " - " and the description (a text that already
// starts with its number stays as it is); a give-up, its description alone.
QString errorMessage(int number, const QString& description);

class Error : public std::runtime_error {
public:
    explicit Error(int number, QString description = {});
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }

    QString message() const { return errorMessage(number_, description_); }

private:
    int number_;
    QString description_;
};

} // namespace vb
