// stopgap
#include "platform/table/index/nsx/NsxBuild.h"

namespace xb::nsx {

Status writeIndexFile(const std::filesystem::path& path, const std::vector<NewTag>& tags,
                      const std::vector<const SortedKeys*>& sorted, uint32_t rowCount, int threads) {
  (void)rowCount;
  (void)threads;
  NsxFile f;
  Status s = NsxFile::create(path, tags, &f);
  for (size_t i = 0; s && i < tags.size(); ++i) {
    TagHeader h;
    uint32_t at = 0;
    s = f.tag(i, &h, &at);
    if (!s) return s;
    Tree t(&f, at, h);
    std::vector<Entry> e(sorted[i]->recNos.size());
    const size_t w = size_t(sorted[i]->width);
    for (size_t k = 0; k < e.size(); ++k) {
      e[k].key.assign(sorted[i]->keys.data() + k * w, w);
      e[k].recNo = sorted[i]->recNos[k];
    }
    s = t.build(e);
  }
  if (s) s = f.commit();
  return s;
}

}  // namespace xb::nsx
