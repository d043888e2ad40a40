// The check-in and check-out time the attendance window's pads put
// together before it is saved: an hour and a minute each, "99" meaning
// none, with the defaults a pad click gives the other part.
#pragma once

#include <string>
#include <string_view>

namespace attendance {

// One time under edit.
struct PadTime {
  std::string hour = "99";
  std::string minute = "99";

  bool isSet() const { return hour != "99"; }
  // "HH:MM" with a part "99" shown as two blanks ("  :  " for none).
  std::string display() const;
  // The stored form of a field "HH:MM"; a blank or short field is none.
  static PadTime fromStored(std::string_view stored);
};

enum class Stamp { CheckIn, CheckOut };

// Both times of the selected cell. Pads do nothing until a day column is
// selected.
class TimePads {
 public:
  // A cell chosen: `dayField` "D01".."D31" with the row's check-in and
  // check-out fields, or any other field (no day selected: both none).
  void select(std::string_view field, std::string_view checkIn, std::string_view checkOut);
  bool daySelected() const { return !day_.empty(); }
  const std::string& dayField() const { return day_; }

  // An hour pad "00".."23" or a minute pad "00".."58": sets that part and
  // gives a missing other part its default (check-in: minute "00", hour
  // "12"; check-out: "12" both). False (nothing changed) without a day.
  bool pickHour(Stamp which, std::string_view hour);
  bool pickMinute(Stamp which, std::string_view minute);
  // After a save or a clear: the part now stored.
  void setStored(Stamp which, std::string_view stored);

  const PadTime& time(Stamp which) const { return which == Stamp::CheckIn ? in_ : out_; }
  // The stored field of `which` for the selected day: "D05S" / "D05E".
  std::string timeField(Stamp which) const;

 private:
  PadTime& edit(Stamp which) { return which == Stamp::CheckIn ? in_ : out_; }

  std::string day_;
  PadTime in_, out_;
};

}  // namespace attendance
