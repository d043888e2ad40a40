// Filling the large tables the benchmarks measure on.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/table/Table.h"

// A number key as stored: right-aligned in ten places.
inline std::string key10(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d", n);
  return text;
}

// A mobile number as the desk stores it without dashes: "010" and eight digits.
inline std::string mobile010(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "010%08d", n);
  return text;
}

// The name of generated customer `i`: four names in turn.
inline const std::string& customerName(int i) {
  static const std::string names[] = {cp949::fromUtf8Lossy("홍길동"), cp949::fromUtf8Lossy("김철수"),
                                      cp949::fromUtf8Lossy("이영희"), cp949::fromUtf8Lossy("박민수")};
  return names[i % 4];
}

// Fills the current row of the customer table `t` as generated customer `i`:
// number key i, its name, and mobile010(i) as its phone, its caller-ID number
// and, in its last four digits, the desk's quick-search field.
inline void setCustomer(xb::Table& t, int i) {
  const std::string m = mobile010(i);
  (void)t.setString("SLM05", key10(i));
  (void)t.setString("SLM01", customerName(i));
  (void)t.setString("SLM12", m);
  (void)t.setString("CID12", m);
  (void)t.setString("SLM12N", m.substr(m.size() - 4));
}

// Runs `body(id)` in `n` child processes at once (ids 0 .. n-1), as many
// PCs, and waits until every one has ended.
inline void inProcesses(int n, const std::function<int(int)>& body) {
  std::vector<pid_t> children;
  for (int id = 0; id < n; ++id) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body(id));
    children.push_back(pid);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
}

// Where process `id` of a benchmark run over `folder` writes its figures,
// one "<kind> <value>" a line.
inline std::filesystem::path figuresFile(const std::filesystem::path& folder, int id) {
  return folder / ("figures" + std::to_string(id));
}

// Hands every figure the `n` processes wrote to `take`.
inline void readFigures(const std::filesystem::path& folder, int n,
                        const std::function<void(char kind, long value)>& take) {
  for (int id = 0; id < n; ++id) {
    std::ifstream in(figuresFile(folder, id));
    char kind = 0;
    long value = 0;
    while (in >> kind >> value) take(kind, value);
  }
}

// Ends the benchmark with `what` and the message when `s` failed.
inline void check(const xb::Status& s, const char* what) {
  if (s.isOk()) return;
  std::fprintf(stderr, "%s: %s\n", what, s.message().toStdString().c_str());
  std::exit(1);
}

// Appends `rows` rows to `dbf` under one table lock, each filled by `row`.
inline void fill(const std::filesystem::path& dbf, int rows,
                 const std::function<void(xb::Table&, int)>& row) {
  xb::Table table;
  if (!table.open(dbf, xb::OpenMode::Exclusive).isOk() || !table.lockTable().isOk()) std::abort();
  for (int i = 1; i <= rows; ++i) {
    if (!table.appendBlank().isOk()) std::abort();
    row(table, i);
    if (!table.commit().isOk()) std::abort();
  }
  (void)table.unlock();
}
