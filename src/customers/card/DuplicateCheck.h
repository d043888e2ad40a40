// The warnings while a new customer is typed: a name, vehicle, member
// number, telephone or mobile number some customer already has. They only
// inform; each answers the warning text (CP949, "\r" line breaks) or an
// empty text, and leaves the DRM cursor on its order and row.
#pragma once

#include <string>

namespace xb {
class Table;
}

// A customer whose name (blanks removed) begins with `name`.
std::string nameWarning(xb::Table& drm, const std::string& name);
// A customer whose vehicle text begins with `vehicle`.
std::string vehicleWarning(xb::Table& drm, const std::string& vehicle);
// A customer whose member number, upper-cased, begins with the trimmed,
// upper-cased `member` (members are stored as typed).
std::string memberWarning(xb::Table& drm, const std::string& member);
// The last customer whose joined search text SLM55 holds the digits of
// `phone` (more than 8 characters besides blanks) / of `mobile` (more than 9).
std::string phoneWarning(xb::Table& drm, const std::string& phone);
std::string mobileWarning(xb::Table& drm, const std::string& mobile);
