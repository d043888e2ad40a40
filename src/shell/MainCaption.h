// The main window's caption, built at its first showing and again by the
// date command.
#pragma once

#include <QString>
#include <string>

// First showing: "<title>  ( 운행일자: <date> ) - <cpu>", followed by
// "  for Client/Server" in server mode.
QString startupCaption(const QString& title, const std::string& operatingDate,
                       const std::string& cpu, bool serverMode);

// After the date command: "<title>   ( 운행일자: <date> )", followed by
// "  for Client/Server" in server mode; no processor text.
QString dateCommandCaption(const QString& title, const std::string& operatingDate,
                           bool serverMode);
