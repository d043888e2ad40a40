// The windows built so far, registered for the main menu; a module that
// lands adds its windows here.
#include <QDialog>

#include "shell/WindowRegistry.h"
#include "shell/uLogoZOR.h"
#include "shell/xPass.h"
#include "shell/xServer.h"

namespace {

template <typename Window>
WindowRegistry::ModalRunner modal() {
  return [](QWidget* owner) {
    Window window(owner);
    return window.exec();
  };
}

}  // namespace

void registerBuiltWindows(WindowRegistry& registry) {
  registry.addModal("TFormLogoZOR", modal<TFormLogoZOR>());
  registry.addModal("TFormPass", modal<TFormPass>());
  registry.addModal("TFormServer", modal<TFormServer>());
}
