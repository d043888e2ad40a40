// The reception desk without its window: its tables and the list cursor,
// the list shown with the day's counts, the current reception and the
// desk's small commands on it. The window shows what the session holds and
// turns its refusals into message boxes.
//
// The list cursor (a cursor of DRD of its own) carries the list's filter;
// the reception operations work on tables().drd, which never has one, and
// find the current reception there by its record number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "dispatch/desk/DayCounters.h"
#include "dispatch/desk/DeskLists.h"
#include "dispatch/reception/ReceptionEntryModel.h"
#include "dispatch/reception/ReceptionSave.h"
#include "dispatch/desk/ReceptionSettings.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

class DeskSession {
 public:
  // `settingsFile` is DRTYPE.INI; nothing is opened yet.
  explicit DeskSession(std::filesystem::path settingsFile);

  // Opens the tables of the source's folder (the customer cards from the
  // source: through the table server in server mode) and the list cursor
  // (tag DRD04) and reads the settings. On failure the tables opened so far
  // are closed.
  xb::Status open(const data::TableSource& source);
  void close();
  bool isOpen() const { return list_.isOpen(); }

  // LoadReceptionSettings: the desk's one copy, read again.
  void loadSettings();
  const ReceptionSettings& settings() const { return settings_; }
  ReceptionTables& tables() { return t_; }
  xb::Table& list() { return list_; }
  // A DRD cursor of its own (tag DRD10) for the day totals the driver
  // picker shows; no operation relies on its position.
  xb::Table& dayTotals() { return dayTotals_; }
  // The caller's closed trips under the panel, on a DRH cursor of its own.
  xb::Table& history() { return history_; }
  // Shows the trips of `customerNo` or `phone` (ReceptionHistory.h);
  // *shown false when there are none.
  xb::Status showHistory(std::string_view customerNo, std::string_view phone, bool* shown);
  void hideHistory();
  ReceptionEntryModel& entry() { return entry_; }

  // Shows `list`: its filter on the list cursor, on its last row, then the
  // counts of `date`. A filter the engine refuses is returned and the list
  // keeps the one it had.
  xb::Status showList(DeskList list, std::string_view date);
  DeskList shownList() const { return shown_; }
  // ShowDayCounters: the counts of `date`, rebuilt when missing or broken.
  xb::Status showCounts(std::string_view date);
  // "전체건수 재계산": the counts of `date` rebuilt from the receptions.
  xb::Status recount(std::string_view date);
  const DayCounts& counts() const { return counts_; }

  // The list's current reception; none at either end, on a deleted row or
  // on a row without a date.
  std::optional<LoadedReception> current() const;
  // Puts tables().drd on the current reception; false, with drd at its
  // end, when there is none.
  bool standOnCurrent();
  // Moves the list to `recNo` when the list shows it, else to its last row.
  void goToReception(uint32_t recNo);
  // GotoReception of the caller-ID log: the cancelled list for a cancelled
  // reception ("Y"), else the all list, on record `recNo` (-1: the last row).
  xb::Status gotoReception(std::string_view cancelled, int64_t recNo, std::string_view date);

  // F9/F10: whether mark `field` ("DRD32", "DRD34") of the current
  // reception is set; nullopt when there is no current reception.
  std::optional<bool> markSet(const char* field) const;
  // Sets or clears the mark on the current reception, checked under its lock.
  xb::Status setMark(const char* field, bool on);

  // The settings window returned OK: the settings are read again and, when
  // the notice is now on with other minutes than before, the notice times
  // of `date` are recomputed (*changed rows).
  xb::Status settingsConfirmed(std::string_view date, int* changed);

  static const char* const kNothingToMarkMessage;
  static const char* const kNothingToCancelMessage;
  static const char* const kRestoreQuestion;

 private:
  std::filesystem::path settingsFile_;
  ReceptionTables t_;
  xb::Table list_;
  xb::Table history_;
  xb::Table dayTotals_;
  ReceptionSettings settings_;
  ReceptionEntryModel entry_{t_, settings_};
  DeskList shown_ = DeskList::Waiting;
  DayCounts counts_;
};
