// The registry of windows by name; see WindowRegistry.h.
#include "shell/WindowRegistry.h"

#include <QWidget>

#include "common/TableHolder.h"

// Keeps callables under names: modal runners, factories for long-lived windows and plain actions,
// beside the windows the factories have made. Opening by name finds the callable and runs it; an
// unknown name gives -1, false or null and no error. A long-lived window can be looked up only
// after createLongLived has made it. Registering a name again within its kind replaces the earlier
// callable.
void WindowRegistry::addModal(const std::string& name, ModalRunner run) {
  modal_[name] = std::move(run);
}

void WindowRegistry::addLongLived(const std::string& name, LongLivedFactory create) {
  factories_[name] = std::move(create);
}

void WindowRegistry::addAction(const std::string& name, std::function<void()> action) {
  actions_[name] = std::move(action);
}

bool WindowRegistry::has(const std::string& name) const {
  return modal_.count(name) || factories_.count(name) || actions_.count(name);
}

int WindowRegistry::runModal(const std::string& name, QWidget* owner, AppContext& context) const {
  auto it = modal_.find(name);
  return it == modal_.end() ? -1 : it->second(owner, context);
}

bool WindowRegistry::runAction(const std::string& name) const {
  auto it = actions_.find(name);
  if (it == actions_.end()) return false;
  it->second();
  return true;
}

void WindowRegistry::createLongLived(const std::vector<std::string>& order, QWidget* main,
                                     AppContext& context) {
  for (const std::string& name : order) {
    auto it = factories_.find(name);
    // A name listed twice, or a second call, makes no second window. The entry appears only when
    // the factory has returned.
    if (it != factories_.end() && !created_.count(name)) created_[name] = it->second(main, context);
  }
}

namespace {

template <typename Map>
std::vector<std::string> keysOf(const Map& map) {
  std::vector<std::string> out;
  for (const auto& entry : map) out.push_back(entry.first);
  return out;
}

}  // namespace

std::vector<std::string> WindowRegistry::modalNames() const { return keysOf(modal_); }

std::vector<std::string> WindowRegistry::longLivedNames() const { return keysOf(factories_); }

QWidget* WindowRegistry::longLived(const std::string& name) const {
  auto it = created_.find(name);
  return it == created_.end() ? nullptr : it->second;
}

std::vector<TableHolder*> WindowRegistry::tableHolders() const {
  std::vector<TableHolder*> out;
  // The cast works across to a second base class and gives null for a window without it. The
  // result is in name order, not in order of creation.
  for (const auto& [name, window] : created_)
    if (auto* holder = dynamic_cast<TableHolder*>(window)) out.push_back(holder);
  return out;
}
