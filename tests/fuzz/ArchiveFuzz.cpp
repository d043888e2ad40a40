// The archive reader and the restore's member checks over any archive
// bytes: the listing, each member read through its size and CRC checks,
// and the plan of what a restore would write.
#include "FuzzCheck.h"
#include "data/maintenance/ArchiveCheck.h"
#include "platform/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path zip = fuzzFolder() / "BACKUP.ZIP";
  fuzzWriteFile(zip, fuzzBytes(data, size));
  ziparc::ZipReader reader;
  if (!reader.open(zip)) return 0;
  const std::vector<ziparc::Member>& members = reader.members();
  data::ArchivePlan plan = data::planRestore(members, {"CUSTOMER.DBF/SMT", "TRIP.DBF"});
  fuzzCheck(plan.refusal.isEmpty() || plan.items.empty(), "a refused archive plans nothing");
  for (const data::RestoreItem& item : plan.items) {
    fuzzCheck(item.index < members.size(), "a planned member exists");
    const ziparc::Member& m = members[item.index];
    fuzzCheck(m.nameValid && !m.isFolder && !m.isSymlink && !m.isSpecial && !m.encrypted,
              "only plain readable files are planned");
    fuzzCheck(item.file.find('/') == std::string::npos && item.file != ".." && !item.file.empty(),
              "a planned file stays in its folder");
  }
  for (size_t i = 0; i < members.size() && i < 8; ++i) {
    const ziparc::Member& m = members[i];
    if (m.isFolder || m.encrypted || m.size > (1u << 20)) continue;
    (void)reader.verify(i);
  }
  return 0;
}
