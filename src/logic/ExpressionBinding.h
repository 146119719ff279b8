#pragma once

#include "description/Device.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QString>

class RegisterIndex;
class TExpressionParser;

// How an evaluation of the register logic gives an evaluator its variables: TRUE = 1,
// FALSE = 0, VALUE, then one variable per register of the current device, named by its
// identifier in upper case and holding its stored value.
namespace ExpressionBinding {

// The variable name of a register. Upper case independent of the user's locale: in a
// Turkish locale "i" would become a dotted capital that no variable name may hold.
QString VariableNameOf(const QString& identifier);

// Defines the variables one by one for every register of the device.
void DefineEveryRegister(TExpressionParser& parser, const Device& device,
                         Cregisterslogiccontroller::RawValue value);
// Defines TRUE, FALSE, VALUE and what registers replace of them; every other register's
// variable is defined when the text turns out to use it.
void DefineOnDemand(TExpressionParser& parser, const RegisterIndex& index,
                    Cregisterslogiccontroller::RawValue value);

// An evaluator result as a raw value: rounded up, then truncated to 64 bits; beyond the
// range the nearest end of it (NoValue above).
Cregisterslogiccontroller::RawValue RoundedUp(long double result);

} // namespace ExpressionBinding
