#pragma once

#include "kvutil/platform/CString.h"
#include "kvutil/steel/Restraint.h"

/// The fields that the CSV lines of member points and sub-spans are made of. Reals have '.' in
/// every locale, and as many figures as read back to the same number. A reader takes its fields off
/// the front of the line.
namespace Korva::Steel::Csv {

/// These two end with a comma.
CString NumberField(int number);
CString RealField(double value);

/// The restraint code and the load height, which end a line.
CString RestraintFields(const Data::CRestraint& restraint);

/// Leaves `number` as it is when the field is no integer. The readers of integers give false for
/// one that does not fit in 32 bits.
bool ReadNumber(CString& line, int& number);
double ReadReal(CString& line);
bool ReadRestraint(CString& line, Data::CRestraint& restraint);

}  // namespace Korva::Steel::Csv
