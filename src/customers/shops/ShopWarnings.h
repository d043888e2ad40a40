// The warnings of the partner-shop card while a new shop is typed: its name
// or one of its telephones already belongs to a live shop. They only
// inform; the card, its cursor's order, filter and row are as before on
// every path.
#pragma once

#include <string>

namespace xb {
class Table;
}

// The box text (CP949, lines joined by "\r") when a live shop bears the
// whole name `name` (compared over the field's width, so "가나" does not
// match "가나식당"); empty when none does or the name is blank.
std::string shopNameWarning(xb::Table& slc, const std::string& name);

// The box text when a live shop holds the digits of `telephone` whole in
// one of its telephone keys (the pager excluded); empty when none does or
// the telephone has 8 characters or fewer without its blanks. A filter the
// engine refuses warns nothing.
std::string shopPhoneWarning(xb::Table& slc, const std::string& telephone);
