// The function keys of a card or ledger window as a table: each key and
// the command it runs, chosen by the window's state.
#pragma once

#include <functional>
#include <initializer_list>

struct KeyCommand {
  int key;
  std::function<void()> run;
};

// Runs the command bound to `key`; false when none is.
inline bool runKeyCommand(int key, std::initializer_list<KeyCommand> commands) {
  for (const KeyCommand& c : commands) {
    if (c.key != key) continue;
    c.run();
    return true;
  }
  return false;
}
