// The tables the reception operations write, opened once by their owner
// (the desk) through the data layer's open procedures, each a cursor of its
// own without a filter; orders are set by the operations that use them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/serving/ServedTables.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

struct ReceptionTables {
  std::filesystem::path folder;  // the data folder
  xb::Table drd;                 // receptions
  xb::Table drl;                 // day counters
  xb::Table drc;                 // route fares
  xb::Table drs;                 // customer statistics and points
  xb::Table drm;                 // customer cards
  xb::Table slc;                 // partner shops
  xb::Table drh;                 // closed trips
  xb::Table slwith;              // code lists: the fare-to-deposit rows

  // Opens every table of the source's folder, the customer cards from the
  // source (through the table server in server mode); the first failure is
  // returned and the tables opened so far stay open.
  xb::Status open(const data::TableSource& source);
  // Closes every table; closing a closed one does nothing.
  void close();
};

// <data folder>/MONTH/M<yyyymm>.DBF of the date "YYYY.MM.DD".
std::filesystem::path monthTableOf(const std::filesystem::path& dataFolder, std::string_view date);

// Puts `month` (an attendance table) on the row of the driver `name`,
// compared over the whole name field: a trimmed "김" never lands on
// "김철수". False when the driver has no row or the look fails.
bool seekDriverMonthRow(xb::Table& month, std::string_view name);

// Puts a card table (DRM, DRS, SLC) on the row whose number key SLM05 is
// `number` (blanks around it ignored). False for a blank number or none.
bool seekNumberRow(xb::Table& cards, std::string_view number);

// Puts `drc` (route fares) on the row of the pair `from`-`to`, or else of
// `to`-`from`: fares are the same both ways. False when neither is there.
bool seekRoute(xb::Table& drc, std::string_view from, std::string_view to);
// The route names as DRC12/DRC22 hold them.
std::string routeName(std::string_view name);

// "D05A" for day "05" (characters 9-10 of a date) and suffix "A".
std::string dayField(std::string_view date, char suffix);
