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

// The standard text of a runtime error number, in Spanish as the operators' desktops show it;
// empty for numbers the runtime does not name.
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
