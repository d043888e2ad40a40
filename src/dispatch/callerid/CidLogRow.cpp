// Decisions of the caller-ID log window.
#include "dispatch/callerid/CidLogRow.h"

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

// Copies a log row into plain values and derives from them what the log window shows and allows.
// readCidLogRow takes the fields of whichever row the table stands on, so the caller positions it
// first; cidLogNameColumn and cidLogRowState then work on that copy alone. receptionKey builds the
// padded key that findTodaysReception searches for. stampCidLogRow and findTodaysReception move
// the table they are given and do not move it back.
CidLogRow readCidLogRow(const xb::Table& log) {
  CidLogRow row;
  row.recNo = log.recNo();
  row.date = log.getString("DATE");
  row.time = log.getString("TIME");
  row.com = log.getString("COM");
  row.tel = log.getString("TEL");
  row.withheld = log.getBool("NULL");
  row.memo = log.getMemo("MEMO");
  row.stat = log.getString("STAT");
  row.opname = log.getString("OPNAME");
  row.dbName = log.getString("DBNAME");
  row.code = log.getString("CODE");
  row.memo2 = log.getMemo("MEMO2");
  return row;
}

std::string cidLogNameColumn(const CidLogRow& row) {
  if (TrimStr(row.code).empty()) return cp949::fromUtf8Lossy("？");
  // Without a CR, find gives npos and substr takes the whole memo as the first line.
  std::string first = row.memo.substr(0, row.memo.find('\r'));
  // A 15-byte line yields its last 4 bytes; a line of 11 bytes or fewer has no value and yields an
  // empty name.
  return cp949::leftBytes(first.size() > 11 ? first.substr(11) : std::string(), kCidLogNameBytes);
}

bool isDirectoryLandline(const std::string& tel) {
  // Compared as text: "0311234" gives "03" and passes, "0101234" gives "01" and fails, and an
  // empty number fails too.
  std::string area = tel.substr(0, 2);
  return area > "01" && area < "07";
}

std::string directoryCardText(const DirectoryEntry& entry) {
  return cp949::fromUtf8Lossy("\r인터넷 114 전화번호 정보\r\r상    호: ") + entry.name +
         cp949::fromUtf8Lossy("\r\r주    소: ") + entry.address +
         cp949::fromUtf8Lossy("\r\r업    종: ") + entry.category;
}

CidLogRowState cidLogRowState(const CidLogRow& row, const DirectoryCache& cache,
                              bool receptionToday, bool priorityAllowed) {
  CidLogRowState state;
  // Returning here leaves every command flag false and the card empty, so only the dashes show.
  if (row.withheld) {
    state.led = "--------------";
    return state;
  }
  state.card = row.memo;
  if (!TrimStr(row.code).empty()) {
    state.showCard = true;
  } else if (isDirectoryLandline(row.tel)) {
    // A cache miss only raises lookUp; starting the look-up is left to the caller.
    if (auto entry = cache.find(TrimStr(row.tel), false))
      state.card = directoryCardText(*entry);
    else
      state.lookUp = true;
  }
  state.receive = true;
  state.reminder = receptionToday;
  state.dispatch = priorityAllowed;
  state.led = PhoneFormat(row.tel);
  return state;
}

std::string receptionKey(const std::string& operatingDate, const std::string& tel) {
  // For an all-blank number find_last_not_of gives npos, and npos + 1 wraps to 0, so the number
  // becomes empty.
  std::string number = tel.substr(0, tel.find_last_not_of(' ') + 1);
  return operatingDate + FitRight(number, 13, ' ');
}

xb::Status stampCidLogRow(xb::Table& log, uint32_t recNo, const std::string& state,
                          const std::string& operatorName) {
  if (xb::Status s = log.goTo(recNo); !s) return s;
  // The edit works on the current row, so goTo must come first; each return before commit leaves
  // both stamps unstored.
  xb::RowEdit edit(log);
  if (!edit.ok()) return edit.status();
  if (xb::Status s = log.setString("STAT", state); !s) return s;
  if (xb::Status s = log.setString("OPNAME", operatorName); !s) return s;
  return edit.commit();
}

std::optional<ReceptionTarget> findTodaysReception(xb::Table& drd, const std::string& key) {
  // Equal bounds confine the table to this one key, so goBottom lands on its last reception.
  drd.setScope(key, key);
  std::optional<ReceptionTarget> target;
  if (drd.goBottom().isOk() && !drd.eof() && !drd.bof())
    target = ReceptionTarget{drd.getString("DRD20"), drd.recNo()};
  // The target is already copied; a scope left set would hide other rows from the table's next
  // user.
  drd.clearScope();
  return target;
}
